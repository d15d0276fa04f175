/*
 * Loads WAVE files into a WorkPool and plays them, either through one device buffer per copy or
 * through a fallback player. soundInit chooses between the two, and soundLoad and soundPlay branch
 * on that choice, so it has to run first. A clip's file and pointer array lie in pool memory,
 * while the buffers belong to records in the sound state's `loaded` list. Code that releases
 * buffers therefore works from that list and goes by a clip's owner pointer only after finding it
 * there.
 */
#include "framework2d/sound/sound.h"

#include "framework2d/sound/wave_reader.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

namespace fw2d {
namespace {

// Files beyond this are not sounds the programs carry; the bound keeps every
// size in 32 bits.
constexpr long soundFileMax = 0x7FFFFFF0;

// Missing and failed are kept apart because the fallback accepts a missing file as a silent clip
// but not a failed read.
enum class FileRead { ok, missing, failed };

FileRead readWholeFile(const char* fileName, WorkPool& pool, SoundClip& clip)
{
    std::FILE* f = plat::openFile(fileName, "rb");
    if (!f)
        return FileRead::missing;
    FileRead result = FileRead::failed;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size >= 0 && size <= soundFileMax && std::fseek(f, 0, SEEK_SET) == 0) {
        auto* image = static_cast<uint8_t*>(poolAlloc(pool, static_cast<uint32_t>(size)));
        if (image && std::fread(image, 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size)) {
            clip.file = image;
            clip.fileSize = static_cast<uint32_t>(size);
            result = FileRead::ok;
        }
    }
    std::fclose(f);
    return result;
}

// The pool rounds to 4 bytes only; an array of pointers needs their own
// alignment, so the array is placed at the next aligned address inside a
// slightly larger allocation.
plat::SoundBuffer** bufferArray(WorkPool& pool, uint32_t count)
{
    constexpr uint32_t align = alignof(plat::SoundBuffer*);
    // Counted in 64 bits so that a large count cannot wrap. With 8-byte pointers two copies take
    // 16 + 7 = 23 bytes; a start at 0x1004 moves up to 0x1008, and the 16 bytes end at 0x1018,
    // within the block's end at 0x101B.
    uint64_t bytes = uint64_t(sizeof(plat::SoundBuffer*)) * count + align - 1;
    if (bytes > 0xFFFFFFF0u)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(poolAlloc(pool, static_cast<uint32_t>(bytes)));
    if (!raw)
        return nullptr;
    auto address = reinterpret_cast<std::uintptr_t>(raw);
    address = (address + align - 1) & ~std::uintptr_t(align - 1);
    return reinterpret_cast<plat::SoundBuffer**>(address);
}

bool clipFormat(const SoundClip& clip, plat::WaveFormat& format)
{
    return clip.data != nullptr && waveReadFormat(clip.format, clip.formatSize, format) == 1;
}

std::unique_ptr<plat::SoundBuffer> makeBuffer(const SoundClip& clip)
{
    SoundState& state = soundState();
    plat::WaveFormat format;
    if (!state.device || !clipFormat(clip, format))
        return nullptr;
    return state.device->createBuffer(format, clip.data, clip.dataSize);
}

// The clip may lie in reused pool memory, so its owner pointer is compared with the list and not
// followed. Asking for the clip's own address as well keeps a copy of a clip from passing for the
// original.
bool isOwned(const SoundClip& clip)
{
    const auto& loaded = soundState().loaded;
    return clip.owner != nullptr && std::any_of(loaded.begin(), loaded.end(), [&](const auto& o) {
               return o.get() == clip.owner && o->clip == &clip;
           });
}

// Erasing a record destroys its buffers. The clips themselves are not touched, as their memory may
// already hold something else.
void dropOwners(bool (*dead)(const SoundClipBuffers&, const WorkPool&), const WorkPool& pool)
{
    auto& loaded = soundState().loaded;
    std::erase_if(loaded, [&](const std::unique_ptr<SoundClipBuffers>& o) { return dead(*o, pool); });
}

// A pool only grows until it is rewound, so a clip whose file lies at or
// beyond the pool's present cursor (or in a block the pool no longer has)
// has been rewound away, and nothing can play it any more.
bool rewoundAway(const SoundClipBuffers& owner, const WorkPool& pool)
{
    // After a rewind to 0 a file at offset 100 lies beyond the cursor and counts as gone. Once the
    // pool has grown past 100 again it would count as present, so a sweep has to come before new
    // allocations.
    return owner.pool == &pool && (!pool.allocated || pool.base != owner.poolBase || owner.poolOffset >= pool.used);
}

bool fromPool(const SoundClipBuffers& owner, const WorkPool& pool) { return owner.pool == &pool; }

bool isPlaying(plat::SoundBuffer* buffer, unsigned* flagsOut = nullptr)
{
    unsigned flags = 0;
    if (!buffer || !buffer->status(flags))
        flags = 0;  // a failed status counts as not playing
    if (flagsOut)
        *flagsOut = flags;
    return (flags & plat::SOUND_STATUS_PLAYING) != 0;
}

} // namespace

SoundState& soundState()
{
    static SoundState state;
    return state;
}

int soundInit(uint32_t /*window*/, int mode)
{
    // Ends any earlier set-up first, which also turns the sound-on setting back to 1.
    soundShutdown();
    SoundState& state = soundState();
    if (mode == SOUND_BUFFERS_ONLY || mode == SOUND_BUFFERS_OR_FALLBACK) {
        state.device = plat::openSoundDevice();
        if (state.device) {
            state.dsoundActive = 1;
            return 1;
        }
        if (mode == SOUND_BUFFERS_ONLY)
            return 0;
    } else if (mode != SOUND_FALLBACK_ONLY) {
        return 0;
    }
    state.fallback = std::make_unique<plat::FallbackPlayer>();
    state.fallbackActive = 1;
    if (!state.fallback->hasDevice())
        std::fputs("[sound] no sound device opens: the game plays without sound\n", stderr);
    return 1;
}

void soundShutdown()
{
    SoundState& state = soundState();
    // With both flags at 0 soundPlay returns before it touches a buffer or player. A play already
    // past that check is not waited for, so none may be running on another thread here.
    state.dsoundActive = 0;
    state.fallbackActive = 0;
    state.loaded.clear();  // buffers before their device
    state.fallback.reset();
    state.device.reset();
    state.soundOn = 1;
}

int soundParseWave(SoundClip& clip)
{
    WaveChunks chunks;
    if (!waveFindChunks(clip.file, clip.fileSize, chunks)) {
        // clipFormat refuses a clip without data, so a bad file plays as nothing instead of using
        // old pointers.
        clip.format = clip.data = nullptr;
        clip.formatSize = clip.dataSize = 0;
        return 0;
    }
    clip.format = chunks.format;
    clip.formatSize = chunks.formatSize;
    clip.data = chunks.data;
    clip.dataSize = chunks.dataSize;
    return 1;
}

int soundLoad(SoundClip& clip, const char* fileName, WorkPool& pool, int copies)
{
    SoundState& state = soundState();
    // Must come before the clip is wiped, since the wipe loses the owner pointer that finds the
    // old buffers.
    if (isOwned(clip))
        soundRelease(clip);
    clip = SoundClip{};
    if (!state.dsoundActive) {
        if (!state.fallbackActive)
            return 1;
        FileRead read = readWholeFile(fileName, pool, clip);
        if (read == FileRead::missing)
            return 1;
        if (read == FileRead::failed)
            return 0;
        // Found once here, so that playing only hands the samples over; a
        // bad file stays silent, as the fallback would play nothing of it.
        soundParseWave(clip);
        clip.copies = 1;
        return 1;
    }

    // Sweep first: the new file may land where a rewound clip lay.
    dropOwners(rewoundAway, pool);
    clip.copies = copies < 1 ? 1u : static_cast<uint32_t>(copies);
    if (readWholeFile(fileName, pool, clip) != FileRead::ok)
        return 0;
    if (!soundParseWave(clip))
        return 0;
    std::atomic_ref<uint32_t>(clip.current).store(0);
    clip.buffers = bufferArray(pool, clip.copies);
    if (!clip.buffers)
        return 0;

    auto owner = std::make_unique<SoundClipBuffers>();
    owner->clip = &clip;
    owner->pool = &pool;
    owner->poolBase = pool.base;
    owner->poolOffset = static_cast<uint32_t>(clip.file - pool.base);
    owner->copies.resize(clip.copies);
    clip.owner = owner.get();
    // Listed before the buffers are made: if a later copy fails, those already made have an owner
    // and go with the next release or shutdown.
    state.loaded.push_back(std::move(owner));
    return soundCreateBuffers(clip);
}

int soundCreateBuffers(SoundClip& clip)
{
    if (!clip.owner || !clip.buffers)
        return 0;
    for (uint32_t i = 0; i < clip.copies; ++i) {
        auto buffer = makeBuffer(clip);
        if (!buffer)
            return 0;
        clip.buffers[i] = buffer.get();
        clip.owner->copies[i] = std::move(buffer);
    }
    return 1;
}

int soundRecreateBuffer(SoundClip& clip, uint32_t copy)
{
    if (!clip.owner || !clip.buffers || copy >= clip.copies)
        return 0;
    auto buffer = makeBuffer(clip);
    if (!buffer)
        return 0;
    // The array gets the new pointer before the move destroys the old buffer, so it does not name
    // a released one. When no new buffer can be made, the old one stays.
    clip.buffers[copy] = buffer.get();
    clip.owner->copies[copy] = std::move(buffer);
    return 1;
}

void soundRelease(SoundClip& clip)
{
    if (isOwned(clip)) {
        const SoundClipBuffers* owner = clip.owner;
        std::erase_if(soundState().loaded, [&](const auto& o) { return o.get() == owner; });
    }
    if (clip.buffers)
        std::fill(clip.buffers, clip.buffers + clip.copies, nullptr);
    clip.owner = nullptr;
}

// The clips keep pointers to the destroyed buffers, so none from this pool may be played until
// loaded again.
void soundReleasePool(const WorkPool& pool) { dropOwners(fromPool, pool); }

int soundPlay(SoundClip& clip, int looping)
{
    SoundState& state = soundState();
    if (!state.soundOn)
        return 1;
    if (!state.dsoundActive) {
        plat::WaveFormat format;
        if (state.fallbackActive && state.fallback && clipFormat(clip, format))
            state.fallback->play(format, clip.data, clip.dataSize);
        return 1;
    }
    if (looping && clip.copies > 1)
        return 0;
    if (!clip.buffers || clip.copies == 0)
        return 0;

    // The turn moves on only when the current copy is busy. With two copies the first play uses 0,
    // the second finds 0 playing and takes 1, and the third finds 1 playing, returns to 0 and
    // starts it over.
    std::atomic_ref<uint32_t> current(clip.current);
    uint32_t copy = current.load() % clip.copies;
    unsigned flags = 0;
    if (isPlaying(clip.buffers[copy], &flags)) {
        if (clip.copies == 1)
            return 0;  // busy
        // The next copy in turn; when it is still playing too, its sound
        // starts over rather than waiting.
        copy = (copy + 1) % clip.copies;
        current.store(copy);
        // Refreshes flags for the copy now chosen, as the lost check below must not go by the
        // former one.
        if (isPlaying(clip.buffers[copy], &flags)) {
            clip.buffers[copy]->stop();
            clip.buffers[copy]->setPosition(0);
        }
    }
    plat::SoundBuffer* buffer = clip.buffers[copy];
    if (!buffer)
        return 0;
    // The replacement is filled from clip.data, so the clip's file must still be in the pool; the
    // old pointer is dead afterwards and is read again from the array.
    if (flags & plat::SOUND_STATUS_BUFFER_LOST) {
        if (!buffer->restore() || !soundRecreateBuffer(clip, copy))
            return 0;
        buffer = clip.buffers[copy];
    }
    return buffer->play(looping != 0) ? 1 : 0;
}

} // namespace fw2d
