/*
 * Draws the replay buttons and turns a completed click into a move of the recorder's cursor, a
 * restored table, a replayed stroke or a timer for the file dialogs. Reading a record advances the
 * cursor, so the steps that only show a record set it back, while playing leaves it advanced for
 * the next call. The playing state lives in the view's fields, and each way out of a replay goes
 * through stopPlaying. Saving and loading pass the whole list through the saved-shot file
 * functions, and both use or reset the same cursor.
 */
#include "billiards/replay/replay_panel.h"

#include "billiards/panel/score_panel.h"
#include "billiards/physics/aim.h"
#include "billiards/physics/game_type.h"
#include "billiards/physics/stroke_factors.h"
#include "billiards/replay/shot_save_file.h"
#include "billiards/widgets/screen_msg_box.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/time/clock.h"
#include "platform/window/save_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace billiards {
namespace {

struct ButtonPlace {
    int32_t id, stripY, x, y, w, h;
};
// The table follows the strip's order (stripY 0, 22, ... 154), not the ids: stop has id 7 but
// comes fourth. Each entry therefore carries its own id.
constexpr ButtonPlace kButtons[kReplayButtonCount] = {
    {ReplayFirst, 0, 85, 4, 23, 22},   {ReplayPrevious, 22, 108, 4, 23, 22}, {ReplayPlay, 44, 131, 4, 23, 22},
    {ReplayStop, 66, 131, 4, 23, 22},  {ReplayNext, 88, 154, 4, 23, 22},     {ReplayLast, 110, 177, 4, 23, 22},
    {ReplaySave, 132, 204, 4, 37, 22}, {ReplayLoad, 154, 243, 4, 37, 22},
};

// The hit-point marker's offsets of a replayed stroke can come from any
// finite spin a file held: the conversion saturates instead of overflowing.
int32_t truncSaturated(float v)
{
    // A float holds -2^31 exactly, but the largest int32_t would round up to 2^31, which the cast
    // cannot represent; hence the separate upper limit.
    constexpr float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float hi = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

// Saving and loading share this request; `open` only decides whether an existing file is asked
// for.
plat::SaveDialogRequest shotFileRequest(ViewServices& view, bool open)
{
    plat::SaveDialogRequest request;
    request.owner = view.frame().frameWindow();
    request.filterName = plat::cp949("세이브파일(*.sav)");
    request.pattern = "*.sav";
    request.defaultExtension = "sav";
    request.openExisting = open;
    return request;
}

} // namespace

void replayDefineButtons(CImageButtonSet& buttons)
{
    buttons.buttonSetAllocate(kReplayButtonCount);
    for (const ButtonPlace& b : kButtons)
        buttons.buttonSetDefine(b.id, b.stripY, b.x, b.y, b.w, b.h, 0, 0, 0, 0, 0, 0);
    // Play and stop lie on the same spot, so one of them is disabled at a time; stopPlaying and
    // replayPlayStep switch them as a pair.
    buttons.buttonSetEnable(ReplayStop, 0);
}

// The positions come from the live balls, so the record has to be made before the stroke moves
// them.
ShotRecord practiceShotRecord(const ViewFields& f, const CScorePanel& panel, int32_t power, float sideAngle,
                              float verticalAngle)
{
    ShotRecord r;
    r.gameType = f.m_gameType;
    r.power = power;
    r.cueBall = f.m_currentBall;
    for (int i = 0; i < tableBalls; ++i) {
        r.x[i] = static_cast<float>(f.m_balls[i].x);
        r.y[i] = static_cast<float>(f.m_balls[i].y);
        r.inPlay[i] = f.m_balls[i].inPlay;
    }
    r.sideAngle = sideAngle;
    r.verticalAngle = verticalAngle;
    // The record takes table units, which replayPlayStep turns back: a scene aim of 625 is kept as
    // 1000.
    r.aimX = aimToTable(f.m_aimX);
    r.aimY = aimToTable(f.m_aimY);
    // This is the index into the record's own four players, where the user is put first, and not
    // the user's place in the score panel.
    r.shooterIndex = 0;
    r.gameShot = 0;
    r.names[0] = f.m_userId;
    const int32_t own = panel.scorePanelFindName(f.m_userId);
    r.handicaps[0] = panel.scorePanelGetAverage(own);
    panel.scorePanelGetTeamPair(own, r.remaining[0], r.finishing[0]);
    return r;
}

ReplayPanel::ReplayPanel(ViewServices& view, CShotRecorder& recorder, ModalBox modalBox)
    : view_(view), recorder_(recorder), modalBox_(std::move(modalBox))
{
    // The default box captures `this`, so the panel must stay where it is for as long as the box
    // can be called.
    if (!modalBox_) {
        modalBox_ = [this](const std::string& text) {
            plat::messageBox(view_.frame().frameWindow(), text, "", plat::MB_OK);
        };
    }
}

void ReplayPanel::replayDrawPanel(plat::PictureCanvas& dc, CImageButtonSet& buttons, const plat::PictureView& playbg,
                                  int32_t mouseX, int32_t mouseY, int32_t held)
{
    dc.blit(0, 0, 286, 30, playbg, 0, 0);
    // The buttons come before the counter, so a click that moves the cursor already shows in this
    // frame's number.
    replayOnButton(dc, buttons, mouseX, mouseY, held);
    char counter[32];
    // The cursor is the index of the record read next: 0 at the start, and equal to the count once
    // the last shot has been played.
    std::snprintf(counter, sizeof counter, "%3d /%3d", recorder_.shotRecorderGetCursor(),
                  recorder_.shotRecorderCount());
    const plat::COLORREF earlier = dc.setTextColor(0xffff);
    dc.textOut(20, 10, counter);
    dc.setTextColor(earlier);
}

void ReplayPanel::replayOnButton(plat::PictureCanvas& dc, CImageButtonSet& buttons, int32_t mouseX, int32_t mouseY,
                                 int32_t held)
{
    ViewFields& f = view_.fields();
    if (f.m_userRecord.inGame)
        return;
    const int32_t clicked = buttons.buttonSetDrawAll(dc, mouseX, mouseY, held);
    // The buttons are drawn even while the cursor is not free; only the click is dropped then. A
    // negative result means no click.
    if (clicked < 0 || !f.m_freeCursor)
        return;
    switch (clicked) {
    case ReplayFirst:
        replayFirst();
        break;
    case ReplayPrevious:
        replayPrevious();
        break;
    case ReplayPlay:
        replayPlayStep();
        break;
    case ReplayNext:
        replayNext();
        break;
    case ReplayLast:
        replayLast();
        break;
    case ReplayStop:
        replayStop();
        break;
    case ReplaySave:
        // This runs in the middle of drawing, so save and load only set a timer here; saveShots
        // and loadShots do the work later.
        view_.viewSetTimer(kTimerSaveShots, 0);
        break;
    case ReplayLoad:
        view_.viewSetTimer(kTimerLoadShots, 0);
        break;
    default:
        break;
    }
}

// Neither the balls nor the recorder's cursor are touched, so after the stop button a new play
// step takes the shot that follows the one last played.
void ReplayPanel::stopPlaying()
{
    ViewFields& f = view_.fields();
    // Stepping through the list comes here too: without a replay running, the player's chosen hit
    // point has to stay.
    if (f.m_replayPlaying) {
        // The marker showed the replayed strokes' spins while the stroke's
        // own hit point stayed: the player's next stroke starts with both at
        // the centre, so that the marker shows where it strikes.
        f.m_spinOffsetX = f.m_spinOffsetY = 0;
        f.m_hitX = f.m_hitY = hitPointCentre;
    }
    f.m_replayPlaying = 0;
    // A shot that has just rested may have asked for the next one.
    view_.viewKillTimer(kTimerNextReplayShot);
    view_.replayButtonEnable(ReplayStop, 0);
    view_.replayButtonEnable(ReplayPlay, 1);
}

void ReplayPanel::replayRestore(const ShotRecord& r)
{
    ViewFields& f = view_.fields();
    for (int i = 0; i < tableBalls; ++i) {
        CBall& b = f.m_balls[i];
        // Motion left from an earlier stroke would carry the ball away from the place it is given
        // here.
        ballStopMotion(b);
        b.inPlay = r.inPlay[i];
        b.x = r.x[i];
        b.y = r.y[i];
    }
    // The view keeps the cue ball as one index: the record's becomes current.
    view_.viewSelectBall(r.cueBall);
}

// A record is restored only when one was read: an empty list, or a step past
// either end, leaves the balls where they are.
void ReplayPanel::replayFirst()
{
    stopPlaying();
    recorder_.shotRecorderSetCursor(0);
    ShotRecord r;
    if (recorder_.shotRecorderRead(r)) {
        // The read moved the cursor to 1. Back at 0, play starts with the record now shown.
        recorder_.shotRecorderSetCursor(0);
        replayRestore(r);
    }
}

void ReplayPanel::replayPrevious()
{
    stopPlaying();
    // From cursor 3 this goes to 2, reads record 2 (cursor 3 again) and steps back to 2. From 0 it
    // stays at 0 and shows the first record again.
    recorder_.shotRecorderSetCursor(std::max(recorder_.shotRecorderGetCursor() - 1, 0));
    ShotRecord r;
    const bool read = recorder_.shotRecorderRead(r);
    // With an empty list the read fails and the cursor is still 0; the lower limit keeps the step
    // from asking for -1.
    recorder_.shotRecorderSetCursor(std::max(recorder_.shotRecorderGetCursor() - 1, 0));
    if (read)
        replayRestore(r);
}

void ReplayPanel::replayNext()
{
    stopPlaying();
    // With five records and the cursor at 3, record 4 is read and the cursor ends at 4. Another
    // call asks for 5, the read fails, and the step back lands on 4 again with the balls
    // unchanged.
    recorder_.shotRecorderSetCursor(recorder_.shotRecorderGetCursor() + 1);
    ShotRecord r;
    const bool read = recorder_.shotRecorderRead(r);
    recorder_.shotRecorderSetCursor(std::max(recorder_.shotRecorderGetCursor() - 1, 0));
    if (read)
        replayRestore(r);
}

void ReplayPanel::replayLast()
{
    stopPlaying();
    // Five records give index 4. An empty list gives 0, where the read below fails and nothing is
    // restored.
    const int32_t last = std::max(recorder_.shotRecorderCount() - 1, 0);
    recorder_.shotRecorderSetCursor(last);
    ShotRecord r;
    if (recorder_.shotRecorderRead(r)) {
        recorder_.shotRecorderSetCursor(last);
        replayRestore(r);
    }
}

void ReplayPanel::replayStop() { stopPlaying(); }

// Plays one record per call. The read moves the cursor on, so the call made after the shot has
// rested takes the next record, and the call after the last one ends the replay.
void ReplayPanel::replayPlayStep()
{
    ShotRecord r;
    if (!recorder_.shotRecorderRead(r)) {
        stopPlaying();
        return;
    }
    ViewFields& f = view_.fields();
    // The record holds the aim in table units; the view keeps it in scene
    // units (the aim line is drawn from it while the shot waits to be played).
    f.m_aimX = static_cast<float>(static_cast<double>(r.aimX) / 1.6);
    f.m_aimY = static_cast<float>(static_cast<double>(r.aimY) / 1.6);

    // The hit-point marker from the spins, through the shooter's level.
    const bool listed = r.shooterIndex >= 0 && r.shooterIndex < 4;
    const StrokeFactors factors = strokeFactorsForLevel(listed ? r.handicaps[r.shooterIndex] : -1);
    // A side spin equal to the level's factor puts the marker 45 from the centre, on the opposite
    // sign. Half the factor gives -22.5, cut to -22.
    f.m_spinOffsetX = truncSaturated(-(r.sideAngle / factors.sideSpin) * 45.0f);
    // The marker's vertical centre is at -0.2, and only the part above it is scaled down. With a
    // factor of 1, an angle of 0.5 becomes 0.7, then 0.5, and is drawn at 22; an angle of -0.5
    // becomes -0.3 and is drawn at -13.
    float v = r.verticalAngle + 0.2f;
    if (v > 0)
        v *= 0.71428573f;
    f.m_spinOffsetY = truncSaturated(v / factors.vertSpin * 45.0f);

    f.m_replayPlaying = 1;
    // Restoring must come before the strike: it stops every ball, and it selects the cue ball that
    // is then struck.
    replayRestore(r);
    // The shot's events are counted afresh, as for any other shot.
    view_.viewResetShotEvents();
    // The strike takes the record's table units, not the scene units just stored in the view.
    f.cueBall().ballStrike(r.aimX, r.aimY, r.power, r.sideAngle, r.verticalAngle);
    f.m_mayShoot = 0;
    view_.replayButtonEnable(ReplayStop, 1);
    view_.replayButtonEnable(ReplayPlay, 0);
}

void ReplayPanel::saveShots()
{
    // Stopped before the dialog opens, so that the timer for the next replayed shot does not go
    // off behind it.
    stopPlaying();
    // The dialog leaves the program's current folder as it is.
    const std::optional<std::string> path = plat::saveFileDialog(shotFileRequest(view_, false));
    if (path)
        saveShotsTo(*path);
}

// Collects the records through the recorder's own cursor, which is left just behind the last
// record taken and not put back.
void ReplayPanel::saveShotsTo(const std::string& path)
{
    recorder_.shotRecorderSetCursor(0);
    std::vector<ShotRecord> records;
    ShotRecord r;
    // The size is tested first, so a record beyond the limit is not read at all.
    while (static_cast<int32_t>(records.size()) < kMaxSavedShots && recorder_.shotRecorderRead(r))
        records.push_back(r);
    // Written whole or not at all: a failed write keeps the file that was there.
    if (!plat::writeFileAtomically(path, textModeStore(shotSaveData(records)))) {
        modalBox_(plat::cp949("파일 생성 실패"));
        return;
    }
    // A list of 1200 shots saves the first 999 and reports 201 as left out.
    const int32_t left = recorder_.shotRecorderCount() - static_cast<int32_t>(records.size());
    if (left > 0) {
        view_.frameAddChatLine(255, plat::cp949("한 파일에는 999개까지 저장됩니다. 나머지 ") + std::to_string(left) +
                                        plat::cp949("개는 저장하지 않았습니다."));
    }
}

void ReplayPanel::loadShots()
{
    stopPlaying();
    const std::optional<std::string> path = plat::saveFileDialog(shotFileRequest(view_, true));
    if (path)
        loadShotsFrom(*path);
}

void ReplayPanel::loadShotsFrom(const std::string& path)
{
    // The list is emptied before the file is opened, so it stays empty when opening or reading
    // fails.
    recorder_.shotRecorderClear();
    // Opened in binary because textModeLoad undoes the line-end form itself. The pointer closes
    // the file on every return and does nothing when the open failed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string stored;
    if (file) {
        // A file of 999 records takes at most kMaxShotFileBytes: the reader
        // looks no further.
        char chunk[16384];
        size_t got = 0;
        // The last chunk is shortened to what remains of the limit, so `stored` cannot grow past
        // it.
        while (stored.size() < kMaxShotFileBytes &&
               (got = std::fread(chunk, 1, std::min(sizeof chunk, kMaxShotFileBytes - stored.size()), file.get())) > 0)
            stored.append(chunk, got);
    }
    // The null test comes first, since ferror needs an open file.
    if (!file || std::ferror(file.get())) {
        modalBox_(plat::cp949("파일 열기 실패"));
        return;
    }
    const ShotLoad load = readShotSaveData(textModeLoad(stored), view_.fields().m_gameType);
    // Records read before a refused one are still added, so the box below can appear over a list
    // that is partly filled.
    for (const ShotRecord& record : load.records)
        recorder_.shotRecorderAppend(record);
    if (load.refused)
        showOtherGameTypeBox();
}

void ReplayPanel::showOtherGameTypeBox()
{
    // A game type without a case below shows the box with no text.
    const char* text = "";
    switch (view_.fields().m_gameType) {
    case GameThreeBall:
        text = "3구 케롬용 게임 저장파일이 아닙니다.";
        break;
    case GameThreeBallGamble:
        text = "3구 겜블용 게임 저장파일이 아닙니다.";
        break;
    case GameFourBall:
        text = "4구 케롬용 게임 저장파일이 아닙니다.";
        break;
    case GameFreePocket:
        text = "프리 포켓볼용 게임 저장파일이 아닙니다.";
        break;
    default:
        break;
    }
    view_.msgBoxShowStyled(280, 210, 265, 117, 1, plat::cp949(text), 50, 50, 0, "msgbox2.pvk", 0, 0,
                           CScreenMsgBox::StyleFramed, 1);
    // The limit of 2000 ms counts from the moment the box is shown.
    view_.msgBoxSetTimeout(2000, plat::timeGetTime());
}

} // namespace billiards
