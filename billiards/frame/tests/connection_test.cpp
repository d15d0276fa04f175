// The frame's connection to a scripted server on loopback: connect, login,
// blocks cut and joined on the wire, a disconnect inside a dispatch, the
// server's close, and the quit that waits for its answer.
#include "billiards/frame/tests/frame_fixture.h"
#include "billiards/protocol/server_records.h"
#include "billiards/senders/view_senders.h"

namespace billiards::testing {
namespace {

using peer::BilliardsServer;

// Each test gets a server that already listens, on a port the test reads back with port(). The
// server only begins to play its part when a test calls start(), and it is stopped after the base
// fixture has been torn down.
class ConnectionTest : public FrameTest {
protected:
    BilliardsServer server;

    void SetUp() override { ASSERT_TRUE(server.listen(0)); }
    void TearDown() override
    {
        FrameTest::TearDown();
        server.stop();
    }

    // The script is set before the server starts, so the first step is ready when the frame
    // connects. A failed ASSERT in here leaves only this helper; the calling test goes on.
    void connectTo(peer::Script script)
    {
        server.setScript(std::move(script));
        server.start();
        makeShakenFrame();
        ASSERT_EQ(frame->frameConnect("127.0.0.1", server.port()), 1);
    }
    bool scriptDone() { return pumpUntil([&] { return server.scriptDone(); }); }
    // Waits for the last step first, because the failure text is only final then. An empty text
    // means every step went as scripted.
    void expectScriptPassed()
    {
        ASSERT_TRUE(scriptDone());
        EXPECT_EQ(server.failure(), "");
    }
};

// Lays the blocks end to end, so that one raw write can carry several blocks or end in the middle
// of one.
std::vector<uint8_t> bytesOf(std::initializer_list<GameBlock> blocks)
{
    std::vector<uint8_t> out;
    for (const GameBlock& b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST_F(ConnectionTest, ServerReadyLoginAndTheWaitingRoom)
{
    // The server speaks first: the login is the client's answer to the ready block, and the script
    // does not go on to the login result before it has come.
    connectTo({peer::sendBlock(encodeCodeOnly(SM_SERVER_READY)),
               peer::expectBlock(CM_LOGIN, 5000,
                                 [](const GameBlock& b) {
                                     LoginRequest r;
                                     decode(b, r);
                                     return r.userId == "me";
                                 },
                                 "from me"),
               peer::sendBlock(encode(LoginResultMessage{1, "1.01.400", 4})),
               peer::sendBlock(encode(ChatMessage{"", "welcome", 1}))});
    expectScriptPassed();
    // The script's end only says that the server has sent everything; the frame may still have to
    // read it. The chat line was sent last, so once it is there the login result has been
    // dispatched too.
    ASSERT_TRUE(pumpUntil([&] { return !view->chat.empty(); }));
    EXPECT_EQ(view->fields().m_gameType, 4);
    EXPECT_EQ(view->chat[0].text, "welcome");
    EXPECT_TRUE(frame->frameConnected());
}

TEST_F(ConnectionTest, BlocksCutAndJoinedOnTheWireAreDispatchedWhole)
{
    connectTo({peer::splitNextAt(100),
               peer::sendBlock(encode(ChatMessage{"", "one", 1})),
               peer::joinNext(),
               peer::sendBlock(encode(ChatMessage{"", "two", 1})),
               peer::sendBlock(encode(ChatMessage{"", "three", 1})),
               // two and a half blocks, then one and a half
               peer::sendRawBytes([] {
                   // Both writes cut the same 2048 bytes at 1280, which is 2 x 512 + 256, so the
                   // cut falls in the middle of "six". The pause between them gives the frame time
                   // to read the first part alone and hold the half block.
                   auto all = bytesOf({encode(ChatMessage{"", "four", 1}), encode(ChatMessage{"", "five", 1}),
                                       encode(ChatMessage{"", "six", 1}), encode(ChatMessage{"", "seven", 1})});
                   return std::vector<uint8_t>(all.begin(), all.begin() + 1280);
               }()),
               peer::pauseFor(50),
               peer::sendRawBytes([] {
                   auto all = bytesOf({encode(ChatMessage{"", "four", 1}), encode(ChatMessage{"", "five", 1}),
                                       encode(ChatMessage{"", "six", 1}), encode(ChatMessage{"", "seven", 1})});
                   return std::vector<uint8_t>(all.begin() + 1280, all.end());
               }())});
    expectScriptPassed();
    ASSERT_TRUE(pumpUntil([&] { return view->chat.size() == 7; }));
    const char* expected[] = {"one", "two", "three", "four", "five", "six", "seven"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(view->chat[i].text, expected[i]);
}

TEST_F(ConnectionTest, ADisconnectInsideADispatchDropsTheRestOfTheRead)
{
    // The session's end and a chat line in one write: the handler of the
    // first closes the connection, the second is never dispatched.
    connectTo({peer::sendRawBytes(bytesOf({encodeCodeOnly(SM_SESSION_CLOSED), encode(ChatMessage{"", "late", 1}),
                                           encode(ChatMessage{"", "later", 1})})),
               peer::expectClientClose(5000)});
    expectScriptPassed();
    EXPECT_FALSE(frame->frameConnected());
    EXPECT_TRUE(view->chat.empty());
    EXPECT_EQ(view->timers.at(6), 1500u);
    EXPECT_TRUE(view->msgBox.visible);
    EXPECT_EQ(view->msgBox.text, k("서버 접속 해제"));
    EXPECT_EQ(view->msgBox.timeoutMs, 4000u);
    // Nothing goes out any more, and nothing breaks.
    view->viewSenders().viewSendChat("after");
    frame->frameDisconnect();
}

TEST_F(ConnectionTest, TheServersCloseDisconnectsAfterThePendingBlocks)
{
    connectTo({peer::sendBlock(encode(ChatMessage{"", "bye", 1})), peer::closeConnection()});
    expectScriptPassed();
    ASSERT_TRUE(pumpUntil([&] { return !frame->frameConnected(); }));
    // The chat line and the close may reach the frame together, so the line has to be dispatched
    // before the connection is given up.
    ASSERT_EQ(view->chat.size(), 1u);
    EXPECT_EQ(view->chat[0].text, "bye");
    EXPECT_EQ(view->msgBox.text, k("서버 접속 해제"));
}

TEST_F(ConnectionTest, CloseWhileConnectedSendsQuitAndWaitsForTheAnswer)
{
    connectTo({peer::expectBlock(CM_QUIT), peer::sendBlock(encodeCodeOnly(SM_SESSION_CLOSED))});
    frame->OnSysCommand(plat::SC_CLOSE, 0);
    expectScriptPassed();
    ASSERT_TRUE(pumpUntil([&] { return !frame->frameConnected(); }));
    EXPECT_EQ(view->timers.at(6), 1500u);
    // An answered quit does not end the program from the frame: the answer's handler sets the
    // view's timer 6, and until that fires the window stays and no exit code is given.
    EXPECT_TRUE(quits.empty()) << "the view's quit timer ends the program";
    EXPECT_TRUE(plat::isWindow(frame->frameWindow()));
}

TEST_F(ConnectionTest, AQuitWithoutAnswerEndsWithExitCodeOne)
{
    // The pause keeps the connection open far longer than the 50 ms wait, so it is the silence
    // that ends the quit and not a close. The test does not wait for the script, which is still
    // pausing by then.
    connectTo({peer::expectBlock(CM_QUIT), peer::pauseFor(2000)});
    frame->setQuitAnswerMs(50);
    frame->OnSysCommand(plat::SC_CLOSE, 0);
    ASSERT_TRUE(pumpUntil([&] { return !quits.empty(); }));
    EXPECT_EQ(quits, std::vector<int32_t>{1});
    EXPECT_FALSE(frame->frameConnected());
    EXPECT_EQ(view->shutdowns, 1);
}

TEST_F(ConnectionTest, EveryQuitEndsWithoutAnAnswerOrAtOnceWhenTheServerCloses)
{
    const struct {
        const char* name;
        bool fromTheExitQuestion;  // else the system close
        bool serverCloses;
    } cases[] = {{"exit question, silent server", true, false},
                 {"exit question, server closes", true, true},
                 {"system close, server closes", false, true}};
    // Each row needs a fresh frame and its own server, so the fixture's server stays idle here.
    // The base teardown runs before and after each row, and once more when the test ends, so it
    // has to bear being called again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTest::TearDown();
        quits.clear();
        BilliardsServer quitServer;
        ASSERT_TRUE(quitServer.listen(0));
        peer::Script script{peer::expectBlock(CM_QUIT)};
        script.push_back(c.serverCloses ? peer::closeConnection() : peer::pauseFor(3000));
        quitServer.setScript(std::move(script));
        quitServer.start();
        makeShakenFrame();
        ASSERT_EQ(frame->frameConnect("127.0.0.1", quitServer.port()), 1);
        // A long wait: a close must not wait for it.
        frame->setQuitAnswerMs(c.serverCloses ? 60000 : 50);
        // From the exit question the quit is sent through the view's sender and the frame is then
        // told to wait for the answer; the system close does both in one call.
        if (c.fromTheExitQuestion) {
            view->viewSenders().viewSendQuit();
            frame->frameAwaitQuitAnswer();
        } else {
            frame->OnSysCommand(plat::SC_CLOSE, 0);
        }
        ASSERT_TRUE(pumpUntil([&] { return !quits.empty(); }));
        EXPECT_EQ(quits, std::vector<int32_t>{1});
        EXPECT_FALSE(frame->frameConnected());
        EXPECT_EQ(view->shutdowns, 1);
        FrameTest::TearDown();
        quitServer.stop();
    }
}

// The desktop's close (its close button, Alt+F4) is the player's and goes as
// the caption's close box does, which asks first or, in a game, does
// nothing: no CM_QUIT goes. The launcher's close ends the game.
TEST_F(ConnectionTest, TheDesktopsCloseIsTheCaptionsAndTheLaunchersEndsTheGame)
{
    connectTo({peer::expectBlock(CM_QUIT), peer::sendBlock(encodeCodeOnly(SM_SESSION_CLOSED))});
    plat::postMessage(frame->frameWindow(), plat::WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return view->captionCloses == 1; }));
    // Gives a CM_QUIT sent by mistake 300 ms to reach the server. The result is ignored because
    // running out of time is what should happen here.
    pumpUntil([&] { return server.scriptDone(); }, 300);
    EXPECT_FALSE(server.scriptDone()) << "the desktop's close sent CM_QUIT";
    EXPECT_TRUE(frame->frameConnected());

    // The same message, but sent through the handle for other processes, which is the launcher's
    // way in. The script's first step is still waiting, so this close supplies the CM_QUIT it
    // expects.
    ASSERT_TRUE(plat::postCrossProcessMessage(gameHandle, plat::WM_CLOSE, 0, 0));
    expectScriptPassed();
    ASSERT_TRUE(pumpUntil([&] { return !frame->frameConnected(); }));
    EXPECT_EQ(view->captionCloses, 1);
    EXPECT_EQ(view->timers.at(6), 1500u);
}

TEST_F(ConnectionTest, ConnectingTwiceSaysSoAndAHostNameResolves)
{
    server.start();
    makeShakenFrame();
    ASSERT_EQ(frame->frameConnect("localhost", server.port()), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    // The second call also returns 1, since a connection is there; only the message box tells it
    // from the first. The check for no boxes before it proves that the box comes from this call.
    EXPECT_EQ(frame->frameConnect("localhost", server.port()), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, k("접속되어있음"));
}

TEST_F(ConnectionTest, NoServerThereOrNoAddressFailsTheConnect)
{
    makeShakenFrame();
    uint16_t nobodyThere = 0;
    {
        // Listening for a moment yields a real port number, and the end of the scope gives it up
        // again, so a connect to it finds nobody.
        BilliardsServer gone;
        ASSERT_TRUE(gone.listen(0));
        nobodyThere = gone.port();
    }
    struct Case {
        const char* host;
        int32_t port;
    };
    // A port without a listener, port 0 and an empty host all end the same way: result 0, one box
    // with the same text, and no connection left behind. The boxes are cleared for each row so
    // that the count is its own.
    for (Case c : {Case{"127.0.0.1", nobodyThere}, Case{"127.0.0.1", 0}, Case{"", 7110}}) {
        boxes.clear();
        EXPECT_EQ(frame->frameConnect(c.host, c.port), 0) << c.host << ":" << c.port;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.host;
        EXPECT_EQ(boxes.boxes()[0].text, k("접속실패"));
        EXPECT_FALSE(frame->frameConnected());
    }
}

TEST_F(ConnectionTest, CloseWithoutAConnectionShutsDownAtOnce)
{
    makeShakenFrame();
    // With no server to ask there is no answer to wait for, so the shutdown and the exit code are
    // checked right after the call, without pumping messages.
    frame->OnSysCommand(plat::SC_CLOSE, 0);
    EXPECT_EQ(view->shutdowns, 1);
    EXPECT_EQ(quits, std::vector<int32_t>{1});
}

} // namespace
} // namespace billiards::testing
