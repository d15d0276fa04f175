#pragma once
// The replay panel over the table (outside a game): it puts the balls back
// where they stood before any recorded shot, plays the recorded shots again
// with the client's own physics one after another, and saves the list to a
// saved-shot file or loads one (accepted only for the game type the client
// plays). The view owns the list, the panel's eight buttons and its
// background picture; the panel works on them through the view's services.
#include "billiards/replay/shot_recorder.h"
#include "billiards/services/view_services.h"
#include "billiards/widgets/image_button_set.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"

#include <cstdint>
#include <functional>
#include <string>

namespace billiards {

class CScorePanel;

// The panel's buttons (picture "playbtn.pvk"); stop shares the place of play
// and is shown instead of it while a replay plays.
enum ReplayButton : int32_t {
    ReplayFirst = 0,
    ReplayPrevious = 1,
    ReplayPlay = 2,
    ReplayNext = 3,
    ReplayLast = 4,
    ReplaySave = 5,
    ReplayLoad = 6,
    ReplayStop = 7,
};
constexpr int32_t kReplayButtonCount = 8;

// The view's timers that open the file dialogs outside the overlay drawing.
constexpr int32_t kTimerSaveShots = 8;
constexpr int32_t kTimerLoadShots = 9;
// The scene's timer that asks for the next replayed shot once one has rested.
constexpr int32_t kTimerNextReplayShot = 10;

// Allocates and places the eight buttons (the caller loads the strip);
// stop starts disabled.
void replayDefineButtons(CImageButtonSet& buttons);

// The record of a practice stroke (the balls as they stand, the stroke's
// power and spins, the own user as the first player with the level and
// team values the score panel holds for that id, -1 each when it has none).
ShotRecord practiceShotRecord(const ViewFields& view, const CScorePanel& panel, int32_t power, float sideAngle,
                              float verticalAngle);

class ReplayPanel {
public:
    // A modal box of the platform with a CP949 text (the view frees a
    // captured cursor first).
    using ModalBox = std::function<void(const std::string& text)>;

    // Without a modal box the platform's own is shown.
    ReplayPanel(ViewServices& view, CShotRecorder& recorder, ModalBox modalBox = {});

    // The panel at the render window's top-left corner: the background
    // (286 x 30), the buttons with the cursor (render-window coordinates)
    // and the left button as this frame sees it, and the counter "cursor /
    // count". A completed click acts while the cursor is free. Nothing in a
    // game.
    void replayDrawPanel(plat::PictureCanvas& dc, CImageButtonSet& buttons, const plat::PictureView& playbg,
                         int32_t mouseX, int32_t mouseY, int32_t held);
    void replayOnButton(plat::PictureCanvas& dc, CImageButtonSet& buttons, int32_t mouseX, int32_t mouseY,
                        int32_t held);

    // Each stops a replay first, then shows the record it moves to.
    void replayFirst();
    void replayPrevious();
    void replayNext();
    void replayLast();
    // Stops playing: no next shot follows, and the hit-point marker, which
    // showed the replayed strokes, goes back to where the player's next
    // stroke hits (the centre).
    void replayStop();
    // Plays the record at the cursor (button play, and the view's timer 10
    // after a replayed shot has come to rest); at the end of the list the
    // replay stops.
    void replayPlayStep();
    // Puts every ball where the record had it, at rest, and makes the
    // record's cue ball the current one.
    void replayRestore(const ShotRecord& record);

    // The view's timers 8 and 9: the file dialog, then the file.
    void saveShots();
    void loadShots();
    // The file halves, for a path already chosen.
    void saveShotsTo(const std::string& path);
    void loadShotsFrom(const std::string& path);

private:
    void stopPlaying();
    void showOtherGameTypeBox();

    ViewServices& view_;
    CShotRecorder& recorder_;
    ModalBox modalBox_;
};

} // namespace billiards
