/*
 * Turns the setup file's look into fills and text on the window. readWindowLook reads the file
 * once into a WindowLook, and the paint functions work from that alone, so a repaint needs no
 * file. titleDraws settles text, font, place and colour without a painter, and paintTitles only
 * carries its list out.
 */
#include "setup/app/painting.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"
#include "setup/config/background.h"
#include "setup/config/comma_line.h"
#include "setup/config/setup_file.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace setup {
namespace {

using plat::fromCp949;

} // namespace

WindowLook readWindowLook(const std::filesystem::path& setupFile)
{
    WindowLook look;
    readInt(setupFile, keys::colourCount);  // read, not used
    const uint32_t number = readInt(setupFile, keys::defaultColour);
    const std::string line = readListLine(setupFile, keys::colourCount.section, number, colourLineBuffer);
    if (!line.empty())
        look.background = parseColourLine(line);
    // The count is kept as the file gives it, even when lines that do not parse are left out. With
    // a count of 2 and no usable line nothing is drawn, since the default banner asks for a count
    // of 0.
    look.titleCount = readInt(setupFile, keys::titleCount);
    for (uint32_t i = 1; i <= look.titleCount; ++i) {
        if (auto title = parseTitleLine(readListLine(setupFile, keys::titleCount.section, i, titleLineBuffer)))
            look.titles.push_back(*title);
    }
    return look;
}

bool paintBackground(QPainter& painter, const QRect& client, const WindowLook& look)
{
    if (!look.background)
        return false;
    // The bands are laid out for a height counted from 0, then moved down to the client's top.
    for (const Band& band : backgroundFills(*look.background, client.height()))
        painter.fillRect(QRect(client.left(), client.top() + band.top, client.width(), band.height),
                         QColor(band.colour.red, band.colour.green, band.colour.blue));
    return true;
}

QFont titleFont(const QString& face, int height, bool italic)
{
    // A face that is not mapped below goes to Qt under its own name.
    QString family = face;
    if (face == QString::fromUtf8("굴림") || face == QString::fromUtf8("굴림체"))
        family = "NanumGothicCoding";
    else if (face == QString::fromUtf8("궁서") || face == QString::fromUtf8("궁서체"))
        family = "NanumMyeongjo";
    QFont font(family);
    // Qt takes no pixel size of 0 or less, so such a height becomes 1; 5000 would become 2000.
    font.setPixelSize(height > 0 ? std::min(height, 2000) : 1);
    font.setItalic(italic);
    return font;
}

std::vector<TitleDraw> titleDraws(const InstallState& state, const WindowLook& look, QSize screen)
{
    std::vector<TitleDraw> draws;
    if (look.titleCount == 0) {
        // All sizes follow the screen, in whole numbers: 1024 x 768 gives a font of 38 pixels at
        // (68, 51) with its shadow at (71, 53).
        const int v = screen.height(), h = screen.width();
        TitleDraw banner;
        banner.text = fromCp949(state.productName + " " + state.versionText + plat::cp949(" 설치"));
        banner.font = titleFont(QString::fromUtf8("궁서"), v / 20, true);
        banner.at = QPoint(h / 15, v / 15);
        banner.colour = Qt::white;
        banner.shadow = true;
        banner.shadowAt = QPoint(h / 15 + (h / 15) / 20, v / 15 + (v / 15) / 20);
        draws.push_back(banner);
        return draws;
    }
    int y = 20;
    for (const TitleLine& line : look.titles) {
        TitleDraw draw;
        draw.text = fromCp949(line.text);
        draw.font = titleFont(fromCp949(line.face), line.height, false);
        draw.at = QPoint(20, y);
        draw.colour = QColor(line.colour.red, line.colour.green, line.colour.blue);
        draw.shadow = line.shadow;
        draw.shadowAt = QPoint(23, y + 3);
        draws.push_back(draw);
        // The step is the font's real line height, not the height asked for: after a first line at
        // y 20 whose font measures 30, the second starts at y 50.
        y += QFontMetrics(draw.font).height();
    }
    return draws;
}

void paintTitles(QPainter& painter, const InstallState& state, const WindowLook& look, QSize screen)
{
    for (const TitleDraw& draw : titleDraws(state, look, screen)) {
        painter.setFont(draw.font);
        // The 1 x 1 rectangles below only mark the top-left corner; with TextDontClip the text
        // runs on past them.
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
        if (draw.shadow) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(draw.shadowAt, QSize(1, 1)), flags, draw.text);
        }
        painter.setPen(draw.colour);
        painter.drawText(QRect(draw.at, QSize(1, 1)), flags, draw.text);
    }
}

} // namespace setup
