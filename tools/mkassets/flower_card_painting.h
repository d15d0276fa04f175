#pragma once
// The flower cards of the Go-Stop table: each face shows its month (1-12)
// and its index within the month large enough to read on a 42 x 64 card,
// tinted by its kind (gwang, yeol, tti, pi); the bonus cards, the back and
// the empty place have looks of their own.
#include <QPainter>
#include <QRect>

namespace mkassets {

// Variants of Look::FlowerCard besides the card codes (0x00-0xB3, 0xC0-0xC2).
constexpr int flowerCardBack = 0xFF;
constexpr int flowerCardEmptyPlace = 0xFE;
// Added to a variant: the set of the left-hand seat (framed in another colour).
constexpr int flowerCardLeftSet = 0x100;

void paintFlowerCard(QPainter& p, const QRect& r, int variant);

} // namespace mkassets
