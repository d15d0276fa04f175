/*
 * Turns catalogue entries into arrays of 0xRRGGBB pixels by drawing on a QImage. Pictures start
 * from a flat fill or a labelled board and receive their pieces in list order, so later pieces
 * cover earlier ones. Textures start black and are drawn by the branch for their kind. Both end in
 * the same conversion, and the two ball kinds share one colour table, so a ball keeps its colour
 * in either form.
 */
#include "tools/mkbilliards/billiards_painting.h"

#include "tools/mkassets/painting.h"

#include <QFont>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace mkbilliards {

namespace {

// Splits 0xRRGGBB into channels: 0xF0C818 becomes 240, 200, 24.
QColor rgb(unsigned c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

Pixels fromImage(const QImage& source)
{
    // Format_RGB32 gives one 32-bit QRgb per pixel, which the cast of the scan lines below depends
    // on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Pixels out;
    out.width = image.width();
    out.height = image.height();
    out.rgb.resize(std::size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            // Drops the alpha byte, leaving 0xRRGGBB; rows follow each other from the top without
            // padding.
            out.rgb[std::size_t(y) * out.width + x] = row[x] & 0xFFFFFF;
        }
    }
    return out;
}

QFont font(int pixels, bool bold = true)
{
    QFont f(mkassets::labelFontFamily);
    // Small textures can ask for too little: a Combo texture 8 high requests 4 pixels and gets 6.
    f.setPixelSize(std::max(pixels, 6));
    f.setBold(bold);
    return f;
}

// A masked pair's halves: the shape on black, or black in the shape and white around it.
void putMasked(QImage& target, int x0, int y0, const QImage& piece, PieceMode mode)
{
    for (int y = 0; y < piece.height(); ++y) {
        for (int x = 0; x < piece.width(); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            // A piece may hang over the picture's edge; the part outside is dropped, since
            // setPixel needs valid coordinates.
            if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) {
                continue;
            }
            const QRgb p = piece.pixel(x, y);
            // Both halves use the same threshold so that they match: alpha 127 gives black in the
            // image and white in the mask, alpha 128 gives the colour and black. Uncovered pixels
            // are written too, so the piece's whole rectangle replaces the background.
            const bool covered = qAlpha(p) >= 128;
            QRgb out;
            if (mode == PieceMode::Mask) {
                out = covered ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            } else {
                out = covered ? qRgb(qRed(p), qGreen(p), qBlue(p)) : qRgb(0, 0, 0);
            }
            target.setPixel(tx, ty, out);
        }
    }
}

QString numberText(int n) { return QString::number(n); }

} // namespace

unsigned ballColour(int index)
{
    // Ball 2 is red, so that the carom games' white, yellow and red are
    // balls 0, 1 and 2; the pocket games read their numbers.
    static const unsigned colours[16] = {0xF4F4EC, 0xF0C818, 0xD02018, 0x1838C0, 0x6A2A90, 0xF07818, 0x18803A, 0x8A2A1A,
                                         0x101010, 0xF0C818, 0xD02018, 0x1838C0, 0x6A2A90, 0xF07818, 0x18803A, 0x8A2A1A};
    // The mask keeps the index inside the table: 16 gives entry 0. Entries 9 to 15 repeat the
    // colours of 1 to 7; the painters set those balls apart with white.
    return colours[index & 15];
}

Pixels paintPicture(const PictureSpec& spec)
{
    mkassets::Asset board;
    board.width = spec.width;
    board.height = spec.height;
    board.colour = spec.background;
    board.title = spec.title;
    board.regions = spec.regions;
    QImage image = (spec.regions.empty() && spec.title.empty())
                       ? [&] {
                             QImage plain(spec.width, spec.height, QImage::Format_RGB32);
                             plain.fill(rgb(spec.background));
                             return plain;
                         }()
                       : mkassets::paintBoard(board);
    for (const Piece& piece : spec.pieces) {
        const QImage drawn = mkassets::paintFrame(piece.frame);
        if (piece.mode == PieceMode::Opaque) {
            // This painter ends with the block, before a later masked piece writes pixels directly
            // or the image is converted.
            QPainter p(&image);
            p.drawImage(piece.x, piece.y, drawn);
        } else {
            putMasked(image, piece.x, piece.y, drawn, piece.mode);
        }
    }
    return fromImage(image);
}

Pixels paintTexture(const TextureSpec& t)
{
    QImage image(t.width, t.height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and kinds such as HitPoint and Combo draw only their
    // shapes and rely on this black.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (t.kind) {
    case TextureKind::BallSphere: {
        // u runs around the ball, v from pole to pole: a band of the ball's
        // colour (white above and below for the striped balls 9..15) with
        // its number twice on the equator, so that rolling shows.
        const int n = t.variant;
        const QColor colour = rgb(ballColour(n));
        const bool striped = n >= 9;
        image.fill(striped ? QColor(244, 244, 236) : colour);
        if (striped) {
            p.fillRect(0, t.height / 4, t.width, t.height / 2, colour);
        }
        if (n > 0) {
            for (int k = 0; k < 2; ++k) {
                // The centres lie half a turn apart, at 32 and 96 for a width of 128. The disc
                // stays 24 pixels wide whatever the texture's size.
                const QRectF disc(t.width / 4.0 + k * t.width / 2.0 - 12, t.height / 2.0 - 12, 24, 24);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(250, 250, 240));
                p.drawEllipse(disc);
                p.setPen(Qt::black);
                p.setFont(font(14));
                p.drawText(disc, Qt::AlignCenter, numberText(n));
            }
        } else {
            // The cue ball's red spots.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            for (int k = 0; k < 4; ++k) {
                // The half step keeps the spots off the seam where u wraps: a width of 128 puts
                // them at 16, 48, 80 and 112.
                p.drawEllipse(QPointF(t.width * (k + 0.5) / 4.0, t.height / 2.0), 3, 3);
            }
        }
        break;
    }
    case TextureKind::Gloss: {
        // Black adds nothing; the white spot is the highlight.
        QRadialGradient g(QPointF(t.width * 0.35, t.height * 0.3), t.width * 0.25);
        g.setColorAt(0, QColor(255, 255, 255));
        // Beyond its radius the gradient holds this last colour, so the rest stays black.
        g.setColorAt(1, QColor(0, 0, 0));
        p.fillRect(image.rect(), g);
        break;
    }
    case TextureKind::BallPicture: {
        // The ball seen from the cue: a disc on black (black is the colour key).
        const int n = t.variant;
        const QColor colour = rgb(ballColour(n));
        const QRectF disc(4, 4, t.width - 8, t.height - 8);
        QRadialGradient g(QPointF(t.width * 0.38, t.height * 0.36), t.width * 0.6);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour.darker(150));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(disc);
        if (n >= 9) {
            p.setBrush(QColor(244, 244, 236));
            // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The
            // chords span 30 to 150 and 210 to 330 degrees, so the white caps begin half a radius
            // above and below the centre.
            p.drawChord(disc, 30 * 16, 120 * 16);
            p.drawChord(disc, 210 * 16, 120 * 16);
        }
        if (n > 0) {
            p.setBrush(QColor(250, 250, 240));
            p.drawEllipse(QPointF(t.width / 2.0, t.height / 2.0), 18, 18);
            p.setPen(QColor(10, 10, 10));
            p.setFont(font(22));
            p.drawText(QRectF(0, 0, t.width, t.height), Qt::AlignCenter, numberText(n));
        }
        break;
    }
    case TextureKind::Cue: {
        // v along the cue, tip (0) to butt (1): tip, ferrule, shaft, a band
        // by level, butt.
        p.setRenderHint(QPainter::Antialiasing, false);
        image.fill(QColor(214, 186, 130));
        p.fillRect(0, 0, t.width, 2, QColor(40, 80, 160));
        p.fillRect(0, 2, t.width, 2, QColor(245, 245, 240));
        // Steps of 36 degrees give variants 0 to 9 distinct hues, such as 108 for variant 3;
        // variant 10 would wrap to 0.
        const QColor band = QColor::fromHsv((t.variant * 36) % 360, 200, 200);
        p.fillRect(0, t.height / 2, t.width, t.height / 8, band);
        // Subtracting the start carries the butt to the last row despite integer division: height
        // 100 gives 62 + 38, where 100 * 3 / 8 would give only 37.
        p.fillRect(0, t.height * 5 / 8, t.width, t.height - t.height * 5 / 8, QColor(60, 30, 16));
        break;
    }
    case TextureKind::Shadow: {
        // Multiplied into the frame: white leaves the cloth, grey darkens it.
        image.fill(Qt::white);
        QRadialGradient g(QPointF(t.width / 2.0, t.height / 2.0), t.width / 2.0);
        g.setColorAt(0, QColor(70, 70, 70));
        g.setColorAt(0.7, QColor(150, 150, 150));
        g.setColorAt(1, QColor(255, 255, 255));
        p.fillRect(image.rect(), g);
        break;
    }
    case TextureKind::Chalk:
        image.fill(QColor(40, 90, 200));
        p.fillRect(0, t.height / 2, t.width, t.height / 2, QColor(90, 140, 240));
        p.setPen(QColor(250, 250, 250));
        p.drawRect(1, 1, t.width - 3, t.height / 2 - 3);
        break;
    case TextureKind::HitPoint:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 20, 20));
        p.drawEllipse(QRectF(1, 1, t.width - 2, t.height - 2));
        break;
    case TextureKind::Combo: {
        // Cells k = 0..10 of 0.06388 of the width each (10 stands for a
        // leading zero: left blank), then the word over the last 0.3.
        p.setFont(font(t.height - 4));
        p.setPen(QColor(255, 210, 40));
        for (int k = 0; k <= 9; ++k) {
            // For a width of 256 a cell is about 16.4 wide: digit 9 ends near 163.5 and the blank
            // cell near 179.9, about where the word starts.
            const double left = k * 0.06388 * t.width, right = (k + 1) * 0.06388 * t.width;
            p.drawText(QRectF(left, 0, right - left, t.height), Qt::AlignCenter, numberText(k));
        }
        p.setFont(font(t.height / 2 + 2));
        p.drawText(QRectF(0.7 * t.width, 0, 0.3 * t.width, t.height), Qt::AlignCenter, "COMBO");
        break;
    }
    case TextureKind::Surface: {
        const QColor c = rgb(t.colour);
        image.fill(c);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The label only selects a pattern and is not written on the texture; one that matches no
        // branch leaves the plain colour.
        if (t.label == "cloth") {
            // A fine weave, so that the cloth is never one flat colour.
            for (int y = 0; y < t.height; y += 2) {
                // The start alternates between 0 and 1 on successive drawn rows, which staggers
                // the lighter pixels.
                for (int x = (y / 2) % 2; x < t.width; x += 2) {
                    image.setPixel(x, y, c.lighter(108).rgb());
                }
            }
        } else if (t.label == "rail" || t.label == "floor") {
            p.setPen(c.darker(125));
            for (int y = 3; y < t.height; y += 9) {
                p.drawLine(0, y, t.width, y + 2);
            }
        } else if (t.label == "wall") {
            p.setPen(c.lighter(115));
            for (int x = 0; x < t.width; x += 16) {
                p.drawLine(x, 0, x, t.height);
            }
        }
        break;
    }
    }
    // Painting has to be finished before the image is read for conversion.
    p.end();
    return fromImage(image);
}

} // namespace mkbilliards
