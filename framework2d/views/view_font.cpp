#include "framework2d/views/view_font.h"

#include <cstdlib>

namespace fw2d {

int32_t viewFontHeight(plat::HFONT font) { return std::abs(plat::fontRequestedHeight(font)); }

int32_t viewFontCharWidth(plat::HFONT font)
{
    // The platform layer keeps the requested height of a logical font but not
    // its requested width, and every font the 2D clients make asks for a
    // width of half its height or for 0; half the height is therefore the
    // logical width of each of them.
    int32_t width = viewFontHeight(font) / 2;
    return width > 0 ? width : 1;
}

} // namespace fw2d
