#pragma once
// The waiting room: between the channel screen and a game room. It shows
// the channel's rooms in the shared RoomList, its users in one of the two
// user lists, the channel chat, the player's own panel and a row of
// buttons; it makes and joins rooms, answers invitations, sends chat lines
// and the accept switches, and leaves to the channel screen or the quit
// state. The Go-Stop and puzzle clients call the step, the list drawing,
// the move and cursor hooks and the waiting-user copy as they stand here.
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/widgets/edit_box.h"
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/login/screen_pages.h"
#include "framework2d/widgets/sprite_button.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace fw2d {

constexpr const char* lobbyBoardFile = "Image\\lobyBoard.img";
constexpr const char* lobbyWideBoardFile = "Image\\lobyWideBoard.img";
constexpr const char* lobbySpriteFile = "Sprite\\loby.spr";

// Popup pages of the waiting room.
enum : uint32_t {
    LobbyPageNone = 0,
    LobbyPageReceiving = 1,
    LobbyPageNoAnswer = 2,
    LobbyPageQuit = 3,
    LobbyPageConnectionEnded = 4,
    LobbyPageRoomWait = 5,
    LobbyPageRoomFull = 6,
    LobbyPageMakeRoom = 7,
    LobbyPageCannotMake = 8,
    LobbyPageBackToChannel = 9,
    LobbyPageSecretLimit = 10,
    LobbyPageSecretPassword = 11,
    LobbyPageCannotEnter = 12,
    LobbyPageWrongPassword = 13,
    LobbyPageNoMoney = 14,
    LobbyPageSystem = 15,
    LobbyPageChannelWait = 16,
    LobbyPagePlayerWait = 17,
    LobbyPageExpelled = 18,
    LobbyPageInvitation = 19,
    LobbyPageExpelledRoom = 20,
    LobbyPageTooRich = 21,
};

constexpr uint32_t lobbyWaitTimeOutMs = 10000;
// The chat flood guard: the same line again, another line.
constexpr uint32_t chatRepeatGuardMs = 2000;
constexpr uint32_t chatOtherGuardMs = 1000;
// Text read from an EDIT control.
constexpr std::size_t lobbyTextSize = 128;
constexpr std::size_t roomMakeTitleMax = 31;
constexpr std::size_t roomPasswordMax = 9;
constexpr uint32_t vkF5 = 0x74;

// Room types of the room being made or joined: the framework's room choices.
enum : uint16_t { RoomTypeFiveSeats = 0, RoomTypeSixSeats = 1 };

struct LobbyRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct LobbyEditPlace {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct LobbyGeometry {
    static constexpr LobbyRect classCaption{556, 81, 780, 102};
    static constexpr LobbyRect channelLine{556, 81, 780, 102};
    static constexpr LobbyRect countLine{556, 103, 780, 124};
    static constexpr LobbyRect myInfo{589, 5, 784, 77};
    static constexpr LobbyRect avatar{593, 8, 648, 72};
    static constexpr LobbyRect idLine{655, 6, 783, 17};
    static constexpr int32_t infoLineLeft = 655;
    static constexpr int32_t infoLineRight = 783;
    static constexpr int32_t infoLineTop = 22;
    static constexpr int32_t infoLineStep = 14;
    static constexpr LobbyRect badge{659, 10, 674, 25};
    static constexpr LobbyRect fiveSeatChoice{307, 312, 367, 324};
    static constexpr LobbyRect sixSeatChoice{418, 312, 478, 324};
    static constexpr LobbyEditPlace chatEdit{16, 549, 486, 13};
    static constexpr LobbyEditPlace titleEdit{273, 255, 244, 16};
    static constexpr LobbyEditPlace newPasswordEdit{453, 283, 64, 16};
    static constexpr LobbyEditPlace secretPasswordEdit{371, 298, 64, 16};
};

// What the layout button changes.
struct LobbyLayout {
    const char* boardFile;
    LobbyRect chatPane;
    LobbyRect chatScroll;
    int32_t chatScrollFrame;
    int32_t roomRows;
    LobbyRect roomScroll;
    int32_t roomScrollFrame;
};
const LobbyLayout& lobbyNormalLayout();
const LobbyLayout& lobbyWideLayout();

// Frames of "Sprite\loby.spr".
enum : int32_t {
    LobbyFrameMakeForm = 0,
    LobbyFramePasswordForm = 1,
    LobbyFrameQuit = 2,
    LobbyFrameBack = 4,
    LobbyFrameUserInfo = 6,
    LobbyFrameInviteOn = 9,
    LobbyFrameInviteOff = 12,
    LobbyFrameInviteMarkOn = 8,
    LobbyFrameInviteMarkOff = 11,
    LobbyFramePrivateChat = 14,
    LobbyFrameRoomTypeMark = 16,
    LobbyFrameWhisperMarkOn = 17,
    LobbyFrameWhisperOn = 18,
    LobbyFrameWhisperMarkOff = 20,
    LobbyFrameWhisperOff = 21,
    LobbyFrameToWide = 23,
    LobbyFrameToNormal = 25,
    LobbyFrameTabAll = 27,
    LobbyFrameTabWaiting = 29,
    LobbyFrameTabAllMark = 31,
    LobbyFrameTabWaitingMark = 32,
};

// The screen's record, from the screen pool.
struct LobbyScreen {
    BoardImage board;
    SpriteSet sprite;
    SpriteButton quit;
    SpriteButton back;
    SpriteButton userInfo;
    SpriteButton privateChat;
    SpriteButton capture;
    SpriteButton whisperOn;   // shown while whispers are accepted
    SpriteButton whisperOff;  // shown while they are refused
    SpriteButton inviteOn;
    SpriteButton inviteOff;
    SpriteButton toWide;      // shown in the normal layout
    SpriteButton toNormal;    // shown in the wide layout
    SpriteButton tabAll;      // shown while only waiting users are listed
    SpriteButton tabWaiting;  // shown while all users are listed
    char chatText[lobbyTextSize];
    char titleText[lobbyTextSize];
    char newPasswordText[lobbyTextSize];
    char secretPasswordText[lobbyTextSize];
    EditBox chatEdit;
    EditBox titleEdit;
    EditBox newPasswordEdit;
    EditBox secretPasswordEdit;
    uint16_t roomType;  // the variant's room choice of the room being made or joined
};

// A room size on the make-room form: the box clicked to choose it and the
// seats of the room made.
struct RoomChoice {
    LobbyRect box;
    uint16_t seats;
};
constexpr std::size_t roomChoiceMax = 3;

// A client's waiting room: the framework's screen with its own pages, room
// sizes, answers to the server's results and notices, and the places and
// frames of its fields and buttons. The framework's (poker) values are the
// defaults.
struct LobbyVariant {
    const ScreenPage* pages = nullptr;  // the quit question (page 3) takes the profile's text
    std::size_t pageCount = 0;
    // The make-room form's height in frame cells.
    int32_t makeFormRows = 8;
    // The question that shows an invitation.
    uint32_t invitationPage = LobbyPageInvitation;
    // A refused MsgRoomEnterResult (by result) -> page; popupNoPage shows
    // nothing. Results 0 and 2 enter the room; larger ones show nothing.
    std::array<uint32_t, 9> refusalPages{popupNoPage,          LobbyPageRoomFull,     popupNoPage,
                                         LobbyPageCannotMake,  LobbyPageSecretLimit,  LobbyPageCannotEnter,
                                         LobbyPageWrongPassword, LobbyPageExpelledRoom, LobbyPageTooRich};
    // MsgLobbyNotice 0 (no money) and 1 (put out of a room) -> page.
    std::array<uint32_t, 2> noticePages{LobbyPageNoMoney, LobbyPageExpelled};

    // The room sizes of the make-room form (none: every room has the one
    // size, and MsgRoomMake carries no seats), the one chosen when the
    // form opens and where its check mark sits in the chosen box.
    std::array<RoomChoice, roomChoiceMax> roomChoices{
        {{LobbyGeometry::fiveSeatChoice, 5}, {LobbyGeometry::sixSeatChoice, 6}, {}}};
    std::size_t roomChoiceCount = 2;
    uint16_t firstRoomChoice = RoomTypeFiveSeats;
    int32_t roomChoiceMarkX = 5;
    int32_t roomChoiceMarkY = 5;

    // The EDIT controls.
    LobbyEditPlace chatEdit = LobbyGeometry::chatEdit;
    LobbyEditPlace titleEdit = LobbyGeometry::titleEdit;
    LobbyEditPlace newPasswordEdit = LobbyGeometry::newPasswordEdit;
    LobbyEditPlace secretPasswordEdit = LobbyGeometry::secretPasswordEdit;
    // Frames of "Sprite\loby.spr" that the clients number differently.
    int32_t whisperOnFrame = LobbyFrameWhisperOn;
    int32_t whisperOffFrame = LobbyFrameWhisperOff;
    int32_t whisperMarkOnFrame = LobbyFrameWhisperMarkOn;
    int32_t whisperMarkOffFrame = LobbyFrameWhisperMarkOff;
    int32_t toWideFrame = LobbyFrameToWide;
    int32_t toNormalFrame = LobbyFrameToNormal;
    int32_t tabAllFrame = LobbyFrameTabAll;
    int32_t tabWaitingFrame = LobbyFrameTabWaiting;
    int32_t tabAllMarkFrame = LobbyFrameTabAllMark;
    int32_t tabWaitingMarkFrame = LobbyFrameTabWaitingMark;
    // The layout button and what the two layouts change.
    LobbyRect layoutButton{513, 548, 526, 561};
    const LobbyLayout* normalLayout = &lobbyNormalLayout();
    const LobbyLayout* wideLayout = &lobbyWideLayout();
};
const LobbyVariant& frameworkLobbyVariant();

// The secondary windows, the capture and the room screens that the waiting
// room reaches; each client sets them, and an unset one does nothing (an
// unset query answers "no").
struct LobbyLinks {
    // User information window.
    std::function<void()> userInfoOpenOwn;
    // The ID and level a request is made for, kept in the window's record
    // (which then names no seat of a room), and the ID read back.
    std::function<void(const char*, uint16_t)> userInfoRequested;
    std::function<const char*()> userInfoRequestedId;
    // The reply shown with the requested ID and level.
    std::function<void(const UserInfoReply&)> userInfoShowReply;
    std::function<bool()> userInfoWindowExists;
    // On every entry: the expel offer off, the 1:1-chat offer on, a repaint.
    std::function<void()> userInfoOnLobbyEnter;
    std::function<void(uint16_t, uint16_t, uint16_t, uint16_t)> showFindUserReply;
    // Game lobby window.
    std::function<void()> gameLobbyClose;
    // 1:1 chat window.
    std::function<bool()> sayWindowExists;
    std::function<void()> sayWindowOpen;
    std::function<void(const char*)> sayWindowSetPartner;
    std::function<void(const ChatNotice&, const char*)> sayWindowAddChatLine;  // a named line, the arrow
    // A line in a colour, with an icon frame or textViewNoIcon.
    std::function<void(const char*, ChatColour, uint16_t)> sayWindowAddLine;
    // The screen capture: the player's ID and the board file.
    std::function<void(const char*, const char*)> captureScreen;
    // The room screen state of a room type (five-seat, six-seat); unset:
    // the poker client's states 3 and 2.
    std::function<uint32_t(uint16_t)> roomState;
};

struct LobbyContext {
    const LobbyVariant* variant = &frameworkLobbyVariant();
    LobbyScreen* screen = nullptr;
    LobbyLinks links;
};

LobbyContext& lobbyContext();
// The variant the screen runs with.
inline const LobbyVariant& lobbyVariant() { return *lobbyContext().variant; }
// The room choice with that many seats (the room joined or accepted), else 0.
uint16_t lobbyRoomChoiceOf(const LobbyVariant& variant, int32_t seats);
class ScopedLobbyContext {
public:
    ScopedLobbyContext();
    ~ScopedLobbyContext();
    ScopedLobbyContext(const ScopedLobbyContext&) = delete;
    ScopedLobbyContext& operator=(const ScopedLobbyContext&) = delete;
    LobbyContext* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<LobbyContext> mine_;
    LobbyContext* earlier_;
};

// ---- screen (lobby_screen.cpp) ----

// Sub-state 0 first entry, 1 back from a room, 2 run; entry and run share
// the tick. A failed build or another sub-state leaves to the quit state.
int lobbyScreenStep();
int lobbyScreenInit();
int lobbyScreenEnter();
int lobbyScreenReenter();
int lobbyScreenRun();
// To the quit state; the EDIT controls go when the screen was running.
void lobbyLeaveToQuit();
// Destroys the four EDIT controls.
void lobbyDestroyEdits();
// Rebuilds the waiting-user list from the channel's users in no room,
// keeping the selected row (when it is still used) and the top row.
void lobbyCopyWaitingUsers();
// The list the screen shows now.
ListView& lobbyShownList();
void lobbyOnMouseMove();
// The hand cursor over the own panel, a chat name or a seated face; 1 when
// it set the hand.
int lobbySetCursor();
void lobbySetCursorHook();
// Adds the variant's pages; 1 when all were added.
int lobbyAddPages(Popup& popup, const LobbyVariant& variant);
// True while no page is up (the hidden page or none).
bool lobbyNoPage();
// Hides the page that is up.
void lobbyHidePopup();

// ---- drawing (lobby_draw.cpp) ----
int lobbyScreenDraw();
void lobbyDrawLists();
void lobbyDrawMyInfo();

// ---- messages (lobby_messages.cpp) ----
void lobbyHandleMessages();

// ---- input (lobby_click.cpp) ----
void lobbyOnClick();
// The layout switch: 1 when the new board was loaded and the layout changed.
int lobbySwitchLayout(bool wide);
// The information request for a row of the channel's user list.
void lobbyRequestUserInfo(const ListView& list, int32_t row);
// The one place the capture is asked for (button and F5).
void lobbyCaptureScreen();

// ---- requests (lobby_requests.cpp) ----
// Each builds the message in the send buffer and flushes it.
void sendRoomJoin(uint16_t room);
void sendSecretRoomJoin(uint16_t room, const char* password);
void sendRoomMake(uint16_t room, uint16_t seats, const char* title, const char* password);
// MsgRoomMake without seats, for a variant without room choices.
void sendRoomMakeFixedSeats(uint16_t room, const char* title, const char* password);
void sendLobbyLeave();
void sendUserInfoRequest(uint16_t kind, uint16_t target);
void sendInvitationAccept(uint16_t room);
void sendInviteAcceptSet(uint16_t value);
void sendWhisperAcceptSet(uint16_t value);
void sendLobbyDisconnect();
// MsgChatSend of any kind; the text (NUL-terminated) is sent without its NUL.
void sendChatLine(uint16_t kind, uint16_t target, const char* text);
// A private line to a user (the 1:1 chat window); no checks, no guard.
void sendSayLine(uint16_t target, const char* text);
// The flood guard: 1 when a line may go now.
int chatGuardPasses(uint32_t now, uint32_t lastTime, const char* lastText, const char* text);

} // namespace fw2d
