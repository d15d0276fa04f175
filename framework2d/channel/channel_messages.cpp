#include "framework2d/channel/channel_screen.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/time/clock.h"

#include <limits>

namespace fw2d {
namespace {

// The server seated the player without a request of this screen (the demo
// server's tour does): the waiting room is told the selected channel, its
// first sub-channel that is not full and its capacity, as an own request
// would have stored them.
void keepUnaskedEntry(const ChannelData& data)
{
    PlayerRecord* record = playerRecord();
    const ChannelGroup* g = channelSelectedGroup(data);
    if (!record || !g)
        return;
    uint32_t d = 0;
    while (d + 1 < channelSubChannelsShown(data) && channelSubChannelFull(data, d))
        ++d;
    record->channelGroup = g->id;
    record->channelIndex = data.selectedChannel;
    record->subChannelIndex = d;
    record->capacity = g->capacity;
}

uint64_t addSaturating(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// The all-in event: 1.5 s after the draw page came up, the prize of the
// login's event result is revealed and added.
void revealEventPrize(Popup& popup)
{
    PlayerRecord* record = playerRecord();
    if (!record || popup.currentKey != ChannelPageEventDraw ||
        plat::timeGetTime() - record->eventPageTime < channelEventRevealMs)
        return;
    channelHidePopup();
    uint32_t page = ChannelPageNoPrize;
    uint64_t prize = 0;
    switch (record->eventResult) {
    case 3:
        page = ChannelPagePrize500;
        prize = eventPrize500;
        break;
    case 4:
        page = ChannelPagePrize100;
        prize = eventPrize100;
        break;
    case 5:
        page = ChannelPagePrize1000;
        prize = eventPrize1000;
        break;
    default:
        break;
    }
    if (prize)
        playerSetMoney(*record, addSaturating(record->money, prize));
    popupShow(popup, page);
    record->eventResult = 0;
}

// Each code's shortest message; a shorter one is taken as a code the screen
// does not know.
bool longEnough(const MessageReader& m)
{
    switch (m.code()) {
    case MsgChannelList:
        return m.length() >= ChannelListLayout::minLength;
    case MsgChannelUserCounts:
        return m.length() >= ChannelUserCountsLayout::minLength;
    case MsgChannelEnterResult:
        return m.length() >= ChannelEnterResultLayout::minLength;
    case MsgFindUserReply:
        return m.length() >= FindUserReplyLayout::minLength;
    case MsgChatNotice:
        return m.length() >= ChatNoticeLayout::minLength;
    default:
        return true;
    }
}

} // namespace

void channelHandleMessages()
{
    ChannelContext& context = channelContext();
    if (!context.screen)
        return;
    ChannelScreen& screen = *context.screen;
    Popup& popup = mainPopup();
    NetSession& net = netSession();

    uint32_t timedOut = popupTimedOut(popup);
    if (timedOut == ChannelPageReceiving)
        popupGoTo(popup, ChannelPageNoAnswer);
    else if (timedOut == ChannelPageEntering)
        popupGoTo(popup, ChannelPageEnterNoAnswer);

    if (context.variant->allInEvent)
        revealEventPrize(popup);

    while (const uint8_t* m = packetNext(net)) {
        MessageReader message(m, net.receive.fill);
        uint16_t code = longEnough(message) ? message.code() : 0;
        if (code == MsgChatNotice && message.u16(ChatNoticeLayout::kind) != chatNoticeSystemKind)
            code = 0;

        switch (code) {
        case MsgChannelList: {
            PlayerRecord* record = playerRecord();
            if (record)
                playerSetMoney(*record, record->money);
            if (message.u16(ChannelListLayout::groupCount) == 0) {
                // No channel for this player: the page stays until its
                // button ends the program; the message is kept, so nothing
                // after it is read.
                channelHidePopup();
                popupShow(popup, ChannelPageNoChannel);
                return;
            }
            channelStoreList(screen.data, message);
            channelHidePopup();
            packetConsume(net);
            if (context.variant->allInEvent && record && record->eventResult >= 1) {
                popupShow(popup, ChannelPageEventDraw);
                record->eventPageTime = plat::timeGetTime();
            }
            break;
        }
        case MsgChannelUserCounts:
            channelStoreUserCounts(screen.data, message);
            channelHidePopup();
            packetConsume(net);
            break;
        case MsgChannelEnterResult: {
            uint16_t result = message.u16(ChannelEnterResultLayout::result);
            if (result == ChannelEntered) {
                if (!screen.enterAsked)
                    keepUnaskedEntry(screen.data);
                switchScreen(screenNumbers().lobby);
                screenSubStates().lobby = 0;
                channelHidePopup();
                packetConsume(net);
                return;
            }
            if (result == ChannelFull) {
                channelHidePopup();
                popupGoTo(popup, ChannelPageFull);
            }
            packetConsume(net);
            break;
        }
        case MsgFindUserReply:
            if (context.links.showFindUserReply)
                context.links.showFindUserReply(
                    message.u16(FindUserReplyLayout::status), message.u16(FindUserReplyLayout::channelGroup),
                    message.u16(FindUserReplyLayout::channel), message.u16(FindUserReplyLayout::room));
            packetConsume(net);
            break;
        case MsgChatNotice: {
            char text[channelSystemTextMax + 1];
            message.textToEnd(ChatNoticeLayout::text, text, sizeof text);
            // Server text: shown as it stands, never used as a format.
            popupSetPlainText(popup, ChannelPageSystem, 6, 0, 0, 0, text);
            popupGoTo(popup, ChannelPageSystem);
            packetConsume(net);
            break;
        }
        default:
            popupGoTo(popup, ChannelPageConnectionEnded);
            packetConsume(net);
            return;
        }
    }
}

} // namespace fw2d
