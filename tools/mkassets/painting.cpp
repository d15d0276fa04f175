/*
 * Turns frame and board descriptions into Qt images. paintFrame chooses the drawing by the frame's
 * look and hands cards and outlines to the other painting sources, while paintBoard lays a title
 * and regions over a patterned background. Forms and boards share drawRegion, and captions here go
 * through drawLabel, which shrinks the font to the box. The helpers change the painter's pen,
 * brush, font and antialiasing without restoring them, so the order of calls matters.
 */
#include "tools/mkassets/painting.h"

#include "tools/mkassets/card_painting.h"
#include "tools/mkassets/flower_card_painting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace mkassets {
namespace {

// Takes 0xRRGGBB and gives an opaque colour: 0x1F5A3A becomes 31, 90, 58.
QColor rgb(unsigned c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Weighted brightness in whole numbers: the weights add up to 1000, so the limit of 128000 stands
// for 128 on the 0 to 255 scale.
bool isDark(const QColor& c) { return c.red() * 299 + c.green() * 587 + c.blue() * 114 < 128000; }

QColor textOn(const QColor& fill) { return isDark(fill) ? Qt::white : QColor(16, 16, 16); }

QFont labelFont(int pixelSize, bool bold)
{
    QFont f(gameLabelFontFamily);
    // The floor matters for very flat boxes: fittedFont passes on the box height, which can reach
    // zero, and Qt needs a pixel size above zero.
    f.setPixelSize(std::max(pixelSize, 6));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Largest font up to `maxPixels` high whose text fits in the rectangle.
QFont fittedFont(const QString& text, const QRect& box, int maxPixels, bool bold)
{
    // Tries sizes downwards from the smaller of maxPixels and the box height. Size 7 is taken
    // without measuring, so a long caption in a narrow box can still be wider than the box. The
    // line height may exceed the box by 2 pixels, because it includes room above and below the
    // letters.
    int size = std::min(maxPixels, box.height());
    for (; size > 7; --size) {
        QFontMetrics m(labelFont(size, bold));
        if (m.horizontalAdvance(text) <= box.width() && m.height() <= box.height() + 2)
            break;
    }
    return labelFont(size, bold);
}

void drawLabel(QPainter& p, const QRect& box, const std::string& label, const QColor& colour, int maxPixels,
               bool bold, int align = Qt::AlignCenter)
{
    // An empty label also leaves the painter's font and pen as they were.
    if (label.empty())
        return;
    QString text = QString::fromUtf8(label.c_str());
    p.setFont(fittedFont(text, box, maxPixels, bold));
    p.setPen(colour);
    p.drawText(box, align, text);
}

// A raised (or, pressed, sunken) face with a one-pixel outline.
void bevel(QPainter& p, const QRect& r, const QColor& fill, bool sunken)
{
    p.fillRect(r, fill);
    QColor light = fill.lighter(160), dark = fill.darker(200);
    if (sunken)
        std::swap(light, dark);
    // The light lines come first and the dark ones second, so the two corners they share end up
    // dark.
    p.setPen(light);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    p.setPen(dark);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    p.setPen(QColor(16, 16, 16));
    // With a one-pixel pen drawRect covers one column and row more than the rectangle's size,
    // hence the -1: a 54 x 20 face is outlined from 0 to 53 and 0 to 19. The painter must have no
    // brush here, or the rectangle would be filled over the face.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void drawButton(QPainter& p, const QRect& r, Look look, const std::string& label, const QColor& base)
{
    QRect inner = r.adjusted(2, 1, -2, -1);
    switch (look) {
    // The caption colour is picked from the lightened fill, since lightening can carry a dark base
    // over the limit in isDark. The yellow ring replaces the bevel's light and dark lines, one
    // pixel inside the outline.
    case Look::ButtonHover: {
        QColor fill = base.lighter(145);
        bevel(p, r, fill, false);
        p.setPen(QColor(255, 220, 40));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        drawLabel(p, inner, label, textOn(fill), 13, true);
        break;
    }
    case Look::ButtonPressed: {
        QColor fill = base.darker(150);
        bevel(p, r, fill, true);
        // The caption moves one pixel right and down with the sunken face.
        drawLabel(p, inner.translated(1, 1), label, QColor(255, 230, 120), 13, true);
        break;
    }
    case Look::ButtonDisabled: {
        QColor fill(150, 150, 150);
        bevel(p, r, fill, false);
        p.setPen(QColor(168, 168, 168));
        // Slanted hatching, one line every 6 pixels. It starts one height left of the face so that
        // the lower left corner is hatched too; the ends beyond the face are cut off by the image
        // edge, as paintFrame makes the image the size of r.
        for (int x = r.left() - r.height(); x < r.right(); x += 6)
            p.drawLine(x, r.bottom() - 2, x + r.height() - 4, r.top() + 2);
        drawLabel(p, inner, label, QColor(40, 40, 40), 13, true);
        break;
    }
    default:
        bevel(p, r, base, false);
        drawLabel(p, inner, label, textOn(base), 13, true);
        break;
    }
}

// State 1 is hover and 2 is pressed, with the same factors as drawButton; another value gives the
// plain colour.
QColor stateColour(const QColor& base, int state)
{
    return state == 1 ? base.lighter(145) : state == 2 ? base.darker(150) : base;
}

void drawArrow(QPainter& p, const QRect& r, bool up, const QColor& base, int state)
{
    QColor fill = stateColour(base, state);
    // The bevel has to be drawn before the brush is set for the triangle, because its outline
    // would otherwise be filled with that brush.
    bevel(p, r, fill, state == 2);
    QPolygon tri;
    int cx = r.center().x() + (state == 2 ? 1 : 0), cy = r.center().y() + (state == 2 ? 1 : 0);
    if (up)
        tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
    else
        tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(state == 1 ? QColor(255, 220, 40) : Qt::white);
    p.drawPolygon(tri);
}

void drawThumb(QPainter& p, const QRect& r, const QColor& base, int state)
{
    // Lightened after the state is applied, so the thumb stays brighter than an arrow of the same
    // base and state.
    QColor fill = stateColour(base, state).lighter(120);
    bevel(p, r, fill, state == 2);
    p.setPen(state == 1 ? QColor(255, 220, 40) : fill.lighter(170));
    for (int i = -1; i <= 1; ++i)
        p.drawLine(r.left() + 4, r.center().y() + 3 * i, r.right() - 4, r.center().y() + 3 * i);
}

void drawSlice(QPainter& p, const QRect& r, const QColor& fill, int slice)
{
    p.fillRect(r, fill);
    // Slices count row by row from the top left: 0 gets the top and left edges, 5 is row 1, column
    // 2 and gets the right edge, and 4, the middle, gets none.
    const int row = slice / 3, col = slice % 3;
    const QColor outer(40, 36, 28), inner = fill.lighter(130);
    // Outer edges get a dark line and a light line inside it, so that the
    // nine slices put together show one framed box.
    auto edge = [&](int x1, int y1, int x2, int y2, int dx, int dy) {
        // (dx, dy) points into the slice. The border is three pixels deep: dark at offsets 0 and
        // 1, light at 2.
        p.setPen(outer);
        p.drawLine(x1, y1, x2, y2);
        p.setPen(outer);
        p.drawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
        p.setPen(inner);
        p.drawLine(x1 + 2 * dx, y1 + 2 * dy, x2 + 2 * dx, y2 + 2 * dy);
    };
    if (row == 0)
        edge(r.left(), r.top(), r.right(), r.top(), 0, 1);
    if (row == 2)
        edge(r.left(), r.bottom(), r.right(), r.bottom(), 0, -1);
    if (col == 0)
        edge(r.left(), r.top(), r.left(), r.bottom(), 1, 0);
    if (col == 2)
        edge(r.right(), r.top(), r.right(), r.bottom(), -1, 0);
}

void drawAvatarPart(QPainter& p, const QRect& r, const FrameSpec& f)
{
    const QColor c = rgb(f.colour);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(c.darker(180));
    p.setBrush(c);
    // A variant without a case here leaves the frame transparent.
    switch (f.variant) {
    case PartFace:
    case PartSmallFace: {
        p.drawEllipse(r.adjusted(1, 1, -2, -2));
        p.setBrush(QColor(30, 30, 30));
        p.setPen(Qt::NoPen);
        // The eyes sit two fifths down and a third of the width in from each side. Their radius
        // follows the width: 36 pixels give d = 4 and a radius of 3, and the lower limit on d
        // keeps them visible on small faces.
        int eyeY = r.top() + r.height() * 2 / 5;
        int d = std::max(2, r.width() / 9);
        p.drawEllipse(QPoint(r.left() + r.width() / 3, eyeY), d / 2 + 1, d / 2 + 1);
        p.drawEllipse(QPoint(r.right() - r.width() / 3, eyeY), d / 2 + 1, d / 2 + 1);
        p.setPen(QColor(150, 60, 60));
        p.drawLine(r.left() + r.width() / 3, r.top() + r.height() * 7 / 10, r.right() - r.width() / 3,
                   r.top() + r.height() * 7 / 10);
        // The small face has no caption; on the full one it takes an 8-pixel strip at the chin,
        // drawn last so that it lies over the face.
        if (f.variant == PartFace && !f.label.empty()) {
            p.setRenderHint(QPainter::Antialiasing, false);
            drawLabel(p, QRect(r.left(), r.bottom() - 8, r.width(), 8), f.label, QColor(60, 30, 20), 8, false);
        }
        break;
    }
    case PartHair:
    case PartSmallHair: {
        QPainterPath path;
        path.moveTo(r.left(), r.bottom());
        // The curve does not reach its control points, so they lie half a height above the frame.
        // At height 40 they are at -20 and the curve peaks near -5, which fills the frame to its
        // top edge; control points at the top edge would leave the upper quarter empty.
        path.cubicTo(r.left(), r.top() - r.height() / 2, r.right(), r.top() - r.height() / 2, r.right(), r.bottom());
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case PartClothes: {
        QPolygon shirt;
        shirt << QPoint(r.left() + 8, r.top()) << QPoint(r.right() - 8, r.top()) << QPoint(r.right(), r.top() + 8)
              << QPoint(r.right() - 6, r.top() + 12) << QPoint(r.right() - 7, r.bottom())
              << QPoint(r.left() + 7, r.bottom()) << QPoint(r.left() + 6, r.top() + 12) << QPoint(r.left(), r.top() + 8);
        p.drawPolygon(shirt);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawLabel(p, r.adjusted(8, 8, -8, 0), f.label, textOn(c), 11, true);
        break;
    }
    case PartPants: {
        // The waistband bridges the gap between the legs: at width 40 they run from x 2 to 19 and
        // from 21 to 37.
        p.drawRect(QRect(r.left() + 2, r.top(), r.width() - 4, 6));
        p.drawRect(QRect(r.left() + 2, r.top(), r.width() / 2 - 3, r.height() - 1));
        p.drawRect(QRect(r.center().x() + 2, r.top(), r.width() / 2 - 4, r.height() - 1));
        break;
    }
    case PartAccessory: {
        // The lenses are a fixed blue, so the frame's colour shows just in the rims and the
        // bridge, through the pen set above.
        p.setBrush(QColor(120, 180, 230));
        p.drawEllipse(QRect(r.left(), r.top(), r.width() / 2 - 2, r.height() - 1));
        p.drawEllipse(QRect(r.center().x() + 2, r.top(), r.width() / 2 - 2, r.height() - 1));
        p.drawLine(r.center().x() - 2, r.top() + 3, r.center().x() + 2, r.top() + 3);
        break;
    }
    }
}

void drawLock(QPainter& p, const QRect& r, const QColor& c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.darker(160), 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. In
    // a 14 x 14 frame its ends come down to y 6, where the body drawn next begins and covers them.
    p.drawArc(QRect(r.left() + 3, r.top() + 1, r.width() - 7, r.height() - 4), 0, 180 * 16);
    p.setPen(c.darker(200));
    p.setBrush(c);
    p.drawRect(QRect(r.left() + 1, r.top() + r.height() / 2 - 1, r.width() - 3, r.height() / 2));
}

void drawRegion(QPainter& p, const Region& region, const QColor& background)
{
    // Region corners are inclusive: left 10 and right 19 make a width of 10.
    QRect r(QPoint(region.left, region.top), QPoint(region.right, region.bottom));
    const QColor onBg = textOn(background);
    switch (region.style) {
    case RegionStyle::Area: {
        // A dark background is lightened and a light one darkened, so the area stands out either
        // way; its caption is then matched to the tint, not to the background.
        QColor tint = isDark(background) ? background.lighter(135) : background.darker(112);
        p.fillRect(r, tint);
        p.setPen(isDark(background) ? background.lighter(220) : background.darker(160));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        drawLabel(p, r.adjusted(3, 1, -3, 0), region.label, textOn(tint), 11, false, Qt::AlignRight | Qt::AlignTop);
        break;
    }
    case RegionStyle::Button:
        // On a dark background the button keeps the background's hue; a light one could not be
        // lightened visibly, so it gets a fixed blue.
        drawButton(p, r, Look::ButtonNormal, region.label, isDark(background) ? background.lighter(170) : QColor(80, 110, 150));
        break;
    case RegionStyle::Field:
        p.fillRect(r, Qt::white);
        p.setPen(QColor(96, 96, 96));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        drawLabel(p, r.adjusted(3, 0, -2, 0), region.label, QColor(150, 150, 150), 11, false, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case RegionStyle::Track:
        // The scroll bars fill their own tracks with (28, 56, 28); the board
        // shows where they go.
        p.fillRect(r, QColor(28, 56, 28));
        p.setPen(QColor(90, 130, 90));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case RegionStyle::Header:
        drawLabel(p, r, region.label, onBg, 12, true);
        break;
    case RegionStyle::Title:
        drawLabel(p, r, region.label, onBg, 40, true);
        break;
    case RegionStyle::Well:
        // Pure black inside, the same as the area cleared to colour 0; the
        // outline lies just outside it.
        p.setPen(isDark(background) ? background.lighter(220) : background.darker(160));
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        p.fillRect(r, Qt::black);
        break;
    case RegionStyle::Pane: {
        // Black, dark blue, red and orange lines all stand out on it.
        const QColor paper(240, 238, 226);
        p.fillRect(r, paper);
        p.setPen(isDark(background) ? background.lighter(220) : background.darker(160));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        drawLabel(p, r.adjusted(3, 1, -3, 0), region.label, paper.darker(160), 11, false, Qt::AlignRight | Qt::AlignTop);
        break;
    }
    }
}

} // namespace

// Unlike labelFont this sets no lower limit, so pixels must be above zero.
QFont gameLabelFont(int pixels, bool bold)
{
    QFont f(gameLabelFontFamily);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage paintFrame(const FrameSpec& f)
{
    // Qt cannot paint on an image without size, so a zero width or height becomes 1. The fill is
    // needed because a new QImage holds undefined pixels.
    QImage img(std::max(f.width, 1), std::max(f.height, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QRect r(0, 0, f.width, f.height);
    const QColor c = rgb(f.colour);
    // The variant means something different for each look: the state for arrows and thumbs, the
    // slice number for slices, the body part for avatars, the corner form for icons, and the value
    // handed on for cards and outlines.
    switch (f.look) {
    case Look::Panel:
        p.fillRect(r, c);
        // Tiny panels stay plain, as an outline would leave hardly any fill: a 3 x 5 dot is a
        // solid block, a 6 x 8 one is outlined.
        if (f.width > 4 && f.height > 4) {
            p.setPen(c.darker(170));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            drawLabel(p, r.adjusted(4, 1, -4, -1), f.label, textOn(c), 11, false, Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    case Look::ButtonNormal:
    case Look::ButtonHover:
    case Look::ButtonPressed:
    case Look::ButtonDisabled:
        drawButton(p, r, f.look, f.label, c);
        break;
    case Look::Mark: {
        p.fillRect(r, c.lighter(115));
        p.setPen(QColor(255, 250, 200));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(c.darker(170));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        // Marks wider than 150 pixels carry the caption at the right; a 111-pixel one has it
        // centred.
        int align = f.width > 150 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter;
        drawLabel(p, r.adjusted(3, 1, -4, -1), f.label, textOn(c.lighter(115)), 12, true, align);
        break;
    }
    case Look::Check: {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(c, 2));
        p.drawLine(QPointF(0.5, f.height * 0.5), QPointF(f.width * 0.4, f.height - 1.0));
        p.drawLine(QPointF(f.width * 0.4, f.height - 1.0), QPointF(f.width - 0.5, 0.5));
        break;
    }
    case Look::Badge: {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QColor(255, 255, 255));
        p.setBrush(c);
        // The half-pixel offsets put the antialiased outline on pixel centres, so it stays sharp
        // and inside the frame.
        p.drawRoundedRect(QRectF(0.5, 0.5, f.width - 1.0, f.height - 1.0), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawLabel(p, r.adjusted(1, 1, -1, -1), f.label, Qt::white, 11, true);
        break;
    }
    case Look::Digit:
        p.fillRect(r, c);
        p.setPen(c.lighter(200));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The digit is white whatever the fill, so the plate's colour has to be dark.
        drawLabel(p, r.adjusted(1, 0, -1, 0), f.label, Qt::white, 12, true);
        break;
    case Look::Icon: {
        // Variant 1: a small mark in the frame's lower right corner, for a
        // frame drawn over the top right of a card.
        const bool corner = f.variant == 1;
        // The corner disc is 11 pixels wide and stops one pixel short of the right and bottom
        // edges, which leaves room for its outline.
        const QRectF disc =
            corner ? QRectF(f.width - 12, f.height - 12, 11, 11) : QRectF(1, 1, f.width - 2, f.height - 2);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::white, corner ? 1 : 2));
        p.setBrush(c);
        p.drawEllipse(disc);
        p.setRenderHint(QPainter::Antialiasing, false);
        const int inset = corner ? 1 : 2;
        drawLabel(p, disc.toAlignedRect().adjusted(inset, inset, -inset, -inset), f.label, Qt::white, corner ? 9 : 16,
                  true);
        break;
    }
    case Look::Slice:
        drawSlice(p, r, c, f.variant);
        break;
    case Look::ArrowUp:
    case Look::ArrowDown:
        drawArrow(p, r, f.look == Look::ArrowUp, c, f.variant);
        break;
    case Look::Thumb:
        drawThumb(p, r, c, f.variant);
        break;
    case Look::Tooltip:
        p.fillRect(r, c);
        p.setPen(isDark(c) ? c.lighter(250) : QColor(60, 60, 60));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        drawLabel(p, r.adjusted(2, 0, -2, 0), f.label, textOn(c), 11, false);
        break;
    case Look::Lock:
        drawLock(p, r, c);
        break;
    case Look::FaceSlot: {
        // The outermost ring is left unfilled, so the gaps between the dashes stay transparent.
        p.fillRect(r.adjusted(1, 1, -1, -1), c.lighter(125));
        QPen pen(c.darker(170));
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    }
    case Look::AvatarPart:
        drawAvatarPart(p, r, f);
        break;
    case Look::Form: {
        // The rows above the body keep alpha 0. Regions still count from the top of the whole
        // frame, not from the body.
        QRect body = r.adjusted(0, f.transparentTop, 0, 0);
        p.fillRect(body, c);
        p.setPen(c.darker(160));
        p.drawRect(body.adjusted(0, 0, -1, -1));
        for (const Region& region : f.regions)
            drawRegion(p, region, c);
        break;
    }
    case Look::Card:
        paintCard(p, r, f.variant);
        break;
    case Look::Outline:
        paintOutline(p, r, c, std::max(f.variant, 1));
        break;
    case Look::FlowerCard:
        paintFlowerCard(p, r, f.variant);
        break;
    }
    // The painter must let go of the image before it is converted and returned; p itself lives
    // until the function ends.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage paintBoard(const Asset& a)
{
    // This format has no transparency, so a board is opaque throughout. Width and height must be
    // above zero, as there is no lower limit here.
    QImage img(a.width, a.height, QImage::Format_RGB32);
    const QColor bg = rgb(a.colour);
    img.fill(bg);
    QPainter p(&img);
    // A gentle diagonal pattern, so that a board is never mistaken for an
    // empty buffer.
    p.setPen(bg.lighter(112));
    // Each line climbs from the bottom edge to the top, moving right by the board's height.
    // Starting one height left of the board covers the upper left corner: at 788 x 572, x runs
    // from -572 to 772.
    for (int x = -a.height; x < a.width; x += 24)
        p.drawLine(x, a.height, x + a.height, 0);
    p.setPen(bg.lighter(170));
    p.drawRect(0, 0, a.width - 1, a.height - 1);
    if (!a.title.empty())
        drawLabel(p, QRect(0, 40, a.width, 70), a.title, textOn(bg), 48, true);
    // Regions come last and in list order, so they cover the pattern and the title, and a later
    // one covers an earlier one.
    for (const Region& region : a.regions)
        drawRegion(p, region, bg);
    p.end();
    return img;
}

} // namespace mkassets
