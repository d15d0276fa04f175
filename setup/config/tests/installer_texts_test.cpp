/*
 * Checks the texts and colours the installer derives from its settings: description, window title,
 * background bands and language names. Korean expectations pass through cp949 because the
 * functions return CP949 bytes, while the literals here are UTF-8.
 */
#include "setup/config/background.h"
#include "setup/config/install_text.h"
#include "setup/config/language_names.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using plat::cp949;

TEST(SetupConfigTexts, InstallTextIsNeverAFormat)
{
    struct Case { const char* text; const char* shown; };
    // The first two %s take the name and the version in that order and %% becomes one %. Whatever
    // follows, such as a third %s or %n, stays as written, and an empty text selects the built-in
    // sentence.
    for (const Case& c : {Case{"%s %s 설치", "포커 1.0 설치"}, Case{"100%% 무료 %s", "100% 무료 포커"},
                          Case{"%s %s %s %d %n %x", "포커 1.0 %s %d %n %x"}, Case{"설명만", "설명만"},
                          Case{"끝에 %", "끝에 %"},
                          Case{"", "이 프로그램은 Pellora이 제공하는 포커 1.0 설치 프로그램 입니다."}})
        EXPECT_EQ(installDescription(cp949(c.text), cp949("포커"), "1.0"), cp949(c.shown)) << c.text;
    EXPECT_EQ(installDescription("%s", "%s %n", "x"), "%s %n") << "replacements are not read again";
    EXPECT_EQ(windowTitle("Poker", "1.0"), "Poker 1.0");
    // Without a version the separating space goes too.
    EXPECT_EQ(windowTitle("Poker", ""), "Poker");
}

TEST(SetupConfigTexts, BackgroundBandsAndSolidFill)
{
    // Kind 2: green bands of 10 pixels falling by 4 from 255; black from band 64 on.
    std::vector<Band> bands = backgroundFills(ColourLine{0, 2, {}}, 768);
    // 768 rows in steps of 10 give 76 full bands and a 77th for the remaining 8 rows.
    ASSERT_EQ(bands.size(), 77u);
    EXPECT_EQ(bands[0].colour, (Rgb{0, 255, 0}));
    EXPECT_EQ(bands[1].colour, (Rgb{0, 251, 0}));
    EXPECT_EQ(bands[63].colour, (Rgb{0, 3, 0}));
    // Band 63 is 255 - 63 * 4 = 3; one more step would fall below zero, so it stops at black
    // instead of wrapping.
    EXPECT_EQ(bands[64].colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(bands[76].top, 760);
    EXPECT_EQ(bands[76].height, 8) << "the last band is cut by the bottom edge";

    struct Kind { int kind; Rgb second; };
    // Band 1 is one step down: kind 0 lowers all three channels, 1 only red, 3 only blue, and 7
    // gives black.
    for (const Kind& k : {Kind{0, {251, 251, 251}}, Kind{1, {251, 0, 0}}, Kind{3, {0, 0, 251}}, Kind{7, {0, 0, 0}}})
        EXPECT_EQ(bandColour(k.kind, 1), k.second) << k.kind;

    // A leading 1 asks for one band over the full height in the line's own colour; the kind, 2
    // here, then has no effect.
    std::vector<Band> solid = backgroundFills(ColourLine{1, 2, {10, 20, 30}}, 600);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].height, 600);
    EXPECT_EQ(solid[0].colour, (Rgb{10, 20, 30}));
}

TEST(SetupConfigTexts, LanguageNames)
{
    EXPECT_EQ(languageName(0x0412), cp949("한국어"));
    EXPECT_EQ(languageName(0x0409), cp949("영어(미국)"));
    EXPECT_EQ(languageName(0x1234), cp949("언어 0x1234"));
}

} // namespace
} // namespace setup
