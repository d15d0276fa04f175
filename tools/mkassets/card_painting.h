#pragma once
// Painters of the card table's pictures: playing cards whose rank and suit
// can be read at a glance, the card back, and hollow marks that frame an
// area without covering what lies inside it.
#include <QPainter>
#include <QRect>

namespace mkassets {

// Card faces are numbered suit * 13 + rank (rank 0 the ace, suit 3 the
// highest); 52 is the back.
constexpr int cardFaceCount = 52;
constexpr int cardBackIndex = 52;

// The whole frame is covered, so a card hides what lies beneath it.
void paintCard(QPainter& p, const QRect& r, int index);

// A border `thickness` pixels wide; the inside stays uncovered.
void paintOutline(QPainter& p, const QRect& r, const QColor& colour, int thickness);

} // namespace mkassets
