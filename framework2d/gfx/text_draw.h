#pragma once
// Text in a drawing pass: drawBegin opens drawDC over the draw target's
// surface, selectFont and the text calls use it, drawEnd closes it. Callers
// set text colour and background mode on drawDC themselves. Outside a pass
// the text calls draw nothing. Texts are CP949 bytes.
#include "platform/surface/text.h"

#include <cstdint>

namespace fw2d {

void drawBegin();
void drawEnd();
// The painter of the current pass, or null outside one.
plat::TextPainter* drawDC();
// The current font's requested height: the line height of drawTextRight.
int32_t fontHeight();

void selectFont(plat::HFONT font);

// The pass's text colour; components 0-255.
void drawTextColour(uint8_t red, uint8_t green, uint8_t blue);
// One line with its top-left corner at (x, y), unclipped; null draws as empty.
void drawTextAt(int32_t x, int32_t y, const char* text);

// One line right-aligned at `right`, clipped to x 0 .. right and
// top .. top + fontHeight; '&' is printed as it is.
void drawTextRight(int32_t right, int32_t top, const char* text);

// The number with thousands commas, directly followed by the suffix (at most
// 127 bytes in all, cut on a character boundary), drawn with drawTextRight.
void drawMoneyRight(int32_t right, int32_t top, uint64_t value, const char* suffix);
void drawMoneyRight(int32_t right, int32_t top, uint32_t low, uint32_t high, const char* suffix);

// The number with thousands commas, directly followed by the suffix (as
// drawMoneyRight cuts it), with its top-left corner at (x, y).
void drawNumberText(int32_t x, int32_t y, uint64_t value, const char* suffix);

// Outlined text: the text in the outline colour one pixel
// off in each of the eight directions (top row left to right, the middle
// row's two sides, the bottom row left to right), then in the text colour at
// (x, y). The pass's text colour is the text colour afterwards. Colour
// components are 0-255.
void drawTextOutlined(int32_t x, int32_t y, const char* text, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t outlineRed, uint8_t outlineGreen, uint8_t outlineBlue);
// The same for drawNumberText's text.
void drawNumberOutlined(int32_t x, int32_t y, uint64_t value, const char* suffix, uint8_t red, uint8_t green,
                        uint8_t blue, uint8_t outlineRed, uint8_t outlineGreen, uint8_t outlineBlue);

// Centred in the rectangle (exclusive right and bottom), top-aligned, lines
// broken only at the text's own line breaks, clipped to the rectangle.
void drawTextCentered(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text);

} // namespace fw2d
