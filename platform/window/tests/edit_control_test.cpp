/*
 * Checks the edit control, a QLineEdit behind a window handle, from its creation through typing,
 * limits and fonts to its end. The fixture puts a control on its window and replaces the control's
 * procedure with one that records each message, answers listed keys itself and hands the rest to
 * editClassProc. The tests inject keys or input method commits and compare the text, read as CP949
 * bytes or straight from the QLineEdit. Limits count CP949 bytes, so a Hangul syllable takes two.
 */
#include "platform/window/edit_control.h"

#include "platform/encoding/cp949.h"
#include "platform/window/inject.h"
#include "platform/window/qt_window.h"
#include "platform/window/tests/window_fixture.h"
#include "platform/window/virtual_keys.h"

#include <QLineEdit>

namespace plat {
namespace {

struct EditFixture : testing::WindowFixture {
    HWND edit = 0;
    std::vector<testing::Seen> editSeen;
    // What the subclass does with keys: pass them on unless listed here.
    std::vector<WPARAM> swallow;

    void SetUp() override
    {
        // Must come first: it makes hwnd, the parent the control is created on.
        WindowFixture::SetUp();
        edit = createEdit(hwnd, 10, 10, 100, 16, 0);
        ASSERT_NE(edit, 0u);
        WndProc original = setWindowProc(edit, [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Recorded before the swallow test, so editSeen holds swallowed keys too.
            editSeen.push_back({h, m, w, l});
            // One list serves key codes and characters alike: 'X' stops only the key press and 'x'
            // the character, while 13 is both VK_RETURN and the carriage return.
            if ((m == WM_KEYDOWN || m == WM_CHAR) && std::find(swallow.begin(), swallow.end(), w) != swallow.end())
                return 0;
            return editClassProc(h, m, w, l);
        });
        ASSERT_TRUE(original);
        showWindow(edit, SW_SHOW);
    }

    QLineEdit* lineEdit() { return static_cast<QLineEdit*>(widgetOf(edit)); }
};

TEST_F(EditFixture, MadeHiddenAsAFramelessChildUnlessAskedOtherwise)
{
    // A fresh control, as SetUp has already shown the fixture's own.
    HWND hidden = createEdit(hwnd, 1, 2, 30, 14, 0);
    auto* w = static_cast<QLineEdit*>(widgetOf(hidden));
    EXPECT_FALSE(isWindowVisible(hidden));
    EXPECT_FALSE(w->hasFrame());
    EXPECT_EQ(w->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w->geometry(), QRect(1, 2, 30, 14));
    EXPECT_EQ(getParent(hidden), hwnd);
    EXPECT_TRUE(isEditControl(hidden));
    EXPECT_FALSE(isEditControl(hwnd));

    HWND password = createEdit(hwnd, 0, 0, 30, 14, ES_PASSWORD | WS_VISIBLE);
    EXPECT_TRUE(isWindowVisible(password));
    EXPECT_EQ(static_cast<QLineEdit*>(widgetOf(password))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(createEdit(0, 0, 0, 1, 1, 0), 0u);
}

TEST_F(EditFixture, TextIsSetAndReadInCp949)
{
    setWindowText(edit, cp949("안녕 abc"));
    EXPECT_EQ(lineEdit()->text(), QString::fromUtf8("안녕 abc"));
    EXPECT_EQ(getWindowText(edit), cp949("안녕 abc"));
    char buffer[6];
    // "안녕 " is 5 bytes; the next character would not fit with the NUL.
    EXPECT_EQ(getWindowText(edit, buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer), cp949("안녕 "));
    // Four bytes leave three for text: the first syllable takes two, and the second would need
    // four.
    EXPECT_EQ(getWindowText(edit, buffer, 4), 2u);  // never half a character
}

TEST_F(EditFixture, EveryKeyReachesTheProcedureBeforeTheControl)
{
    injectKey(edit, 'H');
    injectKey(edit, 'I');
    EXPECT_EQ(lineEdit()->text(), "hi");
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (auto& s : editSeen)
        if (s.msg == WM_KEYDOWN || s.msg == WM_CHAR)
            keys.push_back({s.msg, s.w});
    // Without Shift the key code is the capital letter and the character the small one, each press
    // followed by its character before the next key.
    const std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, 'H'}, {WM_CHAR, 'h'}, {WM_KEYDOWN, 'I'}, {WM_CHAR, 'i'}};
    EXPECT_EQ(keys, want);
}

TEST_F(EditFixture, SwallowedKeysNeverReachTheControlOrTheParent)
{
    swallow = {VK_RETURN, VK_TAB, 13, 9};
    int returnPressed = 0;
    QObject::connect(lineEdit(), &QLineEdit::returnPressed, [&] { ++returnPressed; });
    setWindowText(edit, "ab");
    setFocus(edit);
    // The focus change needs its pending events handled; without the focus here, the check after
    // Tab would prove nothing.
    processPendingMessages();
    ASSERT_EQ(getFocus(), edit);
    injectKey(edit, VK_RETURN);
    injectKey(edit, VK_TAB);
    EXPECT_EQ(returnPressed, 0);
    EXPECT_EQ(getFocus(), edit);  // Tab did not move the focus
    EXPECT_EQ(lineEdit()->text(), "ab");
    EXPECT_TRUE(only({WM_KEYDOWN, WM_CHAR}).empty());

    // Passed on, the same keys act on the control.
    swallow.clear();
    injectKey(edit, VK_RETURN);
    EXPECT_EQ(returnPressed, 1);
    // A key the control ignores stays with the control all the same.
    injectKey(edit, VK_ESCAPE);
    // Qt offers a key that a widget ignores to its parent, so this fails if Escape travels on to
    // the window.
    EXPECT_TRUE(only({WM_KEYDOWN, WM_CHAR}).empty());
}

TEST_F(EditFixture, SwallowingOnlyTheCharacterStillKeepsTheKeyFromTheControl)
{
    swallow = {'x'};  // WM_CHAR 'x' swallowed, WM_KEYDOWN 'X' passed
    // The key press reaches the class procedure, yet the text stays empty because its character
    // does not.
    injectKey(edit, 'X');
    EXPECT_EQ(lineEdit()->text(), "");
}

struct LimitCase {
    size_t limit;
    const char* before;  // UTF-8
    const char* typed;
    const char* after;
};

TEST_F(EditFixture, TypingPastTheByteLimitIsRefused)
{
    const LimitCase cases[] = {
        {4, "ab", "가", "ab가"},    // exactly the limit
        {4, "ab가", "c", "ab가"},   // one byte too many
        {3, "ab", "가", "ab"},      // a double-byte character does not fit in one byte
        {3, "a", "b", "ab"},
        {0, "abcdefgh", "가", "abcdefgh가"},  // no limit
    };
    for (const LimitCase& c : cases) {
        // The limit goes first, as the one from the case before would cut the new text: under 3,
        // "abcdefgh" would shrink to "abc" before the last case lifts the limit.
        setEditLimit(edit, c.limit);
        setWindowText(edit, cp949(c.before));
        lineEdit()->end(false);
        injectKeyWithText(edit, 'A', c.typed);
        EXPECT_EQ(getWindowText(edit), cp949(c.after)) << c.limit << " " << c.before << "+" << c.typed;
    }
}

TEST_F(EditFixture, TextThatCp949CannotHoldIsRefused)
{
    // No limit is set in this test: the character is refused because CP949 has no code for it, not
    // replaced by another.
    injectKeyWithText(edit, 'A', "\xF0\x9F\x98\x80");  // an emoji
    EXPECT_EQ(lineEdit()->text(), "");
}

TEST_F(EditFixture, TextLongerThanTheLimitIsCutOnACharacterBoundary)
{
    setEditLimit(edit, 5);
    setWindowText(edit, cp949("가나다"));
    // Three syllables are 6 bytes; two make 4, and the fifth byte stays unused rather than hold
    // half of the third.
    EXPECT_EQ(getWindowText(edit), cp949("가나"));
    setWindowText(edit, cp949("abcdefg"));
    setEditLimit(edit, 3);  // a lower limit cuts what is there
    EXPECT_EQ(getWindowText(edit), "abc");
}

TEST_F(EditFixture, KoreanInputMethodCommitReachesTheText)
{
    setFocus(edit);
    setWindowText(edit, "id:");
    lineEdit()->end(false);
    // A commit brings its text whole, not key by key, so the limit has to hold on this path as
    // well.
    injectInputMethodCommit(edit, "한글");
    EXPECT_EQ(getWindowText(edit), cp949("id:한글"));

    setEditLimit(edit, 8);  // "id:한글" is 7 bytes: one more syllable does not fit
    injectInputMethodCommit(edit, "만");
    EXPECT_EQ(getWindowText(edit), cp949("id:한글"));
}

TEST_F(EditFixture, FontIsTheFixedPitchFaceWithoutAntialiasing)
{
    // The face asked for is not the one set: the control takes NanumGothicCoding in its place, and
    // weight 700 becomes bold.
    FontSpec spec{"굴림체", 16, 700};
    ASSERT_TRUE(setEditFont(edit, spec));
    QFont f = lineEdit()->font();
    EXPECT_EQ(f.family(), "NanumGothicCoding");
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_EQ(f.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
}

TEST_F(EditFixture, DestroyingTheParentDestroysItsControls)
{
    std::vector<UINT> editMessages;
    // Replaces the fixture's procedure, so the messages from showing the control in SetUp are not
    // counted and WM_DESTROY is the single one expected.
    WndProc original = setWindowProc(edit, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        editMessages.push_back(m);
        return editClassProc(h, m, w, l);
    });
    destroyWindow(hwnd);
    EXPECT_FALSE(isWindow(edit));
    EXPECT_EQ(widgetOf(edit), nullptr);
    ASSERT_EQ(editMessages.size(), 1u);
    EXPECT_EQ(editMessages[0], unsigned(WM_DESTROY));
}

TEST_F(EditFixture, AProcedureMayDestroyTheControlInsideItsOwnKey)
{
    // Returns without calling editClassProc, as the handle is no longer a window once
    // destroyWindow has run.
    setWindowProc(edit, [](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_KEYDOWN)
            destroyWindow(h);
        return 0;
    });
    injectKey(edit, 'A');
    EXPECT_FALSE(isWindow(edit));
    // Runs whatever is still queued after the control went, which must cope with its absence.
    processPendingMessages();
}

} // namespace
} // namespace plat
