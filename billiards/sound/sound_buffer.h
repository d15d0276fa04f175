#pragma once
// One playable sound of the billiards client: a whole WAVE file in a static
// buffer of the sound device, played, stopped and set to a volume by the
// view's index. All 28 buffers share one device of the platform's sound
// layer; a buffer that fails once stays silent.
#include "platform/sound/sound_device.h"

#include <cstdint>
#include <memory>
#include <string>

namespace billiards {

class CSoundBuffer {
public:
    CSoundBuffer() = default;
    virtual ~CSoundBuffer() = default;
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // Takes the one sound device (opening it for the first buffer); 1, or 0
    // when no device opens.
    int32_t soundBufferCreateDevice(uint32_t window);
    // Loads a WAVE file into a new static buffer; 1, or 0 when this buffer
    // has failed before or the file does not exist ("WAV 파일없음"). A file
    // that cannot be read or buffered shows "스태틱버퍼 생성실패" and fails
    // the buffer, yet still answers 1.
    int32_t soundBufferLoadWav(const std::string& fileName, int32_t mode);
    // Plays from the current position (a playing sound goes on; no
    // restart), looping when the looping flag is set. A lost buffer is
    // restored, loaded again and played.
    void soundBufferPlay();
    // Stops and rewinds to the start.
    void soundBufferStop();
    // 0..100: 10..100 maps to -900..0 hundredths of a decibel, 0..9 to
    // -10000..-1000; below 0 is silence, above 100 full. 0 when set, -1 when
    // the buffer cannot take it; 0 for a failed or empty buffer.
    int32_t soundBufferSetVolume(int32_t volume);
    void soundBufferRelease();

    // Hundredths of a decibel for a volume of 0..100.
    static int32_t volumeToHundredthsOfDb(int32_t volume);

    int32_t enabled = 1;
    int32_t mode = 0;
    int32_t failed = 0;
    int32_t looping = 0;
    int32_t reloadMode = 0;
    std::string fileName;

    bool hasBuffer() const { return buffer_ != nullptr; }

private:
    std::shared_ptr<plat::SoundDevice> device_;
    std::unique_ptr<plat::SoundBuffer> buffer_;
};

// The one device the buffers share, opened through the platform's opener
// for the first buffer and closed with the last.
std::shared_ptr<plat::SoundDevice> sharedSoundDevice();

// Starts opening the shared device on a thread of its own, so that its slow
// set-up (the audio library's voices are cleared megabytes) runs beside the
// rest of a program's start; the next sharedSoundDevice() takes that device,
// waiting for it when need be, and says what it would have said.
void openSharedSoundDeviceAhead();

} // namespace billiards
