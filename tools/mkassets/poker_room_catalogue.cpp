// The poker client's card table: the board, the cards, the table's sprite
// (result box, card marks, digits, buttons, turn marks, vote picture) and the
// sounds of the bets, the deal and the result. Frame numbers are the ones
// the room draws; sizes follow the room's layout.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/frame_rows.h"

namespace mkassets {
namespace {

constexpr unsigned pokerTableColour = 0x1F5A3A;
constexpr unsigned betColour = 0x8A3A2A;
constexpr unsigned pokerRoomButtonColour = 0x3A5A7A;

Asset pokerCardSprite()
{
    Frames cards;
    for (int index = 0; index <= 52; ++index) {
        FrameSpec f = frame(70, 95, Look::Card, "", 0xFFFFFF);
        f.variant = index;
        cards.push_back(f);
    }
    return SpriteRows("Sprite/pokerCard.spr").at(0, cards).done();
}

Asset pokerGameSprite()
{
    SpriteRows s("Sprite/pokerGame.spr");
    FrameSpec result = frame(404, 226, Look::Form, "", 0x2A3A5A);
    result.regions = {area(9, 12, 396, 27), area(32, 42, 86, 106), area(29, 133, 379, 222)};
    s.at(0, result);
    // Laid half-transparent over the cards the others cannot see.
    s.at(1, frame(70, 95, Look::Panel, "", 0x101828));
    // The pulse over the card under the pointer while the open card is chosen.
    s.at(2, {outline(70, 95, 0xF0D040, 3), outline(70, 95, 0xF8E070, 4), outline(70, 95, 0xFFF0A0, 5)});
    Frames digits;
    for (int d = 0; d <= 9; ++d)
        digits.push_back(frame(10, 13, Look::Digit, std::to_string(d), 0x202020));
    s.at(5, digits);
    s.at(15, frame(3, 5, Look::Panel, "", 0xF0F0F0));
    s.at(16, kind1Button(124, 20, "나가기", pokerRoomButtonColour));
    // The open chat line, from right of the capture button to short of the
    // waiting-room button.
    s.at(18, frame(434, 20, Look::Panel, "", 0xFFFFFF));
    s.at(19, kind2Button(77, 21, "다이", betColour));
    s.at(22, kind2Button(78, 21, "체크", betColour));
    s.at(25, kind2Button(75, 21, "콜", betColour));
    s.at(28, kind2Button(77, 21, "삥", betColour));
    s.at(31, kind2Button(78, 21, "따당", betColour));
    s.at(34, kind2Button(75, 21, "맥스", betColour));
    // Turn marks around the own seat's area and another seat's.
    s.at(37, {outline(288, 205, 0xFFE040, 3), outline(181, 218, 0xFF9030, 3)});
    // The mark of the last game's winner, which it keeps through the next
    // hand until a new winner is known. The room lays it over the avatar in
    // a blend that only brightens: a light box would light the seat behind
    // the label as much as the label (light on light), so the box is dark,
    // which leaves the seat as it is, and the label light, which lights up.
    s.at(39, frame(56, 16, Look::Tooltip, "지난 승자", 0x201808));
    s.at(40, kind1Button(125, 20, "대기실", pokerRoomButtonColour));
    s.at(42, expelVotePicture());
    s.at(43, frame(6, 8, Look::Panel, "", 0xD04030));
    return s.done();
}

// What both tables share right of and below the seats. The chat line has
// no field of its own: the own seat's result label lies over it, and the
// open line draws its own background on top.
std::vector<Region> tableFurniture()
{
    return {
        header(590, 12, 782, 28, ""),
        header(560, 264, 608, 282, "판돈"), area(612, 262, 770, 284),
        header(560, 289, 608, 307, "콜"),   area(612, 287, 770, 309),
        area(526, 314, 775, 371),  chatBox(550, 382, 757, 540, 532), track(758, 378, 773, 533),
        button(654, 544, 777, 563, "나가기"),
        button(526, 544, 650, 563, "대기실"), button(38, 541, 73, 565, "캡쳐"),
    };
}

Asset tableBoard()
{
    // Captions stay clear of what the room draws: the seats' texts sit at
    // their areas' right edges, the digits fill the plates.
    std::vector<Region> r = {
        area(231, 363, 518, 567), area(9, 302, 189, 519), area(9, 59, 189, 276),
        area(205, 6, 385, 223),   area(401, 6, 581, 223), area(596, 35, 776, 252),
    };
    for (const Region& f : tableFurniture())
        r.push_back(f);
    return board("Image/pokerBoard.img", 788, 572, "", pokerTableColour, r);
}

// Five seats: no place at the lower left, where the help and result panel
// lies instead.
Asset fiveSeatBoard()
{
    std::vector<Region> r = {
        area(231, 363, 518, 567), area(9, 59, 189, 276),  area(205, 6, 385, 223),
        area(401, 6, 581, 223),   area(596, 35, 776, 252), pane(8, 378, 206, 540),
        track(207, 379, 222, 533),
    };
    for (const Region& f : tableFurniture())
        r.push_back(f);
    return board("Image/pokerFive.img", 788, 572, "", pokerTableColour, r);
}

} // namespace

std::vector<Asset> pokerRoomAssets()
{
    struct Voice {
        const char* action;
        int hz;
    };
    const Voice voices[] = {{"max", 520}, {"die", 220}, {"call", 440}, {"dda", 600}, {"ping", 700}, {"check", 330}};
    std::vector<Asset> out = {pokerCardSprite(), pokerGameSprite(), tableBoard(), fiveSeatBoard()};
    for (const char* who : {"man", "her"})
        for (const Voice& v : voices)
            out.push_back(tone(std::string("Sound/") + who + v.action + ".wav", who[0] == 'm' ? v.hz : v.hz * 3 / 2,
                               120));
    out.push_back(tone("Sound/cardDeal.wav", 1500, 40));
    out.push_back(tone("Sound/alarm.wav", 990, 90));
    out.push_back(tone("Sound/win.wav", 784, 300));
    out.push_back(tone("Sound/winSpecial.wav", 1047, 450));
    return out;
}

} // namespace mkassets
