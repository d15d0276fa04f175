#pragma once
// Draws the placeholder pictures with QPainter: sprite frames on a
// transparent background (only what is drawn becomes covered pixels) and
// opaque board images with their regions outlined and labelled.
#include "tools/mkassets/asset_catalogue.h"

#include <QFont>
#include <QImage>

namespace mkassets {

// The frame as an ARGB image of its size; alpha 0 where nothing is drawn.
QImage paintFrame(const FrameSpec& frame);

// The board image of an Image asset, opaque, width x height.
QImage paintBoard(const Asset& image);

// Family of every label; installed with the suite's packages.
inline constexpr const char* labelFontFamily = "NanumGothicCoding";
// Family of the 2D programs' labels, number plates and card ranks: its zero
// is plain, where the coding face's dotted zero reads as an 8 or a struck-out
// digit at these sizes.
inline constexpr const char* gameLabelFontFamily = "NanumGothic";

// That family at a pixel size, bold unless asked otherwise: card ranks and
// suits, flower-card words.
QFont gameLabelFont(int pixels, bool bold = true);

} // namespace mkassets
