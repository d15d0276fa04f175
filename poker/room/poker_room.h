#pragma once
// The poker room's records: the room with its seats, the screen layout, the
// dealing animation, the bet offer, the turn timer, the result box and the
// own-hand evaluation. The set-up takes them from the screen pool at room
// entry; the operations work on the current room context, which a test
// replaces with a fresh one (ScopedPokerRoomContext).
//
// Card numbers: the messages count a seat's cards from 1 ("cards 1, 2 and
// 7"), the records from 0. cardSlot() is the one place that maps them.
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/sound/sound.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/popup.h"
#include "framework2d/widgets/sprite_button.h"
#include "poker/hand/card_code.h"
#include "poker/hand/card_strength.h"
#include "poker/hand/evaluate_hand.h"
#include "poker/protocol/poker_messages.h"
#include "shared2d/room/room_binding.h"
#include "shared2d/room/turn_timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace poker {

// The records hold room for the six-seat table; the five-seat room uses the
// first five seats and result rows.
constexpr int32_t maxSeats = 6;
constexpr int32_t seatCards = 7;
constexpr int32_t chatInputSize = 128;
constexpr int32_t resultRows = 6;
constexpr int32_t resultTextSize = 128;

// Message card number (1-7) to the index in PokerSeat::cards.
constexpr int32_t cardSlot(int32_t cardNumber) { return cardNumber - 1; }
// The hidden cards of seven-card stud and the card the player shows.
constexpr int32_t firstHiddenSlot = cardSlot(1);
constexpr int32_t secondHiddenSlot = cardSlot(2);
constexpr int32_t openCardSlot = cardSlot(3);
constexpr int32_t seventhCardSlot = cardSlot(7);
constexpr int32_t firstOpenSlot = cardSlot(3);  // cards 3 to 6 travel in the entry message

enum BetAction : uint16_t { BetCheck = 0, BetCall = 1, BetPing = 2, BetDdadang = 3, BetMax = 4, BetDie = 5 };
constexpr int betActionCount = 6;

constexpr uint16_t noAction = 0xFFFF;
constexpr uint16_t showResultLabel = 0xFF00;

enum : uint16_t { SeatOut = 0, SeatPlaying = 1, SeatDied = 2 };

// Popup pages of the room.
enum : uint32_t {
    PokerPageNone = 0,
    PokerPageReceivingGame = 1,
    PokerPageNoAnswer = 2,
    PokerPageLeaveQuestion = 3,
    PokerPageReserveQuestion = 4,
    PokerPageNoRoom = 5,
    PokerPageRoomFull = 6,
    PokerPageConnectionEnded = 7,
    PokerPageAlreadyReserved = 8,
    PokerPageReceivingServer = 9,
    PokerPageSystem = 10,
    PokerPageReceivingPlayer = 11,
    PokerPageExpelVote = 12,
    PokerPageBeingExpelled = 13,
};

// Sound slots (events) of the room.
enum : int {
    SoundManMax = 0,
    SoundManDie = 1,
    SoundManCall = 2,
    SoundManDdadang = 3,
    SoundManPing = 4,
    SoundManCheck = 5,
    SoundFemaleOffset = 6,
    SoundCardDeal = 12,
    SoundMyTurn = 13,
    SoundAlarm = 14,
    SoundWin = 15,
    SoundWinSpecial = 16,
    pokerSoundCount = 17,
};

// Turn timer kinds.
enum : int32_t { TimerOff = 0, TimerOpenCard = 1, TimerBetting = 2 };

constexpr uint32_t resultBoxMs = 2500;
constexpr int32_t flightPoints = 4;
constexpr int32_t dealPassesNew = 3;
constexpr int32_t dealPassesCard = 1;

struct PokerSeat {
    uint16_t seatNo;  // 0xFFFF: empty
    char id[nameFieldSize];
    char name[nameFieldSize];
    uint64_t money;
    uint64_t startMoney;
    uint16_t playing;
    uint16_t lastAction;
    char resultLabel[resultTextSize];
    uint64_t callPart;
    uint64_t raisePart;
    uint16_t cardCount;
    PokerCardCode cards[seatCards];
    uint16_t level;
    uint16_t sex;
    uint16_t body, face, hair, clothes, pants, accessory;
};

struct PokerVoteTarget {
    uint16_t level;
    uint16_t sex, body, face, hair, clothes, accessory;
    char id[nameFieldSize];
    char name[nameFieldSize];
};

// The room's buttons, by their place in PokerRoom::buttons.
enum PokerRoomButton : int {
    ButtonLeave = 0,
    ButtonLobbyWindow = 1,
    ButtonDie = 2,
    ButtonCheck = 3,
    ButtonPing = 4,
    ButtonCall = 5,
    ButtonDdadang = 6,
    ButtonMax = 7,
    ButtonCapture = 8,
    pokerRoomButtonCount = 9,
};

struct PokerRoom {
    fw2d::BoardImage boardImage;
    int32_t deckX, deckY;
    shared2d::RoomRect handBox;
    fw2d::SpriteSet cardSprites;
    fw2d::SpriteSet gameSprites;
    fw2d::SpriteButton buttons[pokerRoomButtonCount];
    uint16_t exitReserved;
    uint16_t inGame;
    // Hands dealt in this room, and the one the reserve question was asked in.
    uint32_t gamesStarted;
    uint32_t reserveAskedIn;
    fw2d::TextView chatView;
    fw2d::TextView infoPanel;  // the five-seat room's; never set up with six seats
    int32_t chatting;
    char chatInput[chatInputSize];
    fw2d::EditBox chatEdit;
    int32_t revealStarted;
    int32_t revealStep;
    uint16_t openPhase;
    uint16_t firstSeat;
    uint64_t ante;
    uint16_t gameRunning;
    uint64_t pot;
    uint64_t callAmount;
    uint16_t ownSeat;
    uint16_t leadSeat;
    int32_t playerCount;
    PokerSeat seats[maxSeats];
    int32_t myTurnPending;
    fw2d::SoundClip sounds[pokerSoundCount];
    int32_t leaveSent;
    int32_t ownTimeouts;
    uint16_t voteRunning;
    PokerVoteTarget voteTarget;
    uint32_t voteStart;
    int32_t gameSeen;
};

struct PokerLayout {
    shared2d::RoomRect idBox[maxSeats];
    shared2d::RoomRect nameBox[maxSeats];
    shared2d::RoomRect classBox[maxSeats];
    shared2d::RoomRect moneyBox[maxSeats];
    shared2d::RoomRect avatarBox[maxSeats];
    shared2d::RoomRect choiceCard[3];
    shared2d::RoomRect cardBox[maxSeats][seatCards];
    fw2d::LinePoint potDigit[13];
    fw2d::LinePoint callDigit[13];
    fw2d::LinePoint potComma[4];
    fw2d::LinePoint callComma[4];
    shared2d::RoomRect seatArea[maxSeats];
    shared2d::RoomRect actionBox[maxSeats];
    shared2d::RoomRect callLineBox[maxSeats];
    shared2d::RoomRect raiseLineBox[maxSeats];
    shared2d::RoomRect titleBox;
};

struct PokerDealAnimation {
    int32_t active;
    uint16_t orderCount;
    uint16_t order[maxSeats];
    uint16_t passes;
    fw2d::LinePoint dest[maxSeats][dealPassesNew];
    uint16_t current;
    uint16_t pass;
    uint16_t step;
    int32_t x, y;
    uint16_t steps;
    fw2d::LinePoint path[16];
};

struct PokerBetOffer {
    int32_t active;
    uint16_t seat;
    uint8_t allowed[betActionCount];
};

using PokerTurnTimer = shared2d::TurnTimer;

struct PokerResultBox {
    int32_t shown;
    shared2d::RoomRect box;
    shared2d::RoomRect titleBox;
    char title[resultTextSize];
    int32_t cardCount;
    shared2d::RoomRect cardBoxes[seatCards];
    PokerCardCode cards[seatCards];
    int32_t rowCount;
    char rows[resultRows][resultTextSize];
    shared2d::RoomRect rowBoxes[resultRows];
    int32_t category;
    int32_t bestCount;
    uint8_t bestCards[bestCardsSize];
    uint16_t avatar[7];
    shared2d::RoomRect avatarBox;
    uint32_t drawnAt;
    uint32_t openedAt;
    int32_t pending;
};

struct PokerOwnHand {
    uint8_t bestCards[bestCardsSize];
    int32_t bestCount;
    int32_t category;
};

// The places of a table by position (0 the own seat at the bottom, then
// clockwise); the other boxes of a place follow from these.
struct PokerPlaceTable {
    shared2d::RoomRect idBox[maxSeats];
    shared2d::RoomRect avatarBox[maxSeats];
    shared2d::RoomRect firstCard[maxSeats];  // card 0; card i lies 17 * i to the right
    shared2d::RoomRect seatArea[maxSeats];
    shared2d::RoomRect actionBox[maxSeats];
    shared2d::RoomRect callLineBox[maxSeats];
    shared2d::RoomRect raiseLineBox[maxSeats];
};

// What differs between the six-seat and the five-seat room. Both run the
// same code on records of their own, taken afresh at each room entry.
struct PokerRoomConfig {
    int32_t seatCount;
    uint32_t screenState;
    const char* boardFile;
    const char* boardMissingText;  // UTF-8
    int32_t chatLines;
    // The five-seat room's panel left of the table: the entry help and the
    // result lines go there instead of the chat pane.
    bool hasInfoPanel;
    int32_t resultRows;
    uint8_t seatTextGrey;  // the seats' ID, name, class and money
    // Where the key Up starts the slide of the own seventh card; a start past
    // the slide's last step shows the card at once.
    int32_t upKeyRevealStart;
    // A line or two in "log.txt" for each information reply about another
    // player (the five-seat room's debugging aid, kept as its logs are read).
    bool logsUserInfoReplies;
    const PokerPlaceTable* places;
};
const PokerRoomConfig& sixSeatConfig();
const PokerRoomConfig& fiveSeatConfig();
// The file of logsUserInfoReplies, in the program's folder.
inline constexpr const char* userInfoLogFile = "log.txt";
const PokerPlaceTable& sixSeatPlaces();
const PokerPlaceTable& fiveSeatPlaces();

// The last sound events the room signalled, oldest first, in a ring of
// fixed size: the program keeps only the latest (a tick takes no memory),
// tests read them.
class SoundEventLog {
public:
    static constexpr int capacity = 64;

    void push(int event)
    {
        events_[(first_ + count_) % capacity] = event;
        if (count_ < capacity)
            ++count_;
        else
            first_ = (first_ + 1) % capacity;
    }
    void clear() { first_ = count_ = 0; }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    int operator[](int i) const { return events_[(first_ + i) % capacity]; }
    int back() const { return (*this)[count_ - 1]; }
    std::vector<int> events() const
    {
        std::vector<int> out;
        for (int i = 0; i < count_; ++i)
            out.push_back((*this)[i]);
        return out;
    }

    struct Iterator {
        const SoundEventLog* log;
        int i;
        int operator*() const { return (*log)[i]; }
        Iterator& operator++()
        {
            ++i;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i != o.i; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

private:
    int events_[capacity] = {};
    int first_ = 0;
    int count_ = 0;
};

// The current room: its records (from the screen pool), its configuration,
// its binding for the generic room functions and what a test may look at.
struct PokerRoomContext {
    const PokerRoomConfig* config = &sixSeatConfig();
    PokerRoom* room = nullptr;
    PokerLayout* layout = nullptr;
    PokerDealAnimation* deal = nullptr;
    PokerTurnTimer* timer = nullptr;
    PokerBetOffer* offer = nullptr;
    PokerResultBox* result = nullptr;
    PokerOwnHand ownHand{};
    CardStrengthTable strength{};
    shared2d::RoomBinding binding;
    // The sound events the room signalled (the sound thread plays them;
    // tests read the latest here).
    SoundEventLog soundLog;
};

PokerRoomContext& pokerRoomContext();
class ScopedPokerRoomContext {
public:
    ScopedPokerRoomContext();
    ~ScopedPokerRoomContext();
    ScopedPokerRoomContext(const ScopedPokerRoomContext&) = delete;
    ScopedPokerRoomContext& operator=(const ScopedPokerRoomContext&) = delete;
    PokerRoomContext* operator->() const { return mine_.get(); }
    PokerRoomContext& operator*() const { return *mine_; }

private:
    std::unique_ptr<PokerRoomContext> mine_;
    PokerRoomContext* earlier_;
};

inline int32_t pokerSeatCount() { return pokerRoomContext().config->seatCount; }
// A seat number inside the room's seat count.
inline bool pokerValidSeat(uint32_t seat) { return seat < uint32_t(pokerSeatCount()); }
// A valid and occupied seat.
bool pokerSeatOccupied(uint32_t seat);
// The own seat when it is a valid seat.
bool pokerHasOwnSeat();
// The place of a seat counted from the own seat.
int32_t pokerPlaceOfSeat(int32_t seat);

// Set-up: the records from the screen pool into the context; 0 when the pool
// has no room (the caller shows the memory box).
int pokerRoomTakeRecords(fw2d::WorkPool& pool);
// The model's part of the set-up on records just taken: flags, the strength
// table, the resets, the layout and the deck point; binds the room for the
// generic functions.
void pokerRoomModelInit();
// The binding of the generic room functions to the current room.
void pokerRoomBind();

int pokerRoomInit();
// The room's popup pages 0 to 13; 1 when all were added.
int pokerRoomAddPages(fw2d::Popup& popup);
void pokerSeatsReset();
void pokerRoomLayout();
void pokerDealAnimReset();
void pokerBetOfferReset();
void pokerResultBoxLayout();
int pokerRoomFrame();
// Composes and presents the frame (the drawing belongs to its own files).
void pokerRoomDraw();
void pokerDealAnimStep();
void pokerResultBoxTimer();

// Where the entry help and the result lines go: the info panel of a room
// that has one, else the chat pane.
fw2d::TextView& pokerNoticePane();

// Signals a sound event (slot) of the room.
void pokerPlaySound(int slot);
// Evaluates the own seat's landed cards into the own-hand record.
void pokerEvaluateOwnHand();

} // namespace poker
