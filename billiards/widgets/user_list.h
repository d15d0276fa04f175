#pragma once
// The waiting room's list of users: a name per row with an icon and a
// number (mode 0), or with a rating coloured by its level (mode 1), painted
// over a background picture from the first visible row, with the row under
// a completed click reported. Errors are kept as lastError: 201 no row could
// be made, 203 no such row.
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/surface/text.h"

#include <cstdint>
#include <list>
#include <string>

namespace billiards {

class CUserListItem {
public:
    virtual ~CUserListItem() = default;

    std::string name;  // at most 24 bytes
    int32_t iconIndex = 0;
    int32_t number = 0;
    int32_t a = 0, b = 0;
    int32_t rating = 0;
    int32_t nameOffsetX = 0, nameOffsetY = 0;
    int32_t tracking = 0;  // 0 idle, 1 pressed inside, 3 clicked
};

class CUserList {
public:
    enum : int32_t { ErrorNoMemory = 201, ErrorNoRow = 203 };

    CUserList();
    virtual ~CUserList();
    CUserList(const CUserList&) = delete;
    CUserList& operator=(const CUserList&) = delete;

    int32_t userListAdd(const std::string& name, int32_t iconIndex, int32_t number, int32_t a, int32_t b,
                        int32_t rating);
    // Removes the first row of exactly that name.
    int32_t userListRemove(const std::string& name);
    void userListClear() { rows_.clear(); }
    int32_t userListCount() const { return static_cast<int32_t>(rows_.size()); }
    void userListSetRect(int32_t x, int32_t y, int32_t w, int32_t h);
    plat::Rect userListGetRect() const { return {x_, y_, x_ + w_, y_ + h_}; }
    void userListSetNameOffset(int32_t x, int32_t y);
    // 1 when 0 <= row <= count, else 0 and nothing changes.
    int32_t userListSetFirst(int32_t row);
    int32_t userListGetFirst() const { return firstVisible_; }
    int32_t userListNameAt(int32_t index, std::string& out);
    // The index of the row drawn under the point, or -1.
    int32_t userListRowAt(int32_t x, int32_t y) const;
    void userListSetVisibleRows(int32_t n) { visibleRows_ = n; }
    void userListAttachBitmap(const plat::Picture* background) { background_ = background; }
    // Paints the rows; the index of the row whose click completed, or -1.
    int32_t userListDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held,
                         const plat::Picture* icons, int32_t mode);

    int32_t lastError() const { return lastError_; }

private:
    std::list<CUserListItem> rows_;
    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int32_t firstVisible_ = 0, visibleRows_ = 0;
    int32_t nameOffsetX_ = 0, nameOffsetY_ = 0;
    const plat::Picture* background_ = nullptr;
    plat::HFONT font_ = nullptr;
    int32_t lastError_ = -1;
};

} // namespace billiards
