#include "framework2d/views/view_font.h"

#include <cstdlib>

namespace fw2d {

int32_t viewFontHeight(plat::HFONT font) { return std::abs(plat::fontRequestedHeight(font)); }

int32_t viewFontCharWidth(plat::HFONT font)
{
    // A font asked with width 0 takes the face's own width, which for the
    // fixed-pitch faces of the 2D clients is half the height.
    int32_t width = std::abs(plat::fontRequestedWidth(font));
    if (width == 0)
        width = viewFontHeight(font) / 2;
    return width > 0 ? width : 1;
}

} // namespace fw2d
