// Runs without anyone at the screen answer every box as SUITE_AUTO_ANSWER
// says; web pages are handed to the installed handler.
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace plat {
namespace {

// The icon shares the flags with the button set: MB_YESNO | MB_ICONQUESTION is 0x24 and must still
// answer with IDYES or IDNO.
TEST(AutoAnswer, EachAnswerPressesTheButtonOfItsKindOnEveryBox)
{
    struct Case {
        unsigned flags;
        int ok, yes, no, cancel;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, IDOK, IDOK, IDOK, IDOK},
        {MB_OKCANCEL, IDOK, IDOK, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, IDNO, IDNO},
        {MB_RETRYCANCEL | MB_ICONWARNING, IDRETRY, IDRETRY, IDCANCEL, IDCANCEL},
    };
    // A failure prints the flags in decimal, so the retry box, 0x35, shows up as 53.
    for (const Case& c : cases) {
        EXPECT_EQ(autoAnswerFor(c.flags, AutoAnswer::Ok), c.ok) << c.flags;
        EXPECT_EQ(autoAnswerFor(c.flags, AutoAnswer::Yes), c.yes) << c.flags;
        EXPECT_EQ(autoAnswerFor(c.flags, AutoAnswer::No), c.no) << c.flags;
        EXPECT_EQ(autoAnswerFor(c.flags, AutoAnswer::Cancel), c.cancel) << c.flags;
    }
}

TEST(AutoAnswer, TheEnvironmentNamesTheAnswerAndTheDefaultHandlerUsesIt)
{
    struct Case {
        const char* value;
        std::optional<AutoAnswer> answer;
    };
    // "YES" gives no answer because the words match in lower case only.
    const Case cases[] = {
        {"ok", AutoAnswer::Ok}, {"yes", AutoAnswer::Yes},     {"no", AutoAnswer::No},
        {"cancel", AutoAnswer::Cancel}, {"YES", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The last argument makes setenv overwrite; with 0, each later case would still read the
        // first one's value.
        setenv("SUITE_AUTO_ANSWER", c.value, 1);
        EXPECT_EQ(autoAnswerFromEnvironment(), c.answer) << c.value;
    }
    MessageBoxHandler previous = setMessageBoxHandler(nullptr);
    // Cancel is not the first button of a retry box, so IDCANCEL can only come from the variable.
    setenv("SUITE_AUTO_ANSWER", "cancel", 1);
    EXPECT_EQ(messageBox(0, "x", "y", MB_RETRYCANCEL), IDCANCEL);
    unsetenv("SUITE_AUTO_ANSWER");
    EXPECT_EQ(autoAnswerFromEnvironment(), std::nullopt);
    EXPECT_EQ(messageBox(0, "x", "y", MB_YESNO), IDYES) << "unset: the first button";
    // EXPECT failures do not leave the test, so the handler is put back even after one.
    setMessageBoxHandler(previous);
}

// Nobody can change what a retry or a repeated question waits for: the
// sixth time a box comes unchanged after the first button, the unattended
// answer gives it up, whatever one-button boxes came between (a program
// telling what failed before it asks again). One-button boxes, negative
// answers and a box that changes or is interrupted by another question go
// on as asked.
TEST(AutoAnswer, ABoxThatComesBackUnchangedIsGivenUpTheSixthTime)
{
    struct Case {
        unsigned flags;
        AutoAnswer answer;
        int first, sixth;
    };
    // The last two rows answer alike throughout: an OK box has no other button to turn to, and
    // Cancel presses the second button from the start.
    const Case cases[] = {
        {MB_RETRYCANCEL | MB_ICONWARNING, AutoAnswer::Yes, IDRETRY, IDCANCEL},
        {MB_OKCANCEL | MB_ICONINFORMATION, AutoAnswer::Ok, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, AutoAnswer::Yes, IDYES, IDNO},
        {MB_OK | MB_ICONERROR, AutoAnswer::Yes, IDOK, IDOK},
        {MB_RETRYCANCEL, AutoAnswer::Cancel, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        // Each case gets its own handler, so no count carries over from the case before.
        MessageBoxHandler handler = autoAnswerHandler(c.answer);
        const MessageBoxRequest box{0, "again?", "retry", c.flags};
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(handler(box), c.first) << "box " << i;
        // For the first row, calls one to five give IDRETRY, the sixth IDCANCEL and the seventh
        // IDRETRY again.
        EXPECT_EQ(handler(box), c.sixth);
        EXPECT_EQ(handler(box), c.first) << "after giving up, the count starts again";
    }

    MessageBoxHandler handler = autoAnswerHandler(AutoAnswer::Yes);
    const MessageBoxRequest retry{0, "again?", "retry", MB_RETRYCANCEL};
    // The retry box comes 20 times, but a two-button box with a new text follows each one, so
    // neither reaches five in a row.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(handler(retry), IDRETRY) << i;
        EXPECT_EQ(handler(MessageBoxRequest{0, "progress " + std::to_string(i), "retry", MB_RETRYCANCEL}), IDRETRY);
    }
    // Text and caption stay the same while the flags alternate between 0x5 and 0x35, so flags
    // alone must tell two boxes apart.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(handler(MessageBoxRequest{0, "again?", "retry", MB_RETRYCANCEL | (i % 2 ? MB_ICONWARNING : 0u)}),
                  IDRETRY)
            << "another icon is another box";

    handler = autoAnswerHandler(AutoAnswer::Yes);
    const MessageBoxRequest told{0, "the game's connection ended", "game", MB_OK | MB_ICONERROR};
    // The one-button box comes before every retry and must not reset its count: five rounds leave
    // the retry at five, and its next showing gets IDCANCEL.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(handler(told), IDOK) << i;
        EXPECT_EQ(handler(retry), IDRETRY) << "box " << i;
    }
    EXPECT_EQ(handler(told), IDOK);
    EXPECT_EQ(handler(retry), IDCANCEL) << "a box that only tells is no other question";

    // The default handler counts too, afresh each time it is put back.
    MessageBoxHandler previous = setMessageBoxHandler(nullptr);
    unsetenv("SUITE_AUTO_ANSWER");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(messageBox(0, "again?", "retry", MB_RETRYCANCEL), IDRETRY);
    // Five retries have been counted by now. Without a new default the next box would be the sixth
    // and get IDCANCEL; instead it counts as the first, four more make five, and the one after is
    // given up.
    setMessageBoxHandler(nullptr);
    EXPECT_EQ(messageBox(0, "again?", "retry", MB_RETRYCANCEL), IDRETRY) << "a fresh default";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(messageBox(0, "again?", "retry", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(messageBox(0, "again?", "retry", MB_RETRYCANCEL), IDCANCEL);
    setMessageBoxHandler(previous);
}

TEST(WebPage, TheRecorderTakesThePagesAndGivesTheHandlerBack)
{
    std::vector<std::string> outer;
    // The lambda holds a reference to outer, so it must be replaced before the test returns.
    WebPageHandler previous = setWebPageHandler([&](const std::string& url) { outer.push_back(url); });
    {
        // The inner scope ends the recorder, whose destructor reinstalls the lambda.
        WebPageRecorder recorder;
        openWebPage("https://portal.example/download/GAME.exe");
        EXPECT_EQ(recorder.pages(), std::vector<std::string>{"https://portal.example/download/GAME.exe"});
    }
    openWebPage("https://portal.example/");
    // Only the second page is here: the recorder kept the first to itself.
    EXPECT_EQ(outer, std::vector<std::string>{"https://portal.example/"});
    setWebPageHandler(previous);
}

} // namespace
} // namespace plat
