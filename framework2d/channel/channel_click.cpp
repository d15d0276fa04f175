/*
 * Turns mouse input on the channel screen into requests to the server, popup pages and changes of
 * the selection. channelOnClick carries out at most one action per call, in a fixed order: a popup
 * button, then refresh, quit, sound and the enter buttons, and last the left list and the player's
 * own info box. While a popup page is up nothing behind it reacts. Both kinds of request put up a
 * waiting page right after they are sent.
 */
#include "framework2d/channel/channel_screen.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/time/clock.h"

namespace fw2d {
namespace {

// When no packet can be allocated the code is not written, but the flush still runs for whatever
// is already queued.
void sendDisconnect()
{
    NetSession& net = netSession();
    if (uint8_t* m = packetAlloc(net, DisconnectLayout::length))
        storeU16(m + kHeaderCode, MsgDisconnect);
    packetFlush(net);
}

// The button number matters only on ChannelPageQuit, where 1 leaves and another button returns to
// the screen. The receiving and entering pages have no case, so a button there leaves them up.
void answerPopup(uint32_t page, int button)
{
    switch (page) {
    case ChannelPageNoAnswer:
        channelHidePopup();
        sendDisconnect();
        screenLeaveToQuit();
        break;
    case ChannelPageQuit:
        if (button == 1)
            screenLeaveToQuit();
        else
            channelHidePopup();
        break;
    case ChannelPageConnectionEnded:
    case ChannelPageNoChannel:
        channelHidePopup();
        screenLeaveToQuit();
        break;
    case ChannelPageFull:
    case ChannelPageEnterNoAnswer:
    case ChannelPageSystem:
    case ChannelPagePrize500:
    case ChannelPageNoPrize:
    case ChannelPagePrize100:
    case ChannelPagePrize1000:
        channelHidePopup();
        break;
    default:
        break;
    }
}

// channelScreenDraw makes the same test before it draws the refresh button; change both together,
// or the button shows while it is dead.
bool refreshAllowed(const ChannelScreen& s) { return plat::timeGetTime() - s.refreshTime >= channelRefreshGuardMs; }

// Sends the group's id, not its index. The time is set for list presses as well, so selecting a
// channel also starts the refresh guard again.
void requestSelectedList(ChannelScreen& s)
{
    const ChannelData& d = s.data;
    if (d.selectedGroup >= d.groupCount)
        return;
    channelRequestList(d.groups[d.selectedGroup].id, static_cast<uint16_t>(d.selectedChannel));
    s.refreshTime = plat::timeGetTime();
    popupShow(mainPopup(), ChannelPageReceiving);
}

// A press on a line of the left list that is not the selected one selects
// that channel and asks for its counts.
void pressOnList(ChannelScreen& s, MouseState& mouse)
{
    using G = ChannelGeometry;
    if (mouse.leftEvent != MouseDown)
        return;
    int32_t x = mouse.lastLeftX;
    int32_t y = mouse.lastLeftY;
    if (x >= G::listX && x <= G::listRight && y >= G::listY) {
        // The press is used up even when it hits no line or the selected one. No lower edge is
        // tested above; channelLineAt turns down lines past the last.
        mouse.leftEvent = MouseNoEvent;
        uint32_t line = static_cast<uint32_t>((y - G::listY) / G::rowHeight);
        uint32_t group = 0;
        uint32_t channel = 0;
        if (channelLineAt(s.data, line, group, channel) && line != channelSelectedLine(s.data)) {
            s.data.selectedGroup = group;
            s.data.selectedChannel = channel;
            requestSelectedList(s);
        }
        return;
    }
    if (x >= G::myInfoLeft && x <= G::myInfoRight && y >= G::myInfoTop && y <= G::myInfoBottom) {
        mouse.leftEvent = MouseNoEvent;
        PlayerRecord* record = playerRecord();
        const ChannelLinks& links = channelContext().links;
        if (record && links.userInfoOpen)
            links.userInfoOpen(record->userId);
    }
}

} // namespace

void channelOnClick()
{
    ChannelContext& context = channelContext();
    if (!context.screen || screenSubStates().channel != 1 || !shell().appActive)
        return;
    ChannelScreen& s = *context.screen;
    Popup& popup = mainPopup();

    if (int button = popupClick(popup)) {
        answerPopup(popup.currentKey, button);
        return;
    }
    if (!channelNoPage())
        return;

    // The guard is tested first, so buttonUpdate is not even called while it runs.
    if (refreshAllowed(s) && buttonUpdate(s.refresh)) {
        requestSelectedList(s);
        return;
    }
    if (buttonUpdate(s.quit)) {
        popupGoTo(popup, ChannelPageQuit);
        return;
    }
    if (buttonUpdate(soundOnSetting() ? s.soundOff : s.soundOn)) {
        setSoundOnSetting(!soundOnSetting());
        return;
    }
    uint32_t shown = channelSubChannelsShown(s.data);
    for (uint32_t d = 0; d < shown; ++d) {
        if (channelSubChannelFull(s.data, d) || !buttonUpdate(s.enter[d]))
            continue;
        // The index is valid: shown is above 0 only when channelSelectedGroup has found a group.
        const ChannelGroup& g = s.data.groups[s.data.selectedGroup];
        channelRequestEnter(g.id, static_cast<uint16_t>(s.data.selectedChannel), static_cast<uint16_t>(d));
        s.enterAsked = 1;
        popupShow(popup, ChannelPageEntering);
        // Filled in when the request goes out, before an answer. channelGroup takes the group's
        // id, the other two take indices from 0.
        if (PlayerRecord* record = playerRecord()) {
            record->channelGroup = g.id;
            record->channelIndex = s.data.selectedChannel;
            record->subChannelIndex = d;
            record->capacity = g.capacity;
        }
        return;
    }
    pressOnList(s, mainMouse());
}

} // namespace fw2d
