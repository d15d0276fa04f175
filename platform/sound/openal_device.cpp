#include "platform/sound/openal_device.h"

#include "platform/sound/audio_library_quiet.h"

#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat {
namespace {

class AlSession;

// Every session still open, for the exit handler. Never destroyed: the
// handler and the destructors of objects that outlive it (statics) use it
// at any point of the process's end.
struct OpenSessions {
    std::mutex mutex;
    std::vector<AlSession*> sessions;
};

OpenSessions& openSessions()
{
    static auto* open = new OpenSessions;
    return *open;
}

// The device and context, shared by the device object and every buffer so
// that a buffer released late never calls into a closed device. A session
// still open when the process ends through exit() (which passes by the
// owners on the stack: the toolkit's own on a lost display) is closed by an
// exit handler, before the library's clean-up finds the device open; its
// owners then find it closed and call nothing.
class AlSession {
public:
    AlSession(ALCdevice* device, ALCcontext* context) : device_(device), context_(context)
    {
        static const bool handlerInstalled = std::atexit(closeOpenSessions) == 0;
        (void)handlerInstalled;
        std::lock_guard lock(openSessions().mutex);
        openSessions().sessions.push_back(this);
    }
    ~AlSession()
    {
        {
            std::lock_guard lock(openSessions().mutex);
            std::erase(openSessions().sessions, this);
        }
        close();
    }
    AlSession(const AlSession&) = delete;
    AlSession& operator=(const AlSession&) = delete;

    // The context is made current per thread, not per process, so two
    // threads (or two devices) never move each other's current context.
    // Only under calls(); false once the session is closed.
    bool use() const
    {
        if (!context_)
            return false;
        if (alcGetThreadContext() == context_)
            return true;
        return alcSetThreadContext(context_) == ALC_TRUE;
    }

    // The error state of a context is shared by all threads: calls are made
    // one at a time so that each reads its own errors.
    std::mutex& calls() { return calls_; }

private:
    void close()
    {
        std::lock_guard lock(calls_);
        if (!device_)
            return;
        if (alcGetThreadContext() == context_)
            alcSetThreadContext(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
    }

    static void closeOpenSessions()
    {
        std::lock_guard lock(openSessions().mutex);
        for (AlSession* session : openSessions().sessions)
            session->close();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::mutex calls_;
};

// One guarded sequence of calls on a session with its context current and
// its error state cleared. The thread's own context comes back at the end:
// a context left current on a thread stays referenced by it, and the
// library reports it as a leak when the thread ends.
class AlCall {
public:
    explicit AlCall(AlSession& session)
        : lock_(session.calls()), previous_(alcGetThreadContext()), ready_(session.use())
    {
        if (ready_)
            alGetError();
    }
    ~AlCall()
    {
        if (alcGetThreadContext() != previous_)
            alcSetThreadContext(previous_);
    }
    AlCall(const AlCall&) = delete;
    AlCall& operator=(const AlCall&) = delete;
    explicit operator bool() const { return ready_; }

private:
    std::lock_guard<std::mutex> lock_;
    ALCcontext* previous_;
    bool ready_;
};

ALenum alFormatOf(const WaveFormat& format)
{
    if (format.channels == 1)
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

bool alOk() { return alGetError() == AL_NO_ERROR; }

class AlBuffer final : public SoundBuffer {
public:
    AlBuffer(std::shared_ptr<AlSession> session, ALuint buffer, ALuint source, uint32_t dataRate)
        : session_(std::move(session)), buffer_(buffer), source_(source), dataRate_(dataRate)
    {
    }
    ~AlBuffer() override
    {
        AlCall call(*session_);
        if (!call)
            return;
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(1, &buffer_);
        alGetError();
    }

    bool play(bool looping) override
    {
        AlCall call(*session_);
        if (!call)
            return false;
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        // Playing again must not restart a playing source.
        if (state() != AL_PLAYING)
            alSourcePlay(source_);
        return alOk();
    }

    bool stop() override
    {
        AlCall call(*session_);
        if (!call)
            return false;
        if (state() == AL_PLAYING)
            alSourcePause(source_);
        return alOk();
    }

    bool setPosition(uint32_t byteOffset) override
    {
        AlCall call(*session_);
        if (!call)
            return false;
        if (byteOffset == 0 && state() != AL_PLAYING)
            alSourceRewind(source_);
        else
            alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(std::min<uint32_t>(byteOffset, 0x7FFFFFFF)));
        return alOk();
    }

    bool status(unsigned& flags) override
    {
        flags = 0;
        AlCall call(*session_);
        if (!call)
            return false;
        ALint looping = AL_FALSE;
        ALint st = state();
        alGetSourcei(source_, AL_LOOPING, &looping);
        if (!alOk())
            return false;
        if (st == AL_PLAYING)
            flags |= SOUND_STATUS_PLAYING | (looping ? SOUND_STATUS_LOOPING : 0u);
        return true;
    }

    // OpenAL never takes sample memory away from a buffer.
    bool restore() override { return true; }

    bool setVolume(int32_t hundredthsOfDb) override
    {
        AlCall call(*session_);
        if (!call)
            return false;
        int32_t v = std::clamp(hundredthsOfDb, soundVolumeMin, soundVolumeMax);
        float gain = v <= soundVolumeMin ? 0.0f : static_cast<float>(std::pow(10.0, v / 2000.0));
        alSourcef(source_, AL_GAIN, gain);
        return alOk();
    }

    bool setFrequency(uint32_t samplesPerSec) override
    {
        AlCall call(*session_);
        if (!call)
            return false;
        float pitch = 1.0f;
        if (samplesPerSec != 0) {
            uint32_t hz = std::clamp(samplesPerSec, soundFrequencyMin, soundFrequencyMax);
            pitch = static_cast<float>(double(hz) / double(dataRate_));
        }
        alSourcef(source_, AL_PITCH, pitch);
        return alOk();
    }

private:
    ALint state() const
    {
        ALint st = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &st);
        return st;
    }

    std::shared_ptr<AlSession> session_;
    ALuint buffer_;
    ALuint source_;
    uint32_t dataRate_;
};

class AlDevice final : public SoundDevice {
public:
    explicit AlDevice(std::shared_ptr<AlSession> session) : session_(std::move(session)) {}

    std::unique_ptr<SoundBuffer> createBuffer(const WaveFormat& format, const uint8_t* data,
                                              std::size_t size) override
    {
        if (!isPlayablePcm(format) || data == nullptr)
            return nullptr;
        std::size_t bytes = wholeFrameBytes(format, size);
        if (bytes == 0 || bytes > 0x7FFFFFFF)
            return nullptr;
        AlCall call(*session_);
        if (!call)
            return nullptr;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!alOk())
            return nullptr;
        // alBufferData copies the samples: the caller's memory is free after this.
        alBufferData(buffer, alFormatOf(format), data, static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(format.samplesPerSec));
        if (!alOk()) {
            alDeleteBuffers(1, &buffer);
            return nullptr;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        if (!alOk()) {
            alDeleteBuffers(1, &buffer);
            return nullptr;
        }
        // Plain, unpositioned playback, as a flat sound buffer.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        if (!alOk()) {
            alDeleteSources(1, &source);
            alDeleteBuffers(1, &buffer);
            return nullptr;
        }
        return std::make_unique<AlBuffer>(session_, buffer, source, format.samplesPerSec);
    }

private:
    std::shared_ptr<AlSession> session_;
};

} // namespace

std::unique_ptr<SoundDevice> openOpenAlDevice()
{
    quietOpenAlLog();
    ALCdevice* device = nullptr;
    {
        AlsaMessagesQuiet quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto session = std::make_shared<AlSession>(device, context);
    if (!AlCall(*session))
        return nullptr;
    return std::make_unique<AlDevice>(std::move(session));
}

} // namespace plat
