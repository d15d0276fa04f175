#pragma once
// The shell a game room's message loop runs on, made once per fuzzing run:
// the popup, the connection's buffers and constants, the local player, a
// font for the chat panes and the waiting room's chat. Each input gets a
// fresh connection over an in-memory channel and a fresh room pool.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/window/window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzzing {

constexpr uint8_t kReceiveKey = 0x5A;

struct RoomFuzzWorld {
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool;
    fw2d::WorkPool roomPool;

    RoomFuzzWorld()
    {
        // The chat panes need a font, and fonts need the toolkit.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        plat::applicationInit();
        fw2d::ShellState& s = fw2d::shell();
        s.profile = &profile;
        fw2d::poolConstruct(pool);
        fw2d::poolCreate(pool, 4 * fw2d::kPacketBufferSize + (1u << 20));
        fw2d::poolConstruct(roomPool);
        fw2d::poolCreate(roomPool, 1u << 20);
        fw2d::Resources& r = s.resources;
        fw2d::popupConstruct(r.popup);
        fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool);
        r.popup.mouse = &s.mainMouse;
        fw2d::NetSession& net = r.net;
        net.settings = {0x1234, kReceiveKey, 0xCAFEF00Du};
        fw2d::packetTemplatesInit(net);
        fw2d::netTimersInit(net);
        fw2d::sendBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::receiveBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::PlayerRecord* me = fw2d::poolAllocArray<fw2d::PlayerRecord>(pool, 1);
        std::strcpy(me->userId, "tester");
        fw2d::playerContext().record = me;
        r.fonts.normal12 = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        fw2d::textViewInit(r.lobbyChat, 60, 0, 0, 400, 200, r.fonts.normal12, 0, pool, fw2d::TextViewNamed);
    }

    // A fresh connection over `peer` in the room's screen state (2, running),
    // the bytes delivered as the server scrambles them, and a fresh room pool.
    void connect(fw2d::MemoryChannel& peer, const uint8_t* data, size_t size)
    {
        fw2d::ShellState& s = fw2d::shell();
        fw2d::NetSession& net = s.resources.net;
        net.socket.channel = &peer;
        net.socket.connected = 1;
        net.socket.closed = 0;
        fw2d::packetResetForConnection(net);
        s.screenState = 2;
        s.subStates.room = 3;
        fw2d::poolReset(roomPool);
        std::vector<uint8_t> wire(data, data + size);
        fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
        peer.deliver(wire.data(), wire.size());
    }
};

} // namespace fuzzing
