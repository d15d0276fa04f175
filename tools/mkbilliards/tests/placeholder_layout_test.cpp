// The placeholder pictures as a player sees them under what the client draws
// over them: no label of a picture lies where the client writes its own
// texts or draws its own pieces (the caption bar's room texts, recording
// mark and buttons; the user list's rows; the score panel's names, numbers
// and clocks). A label shows as the difference between the picture and the
// same picture painted without any label.
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/billiards_catalogue.h"
#include "tools/mkbilliards/billiards_painting.h"

#include <gtest/gtest.h>

#include <string>

namespace mkbilliards {
namespace {

PictureSpec withoutLabels(PictureSpec spec)
{
    for (mkassets::Region& r : spec.regions)
        r.label.clear();
    for (Piece& p : spec.pieces)
        p.frame.label.clear();
    spec.title.clear();
    return spec;
}

const PictureSpec* findPicture(const std::vector<PictureSpec>& all, const std::string& file)
{
    for (const PictureSpec& spec : all)
        if (spec.file == file)
            return &spec;
    return nullptr;
}

TEST(PlaceholderLayoutTest, LabelsStayOffThePlacesTheClientDrawsOn)
{
    mkassets::ensureGuiApplication();
    struct Place {
        const char* file;
        const char* what;
        int left, top, right, bottom;  // inclusive
    };
    const Place places[] = {
        {"title.pvk", "the room number and title", 56, 0, 328, 21},
        {"title.pvk", "the recording mark and the five buttons", 579, 0, 799, 21},
        {"ulistbg.pvk", "the rows of the user list", 0, 0, 176, 335},
        // The panel at y 518 of the table: names and levels at y 531, the
        // second line at 548, the clock and the turn seconds on the left.
        {"gwindow1.pvk", "the clock, turn seconds and time limit", 0, 10, 64, 70},
        {"gwindow1.pvk", "the players' two lines", 65, 10, 722, 45},
        {"gwindow2.pvk", "the clock, turn seconds and time limit", 0, 10, 64, 70},
        {"gwindow2.pvk", "the players' two lines", 65, 10, 722, 45},
        // The replay panel's counter "%3d /%3d" at (20, 10).
        {"playbg.pvk", "the replay counter", 18, 8, 84, 24},
        // The user information's values from x 117 (and "시즌이 종료 되었습니다").
        {"infobg.pvk", "the user information's values", 115, 66, 281, 175},
        {"infobg2.pvk", "the user information's values", 115, 66, 281, 219},
        {"infobg2.pvk", "the season's line", 113, 252, 281, 268},
    };
    const std::vector<PictureSpec> all = billiardsPictures();
    for (const Place& place : places) {
        const PictureSpec* spec = findPicture(all, place.file);
        ASSERT_NE(spec, nullptr) << place.file;
        const Pixels shown = paintPicture(*spec);
        const Pixels plain = paintPicture(withoutLabels(*spec));
        int differing = 0;
        for (int y = place.top; y <= place.bottom; ++y)
            for (int x = place.left; x <= place.right; ++x)
                if (shown.rgb[size_t(y) * shown.width + x] != plain.rgb[size_t(y) * plain.width + x])
                    ++differing;
        EXPECT_EQ(differing, 0) << place.file << ": a label under " << place.what;
    }
}

// Where the client writes a number or a name without saying what it is, the
// picture says it, to its left.
TEST(PlaceholderLayoutTest, EveryValueOfTheUserInformationHasItsLabel)
{
    mkassets::ensureGuiApplication();
    const struct {
        const char* file;
        std::vector<int> rows;  // the y of each value the client writes
    } dialogs[] = {{"infobg.pvk", {71, 93, 115, 137, 159}}, {"infobg2.pvk", {71, 93, 115, 137, 159, 181, 203}}};
    const std::vector<PictureSpec> all = billiardsPictures();
    for (const auto& d : dialogs) {
        const PictureSpec* spec = findPicture(all, d.file);
        ASSERT_NE(spec, nullptr) << d.file;
        const Pixels shown = paintPicture(*spec);
        const Pixels plain = paintPicture(withoutLabels(*spec));
        for (int row : d.rows) {
            int differing = 0;
            for (int y = row - 1; y <= row + 12; ++y)
                for (int x = 8; x < 112; ++x)
                    differing += shown.rgb[size_t(y) * shown.width + x] != plain.rgb[size_t(y) * plain.width + x];
            EXPECT_GT(differing, 20) << d.file << ": no label left of the value at y " << row;
        }
    }
}

// The table's help panel names every key the table answers.
TEST(PlaceholderLayoutTest, TheTablesHelpPanelNamesEveryKey)
{
    const PictureSpec* help = nullptr;
    const std::vector<PictureSpec> all = billiardsPictures();
    help = findPicture(all, "3dhelp.pvk");
    ASSERT_NE(help, nullptr);
    std::string text;
    for (const mkassets::Region& r : help->regions)
        text += r.label + "\n";
    for (const char* key : {"Esc", "Ctrl", "왼쪽 끌기", "Tab", "F1", "F4", "F5", "F6", "F11", "F12", "휠", "오른쪽 끌기", "`"})
        EXPECT_NE(text.find(key), std::string::npos) << "the help panel does not name " << key << ":\n" << text;
}

} // namespace
} // namespace mkbilliards
