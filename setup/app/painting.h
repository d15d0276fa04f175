#pragma once
// `paintBackground` and `paintTitles`: the installer window's colour bands
// and title lines from the setup file. The file is read once, as the window
// is made: a run from the launcher's download folder takes its set away
// before its last box, and the window still paints itself while that box
// is up.
#include "setup/config/comma_line.h"
#include "setup/config/install_state.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class QPainter;
class QRect;

namespace setup {

// What the window paints, as the setup file gives it.
struct WindowLook {
    // The [Color] line named by Default Color; nothing when that line is empty.
    std::optional<ColourLine> background;
    // [Title] Count (0: the default banner) and its lines that are drawn.
    uint32_t titleCount = 0;
    std::vector<TitleLine> titles;
};
WindowLook readWindowLook(const std::filesystem::path& setupFile);

// Paints the background over `client`; false (and nothing painted) when
// the look has none, so the caller fills black.
bool paintBackground(QPainter& painter, const QRect& client, const WindowLook& look);

// One text drawn by paintTitles: its shadow first, in black, when it has
// one, then the text in its colour.
struct TitleDraw {
    QString text;
    QFont font;
    QPoint at;          // top-left of the text
    QColor colour;
    bool shadow;
    QPoint shadowAt;
};

// The texts of [Title] (or the default banner when Count is 0) for a
// screen of that size; each line starts below the last by its text height.
std::vector<TitleDraw> titleDraws(const InstallState& state, const WindowLook& look, QSize screen);
void paintTitles(QPainter& painter, const InstallState& state, const WindowLook& look, QSize screen);

// The font of a face name of the setup file ("굴림" and "궁서" map to the
// Korean fonts the suite installs), height in pixels.
QFont titleFont(const QString& face, int height, bool italic);

} // namespace setup
