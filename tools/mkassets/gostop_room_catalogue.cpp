// The Go-Stop client's own sets: the room's board with its areas outlined,
// the flower cards (two sets, the second for the left-hand seat), the game
// sprite with every button, banner, box, mark and digit the room draws, and
// its thirteen sounds. Frame numbers are the ones the room draws; sizes
// follow the room's layout.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/flower_card_painting.h"
#include "tools/mkassets/frame_rows.h"

#include <string>

namespace mkassets {
namespace {

constexpr unsigned goStopTableColour = 0x2A5A3A;
constexpr unsigned goStopRoomButtonColour = 0x3A5A7A;
constexpr unsigned boxColour = 0x2A3A5A;
constexpr unsigned goStopRoomMarkColour = 0xC0902A;
constexpr int cardW = 42;
constexpr int cardH = 64;

FrameSpec flowerCard(int variant)
{
    FrameSpec f = frame(cardW, cardH, Look::FlowerCard);
    f.variant = variant;
    return f;
}

Frames digits(int from, int to, const std::string& suffix, int w, int h, unsigned colour)
{
    Frames out;
    for (int n = from; n <= to; ++n)
        out.push_back(frame(w, h, Look::Digit, std::to_string(n) + suffix, colour));
    return out;
}

Asset flowerCardSprite()
{
    // Frames 0-47 the months' cards, 48-50 the bonus cards, 51 the back, 52
    // an empty place; 53-105 the same for the left-hand seat.
    SpriteRows s("Sprite/gostopCard.spr");
    for (int set = 0; set < 2; ++set) {
        const int offset = set ? flowerCardLeftSet : 0;
        Frames cards;
        for (int month = 0; month < 12; ++month)
            for (int i = 0; i < 4; ++i)
                cards.push_back(flowerCard(offset + month * 16 + i));
        for (int k = 0; k < 3; ++k)
            cards.push_back(flowerCard(offset + 0xC0 + k));
        cards.push_back(flowerCard(offset + flowerCardBack));
        cards.push_back(flowerCard(offset + flowerCardEmptyPlace));
        s.at(53 * set, cards);
    }
    return s.done();
}

FrameSpec banner(int w, int h, const std::string& text)
{
    return form(w, h, "", boxColour, {header(8, 6, w - 8, 30, text)});
}

Asset goStopGameSprite()
{
    SpriteRows s("Sprite/gostopGame.spr");
    s.at(0, kind1Button(100, 20, "나가기", goStopRoomButtonColour));
    s.at(2, kind1Button(100, 20, "대기실", goStopRoomButtonColour));
    s.at(4, frame(507, 22, Look::Panel, "", 0xFFFFFF));
    // The turn marks, drawn at the corners of the three seat areas before
    // the avatars, texts and cards: frames around the whole areas, which
    // nothing in the areas covers (a tag at the corner lay under the avatar).
    s.at(5, {outline(590, 157, 0xFFE040, 2), outline(174, 423, 0xFFE040, 2), outline(558, 156, 0xFFE040, 2)});
    s.at(8, outline(54, 64, 0xF0D040, 4));
    // The pulse over a card under the pointer.
    s.at(9, {outline(cardW, cardH, 0xF0D040, 3), outline(cardW, cardH, 0xF8E070, 4),
             outline(cardW, cardH, 0xFFF0A0, 5)});
    s.at(12, form(211, 143, "", boxColour,
                  {header(8, 8, 203, 34, "먹을 패를 고르세요"), area(45, 50, 87, 114), area(124, 50, 166, 114)}));
    s.at(13, frame(40, 24, Look::ButtonDisabled, "흔들기", goStopRoomMarkColour));
    s.at(14, kind1Button(40, 24, "흔들기", goStopRoomMarkColour));
    s.at(16, form(194, 133, "", boxColour,
                  {header(8, 4, 186, 28, "흔들기"), area(9, 32, 51, 96), area(58, 32, 100, 96), area(107, 32, 149, 96)}));
    s.at(17, form(132, 194, "", boxColour,
                  {header(80, 4, 128, 28, "흔들기"), area(10, 10, 74, 52), area(10, 59, 74, 101), area(10, 108, 74, 150)}));
    const std::vector<Region> cardPlaces = {area(24, 64, 66, 128), area(82, 64, 124, 128), area(136, 64, 178, 128)};
    auto popupBox = [&](const std::string& question) {
        std::vector<Region> r = {header(10, 8, 200, 30, question)};
        r.insert(r.end(), cardPlaces.begin(), cardPlaces.end());
        return form(210, 179, "", boxColour, r);
    };
    s.at(18, {popupBox("흔들고 낼까요?"), popupBox("폭탄으로 낼까요?"), popupBox("쌍피로 할까요?"),
              form(210, 179, "", boxColour, {header(10, 8, 200, 30, "고 하시겠습니까?")})});
    s.at(22, kind2Button(60, 24, "고", 0x9A3A2A));
    s.at(25, kind2Button(60, 24, "스톱", goStopRoomButtonColour));
    // The go number of the question.
    s.at(28, digits(1, 6, "고?", 40, 20, 0x202020));
    s.at(34, {frame(27, 14, Look::Badge, "흔듦", goStopRoomMarkColour), frame(27, 14, Look::Badge, "고", 0x9A3A2A),
              frame(27, 14, Look::Badge, "막고", 0xC03A2A), frame(27, 14, Look::Badge, "뻑", 0x5A3A9A)});
    s.at(38, digits(1, 6, "", 10, 12, 0x202020));
    s.at(44, form(370, 232, "", boxColour,
                  {area(9, 12, 341, 27), area(32, 42, 86, 106), area(134, 46, 359, 103), area(17, 114, 359, 165),
                   area(17, 171, 359, 222)}));
    s.at(45, {frame(49, 14, Look::Badge, "피박", 0x8A3A3A), frame(28, 14, Look::Badge, "피박", 0x8A3A3A),
              frame(28, 14, Look::Badge, "고박", 0x8A5A3A), frame(28, 14, Look::Badge, "광박", 0x8A7A3A),
              frame(49, 14, Look::Badge, "빈손", 0x5A5A5A), frame(49, 14, Look::Badge, "총통", 0xC08A1A)});
    s.at(51, {form(194, 133, "", boxColour,
                   {header(8, 4, 186, 28, "총통"), area(9, 32, 51, 96), area(58, 32, 100, 96), area(107, 32, 149, 96),
                    area(156, 32, 190, 96)}),
              form(132, 194, "", boxColour,
                   {header(80, 4, 128, 28, "총통"), area(10, 10, 74, 52), area(10, 59, 74, 101), area(10, 108, 74, 150),
                    area(10, 157, 74, 190)})});
    s.at(53, digits(1, 6, "", 10, 12, 0xC03A2A));
    s.at(59, {frame(49, 14, Look::Badge, "끊김", 0x5A5A5A), frame(49, 14, Look::Badge, "광박", 0x8A7A3A)});
    s.at(61, {banner(380, 84, "상대가 먹을 패를 고르는 중입니다"), banner(380, 84, "상대가 쌍피를 정하는 중입니다"),
              banner(380, 84, "상대가 고/스톱을 정하는 중입니다"), banner(380, 84, "고!")});
    s.at(65, digits(1, 6, "고", 60, 30, 0xC03A2A));
    // The floor hint, drawn over an own card 21 columns in from its left:
    // a small mark at the right, clear of the month label ("12월" reaches
    // 28 columns in).
    {
        Frames hint;
        for (unsigned colour : {0xF0D040u, 0xF8E070u, 0xFFF0A0u}) {
            FrameSpec f = frame(21, 20, Look::Icon, "!", colour);
            f.variant = 1;
            hint.push_back(f);
        }
        s.at(71, hint);
    }
    // The hints toggle's bases: the room draws them under the button, which
    // draws nothing at rest, so they show the button as it is at rest.
    s.at(74, frame(60, 24, Look::ButtonNormal, "힌트 켜기", goStopRoomButtonColour));
    s.at(75, kind1Button(60, 24, "힌트 켜기", goStopRoomButtonColour));
    s.at(77, frame(60, 24, Look::ButtonNormal, "힌트 끄기", goStopRoomButtonColour));
    s.at(78, kind1Button(60, 24, "힌트 끄기", goStopRoomButtonColour));
    s.at(80, {outline(cardW, cardH, 0x80C0F0, 2), outline(cardW, cardH, 0xF06040, 3)});
    return s.done();
}

Asset roomBoard()
{
    std::vector<Region> r = {
        // The seats: the own at the bottom, the next on the left, the one after at the top.
        area(189, 413, 778, 569), area(2, 86, 175, 508), area(223, 2, 780, 157),
        // Their captured piles, each seat's one box around the places its
        // pile slots take (the long rows of many cards run on past it). The
        // chat line has no field of its own: the own hand lies over it, and
        // the open line draws its own background on top.
        area(366, 421, 776, 559, "광·열·띠·피"), area(24, 162, 142, 544, "광·열·띠·피"),
        area(312, 15, 776, 153, "광·열·띠·피"),
        title(9, 64, 200, 79, ""), chatBox(600, 174, 761, 377, 582), track(762, 173, 777, 376),
        button(681, 387, 780, 406, "나가기"), button(578, 387, 677, 406, "대기실"),
        button(38, 541, 73, 565, "캡쳐"),
    };
    // The twelve floor places.
    const int stacks[12][2] = {{400, 169}, {318, 169}, {291, 249}, {318, 328}, {401, 328}, {426, 249},
                               {230, 171}, {213, 249}, {231, 331}, {469, 334}, {505, 256}, {492, 175}};
    for (int k = 0; k < 12; ++k)
        r.push_back(area(stacks[k][0], stacks[k][1], stacks[k][0] + 54, stacks[k][1] + 75, std::to_string(k + 1)));
    r.push_back(area(361, 247, 410, 320, "덱"));
    return board("Image/gostopBoard.img", 788, 572, "", goStopTableColour, r);
}

// The three-seat room list: cells of 167 x 60 and the numbers of 15 rooms
// (frames 10 to 24).
Asset goStopRoomLobyRoomSprite()
{
    SpriteRows s("Sprite/lobyRoom.spr");
    s.at(0, frame(168, 61, Look::Panel, "", 0xCFE3D2));
    s.at(1, frame(14, 14, Look::Lock, "", 0xC08A1A));
    s.at(2, kind2Button(63, 25, "입장", 0x2E5E3E));
    s.at(5, kind2Button(63, 25, "방 만들기", 0x4A7A9A));
    s.at(8, frame(30, 33, Look::FaceSlot, "", 0x9AB89E));
    s.at(9, frame(110, 20, Look::Tooltip, "", 0x303A30));
    s.at(10, digits(1, 15, "", 16, 14, 0x2A4A2A));
    return s.done();
}

} // namespace

std::vector<Asset> gostopRoomAssets()
{
    return {
        goStopRoomLobyRoomSprite(),
        roomBoard(),
        flowerCardSprite(),
        goStopGameSprite(),
        tone("Sound/myOrder.wav", 880, 150),
        tone("Sound/alarm.wav", 990, 90),
        tone("Sound/cardDeal.wav", 1500, 40),
        tone("Sound/openCardDeal.wav", 1300, 40),
        tone("Sound/actionCard.wav", 700, 60),
        tone("Sound/openCard.wav", 1100, 50),
        tone("Sound/win.wav", 784, 300),
        tone("Sound/drop.wav", 330, 300),
        tone("Sound/chongtong.wav", 1047, 450),
        tone("Sound/nagari.wav", 262, 300),
        tone("Sound/go.wav", 660, 200),
        tone("Sound/bbuk.wav", 200, 200),
        tone("Sound/bomb.wav", 150, 250),
    };
}

} // namespace mkassets
