// The view's start-up after the frame's handshake, its pictures and sounds,
// and the release of everything before the program quits.
#include "billiards/assets/info_file.h"
#include "billiards/assets/pvk_image.h"
#include "billiards/scene/scene_setup.h"
#include "billiards/view/morvell_view.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/edit_control.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace billiards {

namespace {

// Converts a UTF-8 literal to code page 949, the Korean encoding, for the message boxes and the
// whisper target. Pure ASCII texts such as "control" read the same in both encodings and are
// passed without it.
std::string k(const char* utf8) { return plat::cp949(utf8); }

// The sound of each index; index 6, the music, depends on the game type.
constexpr const char* kSoundFiles[CMorvellView::kSoundCount] = {
    "shot.wav",     "balls.wav",    "quest.wav",   "ppzoom1.wav", "ppzoom2.wav",   "click.wav",
    nullptr,        "GameStart.wav", "lose.wav",   "Otball.wav",  "Clickg.wav",    "Clickw.wav",
    "MyTurn.wav",   "balls2.wav",   "quest2.wav",  "timer.wav",   "mnyget1.wav",   "mnyget2.wav",
    "mnybet.wav",   "levelup.wav",  "leveldown.wav", "nshot.wav", "nshot2.wav",    "3cusion.wav",
    "rotate.wav",   "3rotate.wav",  "win.wav",     "pocketin.wav"};

// Any type other than the two three-ball games gets the last file, so four-ball and free pocket
// share their music. The answer depends on viewGameTypeFromPort having run before loadSounds.
const char* musicFile(int32_t gameType)
{
    if (gameType == GameThreeBallGamble)
        return "mainBGM.wav";
    if (gameType == GameThreeBall)
        return "3mainBGM.wav";
    return "4mainBGM.wav";
}

// stripY is the button's top edge within the strip picture, and x, y, w, h its place on the
// surface. The pieces follow each other down the strip without gaps: in the waiting room's table,
// id 8 starts at 240 and is 74 high, so id 2 starts at 314, and 32 further down id 3 starts at
// 346. Changing one height therefore shifts the pieces below it.
struct ButtonRow {
    int32_t id, stripY, x, y, w, h;
};

// The waiting room's twelve buttons ("waitbtn.pvk").
constexpr ButtonRow kWaitButtons[] = {
    {0, 397, 745, 61, 17, 19},  {1, 416, 745, 378, 17, 19}, {2, 314, 226, 405, 54, 32},
    {3, 346, 287, 405, 54, 32}, {4, 192, 736, 535, 48, 48}, {5, 48, 71, 457, 48, 48},
    {6, 0, 17, 457, 48, 48},    {7, 96, 71, 521, 48, 48},   {8, 240, 682, 461, 74, 74},
    {9, 144, 17, 521, 48, 48},  {10, 435, 502, 564, 29, 19}, {11, 378, 502, 564, 29, 19}};

// The table's sixteen buttons ("gamebtn.pvk").
constexpr ButtonRow kTableButtons[] = {
    {0, 0, 744, 521, 40, 40},    {1, 40, 744, 521, 40, 40},   {2, 80, 744, 521, 40, 40},
    {13, 120, 744, 521, 40, 40}, {11, 160, 740, 567, 50, 26}, {12, 186, 740, 567, 50, 26},
    {4, 212, 740, 567, 50, 26},  {3, 238, 740, 567, 50, 26},  {5, 264, 3, 534, 24, 15},
    {6, 279, 27, 534, 24, 15},   {8, 294, 561, 565, 61, 30},  {7, 324, 561, 565, 61, 30},
    {10, 354, 624, 565, 51, 30}, {9, 384, 681, 565, 51, 30},  {15, 414, 395, 576, 28, 18},
    {14, 432, 395, 576, 28, 18}};

// The replay panel's eight buttons ("playbtn.pvk"), on the render window.
constexpr ButtonRow kReplayButtons[] = {
    {0, 0, 85, 4, 23, 22},   {1, 22, 108, 4, 23, 22},  {2, 44, 131, 4, 23, 22},  {7, 66, 131, 4, 23, 22},
    {3, 88, 154, 4, 23, 22}, {4, 110, 177, 4, 23, 22}, {5, 132, 204, 4, 37, 22}, {6, 154, 243, 4, 37, 22}};

// N comes from the array itself, so the set is allocated with exactly one entry per row. Ids must
// be unique and run from 0 to N - 1, but the rows may stand in any order because each is defined
// by its id.
template <std::size_t N>
void define(CImageButtonSet& set, const char* strip, const ButtonRow (&rows)[N])
{
    set.buttonSetAllocate(static_cast<int32_t>(N));
    set.buttonSetLoadImage(strip);
    for (const ButtonRow& r : rows)
        set.buttonSetDefine(r.id, r.stripY, r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h, 0, 0);
}

} // namespace

// Each game owns a block of one hundred ports, and the ports ending in 10 also set the variant
// flag: 7210 gives four-ball with tnVariant 1. A port outside the blocks leaves m_gameType as it
// was, yet the room's type and the ball count are still derived from it. The flag is only set
// here, never cleared. Start-up needs this before it reads the info file, picks the score window
// or loads the music.
void CMorvellView::viewGameTypeFromPort(ViewFields& f, int32_t port)
{
    if (port >= 7000 && port <= 7099)
        f.m_gameType = GameThreeBallGamble;
    else if (port >= 7100 && port <= 7199)
        f.m_gameType = GameThreeBall;
    else if (port >= 7200 && port <= 7299)
        f.m_gameType = GameFourBall;
    else if (port >= 7300 && port <= 7399)
        f.m_gameType = GameFreePocket;
    f.m_roomData.gameType = f.m_gameType;
    if (port == 7010 || port == 7110 || port == 7210 || port == 7310)
        f.tnVariant = 1;
    f.m_ballCount = ballCountFor(f.m_gameType);
}

// Sets the first on and off state as well as the positions, because the viewEnterWaitingRoom call
// made earlier in the start-up skips its button changes while m_ready is 0.
void CMorvellView::defineButtons()
{
    define(m_waitButtons, "waitbtn.pvk", kWaitButtons);
    define(m_tableButtons, "gamebtn.pvk", kTableButtons);
    define(m_replayButtons, "playbtn.pvk", kReplayButtons);
    m_waitButtons.buttonSetEnable(10, 0);
    for (int32_t i : {4, 5, 6, 14})
        m_tableButtons.buttonSetEnable(i, 0);
    // Button 7 lies on the same rectangle as button 2, at 131,4, so it starts switched off.
    m_replayButtons.buttonSetEnable(7, 0);
}

// Works in two passes: every buffer gets its device before the first file is loaded. One failing
// device shows a box and ends the method with no sound loaded, but the start-up carries on because
// nothing is returned to it.
void CMorvellView::loadSounds()
{
    for (CSoundBuffer& s : m_sounds) {
        if (!s.soundBufferCreateDevice(static_cast<uint32_t>(m_hwnd))) {
            plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), k("DirectSound 생성 실패"), "",
                             plat::MB_OK);
            return;
        }
    }
    for (int32_t i = 0; i < kSoundCount; ++i) {
        // The table holds a null pointer at index 6, so that entry must go through musicFile and
        // never reach the loader directly.
        const char* file = i == 6 ? musicFile(f_.m_gameType) : kSoundFiles[i];
        if (i == 6)
            m_sounds[i].looping = 1;
        m_sounds[i].soundBufferLoadWav(file, 1);
    }
}

// A picture that fails to load produces a message box and the loop moves on, so one bad file does
// not end the start-up. loadPvkImage reports success as 0.
void CMorvellView::viewLoadImages()
{
    struct Slot {
        plat::Picture* picture;
        const char* file;
        const char* failure;
    };
    const Slot images[] = {
        {&m_pictures.waitmain, "waitmain.pvk", "waitmain 파일 로드 실패"},
        {&m_pictures.killuser, "killuser.pvk", "killuser 파일 로드 실패"},
        {&m_pictures.help3d, "3dhelp.pvk", "3dhelp 파일 로드 실패"},
        {&m_pictures.timer, "timer.pvk", "timer 파일 로드 실패"},
        {&m_pictures.hitball, "hitball.pvk", "hitball 파일 로드 실패"},
        {&m_pictures.ulistbg, "ulistbg.pvk", "ulistbg 파일 로드 실패"},
        {&m_pictures.mark3d, "3d.pvk", "3d.pvk 파일 로드 실패"},
        {&m_pictures.power, "power.pvk", "power.pvk 파일 로드 실패"},
        {&m_pictures.playbg, "playbg.pvk", "playbg.pvk 파일 로드 실패"},
    };
    for (const Slot& s : images) {
        if (loadPvkImage(s.file, *s.picture) != 0)
            plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), k(s.failure), "", plat::MB_OK);
        // The kick button is set up in the same pass, right after its picture has been tried, and
        // whether or not that load succeeded. It starts hidden.
        if (s.picture == &m_pictures.killuser) {
            m_kickButton.skinButtonSetBitmap(&m_pictures.killuser);
            m_kickButton.place(450, 556, 80, 35);
            m_kickVisible = false;
        }
    }
}

// Runs the start-up as a chain of steps with different ways out. An unfinished handshake simply
// returns, a failed connection shuts down and quits at once, and a failing info file or 3D start
// shows a box and posts a close. Failed pictures or sounds only show a box. m_ready becomes 1
// after all the loading, so code that tests it leaves unloaded resources alone.
void CMorvellView::OnInitialUpdate()
{
    // 2: the splash stays up until the start-up returns.
    CIntroDlg intro(this);
    if (intro.Create())
        intro.ShowWindow(plat::SW_SHOW);

    // 3.
    if (!frame_.frameHandshakeDone())
        return;
    // 4 to 6.
    f_.m_host = frame_.frameServerHost();
    viewGameTypeFromPort(f_, frame_.frameServerPort());
    f_.m_userRecord.userId = frame_.frameUserId();
    f_.m_userId = frame_.frameUserId();
    // 7.
    if (!frame_.frameConnect(f_.m_host, frame_.frameServerPort())) {
        viewShutdown();
        viewQuit(1);
        return;
    }
    // 8.
    viewSetTimer(5, 15000);
    // 9: the caption bar, the help window, the chat line and the information windows.
    m_titleBar.OnInitDialog();
    // The edits are children of the view's window and cannot be made without its handle.
    if (m_hwnd) {
        m_helpDlg.Create();
        m_userInfoDlg.Create();
        m_roomInfoDlg.Create();
        m_chatEdit.create(m_hwnd, 138, 566, 362, 16);
        m_whisperEdit = plat::createEdit(m_hwnd, 534, 566, 126, 16, plat::WS_CHILD | plat::WS_VISIBLE);
        plat::setEditLimit(m_whisperEdit, 24);
        viewRouteControlKeys(m_whisperEdit);
        m_chatEdit.setTargetEdit(m_whisperEdit);
    }
    // 10.
    viewEnterWaitingRoom();
    m_roomGrid.waitRoomGridSetFirstRow(0);
    if (setup_.placeRenderWindow)
        setup_.placeRenderWindow(false, kRenderX, kRenderY, kRenderW, 497);

    // 11: without the info file the table cannot be drawn; the start-up ends
    // in its box and a close like a failing 3D start.
    InfoTables info;
    const InfoResult read = readInfoFile(f_.tnVariant, info);
    if (read != InfoResult::Read) {
        viewModalBox(k("Info파일 로드 실패"));
        viewPostClose();
        return;
    }
    f_.m_tableTextureCount = info.tableTextureCount;
    f_.m_tableMeshTextures = info.tableMeshTextures;
    f_.m_wallTextureCount = info.wallTextureCount;
    f_.m_wallMeshTextures = info.wallMeshTextures;

    // 12 and 13: the device, then the 3D objects on the render window.
    f_.m_ready = 0;
    // The tests short-circuit: the device is chosen only if there is a kit, and d3dInit runs only
    // once a device was chosen. d3dCleanup follows whichever test fails, so it has to cope with
    // objects that were never made.
    if (!m_render.kit || !d3dChooseDevice(m_render, f_) || d3dInit(m_render, m_scene, f_) != plat3d::ok3d) {
        billiards::d3dCleanup(m_render, m_scene);
        viewModalBox(k("3D 초기화 실패"));
        viewPostClose();
        return;
    }

    // 14 and 15: the pictures of the screens, the grid, the user list, the scroll bar.
    viewLoadImages();
    if (loadPvkImage("groom.pvk", m_pictures.groom) != 0)
        plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), k("bmRReady 파일 로드 실패."), "",
                         plat::MB_OK);
    if (loadPvkImage("visitlevel.pvk", m_pictures.visitlevel) != 0)
        plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), k("gamelevel 파일 로드 실패."), "",
                         plat::MB_OK);
    m_roomGrid.waitRoomGridAttachBitmap(&m_pictures.groom);
    m_roomGrid.waitRoomGridSetGeometry(0, 162, 50, 170, 56);
    m_roomGrid.waitRoomGridSetOrigin(43, 66);
    m_roomGrid.waitRoomGridSetLayout(3, 24);
    m_roomGrid.waitRoomGridSetRowsPerPage(6);
    m_roomGrid.waitRoomGridLoadImage("waitnum.pvk");
    m_userList.userListAttachBitmap(&m_pictures.ulistbg);
    m_scrollBar.imageScrollBarCreate("scroll.pvk", 745, 80, 17, 298, 0, 0, 17, 48, 0, 100, 0);

    // 16: the button sets; 17: the back buffer (made with the view).
    defineButtons();

    // 18: the score panel.
    m_scorePanel.scorePanelReset();
    m_scorePanel.scorePanelSetTitle(f_.m_userId);
    // Of the four game types a port can select, only the three-ball gamble game gets the second
    // window picture.
    const bool firstWindow =
        f_.m_gameType == GameThreeBall || f_.m_gameType == GameFourBall || f_.m_gameType == GameFreePocket;
    m_scorePanel.scorePanelLoadImages("BkUser.pvk", firstWindow ? "gwindow1.pvk" : "gwindow2.pvk", "number.pvk",
                                      "gtime.pvk");

    // 19: the sounds.
    loadSounds();

    // 20, 21.
    f_.m_ready = 1;
    viewSetWhisperTarget(k("  --모두에게--"));
    m_saveDialog = true;

    // 22: the frame centred on the desktop.
    plat::Point desktop{kWidth, kHeight};
    // The hook has priority, then the primary screen. With neither, the desktop keeps the view's
    // own size and both offsets come out as 0. A desktop 200 wider than the view puts the frame at
    // x = 100, while a narrower one would give a negative offset, which is raised to 0.
    if (setup_.desktopSize) {
        desktop = setup_.desktopSize();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        desktop = {screen->geometry().width(), screen->geometry().height()};
    }
    if (setup_.moveFrame)
        setup_.moveFrame(std::max(0, (desktop.x - kWidth) / 2), std::max(0, (desktop.y - kHeight) / 2));

    // 23: the client starts in the full-screen display state.
    m_titleBar.titleBarToggleMaximize();
    viewInvalidate(0, 0, kWidth, kHeight);
}

// Assigns a fresh, empty set over the old one. The member itself stays in place, so the picture
// addresses handed to the grid, user list and kick button still point at the same objects.
void CMorvellView::releasePictures() { m_pictures = ViewPictures{}; }

// May be called more than once: shutDown_ is set before any release, so later calls return at
// once.
void CMorvellView::viewShutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    sceneFinalCleanup(m_scene);
    // The call is a toggle, so without this test it would maximize a frame that is in its normal
    // state.
    if (m_titleBar.titleBarIsMaximized())
        m_titleBar.titleBarToggleMaximize();
    f_.m_userRecord = CUserRecord{};
    f_.m_roomData = CRoomData{};
    for (CSoundBuffer& s : m_sounds)
        s.soundBufferRelease();
    m_soundCount = 0;
    releasePictures();
    m_saveDialog = false;
    billiards::d3dCleanup(m_render, m_scene);
    f_.m_ready = 0;
}

// Leaves the full-screen state when the window goes without viewShutdown having done so; after a
// shutdown the test finds nothing left to undo.
void CMorvellView::OnDestroy()
{
    if (m_titleBar.titleBarIsMaximized())
        m_titleBar.titleBarToggleMaximize();
}

void CMorvellView::OnSysKeyDown(uint32_t)
{
    // Kept as it always was: any system key other than Alt alone (which the
    // program swallows) shows this box.
    plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), "control", "", plat::MB_OK);
}

} // namespace billiards
