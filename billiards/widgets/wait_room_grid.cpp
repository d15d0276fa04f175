/*
 * Keeps the state of 72 rooms and paints them as a paged grid of picture cells or as a list of the
 * occupied ones, and adds a scroll bar drawn from a picture. Painting and hit testing in the grid
 * share one walk, forEachPlaced, so a click is matched against the same rectangles that were
 * drawn. Room data, layout, geometry and the room picture have to be set before a draw shows
 * anything useful. The scroll bar takes its mouse input inside its own draw call; its value is not
 * connected to the grid here, so the caller has to pass it on.
 */
#include "billiards/widgets/wait_room_grid.h"

#include "billiards/assets/pvk_image.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cmath>

namespace billiards {

namespace {

constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kGrey = plat::RGB(155, 155, 155);
constexpr plat::COLORREF kYellow = plat::RGB(255, 255, 0);

// Both far edges count as inside: x = 10 with w = 5 accepts 10 to 15, six columns.
bool insideInclusive(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// The frame of a grid cell in the room picture by state, and under the mouse.
int32_t frameOf(int32_t state, bool hover)
{
    switch (state) {
    case CRoomCell::StateEmpty:
        return hover ? 1 : 0;
    case CRoomCell::StateWaiting:
        return hover ? 3 : 2;
    case CRoomCell::StatePlaying:
        return hover ? 5 : 4;
    // States are stored unchecked by waitRoomGridSetState, so an unknown one falls back to the
    // plain empty frame, with no hover look.
    default:
        return 0;
    }
}

} // namespace

CRoomCell::CRoomCell() : font_(plat::createFont(12, 6, 500, plat::cp949("굴림체"))) { reset(); }

// Each cell owns its font handle; the class forbids copying, so no handle is deleted twice.
CRoomCell::~CRoomCell() { plat::deleteFont(font_); }

void CRoomCell::reset()
{
    title.clear();
    names.fill(std::string());
    values1.fill(-1);
    values2.fill(-1);
    values3.fill(0);
    number = 0;
    players = 0;
    password = 0;
    state = StateEmpty;
}

void CRoomCell::setTitle(const std::string& text)
{
    // With the whole size as the limit, this measures the text in complete characters, so half a
    // character at its end is dropped even from a short title.
    const size_t whole = plat::cp949FitLength(text.data(), text.size(), text.size());
    if (whole <= kTitleBytes) {
        title = text.substr(0, whole);
        return;
    }
    // 17 bytes and three dots fill the 20-byte limit exactly: a 24-byte ASCII title keeps bytes 0
    // to 16. A double-byte character straddling the cut is left out, giving 19 bytes.
    title = text.substr(0, plat::cp949FitLength(text.data(), text.size(), 17)) + "...";
}

void CRoomCell::draw(plat::PictureCanvas& dc, const plat::PictureView& roomPicture, const plat::PictureView& digits,
                     int32_t x, int32_t y, int32_t w, int32_t h, bool hover) const
{
    // The old font is put back before returning, so the canvas is not left holding a handle that
    // this cell's destructor deletes.
    plat::HFONT previous = dc.selectFont(font_);
    if (mode == 0) {
        // Frames lie side by side, frameStep apart: a waiting room under the mouse is frame 3, cut
        // at imageX + 3 * frameStep.
        dc.blit(x, y, w, h, roomPicture, imageX + frameOf(state, hover) * frameStep, imageY);
        if (number > 0) {
            // Digits from the right: the last at (x + 14, y + 8), 11 pixels apart.
            int32_t n = number;
            // For number 72 the 2 is drawn at x + 14 from source column 22, then the 7 at x + 3
            // from column 77. A number of 0 draws no digit.
            for (int32_t at = x + 14; n > 0; at -= 11, n /= 10)
                dc.blit(at, y + 8, 11, 12, digits, (n % 10) * 11, 0);
        }
        if (state != StateEmpty) {
            dc.setTextColor(state == StateWaiting ? kWhite : kGrey);
            dc.textOut(x + 28, y + 9, title);
            if (players != 0) {
                dc.textOut(x + 28, y + 30, std::to_string(players) + "/" + std::to_string(maxPlayers));
                const int32_t maskX = password ? 57 : 38;
                const int32_t imageX = password ? 19 : 0;
                // The mask goes first with And to clear the icon's shape from the cell, then the
                // image is added with Or; the reverse order would mask the icon itself.
                dc.blit(x + 5, y + 26, 19, 17, digits, maskX, 13, plat::RasterOp::And);
                dc.blit(x + 5, y + 26, 19, 17, digits, imageX, 13, plat::RasterOp::Or);
            }
        }
    } else {
        dc.setTextColor(hover ? kWhite : kYellow);
        dc.blit(x, y, w, h, roomPicture, imageX, 0);
        dc.textOut(x, y + 2, std::to_string(number));
        dc.textOut(x + 15, y + 2, title);
        // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        dc.textOut(x + 200, y + 2, "(" + std::to_string(players) + "/4)");
        SUITE_GCC_FALSE_ALARM_END
        const char* stateText = state == StateEmpty ? "빈  방" : state == StateWaiting ? "대기중" : "게임중";
        dc.textOut(x + 250, y + 2, plat::cp949(stateText));
    }
    dc.selectFont(previous);
}

CWaitRoomGrid::CWaitRoomGrid() : font_(plat::createFont(12, 6, 100, plat::cp949("굴림체")))
{
    waitRoomGridResetAll();
    for (CRoomCell& c : cells_) {
        c.maxPlayers = 4;
        c.mode = 1;
    }
}

CWaitRoomGrid::~CWaitRoomGrid() { plat::deleteFont(font_); }

bool CWaitRoomGrid::check(int32_t index)
{
    if (index >= 0 && index < kCells)
        return true;
    // Successful calls do not clear lastError_, so it is meaningful only right after a call that
    // returned 0.
    lastError_ = ErrorBadIndex;
    return false;
}

void CWaitRoomGrid::waitRoomGridResetAll()
{
    for (int32_t i = 0; i < kCells; ++i) {
        cells_[i].reset();
        // reset() leaves number at 0, so the 1-based room number has to be assigned after it.
        cells_[i].number = i + 1;
    }
}

int32_t CWaitRoomGrid::waitRoomGridSetRoom(int32_t index, const std::string& title, int32_t password)
{
    if (!check(index))
        return 0;
    CRoomCell& c = cells_[index];
    // This also empties the state and the player count, so waitRoomGridSetState and
    // waitRoomGridSetPlayers must follow waitRoomGridSetRoom; set earlier, their values are lost.
    c.reset();
    c.setTitle(title);
    c.number = index + 1;
    c.password = password;
    return 1;
}

int32_t CWaitRoomGrid::waitRoomGridSetPlayers(int32_t index, int32_t players, int32_t maxPlayers)
{
    if (!check(index))
        return 0;
    cells_[index].players = players;
    cells_[index].maxPlayers = maxPlayers;
    return 1;
}

int32_t CWaitRoomGrid::waitRoomGridSetState(int32_t index, int32_t state)
{
    if (!check(index))
        return 0;
    cells_[index].state = state;
    return 1;
}

int32_t CWaitRoomGrid::waitRoomGridGetState(int32_t index) { return check(index) ? cells_[index].state : 0; }

int32_t CWaitRoomGrid::waitRoomGridGetPassword(int32_t index) { return check(index) ? cells_[index].password : 0; }

void CWaitRoomGrid::waitRoomGridSetOrigin(int32_t x, int32_t y)
{
    originX_ = x;
    originY_ = y;
}

int32_t CWaitRoomGrid::waitRoomGridSetLayout(int32_t columns, int32_t rows)
{
    columns_ = columns;
    rows_ = rows;
    // A 3-column layout needs 24 rows. A refused layout stays in force, and forEachPlaced then
    // skips any index outside the 72 cells.
    if (columns * rows == kCells)
        return 1;
    lastError_ = ErrorLayout;
    return 0;
}

void CWaitRoomGrid::waitRoomGridGetLayout(int32_t& columns, int32_t& rows) const
{
    columns = columns_;
    rows = rows_;
}

void CWaitRoomGrid::waitRoomGridSetGeometry(int32_t mode, int32_t cellW, int32_t cellH, int32_t stepX, int32_t stepY)
{
    mode_ = mode;
    cellW_ = cellW;
    cellH_ = cellH;
    stepX_ = stepX;
    stepY_ = stepY;
    for (CRoomCell& c : cells_) {
        // The walk and the hit test go by mode_, while each cell paints by its own mode; here the
        // two are kept in step for the values 0 and 1.
        if (mode == 0 || mode == 1)
            c.mode = mode;
        c.imageX = 0;
        c.imageY = 0;
        // The room picture's frames are taken to be exactly one cell wide; stepX and stepY only
        // space the cells on screen.
        c.frameStep = cellW;
        c.cellHeight = cellH;
    }
}

int32_t CWaitRoomGrid::waitRoomGridCountOpen() const
{
    return static_cast<int32_t>(
        std::count_if(cells_.begin(), cells_.end(), [](const CRoomCell& c) { return c.state != CRoomCell::StateEmpty; }));
}

int32_t CWaitRoomGrid::waitRoomGridLoadImage(const std::string& file) { return loadPvkImage(file, digits_); }

// Calls f(index, x, y) for every cell the page shows, as painting walks them.
template <typename F>
void CWaitRoomGrid::forEachPlaced(F&& f) const
{
    if (mode_ == 0) {
        // With 3 columns, firstRow_ 6 and 6 rows a page, rows 6 to 11 are walked, which are
        // indexes 18 to 35; row 6 lands on originY_.
        const int32_t last = std::min(firstRow_ + rowsPerPage_, rows_);
        for (int32_t r = std::max(firstRow_, 0); r < last; ++r)
            for (int32_t c = 0; c < columns_; ++c) {
                const int32_t index = r * columns_ + c;
                if (index >= 0 && index < kCells)
                    f(index, originX_ + c * stepX_, originY_ + (r - firstRow_) * stepY_);
            }
        return;
    }
    int32_t rank = 0;
    int32_t row = 0;
    for (int32_t index = 0; index < kCells; ++index) {
        if (cells_[index].state == CRoomCell::StateEmpty)
            continue;
        // rank counts occupied rooms from 1, so firstRow_ 3 skips two of them and puts the third
        // at originY_. Rows here are cellH_ apart; stepY_ is not used.
        ++rank;
        if (rank < firstRow_)
            continue;
        if (row > rowsPerPage_)
            break;
        f(index, originX_, originY_ + row * cellH_);
        ++row;
    }
}

int32_t CWaitRoomGrid::waitRoomGridDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY)
{
    if (!roomPicture_ || !dc.target().valid()) {
        lastError_ = ErrorNoPicture;
        return 0;
    }
    plat::HFONT previous = dc.selectFont(font_);
    const plat::PictureView room = roomPicture_->view();
    const plat::PictureView digits = digits_.view();
    // Each cell selects its own font and restores the one selected above, so the canvas's original
    // font comes back only after the walk.
    forEachPlaced([&](int32_t index, int32_t x, int32_t y) {
        const bool hover = insideInclusive(mouseX, mouseY, x, y, cellW_, cellH_);
        cells_[index].draw(dc, room, digits, x, y, cellW_, cellH_, hover);
    });
    dc.selectFont(previous);
    return 1;
}

int32_t CWaitRoomGrid::waitRoomGridHitTest(int32_t px, int32_t py)
{
    int32_t hit = 0;
    forEachPlaced([&](int32_t index, int32_t x, int32_t y) {
        // The walk cannot be stopped from here, so later cells are ignored and the first match
        // wins. List rows share their edges: with 20-pixel rows from y = 100, a point at y = 120
        // belongs to the upper row.
        if (hit)
            return;
        // The grid leaves out the far edges, so a point between touching cells belongs to just one
        // of them.
        const bool inside = mode_ == 0 ? (px >= x && px < x + cellW_ && py >= y && py < y + cellH_)
                                       : insideInclusive(px, py, x, y, cellW_, cellH_);
        if (inside)
            hit = mode_ == 0 ? index + 1 : cells_[index].number;
    });
    if (!hit)
        lastError_ = ErrorNoCell;
    return hit;
}

int32_t CImageScrollBar::imageScrollBarCreate(const std::string& file, int32_t x, int32_t y, int32_t w, int32_t h,
                                              int32_t, int32_t inset, int32_t thumbW, int32_t thumbH,
                                              int32_t rangeMin, int32_t rangeMax, int32_t masked)
{
    // Loading comes first, so a failure leaves the position, range and value as they were.
    if (loadPvkImage(file, picture_) != PvkLoaded)
        return 0;
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    inset_ = inset;
    thumbW_ = thumbW;
    thumbH_ = thumbH;
    rangeMin_ = rangeMin;
    rangeMax_ = rangeMax;
    masked_ = masked;
    value_ = rangeMin;
    // posMin() is computed from y_, thumbH_ and inset_, so those must be set by now.
    thumbPos_ = posMin();
    dragging_ = 0;
    return 1;
}

// Maps the thumb's place between its stops onto the range. With stops 110 and 290 and a range of 0
// to 18, position 205 gives 95 / 180 * 18 = 9.5, cut to 9; the lower stop gives exactly 18.
void CImageScrollBar::computeValue()
{
    const int32_t span = posMax() - posMin();
    // A track with no travel would divide by zero, so it reports the start of the range.
    if (span <= 0) {
        value_ = rangeMin_;
        return;
    }
    const double v = rangeMin_ + static_cast<double>(thumbPos_ - posMin()) / span * (rangeMax_ - rangeMin_);
    value_ = static_cast<int32_t>(std::trunc(v));
}

void CImageScrollBar::imageScrollBarSetRange(int32_t rangeMin, int32_t rangeMax)
{
    rangeMin_ = rangeMin;
    rangeMax_ = rangeMax;
    // The thumb stays where it is and the value changes to suit: halfway down, going from 0..18 to
    // 0..36 turns 9 into 18.
    computeValue();
}

int32_t CImageScrollBar::imageScrollBarDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held)
{
    int32_t result = 0;
    if (!held) {
        dragging_ = 0;
    } else if (dragging_ || insideInclusive(mouseX, mouseY, x_, y_, w_, h_)) {
        dragging_ = 1;
        thumbPos_ = std::clamp(mouseY, posMin(), posMax());
        computeValue();
        result = 1;
    }
    const plat::PictureView pic = picture_.view();
    dc.blit(x_, y_, w_, h_, pic, 0, 0);
    // thumbPos_ is the thumb's middle, not its top: at posMin() this gives exactly y_.
    const int32_t top = thumbPos_ - (thumbH_ - inset_) / 2;
    if (masked_) {
        dc.blit(x_, top, thumbW_, thumbH_, pic, w_, thumbH_, plat::RasterOp::And);
        dc.blit(x_, top, thumbW_, thumbH_, pic, w_, 0, plat::RasterOp::Or);
    } else {
        dc.blit(x_, top, thumbW_, thumbH_, pic, w_, 0);
    }
    return result;
}

} // namespace billiards
