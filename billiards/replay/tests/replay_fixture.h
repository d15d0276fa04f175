#pragma once
// The replay panel over a fresh view double (three-ball practice at a table,
// the cursor free), its own list of shots, the test clock, recorders of
// message boxes and file dialogs, and a folder of its own for the files.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/physics/racks.h"
#include "billiards/replay/replay_panel.h"
#include "billiards/replay/shot_save_file.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/save_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace billiards::testing {

inline std::string k(const char* utf8) { return plat::cp949(utf8); }

class ReplayTest : public ::testing::Test {
protected:
    plat::ManualClock clock{50000};
    plat::ScopedClock scopedClock{clock};
    plat::MessageBoxRecorder boxes;
    plat::SaveDialogRecorder dialogs;
    RecordingFrame frame;
    RecordingView view{frame};
    CShotRecorder recorder;
    ReplayPanel panel{view, recorder};
    std::filesystem::path folder;

    ReplayTest()
    {
        frame.view = &view;
        ViewFields& f = view.fields();
        f.m_userId = f.m_userRecord.userId = "me";
        f.m_gameType = GameThreeBall;
        f.m_ballCount = 3;
        f.m_screen = 1;
        f.m_practice = 1;
        f.m_ownTurn = 1;
        f.m_freeCursor = 1;
        folder = std::filesystem::temp_directory_path() /
                 ("replay-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ReplayTest() override { std::filesystem::remove_all(folder); }

    ViewFields& fields() { return view.fields(); }

    // Record `n` of a list: ball 0 at x 100 + 10 n, cue ball n % 2, the
    // three balls of three-ball in play, a stroke of power 300 + n.
    static ShotRecord numbered(int32_t n, int32_t gameType = GameThreeBall)
    {
        ShotRecord r;
        r.gameType = gameType;
        r.power = 300 + n;
        r.cueBall = n % 2;
        for (int i = 0; i < 16; ++i) {
            r.x[i] = 200.0f + 150.0f * i;
            r.y[i] = 250.0f;
            r.inPlay[i] = i < 3 ? 1 : 0;
        }
        r.x[0] = 100.0f + 10.0f * n;
        r.y[0] = 120.0f;
        r.aimX = 1000.0f;
        r.aimY = 250.0f;
        r.shooterIndex = 0;
        r.names[0] = "me";
        r.handicaps[0] = 150;
        return r;
    }
    void fill(int32_t count, int32_t gameType = GameThreeBall)
    {
        for (int32_t n = 0; n < count; ++n)
            recorder.shotRecorderAppend(numbered(n, gameType));
    }
    std::vector<ShotRecord> listed()
    {
        std::vector<ShotRecord> out;
        const int32_t cursor = recorder.shotRecorderGetCursor();
        recorder.shotRecorderSetCursor(0);
        ShotRecord r;
        while (recorder.shotRecorderRead(r))
            out.push_back(r);
        recorder.shotRecorderSetCursor(cursor);
        return out;
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    static std::string fileBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

} // namespace billiards::testing
