/*
 * Builds a puzzle game without a window or a server: the fixture owns the records and points the
 * game at them, while the host turns each request into a log line and keeps the messages sent.
 * Tests seat players, draw boards as text, run the rules and compare the log, the messages or the
 * board read back as text. The text helpers come in pairs, so a board drawn and read back over the
 * same rows gives the same characters.
 */
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/game/board_grid.h"

#include <algorithm>
#include <cstring>

namespace puzzle::testing {

void RecordingHost::queueMessage(const uint8_t* message, uint32_t length)
{
    // The bytes are copied, so the sender may reuse its buffer once this returns.
    messages.push_back(RecordedMessage{std::vector<uint8_t>(message, message + length), false});
    char code[8];
    // The code is written in hexadecimal, so code 0x1D is logged as "send 1D"; the longest form,
    // four digits and the terminator, fits the buffer.
    std::snprintf(code, sizeof code, "%02X", messages.back().code());
    log.push_back(std::string("send ") + code);
}

void RecordingHost::flushMessages()
{
    // Marks all messages kept so far, so one still unflushed at the end of a test was queued after
    // the last flush.
    for (RecordedMessage& m : messages)
        m.flushed = true;
    log.push_back("flush");
}

void RecordingHost::busyWait(uint32_t ms)
{
    log.push_back("wait " + std::to_string(ms));
    // The log entry comes before the callback, so anything the callback causes is logged after the
    // wait.
    if (onWait)
        onWait(ms);
}

int RecordingHost::count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

std::vector<uint16_t> RecordingHost::codes() const
{
    std::vector<uint16_t> out;
    for (const RecordedMessage& m : messages)
        out.push_back(m.code());
    return out;
}

GameTest::GameTest()
{
    game.room = room.get();
    game.layout = layout.get();
    game.effects = effects.get();
    game.host = &host;
    game.rules = &marbleRules();
    puzzleRoomLayout(*layout);
    effectTablesClear(*effects);
    effectTablesReset(*effects);
    room->ownSeat = noSeat;
    room->masterSeat = noSeat;
    // Zeroed records would read as seat 0, which is a real seat, so empty seats need noSeat
    // written explicitly.
    for (PuzzleSeat& s : room->seats)
        s.seatNumber = noSeat;
    std::fill(std::begin(room->itemSlots), std::end(room->itemSlots), freeItemSlot);
    room->swapTarget = noSwapTarget;
}

void GameTest::useColumnRules()
{
    game.rules = &columnRules();
    // The layout has to change with the rules, because positions on the screen are read from it.
    hexaRoomLayout(*layout);
}

void GameTest::seatOwn(uint16_t seat, uint16_t state)
{
    room->ownSeat = seat;
    // Passes no team, so the own seat goes back to team 0 whenever this is called.
    seatOther(seat, state);
    room->gameRunning = 1;
    room->ownGameActive = state == SeatPlaying;
}

void GameTest::seatOther(uint16_t seat, uint16_t state, TeamNumber team)
{
    PuzzleSeat& s = room->seats[seat];
    // The counts rise only when an empty seat is filled. Seating the same seat again updates its
    // record but not playersInGame, even if the state differs, so a test may repeat its setup.
    if (s.seatNumber == noSeat) {
        ++room->playerCount;
        if (state == SeatPlaying)
            ++room->playersInGame;
    }
    s.seatNumber = seat;
    s.state = state;
    s.team = team;
    std::snprintf(s.id, sizeof s.id, "seat%u", unsigned(seat));
}

void GameTest::startPlay()
{
    room->gameRunning = 1;
    room->speedStage = 0;
    room->fallDelay = game.rules->speedStages[0].fallDelay;
    room->fallCounter = 0;
    room->stageStart = clock.now();
    room->clearedInStage = 0;
    room->resolvePhase = PhaseFalling;
}

void GameTest::placePiece(int32_t column, int32_t row, uint16_t orientation, std::initializer_list<uint16_t> colours)
{
    room->pieceColumn = column;
    room->pieceRow = row;
    room->orientation = orientation;
    int i = 0;
    // Writes just the colours given: two for a pair, with later entries left as they were. The
    // list must not be longer than pieceColours.
    for (uint16_t c : colours)
        room->pieceColours[i++] = c;
}

namespace {

uint8_t cellFromChar(char ch)
{
    switch (ch) {
    case 'T':
        return CellTransparent;
    case 'X':
        return CellDead;
    case '.':
        return CellEmpty;
    default:
        // Digits map to their own value, so '4' gives 4. Other characters are not checked.
        return uint8_t(ch - '0');
    }
}

char charFromCell(uint8_t c)
{
    if (c == CellEmpty)
        return '.';
    if (c == CellTransparent)
        return 'T';
    if (c == CellDead)
        return 'X';
    return char('0' + c);
}

uint8_t itemFromChar(char ch)
{
    if (ch == '.')
        return ItemNone;
    // Letters continue after 9: 'a' gives 10 and 'g' gives 16.
    if (ch >= 'a')
        return uint8_t(ch - 'a' + 10);
    return uint8_t(ch - '0');
}

char charFromItem(uint8_t k)
{
    if (k == ItemNone)
        return '.';
    if (k >= 10)
        return char('a' + k - 10);
    return char('0' + k);
}

void fillPlane(uint8_t* plane, std::initializer_list<const char*> rows, uint8_t (*decode)(char))
{
    std::memset(plane, 0, boardCells);
    const int32_t count = int32_t(rows.size());
    int32_t line = 0;
    for (const char* text : rows) {
        // The lines are counted from the bottom: of three lines, the first goes to row 2 and the
        // last to row 0. Rows above them stay at zero from the memset, and more than boardRows
        // lines would run past the plane.
        const int32_t row = count - 1 - line++;
        for (int32_t c = 0; c < boardColumns && text[c]; ++c)
            plane[cellIndex(c, row)] = decode(text[c]);
    }
}

template <typename T, typename F>
std::string planeText(const T* plane, int32_t rows, F encode)
{
    std::string out;
    for (int32_t row = rows - 1; row >= 0; --row) {
        for (int32_t c = 0; c < boardColumns; ++c)
            out += encode(plane[cellIndex(c, row)]);
        if (row > 0)
            out += '/';
    }
    return out;
}

} // namespace

void drawBoard(BoardGrid& grid, std::initializer_list<const char*> rows)
{
    fillPlane(grid.colourPlane, rows, cellFromChar);
}

void drawTopRows(BoardGrid& grid, std::initializer_list<const char*> rows)
{
    // Starts from a full board of empty lines and lays the given ones over the top, so at most
    // boardRows lines may be passed.
    std::vector<const char*> all(boardRows, "........");
    std::copy(rows.begin(), rows.end(), all.begin());
    std::memset(grid.colourPlane, 0, boardCells);
    for (int32_t line = 0; line < boardRows; ++line)
        for (int32_t c = 0; c < boardColumns && all[line][c]; ++c)
            grid.colourPlane[cellIndex(c, topRow - line)] = cellFromChar(all[line][c]);
}

void drawItems(BoardGrid& grid, std::initializer_list<const char*> rows)
{
    fillPlane(grid.itemPlane, rows, itemFromChar);
}

std::string boardText(const BoardGrid& grid, int32_t rows) { return planeText(grid.colourPlane, rows, charFromCell); }
std::string markerText(const BoardGrid& grid, int32_t rows) { return planeText(grid.itemPlane, rows, charFromItem); }
std::string flagText(const uint32_t* flags, int32_t rows)
{
    return planeText(flags, rows, [](uint32_t f) { return f == FlagMarked ? 'x' : '.'; });
}

} // namespace puzzle::testing
