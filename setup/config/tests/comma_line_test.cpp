/*
 * Pins down the comma-separated line parsers with tables of input lines and expected results. A
 * row is parsed, then the test compares whether a result came back and after that its fields, so
 * in rows with parsed false the remaining columns are not compared. Korean texts are written as
 * UTF-8 and go through cp949 before parsing and comparing, since the setup file holds CP949 bytes.
 * The line is streamed into the checks so that a failure names its row.
 */
#include "setup/config/comma_line.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using plat::cp949;

TEST(SetupConfigColourTriplet, NineCharactersInThreeGroupsModulo256)
{
    struct Case { const char* field; Rgb rgb; };
    // A group is reduced modulo 256: 999 - 3 * 256 = 231. The field must have exactly nine
    // characters, so "250128" and the ten of "250128064 " give the default colour. A letter ends
    // only its own group: "1a2" reads as 1 and the next groups keep their places.
    for (const Case& c : {Case{"250128064", {250, 128, 64}}, Case{"999000000", {231, 0, 0}},
                          Case{"000255000", {0, 255, 0}}, Case{"250128", {}}, Case{"250128064 ", {}},
                          Case{"", {}}, Case{"1a2128064", {1, 128, 64}}})
        EXPECT_EQ(colourTriplet(c.field), c.rgb) << c.field;
}

TEST(SetupConfigCommaLines, TitleLines)
{
    struct Case {
        const char* line;
        bool parsed;
        const char* face;
        int height;
        Rgb colour;
        bool shadow;
        const char* text;
    };
    // Leading blanks of a field are dropped and trailing ones kept, which is why the second face
    // ends in a blank. Shadow is off for "0"; an empty field, "1" and "7" turn it on. An empty
    // text becomes one blank. A line without a face or a height is refused.
    const Case cases[] = {
        {"굴림, 20, 255000000, 0, 안녕, 세상", true, "굴림", 20, {255, 0, 0}, false, "안녕, 세상"},
        {"  굴림 ,30,255255255,,  텍스트 ", true, "굴림 ", 30, {255, 255, 255}, true, "텍스트 "},
        {"굴림,20", true, "굴림", 20, {}, true, " "},  // ended early: later fields empty
        {"굴림,20,255255255,1,", true, "굴림", 20, {255, 255, 255}, true, " "},
        {"굴림,20,25525525,7,x", true, "굴림", 20, {}, true, "x"},  // eight characters: black
        {", 20, 255000000, 0, x", false, "", 0, {}, true, ""},      // empty face
        {"굴림,,255000000,0,x", false, "", 0, {}, true, ""},        // empty height
        {"굴림", false, "", 0, {}, true, ""},
        {"", false, "", 0, {}, true, ""},
    };
    for (const Case& c : cases) {
        auto title = parseTitleLine(cp949(c.line));
        // A mismatch leaves the test here, so below this line title is empty only where the row
        // expects it.
        ASSERT_EQ(title.has_value(), c.parsed) << c.line;
        if (!title)
            continue;
        EXPECT_EQ(title->face, cp949(c.face)) << c.line;
        EXPECT_EQ(title->height, c.height) << c.line;
        EXPECT_EQ(title->colour, c.colour) << c.line;
        EXPECT_EQ(title->shadow, c.shadow) << c.line;
        EXPECT_EQ(title->text, cp949(c.text)) << c.line;
    }
}

TEST(SetupConfigCommaLines, ColourLines)
{
    struct Case { const char* line; int solid, kind; Rgb colour; };
    // parseColourLine returns a plain record, not an optional, so bad input shows as zeros:
    // "x,y,z" and an empty line give the same result.
    for (const Case& c : {Case{"1,0,000255000", 1, 0, {0, 255, 0}}, Case{"0, 2 ,", 0, 2, {}},
                          Case{" 0 , 3 , 000000255", 0, 3, {0, 0, 255}}, Case{"", 0, 0, {}},
                          Case{"x,y,z", 0, 0, {}}}) {
        ColourLine line = parseColourLine(c.line);
        EXPECT_EQ(line.solid, c.solid) << c.line;
        EXPECT_EQ(line.kind, c.kind) << c.line;
        EXPECT_EQ(line.colour, c.colour) << c.line;
    }
}

TEST(SetupConfigCommaLines, ValueLines)
{
    struct Case { const char* line; bool parsed; const char* name; int type; const char* data; };
    // The type has to be a single character between two commas, with blanks allowed around it: " 1
    // " is accepted, "12" is not. The data is the rest after the second comma, with its leading
    // blanks dropped; an empty name or empty data is accepted. %EXEPATH% comes out unexpanded.
    const Case cases[] = {
        {"Port,0,8080", true, "Port", 0, "8080"},
        {" Path , 1 ,  %EXEPATH%\\poker", true, "Path ", 1, "%EXEPATH%\\poker"},
        {"Stamp,2,0A1b2", true, "Stamp", 2, "0A1b2"},
        {"List,1,a, b ,c", true, "List", 1, "a, b ,c"},  // commas in the data
        {",1,default", true, "", 1, "default"},
        {"Odd,5,x", true, "Odd", 5, "x"},              // parsed; the type ends the step later
        {"Empty,0,", true, "Empty", 0, ""},
        {"NoComma", false, "", 0, ""},
        {"Name,,5", false, "", 0, ""},                 // a comma where the type should be
        {"Name,12,5", false, "", 0, ""},               // two characters
        {"Name,0", false, "", 0, ""},                  // no comma after the type
        {"Name, ", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        auto value = parseValueLine(c.line);
        ASSERT_EQ(value.has_value(), c.parsed) << c.line;
        if (!value)
            continue;
        EXPECT_EQ(value->name, c.name) << c.line;
        EXPECT_EQ(value->type, c.type) << c.line;
        EXPECT_EQ(value->data, c.data) << c.line;
    }
}

TEST(SetupConfigCommaLines, SharedFileAndCommandLines)
{
    struct Shared { const char* line; bool parsed; int target; const char* name; };
    // Target 7 parses although only 0 and 1 stand for a folder: the parser checks the form of the
    // field, not its range. The two characters of "01" and an empty name are refused.
    for (const Shared& c : {Shared{"0,msvcrt.dll", true, 0, "msvcrt.dll"}, Shared{"1 ,  a b.dll", true, 1, "a b.dll"},
                            Shared{"7,x.dll", true, 7, "x.dll"}, Shared{"0,", false, 0, ""},
                            Shared{"01,a.dll", false, 0, ""}, Shared{",a.dll", false, 0, ""},
                            Shared{"0 a.dll", false, 0, ""}}) {
        auto shared = parseSharedFileLine(c.line);
        ASSERT_EQ(shared.has_value(), c.parsed) << c.line;
        if (shared) {
            EXPECT_EQ(shared->target, c.target) << c.line;
            EXPECT_EQ(shared->name, c.name) << c.line;
        }
    }
    struct Command { const char* line; bool parsed; bool wait; const char* command; };
    // "1" asks to wait, while "0" and "2" parse as not waiting. The command runs to the end of the
    // line, so a comma inside it stays.
    for (const Command& c : {Command{"1,poker/poker --x, y", true, true, "poker/poker --x, y"},
                             Command{"0 ,  readme", true, false, "readme"}, Command{"2,x", true, false, "x"},
                             Command{"1,", false, false, ""}, Command{"", false, false, ""},
                             Command{"11,x", false, false, ""}}) {
        auto command = parseCommandLine(c.line);
        ASSERT_EQ(command.has_value(), c.parsed) << c.line;
        if (command) {
            EXPECT_EQ(command->wait, c.wait) << c.line;
            EXPECT_EQ(command->command, c.command) << c.line;
        }
    }
}

TEST(SetupConfigCommaLines, ShortcutLines)
{
    // Every field is filled with a different text, so two swapped fields would show. Backslashes
    // and quotes come out as written.
    auto full = parseShortcutLine(cp949("0,포커 게임,2,카드 게임,poker\\poker,-x \"a b\",poker,poker\\icon.png, x"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->type, 0);
    EXPECT_EQ(full->name, cp949("포커 게임"));
    EXPECT_EQ(full->showCode, 3);
    EXPECT_EQ(full->description, cp949("카드 게임"));
    EXPECT_EQ(full->target, "poker\\poker");
    EXPECT_EQ(full->arguments, "-x \"a b\"");
    EXPECT_EQ(full->workdir, "poker");
    EXPECT_EQ(full->icon, "poker\\icon.png, x") << "the icon is the rest of the line";

    struct Case { const char* line; bool parsed; int type; int show; };
    // Show fields 0, 1 and 2 give the codes 1, 6 and 3, an empty one gives 1, and 3 is refused. A
    // line also needs a type from 0 to 3, a name, a target and seven commas: "0,A,0,d,t,a,w" has
    // six and fails, while "1,A,1,,t,,," passes with its empty fields.
    for (const Case& c : {Case{"3,Home,,,http://example.invalid/,,,", true, 3, 1},
                          Case{"1,A,1,,t,,,", true, 1, 6}, Case{"2,A,0 ,,t,,,", true, 2, 1},
                          Case{"1,A,3,,t,,,", false, 0, 0}, Case{"4,A,0,,t,,,", false, 0, 0},
                          Case{"0,,0,,t,,,", false, 0, 0}, Case{"0,A,0,,,,,", false, 0, 0},
                          Case{"0,A,0,d,t", false, 0, 0}, Case{"0,A,0,d,t,a,w", false, 0, 0},
                          Case{"01,A,0,d,t,a,w,i", false, 0, 0}}) {
        auto shortcut = parseShortcutLine(c.line);
        ASSERT_EQ(shortcut.has_value(), c.parsed) << c.line;
        if (shortcut) {
            EXPECT_EQ(shortcut->type, c.type) << c.line;
            EXPECT_EQ(shortcut->showCode, c.show) << c.line;
        }
    }
}

} // namespace
} // namespace setup
