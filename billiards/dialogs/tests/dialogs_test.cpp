// The picture-painted dialogs headless: each opens, drags, answers and
// closes; the help tabs, the new-room actions with their byte limits, the
// password, the room and user information, every picture's failure text,
// and the web pages.
#include "billiards/dialogs/dialogs.h"
#include "billiards/dialogs/web_pages.h"
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/protocol/client_records.h"
#include "billiards/widgets/tests/widget_fixture.h"
#include "platform/compiler/false_alarms.h"
#include "platform/dialogs/web_page.h"
#include "platform/window/dialog_window.h"
#include "platform/window/input_state.h"
#include "platform/window/qt_window.h"
#include "platform/window/window.h"

#include <QLineEdit>
#include <QWidget>
#include <QWindow>

namespace billiards::testing {
namespace {

// Gives each test a real but bare game window, a recording frame and view around it, and made-up
// pictures under the file names the dialogs load. Requests the dialogs send can be read back from
// frame.sent, and failed pictures show up in boxes.
class DialogTest : public WidgetTest {
protected:
    RecordingFrame frame;
    RecordingView view{frame};
    plat::HWND frameWindow = 0;

    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(plat::applicationInit());
        // The cursor and the capture are global, so a test starts from a cleared state and not
        // from where the one before it left the mouse.
        plat::inputState() = {};
        // Each picture is two pages of 274 wide, and its colour number tells the place: x / 274 +
        // 2 * (y / 200) gives 0 at the top of the first page, 1 at the top of the second, 2 and 3
        // from y 200 down. A pixel read back from a dialog so tells which page it came from.
        for (const char* name : {"intro.pvk", "help.pvk", "help2.pvk", "helpfp.pvk", "help1.pvk", "newroom.pvk",
                                 "passwdbg.pvk", "rinfobg.pvk", "infobg.pvk", "infobg2.pvk", "infoNum.pvk"})
            putPicture(name, 548, 377, [](int x, int y) { return blockColour(x / 274 + 2 * (y / 200)); });
        // The size follows from what the help dialog copies: tab k from x 40 * k, y 32, 40 by 40,
        // so the fourth tab ends at 160, 72.
        putBlocks("helpb.pvk", 160, 72, 40, 32);
        // The dialog defines its buttons at strip rows 0, 36, 72 and 114; the last is 42 high,
        // which makes 156.
        putBlocks("newroombt.pvk", 126, 156, 42, 36);
        putBlocks("passwdbt.pvk", 132, 86, 44, 43);
        putBlocks("rinfobtn.pvk", 126, 42, 42, 42);
        putBlocks("infobtn.pvk", 126, 42, 42, 42);
        plat::WindowSpec spec;
        spec.proc = [](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return plat::defWindowProc(h, m, w, l); };
        spec.clientWidth = 800;
        spec.clientHeight = 600;
        spec.frameless = true;
        spec.centred = false;
        // A corner away from 0, 0 makes a dialog placed from the screen's corner instead of the
        // window's fail the placement test.
        spec.x = 100;
        spec.y = 50;
        frameWindow = plat::createWindow(spec);
        frame.window = frameWindow;
        view.fields().m_userRecord.userId = "me";
        view.fields().m_gameType = GameThreeBall;
        // The flags are static and shared by the help dialogs of the whole process. An earlier
        // test leaves the flag of its last tab at 0, so they are all set again here.
        CHelpDlg::tabFlags().fill(1);
    }
    void TearDown() override
    {
        plat::destroyWindow(frameWindow);
        // Messages that the destruction left in the queue are handled before the base fixture is
        // taken down.
        plat::processPendingMessages();
        WidgetTest::TearDown();
    }
    // Calls the handlers directly, without the message queue and without a move in between. The
    // dialog gets the position from the press and the release themselves.
    void click(CImageDialog& d, int x, int y)
    {
        d.OnLButtonDown(x, y);
        d.OnLButtonUp(x, y);
    }
    // The client corner in screen coordinates, which is what a drag changes.
    plat::Point origin(const CImageDialog& d)
    {
        plat::Point p{0, 0};
        plat::getClientOrigin(d.hwnd(), &p.x, &p.y);
        return p;
    }
};

TEST_F(DialogTest, DialogsArePlacedFromTheViewWindowsCorner)
{
    int vx = 0, vy = 0;
    plat::getClientOrigin(frameWindow, &vx, &vy);
    // The offsets are those given to place, while width and height come from dialogSize. As place
    // ignores its size arguments, the two are checked separately.
    struct Case {
        CImageDialog* dialog;
        int dx, dy, w, h;
    };
    CIntroDlg intro(&view);
    CNewRoomDlg room(&view);
    CRoomPasswordDlg password(&view);
    CRoomInfoDlg info(&view);
    const Case cases[] = {{&intro, 300, 200, 400, 270}, {&room, 300, 100, 247, 272}, {&password, 250, 200, 247, 167},
                          {&info, 400, 200, 247, 300}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.dialog->Create());
        EXPECT_EQ(origin(*c.dialog).x, vx + c.dx) << c.dialog->templateId();
        EXPECT_EQ(origin(*c.dialog).y, vy + c.dy) << c.dialog->templateId();
        EXPECT_EQ(c.dialog->width(), c.w);
        EXPECT_EQ(c.dialog->height(), c.h);
    }
    // No message box means that the backgrounds of all four dialogs were loaded.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DialogTest, ADragMovesByWhatTheCursorMovedSinceThePress)
{
    CRoomInfoDlg info(&view);
    CRoomPasswordDlg password(&view);
    ASSERT_TRUE(info.Create());
    ASSERT_TRUE(password.Create());
    info.ShowWindow(plat::SW_SHOW);
    const plat::Point before = origin(info);
    // A move long before the press, then the drag.
    plat::inputState().cursorX = 900;
    plat::inputState().cursorY = 900;
    info.OnMouseMove(1, 1, false);
    // The press comes at 500, 400 and the drag goes to 520, 410, so the window must move by 20 and
    // 10. Measured from the earlier move at 900, 900 it would jump by -380 and -490 instead.
    plat::inputState().cursorX = 500;
    plat::inputState().cursorY = 400;
    info.OnLButtonDown(10, 10);
    plat::inputState().cursorX = 520;
    plat::inputState().cursorY = 410;
    info.OnMouseMove(30, 20, true);
    info.OnLButtonUp(30, 20);
    EXPECT_EQ(origin(info).x, before.x + 20);
    EXPECT_EQ(origin(info).y, before.y + 10);
    // The release gives the capture back; a dialog that kept it would go on receiving the mouse.
    EXPECT_EQ(plat::getCapture(), 0u);
    // Without the button nothing moves.
    plat::inputState().cursorX = 600;
    info.OnMouseMove(30, 20, false);
    EXPECT_EQ(origin(info).x, before.x + 20);
    // Another class keeps its own last position.
    const plat::Point passwordBefore = origin(password);
    // The press records 600 as this dialog's starting point and the next move is to 610, hence the
    // 10 expected below.
    password.OnLButtonDown(5, 5);
    plat::inputState().cursorX = 610;
    password.OnMouseMove(5, 5, true);
    password.OnLButtonUp(5, 5);
    EXPECT_EQ(origin(password).x, passwordBefore.x + 10);
}

// The mouse held by another window (the table's captured cursor, another
// dialog's drag, a button of the dialog's own) moves no dialog that hears a move.
TEST_F(DialogTest, ADialogMovesOnlyWhileItsOwnDragRuns)
{
    CUserInfoDlg info(&view);
    CRoomPasswordDlg password(&view);
    ASSERT_TRUE(info.Create());
    ASSERT_TRUE(password.Create());
    info.ShowWindow(plat::SW_SHOW);
    password.ShowWindow(plat::SW_SHOW);
    const plat::Point before = origin(info);
    // The held flag is passed as false throughout, even for the dialog's own drag at the end:
    // whether it moves depends on the press it has seen and on the capture, not on this argument.
    const auto moveBy = [&](int dx) {
        plat::inputState().cursorX += dx;
        info.OnMouseMove(30, 20, false);
    };
    plat::inputState().cursorX = 500;
    plat::inputState().cursorY = 400;
    // Brings the last cursor position to 500, 400, so that each later move is a change of exactly
    // 15.
    info.OnMouseMove(30, 20, false);

    // Here the capture belongs to another window and this dialog has seen no press, so both
    // conditions for a drag fail.
    plat::setCapture(frameWindow);
    moveBy(15);
    EXPECT_EQ(origin(info).x, before.x) << "the view holds the mouse";
    plat::releaseCapture();

    // The other dialog takes the capture with its press but hears no move itself; only the dialog
    // under test is told of one.
    password.OnLButtonDown(5, 5);
    moveBy(15);
    password.OnLButtonUp(5, 5);
    EXPECT_EQ(origin(info).x, before.x) << "another dialog's drag";

    // The capture alone is not enough. Without a press on the surface the dragging flag is still
    // false, even though the window holding the mouse is the right one.
    plat::setCapture(info.hwnd());
    moveBy(15);
    plat::releaseCapture();
    EXPECT_EQ(origin(info).x, before.x) << "the dialog holds the mouse, not pressed";

    // By now the cursor has gone from 500 to 545 in three steps. The press records 545, the move
    // goes to 560, and the window follows by 15, not by the 60 of the whole way.
    info.OnLButtonDown(10, 10);
    moveBy(15);
    info.OnLButtonUp(10, 10);
    EXPECT_EQ(origin(info).x, before.x + 15) << "its own drag";
}

TEST_F(DialogTest, TheHelpTabsShowTheirPagesAndRepaintOncePerEntry)
{
    CHelpDlg help(&view);
    ASSERT_TRUE(help.Create());
    EXPECT_EQ(help.pageOffset(), 0) << "the first page when it opens";
    struct Step {
        int x, y;
        int32_t offset, tab, repaints;
    };
    // The steps run on one dialog, and the repaint column is a running total. Tab k covers x from
    // 29 + 50 * k up to but not including 69 + 50 * k, with y from 428 to 467. So 40 lies on tab
    // 0, 90 and 95 lie on tab 1 (79 to 118), and 75 falls in the gap.
    const Step steps[] = {
        {40, 440, 0, 0, 0},      // tab 0, shown already: no repaint
        {90, 440, 274, 1, 1},    // straight to tab 1
        {95, 445, 274, 1, 1},    // within tab 1: no repaint
        {40, 440, 0, 0, 2},      // back to tab 0
        {75, 440, 0, 0, 2},      // between tabs: the page stays, no repaint
        {40, 440, 0, 0, 2},      // tab 0 again: shown already
        {40, 400, 0, 0, 2},      // above the row
        {40, 470, 0, 0, 2},      // below the row, still in the window
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        help.OnMouseMove(steps[i].x, steps[i].y, false);
        // The offset is 274 * k: 0 for the first tab and 274 for the second.
        EXPECT_EQ(help.pageOffset(), steps[i].offset) << "step " << i;
        EXPECT_EQ(help.tab(), steps[i].tab) << "step " << i;
        // Counts only repaints caused by a change of tab. Other repaints, such as the one for the
        // close button's look, go through repaint() and leave this number alone.
        EXPECT_EQ(help.pageRepaints(), steps[i].repaints) << "step " << i;
    }
    // The page of tab 1 comes from x 274 of the strip, at (18, 45).
    help.OnMouseMove(90, 440, false);
    // The window point 20, 50 is 2 right and 5 down from the page's corner, so it shows strip
    // pixel 276, 5, which has colour 1. The background has colour 0 at that point.
    EXPECT_EQ(help.surface().view().at(20, 50), blockColour(1));
    // The close button hides the window and clears the view's help flag.
    help.ShowWindow(plat::SW_SHOW);
    view.fields().m_helpOverlay = 1;
    // The close button covers 260 to 291 and 436 to 467. Its y is within the tab row, but the last
    // tab ends at x 218, so the pointer changes no page here.
    help.OnMouseMove(270, 450, false);
    help.OnLButtonDown(270, 450);
    // The release completes the click and runs OnOK, which does both things checked below.
    help.OnLButtonUp(270, 450);
    EXPECT_EQ(view.fields().m_helpOverlay, 0);
    EXPECT_FALSE(help.IsWindowVisible());
}

TEST_F(DialogTest, TheHelpPagesFollowTheGameType)
{
    struct Case {
        int32_t gameType;
        const char* file;
        const char* text;
    };
    // Type 5 has its own pages, types 0 and 1 share help2.pvk, and type 4 uses helpfp.pvk.
    for (Case c : {Case{5, "help.pvk", "help 파일열기실패"}, Case{0, "help2.pvk", "help2 파일열기실패"},
                   Case{1, "help2.pvk", "help2 파일열기실패"}, Case{4, "helpfp.pvk", "helpfp 파일열기실패"}}) {
        // With the expected strip gone its failure text is shown, and this text names the picture
        // the dialog tried to load.
        std::filesystem::remove(c.file);
        boxes.clear();
        view.fields().m_gameType = c.gameType;
        CHelpDlg help(&view);
        help.Create();
        // Exactly one box: the background and the tab strip are still there, so only the pages can
        // have failed.
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.gameType;
        EXPECT_EQ(boxes.boxes()[0].text, k(c.text));
        // Put back for the cases that follow. Its contents do not matter here, as only the loading
        // is checked.
        putPicture(c.file, 8, 8, [](int, int) { return 1u; });
    }
    boxes.clear();
    // Type 2 takes the default branch, so no page picture is asked for and none can fail.
    view.fields().m_gameType = 2;
    CHelpDlg pocket(&view);
    pocket.Create();
    EXPECT_TRUE(boxes.boxes().empty()) << "the pocket games load no pages";
}

struct NewRoomCase {
    const char* what;
    std::vector<int> buttons;  // clicked in order (create, cancel, public, secret)
    const char* title;
    const char* password;      // typed after the clicks (only when the edit shows)
    // False stands for a cancelled dialog: no request at all, and IDCANCEL as the result.
    bool sent;
    // The flag expected in the request, 1 only when a password goes with it.
    int32_t flag;
    const char* sentPassword;
};

TEST_F(DialogTest, NewRoomActions)
{
    // Button centres.
    const std::pair<int, int> at[] = {{152, 229}, {210, 229}, {104, 128}, {145, 128}};
    // The button numbers are indexes into the centres above. For example, {3, 2} goes secret and
    // then back to public before the room is created.
    const NewRoomCase cases[] = {
        {"public", {}, "fun", "", true, 0, ""},
        {"secret with a password", {3}, "fun", "12", true, 1, "12"},
        {"secret with no password goes as public", {3}, "fun", "", true, 0, ""},
        {"secret, then public empties the password", {3, 2}, "fun", nullptr, true, 0, ""},
        {"cancel sends nothing", {1}, "fun", "", false, 0, ""},
    };
    for (const NewRoomCase& c : cases) {
        frame.sent.clear();
        CNewRoomDlg d(&view);
        // The room number given here must come back unchanged as the first field of the request.
        d.dlgSetParam(-1);
        ASSERT_TRUE(d.Create());
        plat::setWindowText(d.titleEdit(), c.title);
        for (int b : c.buttons) {
            // If going public did not empty the edit, create() would find 99 in it and send a
            // secret room.
            if (b == 2)
                plat::setWindowText(d.passwordEdit(), "99");  // typed before going public
            if (b == 1) {
                click(d, at[1].first, at[1].second);
                continue;
            }
            click(d, at[b].first, at[b].second);
        }
        // A null password leaves the edit as the clicks left it. The case that checks the emptying
        // depends on this, since writing a text here would hide the result.
        if (c.password)
            plat::setWindowText(d.passwordEdit(), c.password);
        // After a cancel the dialog has already ended, and a further click on create would send a
        // request.
        if (!d.ended())
            click(d, at[0].first, at[0].second);
        EXPECT_TRUE(d.ended()) << c.what;
        ASSERT_EQ(frame.sent.size(), c.sent ? 1u : 0u) << c.what;
        EXPECT_EQ(d.endResult(), c.sent ? plat::IDOK : plat::IDCANCEL) << c.what;
        if (!c.sent)
            continue;
        CreateRoomRequest r;
        decode(frame.sent[0], r);
        // The 4 is the fixed number create() passes, and the game type comes from the view's
        // fields, set in SetUp.
        EXPECT_EQ(r, (CreateRoomRequest{-1, c.title, c.sentPassword, 4, c.flag, GameThreeBall})) << c.what;
    }
}

TEST_F(DialogTest, NewRoomTogglesAndTheirPasswordEdit)
{
    CNewRoomDlg d(&view);
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(plat::isWindowVisible(d.passwordEdit()));
    d.makeSecret();
    EXPECT_EQ(d.secretMode(), 1);
    plat::setWindowText(d.passwordEdit(), "12");
    // The mode is already 1, so only the toggle is set and the text is left as it was.
    d.makeSecret();  // again: stays secret, keeps the password
    EXPECT_EQ(plat::getWindowText(d.passwordEdit()), "12");
    d.makePublic();
    EXPECT_EQ(plat::getWindowText(d.passwordEdit()), "");
    // The password was emptied on the way to public and is emptied once more on the way back, so
    // nothing of the earlier one can reappear.
    d.makeSecret();
    EXPECT_EQ(plat::getWindowText(d.passwordEdit()), "") << "each switch empties the password";
}

TEST_F(DialogTest, EditLimitsCountCp949Bytes)
{
    CNewRoomDlg d(&view);
    ASSERT_TRUE(d.Create());
    // The limit holds for text set by the program too, not only for typing: of 25 letters 20
    // remain.
    plat::setWindowText(d.titleEdit(), std::string(25, 't'));
    EXPECT_EQ(plat::getWindowText(d.titleEdit()), std::string(20, 't'));
    plat::setWindowText(d.titleEdit(), k("가나다라마바사아자차카"));  // 22 bytes
    // Eleven syllables of two bytes each make 22 bytes; ten of them fill the 20 allowed. A limit
    // counted in characters would have kept all eleven.
    EXPECT_EQ(plat::getWindowText(d.titleEdit()), k("가나다라마바사아자차"));
    plat::setWindowText(d.passwordEdit(), "123456");
    // The password may have 4 bytes, so the last two digits are dropped.
    EXPECT_EQ(plat::getWindowText(d.passwordEdit()), "1234");
    CRoomPasswordDlg p(&view);
    ASSERT_TRUE(p.Create());
    plat::setWindowText(p.passwordEdit(), k("가나다"));
    // Three syllables take 6 bytes, and the 4 allowed hold two whole ones.
    EXPECT_EQ(plat::getWindowText(p.passwordEdit()), k("가나"));
}

// The help window shows a page from the moment it opens, wherever the
// pointer goes on it or away from it; a tab chosen keeps its page on the
// window. (The pictures: page strip and background both are blocks of
// colour 0 above y 200 and 2 below; the strip's second page is colour 1.)
TEST_F(DialogTest, TheHelpWindowOpensOnItsFirstPageAndAChosenPageStays)
{
    CHelpDlg help(&view);
    ASSERT_TRUE(help.Create());
    help.ShowWindow(plat::SW_SHOW);
    // Sends a paint message before reading, so that the pixel is from a complete repaint and not
    // left over from the last change of tab.
    const auto painted = [&](int x, int y) {
        plat::sendMessage(help.hwnd(), plat::WM_PAINT, 0, 0);
        return help.surface().view().at(x, y);
    };
    // Row 180 of the first page lands at y 225, where the background is colour 2.
    EXPECT_EQ(painted(20, 225), blockColour(0)) << "the window opens without a page";
    // This point is above the tab row, where OnMouseMove returns before it looks at the tabs.
    help.OnMouseMove(150, 200, false);
    EXPECT_EQ(painted(20, 225), blockColour(0)) << "the page went with the pointer's move";
    help.OnMouseMove(90, 440, false);  // tab 1
    help.OnMouseMove(150, 200, false);
    // The background is colour 0 at this point, so colour 1 can only come from the second page.
    EXPECT_EQ(painted(20, 50), blockColour(1));
    // Leaving repaints the window but does not touch the page offset.
    help.OnMouseLeave();
    EXPECT_EQ(painted(20, 50), blockColour(1)) << "the page went when the pointer left";
    // Hiding keeps the window and its fields. OnInitDialog, which would go back to the first page,
    // does not run again.
    help.ShowWindow(plat::SW_HIDE);
    help.ShowWindow(plat::SW_SHOW);
    EXPECT_EQ(painted(20, 50), blockColour(1)) << "shown again, the window is blank";
}

// A password on the screen is a row of masks; the program still reads what
// was typed. The title is shown as typed.
TEST_F(DialogTest, PasswordsAreShownMaskedAndReadAsTyped)
{
    // Asks the Qt line edit for the text it displays, which differs from the text it holds when it
    // is in password mode.
    const auto shown = [](plat::HWND edit) {
        auto* line = qobject_cast<QLineEdit*>(plat::widgetOf(edit));
        return line ? line->displayText().toStdString() : std::string("(no edit)");
    };
    CNewRoomDlg room(&view);
    ASSERT_TRUE(room.Create());
    // The password edit starts hidden and belongs to secret rooms, so the dialog is brought into
    // that mode first.
    room.makeSecret();
    CRoomPasswordDlg join(&view);
    ASSERT_TRUE(join.Create());
    for (plat::HWND edit : {room.passwordEdit(), join.passwordEdit()}) {
        plat::setWindowText(edit, "ab12");
        EXPECT_EQ(plat::getWindowText(edit), "ab12");
        const std::string seen = shown(edit);
        // The two halves are looked for separately, so a display that masks only part of the
        // password fails as well.
        EXPECT_EQ(seen.find("ab"), std::string::npos) << "shown as \"" << seen << "\"";
        EXPECT_EQ(seen.find("12"), std::string::npos) << "shown as \"" << seen << "\"";
        EXPECT_FALSE(seen.empty()) << "each typed character leaves a mask";
    }
    plat::setWindowText(room.titleEdit(), "fun");
    // The other side of the check: an edit made as AsTyped displays exactly what it holds.
    EXPECT_EQ(shown(room.titleEdit()), "fun");
}

TEST_F(DialogTest, EnterInTheTitleCreatesTheRoom)
{
    CNewRoomDlg d(&view);
    d.dlgSetParam(12);
    ASSERT_TRUE(d.Create());
    plat::setWindowText(d.titleEdit(), "quick");
    // 0x0D is the Enter key. It is sent to the edit itself, whose replaced procedure calls
    // create() without a click on the button.
    plat::sendMessage(d.titleEdit(), plat::WM_KEYDOWN, 0x0D, 0);
    // One key press sends one request.
    ASSERT_EQ(frame.sent.size(), 1u);
    CreateRoomRequest r;
    decode(frame.sent[0], r);
    EXPECT_EQ(r.room, 12);
    EXPECT_EQ(r.title, "quick");
    // Enter closes the dialog the same way as the create button does.
    EXPECT_TRUE(d.ended());
}

TEST_F(DialogTest, ThePasswordDialogRunsModalAndSendsTheJoin)
{
    struct Case {
        const char* password;
        std::string sent;
    };
    for (Case c : {Case{"", ""}, Case{"4321", "4321"}}) {
        frame.sent.clear();
        CRoomPasswordDlg d(&view);
        d.dlgSetParam(9);
        // Created before the modal run, so that the password can be set. DoModal then finds the
        // window there and keeps it along with its text.
        ASSERT_TRUE(d.Create());
        plat::setWindowText(d.passwordEdit(), c.password);
        // The clicks wait in the queue; the modal run takes them.
        plat::postMessage(d.hwnd(), plat::WM_LBUTTONDOWN, 1, plat::makeLParam(160, 120));
        // The point 160, 120 is inside the first button, which starts at 143, 106 and is 44 by 43.
        // The press and the release are both needed to complete the click.
        plat::postMessage(d.hwnd(), plat::WM_LBUTTONUP, 0, plat::makeLParam(160, 120));
        // The loop takes the two messages, the click runs OnOK, and EndDialog makes the loop
        // return IDOK.
        EXPECT_EQ(d.DoModal(), plat::IDOK);
        EXPECT_EQ(d.hwnd(), 0u) << "the modal dialog is gone";
        ASSERT_EQ(frame.sent.size(), 1u);
        JoinRoomRequest r;
        decode(frame.sent[0], r);
        EXPECT_EQ(r, (JoinRoomRequest{9, c.sent}));
        if (c.sent.empty()) {
            // Read from the raw bytes, because the decoded text would look empty whatever followed
            // a leading zero.
            EXPECT_EQ(frame.sent[0][JoinRoomLayout::password], 0) << "an empty password leaves the field zero";
        }
    }
    CRoomPasswordDlg cancelled(&view);
    ASSERT_TRUE(cancelled.Create());
    // The point 200, 120 is inside the second button, which starts at 187 and cancels.
    plat::postMessage(cancelled.hwnd(), plat::WM_LBUTTONDOWN, 1, plat::makeLParam(200, 120));
    plat::postMessage(cancelled.hwnd(), plat::WM_LBUTTONUP, 0, plat::makeLParam(200, 120));
    // Clearing after the posting loses nothing: the clicks are still in the queue and are handled
    // only in the modal run.
    frame.sent.clear();
    EXPECT_EQ(cancelled.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(frame.sent.empty());
}

TEST_F(DialogTest, RoomInformationRowsAndValueColours)
{
    CRoomInfoDlg info(&view);
    ASSERT_TRUE(info.Create());
    info.roomInfoDlgClear();
    info.roomInfoDlgSetTitle("fun");
    info.roomInfoDlgSetValue(7);
    info.roomInfoDlgAddMember(0, "amy", 120);
    info.roomInfoDlgAddMember(1, "bob", 121);
    info.roomInfoDlgAddMember(2, "cat", 150);
    // Index 4 is outside the rows. Had it been taken, the count would have become 5.
    info.roomInfoDlgAddMember(4, "eve", 1000);  // a fifth is not held
    EXPECT_EQ(info.memberCount(), 3);
    struct Click {
        int y;
        const char* asked;
    };
    // Row edges: 155 is the last line of the first row and 156 the first of the second. 210 is in
    // the fourth row, which has no member with three added, and 131 is just above the list.
    for (Click c : {Click{155, "amy"}, Click{156, "bob"}, Click{210, nullptr}, Click{131, nullptr}}) {
        frame.sent.clear();
        // The press already sends the request; the release only ends the drag that the same press
        // started.
        info.OnLButtonDown(50, c.y);
        info.OnLButtonUp(50, c.y);
        if (!c.asked) {
            EXPECT_TRUE(frame.sent.empty()) << c.y;
            continue;
        }
        ASSERT_EQ(frame.sent.size(), 1u) << c.y;
        UserInfoRequest r;
        decode(frame.sent[0], r);
        EXPECT_EQ(r.name, c.asked) << c.y;
    }
    info.OnRButtonDown(50, 170);
    EXPECT_EQ(view.fields().m_whisperTarget, "bob");
    // Each setter above repainted the dialog, so the texts recorded so far are dropped and only
    // one painting is examined.
    texts.clear();
    info.repaint();
    // The values are padded to four characters, hence the leading space. 120 is still painted grey
    // and 121 is the first of these values in white.
    EXPECT_EQ(texts.find(" 120")[0].colour, plat::RGB(155, 155, 155));
    EXPECT_EQ(texts.find(" 121")[0].colour, plat::RGB(255, 255, 255));
    EXPECT_EQ(texts.find(" 150")[0].colour, plat::RGB(255, 255, 255));
    // The room number is padded to two characters, so 7 is painted as a space and a 7.
    EXPECT_EQ(texts.find(" 7")[0].x, 38);
    // The third row is two steps of 23 below the first.
    EXPECT_EQ(texts.find("cat")[0].y, 132 + 46);
    // The close button hides the window.
    info.ShowWindow(plat::SW_SHOW);
    // The centre of the button, which starts at 189, 238 and is 42 by 42.
    click(info, 210, 259);
    EXPECT_FALSE(info.IsWindowVisible());
}

TEST_F(DialogTest, UserInformationByGameType)
{
    struct Case {
        int32_t gameType;
        int32_t height;
        bool season;
    };
    for (Case c : {Case{5, 273, false}, Case{0, 363, true}, Case{2, 363, true}}) {
        view.fields().m_gameType = c.gameType;
        // Made anew for each type, because the height is taken from the game type when the window
        // is created and the layout must match it.
        CUserInfoDlg u(&view);
        ASSERT_TRUE(u.Create());
        EXPECT_EQ(u.height(), c.height);
        texts.clear();
        // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        for (int32_t i = 0; i < 17; ++i)
            u.userInfoDlgSetField(i, "f" + std::to_string(i));
        SUITE_GCC_FALSE_ALARM_END
        u.userInfoDlgSetField(17, "none");
        // Every accepted field repainted the dialog, so without this the texts would be found many
        // times over.
        texts.clear();
        u.repaint();
        // The count is exact: once in the layouts with the season line and not at all in the
        // gamble layout.
        EXPECT_EQ(texts.find(k("시즌이 종료 되었습니다")).size(), c.season ? 1u : 0u) << c.gameType;
        EXPECT_EQ(texts.find("f5" + k("승")).size(), c.season ? 1u : 0u) << c.gameType;
        // The same field sits in the fifth line at 159 in the gamble layout, and at 203 in the
        // other, where two more lines come before it.
        EXPECT_EQ(texts.find("f16")[0].y, c.season ? 203 : 159) << c.gameType;
        // Index 17 is past the last field, so its text is dropped and not painted anywhere.
        EXPECT_EQ(texts.find("none").size(), 0u);
        // The OK button hides the window.
        u.ShowWindow(plat::SW_SHOW);
        // The button's centre: 208 + 21 in the gamble layout and 301 + 21 in the other, with x at
        // 224 + 21.
        const int okY = c.gameType == 5 ? 229 : 322;
        u.OnMouseMove(245, okY, false);
        u.OnLButtonDown(245, okY);
        u.OnLButtonUp(245, okY);
        EXPECT_FALSE(u.IsWindowVisible()) << c.gameType;
    }
}

// A button lit under the pointer goes out when the pointer leaves the
// dialog's window, as the window layer tells it (WM_MOUSELEAVE); a pointer
// at rest keeps it lit.
TEST_F(DialogTest, AButtonLitUnderThePointerGoesOutWhenThePointerLeavesTheDialog)
{
    view.fields().m_gameType = GameThreeBall;
    CUserInfoDlg u(&view);
    ASSERT_TRUE(u.Create());
    u.ShowWindow(plat::SW_SHOW);
    // Goes through the window's own message procedure, so the unpacking of the coordinates is
    // tested as well as the handler.
    const auto move = [&](int x, int y) { plat::sendMessage(u.hwnd(), plat::WM_MOUSEMOVE, 0, plat::makeLParam(x, y)); };
    const auto leave = [&] { plat::sendMessage(u.hwnd(), plat::WM_MOUSELEAVE, 0, 0); };
    // What the window shows of the button: its picture's frame.
    const auto shown = [&] { return u.surface().view().at(u.okButton().x() + 20, u.okButton().y() + 20); };
    u.repaint();
    const uint32_t normal = shown();
    move(245, 322);
    ASSERT_EQ(u.okButton().frame(), 1) << "lit under the pointer";
    // The frame number alone would change without any painting; the pixel proves that the dialog
    // was repainted with it.
    EXPECT_NE(shown(), normal) << "the window shows the lit frame";
    move(100, 200);  // off the button, inside the window
    // The move is off the button, yet it still has to hear of it to go dark; it gets such moves
    // while it holds the capture.
    EXPECT_EQ(u.okButton().frame(), 0);
    EXPECT_EQ(shown(), normal) << "the window still shows the lit frame";

    move(245, 322);
    plat::processPendingMessages();
    EXPECT_EQ(u.okButton().frame(), 1) << "the pointer rests on it";
    leave();  // off the window
    // OnMouseLeave passes the button a point outside its bounds, which puts it back to its first
    // frame.
    EXPECT_EQ(u.okButton().frame(), 0) << "the button stays lit after the pointer left the window";
    EXPECT_EQ(shown(), normal);
}

// The picture dialogs are owned by the game's window: they stay above it
// when the game's window is clicked, and go with it.
TEST_F(DialogTest, ThePictureDialogsAreOwnedByTheGamesWindow)
{
    // Shown first because Qt has no window handle for a widget until its native window exists, and
    // the comparison below needs one.
    plat::showWindow(frameWindow, plat::SW_SHOW);
    const QWindow* game = plat::widgetOf(frameWindow)->windowHandle();
    ASSERT_NE(game, nullptr);
    CUserInfoDlg u(&view);
    CHelpDlg h(&view);
    for (CImageDialog* d : {static_cast<CImageDialog*>(&u), static_cast<CImageDialog*>(&h)}) {
        ASSERT_TRUE(d->Create());
        d->ShowWindow(plat::SW_SHOW);
        QWidget* w = plat::widgetOf(d->hwnd());
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->windowHandle(), nullptr);
        // The owner given when the dialog's window was made appears in Qt as the transient parent.
        EXPECT_EQ(w->windowHandle()->transientParent(), game)
            << d->templateId();
    }
}

TEST_F(DialogTest, EachMissingPictureHasItsText)
{
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> open;
    };
    // The game type from SetUp is three-ball, so the user information opens with infobg2.pvk and
    // infoNum.pvk. The text for newroom.pvk says rcbg and does not follow the file's name.
    const Case cases[] = {
        {"intro.pvk", "intro 파일열기실패", [&] { CIntroDlg d(&view); d.Create(); }},
        {"help1.pvk", "help1 파일열기실패", [&] { CHelpDlg d(&view); d.Create(); }},
        {"helpb.pvk", "helpb 파일열기실패", [&] { CHelpDlg d(&view); d.Create(); }},
        {"newroom.pvk", "rcbg 파일열기실패", [&] { CNewRoomDlg d(&view); d.Create(); }},
        {"passwdbg.pvk", "passwdbg 파일열기실패", [&] { CRoomPasswordDlg d(&view); d.Create(); }},
        {"rinfobg.pvk", "rinfobg 파일열기실패", [&] { CRoomInfoDlg d(&view); d.Create(); }},
        {"infobg2.pvk", "infobg2 파일열기실패", [&] { CUserInfoDlg d(&view); d.Create(); }},
        {"infoNum.pvk", "infoNum 파일열기실패", [&] { CUserInfoDlg d(&view); d.Create(); }},
        {"infobtn.pvk", "infobtn 파일열기실패", [&] { CUserInfoDlg d(&view); d.Create(); }},
        {"infobg.pvk", "infobg 파일열기실패", [&] {
             // infobg.pvk is loaded only for the gamble type, so that type is set for this one
             // dialog and then put back.
             view.fields().m_gameType = 5;
             CUserInfoDlg d(&view);
             d.Create();
             view.fields().m_gameType = 0;
         }},
    };
    for (const Case& c : cases) {
        // The picture is moved aside and returned after the case, so that the next case lacks only
        // its own file.
        const std::string keep = c.file + std::string(".kept");
        std::filesystem::rename(c.file, keep);
        boxes.clear();
        c.open();
        // One box per missing file also shows that the dialog goes on and loads its other
        // pictures.
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.file;
        EXPECT_EQ(boxes.boxes()[0].text, k(c.text));
        std::filesystem::rename(keep, c.file);
    }
    // The button strips say nothing when they fail.
    std::filesystem::remove("newroombt.pvk");
    std::filesystem::remove("passwdbt.pvk");
    std::filesystem::remove("rinfobtn.pvk");
    boxes.clear();
    CNewRoomDlg a(&view);
    a.Create();
    CRoomPasswordDlg b(&view);
    b.Create();
    CRoomInfoDlg c(&view);
    c.Create();
    // Unlike loadPicture, the loading of a button strip is given no failure text, and the three
    // dialogs open without a box.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(WebPages, BoardUrlsPerPageAndGameType)
{
    const std::string host = "http://portal.example";
    EXPECT_EQ(boardPageUrl(host, "alice"), "http://portal.example/boardm/mboard.php3?id=alice");
    // The name is escaped byte by byte in CP949: the syllable becomes B0 A1, the space 20 and the
    // ampersand 26, so the name cannot end the id parameter early.
    EXPECT_EQ(boardPageUrl(host, plat::cp949("가a b&")), "http://portal.example/boardm/mboard.php3?id=%B0%A1a%20b%26");
    EXPECT_EQ(eventBoardUrl(host), "http://portal.example/boardm/event/mboard.htm");
    struct Case {
        int32_t gameType;
        const char* url;
    };
    // Types 0 and 5 share the three-ball table. Types 2 and 3 have no table and give an empty
    // address.
    for (Case c : {Case{0, "http://portal.example/boardm/velkor.html?table=3ball&kind=everage"},
                   Case{5, "http://portal.example/boardm/velkor.html?table=3ball&kind=everage"},
                   Case{1, "http://portal.example/boardm/velkor.html?table=4ball&kind=everage"},
                   Case{4, "http://portal.example/boardm/velkor.html?table=14ball&kind=everage"}, Case{2, ""},
                   Case{3, ""}})
        EXPECT_EQ(leaderboardUrl(host, c.gameType), c.url) << c.gameType;
}

TEST(WebPages, EachOpeningReplacesThePageInTheBrowser)
{
    // Records the pages that would be opened, so the test can compare them in order.
    plat::WebPageRecorder pages;
    CBoardDlg board;
    board.viewOpenBoard("http://h.example", "bob");
    board.viewOpenEventBoard("http://h.example");
    board.openLeaderboard("http://h.example", 3);
    // The third opening counts even though it has no page to show, which is why there are three
    // openings but only two recorded pages.
    EXPECT_EQ(board.openings(), 3);
    EXPECT_EQ(board.page(), "") << "no leaderboard for nine-ball: an empty dialog";
    ASSERT_EQ(pages.pages().size(), 2u);
    EXPECT_EQ(pages.pages()[0], "http://h.example/boardm/mboard.php3?id=bob");
    EXPECT_EQ(pages.pages()[1], "http://h.example/boardm/event/mboard.htm");
}

} // namespace
} // namespace billiards::testing
