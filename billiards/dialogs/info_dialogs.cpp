// The room and user information windows.
#include "billiards/dialogs/dialogs.h"

#include "billiards/senders/view_senders.h"
#include "billiards/widgets/level_colour.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"

#include <cstdio>

namespace billiards {

namespace {

constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);


std::string formatted(const char* f, int32_t v)
{
    // An int32_t takes 11 characters at most, sign included, so 24 bytes hold each of the short
    // formats used here; snprintf would cut a longer result.
    char buf[24];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

} // namespace

CRoomInfoDlg::CRoomInfoDlg(ViewServices* view) : CImageDialog(240, view) {}

CRoomInfoDlg::~CRoomInfoDlg() { plat::deleteFont(font_); }

plat::Point& CRoomInfoDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

int32_t CRoomInfoDlg::OnInitDialog()
{
    // OnInitDialog runs again when the window is made anew after DestroyWindow, so the font of the
    // earlier run is freed first.
    plat::deleteFont(font_);
    font_ = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
    loadPicture("rinfobg.pvk", background_, "rinfobg 파일열기실패");
    buttons_.buttonSetAllocate(1);
    buttons_.buttonSetLoadImage("rinfobtn.pvk");
    buttons_.buttonSetDefine(0, 0, 189, 238, 42, 42, 0, 0, 0, 0, 0, 0);
    place(400, 200, 247, 300);
    return 1;
}

void CRoomInfoDlg::roomInfoDlgClear()
{
    roomTitle_.clear();
    names_.fill(std::string());
    values_.fill(0);
    roomNumber_ = 0;
    memberCount_ = 0;
}

void CRoomInfoDlg::roomInfoDlgSetTitle(const std::string& title)
{
    roomTitle_ = title;
    repaint();
}

void CRoomInfoDlg::roomInfoDlgSetValue(int32_t roomNumber)
{
    roomNumber_ = roomNumber;
    repaint();
}

// Rows are expected in ascending order: the count becomes index + 1, so adding index 0 after index
// 2 would leave just one row painted. An index outside the row range changes nothing.
void CRoomInfoDlg::roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value)
{
    if (index < 0 || index >= kMembers)
        return;
    names_[index] = name;
    values_[index] = value;
    memberCount_ = index + 1;
    repaint();
}

void CRoomInfoDlg::paintParts(plat::PictureCanvas& dc)
{
    plat::HFONT previous = dc.selectFont(font_);
    dc.setTextColor(kWhite);
    dc.textOut(38, 85, formatted("%2d", roomNumber_));
    dc.textOut(68, 85, roomTitle_);
    for (int32_t i = 0; i < memberCount_; ++i) {
        dc.setTextColor(kWhite);
        dc.textOut(30, 132 + 23 * i, names_[i]);
        // Only the value takes a level colour; the name goes back to white at the top of the next
        // round.
        dc.setTextColor(levelColour(values_[i], kWhite));
        dc.textOut(178, 132 + 23 * i, formatted("%4d", values_[i]));
    }
    // The canvas gets its earlier font back, so it does not keep one this dialog may delete.
    dc.selectFont(previous);
}

// Both edges of the name column count, 30 and 136, and the value column at 178 is outside it. The
// result is a row that holds a member, or -1.
int32_t CRoomInfoDlg::memberAt(int32_t x, int32_t y) const
{
    if (x < 30 || x > 136)
        return -1;
    // Row 1 is 132..155, each later row above its top edge to 23 further down.
    int32_t row = -1;
    if (y >= 132 && y <= 155)
        row = 0;
    else if (y > 155 && y <= 178)
        row = 1;
    else if (y > 178 && y <= 201)
        row = 2;
    else if (y > 201 && y <= 224)
        row = 3;
    // A row below the last member counts as no hit: with three members y 210 gives row 3 and so
    // -1, which keeps the callers from using an empty name.
    return row >= 0 && row < memberCount_ ? row : -1;
}

void CRoomInfoDlg::OnLButtonDown(int32_t x, int32_t y)
{
    // The press starts the drag and draws the buttons first; a press on a name then also asks for
    // that user's information.
    CImageDialog::OnLButtonDown(x, y);
    const int32_t row = memberAt(x, y);
    if (row >= 0 && view_)
        view_->viewSenders().viewSendUserInfo(names_[row]);
}

void CRoomInfoDlg::OnMouseMove(int32_t x, int32_t y, bool leftHeld)
{
    // Cleared before the base class draws, so a release that this window did not hear does not
    // leave the strip drawn as pressed.
    if (!leftHeld)
        pressed_ = false;
    CImageDialog::OnMouseMove(x, y, leftHeld);
}

void CRoomInfoDlg::OnRButtonDown(int32_t x, int32_t y)
{
    const int32_t row = memberAt(x, y);
    if (row >= 0 && view_)
        view_->viewSetWhisperTarget(names_[row]);
}

void CRoomInfoDlg::onButton(int32_t index)
{
    if (index == 0)
        ShowWindow(plat::SW_HIDE);
}

CUserInfoDlg::CUserInfoDlg(ViewServices* view) : CImageDialog(173, view)
{
    ok_.onCommand = [this] { OnOK(); };
}

CUserInfoDlg::~CUserInfoDlg() { plat::deleteFont(font_); }

plat::Point& CUserInfoDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

// Without a view the dialog counts as the non-gamble kind, which gives the taller layout.
bool CUserInfoDlg::gamble() const { return view_ && view_->fields().m_gameType == GameThreeBallGamble; }

void CUserInfoDlg::dialogSize(int32_t& w, int32_t& h) const
{
    w = 282;
    h = gamble() ? 273 : 363;
}

int32_t CUserInfoDlg::OnInitDialog()
{
    plat::deleteFont(font_);
    font_ = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
    if (gamble()) {
        loadPicture("infobg.pvk", background_, "infobg 파일열기실패");
        ok_.place(224, 208, 42, 42);
    } else {
        loadPicture("infobg2.pvk", background_, "infobg2 파일열기실패");
        loadPicture("infoNum.pvk", numbers_, "infoNum 파일열기실패");
        ok_.place(224, 301, 42, 42);
    }
    loadPicture("infobtn.pvk", okPicture_, "infobtn 파일열기실패");
    ok_.skinButtonSetBitmap(&okPicture_);
    place(400, 200, width(), height());
    return 1;
}

void CUserInfoDlg::userInfoDlgSetField(int32_t index, const std::string& text)
{
    if (index < 0 || index >= kFields)
        return;
    fields_[index] = text;
    repaint();
}

void CUserInfoDlg::paintParts(plat::PictureCanvas& dc)
{
    plat::HFONT previous = dc.selectFont(font_);
    dc.setTextColor(kWhite);
    auto at = [&](int32_t field, int32_t y) { dc.textOut(117, y, fields_[field]); };
    at(0, 71);
    at(12, 93);
    at(4, 115);
    if (gamble()) {
        at(13, 137);
        at(16, 159);
    } else {
        dc.textOut(117, 137, fields_[5] + plat::cp949("승"));
        dc.textOut(172, 137, fields_[11] + plat::cp949("패"));
        at(8, 159);
        at(13, 181);
        at(16, 203);
        dc.textOut(115, 256, plat::cp949("시즌이 종료 되었습니다"));
    }
    ok_.DrawItem(dc);
    dc.selectFont(previous);
}

void CUserInfoDlg::OnOK() { ShowWindow(plat::SW_HIDE); }

void CUserInfoDlg::OnLButtonDown(int32_t x, int32_t y)
{
    if (ok_.contains(x, y)) {
        ok_.OnLButtonDown();
        repaint();
        // A press on the button stops here, so the base class starts no drag from it.
        return;
    }
    CImageDialog::OnLButtonDown(x, y);
}

void CUserInfoDlg::OnMouseMove(int32_t x, int32_t y, bool leftHeld)
{
    const int32_t before = ok_.frame();
    // While the button holds the capture it hears moves outside its bounds as well, and so can
    // drop its lit look; the coordinates passed are relative to its corner.
    if (ok_.hasCapture() || ok_.contains(x, y))
        ok_.OnMouseMove(x - ok_.x(), y - ok_.y());
    // The button's new look is painted at once.
    if (ok_.frame() != before)
        repaint();
    CImageDialog::OnMouseMove(x, y, leftHeld);
}

void CUserInfoDlg::OnLButtonUp(int32_t x, int32_t y)
{
    const int32_t before = ok_.frame();
    if (ok_.contains(x, y) || ok_.hasCapture())
        ok_.OnLButtonUp(x - ok_.x(), y - ok_.y());
    // The release may have run OnOK and hidden the window, in which case there is nothing to
    // repaint.
    if (ok_.frame() != before && IsWindowVisible())
        repaint();
    // Called for a release on the button too: it clears the drag state and gives back the window's
    // capture.
    CImageDialog::OnLButtonUp(x, y);
}

void CUserInfoDlg::OnMouseLeave()
{
    // As a move far outside the button.
    if (ok_.hasCapture())
        ok_.OnMouseMove(-1 - ok_.x(), -1 - ok_.y());
    repaint();
    CImageDialog::OnMouseLeave();
}

} // namespace billiards
