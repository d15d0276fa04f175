// The waiting room of a whole client against the fake game server on
// loopback: entry from the channel screen, the lists and the chat, chat
// lines with their padding and the flood guard, making and joining rooms
// with the exact request bytes, the enter results, secret rooms,
// invitations, the accept switches, the layout and tab switches, user
// information, system texts, unknown codes, the way back to the channel
// screen and the quit question.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/queued_replies.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/window/inject.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace fw2d {
namespace {

// The poker base profile with three step functions replaced, so login, channel and lobby run their
// real screens. Other states keep what the base gives them, which is why tests that leave the
// lobby check the state number reached and not the screen behind it.
ClientProfile lobbyProfile()
{
    ClientProfile p = pokerBaseProfile();
    p.steps[p.states.login] = loginScreenStep;
    p.steps[p.states.channel] = channelScreenStep;
    p.steps[p.states.lobby] = lobbyScreenStep;
    return p;
}

// Slot 0 open (2 of 6), slot 1 free, slot 2 secret (1 of 5), slot 3 full (5 of 5), slot 4 open (1 of 5).
const std::vector<peer::RoomEntry> kRooms = {
    {6, 2, 0, "open"}, {6, 0, 0, ""}, {5, 1, 1, "secret"}, {5, 5, 0, "full"}, {5, 1, 0, "five"},
};
// The player (1), two waiting users and one in room 1 (index 0).
const std::vector<peer::LobbyUser> kUsers = {
    {1, "tester", 3, 0xFF, 4, 1, 1, 100, 100},
    {2, "alpha", 2, 0xFF, 2, 1, 1, 100, 100},
    {3, "bravo", 5, 0, 3, 2, 2, 100, 100},
    {4, "charlie", 1, 0xFF, 1, 1, 3, 100, 100},
};

// Screen points.
constexpr int kRoomX0 = 15;
constexpr int kRoomY0 = 90;
// Rooms lie in two columns, 257 pixels apart, and fill row by row, 64 pixels per row. Slot 3 is
// column 1 of row 1: left 15 + 257 = 272, top 90 + 64 = 154. Tests add offsets to these corners to
// hit a spot inside the slot.
int roomLeft(int slot) { return kRoomX0 + 257 * (slot % 2); }
int roomTop(int slot) { return kRoomY0 + 64 * (slot / 2); }
// Rows start at 165 and are 18 pixels high; the 6 puts the point inside the row. Position 1 gives
// 165 + 18 + 6 = 189.
int userRowY(int position) { return 165 + 18 * position + 6; }

// Fixture with one client and its server per test. The three scoped contexts are declared before
// the driver, so they are built first and destroyed after it: members go in reverse order, and the
// client must not outlive the contexts its screens use.
struct LobbyTest : ::testing::Test {
    ScopedLoginContext login;
    ScopedChannelContext channel;
    ScopedLobbyContext lobby;
    std::unique_ptr<ClientDriver> d;
    // What the server answers to room requests.
    std::shared_ptr<std::atomic<int>> enterAnswer = std::make_shared<std::atomic<int>>(RoomEnterRefused);
    // Replies a test lines up for a request code. They go out when the client next sends that
    // code, and one request releases all that wait for it: the invitation test pushes two and
    // sends a single chat line.
    std::shared_ptr<peer::QueuedReplies> queued = std::make_shared<peer::QueuedReplies>();

    // Builds the client and gives the server its answers, but does not start anything; enter()
    // does that. A test can therefore set enterAnswer, the lobby links or queued replies first and
    // have them in place from the first message on.
    void SetUp() override
    {
        d = std::make_unique<ClientDriver>(lobbyProfile());
        peer::GameServer& s = d->server();
        s.ignore(MsgKeepAlive);
        s.ignore(MsgClientStamp);
        s.ignore(MsgWhisperAcceptSet);
        s.ignore(MsgInviteAcceptSet);
        auto q = queued;
        // Chat lines and information requests are answered from the queue, so a test makes the
        // server speak by pushing a message and then sending a chat line. The handlers share
        // ownership of the queue through the copied pointer.
        for (uint16_t code : {MsgChatSend, MsgUserInfoRequest})
            peer::QueuedReplies::answer(s, q, code);
        s.ignore(MsgDisconnect);
        // Login is answered with the acceptance and the channel list together, which carries the
        // client to the channel screen. The id is also that of the first entry in kUsers, the row
        // the user information test clicks as the player's own.
        s.handle(MsgLoginRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
            peer::AcceptedPlayer p;
            p.userId = "tester";
            out.send(peer::loginAccepted(p));
            out.send(peer::channelList({{0, 1, 2, 30}}, {3, 4}));
        });
        // The order matters. The chat notice carries user number 2 and no name, so the user list
        // has to arrive before it for the line to read "alpha". Being last, the notice also tells
        // enter() that the lists before it have been handled.
        s.handle(MsgChannelEnter, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(ChannelEntered));
            out.send(peer::roomList(kRooms));
            out.send(peer::lobbyUserList(kUsers));
            out.send(peer::chatNoticeTagged(ChatNoticePublic, 2, "guild", 9, "hello"));
        });
        auto answer = enterAnswer;
        // Joining, joining a secret room, making a room and accepting an invitation share one
        // answer. It is loaded when the request arrives, so a test can change enterAnswer between
        // two requests without installing a new handler.
        for (uint16_t code : {MsgRoomJoin, MsgSecretRoomJoin, MsgRoomMake, MsgInvitationAccept})
            s.handle(code, [answer](const peer::RecordedMessage&, peer::Replies& out) {
                out.send(peer::roomEnterResult(static_cast<uint16_t>(answer->load())));
            });
        // Leaving the lobby brings the same channel list as the login, so the channel screen can
        // be entered a second time at the same button.
        s.handle(MsgLobbyLeave, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelList({{0, 1, 2, 30}}, {3, 4}));
        });
    }

    // Logs in, enters the first sub-channel and waits for the lists.
    void enter()
    {
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        // State 4 is the channel screen. Waiting for its page to be gone as well keeps the
        // following click from landing while a page is still up.
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u && d->popupPage() == ChannelPageNone; }));
        d->click(ChannelGeometry::enterLeft + 5, ChannelGeometry::enterTop + 5);
        // State 5 is the lobby. The state alone is not enough, since the lists come in as separate
        // messages; the full user count and the first chat line show that they are filled.
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == 5u && appResources().channelUserList.usedRows == int(kUsers.size()) &&
                   appResources().lobbyChat.lineCount > 0;
        }));
        // The login counts as the last chat line for the flood guard.
        d->tick(int(chatRepeatGuardMs / tickIntervalMs) + 1);
    }
    LobbyScreen& screen() const { return *lobbyContext().screen; }
    Resources& res() const { return appResources(); }
    // Returns the messages of one code received so far, oldest first. The result is counted from
    // the start of the test, so the second chat line is at index 1.
    std::vector<peer::RecordedMessage> sent(uint16_t code) const
    {
        return d->server().received(code);
    }
    // Ticks the client until the server holds n messages of this code. The number is a total for
    // the test and not the count since the last call, so loops pass i + 1 or the earlier size plus
    // one.
    bool serverSaw(uint16_t code, size_t n)
    {
        return tickUntilReceived(*d, code, n);
    }
    // The first button of the current page (pages whose first button has no key).
    void pressFirstButton()
    {
        // The position comes from the page itself, so the helper follows any page that is up. The
        // assertion returns from this helper before a missing page would be dereferenced.
        const PopupPage* page = popupFindPage(mainPopup(), mainPopup().currentKey);
        ASSERT_NE(page, nullptr);
        d->click(page->buttonA.left + 2, page->buttonA.top + 2);
    }
    // Replaces the whole text of the control at once, without key presses, so whatever stood
    // there, such as a default title, is gone.
    void type(const EditBox& box, const std::string& text) { plat::setWindowText(box.window, text); }
    // Types a line and presses Return. The flood guard still applies: a line sent too soon stays
    // in the control and reaches no server, and replies queued for it then stay queued too. Tests
    // that use this as a trigger vary the text or let time pass first.
    void sendChat(const std::string& text)
    {
        type(screen().chatEdit, text);
        d->keyDown(plat::VK_RETURN);
    }
    // Builds the six bytes that open a message: two fixed bytes, the length and the code, both low
    // byte first. The length covers the header too: a chat line "hi" has 6 + 4 + 2 = 12 bytes, so
    // it starts 1F 2F 0C 00.
    std::vector<uint8_t> header(uint16_t length, uint16_t code)
    {
        return {uint8_t(0x1F), uint8_t(0x2F), uint8_t(length), uint8_t(length >> 8), uint8_t(code), uint8_t(code >> 8)};
    }
};

TEST_F(LobbyTest, EntryFillsTheListsSeatsUsersAndShowsTheChat)
{
    enter();
    EXPECT_EQ(screenSubStates().lobby, 2u);
    EXPECT_EQ(d->popupPage(), LobbyPageNone);
    RoomList& rooms = res().roomList;
    EXPECT_EQ(rooms.slots[0].players, 2);
    EXPECT_EQ(rooms.slots[1].players, 0);
    EXPECT_EQ(rooms.slots[2].secret, 1u);
    EXPECT_EQ(rooms.slots[2].capacity, 5);
    EXPECT_STREQ(rooms.slots[3].title, "full");
    // bravo sits in room 1.
    EXPECT_EQ(rooms.slots[0].userNumber[0], 3);
    ListView& users = res().channelUserList;
    // The place column shows the room index plus one: bravo's index 0 reads as room 1. The place
    // 0xFF, which alpha has, reads as the waiting room.
    EXPECT_STREQ(listViewGetText(users, UserColumnPlace, 2), plat::cp949("1 번방").c_str());
    EXPECT_STREQ(listViewGetText(users, UserColumnPlace, 1), plat::cp949("대기실").c_str());
    TextView& chat = res().lobbyChat;
    ASSERT_EQ(chat.lineCount, 1);
    EXPECT_STREQ(textViewSlotText(chat, chat.oldest), "alpha[guild] : hello");
}

TEST_F(LobbyTest, ChatLinesArePaddedToAnEvenLengthAndGuardedAgainstFloods)
{
    enter();
    sendChat("hi");
    ASSERT_TRUE(serverSaw(MsgChatSend, 1));
    std::vector<uint8_t> two = header(12, MsgChatSend);
    // Four zero bytes stand between header and text. Two characters are already even, so nothing
    // is added: 6 + 4 + 2 = 12.
    two.insert(two.end(), {0, 0, 0, 0, 'h', 'i'});
    EXPECT_EQ(sent(MsgChatSend)[0].bytes, two);
    char left[32];
    // A line that was sent is cleared from the control; below, the held-back line leaves its two
    // characters there. The length tells the two outcomes apart on the client side.
    EXPECT_EQ(editGetText(screen().chatEdit, left, sizeof left), 0u);

    sendChat("hi");  // the same line at once stays in the control
    d->tick(3);
    EXPECT_EQ(sent(MsgChatSend).size(), 1u);
    EXPECT_EQ(editGetText(screen().chatEdit, left, sizeof left), 2u);

    d->tick(int(chatOtherGuardMs / tickIntervalMs) + 1);  // another line after a second goes
    sendChat("abc");
    ASSERT_TRUE(serverSaw(MsgChatSend, 2));
    std::vector<uint8_t> three = header(14, MsgChatSend);
    // Three characters get one zero byte to make the length even: 6 + 4 + 3 + 1 = 14.
    three.insert(three.end(), {0, 0, 0, 0, 'a', 'b', 'c', 0});
    EXPECT_EQ(sent(MsgChatSend)[1].bytes, three);

    sendChat("abc");  // the same line within two seconds
    d->tick(int(chatOtherGuardMs / tickIntervalMs) + 1);
    sendChat("abc");
    d->tick(3);
    EXPECT_EQ(sent(MsgChatSend).size(), 2u);
    // The second wait brings the total past two seconds since "abc" was sent, though the refused
    // attempt is just over one second old. The line goes out, so a refused attempt does not
    // restart the guard.
    d->tick(int(chatOtherGuardMs / tickIntervalMs) + 1);
    sendChat("abc");
    EXPECT_TRUE(serverSaw(MsgChatSend, 3));
}

TEST_F(LobbyTest, MakingARoomSendsTheDefaultOrCutTitleAndThePassword)
{
    // A refusal keeps the client in the lobby, so one test can go through the form several times.
    enterAnswer->store(RoomMakeRefused);
    enter();
    struct Case {
        std::string title;
        std::string password;
        bool sixSeats;
        std::string sentTitle;
        std::string sentPassword;
    };
    // An empty title is sent as the default one. Titles are cut to 31 bytes and passwords to 9, so
    // 40 letters become 31 and "abcdefghijkl" becomes "abcdefghi". In the last case 30 letters and
    // a two-byte character make 32 bytes; a cut at 31 would split the character, so 30 are left.
    const std::vector<Case> cases = {
        {"", "", false, plat::cp949("매너게임 한판!"), ""},
        {std::string(40, 't'), "abcdefghijkl", true, std::string(31, 't'), "abcdefghi"},
        // A double-byte character across the title's end is left out whole.
        {std::string(30, 'k') + plat::cp949("한"), "pw", false, std::string(30, 'k'), "pw"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Slot 1 has no players, and a click on a free slot opens the form for making a room
        // there. That slot index is what the request carries as its room.
        d->click(roomLeft(1) + 100, roomTop(1) + 35);
        ASSERT_EQ(d->popupPage(), LobbyPageMakeRoom) << i;
        char shown[64];
        editGetText(screen().titleEdit, shown, sizeof shown);
        // Checked on every pass: the form opens with the default title again, whatever was typed
        // the time before.
        EXPECT_EQ(std::string(shown), plat::cp949("매너게임 한판!"));
        if (i == 0) {
            // The title takes the keys with all its text selected: typing replaces it.
            d->tick();  // the page's controls are shown
            EXPECT_EQ(plat::getFocus(), screen().titleEdit.window);
            // The injected key is a plain key press without shift, hence the small "x". Had the
            // text not been selected, the letter would have joined the default title instead of
            // replacing it.
            ASSERT_TRUE(plat::injectKey(screen().titleEdit.window, 'X'));
            editGetText(screen().titleEdit, shown, sizeof shown);
            EXPECT_EQ(std::string(shown), "x");
        }
        type(screen().titleEdit, c.title);
        type(screen().newPasswordEdit, c.password);
        if (c.sixSeats)
            d->click(LobbyGeometry::sixSeatChoice.left + 3, LobbyGeometry::sixSeatChoice.top + 3);
        d->keyDown(plat::VK_RETURN);
        ASSERT_TRUE(serverSaw(MsgRoomMake, i + 1)) << i;
        std::vector<uint8_t> want = header(RoomMakeLayout::length, MsgRoomMake);
        // The rest of the message is filled with zeros, so comparing all bytes also proves that
        // nothing is left behind a short title or password.
        want.resize(RoomMakeLayout::length, 0);
        want[RoomMakeLayout::room] = 1;
        // Five seats is the form's preset: cases that do not click the six-seat choice expect 5.
        want[RoomMakeLayout::seats] = c.sixSeats ? 6 : 5;
        std::copy(c.sentTitle.begin(), c.sentTitle.end(), want.begin() + RoomMakeLayout::title);
        std::copy(c.sentPassword.begin(), c.sentPassword.end(), want.begin() + RoomMakeLayout::password);
        EXPECT_EQ(sent(MsgRoomMake)[i].bytes, want) << i;
        ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageCannotMake; })) << i;
        d->keyDown(plat::VK_ESCAPE);
        EXPECT_EQ(d->popupPage(), LobbyPageNone);
    }
}

TEST_F(LobbyTest, EnterResultsShowTheirPagesAndAnEntryStartsTheRoomOfTheJoinedType)
{
    struct Case {
        uint16_t result;
        uint32_t page;  // popupNoPage: the room screen
    };
    // The page depends on the result code and not on the request: even the refusal to make a room
    // is shown after a join.
    const Case cases[] = {
        {RoomEnterFull, LobbyPageRoomFull},         {RoomMakeRefused, LobbyPageCannotMake},
        {RoomSecretLimit, LobbyPageSecretLimit},    {RoomEnterRefused, LobbyPageCannotEnter},
        {RoomWrongPassword, LobbyPageWrongPassword}, {RoomExpelledBefore, LobbyPageExpelledRoom},
        {RoomTooRich, LobbyPageTooRich},
    };
    enter();
    for (const Case& c : cases) {
        enterAnswer->store(c.result);
        size_t before = sent(MsgRoomJoin).size();
        d->click(roomLeft(0) + 200, roomTop(0) + 35);  // the open six-seat room
        // The wait page is up before the answer is looked for; the answer then replaces it with
        // the page of the result.
        EXPECT_EQ(d->popupPage(), LobbyPageRoomWait);
        ASSERT_TRUE(serverSaw(MsgRoomJoin, before + 1));
        // Eight bytes in all: the header with code 0x23, then the room index in two bytes, low
        // byte first, here 0.
        EXPECT_EQ(sent(MsgRoomJoin).back().bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x23, 0, 0, 0}));
        ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == c.page; })) << c.result;
        d->keyDown(plat::VK_RETURN);
        EXPECT_EQ(d->popupPage(), LobbyPageNone);
    }
    // A full room takes no click.
    size_t joins = sent(MsgRoomJoin).size();
    d->click(roomLeft(3) + 200, roomTop(3) + 35);
    d->tick(3);
    EXPECT_EQ(sent(MsgRoomJoin).size(), joins);

    // Result 2 enters like 0: the five-seat room (state 3) for a five-seat room.
    enterAnswer->store(RoomEnteredToo);
    // Slot 4 has five seats and one player, so it takes the click, and its capacity leads to state
    // 3.
    d->click(roomLeft(4) + 200, roomTop(4) + 35);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 3u; }));
    EXPECT_EQ(screenSubStates().room, 0u);
    // Leaving for the room also takes the lobby's controls away: the chat control no longer has a
    // window.
    EXPECT_EQ(screen().chatEdit.window, 0u);
}

TEST_F(LobbyTest, ASecretRoomAsksForAPasswordAndAnEmptyOneKeepsThePage)
{
    enterAnswer->store(RoomWrongPassword);
    enter();
    d->click(roomLeft(2) + 200, roomTop(2) + 35);
    ASSERT_EQ(d->popupPage(), LobbyPageSecretPassword);
    // Return with nothing typed: the form stays up and no request leaves.
    d->keyDown(plat::VK_RETURN);
    d->tick(2);
    EXPECT_EQ(d->popupPage(), LobbyPageSecretPassword);
    EXPECT_TRUE(sent(MsgSecretRoomJoin).empty());

    type(screen().secretPasswordEdit, "0123456789ab");
    d->keyDown(plat::VK_RETURN);
    ASSERT_TRUE(serverSaw(MsgSecretRoomJoin, 1));
    std::vector<uint8_t> want = header(SecretRoomJoinLayout::length, MsgSecretRoomJoin);
    // The room index 2 in two bytes, then the password cut to nine characters and a closing zero:
    // of "0123456789ab" the characters 0 to 8 are sent.
    want.insert(want.end(), {2, 0, '0', '1', '2', '3', '4', '5', '6', '7', '8', 0});
    EXPECT_EQ(sent(MsgSecretRoomJoin)[0].bytes, want);
    EXPECT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageWrongPassword; }));
}

// The password form's second button cancels and looks it: it is drawn as the
// make-room form's cancel button, and a click on it closes the form unsent.
TEST_F(LobbyTest, ThePasswordFormsSecondButtonIsTheCancelButtonAndCancels)
{
    enter();
    const PopupPage* form = popupFindPage(mainPopup(), LobbyPageSecretPassword);
    const PopupPage* make = popupFindPage(mainPopup(), LobbyPageMakeRoom);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(form->buttonB.firstFrame, make->buttonB.firstFrame) << "drawn as the cancel button";
    EXPECT_NE(form->buttonB.firstFrame, make->buttonA.firstFrame) << "not as the make-room form's confirm";

    d->click(roomLeft(2) + 200, roomTop(2) + 35);
    ASSERT_EQ(d->popupPage(), LobbyPageSecretPassword);
    type(screen().secretPasswordEdit, "1234");
    d->tick(2);
    // Aims at the middle of the button as the page defines it. A password has been typed by now,
    // so the missing request is due to the button and not to an empty field.
    d->click((form->buttonB.left + form->buttonB.right) / 2, (form->buttonB.top + form->buttonB.bottom) / 2);
    EXPECT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageNone; }));
    d->tick(3);
    EXPECT_TRUE(sent(MsgSecretRoomJoin).empty());
}

TEST_F(LobbyTest, AnInvitationNamesTheRoomAndEscAcceptsIt)
{
    enter();
    // A room index past the slots cannot be answered: ignored.
    queued->push(MsgChatSend, peer::invitation(10));
    queued->push(MsgChatSend, peer::invitation(0));
    // This one line releases both queued invitations. The page that appears belongs to the second,
    // for room index 0.
    sendChat("invite me");
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageInvitation; }))
        << sent(MsgChatSend).size() << " page " << d->popupPage();
    const PopupPage* page = popupFindPage(mainPopup(), LobbyPageInvitation);
    ASSERT_NE(page, nullptr);
    // The number is the room index plus one, and the title "open" comes from the room list, as the
    // invitation was built from an index alone.
    EXPECT_EQ(std::string(popupPageLine(*page, 0)), plat::cp949("1번방'open'에서 "));
    EXPECT_EQ(playerRecord()->invitedRoom, 0);
    d->keyDown(plat::VK_ESCAPE);
    ASSERT_TRUE(serverSaw(MsgInvitationAccept, 1));
    EXPECT_EQ(sent(MsgInvitationAccept)[0].bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x29, 0, 0, 0}));
    // The room type is taken from the invited room's six seats. The server's default answer is a
    // refusal, so this looks at the choice made on accepting and not at a room entered.
    EXPECT_EQ(screen().roomType, RoomTypeSixSeats);
}

TEST_F(LobbyTest, UserInformationIsAskedForAListedUserAndTheReplyGoesToTheWindow)
{
    // The window's record, as the links keep it.
    std::string requestedId;
    uint16_t requestedLevel = 0;
    std::vector<UserInfoReply> shown;
    int ownShown = 0;
    // The links are replaced before enter(), and the lambdas hold references to the locals above,
    // which collect what the screen reports.
    LobbyLinks& links = lobbyContext().links;
    links.userInfoRequested = [&](const char* id, uint16_t level) {
        requestedId = id;
        requestedLevel = level;
    };
    // The returned pointer belongs to requestedId and holds until that string is next changed.
    links.userInfoRequestedId = [&] { return requestedId.c_str(); };
    links.userInfoShowReply = [&](const UserInfoReply& r) { shown.push_back(r); };
    links.userInfoOpenOwn = [&] { ++ownShown; };
    peer::UserInfoEntry info;
    info.age = 30;
    info.name = "Alpha";
    info.money = 10000;  // class 2
    queued->push(MsgUserInfoRequest, peer::userInfoReply(info));
    enter();
    d->click(600, userRowY(0));  // own row: nothing is sent
    // The button at this point acts on the row clicked just before: the player's own row opens the
    // own window, another user's row sends a request.
    d->click(600, 480);
    EXPECT_EQ(ownShown, 1);
    d->click(600, userRowY(1));
    d->click(600, 480);
    EXPECT_EQ(d->popupPage(), LobbyPagePlayerWait);
    ASSERT_TRUE(serverSaw(MsgUserInfoRequest, 1));
    // The user number, 2 for alpha, fills the last two bytes, low byte first, after two zero
    // bytes.
    EXPECT_EQ(sent(MsgUserInfoRequest)[0].bytes, (std::vector<uint8_t>{0x1F, 0x2F, 10, 0, 0x27, 0, 0, 0, 2, 0}));
    ASSERT_TRUE(d->tickUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(requestedId, "alpha");
    EXPECT_EQ(requestedLevel, 2);
    EXPECT_STREQ(shown[0].name, "Alpha");
    // The reply also refreshes the list: 10000 in money puts alpha in class 2, and the row shows
    // that name.
    EXPECT_STREQ(listViewGetText(res().channelUserList, UserColumnClass, 1), levelName(2));
    EXPECT_EQ(d->popupPage(), LobbyPageNone);

    // "No information" may end after the age: the wait page closes, nothing
    // is shown and the messages behind it are handled in the same tick.
    std::vector<uint8_t> noInformation = header(8, MsgUserInfoReply);
    noInformation.insert(noInformation.end(), {0xFF, 0xFF});
    queued->push(MsgUserInfoRequest, noInformation);
    // The departure of user 4 stands right behind the short reply. The row count dropping to three
    // proves that the reply took up exactly its own bytes and did not stop the handling.
    queued->push(MsgUserInfoRequest, peer::userLeft(4));
    d->click(600, userRowY(1));
    d->click(600, 480);
    ASSERT_EQ(d->popupPage(), LobbyPagePlayerWait);
    ASSERT_TRUE(d->tickUntil([&] { return res().channelUserList.usedRows == int(kUsers.size()) - 1; }));
    EXPECT_EQ(d->popupPage(), LobbyPageNone);
    EXPECT_EQ(shown.size(), 1u);

    // A short reply with an age is a message the screen does not know.
    std::vector<uint8_t> cut = header(8, MsgUserInfoReply);
    // Same length as the reply above, but an age of 30 promises fields that do not follow. The
    // value of the age alone decides between "no information" and an unknown message.
    cut.insert(cut.end(), {30, 0});
    queued->push(MsgUserInfoRequest, cut);
    d->click(600, userRowY(1));
    d->click(600, 480);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageConnectionEnded; }));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LobbyTest, TogglesSendTheNewValueAndTabsAndLayoutsSwitch)
{
    enter();
    d->click(580, 515);  // whisper
    d->click(640, 515);  // invitation
    ASSERT_TRUE(serverSaw(MsgInviteAcceptSet, 1));
    ASSERT_TRUE(serverSaw(MsgWhisperAcceptSet, 1));
    // Both switches start on, so the first click sends 0 as the value behind the header. The
    // second whisper click below sends 1.
    EXPECT_EQ(sent(MsgWhisperAcceptSet)[0].bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x2B, 0, 0, 0}));
    EXPECT_EQ(sent(MsgInviteAcceptSet)[0].bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x2A, 0, 0, 0}));
    EXPECT_EQ(playerRecord()->whisperAccept, 0u);
    d->click(580, 515);
    ASSERT_TRUE(serverSaw(MsgWhisperAcceptSet, 2));
    EXPECT_EQ(sent(MsgWhisperAcceptSet)[1].bytes[6], 1);

    // The waiting users only; a user who goes into a room leaves that list.
    d->click(700, 130);
    EXPECT_EQ(playerRecord()->waitingOnly, 1u);
    // Three of the four users wait; bravo sits in a room. When charlie moves to room index 1 the
    // list falls to two and slot 1 gains user number 4.
    EXPECT_EQ(res().waitingUserList.usedRows, 3);
    queued->push(MsgChatSend, peer::userMoved(4, 1));
    sendChat("go");
    ASSERT_TRUE(d->tickUntil([&] { return res().waitingUserList.usedRows == 2; }));
    EXPECT_EQ(res().roomList.slots[1].userNumber[0], 4);
    d->click(600, 130);
    EXPECT_EQ(playerRecord()->waitingOnly, 0u);

    // The line count is kept to show that switching the layout moves the chat without losing
    // lines. The wide layout starts it at 297 instead of 422 and leaves three visible room rows
    // instead of five.
    int lines = res().lobbyChat.lineCount;
    d->click(518, 553);  // to the wide layout
    EXPECT_EQ(playerRecord()->wideLayout, 1u);
    EXPECT_EQ(res().lobbyChat.top, 297);
    EXPECT_EQ(res().roomList.visibleRows, 3);
    EXPECT_EQ(res().lobbyChat.lineCount, lines);
    d->click(518, 553);
    EXPECT_EQ(playerRecord()->wideLayout, 0u);
    EXPECT_EQ(res().lobbyChat.top, 422);
    EXPECT_EQ(res().roomList.visibleRows, 5);
}

TEST_F(LobbyTest, SystemTextsLoseTheirLastByteAndAnUnknownCodeLeavesTheRestForTheNextTick)
{
    enter();
    struct Case {
        std::string text;
        std::string shown;
    };
    // The last byte is dropped, so "abc" shows as "ab". With "x" and a two-byte character this
    // would leave the first half standing alone; that half goes too and "x" remains.
    const std::vector<Case> cases = {
        {"abc", "ab"},
        {"", ""},
        {"100%s %n", "100%s %"},  // never a format
        {"x" + plat::cp949("한"), "x"},  // no half of a character
    };
    for (const Case& c : cases) {
        queued->push(MsgChatSend, peer::chatNotice(ChatNoticeSystemText, c.text));
        // The index in the text makes every trigger line differ from the one before: "sys0",
        // "sys1" and so on.
        sendChat("sys" + std::to_string(&c - cases.data()));
        ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageSystem; }));
        const PopupPage* page = popupFindPage(mainPopup(), LobbyPageSystem);
        // An empty text may leave the page without lines, so the line is read only if there is
        // one, and no line counts as empty.
        EXPECT_EQ(std::string(page->lineCount ? popupPageLine(*page, 0) : ""), c.shown);
        d->keyDown(plat::VK_ESCAPE);
        EXPECT_EQ(d->popupPage(), LobbyPageNone);
        d->tick(int(chatRepeatGuardMs / tickIntervalMs) + 1);
    }

    int lines = res().lobbyChat.lineCount;
    queued->push(MsgChatSend, peer::buildMessage(0x99));
    queued->push(MsgChatSend, peer::chatNoticeTagged(ChatNoticePublic, 4, "", 0, "after"));
    sendChat("unknown");
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == LobbyPageConnectionEnded; }));
    // The message behind the unknown code still arrives. The count grows by exactly one, the
    // server's line: the client does not add its own sent line to the chat.
    EXPECT_TRUE(d->tickUntil([&] { return res().lobbyChat.lineCount == lines + 1; }));
}

TEST_F(LobbyTest, BackLeadsToTheChannelScreenAndQuitAsksFirst)
{
    enter();
    d->click(600, 550);
    ASSERT_EQ(d->popupPage(), LobbyPageBackToChannel);
    pressFirstButton();
    EXPECT_EQ(d->popupPage(), LobbyPageChannelWait);
    ASSERT_TRUE(serverSaw(MsgLobbyLeave, 1));
    // Six bytes are the bare header; the request has no body.
    EXPECT_EQ(sent(MsgLobbyLeave)[0].bytes.size(), 6u);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u && d->popupPage() == ChannelPageNone; }));
    EXPECT_EQ(channelContext().screen->data.groupCount, 1u);

    d->click(ChannelGeometry::enterLeft + 5, ChannelGeometry::enterTop + 5);
    // enter() cannot be used again because it starts the client. Sub-state 2 without a page is the
    // settled lobby, the same state the entry test checks.
    ASSERT_TRUE(d->tickUntil([&] {
        return d->screenState() == 5u && screenSubStates().lobby == 2u && d->popupPage() == LobbyPageNone;
    }));
    d->click(700, 550);
    ASSERT_EQ(d->popupPage(), LobbyPageQuit);
    // Escape takes the question back and the client stays. The page's first button confirms: the
    // state goes to 6 and the server is sent the disconnect message.
    d->keyDown(plat::VK_ESCAPE);
    EXPECT_EQ(d->popupPage(), LobbyPageNone);
    d->click(700, 550);
    pressFirstButton();
    EXPECT_EQ(d->screenState(), 6u);
    EXPECT_TRUE(serverSaw(MsgDisconnect, 1));
}

TEST_F(LobbyTest, F5AsksForTheCaptureWithTheNormalBoard)
{
    std::vector<std::string> boards;
    // Set before the client starts. The link receives the player's id and the board's file name,
    // and the test collects the names to see that one key press asks once.
    lobbyContext().links.captureScreen = [&](const char* id, const char* board) {
        EXPECT_STREQ(id, "tester");
        boards.push_back(board);
    };
    enter();
    d->click(518, 553);  // the wide layout names the normal board too
    d->keyDown(vkF5);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0], lobbyBoardFile);
}

// The hand over the own information, a chat name or a seated face follows
// the window the user works in, whatever the application-active flag said.
TEST_F(LobbyTest, TheHandCursorFollowsTheForegroundWindow)
{
    // The screen reads the pointer where its tick last polled it.
    auto hover = [&](int x, int y) {
        // The first move places the pointer, the tick polls it, and the second move has the cursor
        // chosen with that polled position.
        d->moveMouse(x, y);
        d->tick();
        d->moveMouse(x, y);
    };
    enter();
    const int myInfoX = LobbyGeometry::myInfo.left + 10, myInfoY = LobbyGeometry::myInfo.top + 10;
    d->bringMainWindowToFront();
    // Flag and window are set against each other: the application counts as inactive while its
    // window is in front, and the hand still appears. Below, the flag is on but another window is
    // in front, and the arrow stays.
    plat::broadcastActivateApp(false);
    hover(myInfoX, myInfoY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Hand);
    // A point over none of the things that take the hand, showing that the cursor also changes
    // back.
    hover(300, 560);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);

    plat::broadcastActivateApp(true);
    d->bringOtherWindowToFront();
    hover(myInfoX, myInfoY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);
}

} // namespace
} // namespace fw2d
