#pragma once
// The poker program as the player meets it: the real profile on the headless
// driver against the demo world's server, driven by clicks at the screens'
// own places and by key presses only. The fixture walks the road (login,
// channel, waiting room, a room, a hand, the leave, the quit) and the tests
// say which rooms and which bets. The server's world runs on the client's
// test clock, in lock step with the client's ticks.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_room_messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "poker/client/poker_profile.h"
#include "poker/protocol/poker_messages.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/room_binding.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/lock_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace poker::road {

// Every wait is counted in ticks of the client (71 ms of the test clock),
// the server taking its turn after each: far past any step of the road.
constexpr int kMaxTicks = 3000;

// The table waits this long before it answers for a silent player or deals
// again after a result: far longer than any road takes, so every answer of
// the hand is the test's own and the leave after the result meets no new deal.
constexpr uint32_t kTableNeverMs = 10u * 60u * 1000u;
// The first deal comes this long after the entry, on the test clock: the
// room shows every player (some two seconds), with the player's money
// before the ante, by then.
constexpr uint32_t kFirstDealMs = 3000;

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

// The room's buttons where the room lays them out.
struct BetButton {
    const char* name;
    uint16_t action;
    Rect hit;
};
inline constexpr BetButton kDie{"die", BetDie, {534, 319, 610, 339}};
inline constexpr BetButton kCheck{"check", BetCheck, {614, 319, 691, 339}};
inline constexpr BetButton kPing{"ping", BetPing, {534, 346, 610, 366}};
inline constexpr BetButton kCall{"call", BetCall, {696, 319, 770, 339}};
inline constexpr BetButton kDdadang{"ddadang", BetDdadang, {614, 346, 691, 366}};
inline constexpr BetButton kMax{"max", BetMax, {696, 346, 770, 366}};
inline constexpr Rect kLeaveButton{654, 544, 777, 563};
// The own three cards spread out while the card to show is chosen.
inline constexpr Rect kChoiceCards[3] = {{266, 446, 336, 541}, {341, 446, 411, 541}, {416, 446, 486, 541}};

// The waiting room: the poker room list's cells (two columns from 15, 90)
// with their join and make buttons, and the quit button.
inline int roomCellLeft(int slot) { return 15 + 257 * (slot % 2); }
inline int roomCellTop(int slot) { return 90 + 64 * (slot / 2); }
inline constexpr Rect kLobbyQuitButton{670, 542, 774, 561};

// What differs between the two rooms on the road.
struct RoomKind {
    const char* name;
    uint16_t seats;
    uint32_t screenState;
    // The key Up starts the gradual peek at the seventh card (six seats) or
    // shows it at once (five seats).
    bool upShowsAtOnce;
};

enum class Entry { JoinFromList, MakeWithForm };
enum class Quit { QuitButton, CloseWindow };

// One visit of a room: how the player gets in, the card it shows, its bet
// of each of the four rounds and what the hand comes to.
struct Visit {
    Entry entry;
    int slot;            // the room clicked in the list
    int opponents;       // seated at the table with the player
    int openCard;        // 0-2
    uint32_t openKey;    // the key that chooses it, or 0 for a click on the card
    // Every bet in turn, each when the table offers it: one a round, and a
    // call (or a die) after a check in the fifth- and seventh-card rounds,
    // where an opponent raises; a die ends the hand at once.
    std::vector<BetButton> bets;
    bool chat;           // a chat line is sent in the room
    bool won;
    int64_t ownGain;     // the player's money after the hand less before
    int64_t opponentGain;  // each opponent's money after the hand less before
};

struct PokerRoadFixture : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    fw2d::ScopedWindowLinks windowLinks;
    ScopedPokerRoomContext roomContext;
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

    static PokerRoom* room() { return pokerRoomContext().room; }
    static fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }

    std::vector<peer::RecordedMessage> sent(uint16_t code) const
    {
        return d->server().received(code);
    }
    std::vector<uint16_t> valuesOf(uint16_t code, size_t from) const
    {
        std::vector<peer::RecordedMessage> all = sent(code);
        std::vector<uint16_t> values;
        for (size_t i = from; i < all.size(); ++i)
            values.push_back(peer::readPokerValue(all[i]));
        return values;
    }
    // Client and server in lock step (see LockStep), the world's clock run
    // after each tick of the client. False once the client has gone.
    bool play(const std::function<bool()>& done, int maxTicks = kMaxTicks)
    {
        return lockStep.run(*d, [this](peer::Replies& out) { world.onClock(out); }, done, maxTicks);
    }
    // n ticks in lock step, whatever happens in them.
    bool step(int n)
    {
        int stepped = 0;
        return play([&] { return ++stepped == n; }, n);
    }
    bool serverSaw(uint16_t code, size_t n)
    {
        return play([&] { return sent(code).size() >= n; });
    }
    void click(const Rect& r) { d->click(r.centreX(), r.centreY()); }
    // The first (yes) button of the page that is up.
    void pressYes(uint32_t page)
    {
        ASSERT_EQ(d->popupPage(), page);
        const fw2d::PopupPage* p = fw2d::popupFindPage(fw2d::mainPopup(), page);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->buttonMode, fw2d::PopupNoButtons);
        d->click((p->buttonA.left + p->buttonA.right) / 2, (p->buttonA.top + p->buttonA.bottom) / 2);
    }
    void type(plat::HWND edit, const std::string& text)
    {
        ASSERT_NE(edit, 0u);
        ASSERT_TRUE(plat::setWindowText(edit, text));
    }

    // Login from the launch line, the channel screen's enter button, the
    // waiting room with the demo world's rooms and users.
    void reachTheWaitingRoom()
    {
        world.setPlaysPoker(true, peer::DemoTableTiming{kTableNeverMs, kFirstDealMs, kTableNeverMs});
        d = std::make_unique<fw2d::ClientDriver>(pokerProfile());
        world.serve(d->server());
        lockStep.follow(*d);
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(play([&] { return d->screenState() == 4u && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(serverSaw(fw2d::MsgChannelEnter, 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom() && roomListShows(world.rooms()); }));
        EXPECT_EQ(fw2d::appResources().channelUserList.usedRows, int(world.lobbyUsers().size()));
    }
    bool inWaitingRoom() const
    {
        return d->screenState() == 5u && fw2d::screenSubStates().lobby == 2u && d->popupPage() == fw2d::LobbyPageNone;
    }
    static bool roomListShows(const std::vector<peer::RoomEntry>& rooms)
    {
        fw2d::RoomList& list = fw2d::appResources().roomList;
        for (size_t i = 0; i < rooms.size(); ++i) {
            const fw2d::RoomSlot* slot = fw2d::roomListSlot(list, int32_t(i));
            if (!slot || slot->players != rooms[i].players || (rooms[i].players && slot->capacity != rooms[i].capacity))
                return false;
        }
        return true;
    }

    // The room list's join button of a room with players, or the make
    // button of a free one and the form: the size chosen by a click on its
    // choice, a title typed and the form's yes button.
    void enterRoom(const RoomKind& kind, const Visit& v)
    {
        const int x = roomCellLeft(v.slot);
        const int y = roomCellTop(v.slot);
        if (v.entry == Entry::JoinFromList) {
            const size_t joins = sent(fw2d::MsgRoomJoin).size();
            d->click(x + 219, y + 40);  // the join button: (188, 28)-(250, 52) in the cell
            EXPECT_EQ(d->popupPage(), fw2d::LobbyPageRoomWait);
            ASSERT_TRUE(serverSaw(fw2d::MsgRoomJoin, joins + 1));
            EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgRoomJoin).back()), v.slot);
            return;
        }
        const size_t makes = sent(fw2d::MsgRoomMake).size();
        d->click(x + 127, y + 40);  // the make button: (96, 28)-(158, 52) in the cell
        ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
        // The form opens on five seats: the other size first, so that the
        // last click decides.
        using G = fw2d::LobbyGeometry;
        const fw2d::LobbyRect& other = kind.seats == 6 ? G::fiveSeatChoice : G::sixSeatChoice;
        const fw2d::LobbyRect& wanted = kind.seats == 6 ? G::sixSeatChoice : G::fiveSeatChoice;
        d->click(other.left + 5, other.top + 5);
        d->click(wanted.left + 5, wanted.top + 5);
        const std::string title = std::string("road ") + kind.name;
        type(fw2d::lobbyContext().screen->titleEdit.window, title);
        pressYes(fw2d::LobbyPageMakeRoom);
        ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, makes + 1));
        peer::RoomMakeSeen made = peer::readRoomMake(sent(fw2d::MsgRoomMake).back());
        EXPECT_EQ(made.room, v.slot);
        EXPECT_EQ(made.seats, kind.seats);
        EXPECT_EQ(made.title, title);
        EXPECT_EQ(made.password, "");
    }

    bool roomRuns(const RoomKind& kind, int players) const
    {
        return d->screenState() == kind.screenState && fw2d::screenSubStates().room == 3u && room() &&
               room()->playerCount == players;
    }
    bool ownChoiceDue() const
    {
        const PokerRoomContext& c = pokerRoomContext();
        const PokerRoom* r = c.room;
        return r && c.deal && c.deal->active == 0 && r->gameRunning == 1 && r->seats[r->ownSeat].cardCount == 3 &&
               r->openPhase == 0 && d->popupPage() == PokerPageNone;
    }
    bool ownBetDue() const
    {
        const PokerRoomContext& c = pokerRoomContext();
        const PokerRoom* r = c.room;
        return r && c.deal && c.offer && c.deal->active == 0 && c.offer->active && c.offer->seat == r->ownSeat &&
               d->popupPage() == PokerPageNone;
    }

    // Enter, the typed line, Enter: a room line from the own seat.
    void sayInTheRoom(const std::string& text)
    {
        const size_t lines = sent(fw2d::MsgChatSend).size();
        d->keyDown(plat::VK_RETURN);
        ASSERT_EQ(room()->chatting, 1);
        type(room()->chatEdit.window, text);
        d->keyDown(plat::VK_RETURN);
        EXPECT_EQ(room()->chatting, 0);
        ASSERT_TRUE(serverSaw(fw2d::MsgChatSend, lines + 1));
        peer::RecordedMessage line = sent(fw2d::MsgChatSend).back();
        peer::ChatSendSeen seen = peer::readChatSend(line);
        EXPECT_EQ(seen.kind, fw2d::ChatSendRoom);
        EXPECT_EQ(seen.target, room()->ownSeat);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(line.bytes.size() % 2, 0u);
    }

    // Sees the own seventh card: Up starts the peek, Down shows the card.
    void peekAtTheSeventhCard(const RoomKind& kind)
    {
        ASSERT_EQ(room()->seats[room()->ownSeat].cardCount, seatCards);
        EXPECT_EQ(room()->revealStarted, 0);
        d->keyDown(plat::VK_UP);
        EXPECT_EQ(room()->revealStarted, 1);
        if (kind.upShowsAtOnce)
            EXPECT_GE(room()->revealStep, 25);
        else
            EXPECT_LT(room()->revealStep, 25);
        d->keyDown(plat::VK_DOWN);
        EXPECT_GE(room()->revealStep, 25);
    }

    // One visit: in, a whole hand by clicks and keys, the result, out.
    void playVisit(const RoomKind& kind, const Visit& v)
    {
        SCOPED_TRACE(std::string(kind.name) + (v.entry == Entry::JoinFromList ? ", joined" : ", made"));
        const uint64_t before = me().money;
        const size_t chosen = sent(MsgPokerChooseOpenCard).size();
        const size_t bets = sent(MsgPokerBet).size();
        const size_t leaves = sent(MsgPokerLeave).size();
        enterRoom(kind, v);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(play([&] { return roomRuns(kind, 1 + v.opponents); }));
        EXPECT_EQ(room()->seats[room()->ownSeat].money, before);
        // The opponents sit down with the money their users' records hold.
        std::vector<uint64_t> opponentsBefore;
        for (int i = 0; i < v.opponents; ++i)
            opponentsBefore.push_back(room()->seats[peer::DemoPokerTable::opponentSeats[i]].money);
        if (v.chat) {
            ASSERT_TRUE(play([&] { return d->popupPage() == PokerPageNone; }));
            sayInTheRoom("hello table");
        }

        // The deal, and the card the player shows.
        ASSERT_TRUE(play([&] { return ownChoiceDue(); }));
        EXPECT_EQ(me().money, before - peer::DemoPokerTable::ante);
        if (v.openKey)
            d->keyDown(v.openKey);
        else
            click(kChoiceCards[v.openCard]);
        EXPECT_EQ(room()->openPhase, 1);
        ASSERT_TRUE(serverSaw(MsgPokerChooseOpenCard, chosen + 1));
        EXPECT_EQ(valuesOf(MsgPokerChooseOpenCard, chosen), std::vector<uint16_t>{uint16_t(v.openCard)});

        // The rounds: the first offer has no call (the player bets first
        // in a round), so a click on it sends nothing; a check in the
        // fifth- or seventh-card round brings an opponent's raise and an
        // offer of the call; the chosen bet goes out.
        std::vector<uint16_t> actions;
        int32_t cards = 4;
        bool raised = false;
        for (size_t k = 0; k < v.bets.size(); ++k) {
            SCOPED_TRACE("bet " + std::to_string(k + 1) + " at " + std::to_string(cards) + " cards, " + v.bets[k].name);
            ASSERT_TRUE(play([&] { return ownBetDue(); }));
            EXPECT_EQ(room()->seats[room()->ownSeat].cardCount, cards);
            EXPECT_EQ(pokerRoomContext().offer->allowed[BetCall], raised ? 1 : 0);
            EXPECT_EQ(pokerRoomContext().offer->allowed[BetCheck], raised ? 0 : 1);
            if (k == 0) {
                click(kCall.hit);
                ASSERT_TRUE(step(3));
                EXPECT_EQ(sent(MsgPokerBet).size(), bets);
                EXPECT_TRUE(pokerRoomContext().offer->active);
            }
            if (cards == seatCards && room()->revealStarted == 0)
                peekAtTheSeventhCard(kind);
            click(v.bets[k].hit);
            EXPECT_FALSE(pokerRoomContext().offer->active);
            actions.push_back(v.bets[k].action);
            ASSERT_TRUE(serverSaw(MsgPokerBet, bets + actions.size()));
            raised = !raised && v.bets[k].action == BetCheck && (cards == 5 || cards == 7);
            if (!raised)
                ++cards;
        }
        EXPECT_EQ(valuesOf(MsgPokerBet, bets), actions);

        // The result box and the money it brings.
        ASSERT_TRUE(play([] { return pokerRoomContext().result->shown == 1; }));
        const uint16_t own = room()->ownSeat;
        EXPECT_EQ(pokerRoomContext().result->rowCount, 1 + v.opponents);  // a row for each player
        EXPECT_EQ(room()->leadSeat == own, v.won);
        EXPECT_EQ(int64_t(room()->seats[own].money) - int64_t(before), v.ownGain);
        EXPECT_EQ(int64_t(me().money) - int64_t(before), v.ownGain);
        for (int i = 0; i < v.opponents; ++i)
            EXPECT_EQ(int64_t(room()->seats[peer::DemoPokerTable::opponentSeats[i]].money) -
                          int64_t(opponentsBefore[size_t(i)]),
                      v.opponentGain)
                << i;
        ASSERT_TRUE(play([] { return pokerRoomContext().result->shown == 0 && room()->inGame == 0; }));

        // The leave button, the question's yes, and back in the waiting room.
        click(kLeaveButton);
        pressYes(PokerPageLeaveQuestion);
        EXPECT_EQ(d->popupPage(), PokerPageReceivingServer);
        ASSERT_TRUE(serverSaw(MsgPokerLeave, leaves + 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom(); }));
        EXPECT_EQ(int64_t(me().money) - int64_t(before), v.ownGain);
        EXPECT_EQ(world.playerMoney(), me().money);
    }

    // The waiting room's quit: by its button or the window's close box,
    // the question's yes; the program says goodbye and its window goes.
    void quit(Quit how)
    {
        if (how == Quit::QuitButton)
            click(kLobbyQuitButton);
        else
            d->closeWindow();
        pressYes(fw2d::LobbyPageQuit);
        EXPECT_EQ(d->screenState(), 6u);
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

    void road(const RoomKind& kind, const std::vector<Visit>& visits, Quit how)
    {
        reachTheWaitingRoom();
        if (HasFatalFailure())
            return;
        for (const Visit& v : visits) {
            playVisit(kind, v);
            if (HasFatalFailure())
                return;
        }
        quit(how);
        expectACleanRun();
    }
};

} // namespace poker::road
