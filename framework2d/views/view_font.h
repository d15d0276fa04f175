#pragma once
// The two measures the views take from a logical font: the line height and
// the fixed character width that text slots, name parts and hit tests count
// in. Both come from the font's logical record, never from measuring text,
// so the geometry does not change with the glyphs a machine has installed.
#include "platform/surface/text.h"

#include <cstdint>

namespace fw2d {

// The requested pixel height (its absolute value, as createFont reads it).
int32_t viewFontHeight(plat::HFONT font);

// Bytes of text per pixel column pair: the font's logical character width.
// A font made with width 0 ("the face's own") has no logical width to divide
// by; its characters are counted as half the height wide, which is what the
// fixed-pitch faces of the suite draw (12 x 6, 14 x 7, 16 x 8). Never below 1.
int32_t viewFontCharWidth(plat::HFONT font);

} // namespace fw2d
