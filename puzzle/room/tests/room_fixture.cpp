/*
 * Runs the puzzle room's model against a fake peer in place of a server, with the client's real
 * network session, memory pool, popup pages and chat view. Incoming messages are scrambled and
 * pushed through the client's own receive path, while outgoing ones are decoded again from the
 * bytes the peer has recorded. SetUp builds the parts in order of need, and its pool holds the
 * buffers, the records and the sprites until TearDown frees it. A test normally seats the players
 * with enter before it starts a game, then reads the results through sent and chat.
 */
#include "puzzle/room/tests/room_fixture.h"

#include "peers/gameserver/puzzle_room_messages.h"
#include "platform/assetio/asset_writers.h"
#include "platform/compiler/false_alarms.h"

#include <unistd.h>

#include <cstring>

namespace puzzle::testing {
namespace {

// The session settings and deliver must use the same receive key, just as the settings and sent
// must use the same seed; otherwise the messages cannot be read on the other side.
constexpr uint8_t kReceiveKey = 0x5A;
constexpr uint16_t kSendSeed = 0x1234;
// Frames of "Sprite\BeadfallGame.spr" and "Sprite\HexaGame.spr".
constexpr int32_t marbleGameFrames = 221;
constexpr int32_t columnGameFrames = 209;

} // namespace

void RoomTest::SetUp()
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/puzzle-room-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    // The working directory belongs to the whole process, so the earlier one is kept for TearDown
    // to restore.
    earlierFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);  // debug files land here
    shell->profile = &profile;
    shell->screenState = 2;
    shell->subStates.room = 3;
    // The pool comes first because the pages, the packet buffers, the player record, the chat
    // views and the sprites all take their memory from it.
    fw2d::poolConstruct(pool);
    ASSERT_EQ(fw2d::poolCreate(pool, 4u << 20), 1);
    fw2d::Resources& r = shell->resources;
    fw2d::popupConstruct(r.popup);
    ASSERT_EQ(fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool), 1);
    r.popup.mouse = &shell->mainMouse;
    fw2d::NetSession& net = r.net;
    net.settings = {kSendSeed, kReceiveKey, 0xCAFEF00Du};
    fw2d::packetTemplatesInit(net);
    fw2d::netTimersInit(net);
    fw2d::sendBufferInit(net, fw2d::kPacketBufferSize, pool);
    fw2d::receiveBufferInit(net, fw2d::kPacketBufferSize, pool);
    // No connection is made: the peer stands in as the channel and the flag is set by hand, before
    // the packet state is reset for it.
    net.socket.channel = &peer;
    net.socket.connected = 1;
    fw2d::packetResetForConnection(net);
    // Both marks start behind anything sent during the set-up. Decoding begins at streamStart_,
    // while sentBefore_ decides which messages are reported.
    streamStart_ = sentBefore_ = peer.sent().size();

    fw2d::PlayerRecord* p = fw2d::poolAllocArray<fw2d::PlayerRecord>(pool, 1);
    std::strcpy(p->userId, "tester");
    std::strcpy(p->name, "Tester");
    p->level = 7;
    p->sex = 1;
    p->bodyType = 2;
    p->face = 3;
    p->hair = 4;
    p->clothes = 5;
    p->pants = 6;
    p->accessory = 7;
    p->roomNumber = 4;
    fw2d::playerSetMoney(*p, 100000);
    player->record = p;

    font = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
    r.fonts.normal12 = font;
    fw2d::textViewReset(r.lobbyChat);
    ASSERT_EQ(fw2d::textViewInit(r.lobbyChat, 60, 0, 0, 400, 200, font, 0, pool, fw2d::TextViewNamed), 1);

    context->variant = variant;
    int32_t failed = 0;
    ASSERT_EQ(puzzleRoomTakeRecords(pool, &failed), 1);
    fw2d::TextView& view = context->screen->chatView;
    ASSERT_EQ(fw2d::textViewInit(view, 300, 33, 311, 178, 533, font, 5, pool,
                                 fw2d::TextViewNamed | fw2d::TextViewIcons),
              1);
    puzzleRoomModelInit();
    ASSERT_EQ(puzzleRoomAddPages(r.popup, *variant), 1);
    // The generated set has as many frames as the chosen client's game sprite file, so the frame
    // numbers that the room draws exist here too.
    const std::vector<uint8_t> sprite =
        assets::encodeBlockSprite(variant == &hexaVariant() ? columnGameFrames : marbleGameFrames, 2, 2);
    ASSERT_EQ(fw2d::spriteSetLoadBytes(context->screen->gameSprites, sprite.data(), sprite.size(), pool), 1);
}

// The peer is detached before the pool goes, and the folder is left before it is deleted.
void RoomTest::TearDown()
{
    shell->resources.net.socket.channel = nullptr;
    if (font)
        plat::deleteFont(font);
    fw2d::poolFree(pool);
    // The folder is empty only if mkdtemp failed, and then the working directory was never
    // changed.
    if (folder.empty())
        return;
    // A sprite debug file left in the folder fails the test, so this check has to run before the
    // folder is removed.
    for (const char* file : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
    std::filesystem::current_path(earlierFolder);
    std::filesystem::remove_all(folder);
    folder.clear();
}

void RoomTest::deliver(const std::vector<uint8_t>& plain)
{
    // The scrambling works in place, so it is done on a copy and the caller's bytes stay plain.
    std::vector<uint8_t> wire = plain;
    fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
    peer.deliver(wire);
    fw2d::packetOnReadable(shell->resources.net);
}

// Seats the given others around the own player, who is also the master. Their values follow from
// the seat: seat 2 becomes "p2", named "P2", with level 3 and money 1002.
void RoomTest::enter(std::initializer_list<uint16_t> others, uint16_t ownSeat)
{
    std::vector<peer::PuzzlePlayer> players;
    for (uint16_t s : others) {
        peer::PuzzlePlayer p;
        p.seat = s;
        // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        p.id = "p" + std::to_string(s);
        p.name = "P" + std::to_string(s);
        SUITE_GCC_FALSE_ALARM_END
        p.level = uint16_t(s + 1);
        p.money = 1000 + s;
        players.push_back(p);
    }
    peer::PuzzleRoomState state;
    state.ownSeat = ownSeat;
    state.masterSeat = ownSeat;
    receive(peer::puzzleRoomEntered(state, players));
}

void RoomTest::startGame() { receive(peer::puzzleGameStart()); }

// Decodes the stream from its start on each call and then leaves out messages that begin before
// sentBefore_. With streamStart_ 100, sentBefore_ 114 and messages of 14 and 6 bytes, the first
// begins at 100 and is dropped, the second begins at 114 and is kept.
std::vector<SentMessage> RoomTest::sent() const
{
    const std::vector<uint8_t> stream(peer.sent().begin() + long(streamStart_), peer.sent().end());
    std::vector<SentMessage> out;
    size_t at = streamStart_;
    for (peer::RecordedMessage& m : ::peer::decodeClientStream(stream, kSendSeed)) {
        // The length is taken before the message is moved into the result, since its bytes may be
        // gone afterwards.
        const size_t length = m.bytes.size();
        if (at >= sentBefore_)
            out.push_back({std::move(m)});
        at += length;
    }
    return out;
}

void RoomTest::flushQueued() { fw2d::packetFlush(shell->resources.net); }

std::vector<uint16_t> RoomTest::sentCodes() const
{
    std::vector<uint16_t> codes;
    for (const SentMessage& m : sent())
        codes.push_back(m.code);
    return codes;
}

std::vector<std::string> RoomTest::chat() const
{
    const fw2d::TextView& view = context->screen->chatView;
    std::vector<std::string> out;
    // The slots form a ring and end is one past the newest: with capacity 300, oldest 298 and end
    // 2, the lines come from 298, 299, 0 and 1. Equal marks give no lines.
    for (int32_t s = view.oldest; s != view.end; s = (s + 1) % view.capacity)
        out.push_back(fw2d::textViewSlotText(view, s));
    return out;
}

// The lines are joined without a separator, so a text that the view has wrapped over several slots
// can still be found. The search is done in CP949, the encoding of the stored lines.
bool RoomTest::chatHas(const char* utf8) const
{
    std::string all;
    for (const std::string& l : chat())
        all += l;
    return all.find(plat::cp949(utf8)) != std::string::npos;
}

} // namespace puzzle::testing
