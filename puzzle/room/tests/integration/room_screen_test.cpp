// The room screen on the headless client: the set-up's failure boxes for
// each missing file of both clients, the frame's draw policy while the own
// game runs, the chat line, and a connection lost in the middle of a game.
#include "puzzle/room/tests/integration/puzzle_road_fixture.h"

#include "framework2d/shell/screen_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

// Only the seat and the names are set here; the level and the money keep the defaults of the
// struct, as no test in this file looks at them.
peer::PuzzlePlayer player(uint16_t seat, const char* id)
{
    peer::PuzzlePlayer p;
    p.seat = seat;
    p.id = id;
    p.name = id;
    return p;
}

// One case: the file taken away before the client starts, and the box expected for it. The text is
// given apart from the file because the two can differ: without the .img the box names a .vlt, and
// without a sound it names no file at all. Both strings are UTF-8, so the test converts the
// client's CP949 box before comparing.
struct MissingFile {
    const PuzzleVariant* variant;
    const char* file;
    const char* caption;
    const char* text;
};

class PuzzleRoomSetUpFailure : public PuzzleRoadFixture, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(PuzzleRoomSetUpFailure, AMissingFileShowsItsBoxAndEndsInTheQuit)
{
    const MissingFile& c = GetParam();
    // This has to come before reachTheRoom, which builds the client's profile from the variant.
    variant = c.variant;
    fw2d::DriverOptions options;
    options.removeFiles = {c.file};
    peer::Script s;
    s.push_back(peer::expectMessage(fw2d::MsgRoomJoin, 30000));
    // The script ends with this answer and sends no room state, because the set-up is expected to
    // stop at the missing file.
    s.push_back(peer::sendMessage(peer::buildMessage(fw2d::MsgRoomEnterResult, {0, 0})));
    reachTheRoom(std::move(s), options);
    ASSERT_TRUE(d->tickUntil([&] { return !d->boxes().empty(); }));
    const plat::MessageBoxRequest& box = d->boxes().front();
    EXPECT_EQ(plat::cp949ToUtf8(box.caption), c.caption);
    EXPECT_EQ(plat::cp949ToUtf8(box.text), c.text);
    // The channel, the waiting room and the puzzle room are states 4, 5 and 2, so a state of 6 or
    // more means the client has left all of them.
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() >= 6u; }));
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoomFile, PuzzleRoomSetUpFailure,
    ::testing::Values(
        MissingFile{&beadfallVariant(), "Image\\BeadfallBoard.img", "에러", "Image\\BeadfallBoard.vlt 파일이 없습니다."},
        MissingFile{&beadfallVariant(), "Sprite\\BeadfallGame.spr", "에러", "Sprite\\BeadfallGame.spr 파일이 없습니다."},
        MissingFile{&beadfallVariant(), "Sound\\alarm.wav", "에러", "데이터가 잘못됐습니다."},
        MissingFile{&hexaVariant(), "Image\\HexaBoard.img", "에러", "Image\\HexaBoard.vlt 파일이 없습니다."},
        MissingFile{&hexaVariant(), "Sprite\\HexaGame.spr", "에러", "Sprite\\HexaGame.spr 파일이 없습니다."},
        MissingFile{&hexaVariant(), "Sound\\itemReturn.wav", "에러", "데이터가 잘못됐습니다."}));

class PuzzleRoomScreen : public PuzzleRoadFixture {
protected:
    // The room with two others; the game started when asked.
    void enterRoom(bool started, peer::Script more = {})
    {
        // The order of the script is the entry, the start with its acknowledgement, then the
        // caller's steps. Steps in "more" therefore run only after the server has the
        // acknowledgement, which is what puts them in the middle of a game.
        peer::Script s;
        peer::PuzzleRoomState state;
        peer::puzzleEnterSteps(s, state, {player(2, "alice"), player(4, "bob")});
        if (started) {
            s.push_back(peer::sendMessage(peer::puzzleGameStart()));
            peer::expectExactly(s, peer::clientHeaderOnly(MsgPuzzleGameStartAck));
        }
        s.insert(s.end(), more.begin(), more.end());
        reachTheRoom(std::move(s));
        ASSERT_TRUE(d->tickUntil([&] { return room() && room()->playerCount == 3u; }));
        // Without this wait a test could begin before the client has handled the start message.
        if (started) {
            ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, MsgPuzzleGameStartAck) == 1; }));
        }
    }
};

TEST_F(PuzzleRoomScreen, TheOwnGameDrawsTheWholeFrameOnceThenOnlyWhatChanged)
{
    enterRoom(true);
    PuzzleRoomContext& c = puzzleRoomContext();
    const uint32_t whole = c.wholeFramesDrawn;
    d->tick(5);
    // The first whole frame may already have been drawn while enterRoom waited, or may still be
    // due, so the count can rise by 0 or 1 here. After that it has to stand still.
    EXPECT_LE(c.wholeFramesDrawn, whole + 1) << "the first frame of the own play, then none";
    const uint32_t settled = c.wholeFramesDrawn;
    d->tick(5);
    EXPECT_EQ(c.wholeFramesDrawn, settled);
    // A chat line asks for the whole frame once.
    room()->fullRedraw = 1;
    // Two ticks with one whole frame between them show that the request is used up by the first
    // draw and does not stay set.
    d->tick(2);
    EXPECT_EQ(c.wholeFramesDrawn, settled + 1);
    // Under a page the frame is drawn whole every tick.
    fw2d::popupShow(fw2d::mainPopup(), PuzzlePageSystem);
    d->tick(3);
    // One whole frame from the request above and one for each of the three ticks under the page
    // make four.
    EXPECT_EQ(c.wholeFramesDrawn, settled + 4);
}

TEST_F(PuzzleRoomScreen, EnterOpensTheChatLineAndSendsItsTextToTheRoom)
{
    enterRoom(false, {peer::expectMessage(fw2d::MsgChatSend, 30000,
                                          [](const peer::RecordedMessage& m) {
                                              // The third byte, 14, equals the number of bytes in
                                              // this list, and the text ends with a zero byte; a
                                              // different text needs both the letters and that
                                              // byte changed.
                                              return m.bytes == std::vector<uint8_t>{0x1F, 0x2F, 14, 0, 0xF5, 0, 1,
                                                                                     0, 0, 0, 'h', 'e', 'y', 0};
                                          },
                                          "the room line 'hey' from seat 0")});
    PuzzleScreen& s = *puzzleRoomContext().screen;
    d->keyDown(plat::VK_RETURN);
    EXPECT_EQ(room()->chatActive, 1u);
    // The text has to go in between the two presses, since the same key first opens the line and
    // then sends what is in it.
    fw2d::editSetText(s.chatBox, "hey");
    d->keyDown(plat::VK_RETURN);
    EXPECT_EQ(room()->chatActive, 0u);
    ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, fw2d::MsgChatSend) == 1; }));
    // An empty line closes the box and sends nothing.
    d->keyDown(plat::VK_RETURN);
    d->keyDown(plat::VK_RETURN);
    d->tick(3);
    // The count is still that of "hey"; the three ticks before it give a wrongly sent line time to
    // reach the server.
    EXPECT_EQ(fw2d::receivedCount(*d, fw2d::MsgChatSend), 1u);
}

TEST_F(PuzzleRoomScreen, AConnectionLostMidGameShowsPageSevenWhoseAnswerQuits)
{
    // The closing step follows the acknowledgement in the script, so the connection drops with the
    // game already started.
    enterRoom(true, {peer::closeConnection()});
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == PuzzlePageConnectionEnded; }));
    d->keyDown(plat::VK_RETURN);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() >= 6u; }));
}

} // namespace
} // namespace puzzle::testing
