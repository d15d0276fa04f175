#pragma once
// The colour of a level number (a handicap, a rating, a member's value) as
// the user list, the score panel and the room information window draw it:
// 30 to 120 grey, then one colour for each level of the table; any other
// value keeps `otherwise`.
#include "platform/surface/text.h"

#include <cstdint>

namespace billiards {

constexpr plat::COLORREF levelColour(int32_t value, plat::COLORREF otherwise)
{
    if (value >= 30 && value <= 120)
        return plat::RGB(155, 155, 155);
    switch (value) {
    case 150:
        return plat::RGB(255, 255, 255);
    case 200:
        return plat::RGB(0, 195, 0);
    case 250:
        return plat::RGB(78, 255, 0);
    case 300:
        return plat::RGB(255, 255, 0);
    case 400:
        return plat::RGB(255, 174, 0);
    case 500:
        return plat::RGB(255, 0, 0);
    case 700:
        return plat::RGB(255, 0, 255);
    case 1000:
        return plat::RGB(0, 255, 255);
    default:
        return otherwise;
    }
}

} // namespace billiards
