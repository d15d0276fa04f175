// The login and channel screens' message handling over arbitrary server
// streams: the first byte picks the screen, the rest arrives as the server's
// bytes. Every message goes through the screens' handlers (refusals, the
// accepted record, lists and counts, enter results, system texts, unknown
// codes); the sanitizers catch any read or write past a message or a field.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kReceiveKey = 0x5A;

// The program's records, made once: pools, popup pages, buffers, the player
// record and both screens' records.
struct World {
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool;
    fw2d::MemoryChannel* peer = nullptr;
    fw2d::LoginScreen* login = nullptr;
    fw2d::ChannelScreen* channel = nullptr;

    World()
    {
        fw2d::ShellState& s = fw2d::shell();
        s.profile = &profile;
        fw2d::poolConstruct(pool);
        fw2d::poolCreate(pool, 4 * fw2d::kPacketBufferSize);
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
        login = fw2d::poolAllocArray<fw2d::LoginScreen>(pool, 1);
        channel = fw2d::poolAllocArray<fw2d::ChannelScreen>(pool, 1);
        fw2d::loginContext().screen = login;
        fw2d::channelContext().screen = channel;
    }
};

World& world()
{
    static World w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    World& w = world();
    fw2d::ShellState& s = fw2d::shell();
    fw2d::NetSession& net = s.resources.net;
    fw2d::Popup& popup = s.resources.popup;
    const bool channelScreen = data[0] & 1;
    const bool peerCloses = data[0] & 2;
    ++data;
    --size;

    // A fresh connection and fresh screens for every input.
    fw2d::MemoryChannel peer;
    net.socket.channel = &peer;
    net.socket.connected = 1;
    net.socket.closed = 0;
    fw2d::packetResetForConnection(net);
    std::memset(static_cast<void*>(fw2d::playerRecord()), 0, sizeof(fw2d::PlayerRecord));
    std::memset(static_cast<void*>(w.login), 0, sizeof(fw2d::LoginScreen));
    std::memset(static_cast<void*>(w.channel), 0, sizeof(fw2d::ChannelScreen));
    fw2d::popupResetPages(popup);
    if (channelScreen) {
        s.screenState = w.profile.states.channel;
        s.subStates.channel = 1;
        fw2d::channelAddPages(popup, fw2d::frameworkChannelVariant());
        fw2d::popupShow(popup, fw2d::ChannelPageReceiving);
    } else {
        s.screenState = w.profile.states.login;
        s.subStates.login = 2;
        w.login->waiting = 1;
        w.login->sequenceSent = 1;
        fw2d::loginAddPages(popup, fw2d::frameworkLoginVariant());
        fw2d::popupShow(popup, fw2d::LoginPageLoggingIn);
    }

    std::vector<uint8_t> wire(data, data + size);
    fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
    peer.deliver(wire.data(), wire.size());
    if (peerCloses)
        peer.closeByPeer();

    // Ticks until the stream is spent; a screen may stop its loop or keep a
    // message, so the count is bounded.
    for (int tick = 0; tick < 64; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState == w.profile.states.channel && s.subStates.channel == 1)
            fw2d::channelHandleMessages();
        else if (s.screenState == w.profile.states.login && s.subStates.login == 2)
            fw2d::loginRun();
        else
            break;
        if (peer.waiting() == 0 && net.receive.fill == 0)
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
