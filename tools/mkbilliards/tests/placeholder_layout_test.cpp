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

} // namespace
} // namespace mkbilliards
