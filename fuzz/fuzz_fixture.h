#pragma once
// What the fuzz targets of the screens share: the program's records made
// once (the shell with its profile, a pool, the popup pages, the game-server
// session with both buffers, the player record, a chat font), and per input a
// connection over an in-memory channel that delivers the input as the
// server's scrambled bytes, possibly followed by the peer closing.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/window/window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzzing {

constexpr uint8_t kReceiveKey = 0x5A;

// Attaches a fresh connection over `peer` to the session, empties the
// buffers and delivers the bytes as the server scrambles them.
inline void connectServerBytes(fw2d::MemoryChannel& peer, const uint8_t* data, size_t size)
{
    fw2d::NetSession& net = fw2d::shell().resources.net;
    net.socket.channel = &peer;
    net.socket.connected = 1;
    net.socket.closed = 0;
    fw2d::packetResetForConnection(net);
    std::vector<uint8_t> wire(data, data + size);
    fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
    peer.deliver(wire.data(), wire.size());
}

class ClientWorld {
public:
    // The pool takes the session's buffers, the popup pages and the player
    // record, and `extraBytes` more for the target's own records.
    explicit ClientWorld(uint32_t extraBytes)
    {
        fw2d::ShellState& s = fw2d::shell();
        s.profile = &profile;
        fw2d::poolConstruct(pool);
        fw2d::poolCreate(pool, 4 * fw2d::kPacketBufferSize + extraBytes);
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
        fw2d::playerContext().record = fw2d::poolAllocArray<fw2d::PlayerRecord>(pool, 1);
    }

    // The lists' and chat panes' font (12 / 6 / 500), made on first use over
    // the headless platform and held for the whole run, as a program holds it.
    plat::HFONT font()
    {
        if (!font_) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            plat::applicationInit();
            font_ = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
            fw2d::shell().resources.fonts.normal12 = font_;
        }
        return font_;
    }

    // A player record as after a fresh login: all zero but the ID.
    void freshPlayer(const char* userId = "tester")
    {
        fw2d::PlayerRecord* me = fw2d::playerRecord();
        std::memset(static_cast<void*>(me), 0, sizeof *me);
        std::strncpy(me->userId, userId, sizeof me->userId - 1);
    }

    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool{};

private:
    plat::HFONT font_ = nullptr;
};

// One input's connection: attached to the session for its lifetime, the
// buffers emptied, the bytes delivered scrambled as the server sends them.
class ServerStream {
public:
    ServerStream(const uint8_t* data, size_t size, bool peerCloses) : net_(fw2d::shell().resources.net)
    {
        connectServerBytes(peer_, data, size);
        if (peerCloses)
            peer_.closeByPeer();
    }
    ~ServerStream() { net_.socket.channel = nullptr; }
    ServerStream(const ServerStream&) = delete;
    ServerStream& operator=(const ServerStream&) = delete;

    // The next bytes into the receive buffer, as the socket notice does.
    void read() { fw2d::packetOnReadable(net_); }
    // Nothing left on the wire nor in the buffer.
    bool spent() const { return peer_.waiting() == 0 && net_.receive.fill == 0; }

private:
    fw2d::NetSession& net_;
    fw2d::MemoryChannel peer_;
};

} // namespace fuzzing
