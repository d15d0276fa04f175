/*
 * Checks that reading and writing a message stay inside its bounds whatever its length field,
 * counts or texts claim. Most tests build a message with messageOf, whose length field can be made
 * to disagree with the bytes held, and put a MessageReader over it; the last one turns a
 * MessageWriter on a buffer longer than the message and looks at the bytes behind the end.
 */
#include "framework2d/net/message_reader.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fw2d {
namespace {

// The declared length is written as given and not checked against the payload, which lets a test
// claim more or fewer bytes than the vector holds.
std::vector<uint8_t> messageOf(uint16_t declared, uint16_t code, std::vector<uint8_t> payload)
{
    std::vector<uint8_t> m(6 + payload.size());
    storeHeader(m.data(), declared, code);
    std::copy(payload.begin(), payload.end(), m.begin() + 6);
    return m;
}

TEST(MessageReader, ReadsPastTheMessageGiveZero)
{
    // Declared 10 bytes; more bytes follow in the buffer (the next message).
    auto m = messageOf(10, MsgRoomChanged, {0x34, 0x12, 0x78, 0x56, 0xFF, 0xFF, 0xFF, 0xFF});
    // The reader is given all 14 bytes but must stop at the 10 declared. A u16 at 9 would take one
    // byte from the next message, so it gives 0; covers(8, 3) would end at 11 and fails, while
    // covers(8, 2) ends exactly at 10.
    MessageReader r(m.data(), m.size());
    EXPECT_EQ(r.length(), 10u);
    EXPECT_EQ(r.code(), MsgRoomChanged);
    EXPECT_EQ(r.u16(RoomChangedLayout::room), 0x1234);
    EXPECT_EQ(r.u16(RoomChangedLayout::playerCount), 0x5678);
    EXPECT_EQ(r.u16(9), 0);  // straddles the end
    EXPECT_EQ(r.u32(10), 0u);
    EXPECT_EQ(r.u8(1000000), 0);
    EXPECT_FALSE(r.covers(8, 3));
    EXPECT_TRUE(r.covers(8, 2));
}

// 400 declared with 8 held gives 8, and 2 declared gives the header's 6. With just 3 bytes held,
// the code at offset 4 is out of reach and reads as 0.
TEST(MessageReader, ExtentIsCutToTheBytesHeldAndNeverUnderTheHeader)
{
    auto m = messageOf(400, MsgChatNotice, {1, 2});
    EXPECT_EQ(MessageReader(m.data(), m.size()).length(), 8u);
    auto tiny = messageOf(2, MsgChatNotice, {7, 7});
    EXPECT_EQ(MessageReader(tiny.data(), tiny.size()).length(), 6u);
    EXPECT_EQ(MessageReader(tiny.data(), 3).code(), 0);
}

TEST(MessageReader, TextStaysInItsFieldAndEndsWithNul)
{
    std::string title(32, 'T');  // a full field with no NUL
    // Six bytes come before the title in the payload and one after it, so a read that ran past the
    // 32-byte field would pick up the X.
    std::vector<uint8_t> payload(6 + 32 + 1, 0);
    std::copy(title.begin(), title.end(), payload.begin() + 6);
    payload.back() = 'X';  // the byte after the field
    auto m = messageOf(static_cast<uint16_t>(6 + payload.size()), MsgRoomMade, payload);
    MessageReader r(m.data(), m.size());

    char out[64];
    EXPECT_EQ(r.text(RoomMadeLayout::title, RoomMadeLayout::titleSize, out, sizeof out), 32u);
    EXPECT_EQ(std::string(out), title);
    char small[8];
    // Eight bytes of room hold seven characters and the NUL; the return value counts the
    // characters without it.
    EXPECT_EQ(r.text(RoomMadeLayout::title, RoomMadeLayout::titleSize, small, sizeof small), 7u);
    EXPECT_EQ(std::string(small), "TTTTTTT");
    // An offset past the message still has to write the NUL, or the caller would see the title
    // left over from the earlier read.
    EXPECT_EQ(r.text(500, 32, out, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
}

TEST(MessageReader, TextCutsNeverSplitADoubleByteCharacter)
{
    std::string korean = plat::cp949("가나다");  // 6 bytes
    std::vector<uint8_t> payload(korean.begin(), korean.end());
    auto m = messageOf(static_cast<uint16_t>(6 + payload.size()), MsgChatNotice, payload);
    MessageReader r(m.data(), m.size());
    // Each of the three characters takes two bytes in CP949. Five bytes would end in half of the
    // third, so the copy stops at four.
    char out[6];  // room for 5 bytes: two characters, not two and a half
    EXPECT_EQ(r.textToEnd(6, out, sizeof out), 4u);
    EXPECT_EQ(std::string(out), korean.substr(0, 4));
}

TEST(MessageReader, CountsAreClampedToTheMessageAndTheArray)
{
    // The message declares 58 bytes, so from offset 8 there is room for (58 - 8) / 10 = 5 records.
    // A claimed 60,000 becomes 5, or 4 when the array is smaller; a start past the end or a record
    // size of 0 gives 0.
    auto m = messageOf(6 + 2 + 5 * 10, MsgLobbyUserList, std::vector<uint8_t>(2 + 5 * 10 + 3, 0));
    MessageReader r(m.data(), m.size());
    EXPECT_EQ(r.clampCount(3, 8, 10, 100), 3u);
    EXPECT_EQ(r.clampCount(60000, 8, 10, 100), 5u);
    EXPECT_EQ(r.clampCount(60000, 8, 10, 4), 4u);
    EXPECT_EQ(r.clampCount(7, 1000, 10, 100), 0u);
    EXPECT_EQ(r.clampCount(7, 8, 0, 100), 0u);
}

TEST(MessageWriter, WritesStayInsideTheMessage)
{
    std::vector<uint8_t> buf(16, 0xCC);
    // The message is 12 bytes of a 16-byte buffer, and the 0xCC behind it shows any write past the
    // end. The text field at 6 is cut from 8 bytes to 6, five letters and the NUL, and so
    // overwrites the value just stored at 10.
    MessageWriter w(buf.data(), 12);
    w.u16(4, 0xBEEF);
    w.u32(10, 0x11111111);  // would pass the end: ignored
    w.u16(10, 0x2222);
    w.text(6, 8, "abcdefghijk");  // field cut to the message: 6 bytes, NUL-ended
    EXPECT_EQ(loadU16(buf.data() + 4), 0xBEEF);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data() + 6)), "abcde");
    EXPECT_EQ(buf[12], 0xCC);
}

} // namespace
} // namespace fw2d
