#pragma once
// `paintBackground` and `paintTitles`: the installer window's colour bands
// and title lines from the setup file, read afresh on every paint.
#include "setup/config/install_state.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <filesystem>
#include <vector>

class QPainter;
class QRect;

namespace setup {

// Paints the [Color] line named by Default Color over `client`; false (and
// nothing painted) when that line is empty, so the caller fills black.
bool paintBackground(QPainter& painter, const QRect& client, const std::filesystem::path& setupFile);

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
std::vector<TitleDraw> titleDraws(const InstallState& state, QSize screen);
void paintTitles(QPainter& painter, const InstallState& state, QSize screen);

// The font of a face name of the setup file ("굴림" and "궁서" map to the
// Korean fonts the suite installs), height in pixels.
QFont titleFont(const QString& face, int height, bool italic);

} // namespace setup
