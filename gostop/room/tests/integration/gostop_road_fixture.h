#pragma once
// The road of the Go-Stop room's integration tests: a client with the
// framework's login, channel and waiting room and the Go-Stop room at state
// 2, on the headless driver, logs in to the fake game server, enters a
// channel and the waiting room and joins room 1, where the server's script
// takes over. The player's answers go out as the room sends them.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/views/text_view.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "peers/gameserver/gostop_scripts.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gostop {

// The Go-Stop numbers and lists on the framework's screens, the room at 2.
inline fw2d::ClientProfile gostopTestProfile()
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.program = "gostop";
    p.clientVersion = 290;
    p.states.login = 1;
    p.states.channel = 3;
    p.states.lobby = 4;
    p.states.quit = 5;
    p.states.close = 6;
    p.moneyClasses = &fw2d::goStopMoneyClasses();
    p.roomListLayout = &fw2d::goStopRoomListLayout();
    p.roomListSlots = 15;
    p.roomListX = 16;
    p.roomListY = 90;
    p.steps[p.states.login] = fw2d::loginScreenStep;
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    p.steps[gostopRoomScreenState] = gsRoomStep;
    return p;
}

struct GostopRoadFixture : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    ScopedGostopRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    std::unique_ptr<fw2d::ClientDriver> d;
    // Runs in the waiting room just before the join goes out.
    std::function<void()> beforeJoin;
    // The client and the scripted server in lock step on the test clock
    // (DriverOptions::lockStep); off where the server's table keeps real time.
    bool lockStep = true;

    // Login, channel and waiting room, then the join of room 1; `serve`
    // adds the server's own answers (a demo table) before it starts.
    void reachTheRoom(peer::Script script, const std::function<void(peer::GameServer&)>& serve = {})
    {
        fw2d::DriverOptions options;
        options.lockStep = lockStep;
        d = std::make_unique<fw2d::ClientDriver>(gostopTestProfile(), std::move(options));
        peer::GameServer& s = d->server();
        for (uint16_t code : {fw2d::MsgKeepAlive, fw2d::MsgClientStamp, fw2d::MsgWhisperAcceptSet,
                              fw2d::MsgInviteAcceptSet, fw2d::MsgDisconnect, fw2d::MsgChatSend})
            s.ignore(code);
        s.handle(fw2d::MsgLoginRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
            peer::AcceptedPlayer p;
            p.userId = "tester";
            p.money = peer::gostopOwnMoney;
            out.send(peer::loginAccepted(p));
            out.send(peer::channelList({{0, 1, 2, 30}}, {3, 4}));
        });
        s.handle(fw2d::MsgChannelEnter, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(fw2d::ChannelEntered));
            out.send(peer::lobbyUserList({{1, "tester", 3, 0xFF, 4, 1, 1, 100, 100}}));
        });
        if (serve)
            serve(s);
        s.setScript(std::move(script));
        fw2d::lobbyContext().links.roomState = [](uint16_t) { return gostopRoomScreenState; };
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 3u && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == 4u && fw2d::appResources().channelUserList.usedRows == 1;
        }));
        if (beforeJoin)
            beforeJoin();
        fw2d::sendRoomJoin(0);
    }
    // As reachTheRoom, until the room runs with its three players. The room's
    // records are read only once this client's room runs: until then they
    // may be an earlier client's, freed with its pools.
    void start(peer::Script script, const std::function<void(peer::GameServer&)>& serve = {})
    {
        reachTheRoom(std::move(script), serve);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == gostopRoomScreenState && fw2d::screenSubStates().room == 3u && room() &&
                   room()->playerCount == 3;
        }));
    }
    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
            // A frame asked for beyond a placeholder set would have written one.
            for (const char* name : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
                EXPECT_FALSE(std::filesystem::exists(d->programFolder() / name)) << name;
        }
        d.reset();
    }

    // The room entered and dealt with the own seat first to play; the
    // script ends there and the messages that follow are only recorded.
    void reachOwnTurn(const peer::GostopDeal& deal = peer::gostopWholeHandDeal())
    {
        peer::Script s;
        peer::addGostopEntry(s, 0);
        peer::GostopDealer dealer(0);
        for (const auto& m : dealer.deal(deal, 0))
            s.push_back(peer::sendMessage(m));
        s.push_back(peer::expectMessage(MsgGostopDealAck, 30000));
        s.push_back(peer::expectMessage(MsgGostopAnimationDone, 30000));
        s.push_back(peer::sendMessage(peer::gostopDealEnd({}, {})));
        start(std::move(s));
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(d->tickUntil([&] { return gsOwnTurn() && flightsIdle() && d->server().scriptDone(); }, 600));
    }
    // Ticks until the server has seen n messages of the code.
    bool serverSaw(uint16_t code, size_t n) { return fw2d::tickUntilReceived(*d, code, n); }
    // Time for anything the client sent to reach the server (in lock step,
    // until the server has taken it in).
    void settleWire()
    {
        if (lockStep) {
            d->settle();
            d->pump();
            return;
        }
        for (int i = 0; i < 10; ++i) {
            plat::sleepMs(5);
            d->pump();
        }
    }

    static GostopRoom* room() { return gostopRoomContext().room; }
    // How often the room's chat holds the text (a long line wraps over
    // several rows, so the rows are read as one text).
    static int timesInChat(const char* utf8)
    {
        const fw2d::TextView& v = room()->chatView;
        std::string all;
        for (int32_t s = v.oldest; s != v.end; s = (s + 1) % v.capacity)
            all += fw2d::textViewSlotText(v, s);
        const std::string needle = plat::cp949(utf8);
        int n = 0;
        for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1))
            ++n;
        return n;
    }
    static bool flightsIdle()
    {
        const CardAnimation* a = gostopRoomContext().anim;
        const GostopRoom* r = room();
        return a && r && !gsAnimationBusy() && a->mainKind == MainIdle && a->sortKind == SortIdle &&
               r->dealPauseA == 0 && r->dealPauseB == 0;
    }

    // The room shows the question the step answers, and nothing flies.
    bool askedFor(const peer::GostopOwnStep& step) const
    {
        const GostopRoomContext& c = gostopRoomContext();
        if (!room() || !flightsIdle() || !gsOwnTurn())
            return false;
        switch (step.asked) {
        case peer::GostopWait::Play:
            return room()->playSent == 0 && c.timer->kind == DecisionPlayCard && c.banner->state != BannerOwnFloorChoice;
        case peer::GostopWait::FloorChoice: return c.banner->state == BannerOwnFloorChoice;
        case peer::GostopWait::DoublePi: return c.popup->state == PopupDoublePi;
        case peer::GostopWait::GoStop: return c.popup->state == PopupGoStop;
        default: return false;
        }
    }

    // The table as the room shows it against the dealer's.
    static void expectTable(const GostopTable& want, const char* when)
    {
        const GostopRoom& r = *room();
        for (int st = 0; st < floorStackCount; ++st) {
            ASSERT_EQ(r.floorCounts[st], want.floorCounts[st]) << when << ": stack " << st;
            for (int l = 0; l < want.floorCounts[st]; ++l)
                EXPECT_EQ(r.floorCards[l][st], want.floorCards[l][st]) << when << ": stack " << st << " level " << l;
        }
        for (int k = 0; k < bonusCardCount; ++k)
            EXPECT_EQ(r.floorBonusStack[k], want.floorBonusStack[k]) << when << ": bonus " << k;
        for (int s = 0; s < seatCount; ++s) {
            const GostopSeat& a = r.seats[s];
            const GostopSeat& b = want.seats[s];
            auto pile = [](const uint8_t* p, int32_t n) { return std::vector<uint8_t>(p, p + n); };
            EXPECT_EQ(pile(a.gwangPile, a.gwangCount), pile(b.gwangPile, b.gwangCount)) << when << ": seat " << s;
            EXPECT_EQ(pile(a.yeolPile, a.yeolCount), pile(b.yeolPile, b.yeolCount)) << when << ": seat " << s;
            EXPECT_EQ(pile(a.ttiPile, a.ttiCount), pile(b.ttiPile, b.ttiCount)) << when << ": seat " << s;
            EXPECT_EQ(pile(a.piPile, a.piCount), pile(b.piPile, b.piCount)) << when << ": seat " << s;
            // Every flight has ended: the drawn piles are the piles.
            EXPECT_EQ(pile(a.shownPi, a.shownPiCount), pile(a.piPile, a.piCount)) << when << ": seat " << s;
            EXPECT_EQ(pile(a.shownGwang, a.shownGwangCount), pile(a.gwangPile, a.gwangCount)) << when;
        }
    }
    static void expectStep(const peer::GostopOwnStep& step, const char* when)
    {
        expectTable(step.table, when);
        const GostopRoom& r = *room();
        const GostopSeat& own = r.seats[r.ownSeat];
        EXPECT_EQ(std::vector<uint8_t>(own.hand, own.hand + own.handCount), step.ownHand) << when;
        for (int s = 0; s < seatCount; ++s) {
            EXPECT_EQ(r.seats[s].handCount, step.handCounts[size_t(s)]) << when << ": seat " << s;
            EXPECT_EQ(r.seats[s].playsLeft, step.playsLeft[size_t(s)]) << when << ": seat " << s;
        }
    }

    // The answer as the room gives it, with what its input changes.
    static void answer(const std::vector<uint8_t>& m)
    {
        GostopRoomContext& c = gostopRoomContext();
        GostopRoom& r = *room();
        const uint16_t code = uint16_t(m[4] | m[5] << 8);
        switch (code) {
        case MsgGostopPlayCard:
            r.playSent = 1;
            gsSendPlayCard(m[6], m[7]);
            break;
        case MsgGostopFloorChoice:
            c.banner->state = BannerHidden;
            gsSendFloorChoice(m[6]);
            break;
        case MsgGostopDeclareThree:
            // The declare button: the play is still to come, and its time runs.
            r.declareSent = 1;
            gsSendDeclareThree(m[6]);
            return;
        case MsgGostopDoublePiAnswer:
            c.popup->state = PopupHidden;
            r.doublePiChoice = m[6] ? 1 : 2;
            gsSendDoublePiAnswer(m[6]);
            break;
        case MsgGostopGoStopAnswer:
            c.popup->state = PopupHidden;
            gsSendGoStopAnswer(m[6]);
            break;
        default: break;
        }
        shared2d::turnTimerStart(*c.timer, DecisionNone);
    }

    // Every answer of the plan at its question, the table checked before each.
    void playThePlan(const peer::GostopHandPlan& plan)
    {
        for (size_t i = 0; i < plan.own.size(); ++i) {
            const peer::GostopOwnStep& step = plan.own[i];
            const std::string when = "answer " + std::to_string(i);
            ASSERT_TRUE(d->tickUntil([&] { return askedFor(step); }, 600)) << when;
            expectStep(step, when.c_str());
            if (HasFatalFailure())
                return;
            answer(step.message);
        }
    }
};

} // namespace gostop
