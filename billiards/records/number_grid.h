#pragma once
// A small numbered grid of the room data: an n x n block of a 5 x 5 grid
// numbered 1 .. n x n row by row. The room data holds four and numbers them
// when it is made and when a table is entered; nothing sets the side, so a
// fill changes nothing, and nothing reads the cells.
#include <array>
#include <cstdint>

namespace billiards {

class CNumberGrid {
public:
    struct Cell {
        uint8_t number = 0;
        uint8_t flag = 0;
        bool operator==(const Cell&) const = default;
    };
    static constexpr int kSide = 5;

    CNumberGrid() = default;
    virtual ~CNumberGrid() = default;  // numberGridDestroy: releases nothing

    // Every cell of the n x n block gets n x row + column + 1 and flag 0;
    // the cells outside it keep their values.
    void numberGridFill();

    uint8_t side = 0;  // 0..5
    std::array<Cell, kSide * kSide> cells{};
};

} // namespace billiards
