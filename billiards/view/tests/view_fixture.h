#pragma once
// A view on the recording frame and a recording 3D kit, in a private copy of
// the placeholder set (generated once per test program), on the test clock
// with a message-box recorder. The view has no window: timers are read from
// its list and fired by calling OnTimer.
#include "billiards/double/recording_frame.h"
#include "billiards/protocol/client_records.h"
#include "billiards/view/morvell_view.h"
#include "billiards/widgets/title_bar.h"
#include "platform/3d/recording_framework.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/tests/placeholder_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace billiards::testing {

inline std::string k(const char* utf8) { return plat::cp949(utf8); }

// The placeholder set, once per program, removed as it ends.
inline const std::filesystem::path& placeholderFolder()
{
    static const mkbilliards::testing::PlaceholderFolder folder = [] {
        plat::applicationInit();
        return mkbilliards::testing::PlaceholderFolder("billiards_view");
    }();
    return folder.path();
}

// A hardware device that renders windowed and a software one, nothing failing.
inline plat3d::RecordingFrameworkScript usualScript()
{
    plat3d::RecordingFrameworkScript s;
    s.devices = plat3d::RecordingFrameworkKit::usualDevices();
    return s;
}

class ViewTest : public ::testing::Test {
protected:
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    plat::MessageBoxRecorder boxes;
    RecordingFrame frame;
    std::shared_ptr<plat3d::RecordingFrameworkLog> log3d = std::make_shared<plat3d::RecordingFrameworkLog>();
    plat3d::RecordingFrameworkScript script3d = usualScript();
    std::unique_ptr<CMorvellView> view;
    std::vector<std::pair<int32_t, int32_t>> frameMoves;

    void SetUp() override
    {
        earlier_ = std::filesystem::current_path();
        std::filesystem::current_path(placeholderFolder());
        CTitleBarDlg::programMaximized() = false;
        frame = RecordingFrame{};
        frame.connected = false;
        log3d = std::make_shared<plat3d::RecordingFrameworkLog>();
        frameMoves.clear();
    }
    void TearDown() override
    {
        view.reset();
        CTitleBarDlg::programMaximized() = false;
        std::filesystem::current_path(earlier_);
    }

    // A fresh view (not started).
    CMorvellView& make()
    {
        view.reset();
        ViewSetup setup;
        setup.kit = std::make_unique<plat3d::RecordingFrameworkKit>(script3d, log3d);
        setup.moveFrame = [this](int32_t x, int32_t y) { frameMoves.emplace_back(x, y); };
        setup.desktopSize = [this] { return desktop; };
        view = std::make_unique<CMorvellView>(frame, std::move(setup));
        frame.view = view.get();
        return *view;
    }
    // A view through its start-up, connected to the server at `port`.
    CMorvellView& started(int32_t port = 7100)
    {
        frame.serverPort = port;
        CMorvellView& v = make();
        v.OnInitialUpdate();
        return v;
    }
    ViewFields& f() { return view->fields(); }

    // The codes of the blocks the view sent.
    std::vector<int32_t> sentCodes() const { return frame.sentCodes(); }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes())
            out.push_back(plat::cp949ToUtf8(b.text));
        return out;
    }

    plat::Point desktop{1024, 768};

private:
    std::filesystem::path earlier_;
};

} // namespace billiards::testing
