// Starting the game (the fake game, a real process) and keeping it
// company: its command line, the handshake, the relay both ways and its
// limits, the leave notice, the keep-alive, the end, and who may speak to
// the launcher.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <sstream>

namespace launcher::testing {
namespace {

using namespace peer;

using GameStartTest = GameFixture;

const CPortalPacket startPipe = writeByte(SV_START_PIPE, 1);
// The 1 marks a start that is to go ahead; the test of a failed start sends 0 in its place.
const CPortalPacket startInet = writeStartInet({"", 1, "10.0.0.7", 7110});

// Splits at any run of blanks, so an empty field leaves no word and moves the later ones up. The
// tests therefore check the number of words before they index them.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The first line that begins with the prefix, or an empty string, which words() turns into an
// empty list that fails the size checks.
std::string recordLine(const std::vector<std::string>& record, const std::string& prefix)
{
    for (const std::string& line : record)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

TEST_F(GameStartTest, ThePipeFormGameGetsItsLineItsPipesAndTheHandshake)
{
    installGame();
    ASSERT_TRUE(startGame(startPipe));
    EXPECT_EQ(dlg->launchKind, 1);
    EXPECT_EQ(dlg->lastStatusId, 123);
    EXPECT_EQ(dlg->statusText(), plat::cp949("Billiards을(를) 시작합니다."));
    EXPECT_NE(dlg->gameWindow, 0u);
    ASSERT_TRUE(gameRecorded("handshake"));
    auto record = gameRecord();
    auto launch = words(recordLine(record, "launch"));
    // Word 0 is the record's own "launch". Words 4 and 5 are the numbers of the two pipe ends,
    // compared below with the descriptors the game really holds.
    ASSERT_EQ(launch.size(), 7u);
    EXPECT_EQ(launch[1], "PIPE");
    EXPECT_EQ(launch[2], "kim");
    EXPECT_EQ(launch[3], "DUMMY");
    EXPECT_EQ(launch[6], "1") << "paid after the login";
    // The game holds the standard three and its two pipe ends, nothing more.
    EXPECT_EQ(words(recordLine(record, "fds")), (std::vector<std::string>{"fds", "0", "1", "2", launch[4], launch[5]}));
}

TEST_F(GameStartTest, TheInetFormCarriesTheGameServer)
{
    installGame();
    ASSERT_TRUE(startGame(startInet));
    EXPECT_EQ(dlg->launchKind, 2);
    EXPECT_FALSE(dlg->isVisible()) << "hidden while an INET game runs";
    ASSERT_TRUE(gameRecorded("launch"));
    auto launch = words(recordLine(gameRecord(), "launch"));
    // Two words more than the pipe form's seven: the game server's host and port come at the end.
    ASSERT_EQ(launch.size(), 9u);
    EXPECT_EQ(launch[1], "INET");
    EXPECT_EQ(launch[7], "10.0.0.7");
    EXPECT_EQ(launch[8], "7110");
}

TEST_F(GameStartTest, ModeFiveNamesItsOwnGameServer)
{
    installGame();
    startServer(roadTo(startInet));
    startLauncher();
    // Set before the connection, so that the mode and its host are in place when the start message
    // arrives with 10.0.0.7.
    context.launch.launchModeNumber = 5;
    context.launch.mode5Host = "game5.example";
    // No port with the launch: the portal's stays.
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(gameRecorded("launch"));
    auto launch = words(recordLine(gameRecord(), "launch"));
    ASSERT_EQ(launch.size(), 9u);
    EXPECT_EQ(launch[7], "game5.example");
    EXPECT_EQ(launch[8], "7110");
}

TEST_F(GameStartTest, WordsThatDoNotFitTheGamesLineAreRefused)
{
    struct Case {
        std::string loginId;
        StartInetMessage start;
    };
    // The first row fails by its login id of 32 characters, the others by host or port. A blank in
    // the host would make two words of one in the game's line, and 0 and 65536 lie just outside
    // the valid ports 1 to 65535.
    const Case cases[] = {
        {std::string(32, 'k'), {"", 1, "10.0.0.7", 7110}},
        {"kim", {"", 1, "two words", 7110}},
        {"kim", {"", 1, "", 7110}},
        {"kim", {"", 1, "host\x01", 7110}},
        {"kim", {"", 1, "10.0.0.7", 0}},
        {"kim", {"", 1, "10.0.0.7", 65536}},
    };
    installGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.host + " " + std::to_string(c.start.port));
        boxes.clear();
        context.launch.loginId = c.loginId;
        // Mode 0 rather than 5, since mode 5 would put its own host in place of the one under
        // test.
        context.launch.launchModeNumber = 0;
        dlg = std::make_unique<CLauncherDlg>(context);
        CPortalPacket info = writeGameInfo({"Cue", 0, kCode, kVersion});
        // The game's information goes in first, so that the dialog knows its game and the refusal
        // can only come from the start message.
        dlg->onGameInfo(info);
        CPortalPacket start = writeStartInet(c.start);
        dlg->startGameInet(start);
        EXPECT_EQ(boxesWith(130), 1u);
        EXPECT_FALSE(dlg->gameProcess.started());
        EXPECT_TRUE(dlg->ended());
    }
}

TEST_F(GameStartTest, PortalBytesReachTheGameAndTheGamesBytesReachThePortalInOrder)
{
    writeBehaviour("echo\n");
    installGame();
    const std::vector<uint8_t> first = {1, 2, 3, 4, 5}, second = {0x0E, 0x80, 0, 0, 0xAA};
    // The pause makes it likely that the two parts reach the launcher in separate reads. The
    // echoing game sends them back, and the script accepts them only in the order they went out.
    ASSERT_TRUE(startGame(startPipe, {sendPortalRaw(first), pausePortal(100), sendPortalRaw(second),
                                      expectPortalRaw(first), expectPortalRaw(second)}));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    // However the reads cut them, the game got every byte, each count told.
    std::string relayed;
    size_t told = 0;
    for (const std::string& line : gameRecord()) {
        auto w = words(line);
        // One record of ten bytes and two of five are equally good: the counts add up to 10 and
        // the hex digits join to the same string.
        if (w.size() == 3 && w[0] == "data") {
            told += std::stoul(w[1]);
            relayed += w[2];
        }
    }
    EXPECT_EQ(relayed, "01020304050e800000aa");
    EXPECT_EQ(told, 10u);
}

TEST_F(GameStartTest, BytesAfterTheStartInTheSameReadGoToTheGame)
{
    installGame();
    std::vector<uint8_t> startAndMore = bytesOf(startPipe);
    startAndMore.insert(startAndMore.end(), {0x0F, 0x80, 0x00, 0x00});
    PortalScript script = roadTo(startPipe);
    // roadTo ends with the start message. That step is replaced by one send that holds the start
    // and four bytes more, so that a single read can bring both.
    script.back() = sendPortalRaw(startAndMore);
    startServer(script);
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(gameRecorded("data 4 0f800000"));
    EXPECT_EQ(dlg->gameCode, kCode) << "the message after the start was not dispatched";
}

// The record of relayed bytes: "data N HEX".
std::string dataLine(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    // The bytes are taken as unsigned because a negative char would be widened with its sign, and
    // 0x80 would print as ffffff80 instead of 80.
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return "data " + std::to_string(bytes.size()) + " " + hex;
}

TEST_F(GameStartTest, TheServerNoticeOfAFailedInetStartGoesToTheRunningGame)
{
    // After its leave block the game still runs and the launcher dispatches
    // again: a start that failed is told to the game, and the relay resumes.
    writeBehaviour("leave 50\n");
    installGame();
    ASSERT_TRUE(startGame(startInet, {expectPortal(CL_GAME_LEFT), sendPortal(writeStartInet({"", 0, "10.0.0.9", 7111}))}));
    // The length is given because the notice ends in a zero byte that belongs to it: 18 characters
    // and the zero make 19. Without it the string would stop before the zero.
    const std::string notice("17 0 10.0.0.9 7111\0", 19);
    EXPECT_TRUE(gameRecorded(dataLine(notice)));
    EXPECT_EQ(dlg->RelayState, 2);
    EXPECT_FALSE(dlg->ended());
}

TEST_F(GameStartTest, TheLeaveBlockSendsOneGameLeftAndThePortalIsHeardAgain)
{
    writeBehaviour("leave 50\n");
    installGame();
    // The CL_HELLO at the end shows that the launcher acted on the duplicate login itself; relayed
    // to the game, the message would have brought no such answer.
    ASSERT_TRUE(startGame(startInet, {expectPortal(CL_GAME_LEFT), sendPortal(writeByte(SV_DUPLICATE_LOGIN, 0)),
                                      expectPortal(CL_HELLO)}));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(countReceived(CL_GAME_LEFT), 1u);
    EXPECT_EQ(dlg->RelayState, 0);
    for (const auto& m : server.received())
        if (m.id == CL_GAME_LEFT) {
            CPortalPacket left = m.packet();
            EXPECT_EQ(readGameLeft(left).loginId, "kim");
        }
}

TEST_F(GameStartTest, AKeepAliveGoesOutEveryFiveSecondsWhileTheGameRuns)
{
    installGame();
    ASSERT_TRUE(startGame(startInet));
    // One millisecond short of the interval, so that the next advance lands exactly on 5000.
    advance(4999);
    EXPECT_EQ(countReceived(CL_KEEPALIVE), 0u);
    advance(1);
    EXPECT_TRUE(serverGot(CL_KEEPALIVE, 1));
    advance(5000);
    EXPECT_TRUE(serverGot(CL_KEEPALIVE, 2));
}

TEST_F(GameStartTest, TheGamesEndEndsTheLauncher)
{
    writeBehaviour("exit-after 100\n");
    installGame();
    ASSERT_TRUE(startGame(startInet));
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    // A game that ends by itself is no error, so nothing is asked or told.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameStartTest, AGameThatDiesSilentlyIsFoundByTheWatch)
{
    installGame();
    ASSERT_TRUE(startGame(startInet));
    dlg->gameProcess.kill();
    // The process must be gone before the clock moves, or the watch could still find it running.
    ASSERT_TRUE(dlg->gameProcess.waitForExit(5000));
    advance(5000);
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
}

TEST_F(GameStartTest, ASilentGameFailsTheHandshakeWithItsText)
{
    writeBehaviour("silent\n");
    // Shortened so that the test does not sit through the usual wait for a game that never
    // answers.
    context.settings.handshakeTimeoutMs = 200;
    installGame();
    answer = plat::IDCANCEL;
    bool shownAgain = false;
    // Whether the dialog is visible has to be noted while the box is up, as the session goes on
    // and ends after it.
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text == plat::cp949(launcherString(131)))
            shownAgain = dlg->isVisible();
    };
    EXPECT_FALSE(startGame(startInet));
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(131) == 1; }));
    EXPECT_EQ(boxes[0].text, plat::cp949(launcherString(131)));
    EXPECT_TRUE(shownAgain) << "the hidden dialog comes back for the box";
    // -1 stands for a closed end: a failed handshake leaves neither of the launcher's pipe ends
    // open.
    EXPECT_EQ(dlg->launcherReadEnd, -1);
    EXPECT_EQ(dlg->launcherWriteEnd, -1);
    // Then the connection's question, answered Cancel.
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(150), 1u);
}

// The silent game is ended before the question, so that Retry can start
// the game again (a game that still ran would fail with string 126).
TEST_F(GameStartTest, ASilentGameIsEndedBeforeTheRetryQuestion)
{
    writeBehaviour("silent\n");
    context.settings.handshakeTimeoutMs = 200;
    installGame();
    bool endedAtTheQuestion = false;
    // Used in order: OK for the handshake's box, then Retry for the connection's question.
    answers = {plat::IDOK, plat::IDRETRY};
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text != plat::cp949(launcherString(150)))
            return;
        uint32_t code = 0;
        // An exit code alone is not enough, since a running process reports STILL_ACTIVE as its
        // code.
        endedAtTheQuestion = dlg->gameProcess.exitCode(code) && code != plat::STILL_ACTIVE;
        writeBehaviour("");  // the next start answers the handshake
        // ...however long a loaded machine takes to start it.
        context.settings.handshakeTimeoutMs = kPatienceMs;
    };
    // The second road runs on the connection of the retry.
    PortalScript twice = roadTo(startInet);
    for (const auto& step : roadTo(startInet))
        twice.push_back(step);
    startServer(twice);
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    EXPECT_TRUE(endedAtTheQuestion) << "the silent game still ran at the question";
    // Retry: the connect timer, the second road and the game again.
    ASSERT_TRUE(connectToServer());
    // Also stops at the session's end or at a third box, so that a failed retry shows at once in
    // the checks below instead of running out the wait.
    ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || boxes.size() > 2; }));
    EXPECT_EQ(boxesWith(126), 0u);
    EXPECT_EQ(dlg->RelayState, 2) << "the retried game runs";
}

TEST_F(GameStartTest, AGameThatNeverReadsLosesBytesButNotItsKeepAlive)
{
    writeBehaviour("deaf\n");
    installGame();
    // 1 MB in messages: more than the pipe (128 KB) and the queue (64 KB).
    PortalScript flood;
    CPortalPacket big;
    big.packetBegin(0x9999);
    std::vector<uint8_t> payload(8000, 0x5A);
    big.packetPutBytes(payload.data(), payload.size());
    // 128 messages of 8000 bytes carry 1,024,000 bytes, against 196,608 that the pipe and the
    // queue hold together.
    for (int i = 0; i < 128; ++i)
        flood.push_back(sendPortal(big));
    ASSERT_TRUE(startGame(startInet, flood));
    // The server gets rid of the whole flood only if the launcher goes on reading while the game
    // takes nothing.
    ASSERT_TRUE(scriptDone());
    pumpUntil([&] { return dlg->relayDropped() > 0; });
    EXPECT_GT(dlg->relayDropped(), 0u);
    // What does not fit is dropped, so the queue stays within its limit however much arrives.
    EXPECT_LE(dlg->relayQueued(), context.settings.relayQueueBytes);
    advance(5000);
    EXPECT_TRUE(serverGot(CL_KEEPALIVE, 1));
    EXPECT_FALSE(dlg->ended());
}

TEST_F(GameStartTest, AClosedMessageFromAnotherProgramIsIgnored)
{
    installGame();
    ASSERT_TRUE(startGame(startInet));
    // Both messages are posted by the test's own process, which is not the game's. If the launcher
    // believed them, the first would end the session and the second would announce 64 bytes that
    // nobody wrote.
    plat::postCrossProcessMessage(dlg->crossProcessHandle(), WM_PIPE_CLOSED, 0, 0, context.messageFolder);
    plat::postCrossProcessMessage(dlg->crossProcessHandle(), WM_PIPE_DATA, 0, 64, context.messageFolder);
    // Runs events for the full 100 ms, so that both messages are delivered before the checks.
    pumpUntil([] { return false; }, 100);
    EXPECT_FALSE(dlg->ended());
    EXPECT_EQ(dlg->RelayState, 2);
}

TEST_F(GameStartTest, CloseWhileAGameRunsClosesTheGame)
{
    installGame();
    ASSERT_TRUE(startGame(startInet));
    dlg->OnCancel();
    EXPECT_TRUE(dlg->ended());
    // The game wrote this line itself, so it was asked to close and had time to act on it, and was
    // not simply killed.
    EXPECT_TRUE(gameRecorded("end: asked to close"));
}

TEST_F(GameStartTest, AGameThatCannotBeStartedSaysSo)
{
    // The section names a program that is not in the game's folder, so the road runs as usual up
    // to the start itself.
    installGame(kVersion, "missing-program");
    startServer(roadTo(startInet));
    startLauncher();
    ASSERT_TRUE(connectToServer());
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(126) == 1; }));
    EXPECT_TRUE(dlg->ended());
    // The pipe made for the game must not stay open when there is no game to use it.
    EXPECT_EQ(dlg->launcherReadEnd, -1);
}

} // namespace
} // namespace launcher::testing
