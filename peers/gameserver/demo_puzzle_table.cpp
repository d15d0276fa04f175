/*
 * Plays a falling-block game between the player and one or two bots without simulating the bots'
 * boards: a bot's landings follow from a counter and its column heights, and it tops out after a
 * set number of them. tick() starts timed games, lands the bots' pieces and throws items, while
 * the other public calls answer the player's messages. A seat that tops out goes through topOut()
 * to finishIfDecided(), which settles the stakes and chooses what leads to the next game: a start
 * request, a chat line or a timer. In seats_ the player is index 0 and bot b is index b + 1.
 */
#include "peers/gameserver/demo_puzzle_table.h"

#include "peers/gameserver/demo_clock.h"
#include "peers/gameserver/lobby_messages.h"
#include "framework2d/net/messages_lobby.h"
#include "platform/encoding/cp949.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>

namespace peer {
namespace {

// A bot's cell colour by its place: any two cells next to each other, in
// any of the eight directions, differ, so that a bot's board never clears
// (under either client's rules) and stays as the server laid it.
uint8_t cellColour(int column, int row) { return uint8_t(1 + (column + 2 * row) % 6); }

// What the bots throw at the player, in turn: a garbage line, speed,
// reversed keys, transparent colours, transparent drops.
constexpr uint8_t botItems[] = {7, 13, 12, 10, 15};
// The player's items that work on a bot as a mark; the others a bot's
// shield catches.
bool marksABot(uint8_t kind) { return kind == 12 || kind == 13 || kind == 15; }
constexpr int botEffectLandings = 5;

} // namespace

DemoPuzzleTable::DemoPuzzleTable(DemoPuzzleTiming timing)
    : timing_(timing),
      bots_{{"seoyeon", plat::cp949("서연"), 4, 2, 2, 100, 100, botMoney, 40, 18},
            {"minho", plat::cp949("민호"), 2, 1, 1, 100, 100, botMoney, 47, 20}}
{
}

PuzzlePlayer DemoPuzzleTable::botCard(int bot) const
{
    // The money comes from the seat, which changes with the results, and not from bots_, so
    // enter() has to fill the seat before it asks for the card.
    const Seat& s = seats_[size_t(bot) + 1];
    PuzzlePlayer p;
    p.seat = s.seat;
    const DemoBot& who = bots_.at(size_t(bot));
    p.id = who.id;
    p.name = who.name;
    p.level = who.level;
    p.sex = who.sex;
    p.body = who.body;
    p.face = who.face;
    p.hair = who.hair;
    p.clothes = p.pants = 100;
    p.money = s.money;
    p.games = who.games;
    p.wins = who.wins;
    return p;
}

uint16_t DemoPuzzleTable::playerCount() const
{
    uint16_t n = 0;
    for (const Seat& s : seats_)
        n += s.present;
    return n;
}

int DemoPuzzleTable::inGameCount() const
{
    int n = 0;
    for (const Seat& s : seats_)
        n += s.present && s.inGame;
    return n;
}

void DemoPuzzleTable::enter(Replies& out, PuzzlePiece piece, const std::string& ownId, uint64_t ownMoney, int bots,
                            bool playerIsMaster, uint32_t now)
{
    bots = std::clamp(bots, 1, 2);
    piece_ = piece;
    playerIsMaster_ = playerIsMaster;
    leaveReserved_ = false;
    itemPlay_ = true;
    ownTeam_ = 0;
    waitingForPlayer_ = false;
    seats_ = {};
    seats_[0].seat = ownSeat;
    seats_[0].present = true;
    seats_[0].money = ownMoney;
    for (int b = 0; b < bots; ++b) {
        Seat& s = seats_[size_t(b) + 1];
        s.seat = botSeats[b];
        s.present = true;
        s.money = bots_.at(size_t(b)).money;
    }
    PuzzleRoomState state;
    state.itemPlay = itemPlay_ ? 1 : 0;
    state.ownSeat = ownSeat;
    state.masterSeat = masterSeat();
    std::vector<PuzzlePlayer> others;
    if (!playerIsMaster)
        for (int b = 0; b < bots; ++b)
            others.push_back(botCard(b));
    out.send(puzzleRoomEntered(state, others));
    // In a room the player made, the bots come in after it.
    if (playerIsMaster)
        for (int b = 0; b < bots; ++b)
            out.send(puzzlePlayerEntered(uint16_t(2 + b), botCard(b)));
    phase_ = Phase::BetweenGames;
    // Only a bot master starts by the clock. With the player as master startDue_ stays false, so
    // tick() ignores startDueAt_ and the game waits for onStartRequest().
    startDue_ = !playerIsMaster;
    startDueAt_ = now + timing_.firstStartAfterMs;
    say(ownId + " sits at seat 0 with " + std::to_string(bots) + (bots == 1 ? " bot" : " bots") + "; " +
        (playerIsMaster ? "the player" : botId(0)) + " is master");
}

void DemoPuzzleTable::start(Replies& out, uint32_t now)
{
    ++gamesStarted_;
    ownLandings_ = 0;
    nextPlace_ = 0;
    // Replacing the whole seat clears the heights, landings, effect and place of the last game.
    // Seat number, presence and money are saved around it, so a new field that must outlive a game
    // has to be saved here as well.
    for (Seat& s : seats_) {
        const uint16_t seat = s.seat;
        const bool present = s.present;
        const uint64_t money = s.money;
        s = {};
        s.seat = seat;
        s.present = present;
        s.money = money;
        s.inGame = present;
        // Adds up to the number of players, which is also the last place: with three in, the first
        // to top out takes place 3 and the next place 2.
        nextPlace_ += present;
    }
    startDue_ = false;
    waitingForPlayer_ = false;
    phase_ = Phase::Playing;
    nextLandingAt_ = now + timing_.botLandingEveryMs;
    nextItemAt_ = now + timing_.itemEveryMs;
    out.send(puzzleGameStart());
    say("game " + std::to_string(gamesStarted_) + " starts with " + std::to_string(nextPlace_) + " players");
}

void DemoPuzzleTable::onStartRequest(Replies& out, uint32_t now)
{
    if (phase_ == Phase::BetweenGames && playerIsMaster_ && playerCount() >= 2)
        start(out, now);
}

void DemoPuzzleTable::botLands(int index, Replies& out)
{
    Seat& s = seats_[size_t(index)];
    // The columns below are n * 3 + index modulo 8 or 7. As 3 shares no factor with either, each
    // choice comes once per cycle: for index 1, columns go 1, 4, 7, 2, 5, 0, 3, 6 and pairs 1, 4,
    // 0, 3, 6, 2, 5.
    const int n = s.landings++;
    if (piece_ == PuzzlePiece::Column) {
        // Columns go to every column in turn, from the left.
        const uint8_t column = uint8_t((n * 3 + index) % 8);
        const uint8_t row = s.heights[column];
        out.send(puzzleSeatLandedColumn(s.seat, column, row,
                                        {cellColour(column, row), cellColour(column, row + 1),
                                         cellColour(column, row + 2)}));
        s.heights[column] = uint8_t(row + 3);
        say(botId(index - 1) + " lands a column at column " + std::to_string(column));
    } else {
        // Pairs lie side by side on two neighbouring columns.
        const uint8_t column = uint8_t((n * 3 + index) % 7);
        // Each half rests on its own column, so the two may lie in different rows. The modulus 7
        // keeps column + 1 at 7 or below, the last of the eight columns.
        const uint8_t left = s.heights[column];
        const uint8_t right = s.heights[column + 1];
        out.send(puzzleSeatLandedPair(s.seat, {column, left, cellColour(column, left)},
                                      {uint8_t(column + 1), right, cellColour(column + 1, right)}));
        ++s.heights[column];
        ++s.heights[column + 1];
        say(botId(index - 1) + " lands a pair at columns " + std::to_string(column) + "-" +
            std::to_string(column + 1));
    }
    // Comes after the landing is sent, so the fifth landing still falls under the mark and then
    // ends it. An effect of 0 means no mark and leaves the counter alone.
    if (s.effect && --s.effectLandingsLeft == 0) {
        out.send(puzzleSeatEffectEnded(uint8_t(s.seat), s.effect));
        s.effect = 0;
    }
}

void DemoPuzzleTable::topOut(int index, Replies& out, uint32_t now)
{
    Seat& s = seats_[size_t(index)];
    s.inGame = false;
    s.place = nextPlace_--;
    if (index > 0) {
        out.send(puzzleSeatToppedOut(s.seat));
        say(botId(index - 1) + " tops out in place " + std::to_string(s.place));
    } else {
        say("the player tops out in place " + std::to_string(s.place));
    }
    finishIfDecided(out, now);
}

void DemoPuzzleTable::finishIfDecided(Replies& out, uint32_t now)
{
    if (phase_ != Phase::Playing || inGameCount() > 1)
        return;
    int winner = -1;
    for (int i = 0; i < int(seats_.size()); ++i)
        if (seats_[size_t(i)].present && seats_[size_t(i)].inGame)
            winner = i;
    std::vector<PuzzleResultEntry> entries;
    uint64_t pot = 0;
    for (int i = 0; i < int(seats_.size()); ++i) {
        Seat& s = seats_[size_t(i)];
        if (!s.present || i == winner)
            continue;
        // A loser short of the stake pays all it has, so money never drops below zero and the pot
        // may be smaller than the stake times the losers.
        const uint64_t paid = std::min(stake, s.money);
        s.money -= paid;
        pot += paid;
    }
    if (winner >= 0)
        seats_[size_t(winner)].money += pot;
    // This needs a second pass: the winner's money is final only when all losers have paid, and
    // entries filled above would show it without the pot.
    for (int i = 0; i < int(seats_.size()); ++i) {
        const Seat& s = seats_[size_t(i)];
        if (s.present)
            entries.push_back({s.seat, uint16_t(i == winner), s.money});
    }
    out.send(puzzleResult(entries));
    // Has to come before onLeave() below: the winner still has inGame set, and during Playing
    // onLeave() would take the stake from a player who has just won.
    phase_ = Phase::BetweenGames;
    say("result: " + (winner == 0 ? std::string("the player") : winner > 0 ? botId(winner - 1) : "nobody") +
        " wins " + std::to_string(pot * 100) + " won");
    if (leaveReserved_) {
        onLeave(out, now);
        return;
    }
    if (playerIsMaster_)
        return;
    if (timing_.nextStartWaitsForPlayer) {
        // startDue_ stays false here, so tick() starts nothing until onPlayerChat() sets the
        // timer.
        waitingForPlayer_ = true;
        out.send(chatNoticeTagged(fw2d::ChatNoticeRoom, masterSeat(), "", 0,
                                  plat::cp949("다음 판은 준비되면 시작할게요. 채팅창에 한마디 해 주세요.")));
        say(botId(0) + " waits for the player's word to start the next game");
        return;
    }
    startDue_ = true;
    startDueAt_ = now + timing_.nextStartAfterMs;
}

void DemoPuzzleTable::onPlayerChat(Replies& out, uint32_t now)
{
    if (phase_ != Phase::BetweenGames || !waitingForPlayer_)
        return;
    // Cleared by the first chat line, so that further ones do not push the start back.
    waitingForPlayer_ = false;
    startDue_ = true;
    startDueAt_ = now + timing_.readyStartAfterMs;
    out.send(chatNoticeTagged(fw2d::ChatNoticeRoom, masterSeat(), "", 0, plat::cp949("좋아요, 시작합니다!")));
}

void DemoPuzzleTable::onPieceLanded(const RecordedMessage&, Replies& out, uint32_t)
{
    if (phase_ != Phase::Playing || !seats_[0].inGame)
        return;
    ++ownLandings_;
    if (ownLandings_ % landingsPerGarbageRow == 0) {
        out.send(puzzleGarbageRows(1));
        ++garbageRowsSent_;
        say("a garbage row for the player after " + std::to_string(ownLandings_) + " landings");
    }
}

void DemoPuzzleTable::onOwnToppedOut(Replies& out, uint32_t now)
{
    // A repeated report finds inGame false and is dropped; otherwise it would use up another place
    // from nextPlace_.
    if (phase_ == Phase::Playing && seats_[0].inGame)
        topOut(0, out, now);
}

void DemoPuzzleTable::onItemUse(const RecordedMessage& m, Replies& out)
{
    if (phase_ != Phase::Playing)
        return;
    const PuzzleItemUse use = readItemUse(m);
    for (int i = 1; i < int(seats_.size()); ++i) {
        Seat& s = seats_[size_t(i)];
        if (!s.present || !s.inGame || s.seat != use.target)
            continue;
        if (marksABot(use.kind)) {
            // A bot carries one mark at a time: the old one is ended first, even if the new one is
            // of the same kind, and the count starts again at five.
            if (s.effect)
                out.send(puzzleSeatEffectEnded(uint8_t(s.seat), s.effect));
            s.effect = use.kind;
            s.effectLandingsLeft = botEffectLandings;
            out.send(puzzleSeatItemApplied(uint8_t(s.seat), use.kind));
            say(botId(i - 1) + " takes the player's item " + std::to_string(use.kind));
        } else {
            out.send(puzzleSeatShieldUsed(s.seat));
            say(botId(i - 1) + "'s shield catches the player's item " + std::to_string(use.kind));
        }
    }
}

void DemoPuzzleTable::onReserveExit(Replies& out)
{
    if (phase_ != Phase::Playing || leaveReserved_)
        return;
    leaveReserved_ = true;
    out.send(puzzleExitReserved(ownSeat));
    say("the player will leave after this game");
}

void DemoPuzzleTable::onItemModeSet(uint16_t on, Replies& out)
{
    if (phase_ != Phase::BetweenGames || !playerIsMaster_ || on > 1)
        return;
    // This message can change the mode only between games, and tick() reads it only during one, so
    // a game keeps the same mode to its end.
    itemPlay_ = on == 1;
    out.send(puzzleItemMode(on));
    say(std::string("the player turns item play ") + (itemPlay_ ? "on" : "off"));
}

void DemoPuzzleTable::onTeamSelect(uint16_t team, Replies& out)
{
    constexpr uint16_t teams = 4;  // none and three teams
    if (phase_ != Phase::BetweenGames || team >= teams)
        return;
    ownTeam_ = team;
    out.send(puzzleTeamChanged(ownSeat, team));
    say("the player joins team " + std::to_string(team));
}

uint64_t DemoPuzzleTable::onLeave(Replies& out, uint32_t)
{
    if (phase_ == Phase::Away)
        return seats_[0].money;
    // Leaving while still in costs the stake, or whatever is left if that is less. A second call
    // charges nothing, because Away returns first.
    if (phase_ == Phase::Playing && seats_[0].inGame)
        seats_[0].money -= std::min(stake, seats_[0].money);
    const uint16_t left = uint16_t(playerCount() - 1);
    out.send(puzzleOwnPlayerLeft(0, left, ownSeat, masterSeat(), seats_[0].money));
    phase_ = Phase::Away;
    say("the player leaves with " + std::to_string(seats_[0].money * 100) + " won");
    return seats_[0].money;
}

void DemoPuzzleTable::tick(Replies& out, uint32_t now)
{
    if (phase_ == Phase::BetweenGames) {
        if (startDue_ && due(now, startDueAt_))
            start(out, now);
        return;
    }
    if (phase_ != Phase::Playing)
        return;
    if (due(now, nextLandingAt_)) {
        // Counted from now and not from the old due time, so after a long gap between calls each
        // bot lands once instead of catching up in a burst.
        nextLandingAt_ = now + timing_.botLandingEveryMs;
        // topOut() may end the game inside this loop, hence the phase check on each pass: if the
        // player is out and the first bot tops out, the second has won and must not land again.
        for (int i = 1; i < int(seats_.size()) && phase_ == Phase::Playing; ++i) {
            Seat& s = seats_[size_t(i)];
            if (!s.present || !s.inGame)
                continue;
            botLands(i, out);
            if (s.landings >= botLandingsToTopOut(piece_, i - 1))
                topOut(i, out, now);
        }
    }
    if (phase_ == Phase::Playing && itemPlay_ && due(now, nextItemAt_)) {
        nextItemAt_ = now + timing_.itemEveryMs;
        for (int i = 1; i < int(seats_.size()); ++i) {
            const Seat& s = seats_[size_t(i)];
            if (!s.present || !s.inGame || !seats_[0].inGame)
                continue;
            // Neither enter() nor start() resets the counter, so the sequence 7, 13, 12, 10, 15
            // runs on across games. The break below allows one throw per interval: the first bot
            // throws until it is out, then the second.
            const uint8_t kind = botItems[size_t(itemsThrown_) % std::size(botItems)];
            ++itemsThrown_;
            out.send(puzzleItemFlight(uint8_t(s.seat), ownSeat, kind, 0));
            say(botId(i - 1) + " throws item " + std::to_string(kind) + " at the player");
            break;
        }
    }
}

} // namespace peer
