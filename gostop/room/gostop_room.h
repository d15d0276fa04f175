#pragma once
// The Go-Stop room's records: the room with its seats and table model, the
// screen layout, the banner, the reveal box, the decision popup and timer,
// the result box and the card flights (card_animation.h). The set-up takes
// them from the screen pool at room entry; the operations work on the
// current room context, which a test replaces with a fresh one
// (ScopedGostopRoomContext).
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/shell/client_profile.h"
#include "framework2d/sound/sound.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/popup.h"
#include "framework2d/widgets/sprite_button.h"
#include "gostop/cards/table_model.h"
#include "shared2d/room/room_binding.h"
#include "shared2d/room/turn_timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gostop {

using shared2d::RoomRect;
struct CardAnimation;
class CardCanvas;

// The room's screen state; it has no other.
constexpr uint32_t gostopRoomScreenState = 2;
constexpr int32_t chatTextSize = 128;  // 127 bytes and the NUL
constexpr int32_t dealDeckCount = 24;  // cards left in the deck after the deal
constexpr uint16_t noResultCard = 0xFFFF;

// Popup pages of the room.
enum : uint32_t {
    GostopPageNone = 0,
    GostopPageReceivingGame = 1,
    GostopPageNoAnswer = 2,
    GostopPageLeaveQuestion = 3,
    GostopPageReserveQuestion = 4,
    GostopPageNoRoom = 5,
    GostopPageRoomFull = 6,
    GostopPageConnectionEnded = 7,
    GostopPageAlreadyReserved = 8,
    GostopPageReceivingServer = 9,
    GostopPageSystem = 10,
    GostopPageReceivingPlayer = 11,
};

// Sound slots (events) of the room.
enum : int {
    SoundMyTurn = 0,
    SoundAlarm = 1,
    SoundCardDeal = 2,
    SoundFloorDeal = 3,
    SoundActionCard = 4,
    SoundOpenCard = 5,
    SoundWin = 6,
    SoundDrop = 7,
    SoundChongtong = 8,
    SoundNagari = 9,
    SoundGo = 10,
    SoundBbuk = 11,
    SoundBomb = 12,
    gostopSoundCount = 13,
};

// DecisionKind: what the own player is being timed for.
enum : int32_t { DecisionNone = 0, DecisionPlayCard = 1, DecisionFloorCard = 2, DecisionGoStop = 3, DecisionDoublePi = 4 };
using DecisionTimer = shared2d::TurnTimer;

// gamePhase.
enum : uint16_t { PhaseDealing = 4, PhasePlaying = 5 };

struct GostopRoom : GostopTable {
    fw2d::BoardImage boardImage;
    fw2d::SpriteSet cardSprites;
    fw2d::SpriteSet gameSprites;
    fw2d::SpriteButton leaveButton;
    fw2d::SpriteButton lobbyButton;
    fw2d::SpriteButton captureButton;
    fw2d::SpriteButton declareButton;
    fw2d::SpriteButton hintsOnButton;
    fw2d::SpriteButton hintsOffButton;
    uint16_t leaveReserved;
    uint16_t inGame;  // 1 from the deal until the result box has been up 2250 ms
    // Hands dealt in this room, and the one the reserve question was asked in.
    uint32_t gamesStarted;
    uint32_t reserveAskedIn;
    fw2d::TextView chatView;
    int32_t chatLineOpen;
    char chatText[chatTextSize];
    fw2d::EditBox chatEdit;
    uint16_t firstPlayer;
    uint16_t gameRunning;  // 1 from the deal; game messages are ignored otherwise
    uint16_t showAllHands;
    uint16_t hintsOn;
    int32_t playerCount;
    fw2d::SoundClip sounds[gostopSoundCount];
    int32_t bbukMark;
    int32_t leaveSent;
    int32_t dealPauseA;  // frames MsgGostopDeckCardTurned waits
    int32_t dealPauseB;  // frames MsgGostopCapture waits
    uint64_t roomValue;
    uint16_t lastGoSeat;
    int32_t deckCount;
    int32_t currentPlayer;
    int32_t playSent;
    int32_t declareSent;
    int32_t playedCount;
    uint8_t playedCards[4];
    uint16_t resultCard;
    uint16_t gamePhase;
};

// The screen layout: the deck point and the 494 rectangles of the table.
constexpr int32_t layoutRectCount = 494;
enum : int32_t {
    RectSeatText = 0,       // 3j + p: line j (ID, name, level name, money) of position p
    RectAvatar = 12,        // + p
    RectSeatArea = 15,      // + p
    RectHandSlot = 18,      // + 7p + i
    RectHandShown = 39,     // + 7p + i, after a result
    RectOwnCounts = 60,     // + k
    RectGwang = 64,         // + 15c + 5p + i
    RectYeol = 109,         // + 27c + 9p + i
    RectTti = 190,          // + 30c + 10p + i
    RectPiRows = 280,       // + 15r + 5p + i
    RectPiLong = 310,       // + 54c + 18p + i
    RectFloorStack = 472,   // + stack
    RectTitle = 484,
    RectSeatMark = 485,     // + 3k + p
};
struct GostopLayout {
    int32_t deckX;
    int32_t deckY;
    RoomRect rects[layoutRectCount];
};

struct GostopBanner {
    // 0 hidden, 1 the own floor choice, 2 another player picks a floor card,
    // 3 another player decides the double pi, 4 another decides go or stop,
    // 5 a go was declared.
    int32_t state;
    RoomRect box;
    RoomRect firstChoice;
    RoomRect secondChoice;
    uint8_t choiceCards[2];
    RoomRect goBox;
    int32_t goNumber;
    uint32_t goTime;
};
enum : int32_t { BannerHidden = 0, BannerOwnFloorChoice = 1, BannerOtherFloorChoice = 2, BannerOtherDoublePi = 3,
                 BannerOtherGoStop = 4, BannerGo = 5 };

struct CardRevealBox {
    int32_t state;  // 0 hidden, 1 three cards of a month for a seat, 2 chongtong hands
    int32_t seat;
    uint32_t shownTime;
    RoomRect threeBoxes[seatCount];  // by display position
    RoomRect threeCardRects[seatCount][3];
    RoomRect fourBoxes[seatCount];
    RoomRect fourCardRects[seatCount][4];
    uint8_t threeCards[4];
    int32_t seatShown[seatCount];  // by seat: the four-card box is shown
    uint8_t fourCards[seatCount][4];
};

constexpr int32_t resultTextSize = 64;
constexpr int32_t resultTitleSize = 128;
struct ResultWinnerBlock {
    RoomRect scoreRect;
    char scoreText[resultTextSize];
    RoomRect flagRects[4];
    // The second flag, the go count, the first flag, the chongtong mark, the third flag.
    int32_t flags[5];
    RoomRect multiplierRect;
    char multiplierText[resultTextSize];
    RoomRect moneyRect;
    char moneyText[resultTextSize];
};
struct ResultOtherBlock {
    RoomRect nameRect;
    char nameText[resultTextSize];
    RoomRect scoreRect;
    char scoreText[resultTextSize];
    RoomRect flagRects[3];
    // The first flag, the third flag, the second flag, the no-capture mark,
    // the chongtong mark; the third seat's block also the broken-connection mark.
    int32_t flags[6];
    RoomRect multiplierRect;
    char multiplierText[resultTextSize];
    RoomRect moneyRect;
    char moneyText[resultTextSize];
};
enum : int32_t {
    WinnerFlagSecond = 0, WinnerFlagGoCount = 1, WinnerFlagFirst = 2, WinnerFlagChongtong = 3, WinnerFlagThird = 4,
    OtherFlagFirst = 0, OtherFlagThird = 1, OtherFlagSecond = 2, OtherFlagNoCapture = 3, OtherFlagChongtong = 4,
    OtherFlagDisconnected = 5,
};
struct GostopResultBox {
    int32_t shown;
    RoomRect box;
    uint32_t shownTime;
    RoomRect titleRect;
    char title[resultTitleSize];
    uint16_t winnerAvatar[7];  // sex, body, face, hair, clothes, pants, accessory
    RoomRect avatarRect;
    ResultWinnerBlock winner;
    ResultOtherBlock others[2];  // seats (winner + 1) and (winner + 2) mod 3
};

// The box of the own player's questions.
struct DecisionPopup {
    // 0 hidden; 1 declare three of a month before playing `card`; 2 play the
    // three of `card`'s month at once; 3 the sake cup as double pi; 4 go or stop.
    int32_t state;
    fw2d::SpriteButton yesButton;
    fw2d::SpriteButton noButton;
    fw2d::SpriteButton goButton;
    fw2d::SpriteButton stopButton;
    RoomRect box;
    uint8_t card;
    RoomRect cardRects[3];
    uint16_t goNumber;
    // 1 once the timer answered the question shown: it stays on the screen
    // until a message hides it, but takes no answer more. 0 when a question opens.
    int32_t answered;
};
enum : int32_t { PopupHidden = 0, PopupDeclareThree = 1, PopupPlayThree = 2, PopupDoublePi = 3, PopupGoStop = 4 };

// The current room.
struct GostopRoomContext {
    GostopRoom* room = nullptr;
    GostopLayout* layout = nullptr;
    DecisionTimer* timer = nullptr;
    GostopBanner* banner = nullptr;
    CardRevealBox* reveal = nullptr;
    DecisionPopup* popup = nullptr;
    GostopResultBox* result = nullptr;
    CardAnimation* anim = nullptr;
    shared2d::RoomBinding binding;
    // Where the card flights draw; without one they only advance.
    CardCanvas* canvas = nullptr;
    // Every sound event the room signalled, in order (the sound thread plays
    // them; tests read them here).
    std::vector<int> soundLog;
};

GostopRoomContext& gostopRoomContext();
class ScopedGostopRoomContext {
public:
    ScopedGostopRoomContext();
    ~ScopedGostopRoomContext();
    ScopedGostopRoomContext(const ScopedGostopRoomContext&) = delete;
    ScopedGostopRoomContext& operator=(const ScopedGostopRoomContext&) = delete;
    GostopRoomContext* operator->() const { return mine_.get(); }
    GostopRoomContext& operator*() const { return *mine_; }

private:
    std::unique_ptr<GostopRoomContext> mine_;
    GostopRoomContext* earlier_;
};

// The current records, for the operations of the room.
inline GostopRoom& gsRoom() { return *gostopRoomContext().room; }
inline const GostopLayout& gsLayout() { return *gostopRoomContext().layout; }
inline CardAnimation& gsAnim() { return *gostopRoomContext().anim; }
// A valid and occupied seat.
bool gsSeatOccupied(int32_t seat);
// The own seat when there is one.
bool gsHasOwnSeat();
// Playing: the game runs and the deal is over.
bool gsPlaying();
// Playing, and the own seat's turn.
bool gsOwnTurn();
// The display position of a seat (0 own, 1 left, 2 top).
int32_t gsPosition(int32_t seat);
// Card set of a display position: the big cards stand on the left.
inline int32_t cardSetOfPosition(int32_t position) { return position == 1 ? 1 : 0; }

// The set-up when the player enters the room: 1, or 0 after its box.
int gsRoomInit();
// The room as the framework's room driver runs it, and the step of its
// screen state.
fw2d::RoomDriver gsRoomDriver();
int gsRoomStep();

// Set-up: the records from the pool into the context; 0 when the pool has
// no room. Binds the room for the generic room functions.
int gsTakeRecords(fw2d::WorkPool& pool);
// The model's part of the set-up on records just taken: flags, the resets,
// the layouts and the deal paths (no assets, windows or pages).
void gsRoomModelInit();
void gsRoomBind();
// Empties the seats and the table model.
void gsRoomReset();
// A seat's game cleared for a new player: no cards and nothing captured.
void gsClearSeatGame(GostopSeat& s);
void gsLayoutRoom();
void gsLayoutBanner();
void gsLayoutRevealBox();
void gsLayoutResultBox();
void gsLayoutDecisionPopup();
// The room's popup pages 0 to 11; 1 when all were added.
int gsRoomAddPages(fw2d::Popup& popup);

// One tick of the running room; always 1.
int gsRoomFrame();
// Composes and presents the frame; the card flights take one step on the way.
void gsDrawRoom();
// The timed displays, run while they are drawn.
void gsRevealBoxTimer();
void gsGoBannerTimer();
void gsResultBoxTimer();

// Signals a sound event (slot) of the room.
void gsPlaySound(int slot);
// Chat lines of the room's pane (CP949 text).
void gsChatLine(const char* text, uint16_t r, uint16_t g, uint16_t b);
void gsChatIconLine(const char* text, uint16_t r, uint16_t g, uint16_t b, uint16_t icon);

} // namespace gostop
