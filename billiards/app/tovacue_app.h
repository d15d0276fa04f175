#pragma once
// CMorvellApp: the billiards client's program. It asks for the X platform
// (the stroke warps and captures the cursor), starts the frame (launch line
// and handshake) before the view, puts the render window into the frame,
// runs the table's paced render loop (only on the table and while the window
// is not minimised; a tick draws a frame only when the table may have
// changed), swallows Alt alone, and shows the About box. For runs
// without a display it saves screenshots named by what they show and asks
// the program to close after a while (SUITE_SCREENSHOT_DIR,
// SUITE_SCREENSHOT_EVERY_MS, SUITE_EXIT_AFTER_MS); for the start-up
// benchmark it says when its first picture is out (SUITE_NOTE_FIRST_FRAME:
// "first frame" on standard error).
#include "billiards/frame/main_frame.h"
#include "billiards/scene/frame_pacer.h"
#include "billiards/view/morvell_view.h"
#include "platform/window/messages.h"

#include <memory>
#include <string>

namespace plat3d {
class RenderChild;
}

namespace billiards {

class CMorvellApp {
public:
    CMorvellApp();
    ~CMorvellApp();
    CMorvellApp(const CMorvellApp&) = delete;
    CMorvellApp& operator=(const CMorvellApp&) = delete;

    // Before the toolkit starts: the program runs on the X platform.
    static void requestXcbPlatform();
    // Everything up to the view's start-up; false ends the program at once
    // with `exitCode` (its box shown).
    bool InitInstance(int argc, char** argv);
    // The message loop; the program's exit code.
    int Run();

    // A frame is drawn only on the table, while the window is not minimised.
    static bool renderWanted(const ViewFields& view, bool minimised);
    // One tick of the render loop: a frame when one is wanted and the
    // table's picture may have changed (true when it drew one).
    bool OnIdle(int count);
    // Alt pressed alone is swallowed (true); every other message goes on.
    static bool PreTranslateMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void OnAppAbout();
    // The About box's text.
    static std::string aboutText();

    int exitCode = 0;
    CMorvellView* view() { return view_.get(); }
    CMainFrame* frame() { return frame_.get(); }

private:
    void placeRenderWindow(bool shown, int32_t x, int32_t y, int32_t w, int32_t h);
    // Starts the render loop's ticks on the table and stops them off it
    // (after every message, which may have switched the screen).
    void followScreen();
    void startDemoCapture();
    std::string captureName() const;

    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CMorvellView> view_;
    plat3d::RenderChild* renderChild_ = nullptr;  // owned by the frame's widget
    std::unique_ptr<FramePacer> pacer_;
    double refreshRate_ = 60.0;  // the display's, for the pacer
    plat::WndProc frameProc_;
    struct Capture;
    std::unique_ptr<Capture> capture_;
};

} // namespace billiards
