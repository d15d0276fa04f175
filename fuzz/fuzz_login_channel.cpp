// The login and channel screens' message handling over arbitrary server
// streams: the first byte picks the screen, the rest arrives as the server's
// bytes. Every message goes through the screens' handlers (refusals, the
// accepted record, lists and counts, enter results, system texts, unknown
// codes); the sanitizers catch any read or write past a message or a field.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/login/login_screen.h"

#include "fuzz/fuzz_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The shared records and both screens' records, made once.
struct World : fuzzing::ClientWorld {
    fw2d::LoginScreen* login = nullptr;
    fw2d::ChannelScreen* channel = nullptr;

    World() : fuzzing::ClientWorld(0)
    {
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
    fw2d::Popup& popup = s.resources.popup;
    const bool channelScreen = data[0] & 1;
    const bool peerCloses = data[0] & 2;

    // Fresh screens and a fresh connection for every input.
    w.freshPlayer();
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
        w.login->sequenceSent = 1;
        fw2d::loginAddPages(popup, fw2d::frameworkLoginVariant());
        fw2d::popupShow(popup, fw2d::LoginPageLoggingIn);
    }
    fuzzing::ServerStream stream(data + 1, size - 1, peerCloses);

    // Ticks until the stream is spent; a screen may stop its loop or keep a
    // message, so the count is bounded.
    for (int tick = 0; tick < 64; ++tick) {
        stream.read();
        if (s.screenState == w.profile.states.channel && s.subStates.channel == 1)
            fw2d::channelHandleMessages();
        else if (s.screenState == w.profile.states.login && s.subStates.login == 2)
            fw2d::loginRun();
        else
            break;
        if (stream.spent())
            break;
    }
    return 0;
}
