/*
 * Builds a complete puzzle room screen for each test and reads back what was drawn on it. SetUp
 * moves into a temporary directory, opens the display, fills the room records, loads a made-up
 * board image and sprite, and ties them together in scene. A test then changes the room, calls a
 * drawing function with scene, and asks px, frameAt or cornerAt what the back buffer holds. This
 * works because each sprite frame has one colour of its own and no board image pixel shares it.
 * The records stay at one address for the whole test, so useColumnLook can refill them under the
 * same scene.
 */
#include "draw_fixture.h"

#include "framework2d/gfx/image.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/player/money_class.h"
#include "platform/assetio/asset_writers.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace puzzle::testing {
namespace {

// Both ends count as inside, so a range written as first to first + 7 holds eight frames.
bool between(int32_t f, int32_t first, int32_t last) { return f >= first && f <= last; }

// frameColour is a 555 value, the form px reads back, while the encoder is handed 565, hence the
// conversion. Frame 2, for example, is 0x404B in the back buffer.
std::vector<uint8_t> spriteBytes(bool column)
{
    const int32_t count = column ? columnFrameCount : marbleFrameCount;
    std::vector<assets::SpriteFrameImage> frames;
    frames.reserve(std::size_t(count));
    for (int32_t f = 0; f < count; ++f) {
        const FrameSize size = testFrameSize(f, column);
        assets::SpriteFrameImage image(size.width, size.height);
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
                image.set(x, y, fw2d::rgb555To565(frameColour(f)));
        frames.push_back(std::move(image));
    }
    return assets::encodeSprite(frames);
}

// Row by row from the top. The pixels go in unconverted, unlike the sprite's, and are compared
// with boardPixel as they are.
std::vector<uint8_t> boardBytes()
{
    std::vector<uint16_t> pixels(std::size_t(screenW) * screenH);
    for (int32_t y = 0; y < screenH; ++y)
        for (int32_t x = 0; x < screenW; ++x)
            pixels[std::size_t(y) * screenW + x] = boardPixel(x, y);
    return assets::encodeImage(screenW, screenH, 1, {pixels});
}

void loadSprite(fw2d::SpriteSet& set, bool column, fw2d::WorkPool& pool)
{
    const std::vector<uint8_t> bytes = spriteBytes(column);
    ASSERT_EQ(fw2d::spriteSetLoadBytes(set, bytes.data(), bytes.size(), pool), 1);
}

} // namespace

// Only frames whose size matters get a special one. Panels alternate from FrameOwnPanel on: even
// steps are the big own panels, odd steps the small ones.
FrameSize testFrameSize(int32_t f, bool column)
{
    // Moves only the flight pictures: 205 to 220 become 193 to 208, the last frames of the column
    // sprite.
    const int32_t shift = column ? 12 : 0;
    if (f == FrameChatLine)
        return {500, 20};
    if (between(f, FrameOwnPanel, FrameOtherPanelAside))
        return (f - FrameOwnPanel) % 2 == 0 ? FrameSize{218, 79} : FrameSize{106, 52};
    if (f == FrameWaiting)
        return {40, 60};
    if (between(f, FrameOwnChain, FrameOwnChain + 7) || between(f, FrameAttack, FrameAttack + 23))
        return {74, 70};
    if (between(f, FrameSmallChain, FrameSmallChain + 7))
        return {38, 36};
    if (between(f, FrameShieldMark, FrameShieldMark + 3))
        return {74, 72};
    if (between(f, FrameWinPanel, FrameLossBackdrop))
        return {88, 44};
    if (between(f, 205 - shift, 220 - shift))
        return {36, 36};
    // Narrower than the closest spacing the tests use, 7 pixels, so neighbouring blocks do not
    // touch and cornerAt can find each one.
    return {6, 6};
}

void DrawTest::SetUp()
{
    char name[] = "/tmp/puzzle-draw-XXXXXX";
    // mkdtemp writes the final name over the X's, so name has to be a writable array.
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    earlierDir = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);  // debug files land here
    ASSERT_EQ(fw2d::displayInit(0, screenW, screenH, fw2d::displayModeWindow), 1);
    ASSERT_EQ(fw2d::poolCreate(pool, 4u << 20), 1);
    player->moneyClasses = &fw2d::puzzleMoneyClasses();

    std::memset(room.get(), 0, sizeof *room);
    // Zero is a real seat number, so the cleared record would claim seat 0; the no-seat, no-target
    // and free-slot values have to be set one by one.
    room->ownSeat = noSeat;
    room->masterSeat = noSeat;
    room->swapTarget = noSwapTarget;
    for (PuzzleSeat& s : room->seats)
        s.seatNumber = noSeat;
    std::fill(std::begin(room->itemSlots), std::end(room->itemSlots), freeItemSlot);
    puzzleRoomLayout(*layout);
    effectTablesClear(*effects);
    effectTablesReset(*effects);

    const std::vector<uint8_t> board = boardBytes();
    ASSERT_EQ(fw2d::imageLoadBytes(screen->boardImage, board.data(), board.size(), 0, &pool), 1);
    loadSprite(screen->gameSprites, false, pool);
    scene = {room.get(), layout.get(), effects.get(), screen.get(), &marbleLook()};
    // Leaves no zero pixel behind, so a zero found later was put there by a drawing call.
    paintBoardImage();
}

// The working directory goes back first, so the process is not left standing in a directory that
// is being deleted.
void DrawTest::TearDown()
{
    fw2d::poolFree(pool);
    std::filesystem::current_path(earlierDir);
    std::filesystem::remove_all(dir);
}

void DrawTest::useColumnLook()
{
    hexaRoomLayout(*layout);
    screen->gameSprites = {};
    loadSprite(screen->gameSprites, true, pool);
    scene.look = &columnLook();
}

// Seated but only watching; startGame is what makes the own seat play.
void DrawTest::seatOwn(uint16_t seat)
{
    room->ownSeat = seat;
    seatOther(seat, SeatWatching);
}

// Adds to playerCount on every call, so call it once per seat. The seat's board is left as it is.
void DrawTest::seatOther(uint16_t seat, uint16_t state)
{
    PuzzleSeat& s = room->seats[seat];
    s.seatNumber = seat;
    std::snprintf(s.id, sizeof s.id, "user%u", unsigned(seat));
    s.state = state;
    room->playerCount += 1;
}

// Needs seatOwn first. It does not reset endCountdown or the other seats, so a test that changes
// those must put them back itself.
void DrawTest::startGame()
{
    room->gameRunning = 1;
    room->ownGameActive = 1;
    own().state = SeatPlaying;
    room->resolvePhase = PhaseFalling;
}

uint16_t DrawTest::px(int32_t x, int32_t y) const { return fw2d::drawTarget().pixels[y * screenW + x]; }

// The marble count covers the shorter column sprite too, as colours depend on the frame number
// alone. Board image and blank pixels give -1.
int32_t DrawTest::frameAt(int32_t x, int32_t y) const
{
    const uint16_t p = px(x, y);
    for (int32_t f = 0; f < marbleFrameCount; ++f)
        if (frameColour(f) == p)
            return f;
    return -1;
}

// A block drawn too far right or down misses the first pixel; one too far left or up shows its
// colour in a neighbour. Needs x and y of at least 1.
bool DrawTest::cornerAt(int32_t frame, int32_t x, int32_t y) const
{
    const uint16_t c = frameColour(frame);
    return px(x, y) == c && px(x - 1, y) != c && px(x, y - 1) != c;
}

std::vector<uint16_t> DrawTest::snapshot() const
{
    const uint16_t* p = fw2d::drawTarget().pixels;
    return std::vector<uint16_t>(p, p + screenW * screenH);
}

std::vector<uint16_t> DrawTest::area(const PuzzleRect& r) const
{
    std::vector<uint16_t> out;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            out.push_back(px(x, y));
    return out;
}

void DrawTest::paintBoardImage() { fw2d::imageBlit(screen->boardImage); }

// The names are relative, so they mean the temporary directory SetUp moved into.
bool DrawTest::debugFileWritten() const
{
    for (const char* name : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
        if (std::filesystem::exists(name))
            return true;
    return false;
}

// Clears the colour plane but not the item plane. A line may be shorter than the board; the rest
// stays empty. {"1.", "23"} puts 1 at column 0 of row 1, and 2 and 3 in row 0.
void drawBoard(BoardGrid& grid, std::initializer_list<const char*> rows)
{
    std::memset(grid.colourPlane, 0, sizeof grid.colourPlane);
    int32_t row = int32_t(rows.size()) - 1;
    for (const char* line : rows) {
        for (int32_t column = 0; column < boardColumns && line[column]; ++column) {
            const char c = line[column];
            uint8_t code = CellEmpty;
            if (c >= '1' && c <= '6')
                code = uint8_t(c - '0');
            else if (c == 'T')
                code = CellTransparent;
            else if (c == 'X')
                code = CellDead;
            grid.colourPlane[cellIndex(column, row)] = code;
        }
        --row;
    }
}

} // namespace puzzle::testing
