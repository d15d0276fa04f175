/*
 * Renumbers a square block of cells in place from the side set beforehand.
 */
#include "billiards/records/number_grid.h"

namespace billiards {

void CNumberGrid::numberGridFill()
{
    // Limits the block to the 25 cells; with side 3, cells[5] gets 4.
    const int n = side > kSide ? kSide : side;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            cells[kSide * i + j] = Cell{static_cast<uint8_t>(n * i + j + 1), 0};
}

} // namespace billiards
