#pragma once
// A fresh puzzle room screen for the drawing tests: a 788 x 572 back buffer,
// fresh shell, player and display records, the room's records with the
// layout of the chosen client, a board image whose every pixel tells its
// place, and a game sprite whose every frame is a solid block of its own
// colour, so that a pixel tells which frame was drawn there. Frames are 6 x 6
// except the panels, moving pictures and chat line, which have sizes near
// the real ones. Boards are given as text rows, the top line first and the
// last line row 0: '.' empty, '1'-'6' colours, 'T' transparent, 'X' dead.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "puzzle/draw/puzzle_scene.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace puzzle::testing {

constexpr int32_t screenW = 788;
constexpr int32_t screenH = 572;
constexpr int32_t marbleFrameCount = 221;
constexpr int32_t columnFrameCount = 209;

// The colour of frame f of the test sprite: distinct for every frame, never
// 0 and never a board image pixel.
constexpr uint16_t frameColour(int32_t f) { return uint16_t(0x4000 | ((f * 37) & 0x3FFF)) | 0x0001; }
// The board image's pixel at (x, y): bit 14 clear, so never a frame colour.
constexpr uint16_t boardPixel(int32_t x, int32_t y) { return uint16_t(((x * 3 + y * 5) & 0x3FFE) | 0x0002); }

// Size of frame f in the test sprite (the column sprite's item pictures sit
// 12 lower than the marble sprite's).
struct FrameSize {
    int32_t width;
    int32_t height;
};
FrameSize testFrameSize(int32_t frame, bool column);

struct DrawTest : ::testing::Test {
    fw2d::ScopedShell shell;
    fw2d::ScopedDisplay display;
    fw2d::ScopedPlayerContext player;
    fw2d::WorkPool pool{};
    std::unique_ptr<PuzzleRoom> room = std::make_unique<PuzzleRoom>();
    std::unique_ptr<PuzzleLayout> layout = std::make_unique<PuzzleLayout>();
    std::unique_ptr<PuzzleEffects> effects = std::make_unique<PuzzleEffects>();
    std::unique_ptr<PuzzleScreen> screen = std::make_unique<PuzzleScreen>();
    PuzzleScene scene;
    std::string dir;
    std::string earlierDir;

    void SetUp() override;
    void TearDown() override;

    // The column client's layout, look and sprite.
    void useColumnLook();
    // A room between games with the own seat (and the others given) seated.
    void seatOwn(uint16_t seat);
    void seatOther(uint16_t seat, uint16_t state = SeatPlaying);
    // A game runs and the own seat plays.
    void startGame();
    PuzzleSeat& own() { return room->seats[room->ownSeat]; }

    uint16_t px(int32_t x, int32_t y) const;
    // The frame whose colour is at (x, y), or -1.
    int32_t frameAt(int32_t x, int32_t y) const;
    // True when frame f's block has its top-left corner exactly at (x, y).
    bool cornerAt(int32_t frame, int32_t x, int32_t y) const;
    std::vector<uint16_t> snapshot() const;
    // The pixels of a rectangle (edges included).
    std::vector<uint16_t> area(const PuzzleRect& r) const;
    // The back buffer as the board image shows it.
    void paintBoardImage();
    bool debugFileWritten() const;
};

// Fills a colour plane from text rows (the last row given is row 0).
void drawBoard(BoardGrid& grid, std::initializer_list<const char*> rows);

} // namespace puzzle::testing
