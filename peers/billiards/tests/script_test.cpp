// The server's scripts: expecting blocks, sending them whole, cut and
// joined, closing; and what a failing script says.
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/tests/test_client.h"

#include <gtest/gtest.h>

namespace peer::testing {
namespace {

// Runs scripted servers on a real socket against a TestClient: the script steps run in order while
// the test plays the client's side. Each test sets the script before the server starts, waits for
// it to be done, then reads the failure text, which stays empty when every step was met.
TEST(Script, ExpectsSendsAndRecordsEveryBlock)
{
    BilliardsServer server;
    ASSERT_TRUE(server.listen(0));
    server.ignore(CM_KEEPALIVE);
    // The client must put the chat cut at byte 100 back together, and take the two joined blocks
    // apart, so three calls of next() return three blocks.
    server.setScript({expectBlock(CM_LOGIN, 2000, [](const GameBlock& b) { return blockCode(b) == CM_LOGIN; },
                                  "from anyone"),
                      splitNextAt(100), sendBlock(encode(ChatMessage{"", "cut", 1})), joinNext(),
                      sendBlock(encodeCodeOnly(SM_KEEPALIVE)), sendBlock(encodeCodeOnly(SM_SERVER_READY)),
                      expectBlock(CM_QUIT), closeConnection()});
    server.start();
    TestClient c;
    ASSERT_TRUE(c.connect(server.port()));
    c.send(encodeCodeOnly(CM_KEEPALIVE));  // let pass
    c.send(encode(LoginRequest{"me", 0}));
    auto chat = c.next();
    ASSERT_TRUE(chat);
    EXPECT_EQ(blockCode(*chat), SM_CHAT);
    ASSERT_TRUE(c.next());
    ASSERT_TRUE(c.next());
    c.send(encode(QuitRequest{"me"}));
    EXPECT_FALSE(c.next(2000));
    // An empty next() could also be a timeout; this flag shows that the connection ended.
    EXPECT_TRUE(c.closed);
    ASSERT_TRUE(server.waitScriptDone(2000));
    EXPECT_EQ(server.failure(), "");
    std::vector<ReceivedBlock> got = server.received();
    // Ignored blocks are still recorded: keep-alive, login and quit make three.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].code, CM_KEEPALIVE);
    EXPECT_EQ(got[2].code, CM_QUIT);
}

TEST(Script, FailuresSayWhatWasExpected)
{
    struct Case {
        Script script;
        std::function<void(TestClient&)> client;
        std::string failure;
    };
    std::vector<Case> cases;
    cases.push_back({{expectBlock(CM_LOGIN)}, [](TestClient& c) { c.send(encodeCodeOnly(CM_GAME_START)); },
                     "expected 0x12, got 0x56"});
    // The code matches but the predicate refuses it, so the message carries the step's description
    // instead of a second code.
    cases.push_back({{expectBlock(CM_CHAT, 5000, [](const GameBlock&) { return false; }, "saying hi")},
                     [](TestClient& c) { c.send(encode(ChatRequest{"me", "bye"})); },
                     "expected 0x31 saying hi, got one that differs"});
    cases.push_back({{expectBlock(CM_LOGIN, 50)}, [](TestClient&) {}, "expected 0x12 within 50 ms"});
    // The client stays connected until the loop body ends, so the 50 ms run out.
    cases.push_back({{expectClientClose(50)}, [](TestClient&) {}, "the client did not close within 50 ms"});
    for (Case& c : cases) {
        BilliardsServer server;
        ASSERT_TRUE(server.listen(0));
        server.setScript(c.script);
        server.start();
        TestClient client;
        ASSERT_TRUE(client.connect(server.port()));
        c.client(client);
        // A failed script counts as done too.
        ASSERT_TRUE(server.waitScriptDone(3000));
        EXPECT_EQ(server.failure(), c.failure);
    }
}

} // namespace
} // namespace peer::testing
