#include "platform/surface/text.h"

#include "platform/encoding/cp949.h"
#include "platform/surface/service_call.h"
#include "platform/surface/surface_image.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>


namespace plat {

// The pixels a line of text covers when it is drawn, as offsets from where
// it is drawn. The glyphs are never smoothed, so drawing the line again in
// any colour sets exactly these pixels to that colour: a line drawn again
// and again (the chat over the billiards table, every frame) is stamped
// instead of laid out and painted each time.
struct TextStamp {
    std::vector<std::pair<int16_t, int16_t>> covered;
};

struct FontObject {
    QFont font;
    int32_t requestedHeight = 0;
    int32_t requestedWidth = 0;
    // The stamps of the lines drawn with this font on 32-bit pictures, by
    // their CP949 bytes.
    std::unordered_map<std::string, TextStamp> stamps;
};

namespace {

// Fonts need the toolkit's GUI application. Programs make it (as a widget
// application) before their first font; code that has none yet, such as a
// tool or a unit test, gets a GUI application made here on first use. When a
// non-GUI application already exists, text quietly draws nothing.
bool guiReady()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "surface";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString toQString(std::string_view cp949)
{
    const std::string utf8 = cp949ToUtf8(cp949);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The coding face's zero carries a dot that the bold face, at the sizes the
// programs use, fills out to a bar: the digit reads as an 8 or struck out
// ("30,000,000"). In that face each zero comes from the plain face of the
// same family instead, centred in the zero's own cell, so the fixed pitch
// and every other glyph stay.
constexpr const char* plainZeroFamily = "NanumGothic";

bool zeroNeedsPlainFace(const QFont& font, const QString& text)
{
    return font.family() == QLatin1String("NanumGothicCoding") && font.weight() >= QFont::DemiBold &&
           text.contains(QLatin1Char('0'));
}

void paintLine(QPainter& painter, const QFont& font, QPoint baseline, const QString& text)
{
    if (!zeroNeedsPlainFace(font, text)) {
        painter.drawText(baseline, text);
        return;
    }
    QString others = text;
    others.replace(QLatin1Char('0'), QLatin1Char(' '));  // same advance in a fixed-pitch face
    painter.drawText(baseline, others);
    QFont zeroFont(font);
    zeroFont.setFamily(QString::fromLatin1(plainZeroFamily));
    zeroFont.setFamilies({QString::fromLatin1(plainZeroFamily)});
    const QFontMetrics metrics(font);
    const int inset = (metrics.horizontalAdvance(QLatin1Char('0')) -
                       QFontMetrics(zeroFont).horizontalAdvance(QLatin1Char('0'))) / 2;
    painter.setFont(zeroFont);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('0'))
            painter.drawText(QPoint(baseline.x() + metrics.horizontalAdvance(text.left(i)) + inset, baseline.y()),
                             QStringLiteral("0"));
    painter.setFont(font);
}

} // namespace

std::string fontFamilyFor(std::string_view faceUtf8)
{
    static const char* const gulimFaces[] = {"굴림체", "굴림", "GulimChe", "Gulim"};
    for (const char* face : gulimFaces)
        if (faceUtf8 == face)
            return "NanumGothicCoding";
    if (faceUtf8.empty())
        return "NanumGothicCoding";
    return std::string(faceUtf8);
}

HFONT createFont(int32_t height, int32_t width, int32_t weight, std::string_view faceCp949)
{
    auto* object = new FontObject;
    object->requestedHeight = height;
    object->requestedWidth = width;
    if (!guiReady())
        return object;
    const std::string family = fontFamilyFor(cp949ToUtf8(faceCp949));
    QFont& f = object->font;
    f.setFamily(QString::fromStdString(family));
    // A positive or negative logical height both ask for that many pixels;
    // 0 means the default size.
    int32_t pixels = height < 0 ? -height : height;
    f.setPixelSize(std::clamp(pixels == 0 ? 12 : pixels, 1, 1024));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    if (width > 0) {
        // An explicit character width stretches or narrows the face.
        const int natural = QFontMetrics(f).horizontalAdvance(QLatin1Char('0'));
        if (natural > 0 && natural != width)
            f.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    }
    return object;
}

void deleteFont(HFONT font) { delete font; }

int32_t fontRequestedHeight(HFONT font) { return font ? font->requestedHeight : 0; }

int32_t fontRequestedWidth(HFONT font) { return font ? font->requestedWidth : 0; }

int32_t fontLineHeight(HFONT font)
{
    ServiceCall call;
    if (!font || !guiReady())
        return 0;
    return QFontMetrics(font->font).height();
}

HFONT stockFont()
{
    static HFONT font = createFont(12, 0, FW_NORMAL, "Gulim");
    return font;
}

TextSize textExtent(HFONT font, std::string_view textCp949)
{
    ServiceCall call;
    if (!font || !guiReady())
        return {};
    const QFontMetrics metrics(font->font);
    return {metrics.horizontalAdvance(toQString(textCp949)), metrics.height()};
}

namespace {

// Lines a font keeps stamps of; beyond that its stamps start again.
constexpr std::size_t maxStampsPerFont = 256;

// The stamp of a line: drawn once in white on a black scratch picture with
// room all round. Null when a pixel came out neither black nor white (a
// smoothed glyph): such a line is always painted.
const TextStamp* stampOf(FontObject& font, const QString& text, std::string_view textCp949)
{
    const std::string key(textCp949);
    if (auto it = font.stamps.find(key); it != font.stamps.end())
        return it->second.covered.empty() ? nullptr : &it->second;
    const QFontMetrics metrics(font.font);
    const int margin = 2 * metrics.height() + metrics.maxWidth();
    QImage scratch(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin, QImage::Format_RGB32);
    scratch.fill(0xFF000000u);
    {
        QPainter painter(&scratch);
        painter.setFont(font.font);
        painter.setPen(QColor(255, 255, 255));
        paintLine(painter, font.font, QPoint(margin, margin + metrics.ascent()), text);
    }
    TextStamp stamp;
    bool smoothed = false;
    for (int row = 0; row < scratch.height() && !smoothed; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(scratch.constScanLine(row));
        for (int col = 0; col < scratch.width(); ++col) {
            const uint32_t p = line[col] & 0x00FFFFFFu;
            if (p == 0x00FFFFFFu) {
                stamp.covered.emplace_back(int16_t(col - margin), int16_t(row - margin));
            } else if (p != 0) {
                smoothed = true;
                break;
            }
        }
    }
    if (smoothed)
        stamp.covered.clear();
    if (font.stamps.size() >= maxStampsPerFont)
        font.stamps.clear();
    TextStamp& kept = font.stamps[key];
    kept = std::move(stamp);
    return kept.covered.empty() ? nullptr : &kept;
}

} // namespace

void textOutOnPixels32(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, HFONT font, COLORREF colour,
                       int32_t x, int32_t y, std::string_view textCp949)
{
    if (!pixels || width <= 0 || height <= 0 || pitch < width || !font || textCp949.empty() || !guiReady())
        return;
    // A line drawn before: its pixels in the colour, the top byte 0.
    if (auto it = font->stamps.find(std::string(textCp949)); it != font->stamps.end() && !it->second.covered.empty()) {
        const uint32_t c = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
        for (const auto& [dx, dy] : it->second.covered) {
            const int32_t px = x + dx, py = y + dy;
            if (px >= 0 && px < width && py >= 0 && py < height)
                pixels[static_cast<std::ptrdiff_t>(py) * pitch + px] = c;
        }
        return;
    }
    QImage image(reinterpret_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(pitch) * 4,
                 QImage::Format_RGB32);
    const QString text = toQString(textCp949);
    const QFontMetrics metrics(font->font);
    {
        QPainter painter(&image);
        painter.setFont(font->font);
        painter.setPen(toQColor(colour));
        paintLine(painter, font->font, QPoint(x, y + metrics.ascent()), text);
    }
    // The toolkit writes an opaque top byte; the pictures keep theirs 0. The
    // rows of the line whole: cheaper than measuring the text first.
    const int32_t top = std::max(y, 0), bottom = std::min(y + metrics.height(), height);
    for (int32_t row = top; row < bottom; ++row) {
        uint32_t* line = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int32_t col = 0; col < width; ++col)
            line[col] &= 0x00FFFFFFu;
    }
    // The next drawing of this line is a stamp.
    stampOf(*font, text, textCp949);
}

struct TextPainter::Impl {
    QImage image;
};

TextPainter::TextPainter(const SurfaceView& target)
    : target_(target), font_(stockFont()), impl_(std::make_unique<Impl>())
{
    ServiceCall call;
    impl_->image = surfaceImage(target_);
}

TextPainter::~TextPainter() = default;

void TextPainter::restart(const SurfaceView& target)
{
    ServiceCall call;
    target_ = target;
    font_ = stockFont();
    textColour_ = RGB(0, 0, 0);
    bkColour_ = RGB(255, 255, 255);
    bkMode_ = OPAQUE;
    clipped_ = false;
    clip_ = Rect{};
    impl_->image = surfaceImage(target_);
}

HFONT TextPainter::selectFont(HFONT font)
{
    if (!font)
        return nullptr;
    HFONT earlier = font_;
    font_ = font;
    return earlier;
}

COLORREF TextPainter::setTextColor(COLORREF colour)
{
    COLORREF earlier = textColour_;
    textColour_ = colour;
    return earlier;
}

COLORREF TextPainter::setBkColor(COLORREF colour)
{
    COLORREF earlier = bkColour_;
    bkColour_ = colour;
    return earlier;
}

int TextPainter::setBkMode(int mode)
{
    int earlier = bkMode_;
    if (mode == TRANSPARENT || mode == OPAQUE)
        bkMode_ = mode;
    return earlier;
}

void TextPainter::setClipRect(const Rect& clip)
{
    clip_ = clip;
    clipped_ = true;
}

void TextPainter::clearClipRect() { clipped_ = false; }

TextSize TextPainter::textExtent(std::string_view textCp949) const { return plat::textExtent(font_, textCp949); }

namespace {

struct LaidLine {
    QString text;
    int width = 0;
};

// Breaks one paragraph at blanks so that each line fits `limit` pixels; a
// word longer than the line is broken between characters.
void wrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int limit, std::vector<LaidLine>& out)
{
    if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= limit) {
        out.push_back({paragraph, metrics.horizontalAdvance(paragraph)});
        return;
    }
    QString line;
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    while (i < n) {
        // Next word with the blanks before it.
        qsizetype start = i;
        while (i < n && paragraph[i] == QLatin1Char(' '))
            ++i;
        while (i < n && paragraph[i] != QLatin1Char(' '))
            ++i;
        QString piece = paragraph.mid(start, i - start);
        if (metrics.horizontalAdvance(line + piece) <= limit) {
            line += piece;
            continue;
        }
        if (!line.isEmpty()) {
            out.push_back({line, metrics.horizontalAdvance(line)});
            line.clear();
            while (!piece.isEmpty() && piece[0] == QLatin1Char(' '))
                piece.remove(0, 1);
        }
        // The word alone may still be too long: cut it by characters.
        while (!piece.isEmpty() && metrics.horizontalAdvance(piece) > limit) {
            qsizetype take = 1;
            while (take < piece.size() && metrics.horizontalAdvance(piece.left(take + 1)) <= limit)
                ++take;
            if (take < piece.size() && piece[take - 1].isHighSurrogate())
                ++take;
            out.push_back({piece.left(take), metrics.horizontalAdvance(piece.left(take))});
            piece.remove(0, take);
        }
        line = piece;
    }
    if (!line.isEmpty())
        out.push_back({line, metrics.horizontalAdvance(line)});
}

} // namespace

void TextPainter::textOut(int32_t x, int32_t y, std::string_view textCp949)
{
    ServiceCall call;
    if (impl_->image.isNull() || !font_ || !guiReady())
        return;
    const QString text = toQString(textCp949);
    const QFontMetrics metrics(font_->font);
    QPainter painter(&impl_->image);
    if (clipped_)
        painter.setClipRect(toQRect(clip_));
    if (bkMode_ == OPAQUE)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), toQColor(bkColour_));
    painter.setFont(font_->font);
    painter.setPen(toQColor(textColour_));
    paintLine(painter, font_->font, QPoint(x, y + metrics.ascent()), text);
}

int32_t TextPainter::drawText(std::string_view textCp949, Rect& rect, uint32_t format)
{
    ServiceCall call;
    if (!font_ || !guiReady())
        return 0;
    const QFontMetrics metrics(font_->font);
    const int lineHeight = metrics.height();
    const int boxWidth = rect.right - rect.left;
    QString text = toQString(textCp949);

    std::vector<LaidLine> lines;
    if (format & DT_SINGLELINE) {
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        lines.push_back({text, metrics.horizontalAdvance(text)});
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (const QString& paragraph : paragraphs) {
            if (format & DT_WORDBREAK)
                wrapParagraph(paragraph, metrics, std::max(boxWidth, 1), lines);
            else
                lines.push_back({paragraph, metrics.horizontalAdvance(paragraph)});
        }
    }
    const int32_t totalHeight = int32_t(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const LaidLine& line : lines)
            widest = std::max(widest, line.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + totalHeight;
        return totalHeight;
    }
    if (impl_->image.isNull())
        return totalHeight;

    int32_t y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }

    QPainter painter(&impl_->image);
    QRect clip = impl_->image.rect();
    if (clipped_)
        clip &= toQRect(clip_);
    if (!(format & DT_NOCLIP))
        clip &= toQRect(rect);
    if (clip.isEmpty())
        return totalHeight;
    painter.setClipRect(clip);
    painter.setFont(font_->font);
    painter.setPen(toQColor(textColour_));
    for (const LaidLine& line : lines) {
        int32_t x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        if (bkMode_ == OPAQUE)
            painter.fillRect(QRect(x, y, line.width, lineHeight), toQColor(bkColour_));
        paintLine(painter, font_->font, QPoint(x, y + metrics.ascent()), line.text);
        y += lineHeight;
    }
    return totalHeight;
}

} // namespace plat
