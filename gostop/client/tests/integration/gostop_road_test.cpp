// The road of the gostop program as a player walks it against the demo
// server: login, the channel screen's enter button, the waiting room with the
// demo's three-seat rooms in the Go-Stop form, a room joined from the list or
// made with the form (the 50-byte request without seats), and the room with
// its two opponents, a deal and a whole hand played with the keys to its
// result, the leave, and the quit. Every input is a click at a screen's own
// place or a key press; the server's records say what the program sent. The
// server's world runs on the client's test clock, in lock step with the
// client's ticks.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "gostop/client/gostop_profile.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/gostop_room.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/variant_lobby_messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "shared2d/room/room_binding.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/lock_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gostop {
namespace {

// Every wait is counted in ticks of the client (71 ms of the test clock),
// the server taking its turn after each: far past any step of the road.
constexpr int kMaxTicks = 3000;
constexpr uint32_t kNeverMs = 10u * 60u * 1000u;

// The Go-Stop states.
constexpr uint32_t channelState = 3;
constexpr uint32_t lobbyState = 4;
constexpr uint32_t quitState = 5;

// The room's leave button and the key of the first hand card.
constexpr int kLeaveX = 730, kLeaveY = 396;
constexpr uint32_t kFirstCardKey = '1';

// The cells of the three-column room list from (16, 90), with their make
// and join buttons.
int roomLeft(int slot) { return 16 + 171 * (slot % 3); }
int roomTop(int slot) { return 90 + 64 * (slot / 3); }

enum class Entry { JoinFromList, MakeWithForm };

struct GostopRoadTest : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    fw2d::ScopedWindowLinks windowLinks;
    ScopedGostopRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    peer::DemoWorld world;
    std::unique_ptr<fw2d::ClientDriver> d;
    fw2d::LockStep lockStep;

    void SetUp() override { world.setClock(lockStep.clock(), true); }

    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }

    static GostopRoom* room() { return gostopRoomContext().room; }
    static fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }

    std::vector<peer::RecordedMessage> sent(uint16_t code) const
    {
        return d->server().received(code);
    }
    // Client and server in lock step (see LockStep), the world's clock run
    // after each tick of the client. False once the client has gone.
    bool play(const std::function<bool()>& done, int maxTicks = kMaxTicks)
    {
        return lockStep.run(*d, [this](peer::Replies& out) { world.onClock(out); }, done, maxTicks);
    }
    bool serverSaw(uint16_t code, size_t n)
    {
        return play([&] { return sent(code).size() >= n; });
    }
    void pressYes(uint32_t page)
    {
        ASSERT_EQ(d->popupPage(), page);
        const fw2d::PopupPage* p = fw2d::popupFindPage(fw2d::mainPopup(), page);
        ASSERT_NE(p, nullptr);
        d->click((p->buttonA.left + p->buttonA.right) / 2, (p->buttonA.top + p->buttonA.bottom) / 2);
    }

    // Login from the launch line, the channel screen's enter button, the
    // waiting room with the demo world's Go-Stop rooms and users. The table
    // never answers for the player, and deals no second hand.
    void reachTheWaitingRoom()
    {
        world.setPlaysPoker(true, peer::DemoTableTiming{kNeverMs, 200, kNeverMs});
        d = std::make_unique<fw2d::ClientDriver>(goStopProfile());
        world.serve(d->server());
        lockStep.follow(*d);
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(
            play([&] { return d->screenState() == channelState && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(serverSaw(fw2d::MsgChannelEnter, 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom() && roomListShows(world.goStopRooms()); }));
        EXPECT_EQ(fw2d::appResources().roomList.slotCount, 15);
    }
    bool inWaitingRoom() const
    {
        return d->screenState() == lobbyState && fw2d::screenSubStates().lobby == 2u &&
               d->popupPage() == fw2d::LobbyPageNone;
    }
    // Every room's players, secret flag and title as the demo lists them.
    static bool roomListShows(const std::vector<peer::GoStopRoomEntry>& rooms)
    {
        fw2d::RoomList& list = fw2d::appResources().roomList;
        for (size_t i = 0; i < rooms.size(); ++i) {
            const fw2d::RoomSlot* slot = fw2d::roomListSlot(list, int32_t(i));
            if (!slot || slot->players != rooms[i].players ||
                (rooms[i].players && (slot->secret != rooms[i].secret || rooms[i].title != slot->title)))
                return false;
        }
        return true;
    }

    // The join button of a room with players, or the make button of a free
    // one and the form: a title typed and the form's yes button.
    void enterRoom(Entry entry, int slot)
    {
        if (entry == Entry::JoinFromList) {
            const size_t joins = sent(fw2d::MsgRoomJoin).size();
            d->click(roomLeft(slot) + 130, roomTop(slot) + 40);
            EXPECT_EQ(d->popupPage(), fw2d::LobbyPageRoomWait);
            ASSERT_TRUE(serverSaw(fw2d::MsgRoomJoin, joins + 1));
            EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgRoomJoin).back()), slot);
            return;
        }
        const size_t makes = sent(fw2d::MsgRoomMake).size();
        d->click(roomLeft(slot) + 80, roomTop(slot) + 40);
        ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
        ASSERT_TRUE(plat::setWindowText(fw2d::lobbyContext().screen->titleEdit.window, "road"));
        pressYes(fw2d::LobbyPageMakeRoom);
        ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, makes + 1));
        const peer::RecordedMessage request = sent(fw2d::MsgRoomMake).back();
        EXPECT_EQ(request.bytes.size(), 50u);
        const peer::RoomMakeSeen made = peer::readRoomMakeFixedSeats(request);
        EXPECT_EQ(made.room, slot);
        EXPECT_EQ(made.title, "road");
        EXPECT_EQ(made.password, "");
    }

    bool roomRunsWithThree() const
    {
        return d->screenState() == gostopRoomScreenState && fw2d::screenSubStates().room == 3u && room() &&
               room()->playerCount == 3;
    }

    // In, the deal, the whole hand to its result, and the table as the
    // dealer left it.
    void playAHand(Entry entry, int slot)
    {
        const int hands = world.gostopTable().handsDealt() + 1;
        const size_t acks = sent(MsgGostopDealAck).size();
        const size_t animations = sent(MsgGostopAnimationDone).size();
        const size_t leaves = sent(MsgGostopLeave).size();
        const uint64_t before = me().money;
        enterRoom(entry, slot);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(play([&] { return roomRunsWithThree(); }));
        const uint16_t own = room()->ownSeat;
        EXPECT_EQ(own, peer::DemoGostopTable::ownSeat);
        EXPECT_EQ(room()->seats[own].money, before);
        // The opponents sit down with the money their users' records hold.
        for (int seat : {1, 2})
            EXPECT_EQ(room()->seats[seat].money, world.castMoney(room()->seats[seat].userId)) << seat;

        // The deal: seven cards in the own hand, six on the floor; the client
        // acknowledges it and the end of its deal animation.
        ASSERT_TRUE(play([&] { return room()->gameRunning == 1 && room()->seats[own].handCount == 7; }));
        ASSERT_TRUE(serverSaw(MsgGostopDealAck, acks + 1));
        ASSERT_TRUE(serverSaw(MsgGostopAnimationDone, animations + 1));

        // The player's answers by keys until the result: the first hand card,
        // the first of two floor cards, the double pi, one go and then stop;
        // three of a month are played one by one. The client's table and
        // money follow the dealer's.
        playTheHandByKeys();
        if (HasFatalFailure())
            return;
        const peer::GostopDealer& dealer = world.gostopTable().dealer();
        EXPECT_NE(dealer.resultKind(), 0xFFFF);
        for (int seat = 0; seat < 3; ++seat)
            EXPECT_EQ(room()->seats[seat].money, dealer.money(seat)) << seat;
        EXPECT_EQ(me().money, dealer.money(own));
        EXPECT_EQ(world.playerMoney(), me().money);
        EXPECT_EQ(world.gostopTable().handsDealt(), hands);
        EXPECT_GE(sent(MsgGostopPlayCard).size(), 1u);

        // The result box goes, then the leave button, the question's yes,
        // and back in the waiting room with the money.
        ASSERT_TRUE(play([] { return gostopRoomContext().result->shown == 0 && room()->inGame == 0; }));
        d->click(kLeaveX, kLeaveY);
        pressYes(GostopPageLeaveQuestion);
        ASSERT_TRUE(serverSaw(MsgGostopLeave, leaves + 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom(); }));
        EXPECT_EQ(world.playerMoney(), me().money);
        EXPECT_FALSE(world.inRoom());
    }

    void playTheHandByKeys()
    {
        int goStopQuestions = 0;
        for (int tick = 0; tick < kMaxTicks; ++tick) {
            GostopRoomContext& c = gostopRoomContext();
            if (c.result->shown == 1)
                return;
            const GostopRoom& r = *c.room;
            if (c.popup->state == PopupGoStop)
                d->keyDown(goStopQuestions++ == 0 ? plat::VK_UP : plat::VK_DOWN);
            else if (c.popup->state == PopupDoublePi)
                d->keyDown(plat::VK_UP);
            else if (c.popup->state == PopupDeclareThree || c.popup->state == PopupPlayThree)
                d->keyDown(plat::VK_DOWN);
            else if (c.banner->state == BannerOwnFloorChoice)
                d->keyDown(plat::VK_LEFT);
            else if (gsOwnTurn() && r.playSent == 0 && r.seats[r.ownSeat].playsLeft != 0)
                d->keyDown(kFirstCardKey);
            ASSERT_TRUE(play([] { return true; }, 1));
        }
        FAIL() << "no result";
    }

    // The waiting room's quit button and the question's yes; the program
    // says goodbye and its window goes.
    void quit()
    {
        d->click(700, 550);  // the quit button (670, 542)-(774, 561)
        pressYes(fw2d::LobbyPageQuit);
        EXPECT_EQ(d->screenState(), quitState);
        ASSERT_TRUE(serverSaw(fw2d::MsgDisconnect, 1));
        EXPECT_EQ(sent(fw2d::MsgDisconnect).size(), 1u);
        EXPECT_TRUE(d->tickUntil([&] { return !d->windowAlive(); }, 10));
    }

    // What must hold after every road: no message box, no sprite frame
    // asked for beyond its set.
    void expectACleanRun()
    {
        EXPECT_TRUE(d->boxes().empty());
        for (const char* debugFile : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
            EXPECT_FALSE(std::filesystem::exists(d->programFolder() / debugFile)) << debugFile;
    }
};

// Room 1 of the demo list has two players, who are the table's opponents; a
// free room made with the form gets them after the player. After each hand
// the player leaves; the quit says goodbye.
TEST_F(GostopRoadTest, RoomsJoinedAndMadeArePlayedByKeysToTheResultLeftAndTheProgramQuit)
{
    reachTheWaitingRoom();
    if (HasFatalFailure())
        return;
    playAHand(Entry::JoinFromList, 0);
    if (HasFatalFailure())
        return;
    playAHand(Entry::MakeWithForm, 1);
    if (HasFatalFailure())
        return;
    quit();
    expectACleanRun();
}

// The secret room asks its password; a wrong one is refused with its page,
// and the quit from the waiting room says goodbye to the server.
TEST_F(GostopRoadTest, AWrongPasswordIsRefusedAndTheQuitSaysGoodbye)
{
    reachTheWaitingRoom();
    if (HasFatalFailure())
        return;
    d->click(roomLeft(2) + 130, roomTop(2) + 40);  // room 3: secret, one player
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageSecretPassword);
    ASSERT_TRUE(plat::setWindowText(fw2d::lobbyContext().screen->secretPasswordEdit.window, "4321"));
    pressYes(fw2d::LobbyPageSecretPassword);
    ASSERT_TRUE(serverSaw(fw2d::MsgSecretRoomJoin, 1));
    const peer::SecretJoinSeen asked = peer::readSecretRoomJoin(sent(fw2d::MsgSecretRoomJoin).back());
    EXPECT_EQ(asked.room, 2);
    EXPECT_EQ(asked.password, "4321");
    ASSERT_TRUE(play([&] { return d->popupPage() == fw2d::LobbyPageWrongPassword; }));
    pressYes(fw2d::LobbyPageWrongPassword);
    ASSERT_TRUE(play([&] { return inWaitingRoom(); }));

    quit();
    expectACleanRun();
}

} // namespace
} // namespace gostop
