/*
 * Lets many sounds share one device and turns a file name and a volume into calls on it. A buffer
 * first takes the device, then loads a WAVE file into a device buffer, and can then play, stop and
 * take a volume. The failed flag ties these steps together: while it is set, loading, playing,
 * stopping and setting a volume do nothing, and only taking the device again clears it. Playing
 * goes back through the load when the device reports the buffer lost.
 */
#include "billiards/sound/sound_buffer.h"

#include "billiards/assets/wave_file.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/sound/audio_library_quiet.h"

#include <future>
#include <mutex>

namespace billiards {

namespace {

struct SharedDevice {
    std::mutex mutex;
    // Held weakly: the device lives as long as a buffer holds it.
    std::weak_ptr<plat::SoundDevice> shared;
    // A device being opened ahead of the first buffer.
    std::future<std::unique_ptr<plat::SoundDevice>> ahead;
};

SharedDevice& sharedDevice()
{
    static SharedDevice device;
    return device;
}

} // namespace

std::shared_ptr<plat::SoundDevice> sharedSoundDevice()
{
    SharedDevice& s = sharedDevice();
    const std::lock_guard lock(s.mutex);
    std::shared_ptr<plat::SoundDevice> device = s.shared.lock();
    if (!device) {
        // get() waits for the opening thread and leaves the future invalid, so a device opened
        // ahead is handed out once. The lock is held meanwhile, so that a second caller waits
        // instead of opening another device. A null result leaves the weak pointer expired, and
        // the next call tries again.
        device = std::shared_ptr<plat::SoundDevice>(s.ahead.valid() ? s.ahead.get() : plat::openSoundDevice());
        s.shared = device;
    }
    return device;
}

void openSharedSoundDeviceAhead()
{
    // The library's settings go into the environment here, on the caller's
    // thread, never beside threads that read it.
    plat::quietOpenAlLog();
    SharedDevice& s = sharedDevice();
    const std::lock_guard lock(s.mutex);
    if (s.ahead.valid() || !s.shared.expired())
        return;
    s.ahead = std::async(std::launch::async, [] { return plat::openSoundDevice(); });
}

int32_t CSoundBuffer::soundBufferCreateDevice(uint32_t /*window*/)
{
    failed = 0;
    device_ = sharedSoundDevice();
    if (!device_) {
        failed = 1;
        return 0;
    }
    return 1;
}

int32_t CSoundBuffer::soundBufferLoadWav(const std::string& name, int32_t loadMode)
{
    if (failed) {
        return 0;
    }
    if (!plat::fileExists(name)) {
        plat::messageBox(0, plat::cp949("WAV 파일없음"), "", plat::MB_OK);
        failed = 1;
        return 0;
    }
    buffer_.reset();
    uint32_t size = 0;
    WaveFormatEx format;
    std::vector<uint8_t> data;
    if (device_ && waveLoad(name, size, format, data) == WaveOk) {
        buffer_ = device_->createBuffer(format.format, data.data(), size);
    }
    if (!buffer_) {
        plat::messageBox(0, plat::cp949("스태틱버퍼 생성실패"), "", plat::MB_OK);
        failed = 1;
    }
    mode = loadMode;
    reloadMode = loadMode;
    fileName = name;
    return 1;
}

void CSoundBuffer::soundBufferPlay()
{
    if (!device_ || !buffer_ || failed || !enabled) {
        return;
    }
    if (buffer_->play(looping != 0)) {
        return;
    }
    unsigned status = 0;
    if (!buffer_->status(status) || (status & plat::SOUND_STATUS_BUFFER_LOST) == 0) {
        return;
    }
    // A lost buffer: bring back its memory, fill it again and play once more.
    if (!buffer_->restore()) {
        return;
    }
    const std::string name = fileName;
    soundBufferLoadWav(name, reloadMode);
    if (buffer_ && !failed) {
        buffer_->play(looping != 0);
    }
}

void CSoundBuffer::soundBufferStop()
{
    if (failed || !buffer_) {
        return;
    }
    buffer_->stop();
    buffer_->setPosition(0);
}

int32_t CSoundBuffer::volumeToHundredthsOfDb(int32_t volume)
{
    if (volume < 0) {
        return -10000;
    }
    if (volume > 100) {
        volume = 100;
    }
    // Two slopes: 1000 a step below ten, 10 a step from ten up. So 5 gives 5000 - 10000 = -5000, 9
    // gives -1000, 10 gives -900 and 55 gives -450.
    return volume >= 10 ? volume * 10 - 1000 : volume * 1000 - 10000;
}

int32_t CSoundBuffer::soundBufferSetVolume(int32_t volume)
{
    if (failed || !buffer_) {
        return 0;
    }
    return buffer_->setVolume(volumeToHundredthsOfDb(volume)) ? 0 : -1;
}

void CSoundBuffer::soundBufferRelease()
{
    // The buffer goes before the device that made it, since this may be the device's last owner.
    buffer_.reset();
    device_.reset();
}

} // namespace billiards
