/*
 * Keeps a scrolling list of users and draws its visible rows, finding clicks as it draws. Rows are
 * added and removed by name, and firstVisible_ says which row is painted at the top. userListDraw
 * both paints and advances each visible row's click state, so it has to be called with the mouse
 * position and button state for a click to be noticed. userListRowAt uses the same 5-pixel margin
 * and row size to turn a point into a row without drawing.
 */
#include "billiards/widgets/user_list.h"

#include "billiards/widgets/level_colour.h"
#include "platform/encoding/cp949.h"

#include <cstdio>

namespace billiards {

namespace {

constexpr int32_t kRowWidth = 179;
constexpr int32_t kRowHeight = 12;
constexpr size_t kNameBytes = 24;

} // namespace


CUserList::CUserList() : font_(plat::createFont(12, 6, 100, plat::cp949("굴림체"))) {}

CUserList::~CUserList() { plat::deleteFont(font_); }

int32_t CUserList::userListAdd(const std::string& name, int32_t iconIndex, int32_t number, int32_t a, int32_t b,
                               int32_t rating)
{
    CUserListItem row;
    // The name is stored cut to at most 24 bytes, and userListRemove compares with this stored
    // form.
    row.name = name.substr(0, plat::cp949FitLength(name.data(), name.size(), kNameBytes));
    row.iconIndex = iconIndex;
    row.number = number;
    row.a = a;
    row.b = b;
    row.rating = rating;
    // Each row keeps the offset in force when it was added; a later userListSetNameOffset affects
    // only rows added after it.
    row.nameOffsetX = nameOffsetX_;
    row.nameOffsetY = nameOffsetY_;
    rows_.push_back(std::move(row));
    return 1;
}

int32_t CUserList::userListRemove(const std::string& name)
{
    // Removes the first match only, so further rows of the same name stay.
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
        if (it->name == name) {
            rows_.erase(it);
            return 1;
        }
    lastError_ = ErrorNoRow;
    return 0;
}

void CUserList::userListSetRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
}

void CUserList::userListSetNameOffset(int32_t x, int32_t y)
{
    nameOffsetX_ = x;
    nameOffsetY_ = y;
}

int32_t CUserList::userListSetFirst(int32_t row)
{
    // A row equal to the count is accepted and shows no rows; this also lets an empty list take
    // row 0.
    if (row < 0 || row > userListCount())
        return 0;
    firstVisible_ = row;
    return 1;
}

int32_t CUserList::userListNameAt(int32_t index, std::string& out)
{
    if (index < 0 || index >= userListCount()) {
        lastError_ = ErrorNoRow;
        return 0;
    }
    auto it = rows_.begin();
    std::advance(it, index);
    out = it->name;
    return 1;
}

int32_t CUserList::userListRowAt(int32_t x, int32_t y) const
{
    const int32_t left = x_ + 5, top = y_ + 5;
    // The check against top is needed because division truncates toward zero: one pixel above, -1
    // / 12 is 0 and would pass as the first row.
    if (x < left || x > left + kRowWidth || y < top)
        return -1;
    // With y_ = 0, firstVisible_ = 3 and y = 30, (30 - 5) / 12 = 2, so the result is row 5.
    const int32_t painted = (y - top) / kRowHeight;
    const int32_t index = firstVisible_ + painted;
    if (painted >= visibleRows_ || index >= userListCount())
        return -1;
    return index;
}

int32_t CUserList::userListDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held,
                                const plat::Picture* icons, int32_t mode)
{
    if (background_)
        dc.blit(x_, y_, w_, h_, background_->view(), 0, 0);
    plat::HFONT previous = dc.selectFont(font_);
    int32_t clicked = -1;
    int32_t index = 0;
    int32_t painted = 0;
    for (CUserListItem& row : rows_) {
        if (index < firstVisible_) {
            ++index;
            continue;
        }
        if (painted >= visibleRows_)
            break;
        const int32_t left = x_ + 5;
        const int32_t top = y_ + 5 + kRowHeight * painted;
        const bool over = mouseX >= left && mouseX <= left + kRowWidth && mouseY >= top && mouseY <= top + kRowHeight;
        plat::COLORREF textColour;
        if (mode == 0) {
            if (over)
                dc.rectangle(left - 4, top, left - 4 + kRowWidth, top + kRowHeight, plat::RGB(0, 0, 255),
                             plat::RGB(255, 255, 255));
            textColour = over ? plat::RGB(255, 255, 255) : plat::RGB(0, 0, 0);
            if (icons) {
                // The And with the mask at row 16 clears the icon's shape and the Or with the
                // picture at row 0 fills it, so the background shows around the icon; the order
                // matters.
                dc.blit(left, top, 16, 16, icons->view(), row.iconIndex * 16, 16, plat::RasterOp::And);
                dc.blit(left, top, 16, 16, icons->view(), row.iconIndex * 16, 0, plat::RasterOp::Or);
            }
        } else {
            if (over)
                dc.rectangle(left - 4, top, left - 4 + kRowWidth, top + kRowHeight, plat::RGB(255, 255, 255),
                             plat::RGB(255, 255, 255));
            textColour = over ? plat::RGB(0, 0, 0) : plat::RGB(255, 255, 255);
        }
        dc.setTextColor(textColour);
        dc.textOut(left + row.nameOffsetX, top + row.nameOffsetY, row.name);
        if (mode == 0) {
            dc.textOut(left + 125, top, std::to_string(row.number));
        } else {
            char rating[16];
            std::snprintf(rating, sizeof rating, "%5d", row.rating);
            dc.setTextColor(levelColour(row.rating, textColour));
            dc.textOut(left + 125, top, rating);
        }
        // Click tracking, as the image buttons track theirs.
        if (!over) {
            row.tracking = 0;
        } else if (held) {
            // Arms the row whenever the button is held over it, even if the press began elsewhere.
            row.tracking = 1;
        } else if (row.tracking == 1) {
            // The first draw after the release reports the click; 3 is not 1, so the next draw
            // resets the row and the click is reported once.
            row.tracking = 3;
            clicked = index;
        } else {
            row.tracking = 0;
        }
        ++index;
        ++painted;
    }
    // Gives the canvas back the font it had before the list was drawn.
    dc.selectFont(previous);
    return clicked;
}

} // namespace billiards
