/*
 * Drives the channel screen through two sub-states: the first builds the record, images, buttons,
 * popup pages and hooks, the second draws a frame and then handles the received messages. All of
 * this works on the current channel context, which a scoped object can replace for a while. The
 * request functions put a message into the network session and flush it; answers come back through
 * the message handling.
 */
#include "framework2d/channel/channel_screen.h"

#include "framework2d/core/utilities.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/wire.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

namespace fw2d {
namespace {

// Hands out the pointer itself by reference, so that ScopedChannelContext can redirect it. It
// starts at the program's own context, which is built on the first call.
ChannelContext*& currentChannel()
{
    static ChannelContext program;
    static ChannelContext* current = &program;
    return current;
}

void setUpButtons(ChannelScreen& s)
{
    using G = ChannelGeometry;
    Resources& r = appResources();
    MouseState* mouse = &mainMouse();
    buttonInit(s.refresh, ButtonKindTwoFrame, 561, 542, 665, 561, 561, 542, &s.sprite, ChannelFrameRefresh,
               r.hoverSound, r.clickSound, mouse);
    buttonInit(s.quit, ButtonKindTwoFrame, 669, 542, 773, 561, 669, 542, &s.sprite, ChannelFrameQuit, r.hoverSound,
               r.clickSound, mouse);
    // Both sound buttons take the same rectangle, as only one of them is shown at a time.
    buttonInit(s.soundOff, ButtonKindThreeFrame, 364, 542, 468, 561, 364, 542, &s.sprite, ChannelFrameSoundOff,
               r.hoverSound, r.clickSound, mouse);
    buttonInit(s.soundOn, ButtonKindThreeFrame, 364, 542, 468, 561, 364, 542, &s.sprite, ChannelFrameSoundOn,
               r.hoverSound, r.clickSound, mouse);
    for (uint32_t d = 0; d < channelSubChannelMax; ++d) {
        // One button for each sub-channel row, 40 pixels apart: row 2 spans y 195 to 219.
        int32_t c = G::rowStep * static_cast<int32_t>(d);
        buttonInit(s.enter[d], ButtonKindTwoFrame, G::enterLeft, G::enterTop + c, G::enterRight, G::enterBottom + c,
                   G::enterLeft, G::enterTop + c, &s.sprite, ChannelFrameEnter, r.hoverSound, r.clickSound, mouse);
    }
}

} // namespace

ChannelContext& channelContext() { return *currentChannel(); }

// mine_ is made first, then earlier_ remembers the context in force before the body redirects it.
// Nested scopes must end in reverse order, or a destructor would bring back a context that is
// already gone.
ScopedChannelContext::ScopedChannelContext() : mine_(std::make_unique<ChannelContext>()), earlier_(currentChannel())
{
    currentChannel() = mine_.get();
}

ScopedChannelContext::~ScopedChannelContext() { currentChannel() = earlier_; }

// Only the address is kept, so the variant must live as long as the context uses it. Its pages
// reach the popup at the next channelScreenInit.
void channelSetVariant(const ChannelVariant& variant) { channelContext().variant = &variant; }

const char* channelClassName(uint32_t groupId)
{
    const ChannelClassNames* names = channelContext().variant->classNames;
    return channelClassNameIn(names ? *names : frameworkChannelClassNames(), groupId);
}

int channelScreenStep()
{
    uint32_t& sub = screenSubStates().channel;
    for (;;) {
        switch (sub) {
        case 0:
            // A successful init sets the sub-state to 1, which sub sees as a reference, so the
            // loop goes round and the first frame runs within the same call. Without that change
            // the loop would build the screen again and again.
            if (!channelScreenInit()) {
                screenLeaveToQuit();
                return 0;
            }
            break;
        case 1:
            return channelScreenRun();
        default:
            screenLeaveToQuit();
            return 0;
        }
    }
}

int channelScreenInit()
{
    WorkPools& pools = workPools();
    poolReset(pools.screen);
    poolReset(pools.image);
    ChannelContext& context = channelContext();
    context.screen = poolAllocArray<ChannelScreen>(pools.screen, 1);
    // After a failed allocation context.screen is null, and channelHandleMessages does nothing
    // then.
    if (!context.screen) {
        errorBox(plat::cp949("메모리").c_str(), "%s", plat::cp949("이미지 작업용 메모리가 모자랍니다.").c_str());
        return 0;
    }
    ChannelScreen& s = *context.screen;
    if (!imageLoad(s.board, channelBoardFile, &pools.image, 0) || !spriteSetLoad(s.sprite, channelSpriteFile, pools.image)) {
        errorBox(plat::cp949("에러").c_str(), "%s",
                 plat::cp949("채널용 이미지 데이터파일이 없거나 손상 돼었습니다.").c_str());
        return 0;
    }

    setUpButtons(s);
    Popup& popup = mainPopup();
    popupResetPages(popup);
    channelAddPages(popup, *context.variant);

    // The first list comes without a request, so its time is counted from here.
    s.refreshTime = plat::timeGetTime();
    screenSubStates().channel = 1;
    setClickHook(channelOnClick);
    setCloseHook(askQuitOnClose);
    setMessageHook(channelSetCursor);
    inputReset(mainMouse());
    // The first list comes unasked after the login and after leaving the
    // waiting room.
    popupShow(popup, ChannelPageReceiving);

    if (context.links.userInfoShowOwn)
        context.links.userInfoShowOwn();
    if (context.variant->clearsPrivateChatOffer && context.links.userInfoClearPrivateChatOffer)
        context.links.userInfoClearPrivateChatOffer();
    if (context.links.sayWindowClose)
        context.links.sayWindowClose();
    return 1;
}

// Drawing comes first, so what a message changes shows in the next frame. An accepted entry
// switches the screen inside channelHandleMessages, after this frame was drawn.
int channelScreenRun()
{
    channelScreenDraw();
    channelHandleMessages();
    return 1;
}

void askQuitOnClose()
{
    // With the popup's priorities: a waiting page stays, and so does its time-out.
    Popup& popup = mainPopup();
    if (popup.currentKey != ChannelPageQuit)
        popupGoTo(popup, ChannelPageQuit);
}

void channelSetCursor()
{
    using G = ChannelGeometry;
    ShellState& s = shell();
    // Until the screen is built, or while another window is in front, the cursor is left as it is.
    if (screenSubStates().channel != 1 || !mainWindowInFront())
        return;
    const MouseState& m = s.mainMouse;
    // The edges belong to the area: x 589 to 784 and y 5 to 77.
    bool overMyInfo = m.x >= G::myInfoLeft && m.x <= G::myInfoRight && m.y >= G::myInfoTop && m.y <= G::myInfoBottom;
    plat::CursorShape want = overMyInfo ? plat::CursorShape::Hand : plat::CursorShape::Arrow;
    if (plat::getCursor(s.mainWindow) != want)
        plat::setCursor(s.mainWindow, want);
}

void channelRequestList(uint16_t groupId, uint16_t channel)
{
    NetSession& net = netSession();
    using L = ChannelListRequestLayout;
    // If packetAlloc returns null no request is written, and the caller is not told; the flush
    // runs either way.
    if (uint8_t* m = packetAlloc(net, L::length)) {
        storeU16(m + kHeaderCode, MsgChannelListRequest);
        MessageWriter w(m, L::length);
        w.u16(L::group, groupId);
        w.u16(L::channel, channel);
    }
    packetFlush(net);
}

// Does not set enterAsked, so that is up to the caller. While it is 0, channelHandleMessages takes
// a successful answer as an unasked entry, and keepUnaskedEntry stores the first sub-channel that
// is not full instead of the one asked for.
void channelRequestEnter(uint16_t groupId, uint16_t channel, uint16_t subChannel)
{
    NetSession& net = netSession();
    using L = ChannelEnterLayout;
    if (uint8_t* m = packetAlloc(net, L::length)) {
        storeU16(m + kHeaderCode, MsgChannelEnter);
        MessageWriter w(m, L::length);
        w.u16(L::group, groupId);
        w.u16(L::channel, channel);
        w.u16(L::subChannel, subChannel);
    }
    packetFlush(net);
}

} // namespace fw2d
