#pragma once
// Builders of catalogue rows: the frame groups that widgets expect (a button
// of kind 1 is two frames, of kind 2 three, a scroll-bar group nine) and a
// sprite builder that checks each group lands on the frame number the
// screens draw it with.
#include "tools/mkassets/asset_catalogue.h"

#include <string>
#include <vector>

namespace mkassets {

using Frames = std::vector<FrameSpec>;

FrameSpec frame(int w, int h, Look look, const std::string& label = {}, unsigned colour = 0x808080);
// A hollow frame `thickness` pixels wide (Look::Outline): marks an area
// without covering what lies inside it.
FrameSpec outline(int w, int h, unsigned colour, int thickness);

// The paper colour of the popups' forms and frame slices.
inline constexpr unsigned popupFormColour = 0xD8D0B8;

// A panel with regions (popup forms, window backgrounds); the top rows left
// uncovered.
FrameSpec form(int w, int h, const std::string& label, unsigned colour, std::vector<Region> regions,
               int transparentTop = 0);
// Regions given in screen coordinates, moved into a picture whose top-left
// corner is at `origin` on the screen.
std::vector<Region> toLocal(Point origin, std::vector<Region> regions);

// Kind 1: hover, pressed (the rest look is on the board).
Frames kind1Button(int w, int h, const std::string& label, unsigned colour);
// Kind 2: normal, hover, pressed.
Frames kind2Button(int w, int h, const std::string& label, unsigned colour);
// A scroll-bar group: back arrow, forward arrow and thumb, three looks each.
Frames scrollGroup(unsigned colour);
// Nine frame slices in reading order.
Frames frameSlices(unsigned colour);

class SpriteRows {
public:
    explicit SpriteRows(std::string path) { asset_.type = AssetType::Sprite; asset_.path = std::move(path); }
    // Appends the frames; `first` is the frame number the group must start
    // at (a mismatch is a catalogue mistake and throws std::logic_error).
    SpriteRows& at(int first, const Frames& frames);
    SpriteRows& at(int first, const FrameSpec& f) { return at(first, Frames{f}); }
    int next() const { return static_cast<int>(asset_.frames.size()); }
    Asset done() const { return asset_; }

private:
    Asset asset_;
};

// The expel vote page's picture (page 12 of the game rooms, 20 x 11 cells
// with buttons), with the places the rooms draw the target onto.
FrameSpec expelVotePicture();

// A board image of w x h with its regions.
Asset board(const std::string& path, int w, int h, const std::string& title, unsigned colour,
            std::vector<Region> regions);

Asset tone(const std::string& path, int hz, int ms);

Region area(int l, int t, int r, int b, const std::string& label = {});
Region button(int l, int t, int r, int b, const std::string& label);
Region field(int l, int t, int r, int b, const std::string& label = {});
Region track(int l, int t, int r, int b);
Region header(int l, int t, int r, int b, const std::string& label);
Region title(int l, int t, int r, int b, const std::string& label);
Region well(int l, int t, int r, int b);
Region pane(int l, int t, int r, int b, const std::string& label = {});
// The box of a chat view whose text area starts at (textLeft, textTop) and
// whose level badges are drawn at iconX: it takes in the badge column and
// leaves clear rows above the first line, so that its border crosses
// neither.
Region chatBox(int textLeft, int textTop, int r, int b, int iconX, const std::string& label = {});

} // namespace mkassets
