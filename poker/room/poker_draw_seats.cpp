// The seats: each player's ID, badge, name, class, money and avatar; during
// a game the cards, the own hand's name and what each seat bet last.
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "poker/room/poker_draw.h"
#include "poker/room/poker_money.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace poker {
namespace {

enum : int32_t { FrameHiddenCover = 1, FrameLeadMark = 39 };
constexpr int leadMarkBlendMode = 0;
constexpr int32_t charWidth12 = 6;
constexpr int32_t charWidth14 = 7;
constexpr int32_t revealSteps = 24;

// Texts are built in fixed buffers: a frame takes no memory. The CP949 words
// are converted when the program starts.
const char* word(const char* utf8Literal);

// An amount with its suffix: "1,234,500원".
struct AmountText {
    char text[shownMoneySize + 4];
    int32_t length;
    explicit AmountText(uint64_t count)
    {
        const std::size_t n = formatShownMoney(count, text);
        // strncat returns the place it was given, text + n, so strlen counts the suffix alone.
        // "1,234,500" has 9 characters and 원 takes 2 bytes in CP949, which makes a length of 11.
        // The limit leaves room for the closing NUL.
        length = int32_t(n + std::strlen(std::strncat(text + n, word("원"), sizeof text - n - 1)));
    }
};

struct Word {
    const char* literal;
    std::string cp949;
};
const Word words[] = {{"원", plat::cp949("원")},         {"탑", plat::cp949("탑")},
                      {"원페어", plat::cp949("원페어")}, {"투페어", plat::cp949("투페어")},
                      {" 삥", plat::cp949(" 삥")},       {" 따당", plat::cp949(" 따당")}};

// A word of the room in CP949, by its UTF-8 literal.
const char* word(const char* utf8Literal)
{
    // The search compares the literal's text, not its address. The pointer returned belongs to the
    // constant table, so callers may keep it without copying.
    for (const Word& w : words)
        if (std::strcmp(w.literal, utf8Literal) == 0)
            return w.cp949.c_str();
    // A literal that is not in the table shows as nothing, so a new word must also be entered
    // there.
    return "";
}

// The place counts seats from the own one, which is 0, and is not a seat number; the callers turn
// one into the other. The slot is the card's index in the seat's hand.
void drawCard(int32_t place, int32_t slot, PokerCardCode code)
{
    PokerRoomContext& c = pokerRoomContext();
    const shared2d::RoomRect& box = c.layout->cardBox[place][slot];
    fw2d::spriteDraw(c.room->cardSprites, box.left, box.top, cardSpriteFrame(code));
}

void coverCard(int32_t place, int32_t slot)
{
    PokerRoomContext& c = pokerRoomContext();
    const shared2d::RoomRect& box = c.layout->cardBox[place][slot];
    fw2d::spriteDrawHalf(c.room->gameSprites, box.left, box.top, FrameHiddenCover);
}

// A line centred by its characters, formatted into a fixed buffer.
void drawCentredLine(const shared2d::RoomRect& box, int32_t y, const char* format, const char* a, const char* b = "")
{
    char text[64];
    // A format with a single %s leaves b unused, which printf allows. The result is the length the
    // full text would have had, so it is limited to the 63 bytes that fit, and an error counts as
    // 0. Bytes serve as character cells: "(A 탑)" is 6 bytes, since 탑 takes two, and is centred as
    // 36 pixels.
    const int n = std::snprintf(text, sizeof text, format, a, b);
    const int32_t chars = n < 0 ? 0 : (n < int(sizeof text) ? n : int(sizeof text) - 1);
    fw2d::drawTextAt(pokerCentredX(box, chars * charWidth12), y, text);
}

// The own hand's name under the own cards, from the last evaluation.
void drawOwnHandName(const PokerRoom& room, const PokerOwnHand& hand)
{
    const shared2d::RoomRect& box = room.handBox;
    // The names are views of NUL-terminated texts.
    auto rank = [&](int entry) { return cardRankName(cardRank(hand.bestCards[entry])).data(); };
    const char* name = handCategoryName(hand.category).data();
    fw2d::drawTextColour(255, 255, 255);
    switch (hand.category) {
    case HandTop:
        drawCentredLine(box, box.top, "(%s %s)", rank(0), word("탑"));
        break;
    case HandOnePair:
        // Pair hands take their ranks from entries 5 and 6 of bestCards, while the other ranked
        // hands use entry 0. The evaluation has to fill those two entries for the names to be
        // right.
        drawCentredLine(box, box.top, "(%s %s)", rank(5), word("원페어"));
        break;
    case HandTwoPair:
        drawCentredLine(box, box.top - 7, "(%s, %s", rank(5), rank(6));
        drawCentredLine(box, box.top + 7, "%s)", word("투페어"));
        break;
    case HandThreeOfAKind:
    case HandFlush:
    case HandFullHouse:
    case HandFourOfAKind:
        drawCentredLine(box, box.top, "(%s %s)", rank(0), name);
        break;
    case HandStraight:
    case HandBackStraight:
    case HandMountain:
        drawCentredLine(box, box.top, "(%s)", name);
        break;
    case HandStraightFlush:
    case HandBackStraightFlush:
    case HandRoyalStraightFlush:
        drawCentredLine(box, box.top - 7, "(%s", name);
        drawCentredLine(box, box.top + 7, "%s)", flushWord().data());
        break;
    default:
        break;
    }
}

void drawOwnCards(PokerRoom& room)
{
    PokerRoomContext& c = pokerRoomContext();
    PokerSeat& own = room.seats[room.ownSeat];
    // The count is limited to the size of the hand, because it indexes both the cards and the
    // layout's boxes below.
    const int32_t count = own.cardCount < seatCards ? own.cardCount : seatCards;
    if (own.playing == SeatDied) {
        for (int32_t i = 0; i < count; ++i)
            drawCard(0, i, hiddenCard);
        return;
    }
    // Until the open card is chosen, the first cards lie face up in the separate choice boxes
    // instead of the seat's own row.
    if (count <= 3 && room.openPhase == 0) {
        for (int32_t i = 0; i < count; ++i) {
            const shared2d::RoomRect& box = c.layout->choiceCard[i];
            fw2d::spriteDraw(room.cardSprites, box.left, box.top, cardSpriteFrame(own.cards[i]));
        }
        return;
    }
    // In the next phase the same three cards move to the seat's row face down. Once a fourth card
    // arrives, this case no longer applies and the faces are drawn below.
    if (count == 3 && room.openPhase == 1) {
        for (int32_t i = 0; i < 3; ++i)
            drawCard(0, i, hiddenCard);
        return;
    }
    // The cards the others cannot see are marked as each is laid, so that
    // the next card, laid over it, stays clear.
    const bool seventhShown = !(count == seatCards && room.revealStarted == 0);
    for (int32_t i = 0; i < count; ++i) {
        const bool hiddenSeventh = i == seventhCardSlot && !seventhShown;
        drawCard(0, i, hiddenSeventh ? hiddenCard : own.cards[i]);
        if (i == firstHiddenSlot || i == secondHiddenSlot || (i == seventhCardSlot && seventhShown))
            coverCard(0, i);
    }
    // The back slides off the seventh card one pixel a frame.
    if (count == seatCards && seventhShown && room.revealStep <= revealSteps) {
        const shared2d::RoomRect& box = c.layout->cardBox[0][seventhCardSlot];
        fw2d::spriteDraw(room.cardSprites, box.left, box.top + room.revealStep, cardBackFrame);
        ++room.revealStep;
    }
}

void drawOtherCards(int32_t place, const PokerSeat& seat, bool resultShown)
{
    const int32_t count = seat.cardCount < seatCards ? seat.cardCount : seatCards;
    if (seat.playing == SeatDied) {
        for (int32_t i = 0; i < count; ++i)
            drawCard(place, i, hiddenCard);
        return;
    }
    // Only a seat taking part in the deal has cards to show; a folded one was handled above with
    // backs.
    if (seat.playing != SeatPlaying)
        return;
    // Once the result is shown, the three cards that were dealt face down are marked, so they can
    // be told from the open ones. A hand that ended short of seven cards gets no marks.
    const bool markHidden = resultShown && count == seatCards;
    for (int32_t i = 0; i < count; ++i) {
        drawCard(place, i, seat.cards[i]);
        if (markHidden && (i == firstHiddenSlot || i == secondHiddenSlot || i == seventhCardSlot))
            coverCard(place, i);
    }
}

struct LabelPart {
    char text[shownMoneySize + 8];
    // This sets the width in the layout only, and the whole text is drawn whatever it says. It
    // need not equal the text's length: " Max" is counted as 6.
    int32_t chars;  // how many characters the layout counts it as
    bool amount;    // drawn right-aligned, ending where the next part begins
    uint8_t r, g, b;
};

// Parts laid out from left to right, the whole centred in the box.
void drawLabelLine(const shared2d::RoomRect& box, int32_t y, const LabelPart* parts, int n)
{
    int32_t width = 0;
    for (int i = 0; i < n; ++i)
        width += parts[i].chars * charWidth12;
    // In a box from 0 to 200, "1,234,500원" counts 11 and " Call" counts 4, so the line is 66 + 24
    // = 90 pixels wide and starts at 55. The amount ends at 121, where the word begins.
    int32_t x = pokerCentredX(box, width);
    for (int i = 0; i < n; ++i) {
        const LabelPart& p = parts[i];
        fw2d::drawTextColour(p.r, p.g, p.b);
        // x moves to the part's right edge first. An amount is aligned to that edge, and a word
        // steps back to the part's left edge.
        x += p.chars * charWidth12;
        if (p.amount)
            fw2d::drawTextRight(x, y, p.text);
        else
            fw2d::drawTextAt(x - p.chars * charWidth12, y, p.text);
    }
}

LabelPart amountPart(uint64_t count)
{
    // An amount counts as its characters with the commas and the suffix.
    const AmountText amount(count);
    LabelPart part{{}, amount.length, true, 255, 255, 255};
    // The length leaves out the NUL, so one more byte is copied. The part's buffer is 4 bytes
    // larger than the amount's, so any AmountText fits.
    std::memcpy(part.text, amount.text, std::size_t(amount.length) + 1);
    return part;
}

LabelPart wordPart(const char* text, int32_t chars, uint8_t r, uint8_t g, uint8_t b)
{
    LabelPart part{{}, chars, false, r, g, b};
    std::snprintf(part.text, sizeof part.text, "%s", text);
    return part;
}

// Another seat's raise on two lines: the call and the raise, each amount
// ending 56 pixels before its box's right edge where its word begins.
void drawTwoLineRaise(int32_t place, const PokerSeat& seat, const char* raiseWord)
{
    const PokerLayout& l = *pokerRoomContext().layout;
    const shared2d::RoomRect& callBox = l.callLineBox[place];
    const shared2d::RoomRect& raiseBox = l.raiseLineBox[place];
    fw2d::drawTextColour(255, 255, 255);
    fw2d::drawTextRight(callBox.right - 56, callBox.top + 3, AmountText(seat.callPart).text);
    fw2d::drawTextRight(raiseBox.right - 56, raiseBox.top + 3, AmountText(seat.raisePart).text);
    fw2d::drawTextColour(192, 192, 192);
    fw2d::drawTextAt(callBox.right - 56, callBox.top + 3, " Call");
    fw2d::drawTextColour(248, 72, 72);
    fw2d::drawTextAt(raiseBox.right - 56, raiseBox.top + 3, raiseWord);
}

void drawRaise(int32_t place, const PokerSeat& seat, const char* raiseWord)
{
    const shared2d::RoomRect& box = pokerRoomContext().layout->actionBox[place];
    // Only the own seat's box takes the call and the raise on one line; at the other places they
    // go into two boxes.
    if (place != 0) {
        drawTwoLineRaise(place, seat, raiseWord);
        return;
    }
    const LabelPart parts[] = {amountPart(seat.callPart), wordPart(" Call ", 6, 192, 192, 192),
                               amountPart(seat.raisePart), wordPart(raiseWord, 6, 248, 72, 72)};
    drawLabelLine(box, box.top + 3, parts, 4);
}

void drawActionLabel(int32_t place, const PokerSeat& seat, bool resultShown)
{
    const shared2d::RoomRect& box = pokerRoomContext().layout->actionBox[place];
    const int32_t y = box.top + 3;
    // A folded seat reads "Die" whatever its last bet was, until the result is shown or its label
    // is replaced by a result text. After that the switch goes by lastAction alone.
    if (seat.playing == SeatDied && !resultShown && seat.lastAction != showResultLabel) {
        fw2d::drawTextColour(255, 255, 255);
        fw2d::drawTextAt(pokerCentredX(box, 3 * charWidth12), y, "Die");
        return;
    }
    switch (seat.lastAction) {
    case BetCheck:
        fw2d::drawTextColour(192, 192, 192);
        fw2d::drawTextAt(pokerCentredX(box, 5 * charWidth12), y, "Check");
        break;
    case BetCall: {
        const LabelPart parts[] = {amountPart(seat.callPart), wordPart(" Call", 4, 192, 192, 192)};
        drawLabelLine(box, y, parts, 2);
        break;
    }
    case BetPing: {
        const LabelPart parts[] = {amountPart(seat.raisePart), wordPart(word(" 삥"), 2, 192, 192, 192)};
        drawLabelLine(box, y, parts, 2);
        break;
    }
    case BetDdadang:
        drawRaise(place, seat, word(" 따당"));
        break;
    case BetMax:
        // With nothing to call, the raise is the whole bet and fits on one line, at the other
        // seats too.
        if (seat.callPart == 0) {
            const LabelPart parts[] = {amountPart(seat.raisePart), wordPart(" Max", 6, 248, 72, 72)};
            drawLabelLine(box, y, parts, 2);
        } else {
            drawRaise(place, seat, " Max");
        }
        break;
    case BetDie:
        fw2d::drawTextColour(255, 255, 255);
        fw2d::drawTextAt(pokerCentredX(box, 3 * charWidth12), y, "Die");
        break;
    case showResultLabel: {
        // Result texts are centred by 7 pixels a character, which goes with this font. The
        // 12-point font is selected again afterwards, because the labels of the seats that follow
        // are drawn without choosing one.
        fw2d::selectFont(fw2d::appFonts().normal14);
        // A loser's text reads "패 : ..." (the colon is its fourth byte).
        if (seat.resultLabel[3] == ':')
            fw2d::drawTextColour(255, 255, 255);
        else
            fw2d::drawTextColour(255, 255, 0);
        const int32_t chars = int32_t(strnlen(seat.resultLabel, sizeof seat.resultLabel));
        fw2d::drawTextAt(pokerCentredX(box, chars * charWidth14), box.top + 2, seat.resultLabel);
        fw2d::selectFont(fw2d::appFonts().normal12);
        break;
    }
    default:
        break;
    }
}

void drawSeatInfo(int32_t place, const PokerSeat& seat, bool leader)
{
    PokerRoomContext& c = pokerRoomContext();
    const PokerLayout& l = *c.layout;
    fw2d::AppFonts& fonts = fw2d::appFonts();
    fw2d::selectFont(fonts.bold14);
    const uint8_t grey = c.config->seatTextGrey;
    fw2d::drawTextColour(grey, grey, grey);
    fw2d::drawTextRight(l.idBox[place].right, l.idBox[place].top, seat.id);
    fw2d::drawLevelBadge(l.idBox[place].left, l.idBox[place].top, seat.level);
    fw2d::drawTextRight(l.nameBox[place].right, l.nameBox[place].top, seat.name);
    fw2d::selectFont(fonts.bold12);
    fw2d::drawTextRight(l.classBox[place].right, l.classBox[place].top,
                        fw2d::levelName(fw2d::moneyClassOf(fw2d::moneyClasses(), seat.money)));
    const AmountText money(seat.money);
    // The own money is drawn larger and 3 pixels higher. At the other places the font chosen for
    // the class line is still in use.
    if (place == 0) {
        fw2d::selectFont(fonts.bold16);
        fw2d::drawTextRight(l.moneyBox[place].right, l.moneyBox[place].top - 3, money.text);
    } else {
        fw2d::drawTextRight(l.moneyBox[place].right, l.moneyBox[place].top, money.text);
    }
    const shared2d::RoomRect& a = l.avatarBox[place];
    const fw2d::ClipRect clip{a.left, a.top, a.right, a.bottom};
    // The clip rectangles are shared state, so both are set to this seat's box before its avatar
    // is drawn; otherwise the area of another seat or of the vote picture could still apply.
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
    fw2d::drawAvatar((a.left + a.right) / 2, a.top + 49, seat.sex, seat.body, seat.face, seat.hair, seat.clothes,
                     seat.accessory);
    if (leader)
        fw2d::spriteDrawBlend(c.room->gameSprites, a.left, a.top, FrameLeadMark, leadMarkBlendMode);
}

} // namespace

void pokerDrawSeats()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    // The places are counted from the own seat, so without one there is nothing to arrange the
    // table by.
    if (!pokerHasOwnSeat())
        return;
    const int32_t seats = pokerSeatCount();
    for (int32_t place = 0; place < seats; ++place) {
        // The table is turned so that the own seat comes first. With six seats and own seat 4,
        // places 0, 1 and 2 are seats 4, 5 and 0.
        const uint16_t s = uint16_t((room.ownSeat + place) % seats);
        if (pokerSeatOccupied(s))
            drawSeatInfo(place, room.seats[s], s == room.leadSeat);
    }
    if (room.gameRunning != 1)
        return;
    // The hand's name and the bet labels rely on this font, as their centring assumes 6 pixels a
    // character.
    fw2d::selectFont(fw2d::appFonts().normal12);
    const bool resultShown = c.result->shown == 1;
    PokerSeat& own = room.seats[room.ownSeat];
    if (own.playing == SeatPlaying) {
        pokerEvaluateOwnHand();
        // The name of the hand would give away the seventh card, so it waits for the slide. It
        // first appears when revealStep has reached 24, the frame in which the back is drawn for
        // the last time.
        const bool seventhSeen = own.cardCount <= 6 || (room.revealStarted == 1 && room.revealStep >= revealSteps);
        if (c.ownHand.bestCount > 0 && (room.openPhase == 1 || room.openPhase == 2) && seventhSeen)
            drawOwnHandName(room, c.ownHand);
    }
    if (own.playing != SeatOut)
        drawOwnCards(room);
    for (int32_t place = 1; place < seats; ++place) {
        const uint16_t s = uint16_t((room.ownSeat + place) % seats);
        if (pokerSeatOccupied(s))
            drawOtherCards(place, room.seats[s], resultShown);
    }
    // The labels get a pass of their own after all the cards, so that no card is laid over them.
    for (int32_t place = 0; place < seats; ++place) {
        const uint16_t s = uint16_t((room.ownSeat + place) % seats);
        if (pokerSeatOccupied(s))
            drawActionLabel(place, room.seats[s], resultShown);
    }
}

} // namespace poker
