/*
 * Paints playing cards and hollow outlines straight into a caller's rectangle. paintCard splits
 * the index into suit and rank, looks both up in the symbol tables and lays the texts out around a
 * narrow corner strip, while indexes without a face get the back.
 */
#include "tools/mkassets/card_painting.h"

#include "tools/mkassets/painting.h"

#include <QFont>
#include <QString>

namespace mkassets {
namespace {

// Suits from the lowest: clubs, hearts, diamonds, spades.
const char* const suitSymbols[] = {"\u2663", "\u2665", "\u2666", "\u2660"};
const char* const rankLabels[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

void paintCardBack(QPainter& p, const QRect& r)
{
    p.fillRect(r, QColor(250, 250, 250));
    const QRect inner = r.adjusted(4, 4, -4, -4);
    p.fillRect(inner, QColor(40, 70, 150));
    p.setPen(QColor(90, 130, 210));
    // Starting one inner height further left lets the slanted lines reach the upper left corner
    // too.
    for (int x = inner.left() - inner.height(); x < inner.right(); x += 8)
        p.drawLine(x, inner.bottom(), x + inner.height(), inner.top());
    p.setPen(QColor(20, 30, 80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

void paintCard(QPainter& p, const QRect& r, int index)
{
    // Every index outside 0 to 51 shows the back, not just cardBackIndex.
    if (index < 0 || index >= cardFaceCount) {
        paintCardBack(p, r);
        return;
    }
    // Index 23 gives suit 1 and rank 10, the jack of hearts.
    const int suit = index / 13;
    const int rank = index % 13;
    const bool red = suit == 1 || suit == 2;
    const QColor ink = red ? QColor(200, 20, 30) : QColor(15, 15, 15);
    p.fillRect(r, QColor(252, 252, 246));
    p.setPen(QColor(60, 60, 60));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The top-left corner stays readable where later cards overlap this one
    // (they are dealt 17 pixels apart).
    const QString rankText = QString::fromUtf8(rankLabels[rank]);
    const QString suitText = QString::fromUtf8(suitSymbols[suit]);
    p.setPen(ink);
    // Rank 9 is "10", the one label with two characters, so it gets a smaller font for the 16
    // pixel box.
    p.setFont(gameLabelFont(rank == 9 ? 12 : 15));
    p.drawText(QRect(r.left() + 1, r.top() + 2, 16, 16), Qt::AlignCenter, rankText);
    p.setFont(gameLabelFont(14));
    p.drawText(QRect(r.left() + 1, r.top() + 18, 16, 16), Qt::AlignCenter, suitText);
    p.setFont(gameLabelFont(40));
    p.drawText(QRect(r.left() + 17, r.top() + 24, r.width() - 20, 46), Qt::AlignCenter, suitText);
    p.setFont(gameLabelFont(16));
    p.drawText(QRect(r.left() + 18, r.bottom() - 22, r.width() - 22, 20), Qt::AlignRight | Qt::AlignVCenter,
               rankText);
}

// Draws one-pixel rings, each a pixel further in; a thickness of 0 draws nothing. The brush is not
// set here, so the inside stays open only if the painter has none.
void paintOutline(QPainter& p, const QRect& r, const QColor& colour, int thickness)
{
    for (int i = 0; i < thickness; ++i) {
        p.setPen(i == 0 ? colour.darker(150) : colour);
        p.drawRect(r.adjusted(i, i, -1 - i, -1 - i));
    }
}

} // namespace mkassets
