// Runs without anyone at the screen answer every box as SUITE_AUTO_ANSWER
// says; web pages are handed to the installed handler.
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plat {
namespace {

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
    const Case cases[] = {
        {"ok", AutoAnswer::Ok}, {"yes", AutoAnswer::Yes},     {"no", AutoAnswer::No},
        {"cancel", AutoAnswer::Cancel}, {"YES", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        setenv("SUITE_AUTO_ANSWER", c.value, 1);
        EXPECT_EQ(autoAnswerFromEnvironment(), c.answer) << c.value;
    }
    MessageBoxHandler previous = setMessageBoxHandler(nullptr);
    setenv("SUITE_AUTO_ANSWER", "cancel", 1);
    EXPECT_EQ(messageBox(0, "x", "y", MB_RETRYCANCEL), IDCANCEL);
    unsetenv("SUITE_AUTO_ANSWER");
    EXPECT_EQ(autoAnswerFromEnvironment(), std::nullopt);
    EXPECT_EQ(messageBox(0, "x", "y", MB_YESNO), IDYES) << "unset: the first button";
    setMessageBoxHandler(previous);
}

TEST(WebPage, TheRecorderTakesThePagesAndGivesTheHandlerBack)
{
    std::vector<std::string> outer;
    WebPageHandler previous = setWebPageHandler([&](const std::string& url) { outer.push_back(url); });
    {
        WebPageRecorder recorder;
        openWebPage("https://portal.example/download/GAME.exe");
        EXPECT_EQ(recorder.pages(), std::vector<std::string>{"https://portal.example/download/GAME.exe"});
    }
    openWebPage("https://portal.example/");
    EXPECT_EQ(outer, std::vector<std::string>{"https://portal.example/"});
    setWebPageHandler(previous);
}

} // namespace
} // namespace plat
