#pragma once
// A fresh puzzle game for the rules' tests: the records, a host that records
// what the rules ask of the outside, a manual clock and scripted random
// numbers. Boards are drawn as text, the top line first and the last line
// row 0: '.' empty, '1'-'6' the colours, 'T' transparent, 'X' dead; item
// planes likewise with '.' none and '1'-'9', 'a'-'g' for kinds 1-16.
#include "platform/random/random.h"
#include "platform/time/clock.h"
#include "puzzle/game/column_rules.h"
#include "puzzle/game/marble_rules.h"
#include "puzzle/game/puzzle_game.h"
#include "puzzle/game/tests/scripted_random.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace puzzle::testing {

struct RecordedMessage {
    std::vector<uint8_t> bytes;
    bool flushed = false;
    uint16_t code() const { return bytes.size() >= 6 ? uint16_t(bytes[4] | bytes[5] << 8) : 0xFFFF; }
    uint16_t value() const { return bytes.size() >= 8 ? uint16_t(bytes[6] | bytes[7] << 8) : 0xFFFF; }
};

// Every request in order, as short text ("send 16", "flush", "sound 2",
// "own board", "seat board 3", "next piece", "item slots", "gauge",
// "effect icons", "seat box 2", "animation", "wait 20").
class RecordingHost final : public PuzzleHost {
public:
    std::vector<RecordedMessage> messages;
    std::vector<std::string> log;
    // Called for every busy wait (a test advances its clock there).
    std::function<void(uint32_t)> onWait;

    void queueMessage(const uint8_t* message, uint32_t length) override;
    void flushMessages() override;
    void playSound(int slot) override { log.push_back("sound " + std::to_string(slot)); }
    void redrawOwnBoard() override { log.push_back("own board"); }
    void redrawSeatBoard(uint16_t seat) override { log.push_back("seat board " + std::to_string(seat)); }
    void drawNextPiece() override { log.push_back("next piece"); }
    void drawItemSlots() override { log.push_back("item slots"); }
    void drawAttackGauge() override { log.push_back("gauge"); }
    void drawEffectIcons() override { log.push_back("effect icons"); }
    void drawSeatBox(uint16_t seat) override { log.push_back("seat box " + std::to_string(seat)); }
    void drawAnimationLayer() override { log.push_back("animation"); }
    void busyWait(uint32_t ms) override;

    int count(const std::string& entry) const;
    std::vector<uint16_t> codes() const;
    void clear()
    {
        messages.clear();
        log.clear();
    }
};

// Public, so that a test can hold two games side by side.
class GameTest : public ::testing::Test {
public:
    std::unique_ptr<PuzzleRoom> room = std::make_unique<PuzzleRoom>();
    std::unique_ptr<PuzzleLayout> layout = std::make_unique<PuzzleLayout>();
    std::unique_ptr<PuzzleEffects> effects = std::make_unique<PuzzleEffects>();
    RecordingHost host;
    PuzzleGame game;
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    ScriptedRandom random;
    plat::ScopedRandom scopedRandom{random};

    GameTest();
    void useColumnRules();
    // Seats the own player (and the other seats given) as a playing room.
    void seatOwn(uint16_t seat, uint16_t state = SeatPlaying);
    void seatOther(uint16_t seat, uint16_t state = SeatPlaying, TeamNumber team = 0);
    BoardGrid& grid(uint16_t seat) { return room->seats[seat].grid; }
    BoardGrid& own() { return room->seats[room->ownSeat].grid; }
    // A game under way: the rules' first stage starting now, the piece falling.
    void startPlay();
    // The piece: anchor, orientation (the pair's) and colours.
    void placePiece(int32_t column, int32_t row, uint16_t orientation, std::initializer_list<uint16_t> colours);
};

// Fills the colour plane from text rows (the last row given is row 0).
void drawBoard(BoardGrid& grid, std::initializer_list<const char*> rows);
// Fills the colour plane from its top rows (the first row given is row 13).
void drawTopRows(BoardGrid& grid, std::initializer_list<const char*> rows);
void drawItems(BoardGrid& grid, std::initializer_list<const char*> rows);
// The lowest `rows` rows as text, top line first, joined by '/'.
std::string boardText(const BoardGrid& grid, int32_t rows);
std::string markerText(const BoardGrid& grid, int32_t rows);
// The flags equal to 1 as 'x' and the others as '.', in the same form.
std::string flagText(const uint32_t* flags, int32_t rows);

} // namespace puzzle::testing
