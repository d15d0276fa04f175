#pragma once
// The waiting room's 72 rooms: picture cells in a grid (3 columns by 6 rows a
// page in the view), or a list of the occupied rooms, each with its number,
// title, players and a lock for password rooms; a hover look under the
// mouse; the room under a click. Errors are kept as lastError: 101 a cell
// index beyond 71, 102 columns x rows not 72, 103 painting without a picture,
// 104 no cell under the point.
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/surface/text.h"

#include <array>
#include <cstdint>
#include <string>

namespace billiards {

class CRoomCell {
public:
    enum : int32_t { StateEmpty = 1, StateWaiting = 2, StatePlaying = 3 };
    static constexpr size_t kTitleBytes = 20;

    CRoomCell();
    virtual ~CRoomCell();
    CRoomCell(const CRoomCell&) = delete;
    CRoomCell& operator=(const CRoomCell&) = delete;

    // Title, names and per-player values cleared; number, players and
    // password 0, state empty. The look and maxPlayers stay.
    void reset();
    // The title as shown: a title longer than 20 bytes keeps its first 17
    // bytes (never half a character) and "...".
    void setTitle(const std::string& title);
    // Paints the cell at its rectangle: the grid look (mode 0) or a list row (mode 1).
    void draw(plat::PictureCanvas& dc, const plat::PictureView& roomPicture, const plat::PictureView& digits,
              int32_t x, int32_t y, int32_t w, int32_t h, bool hover) const;

    std::string title;
    std::array<std::string, 4> names;
    std::array<int32_t, 4> values1{}, values2{}, values3{};
    int32_t number = 0;
    int32_t players = 0;
    int32_t maxPlayers = 4;
    int32_t state = StateEmpty;
    int32_t password = 0;
    int32_t mode = 1;
    int32_t imageX = 0, imageY = 0, frameStep = 0, cellHeight = 0;
    int32_t lastError = -1;

private:
    plat::HFONT font_ = nullptr;
};

class CWaitRoomGrid {
public:
    enum : int32_t { ErrorBadIndex = 101, ErrorLayout = 102, ErrorNoPicture = 103, ErrorNoCell = 104 };
    static constexpr int32_t kCells = 72;

    CWaitRoomGrid();
    virtual ~CWaitRoomGrid();
    CWaitRoomGrid(const CWaitRoomGrid&) = delete;
    CWaitRoomGrid& operator=(const CWaitRoomGrid&) = delete;

    void waitRoomGridResetAll();
    int32_t waitRoomGridSetRoom(int32_t index, const std::string& title, int32_t password);
    // The room messages pass the server's values: an index outside 0..71 is
    // refused with 101 (0), as every other cell operation does.
    int32_t waitRoomGridSetPlayers(int32_t index, int32_t players, int32_t maxPlayers);
    int32_t waitRoomGridSetState(int32_t index, int32_t state);
    int32_t waitRoomGridGetState(int32_t index);
    int32_t waitRoomGridGetPassword(int32_t index);
    void waitRoomGridSetFirstRow(int32_t row) { firstRow_ = row; }
    int32_t waitRoomGridGetFirstRow() const { return firstRow_; }
    void waitRoomGridSetOrigin(int32_t x, int32_t y);
    // 1 when columns x rows is 72, else 0 with 102 (stored in both cases).
    int32_t waitRoomGridSetLayout(int32_t columns, int32_t rows);
    void waitRoomGridGetLayout(int32_t& columns, int32_t& rows) const;
    void waitRoomGridSetRowsPerPage(int32_t n) { rowsPerPage_ = n; }
    int32_t waitRoomGridGetRowsPerPage() const { return rowsPerPage_; }
    void waitRoomGridSetGeometry(int32_t mode, int32_t cellW, int32_t cellH, int32_t stepX, int32_t stepY);
    int32_t waitRoomGridGetMode() const { return mode_; }
    int32_t waitRoomGridCountOpen() const;
    // The room picture (not owned) and the digits picture ("waitnum.pvk").
    void waitRoomGridAttachBitmap(const plat::Picture* roomPicture) { roomPicture_ = roomPicture; }
    int32_t waitRoomGridLoadImage(const std::string& file);
    int32_t waitRoomGridDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY);
    // The 1-based number of the cell under the point, or 0 with 104.
    int32_t waitRoomGridHitTest(int32_t x, int32_t y);

    const CRoomCell& cell(int32_t index) const { return cells_[index]; }
    int32_t lastError() const { return lastError_; }

private:
    bool check(int32_t index);
    template <typename F>
    void forEachPlaced(F&& f) const;

    std::array<CRoomCell, kCells> cells_;
    int32_t columns_ = 0, rows_ = 0, rowsPerPage_ = 0, firstRow_ = 0;
    int32_t originX_ = 0, originY_ = 0, stepX_ = 0, stepY_ = 0, cellW_ = 0, cellH_ = 0;
    int32_t mode_ = 1;
    const plat::Picture* roomPicture_ = nullptr;
    plat::Picture digits_;
    plat::HFONT font_ = nullptr;
    int32_t lastError_ = -1;
};

class CImageScrollBar {
public:
    CImageScrollBar() = default;
    virtual ~CImageScrollBar() = default;

    // 1, or 0 when the picture cannot be loaded; the value starts at
    // rangeMin and the thumb at its top.
    int32_t imageScrollBarCreate(const std::string& file, int32_t x, int32_t y, int32_t w, int32_t h, int32_t spare,
                                 int32_t inset, int32_t thumbW, int32_t thumbH, int32_t rangeMin, int32_t rangeMax,
                                 int32_t masked);
    void imageScrollBarSetRange(int32_t rangeMin, int32_t rangeMax);
    // 1 while the thumb is dragged, else 0.
    int32_t imageScrollBarDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held);
    plat::Rect imageScrollBarGetRect() const { return {x_, y_, x_ + w_, y_ + h_}; }

    int32_t value() const { return value_; }
    // The thumb is held by a press (on the track) that has not come up yet.
    bool dragging() const { return dragging_ != 0; }
    int32_t thumbPos() const { return thumbPos_; }
    int32_t posMin() const { return y_ + (thumbH_ - inset_) / 2; }
    int32_t posMax() const { return y_ + h_ - (thumbH_ - inset_) / 2; }

private:
    void computeValue();

    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int32_t thumbW_ = 0, thumbH_ = 0, inset_ = 0;
    int32_t rangeMin_ = 0, rangeMax_ = 0, value_ = 0, thumbPos_ = 0;
    int32_t dragging_ = 0, masked_ = 0;
    plat::Picture picture_;
};

} // namespace billiards
