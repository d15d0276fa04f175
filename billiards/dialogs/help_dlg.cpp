// The intro splash and the help window.
#include "billiards/dialogs/dialogs.h"

#include "platform/window/window.h"

#include <array>

namespace billiards {

namespace {

constexpr int32_t kPageW = 273;
constexpr int32_t kPageH = 377;
constexpr int32_t kTabRowTop = 428;
constexpr int32_t kTabRowBottom = 468;

} // namespace

plat::Point& CIntroDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

int32_t CIntroDlg::OnInitDialog()
{
    loadPicture("intro.pvk", background_, "intro 파일열기실패");
    place(300, 200, 400, 270);
    return 1;
}

CHelpDlg::CHelpDlg(ViewServices* view) : CImageDialog(220, view)
{
    close_.onCommand = [this] { OnOK(); };
}

std::array<int32_t, 4>& CHelpDlg::tabFlags()
{
    static std::array<int32_t, 4> flags{1, 1, 1, 1};
    return flags;
}

plat::Point& CHelpDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

int32_t CHelpDlg::OnInitDialog()
{
    switch (view_ ? view_->fields().m_gameType : -1) {
    case GameThreeBallGamble:
        loadPicture("help.pvk", pages_, "help 파일열기실패");
        break;
    case GameThreeBall:
    case GameFourBall:
        loadPicture("help2.pvk", pages_, "help2 파일열기실패");
        break;
    case GameFreePocket:
        loadPicture("helpfp.pvk", pages_, "helpfp 파일열기실패");
        break;
    default:
        break;  // the pocket games have no help pages
    }
    loadPicture("help1.pvk", background_, "help1 파일열기실패");
    loadPicture("helpb.pvk", tabs_, "helpb 파일열기실패");
    close_.skinButtonSetBitmap(&tabs_);
    close_.place(260, 436, 32, 32);
    // The window opens on its first page.
    showTab(0);
    helpDlgPlace();
    return 1;
}

void CHelpDlg::helpDlgPlace() { place(240, 90, 310, 490); }

void CHelpDlg::paintParts(plat::PictureCanvas& dc)
{
    if (pageOffset_ >= 0) {
        dc.blit(18, 45, kPageW, kPageH, pages_.view(), pageOffset_, 0);
        dc.blit(29 + 50 * tab_, kTabRowTop, 40, 40, tabs_.view(), 40 * tab_, 32);
    }
    close_.DrawItem(dc);
}

void CHelpDlg::repaintPage()
{
    ++pageRepaints_;
    repaint();
}

void CHelpDlg::OnOK()
{
    if (view_)
        view_->fields().m_helpOverlay = 0;
    ShowWindow(plat::SW_HIDE);
}

void CHelpDlg::OnLButtonDown(int32_t x, int32_t y)
{
    if (close_.contains(x, y)) {
        close_.OnLButtonDown();
        repaint();
    }
}

void CHelpDlg::OnLButtonUp(int32_t x, int32_t y)
{
    const int32_t before = close_.frame();
    if (close_.hasCapture() || close_.contains(x, y))
        close_.OnLButtonUp(x - close_.x(), y - close_.y());
    if (close_.frame() != before && IsWindowVisible())
        repaint();
}

void CHelpDlg::OnMouseLeave()
{
    // As a move far outside the button; the page shown stays.
    if (close_.hasCapture())
        close_.OnMouseMove(-1 - close_.x(), -1 - close_.y());
    repaint();
    CImageDialog::OnMouseLeave();
}

// A tab the pointer comes onto shows its page, which stays on the window
// until another tab is chosen: a page read with the pointer on it, or
// beside it, does not go blank.
void CHelpDlg::OnMouseMove(int32_t x, int32_t y, bool)
{
    const int32_t before = close_.frame();
    if (close_.hasCapture() || close_.contains(x, y))
        close_.OnMouseMove(x - close_.x(), y - close_.y());
    // The button's new look is painted at once.
    if (close_.frame() != before)
        repaint();
    if (y < kTabRowTop || y >= kTabRowBottom)
        return;
    std::array<int32_t, 4>& flags = tabFlags();
    for (int32_t k = 0; k < 4; ++k) {
        if (x >= 29 + 50 * k && x < 69 + 50 * k) {
            if (flags[k]) {
                showTab(k);
                repaintPage();
            }
            return;
        }
    }
}

void CHelpDlg::showTab(int32_t k)
{
    pageOffset_ = 274 * k;
    tab_ = k;
    std::array<int32_t, 4>& flags = tabFlags();
    for (int32_t other = 0; other < 4; ++other)
        flags[other] = other == k ? 0 : 1;
}

} // namespace billiards
