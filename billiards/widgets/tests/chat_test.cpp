// The chat log's lines, rows, expiry and shadows, and the chat line's Enter.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/widgets/chat_edit.h"
#include "billiards/widgets/chat_log.h"
#include "billiards/protocol/client_records.h"
#include "billiards/widgets/tests/widget_fixture.h"
#include "platform/encoding/cp949.h"
#include "platform/window/edit_control.h"
#include "platform/window/window.h"

namespace billiards::testing {
namespace {

class ChatLogTest : public WidgetTest {
protected:
    CChatLog log;
    // One call stands for one paint. Painting is also what expires old lines, so the number of
    // draws in a test matters and not only the time that passes.
    void draw()
    {
        plat::PictureCanvas dc = canvas();
        log.chatLogDraw(dc);
    }
};

TEST_F(ChatLogTest, TheLineLimitKeepsOneLess)
{
    // The first two numbers are the line limit and the rows shown, followed by x, y and the row
    // height; the last three are the expiry in milliseconds, the direction and the shadow flag.
    log.chatLogSetup(20, 7, 137, 463, 14, 0, 0, 0, 0);
    for (int i = 1; i <= 20; ++i)
        log.chatLogAddLine("line " + std::to_string(i), 0xFFFFFF);
    EXPECT_EQ(log.count(), 19);
    // Index 0 is the newest line and count() - 1 the oldest, so older lines move up an index with
    // each line added.
    EXPECT_EQ(log.line(0).text, "line 20");
    EXPECT_EQ(log.line(18).text, "line 2");
}

TEST_F(ChatLogTest, LinesAreCutAt67BytesOnACharacterBoundaryAndColourZeroIsYellow)
{
    log.chatLogSetup(20, 7, 0, 0, 14, 0, 0, 0, 0);
    // Colour 0 would be black; the log takes it to mean its default, and a nonzero colour is kept
    // as given.
    log.chatLogAddLine(std::string(100, 'a'), 0);
    EXPECT_EQ(log.line(0).text, std::string(67, 'a'));
    EXPECT_EQ(log.line(0).colour, plat::RGB(255, 255, 0));
    // 66 bytes and a double-byte character over byte 67: the character goes.
    log.chatLogAddLine(std::string(66, 'b') + k("가나"), 0xFF00);
    EXPECT_EQ(log.line(0).text, std::string(66, 'b'));
    EXPECT_EQ(log.line(0).colour, 0xFF00u);
}

TEST_F(ChatLogTest, RowsByDirection)
{
    struct Case {
        int32_t direction;
        std::vector<int32_t> rows;  // y of the newest, then the older lines
    };
    // The start is y 20 with 15 per row and 8 rows. Direction 1 puts the oldest line at 20, so the
    // newest of three is at 20 + 2 * 15 = 50. Direction 0 fills from the bottom row, 20 + 7 * 15 =
    // 125, and older lines go up from there.
    for (Case c : {Case{1, {50, 35, 20}}, Case{0, {125, 110, 95}}}) {
        // Setting up again also empties the log: if the first case's lines stayed, the second
        // would draw six texts and not three.
        log.chatLogSetup(9, 8, 20, 20, 15, 0, 0, c.direction, 0);
        for (const char* t : {"one", "two", "three"})
            log.chatLogAddLine(t, 0xFFFFFF);
        texts.clear();
        draw();
        // Without shadows a line is one text call. The ASSERT stops the test before the loop reads
        // past a shorter list.
        ASSERT_EQ(texts.calls().size(), 3u) << c.direction;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(texts.calls()[i].y, c.rows[i]) << c.direction << " " << i;
            EXPECT_EQ(texts.calls()[i].x, 20);
        }
        EXPECT_EQ(texts.calls()[0].text, "three");
    }
}

TEST_F(ChatLogTest, OneLineExpiresPerPaintAfterAWholeExpiry)
{
    // An expiry of 6000 ms with shadows on; the three lines are added at the same clock time, so
    // age alone would let them go together.
    log.chatLogSetup(9, 8, 20, 20, 15, 0xFFFFFF, 6000, 1, 1);
    for (const char* t : {"one", "two", "three"})
        log.chatLogAddLine(t, 0xFFFFFF);
    // The comparison is strict: at exactly 6000 ms nothing goes, at 6001 ms one line does.
    clock.advance(6000);
    draw();
    EXPECT_EQ(log.count(), 3) << "not yet: exactly the expiry";
    clock.advance(1);
    draw();
    EXPECT_EQ(log.count(), 2);
    EXPECT_EQ(log.line(1).text, "two") << "the oldest went";
    // This paint comes at the same time as the removal and takes nothing more, as removing a line
    // starts the wait again.
    draw();
    // The last removal was at 6001. This reaches 9001, only 3000 later; the next step reaches
    // 12002, which is 6001 after the removal and past the expiry.
    clock.advance(3000);
    draw();
    EXPECT_EQ(log.count(), 2) << "the next only after another whole expiry";
    clock.advance(3001);
    draw();
    EXPECT_EQ(log.count(), 1);
}

TEST_F(ChatLogTest, TheShadowIsBlackUnderBrightLinesAndWhiteUnderDarkOnes)
{
    log.chatLogSetup(9, 8, 20, 20, 15, 0, 0, 1, 1);
    log.chatLogAddLine("dark", plat::RGB(1, 1, 1));
    log.chatLogAddLine("bright", plat::RGB(255, 255, 255));
    // A grey of 150 still counts as dark and gets the white shadow.
    log.chatLogAddLine("edge", plat::RGB(150, 150, 150));
    draw();
    // Three lines with a shadow each make six calls, newest line first.
    ASSERT_EQ(texts.calls().size(), 6u);
    struct Want {
        const char* text;
        plat::COLORREF shadow;
    };
    const Want want[] = {{"edge", plat::RGB(255, 255, 255)}, {"bright", plat::RGB(0, 0, 0)}, {"dark", plat::RGB(255, 255, 255)}};
    for (size_t i = 0; i < 3; ++i) {
        // The shadow comes before its line, at even positions, so that the line is painted over
        // it; the reverse order would cover the text.
        const plat::PictureTextCall& shadow = texts.calls()[2 * i];
        const plat::PictureTextCall& line = texts.calls()[2 * i + 1];
        EXPECT_EQ(shadow.text, want[i].text);
        EXPECT_EQ(shadow.colour, want[i].shadow) << want[i].text;
        EXPECT_EQ(shadow.x, line.x + 1);
        EXPECT_EQ(shadow.y, line.y + 1);
    }
}

// lineFor takes the mode, target and text as arguments, so the rules can be checked without a
// window or a view.
TEST(ChatEdit, EnterMakesTheLineOfItsMode)
{
    struct Case {
        int32_t mode;
        const char* target;
        const char* text;
        const char* line;
    };
    // Mode 0 ignores the target and mode 1 puts "/to name " before the text. An empty result means
    // there is nothing to send. The "%s %n" row requires the typed text to come through unchanged,
    // so it must never serve as a format string. Blanks around a name are trimmed, and the "to
    // everyone" entry is recognised with or without its leading blanks.
    const Case cases[] = {
        {0, "", "hello", "hello"},
        {0, "amy", "hello", "hello"},
        {1, "amy", "hello", "/to amy hello"},
        {1, "", "hello", ""},
        {1, "amy", "", ""},
        {0, "", "%s %n", "%s %n"},
        // The name box's own "to everyone" entry, as the waiting room first
        // fills it, is no name: the line goes to everyone.
        {1, "  --모두에게--", "hello", "hello"},
        {1, "--모두에게--", "hello", "hello"},
        // Blanks are no name either: nothing goes, the text stays.
        {1, "   ", "hello", ""},
        {1, " amy ", "hello", "/to amy hello"},
    };
    // Only the target holds Korean here, so only it is converted to CP949; ASCII text has the same
    // bytes in both encodings.
    for (const Case& c : cases)
        EXPECT_EQ(CChatEdit::lineFor(c.mode, plat::cp949(c.target), c.text), c.line)
            << c.mode << " " << c.target << " " << c.text;
}

TEST(ChatEdit, EnterSendsAndEmptiesOrKeepsTheText)
{
    ASSERT_TRUE(plat::applicationInit());
    RecordingFrame frame;
    RecordingView view(frame);
    view.fields().m_userRecord.userId = "me";
    plat::WindowSpec spec;
    spec.proc = [](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return plat::defWindowProc(h, m, w, l); };
    spec.clientWidth = 400;
    spec.clientHeight = 100;
    const plat::HWND parent = plat::createWindow(spec);
    CChatEdit edit;
    // On Enter the edit reads the chat mode and whisper target from this view and sends through
    // its frame, so the view is set before the first key.
    edit.setOwnerView(&view);
    ASSERT_TRUE(edit.create(parent, 10, 10, 300, 16));
    plat::setWindowText(edit.hwnd(), std::string(70, 'z'));
    EXPECT_EQ(plat::getWindowText(edit.hwnd()), std::string(64, 'z')) << "64 bytes at most";
    // Whisper mode with no name: the line comes out empty, and Enter then neither sends nor
    // clears.
    view.fields().m_chatMode = 1;
    view.fields().m_whisperTarget.clear();
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(plat::getWindowText(edit.hwnd()), std::string(64, 'z')) << "the typed text stays";
    view.fields().m_whisperTarget = "amy";
    // The same Enter now sends the text that was kept, without it being typed again.
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    ASSERT_EQ(frame.sent.size(), 1u);
    ChatRequest r;
    decode(frame.sent[0], r);
    // The limit of 64 bytes applies to the typed text only; with the 8 bytes of "/to amy " the
    // line sent is 72 bytes long.
    EXPECT_EQ(r.text, "/to amy " + std::string(64, 'z'));
    EXPECT_EQ(plat::getWindowText(edit.hwnd()), "");

    // With its name box, the target is what the box holds when Enter is
    // pressed, not the name last clicked.
    const plat::HWND nameBox = plat::createEdit(parent, 320, 10, 60, 16, plat::WS_CHILD | plat::WS_VISIBLE);
    // The view's target is still "amy", so a line to "bob" can only come from the box.
    edit.setTargetEdit(nameBox);
    plat::setWindowText(nameBox, "bob");
    plat::setWindowText(edit.hwnd(), "hi");
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    ASSERT_EQ(frame.sent.size(), 2u);
    decode(frame.sent[1], r);
    EXPECT_EQ(r.text, "/to bob hi");
    // An empty box does not fall back to the view's "amy".
    plat::setWindowText(nameBox, "");
    plat::setWindowText(edit.hwnd(), "hi");
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    EXPECT_EQ(frame.sent.size(), 2u) << "an emptied name box sends nothing";
    // The name box left at its "to everyone" entry: the line goes to everyone.
    plat::setWindowText(nameBox, plat::cp949("  --모두에게--"));
    plat::setWindowText(edit.hwnd(), "to all");
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    ASSERT_EQ(frame.sent.size(), 3u);
    decode(frame.sent[2], r);
    EXPECT_EQ(r.text, "to all");
    EXPECT_EQ(plat::getWindowText(edit.hwnd()), "");

    // The chat line is a control a person sees.
    plat::showWindow(parent, plat::SW_SHOW);
    // A child counts as visible only if its parents are shown too, which is why the parent is
    // shown first.
    EXPECT_TRUE(plat::isWindowVisible(edit.hwnd()));

    // The owner sees every key going and coming before the edit does.
    std::vector<std::pair<plat::UINT, plat::WPARAM>> keys;
    // Returning false lets the key go on to the edit; the hook here only takes notes.
    edit.keyHook = [&](plat::UINT msg, plat::WPARAM key, plat::LPARAM) {
        keys.emplace_back(msg, key);
        return false;
    };
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x7B, 0);
    plat::sendMessage(edit.hwnd(), plat::WM_KEYUP, 0x11, 0);
    plat::sendMessage(edit.hwnd(), plat::WM_CHAR, 'a', 0);
    // The third message, WM_CHAR, is absent from the list: the hook gets key down and key up, not
    // characters.
    EXPECT_EQ(keys, (std::vector<std::pair<plat::UINT, plat::WPARAM>>{{plat::WM_KEYDOWN, 0x7B}, {plat::WM_KEYUP, 0x11}}));

    // A key the owner takes never reaches the edit: Enter sends nothing.
    edit.keyHook = [](plat::UINT, plat::WPARAM key, plat::LPARAM) { return key == 0x0D; };
    // Name and text are both filled in, so this Enter would send a line if the hook did not take
    // it.
    plat::setWindowText(nameBox, "bob");
    plat::setWindowText(edit.hwnd(), "kept");
    plat::sendMessage(edit.hwnd(), plat::WM_KEYDOWN, 0x0D, 0);
    EXPECT_EQ(frame.sent.size(), 3u);
    EXPECT_EQ(plat::getWindowText(edit.hwnd()), "kept");
    // Destroying the parent also destroys its child windows, the chat line and the name box.
    plat::destroyWindow(parent);
}

} // namespace
} // namespace billiards::testing
