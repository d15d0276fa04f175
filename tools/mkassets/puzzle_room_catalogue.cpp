// The two puzzle clients' room: the board image with the room's areas
// outlined, the game sprite (buttons, seat panels, cells, links, item
// markers and icons, numbers, marks, the vote picture) and the eight
// sounds. Frame numbers are the ones the room draws; the column client's
// sprite has no link pictures, so its item pictures sit 12 frames lower.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/frame_rows.h"

#include <string>

namespace mkassets {
namespace {

constexpr unsigned roomColour = 0x24304A;
constexpr unsigned buttonColour = 0x3A5A7A;
constexpr unsigned teamColours[4] = {0x707070, 0xB03030, 0x3050B0, 0x30A040};
// Cell codes 1-8: six marble colours, transparent and dead.
constexpr unsigned cellColours[8] = {0xE03030, 0x30A0E0, 0x30C040, 0xE0D030, 0xA040D0, 0xF08020, 0xC8D8E8, 0x404040};
// Labelled pictures (white text) in colours dark enough to read it on.
constexpr unsigned itemColour = 0xA07818;
constexpr unsigned seatLabelColour = 0x406890;
constexpr unsigned placeColour = 0x987020;
constexpr unsigned chainColour = 0xC86018;
constexpr int itemKinds = 16;
constexpr int ownCell = 27;
constexpr int smallCell = 13;

FrameSpec cell(int size, int code)
{
    FrameSpec f = frame(size, size, code == 7 ? Look::Panel : Look::Icon, code == 8 ? "X" : "", cellColours[code - 1]);
    return f;
}

// A bar across the boundary of two equal neighbours, drawn from the left
// (or lower) cell's corner.
FrameSpec link(int code, bool stacked)
{
    FrameSpec f = frame(stacked ? 8 : 10, stacked ? 10 : 8, Look::Panel, "", cellColours[code - 1]);
    f.hotX = stacked ? -(ownCell / 2 - 4) : -(ownCell - 5);
    f.hotY = stacked ? 5 : -(ownCell / 2 - 4);
    return f;
}

Frames items(int size)
{
    Frames out;
    for (int k = 1; k <= itemKinds; ++k)
        out.push_back(frame(size, size, size >= 14 ? Look::Badge : Look::Panel, size >= 14 ? std::to_string(k) : "",
                            itemColour));
    return out;
}

Frames numbers(int first, int count, int w, int h, unsigned colour)
{
    Frames out;
    for (int v = 0; v < count; ++v)
        out.push_back(frame(w, h, Look::Digit, std::to_string(first + v), colour));
    return out;
}

Asset puzzleGameSprite(const std::string& path, bool links)
{
    SpriteRows s(path);
    s.at(0, kind1Button(100, 20, "나가기", buttonColour));
    s.at(2, kind1Button(100, 20, "대기실", buttonColour));
    s.at(4, frame(507, 20, Look::Panel, "", 0xFFFFFF));
    for (int t = 0; t < 4; ++t) {
        const std::string team = t == 0 ? "팀 없음" : std::to_string(t) + "팀";
        s.at(5 + 2 * t, {frame(218, 79, Look::Panel, "", teamColours[t]), frame(106, 52, Look::Panel, "", teamColours[t])});
    }
    s.at(13, {frame(218, 79, Look::Panel, "관전", 0x505050), frame(106, 52, Look::Panel, "관전", 0x505050)});
    for (int seat = 0; seat < 6; ++seat)
        s.at(15 + seat, frame(14, 14, Look::Badge, std::to_string(seat + 1), seatLabelColour));
    s.at(21, frame(104, 150, Look::Panel, "", 0x384860));
    s.at(22, frame(105, 20, Look::Mark, "시작", 0xF0C030));
    s.at(23, kind1Button(105, 20, "시작", buttonColour));
    for (int t = 0; t < 4; ++t)
        s.at(25 + 2 * t, kind1Button(86, 22, t == 0 ? "팀 없음" : std::to_string(t) + "팀", teamColours[t]));
    s.at(33, numbers(2, 8, 74, 70, chainColour));
    s.at(41, frame(16, 16, Look::Icon, "방", 0xF0C030));
    // Tall enough that the money line under the label (44 px down) stands
    // on the panel, not on the board's cells.
    s.at(42, {frame(88, 60, Look::Panel, "승리", 0x3050C0), frame(88, 60, Look::Panel, "", 0x101010),
              frame(88, 60, Look::Panel, "패배", 0xA03030), frame(88, 60, Look::Panel, "", 0x101010)});
    s.at(46, frame(219, 45, Look::Panel, "아이템 없음", 0x404040));
    for (int t = 0; t < 4; ++t)
        s.at(47 + t, frame(18, 18, Look::Mark, t == 0 ? "-" : std::to_string(t), teamColours[t]));
    // The own board's place (at 27, 54 into the board) ends before its
    // result panel (62, 83 into it) begins, so the panel hides none of it.
    s.at(51, numbers(1, 6, 34, 28, placeColour));
    s.at(57, numbers(1, 6, 26, 26, placeColour));
    s.at(63, frame(105, 20, Look::Mark, "연습", 0xF0C030));
    s.at(64, kind1Button(105, 20, "연습", buttonColour));
    s.at(66, {frame(105, 20, Look::Panel, "아이템 있음", 0x406040), frame(105, 20, Look::Panel, "아이템 없음", 0x604040),
              frame(105, 20, Look::Mark, "아이템 켬", 0x40A040)});
    s.at(69, kind1Button(105, 20, "아이템 끄기", buttonColour));
    s.at(71, frame(105, 20, Look::Mark, "아이템 끔", 0xA04040));
    s.at(72, kind1Button(105, 20, "아이템 켜기", buttonColour));
    s.at(74, {frame(74, 72, Look::Icon, "방어", 0x60C0F0), frame(74, 72, Look::Icon, "방어", 0x80D0F0),
              frame(74, 72, Look::Icon, "방어", 0xA0E0F0), frame(74, 72, Look::Icon, "방어", 0xC0F0F0)});
    s.at(78, expelVotePicture());
    s.at(79, frame(6, 8, Look::Panel, "", 0xD04030));
    s.at(80, numbers(2, 8, 38, 36, chainColour));
    s.at(88, numbers(1, 24, 74, 70, 0xF06040));
    s.at(112, frame(18, 18, Look::Panel, "", 0xF04020));
    for (int c = 1; c <= 8; ++c)
        s.at(112 + c, cell(ownCell, c));
    for (int c = 1; c <= 8; ++c)
        s.at(120 + c, cell(smallCell, c));
    if (links)
        for (int c = 1; c <= 6; ++c)
            s.at(127 + 2 * c, {link(c, false), link(c, true)});
    const int base = links ? 140 : 128;
    s.at(base + 1, items(14));           // markers on the own board
    s.at(base + 17, items(7));           // markers on a small board
    s.at(base + 33, items(17));          // item slots and own icons
    s.at(base + 49, items(8));           // small icons
    s.at(base + 65, items(32));          // flying items
    return s.done();
}

// The room's areas as the layout has them, outlined and captioned. The
// areas the room clears to black before it redraws them alone (the boards,
// the item slots and text, the effect and shield icons) are black here too,
// so that a partial redraw looks like the whole frame.
std::vector<Region> roomRegions(bool column)
{
    std::vector<Region> r = {
        area(204, 9, 421, 87),      well(206, 125, 421, 502),
        area(554, 9, 659, 60),      well(556, 80, 659, 261),
        area(670, 9, 775, 60),      well(672, 80, 775, 261),
        area(438, 272, 543, 323),   well(440, 343, 543, 524),
        area(554, 272, 659, 323),   well(556, 343, 659, 524),
        area(670, 272, 775, 323),   well(672, 343, 775, 524),
        header(7, 63, 193, 90, ""), area(173, 124, 190, 267),
        well(206, 516, 421, 535),   well(206, 541, 421, 558),
        well(206, 95, 295, 112),    well(318, 95, 407, 112),
        well(555, 65, 599, 73),     well(609, 65, 653, 73),
        well(671, 65, 715, 73),     well(725, 65, 769, 73),
        well(439, 328, 483, 336),   well(493, 328, 537, 336),
        well(555, 328, 599, 336),   well(609, 328, 653, 336),
        well(671, 328, 715, 336),   well(725, 328, 769, 336),
        chatBox(33, 311, 178, 533, 15), track(178, 306, 193, 533),
        button(679, 545, 778, 564, "나가기"), button(571, 545, 670, 564, "대기실"),
        button(38, 541, 73, 565, "캡쳐"),
        button(34, 100, 119, 121, "팀 없음"), button(34, 131, 119, 152, "1팀"),
        button(34, 155, 119, 176, "2팀"),     button(34, 179, 119, 200, "3팀"),
        button(14, 245, 118, 264, "시작"),    button(14, 275, 118, 294, "연습"),
        button(14, 215, 118, 234, "아이템"),
    };
    r.push_back(column ? area(472, 124, 498, 204, "다음") : area(458, 107, 511, 133, "다음"));
    return r;
}

std::vector<Asset> roomAssets(const std::string& name, bool column)
{
    std::vector<Asset> out = {
        board("Image/" + name + "Board.img", 788, 572, "", roomColour, roomRegions(column)),
        puzzleGameSprite("Sprite/" + name + "Game.spr", !column),
        tone("Sound/space.wav", 660, 60),
        tone("Sound/extraUp.wav", 220, 150),
        tone("Sound/clear.wav", 1320, 80),
        tone("Sound/die.wav", 180, 300),
        tone("Sound/alarm.wav", 990, 90),
        tone("Sound/win.wav", 784, 300),
        tone("Sound/itemWing.wav", 1100, 120),
        tone("Sound/itemReturn.wav", 880, 120),
    };
    return out;
}

} // namespace

std::vector<Asset> beadfallRoomAssets() { return roomAssets("Beadfall", false); }

std::vector<Asset> hexaRoomAssets() { return roomAssets("Hexa", true); }

} // namespace mkassets
