#pragma once
// The 2D clients' sounds: WAVE files loaded into a WorkPool, each a
// SoundClip with one sound buffer per copy so that a sound can overlap
// itself, played by the window's thread (button sounds) and by the sound
// thread (slot sounds). Without sound buffers the plain fallback player
// plays them one at a time.
//
// The buffers keep their own copies of the samples: the pool that holds a
// clip's file may be rewound by the next screen without pulling data from
// under a sound that still plays.
#include "framework2d/core/work_pool.h"
#include "platform/sound/fallback_player.h"
#include "platform/sound/sound_device.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw2d {

struct SoundClipBuffers;

// A loaded WAVE file. All zero is an empty clip (plays nothing), so clips
// may live in zero-filled pool records.
struct SoundClip {
    uint8_t* file;              // the whole file, in the pool; null: nothing loaded
    uint32_t fileSize;
    const uint8_t* format;      // the format chunk's data (soundParseWave)
    uint32_t formatSize;
    const uint8_t* data;        // the samples (soundParseWave)
    uint32_t dataSize;
    uint32_t copies;            // at least 1 once loaded with buffers
    uint32_t current;           // copy to play next; shared by both threads, atomic access only
    plat::SoundBuffer** buffers;  // `copies` entries, in the pool
    SoundClipBuffers* owner;    // who owns the buffers (the sound state)
};

// Owner of one clip's buffers. Held by the sound state, not by the pool, so
// that rewinding a pool never loses a buffer that still needs releasing.
struct SoundClipBuffers {
    const SoundClip* clip = nullptr;
    const WorkPool* pool = nullptr;
    const uint8_t* poolBase = nullptr;
    uint32_t poolOffset = 0;  // where the clip's file starts in the pool
    std::vector<std::unique_ptr<plat::SoundBuffer>> copies;
};

// Sound state, one per program.
struct SoundState {
    std::unique_ptr<plat::SoundDevice> device;
    std::unique_ptr<plat::FallbackPlayer> fallback;
    std::atomic<int> dsoundActive{0};    // sound buffers in use
    std::atomic<int> fallbackActive{0};  // the fallback player in use
    std::atomic<int> soundOn{1};         // the sound-on setting, asked by every play
    // Written by the window's thread only (load, release, shutdown).
    std::vector<std::unique_ptr<SoundClipBuffers>> loaded;
};

SoundState& soundState();

// soundInit modes.
enum : int { SOUND_BUFFERS_ONLY = 0, SOUND_BUFFERS_OR_FALLBACK = 1, SOUND_FALLBACK_ONLY = 2 };

// Opens the sound device (modes 0 and 1) or the fallback (mode 2, or mode 1
// when no device opens). 1, or 0 in mode 0 without a device. When even the
// fallback has no device, one line on the standard error stream says that
// the game plays without sound. The window is not needed by the backend; it
// stays for the callers' sake.
int soundInit(uint32_t window, int mode);
// Releases every buffer, the fallback and the device; the state is as it
// was before soundInit.
void soundShutdown();

// Loads a WAVE file (a program path, see plat::resolvePath) into the pool.
// With sound buffers: 0 for a missing, unreadable or bad file, a full pool
// or buffers that cannot be made. With the fallback: a missing or bad file
// leaves the clip silent and gives 1; only a full pool gives 0. With neither:
// 1 and nothing loaded.
int soundLoad(SoundClip& clip, const char* fileName, WorkPool& pool, int copies);
// Finds the format and data chunks of the clip's file; 1 or 0.
int soundParseWave(SoundClip& clip);
// Makes and fills the buffer of every copy; 1, or 0 when one cannot be made.
int soundCreateBuffers(SoundClip& clip);
// Makes the buffer of one copy anew (the old one goes); 1 when the copy has
// a buffer afterwards, 0 when the new one could not be made.
int soundRecreateBuffer(SoundClip& clip, uint32_t copy);
// Releases every copy's buffer; the clip then plays nothing.
void soundRelease(SoundClip& clip);
// Releases the buffers of every clip loaded from the pool; run before
// rewinding a pool that holds clips. (A load also releases the buffers of
// clips whose pool memory has visibly been rewound.)
void soundReleasePool(const WorkPool& pool);

// Plays the clip once (looping 0) or looping (1). 1 when played or when there
// is nothing to do (sound off, fallback), 0 when not played (busy single
// copy, looping several copies, no buffer, backend failure).
int soundPlay(SoundClip& clip, int looping);

} // namespace fw2d
