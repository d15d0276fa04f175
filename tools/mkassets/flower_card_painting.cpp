/*
 * Paints one flower card, chosen by a variant whose low byte is the card code and whose
 * flowerCardLeftSet bit selects the left-hand seat's frame. paintFlowerCard deals with the back
 * and the empty place first, then the bonus cards, and last the month cards. For month cards,
 * kindOf picks both the tint and the label.
 */
#include "tools/mkassets/flower_card_painting.h"

#include "tools/mkassets/painting.h"

#include <QFont>
#include <QString>

namespace mkassets {
namespace {

// Gwang, yeol and tti codes; every other card is pi.
int kindOf(int code)
{
    // The high digit of a code is the month less one and the low digit the place in the month, so
    // 0x71 is the second card of month 8. The number returned indexes tints and kinds in
    // paintFlowerCard, so all three must keep the same order.
    for (int c : {0x00, 0x20, 0x70, 0xA0, 0xB0})
        if (c == code)
            return 1;
    for (int c : {0x10, 0x30, 0x40, 0x50, 0x60, 0x71, 0x80, 0x90, 0xB1})
        if (c == code)
            return 2;
    for (int c : {0x01, 0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x81, 0x91, 0xB2})
        if (c == code)
            return 3;
    return 0;
}

void paintFlowerCardBack(QPainter& p, const QRect& r, const QColor& edge)
{
    p.fillRect(r, QColor(150, 30, 30));
    p.setPen(QColor(210, 90, 80));
    for (int y = r.top() + 4; y < r.bottom(); y += 6)
        p.drawLine(r.left() + 3, y, r.right() - 3, y);
    p.setPen(edge);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void paintEmptyPlace(QPainter& p, const QRect& r, const QColor& edge)
{
    p.fillRect(r, QColor(40, 80, 50));
    QPen pen(edge);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    // One pixel further in than the solid border of the other cards.
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setFont(gameLabelFont(11));
    p.setPen(QColor(200, 230, 200));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8("빈"));
}

} // namespace

void paintFlowerCard(QPainter& p, const QRect& r, int variant)
{
    // The seat bit lies above the low byte, so 0x1FF splits into the left-hand seat and code 0xFF,
    // the back.
    const bool left = variant & flowerCardLeftSet;
    const int code = variant & 0xFF;
    const QColor edge = left ? QColor(30, 90, 200) : QColor(40, 40, 40);
    // The back and the empty place must be tested before the bonus cards, since 0xFF and 0xFE also
    // pass the >= 0xC0 test.
    if (code == flowerCardBack) {
        paintFlowerCardBack(p, r, edge);
        return;
    }
    if (code == flowerCardEmptyPlace) {
        paintEmptyPlace(p, r, edge);
        return;
    }
    const bool bonus = code >= 0xC0;
    static const QColor tints[] = {QColor(232, 232, 224), QColor(250, 214, 90), QColor(240, 150, 130),
                                   QColor(150, 190, 250)};
    static const char* kinds[] = {"피", "광", "열", "띠"};
    const int kind = kindOf(code);
    p.fillRect(r, bonus ? QColor(200, 160, 230) : tints[kind]);
    p.setPen(edge);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A second ring inside the first makes the left-hand seat's frame two pixels wide.
    if (left)
        p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(QColor(20, 20, 20));
    // The month and index stay readable in the top-left corner, where later
    // cards of a pile leave the card uncovered.
    if (bonus) {
        p.setFont(gameLabelFont(13));
        // Subtracting 0xBF numbers the bonus cards from 1: 0xC0 shows 1 and 0xC2 shows 3.
        p.drawText(QRect(r.left() + 2, r.top() + 2, r.width() - 4, 16), Qt::AlignLeft,
                   QString::fromUtf8("보") + QString::number(code - 0xBF));
        p.setFont(gameLabelFont(12));
        p.drawText(QRect(r.left(), r.top() + 24, r.width(), 20), Qt::AlignCenter,
                   QString::number(code == 0xC2 ? 3 : code == 0xC1 ? 2 : 1) + QString::fromUtf8("피"));
        return;
    }
    // Code 0xB2 gives month 12 and index 2, which is shown as "#3".
    const int month = (code >> 4) + 1;
    const int index = code & 0xF;
    // "3월" and "#2": the month, then the card's place in its month.
    p.setFont(gameLabelFont(12));
    p.drawText(QRect(r.left() + 2, r.top() + 1, r.width() - 4, 15), Qt::AlignLeft,
               QString::number(month) + QString::fromUtf8("월"));
    p.setFont(gameLabelFont(10, false));
    p.drawText(QRect(r.left() + 2, r.top() + 16, r.width() - 4, 12), Qt::AlignLeft, "#" + QString::number(index + 1));
    p.setFont(gameLabelFont(14));
    p.drawText(QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2 - 2), Qt::AlignCenter,
               QString::fromUtf8(kinds[kind]));
}

} // namespace mkassets
