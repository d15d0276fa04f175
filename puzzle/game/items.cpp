#include "puzzle/game/items.h"

#include "puzzle/game/outgoing.h"
#include "platform/random/random.h"

#include <algorithm>

namespace puzzle {
namespace {

const char* const itemTexts[lastItemKind] = {
    "한라인을 없앤다.",
    "팀의 한라인을 없앤다.",
    "가장 많은 색을 없앤다.",
    "투명바를 없앤다.",
    "필드의 모든 블럭을 없앱니다.",
    "상대팀의 아이템 공격을 되돌립니다.",
    "필드에 1라인을 추가 합니다.",
    "상대팀의 필드에 1라인을 추가 합니다.",
    "상대 바를 모두 투명바로 만든다.",
    "가장 많은 색을 투명으로 만든다.",
    "상대팀의 많은 색을 투명으로 만든다.",
    "상대의 좌우 이동키를 바꿉니다.",
    "상대의 속도를 빠르게 합니다.",
    "상대의 아이템을 모두 없앱니다.",
    "상대에게 투명 색이 떨어지게 합니다.",
    "상대방의 필드와 나의 필드를 바꿉니다.",
};

constexpr int32_t maxItemsPlaced = 4;
constexpr uint32_t markerLimit = 8;

// How many items a chain earns: by thirds of the cleared cells and a roll of 0-99.
int32_t itemsEarned(uint32_t cleared, int32_t roll)
{
    const uint32_t n = cleared / 3;
    struct Step {
        int32_t roll;
        int32_t items;
    };
    static constexpr Step four[] = {{97, 4}, {88, 3}, {60, 2}, {10, 1}};
    static constexpr Step three[] = {{95, 3}, {80, 2}, {30, 1}};
    static constexpr Step two[] = {{88, 2}, {60, 1}};
    static constexpr Step one[] = {{70, 1}};
    const auto pick = [roll](const auto& steps) {
        for (const Step& s : steps)
            if (roll >= s.roll)
                return s.items;
        return 0;
    };
    if (n >= 4)
        return pick(four);
    if (n == 3)
        return pick(three);
    if (n == 2)
        return pick(two);
    return pick(one);
}

// Kinds 1-19, where 17, 18 and 19 stand for 7, 8 and 6.
uint8_t randomKind()
{
    const int32_t k = plat::rand() % 19 + 1;
    switch (k) {
    case 17:
        return ItemLineAdd;
    case 18:
        return ItemTeamLineAdd;
    case 19:
        return ItemReturnShield;
    default:
        return uint8_t(k);
    }
}

// The most markers a board of `filled` pieces may carry.
uint32_t markerCap(uint32_t filled)
{
    static constexpr uint32_t bounds[] = {8, 16, 32, 40, 56, 64};
    for (uint32_t i = 0; i < 6; ++i)
        if (filled <= bounds[i])
            return i + 1;
    return 7;
}

bool takesMarker(const BoardGrid& grid, int32_t i)
{
    return grid.colourPlane[i] >= 1 && grid.colourPlane[i] <= CellTransparent && grid.itemPlane[i] == ItemNone;
}

// The t-th cell (counting from 1; t = 0 the first) that can take a marker,
// scanning up from row 0; when there are fewer, the first such cell scanning
// down from the top row. -1 when none can.
int32_t markerCell(const BoardGrid& grid, int32_t t)
{
    int32_t count = 0;
    for (int32_t i = 0; i < boardCells; ++i) {
        if (!takesMarker(grid, i))
            continue;
        if (++count >= t)
            return i;
    }
    for (int32_t row = topRow; row >= 0; --row)
        for (int32_t column = 0; column < boardColumns; ++column)
            if (takesMarker(grid, cellIndex(column, row)))
                return cellIndex(column, row);
    return -1;
}

} // namespace

const char* itemText(uint32_t kind) { return isItemKind(kind) ? itemTexts[kind - 1] : nullptr; }

void rollItems(PuzzleGame& g, uint32_t cleared)
{
    PuzzleRoom& room = *g.room;
    if (!room.itemPlay || !hasOwnSeat(room) || ownSeatRecord(g).state == SeatPractice)
        return;
    int32_t items = itemsEarned(cleared, plat::rand() % 100);
    uint8_t kinds[maxItemsPlaced];
    for (int32_t i = 0; i < items; ++i)
        kinds[i] = randomKind();

    BoardGrid& grid = ownGrid(g);
    uint32_t filled = 0;
    uint32_t markers = 0;
    for (int32_t i = 0; i < boardCells; ++i) {
        filled += grid.colourPlane[i] != CellEmpty;
        markers += grid.itemPlane[i] != ItemNone;
    }
    const uint32_t cap = markerCap(filled);
    if (markers >= markerLimit || markers >= cap || filled == 0)
        return;
    items = std::min<int32_t>(items, int32_t(cap - markers));

    ItemPlacement entries[maxItemsPlaced];
    std::fill(entries, entries + maxItemsPlaced, ItemPlacement{0xFF, 0xFF, 0xFF});
    for (int32_t i = 0; i < items; ++i) {
        int32_t t = 0;
        if (filled < 2)
            filled = 2;
        else
            t = plat::rand() % int32_t(filled / 2) + int32_t(filled / 2);
        const int32_t cell = markerCell(grid, t);
        if (cell < 0)
            break;
        grid.itemPlane[cell] = kinds[i];
        entries[i] = ItemPlacement{kinds[i], uint8_t(cell % boardColumns), uint8_t(cell / boardColumns)};
    }
    queueItemsPlaced(g, entries);
}

} // namespace puzzle
