/*
 * Checks how script text becomes steps and how a step judges a client's message. parseScript turns
 * each line into a typed step, and the first test follows one valid script through them by index,
 * then holds recorded messages against the first step. The stamp handed to the parser ties the two
 * together, as it becomes that step's condition. The second test feeds in bad lines and expects an
 * error and no steps.
 */
#include "peers/gameserver/script.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

TEST(ScriptText, StepsInOrder)
{
    Script s;
    std::string error;
    ASSERT_TRUE(parseScript("# login\n"
                            "expect 0xF2 within 3000 stamp\n"
                            "expect 0x10 at 34 0100\n"
                            "split 3\n"
                            "send 0x81 0102 03\n"
                            "sendraw 1f2f\n"
                            "pause 10\n"
                            "close\n"
                            "reset\n"
                            "expect-close within 200\n",
                            0x11223344, s, error))
        << error;
    // Ten lines give nine steps: the comment line makes none, so s[0] is the first expect.
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].kind, ScriptStep::Kind::Expect);
    EXPECT_EQ(s[0].code, fw2d::MsgClientStamp);
    EXPECT_EQ(s[0].withinMs, 3000u);
    EXPECT_EQ(s[2].kind, ScriptStep::Kind::SplitNext);
    EXPECT_EQ(s[2].offset, 3u);
    // The hex groups "0102 03" are joined to three body bytes and the header is put in front;
    // sendraw below sends its bytes just as written, without header or scrambling.
    EXPECT_EQ(s[3].bytes, buildMessage(fw2d::MsgLoginAccepted, {1, 2, 3}));
    EXPECT_TRUE(s[3].scramble);
    EXPECT_EQ(s[4].bytes, (std::vector<uint8_t>{0x1F, 0x2F}));
    EXPECT_FALSE(s[4].scramble);
    EXPECT_EQ(s[5].kind, ScriptStep::Kind::Pause);
    EXPECT_EQ(s[6].kind, ScriptStep::Kind::Close);
    EXPECT_EQ(s[7].kind, ScriptStep::Kind::Reset);
    EXPECT_EQ(s[8].kind, ScriptStep::Kind::ExpectClose);
    EXPECT_EQ(s[8].withinMs, 200u);

    // The stamp condition holds for the settings' value only.
    RecordedMessage stamp{fw2d::MsgClientStamp, buildMessage(fw2d::MsgClientStamp, fw2d::ClientStampLayout::length,
                                                             [](fw2d::MessageWriter& w) { w.u32(6, 0x11223344); })};
    EXPECT_TRUE(s[0].matches(stamp));
    // Byte 9 is the top byte of the u32 at 6, so 0x11 becomes 0x10 there.
    stamp.bytes[9] ^= 1;
    EXPECT_FALSE(s[0].matches(stamp));
    // A bare header has no stamp to read and must count as no match.
    RecordedMessage shortStamp{fw2d::MsgClientStamp, buildMessage(fw2d::MsgClientStamp)};
    EXPECT_FALSE(s[0].matches(shortStamp));
}

TEST(ScriptText, BadLinesAreRefusedWithTheirNumber)
{
    const char* bad[] = {"expect", "expect 0x10 at 6 0g", "send 0x10 123", "split", "close now", "dance 3",
                         "expect 0x10000", "expect-close later"};
    for (const char* text : bad) {
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("pause 1\n") + text, 0, s, error)) << text;
        // rfind from position 0 finds the text at the very start or not at all. The good first
        // line makes the bad one number 2.
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
        EXPECT_TRUE(s.empty());
    }
}

} // namespace
} // namespace peer
