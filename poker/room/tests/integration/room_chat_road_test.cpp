// The chat line and the capture of the six-seat room through the real
// window: Enter opens the chat EDIT, the typed text goes out as a room line
// with the own seat on the second Enter, F5 asks where to save the picture.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/capture/capture_screen.h"
#include "testsupport/driver/client_driver.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_scripts.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/window/save_dialog.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "shared2d/room/room_functions.h"

#include "poker/room/tests/integration/room_road_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace poker {
namespace {

struct RoomChatRoadTest : RoomRoadFixture {

    // A copy: the server hands out its record by value.
    std::optional<peer::RecordedMessage> lastOf(uint16_t code) const
    {
        std::optional<peer::RecordedMessage> found;
        for (const auto& m : d->server().received())
            if (m.code == code)
                found = m;
        return found;
    }
};

TEST_F(RoomChatRoadTest, EnterOpensTheChatLineAndSendsTheTypedText)
{
    start(peer::pokerWholeHandScript(plan));
    d->server().ignore(fw2d::MsgChatSend);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    d->keyDown(plat::VK_RETURN);
    d->tick();
    EXPECT_EQ(room()->chatting, 1);
    fw2d::editSetText(room()->chatEdit, "hello");
    d->keyDown(plat::VK_RETURN);
    ASSERT_TRUE(d->tickUntil([&] { return lastOf(fw2d::MsgChatSend).has_value(); }));
    const peer::RecordedMessage m = *lastOf(fw2d::MsgChatSend);
    // A room line from the own seat; 10 + 5 is odd: one NUL makes the
    // length even.
    fw2d::MessageReader r = m.reader();
    EXPECT_EQ(r.u16(fw2d::ChatSendLayout::kind), fw2d::ChatSendRoom);
    EXPECT_EQ(r.u16(fw2d::ChatSendLayout::seat), room()->ownSeat);
    ASSERT_EQ(m.bytes.size(), 16u);
    EXPECT_EQ(std::string(m.bytes.begin() + 10, m.bytes.end()), std::string("hello\0", 6));
    EXPECT_EQ(room()->chatting, 0);
    EXPECT_EQ(room()->chatInput[0], '\0');
}

TEST_F(RoomChatRoadTest, F5AsksWhereToSaveTheRoomsPicture)
{
    plat::SaveDialogRecorder dialog;
    start(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    d->keyDown(fw2d::vkF5);
    d->tick();
    EXPECT_EQ(dialog.requests().size(), 1u);
    EXPECT_EQ(fw2d::captureState().busy, 0);
}

// The hand over an occupied place follows the window the user works in,
// whatever the application-active flag last said.
TEST_F(RoomChatRoadTest, TheHandCursorFollowsTheForegroundWindow)
{
    // The screen reads the pointer where its tick last polled it.
    auto hover = [&](int x, int y) {
        d->moveMouse(x, y);
        d->tick();
        d->moveMouse(x, y);
    };
    start(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    const shared2d::RoomRect own = pokerRoomContext().layout->seatArea[0];
    const int ownX = (own.left + own.right) / 2, ownY = (own.top + own.bottom) / 2;
    d->bringMainWindowToFront();
    plat::broadcastActivateApp(false);
    hover(ownX, ownY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Hand);
    hover(450, 300);  // the table between the places
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);

    plat::broadcastActivateApp(true);
    d->bringOtherWindowToFront();
    hover(ownX, ownY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);
}

// The open chat line takes the keys only while no user information, 1:1
// chat or game lobby window exists: those windows keep theirs.
TEST_F(RoomChatRoadTest, TheChatLineLeavesTheKeysToAnOpenSecondaryWindow)
{
    start(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    bool windowOpen = true;
    shared2d::roomWindows().secondaryWindowOpen = [&] { return windowOpen; };
    d->keyDown(plat::VK_RETURN);
    ASSERT_EQ(room()->chatting, 1);
    d->bringMainWindowToFront();
    d->tick();
    EXPECT_TRUE(plat::isWindowVisible(room()->chatEdit.window));
    EXPECT_NE(plat::getFocus(), room()->chatEdit.window);
    windowOpen = false;
    d->tick();
    d->pump();
    EXPECT_EQ(plat::getFocus(), room()->chatEdit.window);
}

} // namespace
} // namespace poker
