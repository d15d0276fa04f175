#pragma once
// The shell a game room's message loop runs on, made once per fuzzing run
// (the shared client world of fuzz_fixture.h with the player "tester", the
// chat font and the waiting room's chat), and a room pool made fresh for
// each input with its connection.
#include "fuzz/fuzz_fixture.h"
#include "framework2d/gfx/sprite.h"
#include "platform/assetio/asset_writers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzzing {

// A set of `count` small blocks in `pool`, at least as many frames as the
// file it stands for, so that a room's frame draws without writing a sprite
// debug file.
inline fw2d::SpriteSet blockSprites(int count, fw2d::WorkPool& pool)
{
    fw2d::SpriteSet set{};
    const std::vector<uint8_t> bytes = assets::encodeBlockSprite(count, 2, 2);
    if (fw2d::spriteSetLoadBytes(set, bytes.data(), bytes.size(), pool) != 1)
        std::abort();
    return set;
}

// The popup's pages as a fresh room sets them up: made by `addPages` on the
// first input and copied back for every later one, which costs a fraction
// of resetting and making them again.
class RoomPages {
public:
    template <typename AddPages>
    void fresh(fw2d::Popup& popup, AddPages addPages)
    {
        if (pages_.empty()) {
            fw2d::popupResetPages(popup);
            addPages(popup);
            pages_.assign(popup.pages, popup.pages + popup.pageCount);
            return;
        }
        std::copy(pages_.begin(), pages_.end(), popup.pages);
        popup.currentKey = fw2d::popupNoPage;
    }

private:
    std::vector<fw2d::PopupPage> pages_;
};

struct RoomFuzzWorld : ClientWorld {
    fw2d::WorkPool roomPool{};

    RoomFuzzWorld() : ClientWorld(1u << 20)
    {
        freshPlayer("tester");
        fw2d::textViewInit(fw2d::shell().resources.lobbyChat, 60, 0, 0, 400, 200, font(), 0, pool,
                           fw2d::TextViewNamed);
        fw2d::poolConstruct(roomPool);
        fw2d::poolCreate(roomPool, 1u << 20);
    }

    // A fresh connection over `peer` in the room's screen state (2, running),
    // the bytes delivered as the server scrambles them, and a fresh room pool.
    void connect(fw2d::MemoryChannel& peer, const uint8_t* data, size_t size)
    {
        fw2d::ShellState& s = fw2d::shell();
        connectServerBytes(peer, data, size);
        s.screenState = 2;
        s.subStates.room = 3;
        fw2d::poolReset(roomPool);
    }
};

} // namespace fuzzing
