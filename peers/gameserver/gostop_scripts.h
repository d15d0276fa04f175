#pragma once
// Scripts of the fake game server for the Go-Stop room: one whole hand on
// the dealer (own seat 0, two scripted players) from the room's entry to the
// result and the next deal, and its variants. A plan holds every message the
// script sends and, for each answer it waits for, the table as the client
// should show it then, so that a test can check the client step by step.
#include "peers/gameserver/gostop_dealer.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "peers/gameserver/script.h"

#include <array>
#include <cstdint>
#include <vector>

namespace peer {

// One answer of the own player: what it is asked, what it sends, and the
// table at that moment.
struct GostopOwnStep {
    GostopWait asked = GostopWait::Play;
    std::vector<uint8_t> message;  // the client's whole message, plain
    gostop::GostopTable table{};
    std::vector<uint8_t> ownHand;  // sorted
    std::array<int, 3> handCounts{};
    std::array<int, 3> playsLeft{};
};

struct GostopHandOptions {
    // How the planned own player answers; with declareThree it shows three
    // of a month (MsgGostopDeclareThree) before its first play.
    GostopPolicy own{false, false, 0, true};
    std::array<GostopPolicy, 3> seats{};  // the dealer's seats
};

struct GostopHandPlan {
    uint16_t firstPlayer = 0;
    GostopDeal deal;
    // From MsgGostopNewDeal to the result: sends, and an expect per answer.
    Script hand;
    std::vector<GostopOwnStep> own;
    gostop::GostopTable finalTable{};
    uint16_t resultKind = 0xFFFF;
    uint16_t winner = 0xFFFF;
    std::array<uint64_t, 3> moneyAfter{};
};

// The players around the own seat: seat 1 and seat 2.
std::vector<GostopPlayer> gostopOpponents();
constexpr uint64_t gostopOwnMoney = 500000;

// The planned own player answers: a card of a month on the floor (the
// lowest such), else the lowest card; the first of two floor cards; the
// double pi as the policy says; go as often as the policy says.
GostopHandPlan planGostopHand(const GostopDeal& deal, uint16_t firstPlayer, const GostopHandOptions& options = {});

// The whole hand: the own player chooses between two floor cards, takes
// three gwang, is asked go or stop and stops.
const GostopDeal& gostopWholeHandDeal();
// The deal that follows it.
const GostopDeal& gostopNextDeal();

// MsgRoomJoin answered with the entry, then the room with two players.
void addGostopEntry(Script& s, uint16_t firstPlayer);
// The plan's hand.
void addGostopHand(Script& s, const GostopHandPlan& plan);
// A next deal, acknowledged.
void addGostopNextDeal(Script& s, const GostopDeal& deal, uint16_t firstPlayer);

// The whole hand from the join to the next deal's acknowledgement.
Script gostopWholeHandScript(const GostopHandPlan& plan);

// Variants, each from the join:
// the plan's hand alone, to its result;
Script gostopHandScript(const GostopHandPlan& plan);
// seat 2 leaves and comes back before the deal;
Script gostopSeatChangesScript(const GostopHandPlan& plan);
// the player reserves leaving before its first answer (MsgGostopReserveExit,
// answered with MsgGostopExitReserved), the hand ends and the leave after
// the result box is answered with the own seat's leave;
Script gostopExitReservationScript(const GostopHandPlan& plan);
// the result of a kind comes right after the deal's end (seat 1 plays first);
Script gostopResultNowScript(uint16_t kind);
// the connection closes while the floor cards of the deal fly;
Script gostopLostConnectionScript();
// a code the room does not know after the deal's end.
Script gostopUnknownCodeScript();

} // namespace peer
