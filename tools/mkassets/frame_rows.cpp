/*
 * Fills in the FrameSpec, Region and Asset values that make up catalogue rows. Frame builders
 * return single frames or groups in a fixed order, and SpriteRows strings the groups together
 * while checking the number each one starts at. Region helpers describe the parts of boards and
 * forms by their edges, either in screen coordinates or, after toLocal, relative to a picture. No
 * painting happens here; the rows are plain data for encodeAsset.
 */
#include "tools/mkassets/frame_rows.h"

#include <algorithm>
#include <stdexcept>

namespace mkassets {

// Fields not set here keep their FrameSpec defaults; the other builders call this first and then
// add a variant or regions.
FrameSpec frame(int w, int h, Look look, const std::string& label, unsigned colour)
{
    FrameSpec f;
    f.width = w;
    f.height = h;
    f.look = look;
    f.label = label;
    f.colour = colour;
    return f;
}

FrameSpec outline(int w, int h, unsigned colour, int thickness)
{
    FrameSpec f = frame(w, h, Look::Outline, "", colour);
    // The thickness travels in variant, the field that scrollGroup uses for the state and
    // frameSlices for the slice number.
    f.variant = thickness;
    return f;
}

FrameSpec form(int w, int h, const std::string& label, unsigned colour, std::vector<Region> regions,
               int transparentTop)
{
    FrameSpec f = frame(w, h, Look::Form, label, colour);
    f.regions = std::move(regions);
    f.transparentTop = transparentTop;
    return f;
}

// Both edges move by the same amount, so sizes stay as they were: with origin (100, 50), a region
// 120, 60, 180, 90 becomes 20, 10, 80, 40.
std::vector<Region> toLocal(Point origin, std::vector<Region> regions)
{
    for (Region& r : regions) {
        r.left -= origin.x;
        r.right -= origin.x;
        r.top -= origin.y;
        r.bottom -= origin.y;
    }
    return regions;
}

Frames kind1Button(int w, int h, const std::string& label, unsigned colour)
{
    return {frame(w, h, Look::ButtonHover, label, colour), frame(w, h, Look::ButtonPressed, label, colour)};
}

// The order fixes the frame numbers: a button placed at 22 has normal at 22, hover at 23 and
// pressed at 24, and the next group starts at 25.
Frames kind2Button(int w, int h, const std::string& label, unsigned colour)
{
    return {frame(w, h, Look::ButtonNormal, label, colour), frame(w, h, Look::ButtonHover, label, colour),
            frame(w, h, Look::ButtonPressed, label, colour)};
}

Frames scrollGroup(unsigned colour)
{
    Frames out;
    // The frame number within the group is three times the part plus the state, so the down arrow
    // starts at 3 and the thumb at 6.
    for (Look look : {Look::ArrowUp, Look::ArrowDown, Look::Thumb}) {
        for (int state = 0; state < 3; ++state) {
            FrameSpec f = frame(16, look == Look::Thumb ? 30 : 16, look, {}, colour);
            f.variant = state;
            out.push_back(f);
        }
    }
    return out;
}

Frames frameSlices(unsigned colour)
{
    Frames out;
    for (int i = 0; i < 9; ++i) {
        // i / 3 is the row of the slice: 3 to 5 form the middle row and take rowH, while the top
        // and bottom rows take cornerH.
        int h = (i / 3 == 1) ? PopupGeometry::rowH : PopupGeometry::cornerH;
        FrameSpec f = frame(PopupGeometry::sliceW, h, Look::Slice, {}, colour);
        f.variant = i;
        out.push_back(f);
    }
    return out;
}

SpriteRows& SpriteRows::at(int first, const Frames& frames)
{
    // Checked before anything is appended, so a throw leaves the rows unchanged. With 25 frames
    // present, at(25, ...) passes and at(26, ...) throws. Adding a frame to an earlier group
    // therefore means renumbering the groups after it.
    if (first != next())
        throw std::logic_error(asset_.path + ": group expected at frame " + std::to_string(first) +
                               " lands at " + std::to_string(next()));
    asset_.frames.insert(asset_.frames.end(), frames.begin(), frames.end());
    return *this;
}

// The frames list stays empty, as encodeAsset builds an image from the asset itself.
Asset board(const std::string& path, int w, int h, const std::string& title, unsigned colour,
            std::vector<Region> regions)
{
    Asset a;
    a.type = AssetType::Image;
    a.path = path;
    a.width = w;
    a.height = h;
    a.title = title;
    a.colour = colour;
    a.regions = std::move(regions);
    return a;
}

Asset tone(const std::string& path, int hz, int ms)
{
    Asset a;
    a.type = AssetType::Sound;
    a.path = path;
    a.toneHz = hz;
    a.toneMs = ms;
    return a;
}

namespace {
// The last two numbers are the right and bottom edges, not a width and height.
Region region(int l, int t, int r, int b, const std::string& label, RegionStyle style)
{
    return Region{l, t, r, b, label, style};
}
} // namespace

Region area(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Area); }
Region button(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Button); }
Region field(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Field); }
Region track(int l, int t, int r, int b) { return region(l, t, r, b, {}, RegionStyle::Track); }
Region header(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Header); }
Region title(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Title); }
Region well(int l, int t, int r, int b) { return region(l, t, r, b, {}, RegionStyle::Well); }
Region pane(int l, int t, int r, int b, const std::string& label) { return region(l, t, r, b, label, RegionStyle::Pane); }
Region chatBox(int textLeft, int textTop, int r, int b, int iconX, const std::string& label)
{
    constexpr int clear = 3;  // rows and columns between the border and what the view draws
    // The extra 1 is the border's own pixel. For text at (600, 174) and badges at 582, the box
    // starts at 578, 170: the border takes column 578, columns 579 to 581 stay clear and the
    // badges begin at 582. The right and bottom edges are used as given.
    return pane(std::min(textLeft, iconX) - clear - 1, textTop - clear - 1, r, b, label);
}

// The expel vote page's picture (page 12, 20 x 11 cells with buttons): the
// room draws the target's avatar, badge, ID, name and time bar onto it.
FrameSpec expelVotePicture()
{
    const int w = 216;
    const int h = 132;
    // The origin depends on the picture's size, so w and h must be the same here as in the frame
    // built below.
    const Point origin = popupPictureOrigin(20, 11, true, w, h);
    std::vector<Region> regions = {area(294, 252, 350, 318), area(366, 260, 381, 275),
                                   header(388, 236, 486, 250, "추방 투표"), area(388, 264, 488, 280, "아이디"),
                                   area(388, 288, 488, 304, "이름"), track(296, 328, 494, 337)};
    // The regions are listed at their screen positions; this makes them relative to the picture,
    // with the same shift as toLocal.
    for (Region& r : regions) {
        r.left -= origin.x;
        r.right -= origin.x;
        r.top -= origin.y;
        r.bottom -= origin.y;
    }
    // The colour has the same value as popupFormColour, so a change to one needs the other changed
    // to keep them matching.
    FrameSpec f = frame(w, h, Look::Form, "", 0xD8D0B8);
    f.regions = std::move(regions);
    return f;
}


} // namespace mkassets
