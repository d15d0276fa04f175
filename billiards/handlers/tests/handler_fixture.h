#pragma once
// A fresh view double and frame stand-in with the handlers over them, the
// test clock and a message-box recorder. The local user is "me"; blocks are
// delivered as the server would send them and what the view sends is read
// back from the frame.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/handlers/game_handlers.h"
#include "billiards/panel/score_panel.h"
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/server_records.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace billiards::testing {

// CP949 of a UTF-8 text, shorter to write in tables.
inline std::string k(const char* utf8) { return plat::cp949(utf8); }

class HandlerTest : public ::testing::Test {
protected:
    plat::ManualClock clock{50000};
    plat::ScopedClock scopedClock{clock};
    plat::MessageBoxRecorder boxes;
    RecordingFrame frame;
    RecordingView view{frame};
    GameHandlers handlers{view, frame};

    HandlerTest()
    {
        frame.view = &view;
        frame.userId = "me";
        ViewFields& f = view.fields();
        f.m_userRecord.userId = "me";
        f.m_userId = "me";
        f.m_gameType = GameThreeBall;
        f.m_ballCount = 3;
        handlers.epochSeconds = [] { return int64_t{1'700'000'000}; };
    }

    ViewFields& fields() { return view.fields(); }
    CScorePanel& panel() { return view.scorePanel(); }

    template <typename M>
    void deliver(const M& message)
    {
        handlers.frameDispatchMessage(encode(message));
    }
    void deliverCode(int32_t code) { handlers.frameDispatchMessage(encodeCodeOnly(code)); }

    // A room with members, the first the master; every member plays when a
    // game runs.
    RoomStateMessage room(std::initializer_list<const char*> names, int inGame = 0)
    {
        RoomStateMessage m;
        m.room = 5;
        m.title = "table";
        m.inGame = inGame;
        m.timeLimit = 1800;
        for (const char* n : names) {
            RoomMember r;
            r.name = n;
            r.handicap = 150;
            r.inGameValue = inGame;
            m.members.push_back(r);
        }
        return m;
    }

    std::vector<int32_t> sentCodes() const { return frame.sentCodes(); }
};

} // namespace billiards::testing
