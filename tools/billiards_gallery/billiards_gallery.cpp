/*
 * Draws the billiards widgets and dialogs with made-up content into off-screen pictures and saves
 * them as PNG files, with no game or server running. renderBilliardsGallery makes the program
 * folder current, because the pictures are loaded by bare file name, then runs the four drawing
 * functions on one Gallery, which gathers the written paths and the first error. The waiting room
 * and the dialogs share one recording view, so fields set on it by an earlier step are still set
 * in a later one. The previous current folder is put back before returning.
 */
#include "tools/billiards_gallery/billiards_gallery.h"

#include "billiards/assets/pvk_image.h"
#include "billiards/dialogs/dialogs.h"
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/panel/score_panel.h"
#include "billiards/widgets/chat_log.h"
#include "billiards/widgets/image_button_set.h"
#include "billiards/widgets/screen_msg_box.h"
#include "billiards/widgets/skin_button.h"
#include "billiards/widgets/title_bar.h"
#include "billiards/widgets/user_list.h"
#include "billiards/widgets/wait_room_grid.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"

#include <filesystem>

namespace billiards_gallery {

namespace {

using namespace billiards;
namespace fs = std::filesystem;

// Turns the UTF-8 literals here into the CP949 text the widgets are given. Plain ASCII is the same
// in both, which is why names such as "demo" are also passed without it.
std::string k(const char* utf8) { return plat::cp949(utf8); }

class Gallery {
public:
    explicit Gallery(fs::path out) : out_(std::move(out)) {}

    // A failed write doesn't stop the run: later pictures are still tried, and the error kept is
    // the first one.
    void save(const plat::Picture& picture, const std::string& name)
    {
        const fs::path file = out_ / name;
        if (plat::savePicturePng(picture.view(), file.string()))
            result.written.push_back(file.string());
        else if (result.error.empty())
            result.error = "cannot write " + file.string();
    }

    GalleryResult result;

private:
    // Must be absolute, since the current folder changes between construction and the first save.
    fs::path out_;
};

void caption(plat::PictureCanvas& dc, int x, int y, const char* utf8)
{
    dc.setTextColor(plat::RGB(255, 230, 140));
    dc.textOut(x, y, k(utf8));
}

// The waiting room's widgets at the view's places over its background.
void waitingRoom(Gallery& g, RecordingView& view)
{
    plat::Picture screen;
    screen.create(800, 600);
    plat::PictureCanvas dc(screen.view());
    plat::Picture background;
    loadPvkImage("waitmain.pvk", background);
    dc.blit(0, 0, 800, 600, background.view(), 0, 0);

    CTitleBarDlg bar;
    bar.titleBarSetView(&view);
    bar.OnInitDialog();
    bar.titleBarSetRoom(7, k("즐거운 당구"));
    // Set before OnPaint so that the bar is painted with it. Nothing here sets it back, so the
    // view still carries it when dialogs() runs.
    view.fields().m_recording = 1;
    bar.OnPaint();
    dc.blit(0, 0, 800, 22, bar.surface().view(), 0, 0);

    plat::Picture rooms;
    loadPvkImage("groom.pvk", rooms);
    // The grid is given a pointer to the picture, so rooms is declared first and outlives it. The
    // user list and its background below follow the same order.
    CWaitRoomGrid grid;
    grid.waitRoomGridAttachBitmap(&rooms);
    grid.waitRoomGridSetGeometry(0, 162, 50, 170, 56);
    grid.waitRoomGridSetOrigin(43, 66);
    grid.waitRoomGridSetLayout(3, 24);
    grid.waitRoomGridSetRowsPerPage(6);
    grid.waitRoomGridLoadImage("waitnum.pvk");
    // The indexes leave gaps, so unfilled cells are drawn among the filled ones. The entries cover
    // one to four players, with and without a password, and one title that is very long.
    const struct {
        int index;
        const char* title;
        int password, players, state;
    } cells[] = {{0, "초보 환영", 0, 2, 2}, {1, "고수만 오세요 아주 긴 제목입니다", 1, 4, 3}, {3, "비밀 방", 1, 1, 2},
                 {7, "3쿠션 연습", 0, 3, 3}, {11, "한 판 더", 0, 1, 2}};
    for (const auto& c : cells) {
        grid.waitRoomGridSetRoom(c.index, k(c.title), c.password);
        grid.waitRoomGridSetPlayers(c.index, c.players, 4);
        grid.waitRoomGridSetState(c.index, c.state);
    }
    // The point comes to 218, 71: the origin 43, 66 moved right by the 170 of the geometry call,
    // then by 5 in both directions.
    grid.waitRoomGridDraw(dc, 43 + 170 + 5, 66 + 5);

    CImageScrollBar bar2;
    bar2.imageScrollBarCreate("scroll.pvk", 745, 80, 17, 298, 0, 0, 17, 48, 0, 100, 0);
    bar2.imageScrollBarDraw(dc, 750, 160, 1);

    plat::Picture listBackground, levels;
    loadPvkImage("ulistbg.pvk", listBackground);
    loadPvkImage("visitlevel.pvk", levels);
    CUserList users;
    users.userListAttachBitmap(&listBackground);
    users.userListSetRect(566, 61, 177, 336);
    users.userListSetVisibleRows(20);
    const struct {
        const char* name;
        int rating;
    } people[] = {{"robot", 1000}, {"demo", 150}, {"당구왕", 300}, {"amy", 80}, {"bob", 500}, {"carol", 250}};
    int icon = 0;
    // Icons count up from 0 in list order. The division drops the remainder, so a rating of 80
    // gives 1 and 1000 gives 20.
    for (const auto& p : people)
        users.userListAdd(k(p.name), icon++, p.rating / 50, 0, 0, p.rating);
    users.userListDraw(dc, 600, 61 + 5 + 12 + 3, 0, &levels, 1);

    CChatLog chat;
    chat.chatLogSetup(20, 7, 137, 463, 14, 0, 0, 0, 0);
    chat.chatLogAddLine(k("데모 서버입니다. 방을 만들면 robot이 상대합니다."), 0xFFFF00);
    chat.chatLogAddLine("amy         : " + k("안녕하세요"), 0xFFFFFF);
    chat.chatLogAddLine(k("bob님이 들어 오셨습니다."), 0xFF00);
    chat.chatLogAddLine(k("<전체공지>점검이 있습니다"), 0xFF);
    chat.chatLogAddLine(k("없는 아이디입니다"), 0xFF0000);
    chat.chatLogDraw(dc);

    // Drawn last, because it has to lie over the widgets already on the canvas.
    CScreenMsgBox box;
    box.msgBoxShow(270, 190, 265, 117, 1, k("게임을 종료 하시겠습니까?"), 18, 18, 0, "msgbox2.pvk", 2, 1,
                   CScreenMsgBox::StyleFramed, 1);
    box.msgBoxDraw(dc, 0, 0, 0);
    g.save(screen, "waiting-room-widgets.png");
}

// The table's chat with its shadows, the whole-picture notice and a skin button.
void tableWidgets(Gallery& g)
{
    plat::Picture screen;
    screen.create(800, 600);
    plat::PictureCanvas dc(screen.view());
    dc.fill(0, 0, 800, 600, plat::RGB(20, 90, 40));
    CChatLog chat;
    chat.chatLogSetup(9, 8, 20, 20, 15, 0xFFFFFF, 6000, 1, 1);
    chat.chatLogAddLine(k("게임이 시작 되었습니다"), 0xFF00);
    chat.chatLogAddLine(k("robot님이 칠 차례입니다"), 0xFF00);
    chat.chatLogAddLine(k("샷 시간 초과"), 0x010101);
    chat.chatLogAddLine(k(" 2가락을 치셨습니다 "), 0xFFFFFF);
    chat.chatLogDraw(dc);
    CScreenMsgBox notice;
    notice.msgBoxShow(260, 88, 279, 324, 0, "", 0, 0, 0, "notice.pvk", 1, 0, CScreenMsgBox::StyleWholePicture, 1);
    notice.msgBoxDraw(dc, 0, 0, 0);
    CScreenMsgBox lost;
    lost.msgBoxShow(290, 440, 265, 117, 1, k("서버 접속 해제"), 0, 0, 0, "msgbox2.pvk", 1, 0,
                    CScreenMsgBox::StyleFramed, 1);
    lost.msgBoxDraw(dc, 0, 0, 0);
    plat::Picture kick;
    loadPvkImage("killuser.pvk", kick);
    // Each pass makes a new button, so no state carries over from the one before. They stand 45
    // apart, at 300, 345 and 390.
    for (int frame = 0; frame < 3; ++frame) {
        CSkinButton b;
        b.skinButtonSetBitmap(&kick);
        b.place(600, 300 + 45 * frame, 80, 35);
        if (frame == 1)
            b.OnMouseMove(5, 5);
        if (frame == 2) {
            // The pointer has to be over the button before the press, as it would be with a real
            // mouse.
            b.OnMouseMove(5, 5);
            b.OnLButtonDown();
        }
        b.DrawItem(dc);
    }
    caption(dc, 600, 285, "kick: normal, over, pressed");
    g.save(screen, "table-widgets.png");
}

// The score panel of every game type, before a game and while one runs.
void scorePanels(Gallery& g)
{
    // One picture for each value of running, with six strips of 100 rows, one per game type.
    for (int running = 0; running < 2; ++running) {
        plat::Picture screen;
        screen.create(800, 6 * 100);
        for (int type = 0; type <= 5; ++type) {
            plat::Picture strip;
            // The panel draws at its place on a canvas 618 high. Only the bottom 100 rows, 518 to
            // 617, are copied out below, so type 2 lands on rows 200 to 299 of the screen.
            strip.create(800, 618);
            plat::PictureCanvas stripDc(strip.view());
            CScorePanel panel;
            panel.scorePanelLoadImages("BkUser.pvk", type == 2 || type == 3 || type == 5 ? "gwindow2.pvk" : "gwindow1.pvk",
                                       "number.pvk", "gtime.pvk");
            const char* names[] = {"demo", "robot", "amy"};
            const int handicaps[] = {150, 300, 80};
            for (int i = 0; i < 3; ++i) {
                // Players must be added first, as the calls after this find them by name. The loop
                // gives second values of 15, 30 and 8 and team arguments of 5, 3 and 1.
                panel.scorePanelAddPlayer(names[i], 0, 10 * i);
                panel.scorePanelSetValueByName(names[i], handicaps[i]);
                panel.scorePanelSetValue2ByName(names[i], handicaps[i] / 10);
                panel.scorePanelSetTeamByName(names[i], 5 - i * 2, 2);
            }
            panel.scorePanelSetTimeLimit(30);
            if (running) {
                panel.scorePanelSetStatus(1);
                panel.scorePanelSetWindowByName("demo", 1);
                panel.scorePanelSetWindowByName("robot", 1);
                panel.scorePanelSetShooter("robot");
                panel.scorePanelSetTurnSeconds(17);
                panel.scorePanelSetClock(3725);
                panel.scorePanelSetMode(12);
                // One negative and one positive amount, so both signs can be seen in the picture.
                panel.scorePanelSetPair(0, 3, -300);
                panel.scorePanelSetPair(1, 5, 120);
            } else {
                panel.scorePanelSetStateByName("robot", 1);
            }
            // Type 5 has its own draw call, which takes no type; the others share one that does.
            if (type == 5)
                panel.scorePanelDraw(stripDc);
            else
                panel.scorePanelDrawGame(stripDc, type);
            plat::PictureCanvas dc(screen.view());
            dc.blit(0, 100 * type, 800, 100, strip.view(), 0, 518);
        }
        g.save(screen, running ? "score-panels-in-game.png" : "score-panels-before.png");
    }
}

// For dialogs that need no filling in. One that can't be created is skipped without an error from
// here. The surface is saved before DestroyWindow, while the dialog is still up.
template <typename D>
void saveDialog(Gallery& g, D& dialog, const std::string& name)
{
    if (!dialog.Create())
        return;
    dialog.repaint();
    g.save(dialog.surface(), name);
    dialog.DestroyWindow();
}

// Dialogs that need steps between Create and the save are written out here; the rest go through
// saveDialog.
void dialogs(Gallery& g, RecordingView& view)
{
    CIntroDlg intro(&view);
    saveDialog(g, intro, "dialog-intro.png");

    CHelpDlg help(&view);
    if (help.Create()) {
        // No repaint follows, so the saved picture is what the mouse move left on the surface.
        help.OnMouseMove(90, 440, false);
        g.save(help.surface(), "dialog-help.png");
        help.DestroyWindow();
    }

    CNewRoomDlg room(&view);
    if (room.Create()) {
        // Has to come before the repaint, or the picture would show the dialog as it was first
        // created.
        room.makeSecret();
        room.repaint();
        g.save(room.surface(), "dialog-new-room.png");
        room.DestroyWindow();
    }
    CRoomPasswordDlg password(&view);
    saveDialog(g, password, "dialog-room-password.png");

    CRoomInfoDlg info(&view);
    if (info.Create()) {
        info.roomInfoDlgSetTitle(k("즐거운 당구"));
        info.roomInfoDlgSetValue(7);
        info.roomInfoDlgAddMember(0, "demo", 150);
        info.roomInfoDlgAddMember(1, "robot", 1000);
        info.roomInfoDlgAddMember(2, k("당구왕"), 80);
        g.save(info.surface(), "dialog-room-info.png");
        info.DestroyWindow();
    }
    // The game type is set on the view before the dialog is made from it, giving one picture per
    // type. The view keeps the gamble type after the loop.
    for (int gamble = 0; gamble < 2; ++gamble) {
        view.fields().m_gameType = gamble ? GameThreeBallGamble : GameThreeBall;
        CUserInfoDlg user(&view);
        if (!user.Create())
            continue;
        const char* fields[] = {"robot", "demo", "", "3600", "9", "12", "", "150", "2", "", "", "7", "3", "5", "1", "0", "대기실"};
        // The bound must match the length of fields, which has 17 entries, the last at index 16.
        for (int i = 0; i < 17; ++i)
            user.userInfoDlgSetField(i, k(fields[i]));
        g.save(user.surface(), gamble ? "dialog-user-info-gamble.png" : "dialog-user-info.png");
        user.DestroyWindow();
    }
}

} // namespace

// An empty error in the result means that every step reported success; written lists the files
// saved, even when there is an error.
GalleryResult renderBilliardsGallery(const std::string& programFolder, const std::string& outFolder)
{
    // Made absolute before the current folder changes; a relative "out" would otherwise end up
    // inside the program folder.
    Gallery g(fs::absolute(outFolder));
    std::error_code ec;
    // The error code isn't looked at here and the folder change below overwrites it. If the folder
    // can't be made, save() reports that it cannot write.
    fs::create_directories(fs::absolute(outFolder), ec);
    const fs::path earlier = fs::current_path();
    fs::current_path(programFolder, ec);
    if (ec) {
        g.result.error = "no such folder: " + programFolder;
        return g.result;
    }
    if (!plat::applicationInit()) {
        // From here on the folder has been changed, so each way out must restore it. The return
        // above needs no restoring because the change itself failed.
        fs::current_path(earlier);
        g.result.error = "no widget application";
        return g.result;
    }
    // Missing pictures say so on standard error, not in a box.
    plat::MessageBoxRecorder quiet;
    // The view is built on the frame, so the frame comes first and is destroyed last.
    RecordingFrame frame;
    RecordingView view(frame);
    view.fields().m_gameType = GameThreeBall;
    view.fields().m_userRecord.userId = "demo";
    waitingRoom(g, view);
    tableWidgets(g);
    scorePanels(g);
    dialogs(g, view);
    // Any recorded box counts as a missing picture. Only the first is reported, turned back into
    // UTF-8, and a write error found earlier takes precedence.
    if (!quiet.boxes().empty() && g.result.error.empty())
        g.result.error = "a picture is missing: " + plat::cp949ToUtf8(quiet.boxes().front().text);
    fs::current_path(earlier);
    return g.result;
}

} // namespace billiards_gallery
