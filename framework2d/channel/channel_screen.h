#pragma once
// The channel screen: after the login the player chooses a channel of a
// group on the left, sees its sub-channels with their user counts and bars on
// the right and enters one that is not full, which leads to the waiting
// room. It also shows the server's system texts and, in the poker client,
// reveals the all-in event prize. The Go-Stop and puzzle clients run it with
// their own variant (pages, no event) and their own state numbers.
#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/login/screen_pages.h"
#include "framework2d/widgets/sprite_button.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace fw2d {

constexpr const char* channelBoardFile = "Image\\channelBoard.img";
constexpr const char* channelSpriteFile = "Sprite\\channel.spr";

// Popup pages of the channel screen.
enum : uint32_t {
    ChannelPageNone = 0,
    ChannelPageReceiving = 1,
    ChannelPageNoAnswer = 2,
    ChannelPageQuit = 3,
    ChannelPageConnectionEnded = 4,
    ChannelPageFull = 5,
    ChannelPageEntering = 6,
    ChannelPageEnterNoAnswer = 7,
    ChannelPageSystem = 8,
    ChannelPageNoChannel = 9,
    ChannelPageEventDraw = 10,
    ChannelPagePrize500 = 12,
    ChannelPageNoPrize = 13,
    ChannelPagePrize100 = 14,
    ChannelPagePrize1000 = 15,
};

constexpr uint32_t channelRefreshGuardMs = 2000;
constexpr uint32_t channelEventRevealMs = 1500;
constexpr uint32_t channelWaitTimeOutMs = 10000;
// System texts shown on page 8.
constexpr std::size_t channelSystemTextMax = 1023;
// Prizes of the all-in event in money units (100 won).
constexpr uint64_t eventPrize500 = 50000;
constexpr uint64_t eventPrize100 = 10000;
constexpr uint64_t eventPrize1000 = 100000;

// Screen geometry.
struct ChannelGeometry {
    static constexpr int32_t listX = 79;
    static constexpr int32_t listY = 104;
    static constexpr int32_t listRight = 315;
    static constexpr int32_t rowStep = 40;
    static constexpr int32_t rowHeight = 40;  // a line's hit height: row 0 is 104-143
    static constexpr int32_t listTextX = listX + 115;
    static constexpr int32_t listTextY = 18;
    static constexpr int32_t panelX = 330;
    static constexpr int32_t panelY = 110;
    static constexpr int32_t panelClassX = 350;
    static constexpr int32_t panelNumberX = 445;
    static constexpr int32_t panelTextY = 116;
    static constexpr int32_t panelCountRight = 619;
    static constexpr int32_t barX = 335;
    static constexpr int32_t barY = 133;
    static constexpr int32_t barStep = 4;
    static constexpr int32_t enterLeft = 629;
    static constexpr int32_t enterRight = 691;
    static constexpr int32_t enterTop = 115;
    static constexpr int32_t enterBottom = 139;
    static constexpr int32_t myInfoLeft = 589;
    static constexpr int32_t myInfoTop = 5;
    static constexpr int32_t myInfoRight = 784;
    static constexpr int32_t myInfoBottom = 77;
    static constexpr int32_t avatarLeft = 593;
    static constexpr int32_t avatarTop = 8;
    static constexpr int32_t avatarRight = 648;
    static constexpr int32_t avatarBottom = 72;
    static constexpr int32_t avatarX = 620;
    static constexpr int32_t avatarY = 58;
    static constexpr int32_t idTop = 6;
    static constexpr int32_t infoRight = 779;
    static constexpr int32_t infoLastRight = 781;
    static constexpr int32_t infoTop = 22;
    static constexpr int32_t infoStep = 14;
    static constexpr int32_t badgeX = 659;
    static constexpr int32_t badgeY = 10;
};

// Frames of "Sprite\channel.spr".
enum : int32_t {
    ChannelFrameRefresh = 0,
    ChannelFrameQuit = 2,
    ChannelFrameSoundOff = 4,
    ChannelFrameSoundOn = 7,
    ChannelFrameEnterPlace = 10,
    ChannelFrameEnter = 11,
    ChannelFrameFullPlace = 13,
    ChannelFrameLineFirst = 14,
    ChannelFrameLine = 15,
    ChannelFrameSelectedFirst = 16,
    ChannelFrameSelected = 17,
    ChannelFrameSelectedLast = 18,
    ChannelFramePanelRow = 19,
    ChannelFrameLineHover = 29,
};

// The screen's record, from the screen pool.
struct ChannelScreen {
    BoardImage board;
    SpriteSet sprite;
    SpriteButton refresh;
    SpriteButton quit;
    SpriteButton soundOff;  // shown while the sound is on
    SpriteButton soundOn;   // shown while the sound is off
    SpriteButton enter[channelSubChannelMax];
    uint32_t refreshTime;   // ms of the last list request
    uint32_t enterAsked;    // 1 once the player asked to enter a sub-channel
    ChannelData data;
};

struct ChannelVariant {
    const ScreenPage* pages = nullptr;  // the quit question (page 3) takes the profile's text
    std::size_t pageCount = 0;
    // The all-in event of the poker client: pages 10 and 12-15.
    bool allInEvent = true;
    // The names of the channel classes wherever the client shows one (this
    // screen, the waiting room's caption, the secondary windows).
    const ChannelClassNames* classNames = &frameworkChannelClassNames();
    // On entry the user information window stops offering the 1:1 chat
    // before the 1:1 chat window closes.
    bool clearsPrivateChatOffer = false;
};

// The framework's (poker) channel screen.
const ChannelVariant& frameworkChannelVariant();
// No event pages; the clients without the event build their variants on it.
const ChannelVariant& noEventChannelVariant();

// The secondary windows the channel screen reaches; each client's windows
// set them, and an unset one does nothing.
struct ChannelLinks {
    // The four values of MsgFindUserReply: status, channel group, channel, room.
    std::function<void(uint16_t, uint16_t, uint16_t, uint16_t)> showFindUserReply;
    // The user information window back to the own information.
    std::function<void()> userInfoShowOwn;
    std::function<void()> sayWindowClose;
    // The user information window's 1:1-chat offer off.
    std::function<void()> userInfoClearPrivateChatOffer;
    // Opens the user information window for a user ID (CP949).
    std::function<void(const char*)> userInfoOpen;
};

struct ChannelContext {
    const ChannelVariant* variant = &frameworkChannelVariant();
    ChannelScreen* screen = nullptr;
    ChannelLinks links;
};

ChannelContext& channelContext();
class ScopedChannelContext {
public:
    ScopedChannelContext();
    ~ScopedChannelContext();
    ScopedChannelContext(const ScopedChannelContext&) = delete;
    ScopedChannelContext& operator=(const ScopedChannelContext&) = delete;
    ChannelContext* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<ChannelContext> mine_;
    ChannelContext* earlier_;
};

void channelSetVariant(const ChannelVariant& variant);

// The screen driver: sub-state 0 channelScreenInit, 1 channelScreenRun; a
// failed build or another sub-state ends with screenLeaveToQuit.
int channelScreenStep();
int channelScreenInit();
// channelScreenDraw, then channelHandleMessages; 1.
int channelScreenRun();
void channelScreenDraw();
void channelDrawList();
void channelDrawMyInfo();
void channelHandleMessages();
void channelOnClick();
// The close hook of the channel and waiting-room screens: the quit question,
// unless it is up already.
void askQuitOnClose();
// The message hook: the hand cursor over the my-info area.
void channelSetCursor();

// Adds the variant's pages (page 3 with the profile's quit question); 1 when
// all were added.
int channelAddPages(Popup& popup, const ChannelVariant& variant);
// True while no page is up (the hidden page or none).
bool channelNoPage();
// Hides the page that is up.
void channelHidePopup();

// Requests the list of a channel (MsgChannelListRequest) and flushes it.
void channelRequestList(uint16_t groupId, uint16_t channel);
// Asks to enter sub-channel d of the selected channel (MsgChannelEnter).
void channelRequestEnter(uint16_t groupId, uint16_t channel, uint16_t subChannel);

} // namespace fw2d
