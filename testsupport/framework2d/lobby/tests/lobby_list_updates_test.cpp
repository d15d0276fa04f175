// The shared list updates on small lists: counts clamped to the message and
// the lists, free rooms between used ones, rooms and classes out of range,
// users moving between rooms and the waiting room, chat notices with their
// tags, system texts and the flood guard.
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/wire.h"
#include "framework2d/player/player_context.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fw2d {
namespace {

// Feeds lobby messages to the functions that update a room list, a user list and a chat view, then
// reads the resulting slots, rows and lines back. Messages come from the fake server's builders
// or, for layouts whose wire form differs, are put together byte by byte by wireMessage. Most
// cases run on a fixture with ten room slots and six user rows, small enough that a message can
// easily name more than fits. The last group needs no fixture and checks text and timing rules
// alone: place names, system texts and the flood guard.
constexpr int32_t kSlots = 10;
constexpr int32_t kRows = 6;

// GoogleTest builds a new fixture for each test, so slots, rows and chat lines never carry over.
// Within one test they do, and several tests rely on the state their earlier steps left behind.
struct ListUpdatesTest : ::testing::Test {
    WorkPool pool;
    plat::HFONT font = nullptr;
    std::vector<RoomSlot> slots = std::vector<RoomSlot>(kSlots);
    RoomList rooms;
    ListView users;
    TextView chat;

    void SetUp() override
    {
        // The pool and the font must exist before the user list and the chat view, since both are
        // initialised with them.
        poolConstruct(pool);
        ASSERT_EQ(poolCreate(pool, 1 << 20), 1);
        font = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        ASSERT_NE(font, nullptr);
        rooms.layout = &pokerRoomListLayout();
        rooms.slotCount = kSlots;
        rooms.columns = 2;
        // The room list gets a bare pointer into the vector, which must therefore keep its size
        // for the whole test.
        rooms.slots = slots.data();
        roomListClear(rooms);
        ASSERT_EQ(listViewInit(users, ListViewSelect, 9, kRows, 0, 0, 200, 200, 6, font, pool), 1);
        for (int32_t c = 0; c < 9; ++c) {
            // Only id, place and class are text columns. The others are hidden but still hold
            // values: the face number is later read back from one with listViewGetInt.
            bool text = c == UserColumnId || c == UserColumnPlace || c == UserColumnClass;
            ASSERT_EQ(listViewSetColumn(users, c, text ? ListColumnText : ListColumnHidden, nullptr, 0, 100,
                                        c == UserColumnId ? 14 : 16, 0, 0, 0, 0, pool),
                      1);
        }
        textViewReset(chat);
        ASSERT_EQ(textViewInit(chat, 16, 0, 0, 400, 100, font, 5, pool, TextViewNamed | TextViewIcons), 1);
    }
    void TearDown() override
    {
        plat::deleteFont(font);
        poolFree(pool);
    }
    // The reader is built from a pointer and a size. A message built inside the call's argument
    // list lives until that whole expression ends, so passing a temporary here works.
    static MessageReader read(const std::vector<uint8_t>& m) { return MessageReader(m.data(), m.size()); }
    std::string place(int32_t row) const { return listViewGetText(users, UserColumnPlace, row); }
};

TEST_F(ListUpdatesTest, RoomListEntriesFollowEachOtherByTheirOwnSizes)
{
    // The free room in the middle matters: it takes fewer bytes than a used one, so "third" lands
    // in slot 2 only if the step past slot 1 uses the free room's own size.
    std::vector<uint8_t> m = peer::roomList({{6, 2, 0, "first"}, {5, 0, 0, ""}, {5, 1, 1, "third"}});
    lobbyApplyRoomList(rooms, read(m));
    EXPECT_EQ(slots[0].players, 2);
    EXPECT_STREQ(slots[0].title, "first");
    EXPECT_EQ(slots[1].players, 0);
    EXPECT_EQ(slots[1].capacity, 5);
    EXPECT_EQ(slots[2].players, 1);
    EXPECT_EQ(slots[2].secret, 1u);
    EXPECT_EQ(slots[2].capacity, 5);
    EXPECT_STREQ(slots[2].title, "third");
}

TEST_F(ListUpdatesTest, RoomListIsBoundedByTheMessageAndTheSlots)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        int32_t slot;
        int32_t players;
        const char* title;
    };
    std::vector<uint8_t> cut = peer::roomList({{6, 0, 0, ""}, {6, 3, 0, "cut"}}, 2);
    // Ten bytes off the 32-byte title field leave "cut" itself intact. The expected empty title
    // thus shows that the whole entry is dropped, not read as far as it goes.
    cut.resize(cut.size() - 10);  // the used room loses its title's end
    // The length field at offset 2 counts the whole message, so it has to follow the resize.
    fw2d::storeU16(cut.data() + 2, static_cast<uint16_t>(cut.size()));
    std::vector<uint8_t> fullTitle = peer::roomList({{6, 1, 0, ""}});
    // The first title starts at 11: 6 header bytes, a 2-byte room count, then one byte each for
    // capacity, players and the secret flag.
    std::fill(fullTitle.begin() + 11, fullTitle.end(), 'x');  // 32 bytes without a NUL
    std::vector<peer::RoomEntry> many(kSlots + 3, {6, 1, 0, "r"});
    std::vector<uint8_t> tooMany = peer::roomList(many);
    // The count field claims 500 rooms while the bytes hold one, so the count alone cannot be what
    // ends the loop.
    std::vector<uint8_t> overCounted = peer::roomList({{6, 4, 0, "only"}}, 500);
    const std::vector<Case> cases = {
        {"a used room cut short is left out", cut, 1, 0, ""},
        {"a title without NUL is cut to 31 bytes", fullTitle, 0, 1, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"entries past the slots are skipped", tooMany, kSlots - 1, 1, "r"},
        {"a count past the message stops at its end", overCounted, 0, 4, "only"},
    };
    for (const Case& c : cases) {
        // Clearing first keeps a title or player count of the previous case from satisfying this
        // one.
        roomListClear(rooms);
        lobbyApplyRoomList(rooms, read(c.message));
        EXPECT_EQ(slots[c.slot].players, c.players) << c.what;
        EXPECT_STREQ(slots[c.slot].title, c.title) << c.what;
    }
}

TEST_F(ListUpdatesTest, UserListIsClampedAndSeatsUsersInRooms)
{
    std::vector<peer::LobbyUser> list = {
        {7, "waiting", 2, 0xFF, 3, 1, 1, 10, 20},
        {8, "in-room", 4, 9, 5, 2, 2, 11, 21},
        {9, "far-room", 1, 200, 12, 1, 3, 12, 22},  // no such slot, no such class
    };
    roomListSetUsed(rooms, 9, 1);
    roomListSetCapacity(rooms, 9, 6);
    // The message states 40 users but carries three, and three rows are expected. Room indexes are
    // shown plus one: index 9 reads as room 10, index 200 as room 201.
    lobbyApplyUserList(rooms, users, read(peer::lobbyUserList(list, 40)));
    EXPECT_EQ(users.usedRows, 3);
    EXPECT_EQ(place(0), plat::cp949("대기실"));
    EXPECT_EQ(place(1), plat::cp949("10 번방"));
    // Only 255 means the waiting room: a room past the slots is still a room
    // (the user cannot be invited), though nobody is seated in a slot for it.
    EXPECT_EQ(place(2), plat::cp949("201 번방"));
    // The class text follows the fifth value of an entry: 5 gives levelName(5), while 12 has no
    // name and leaves the cell empty, though the user keeps the row.
    EXPECT_STREQ(listViewGetText(users, UserColumnClass, 1), levelName(5));
    EXPECT_STREQ(listViewGetText(users, UserColumnClass, 2), "");
    EXPECT_EQ(listViewGetInt(users, UserColumnFace, 1), 11);
    EXPECT_EQ(slots[9].userNumber[0], 8);
    EXPECT_STREQ(slots[9].userId[0], "in-room");
    for (int32_t slot = 0; slot < kSlots; ++slot)
        for (int32_t seat = 0; seat < roomSeatMax; ++seat)
            EXPECT_NE(slots[slot].userNumber[seat], 9);

    // More users than rows: the rows that exist are filled.
    std::vector<peer::LobbyUser> crowd(kRows + 4, {1, "u", 1, 0xFF, 1, 1, 1, 0, 0});
    // Ten users meet six rows, and the result is 6 even though the first list had already filled
    // three of them.
    EXPECT_EQ(lobbyApplyUserList(rooms, users, read(peer::lobbyUserList(crowd))), kRows);
}

TEST_F(ListUpdatesTest, UsersMoveBetweenRoomsAndTheWaitingRoom)
{
    roomListSetUsed(rooms, 9, 2);
    roomListSetCapacity(rooms, 9, 6);
    lobbyApplyUserList(rooms, users, read(peer::lobbyUserList({{5, "mover", 3, 9, 1, 1, 1, 0, 0}})));
    ASSERT_EQ(slots[9].userNumber[0], 5);

    struct Step {
        std::vector<uint8_t> message;
        int32_t row;
        const char* place;  // UTF-8
    };
    roomListSetUsed(rooms, 2, 1);
    roomListSetCapacity(rooms, 2, 5);
    const std::vector<Step> steps = {
        {peer::userMoved(5, 0xFF), 0, "대기실"},  // from room 10: unseated from index 9
        {peer::userMoved(5, 2), 0, "3 번방"},
        {peer::userMoved(5, kSlots), -1, "3 번방"},  // no such room: nothing changes
        {peer::userMoved(77, 0xFF), -1, "3 번방"},   // no such user
    };
    // The steps build on each other: the user goes from index 9 to the waiting room, then to index
    // 2, and the two refused moves must leave that last place standing.
    for (const Step& s : steps) {
        EXPECT_EQ(lobbyApplyUserMoved(rooms, users, read(s.message)), s.row);
        EXPECT_EQ(place(0), plat::cp949(s.place));
    }
    EXPECT_EQ(slots[9].userNumber[0], roomSeatEmpty);
    // Still seated here after the move to index 10 was refused, so a bad target must be rejected
    // before the user is taken out of the old seat.
    EXPECT_EQ(slots[2].userNumber[0], 5);
}

TEST_F(ListUpdatesTest, UsersEnterLeaveAndChangeClass)
{
    for (int32_t i = 0; i < kRows; ++i)
        EXPECT_EQ(lobbyApplyUserEntered(users, read(peer::userEntered({uint16_t(10 + i), "n", 1, 0xFF, 1}))), i);
    // Users 10 to 15 have filled all six rows, so a seventh is turned away with -1 and replaces
    // nobody.
    EXPECT_EQ(lobbyApplyUserEntered(users, read(peer::userEntered({99, "late", 1, 0xFF, 1}))), -1);
    EXPECT_EQ(place(3), plat::cp949("대기실"));

    EXPECT_EQ(lobbyApplyUserClassChanged(users, read(peer::userClassChanged(12, 8))), 2);
    EXPECT_STREQ(listViewGetText(users, UserColumnClass, 2), levelName(8));
    // User 12 sits in row 2. An unknown class returns -1 and keeps the old text, unlike the user
    // list, where an unknown class leaves the cell blank.
    EXPECT_EQ(lobbyApplyUserClassChanged(users, read(peer::userClassChanged(12, 9))), -1);
    EXPECT_STREQ(listViewGetText(users, UserColumnClass, 2), levelName(8));

    EXPECT_EQ(lobbyApplyUserLeft(users, read(peer::userLeft(12))), 2);
    EXPECT_EQ(lobbyApplyUserLeft(users, read(peer::userLeft(12))), -1);
    EXPECT_EQ(users.usedRows, kRows - 1);
}

TEST_F(ListUpdatesTest, RoomsAreMadeChangedAndEmptied)
{
    lobbyApplyRoomMade(rooms, read(peer::roomMade(4, 5, 1, "made")));
    // The message has no player count; a room just made starts with one player.
    EXPECT_EQ(slots[4].players, 1);
    EXPECT_EQ(slots[4].capacity, 5);
    EXPECT_EQ(slots[4].secret, 1u);
    lobbyApplyRoomChanged(rooms, read(peer::roomChanged(4, 3)));
    EXPECT_EQ(slots[4].players, 3);
    // A count of zero frees the room, which also resets what the message does not mention:
    // capacity goes from 5 back to 6 and the secret flag is cleared.
    lobbyApplyRoomChanged(rooms, read(peer::roomChanged(4, 0)));
    EXPECT_EQ(slots[4].capacity, 6);
    EXPECT_EQ(slots[4].secret, 0u);
    // Rooms past the slots and counts past the seats are ignored.
    lobbyApplyRoomMade(rooms, read(peer::roomMade(kSlots, 5, 1, "nowhere")));
    lobbyApplyRoomChanged(rooms, read(peer::roomChanged(4, 7)));
    EXPECT_EQ(slots[4].players, 0);
}

// A message written out byte by byte: header, then the payload bytes.
std::vector<uint8_t> wireMessage(uint16_t code, std::vector<uint8_t> payload)
{
    // The size field covers the header too, low byte first: a payload of 36 bytes gives 42, stored
    // as 42 and 0.
    std::vector<uint8_t> m(6 + payload.size());
    std::copy(payload.begin(), payload.end(), m.begin() + 6);
    m[0] = 0x1F;
    m[1] = 0x2F;
    m[4] = uint8_t(code);
    m[5] = uint8_t(code >> 8);
    m[2] = uint8_t(m.size());
    m[3] = uint8_t(m.size() >> 8);
    return m;
}

std::vector<uint8_t> titleField(const char* title)
{
    // The field is zero-filled, so a title of up to 31 characters keeps its closing NUL. Longer
    // titles must not be passed.
    std::vector<uint8_t> field(32, 0);
    std::copy(title, title + std::strlen(title), field.begin());
    return field;
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(ListUpdatesTest, ThreeSeatListsReadRoomsWithoutCapacity)
{
    rooms.layout = &goStopRoomListLayout();
    // A free room is its player count alone, a used one 34 bytes; the room
    // behind each starts right after it.
    lobbyApplyRoomList(rooms, read(wireMessage(MsgRoomList, joined({{3, 0, 0}, {2, 1}, titleField("second"), {1, 0},
                                                                     titleField("third")}))));
    // The payload's first two bytes are the count, 3, and the third byte is already room 0. Room 1
    // then takes bytes 9 to 42 of the message and room 2 starts at 43.
    EXPECT_EQ(slots[0].players, 0);
    EXPECT_EQ(slots[1].players, 2);
    EXPECT_EQ(slots[1].secret, 1u);
    EXPECT_STREQ(slots[1].title, "second");
    EXPECT_EQ(slots[2].players, 1);
    EXPECT_EQ(slots[2].secret, 0u);
    EXPECT_STREQ(slots[2].title, "third");

    // MsgRoomMade: secret flag at 8, title at 10, 42 bytes.
    std::vector<uint8_t> made = wireMessage(MsgRoomMade, joined({{7, 0, 1, 0}, titleField("made")}));
    ASSERT_EQ(made.size(), 42u);
    // Two bytes less than the poker form's 44, because this layout sends no capacity.
    EXPECT_EQ(lobbyRoomMadeMinLength(rooms), 42);
    lobbyApplyRoomMade(rooms, read(made));
    EXPECT_EQ(slots[7].players, 1);
    EXPECT_EQ(slots[7].secret, 1u);
    EXPECT_STREQ(slots[7].title, "made");
}

TEST_F(ListUpdatesTest, IconListsReadTheIconFlagsOfUsedRooms)
{
    rooms.layout = &puzzleRoomListLayout();
    // Set to 1 beforehand, so that flags kept by a free room can be told from flags reset to zero.
    slots[0].extraFlag1 = 1;
    slots[0].extraFlag2 = 1;
    // Free rooms are 2 bytes and keep their flags; used rooms 37 bytes.
    lobbyApplyRoomList(rooms, read(wireMessage(MsgRoomList, joined({{2, 0, 6, 0}, {4, 2, 1, 0, 1}, titleField("icons")}))));
    EXPECT_EQ(slots[0].capacity, 6);
    EXPECT_EQ(slots[0].extraFlag1, 1u);
    EXPECT_EQ(slots[0].extraFlag2, 1u);
    EXPECT_EQ(slots[1].capacity, 4);
    EXPECT_EQ(slots[1].players, 2);
    EXPECT_EQ(slots[1].secret, 1u);
    // The used entry reads capacity 4, players 2, secret 1, then the two flags as 0 and 1. Their
    // different values would expose a swapped order.
    EXPECT_EQ(slots[1].extraFlag1, 0u);
    EXPECT_EQ(slots[1].extraFlag2, 1u);
    EXPECT_STREQ(slots[1].title, "icons");
    EXPECT_EQ(lobbyRoomMadeMinLength(rooms), 44) << "the made room keeps the poker form";
}

TEST_F(ListUpdatesTest, IconListsShowANewRoomsIconsAndTakeTheirUpdates)
{
    rooms.layout = &puzzleRoomListLayout();
    // Seven is neither expected result, so both flags must really be written when the room is
    // made, although the message carries no icon values.
    slots[3].extraFlag1 = 7;
    slots[3].extraFlag2 = 7;
    lobbyApplyRoomMade(rooms, read(wireMessage(MsgRoomMade, joined({{3, 0, 4, 0, 0, 0}, titleField("new")}))));
    EXPECT_EQ(slots[3].extraFlag1, 0u);
    EXPECT_EQ(slots[3].extraFlag2, 1u);

    // u16 room at 6, u16 value at 8; a room at or past the slots is ignored.
    EXPECT_TRUE(lobbyApplyRoomExtraFlag(rooms, read(wireMessage(MsgRoomExtraFlag1, {3, 0, 5, 0}))));
    EXPECT_TRUE(lobbyApplyRoomExtraFlag(rooms, read(wireMessage(MsgRoomExtraFlag2, {3, 0, 0, 0}))));
    EXPECT_EQ(slots[3].extraFlag1, 5u);
    EXPECT_EQ(slots[3].extraFlag2, 0u);
    // Room 10 is past the slots, yet the result is true: it tells whether the layout knows the
    // message, not whether a slot changed.
    EXPECT_TRUE(lobbyApplyRoomExtraFlag(rooms, read(wireMessage(MsgRoomExtraFlag1, {uint8_t(kSlots), 0, 9, 0}))));
    for (const RoomSlot& s : slots)
        EXPECT_NE(s.extraFlag1, 9u);

    // A list without icons does not know the messages.
    rooms.layout = &pokerRoomListLayout();
    EXPECT_FALSE(lobbyApplyRoomExtraFlag(rooms, read(wireMessage(MsgRoomExtraFlag1, {3, 0, 8, 0}))));
    EXPECT_EQ(slots[3].extraFlag1, 5u);
}

TEST_F(ListUpdatesTest, ChatNoticesNameTheSenderWithTheGuildTag)
{
    lobbyApplyUserEntered(users, read(peer::userEntered({21, "speaker", 6, 0xFF, 1})));
    struct Case {
        uint16_t rank;
        std::string line;
        ChatColour tag;
    };
    // The tag appears from rank 2 on in these cases, with the nine-letter guild name cut to eight,
    // and rank 9 switches it to the master colour.
    const std::vector<Case> cases = {
        {0, "speaker : hi", chatTagColour},
        {1, "speaker : hi", chatTagColour},
        {2, "speaker[guildnam] : hi", chatTagColour},
        {9, "speaker[guildnam] : hi", chatMasterTagColour},
    };
    for (const Case& c : cases) {
        ChatNotice n;
        lobbyReadChatNotice(users, read(peer::chatNoticeTagged(ChatNoticePublic, 21, "guildname", c.rank, "hi")), n);
        ASSERT_EQ(n.senderRow, 0);
        EXPECT_EQ(n.senderLevel, 6);
        lobbyAddChatLine(chat, n, " : ");
        // The newest line is the one before end in the ring. Adding the capacity first keeps the
        // index from going negative when end is 0.
        EXPECT_EQ(std::string(textViewSlotText(chat, (chat.end + chat.capacity - 1) % chat.capacity)), c.line);
        ChatColour tag = chatTagColourOf(n);
        EXPECT_EQ(tag.red, c.tag.red);
        EXPECT_EQ(tag.green, c.tag.green);
    }
    ChatNotice unknown;
    lobbyReadChatNotice(users, read(peer::chatNoticeTagged(ChatNoticePublic, 22, "", 0, "who")), unknown);
    EXPECT_EQ(unknown.senderRow, -1);
}

TEST_F(ListUpdatesTest, LongChatTextsAreCutOnCharacterBoundaries)
{
    std::string han = plat::cp949("한");
    // The single leading byte puts each two-byte character at an odd offset, so an uncut length is
    // always odd: 1 + 2 * 200 = 401 here.
    std::string text = "a";
    while (text.size() < 400)
        text += han;
    ChatNotice n;
    lobbyReadChatNotice(users, read(peer::chatNotice(ChatNoticeLobbySystemLine, text)), n);
    size_t kept = std::string(n.text).size();
    EXPECT_LE(kept, chatNoticeTextSize - 1);
    EXPECT_EQ((kept - 1) % 2, 0u);  // "a" then whole characters
}

TEST(LobbyRules, PlacesNameTheirRoomNumbers)
{
    struct Case {
        const char* placeUtf8;
        int32_t number;
    };
    // Zero stands for no room. Digits alone are not enough: "7" without the room suffix gives 0 as
    // well.
    const Case cases[] = {{"3 번방", 3}, {"10 번방", 10}, {"대기실", 0}, {"", 0}, {"x1", 0}, {"7", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(roomNumberOfPlace(plat::cp949(c.placeUtf8).c_str()), c.number) << c.placeUtf8;
    char text[placeTextSize];
    formatRoomPlace(text, 9);
    EXPECT_EQ(std::string(text), plat::cp949("10 번방"));
}

// g++ 12's false alarm on a literal + string in the cases' table (see
// platform/compiler/false_alarms.h), which it places at the test's closing brace.
SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
TEST(LobbyRules, SystemTextsLoseTheLastByteOfTheMessage)
{
    struct Case {
        // A std::string rather than a char pointer, so that the case with a NUL inside its four
        // bytes keeps its full length.
        std::string wire;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"abc", "ab"},
        {"", ""},
        {std::string("abc\0", 4), "abc"},  // the dropped byte is the NUL
        {"a" + plat::cp949("한"), "a"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> m = peer::chatNotice(ChatNoticeSystemText, c.wire);
        ChatNotice n;
        ListView none;
        lobbyReadChatNotice(none, MessageReader(m.data(), m.size()), n);
        char out[chatNoticeTextSize];
        // One byte is always dropped, and half a character left by that goes too: "a" plus a
        // two-byte character shrinks from three bytes to two, then to "a".
        chatSystemText(n, out, sizeof out);
        EXPECT_EQ(std::string(out), c.shown);
    }
}
SUITE_GCC_FALSE_ALARM_END

TEST(LobbyRules, TheFloodGuardWaitsLongerForTheSameLine)
{
    struct Case {
        uint32_t since;
        const char* last;
        const char* text;
        int passes;
    };
    const Case cases[] = {
        {1999, "hi", "hi", 0}, {2000, "hi", "hi", 1}, {999, "hi", "ho", 0},
        {1000, "hi", "ho", 1}, {5000, "hi", "", 0},
    };
    for (const Case& c : cases) {
        // Across the clock's wrap as well.
        EXPECT_EQ(chatGuardPasses(100000 + c.since, 100000, c.last, c.text), c.passes);
        // The last time lies 10 before the 32-bit wrap. With since 2000 the clock reads 1990, and
        // the unsigned difference is 2000 again, so the result must match the line above.
        EXPECT_EQ(chatGuardPasses(c.since - 10, 0xFFFFFFF6u, c.last, c.text), c.passes);
    }
}

} // namespace
} // namespace fw2d
