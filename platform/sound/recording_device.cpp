/*
 * Keeps one record of state per sound buffer, shared between the buffer handed out and the
 * SoundRecording that the test holds, so a record outlives its buffer. A new buffer's record is
 * filled and appended in one go; from then on the buffer's methods change its flags and counters,
 * while the test reads it or ends and loses sounds from the other side. The recording's one mutex
 * guards every record in it, whichever device made the buffer.
 */
#include "platform/sound/recording_device.h"

#include <algorithm>

namespace plat {

class RecordingSoundBuffer final : public SoundBuffer {
public:
    RecordingSoundBuffer(std::shared_ptr<SoundRecording> recording, std::shared_ptr<RecordedBuffer> state)
        : recording_(std::move(recording)), state_(std::move(state))
    {
    }
    // The recording still holds the record, so a test can read it afterwards. A release in
    // mid-play clears the playing flag without adding to the stop count.
    ~RecordingSoundBuffer() override
    {
        std::lock_guard lock(recording_->mutex_);
        state_->playing = false;
        state_->released = true;
    }

    bool play(bool looping) override
    {
        std::function<void()> hook;
        {
            std::lock_guard lock(recording_->mutex_);
            // Copied under the lock but called without it: the hook may block, or call the
            // recording's own methods, which take this same non-recursive mutex.
            hook = recording_->onPlay_;
        }
        if (hook)
            hook();
        std::lock_guard lock(recording_->mutex_);
        // Tested after the hook has run, so a hook that loses the buffer makes this very call
        // fail.
        if (state_->lost)
            return false;
        state_->looping = looping;
        // Only a start is counted: play(false) and then play(true) on a stopped buffer leave one
        // play and the looping flag set.
        if (!state_->playing) {
            state_->playing = true;
            ++state_->plays;
        }
        return true;
    }

    bool stop() override
    {
        std::lock_guard lock(recording_->mutex_);
        if (state_->playing) {
            state_->playing = false;
            ++state_->stops;
        }
        return true;
    }

    bool setPosition(uint32_t byteOffset) override
    {
        std::lock_guard lock(recording_->mutex_);
        // An offset past the end is held at the data size: 500 in a buffer of 100 bytes gives 100.
        state_->position = std::min<std::size_t>(byteOffset, state_->data.size());
        if (byteOffset == 0)
            ++state_->rewinds;
        return true;
    }

    bool status(unsigned& flags) override
    {
        std::lock_guard lock(recording_->mutex_);
        // The looping flag outlives a stop in the record, so it is reported only together with
        // playing.
        flags = (state_->playing ? SOUND_STATUS_PLAYING : 0u) |
                (state_->playing && state_->looping ? SOUND_STATUS_LOOPING : 0u) |
                (state_->lost ? SOUND_STATUS_BUFFER_LOST : 0u);
        return true;
    }

    bool restore() override
    {
        std::lock_guard lock(recording_->mutex_);
        if (recording_->failRestores_)
            return false;
        // The sound stays stopped, since losing the buffer cleared its playing flag; it takes a
        // new play call to start it.
        state_->lost = false;
        ++state_->restores;
        return true;
    }

    bool setVolume(int32_t hundredthsOfDb) override
    {
        std::lock_guard lock(recording_->mutex_);
        state_->volume = std::clamp(hundredthsOfDb, soundVolumeMin, soundVolumeMax);
        return true;
    }

    bool setFrequency(uint32_t samplesPerSec) override
    {
        std::lock_guard lock(recording_->mutex_);
        // Zero has to bypass the clamp, which would turn it into 100.
        state_->frequency =
            samplesPerSec == 0 ? 0 : std::clamp(samplesPerSec, soundFrequencyMin, soundFrequencyMax);
        return true;
    }

private:
    std::shared_ptr<SoundRecording> recording_;
    std::shared_ptr<RecordedBuffer> state_;
};

std::vector<RecordedBuffer> SoundRecording::buffers() const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedBuffer> out;
    for (const auto& b : buffers_)
        out.push_back(*b);
    return out;
}

std::size_t SoundRecording::bufferCount() const
{
    std::lock_guard lock(mutex_);
    return buffers_.size();
}

RecordedBuffer SoundRecording::buffer(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    // An index out of range gives a default record, which looks like a stopped buffer without
    // data.
    return index < buffers_.size() ? *buffers_[index] : RecordedBuffer{};
}

void SoundRecording::finish(std::size_t index)
{
    std::lock_guard lock(mutex_);
    if (index < buffers_.size()) {
        buffers_[index]->playing = false;
        buffers_[index]->position = 0;
    }
}

void SoundRecording::lose(std::size_t index)
{
    std::lock_guard lock(mutex_);
    if (index < buffers_.size()) {
        buffers_[index]->lost = true;
        buffers_[index]->playing = false;
    }
}

void SoundRecording::failCreationsAfter(int count)
{
    std::lock_guard lock(mutex_);
    creationsLeft_ = count;
}

void SoundRecording::failRestores(bool fail)
{
    std::lock_guard lock(mutex_);
    failRestores_ = fail;
}

void SoundRecording::onPlay(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    onPlay_ = std::move(hook);
}

std::unique_ptr<SoundBuffer> RecordingSoundDevice::createBuffer(const WaveFormat& format, const uint8_t* data,
                                                                std::size_t size)
{
    if (!isPlayablePcm(format) || data == nullptr)
        return nullptr;
    std::size_t bytes = wholeFrameBytes(format, size);
    if (bytes == 0)
        return nullptr;
    auto state = std::make_shared<RecordedBuffer>();
    state->format = format;
    state->data.assign(data, data + bytes);
    {
        std::lock_guard lock(recording_->mutex_);
        // With a count of 2, two creations take it to 1 and then 0, and the third is refused; a
        // negative count passes both tests untouched. Unplayable data has already returned above
        // and uses up nothing.
        if (recording_->creationsLeft_ == 0)
            return nullptr;
        if (recording_->creationsLeft_ > 0)
            --recording_->creationsLeft_;
        recording_->buffers_.push_back(state);
    }
    return std::make_unique<RecordingSoundBuffer>(recording_, std::move(state));
}

SoundDeviceOpener recordingSoundDevice(std::shared_ptr<SoundRecording> recording)
{
    return [recording] { return std::make_unique<RecordingSoundDevice>(recording); };
}

} // namespace plat
