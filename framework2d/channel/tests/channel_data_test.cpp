/*
 * Checks the channel data functions on messages built in memory, with no connection: a word list
 * becomes a packet, a reader passes it to the store functions, and the stored counts, selection
 * and lines are compared. Much of it concerns counts that claim more than the message or the
 * arrays hold. The user bars, the class names, also under a client's own variant, and the money
 * text are checked as well.
 */
#include "framework2d/channel/channel_data.h"
#include "framework2d/channel/channel_screen.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/wire.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw2d {
namespace {

// A message of the code whose payload is the u16 values in order.
std::vector<uint8_t> words(uint16_t code, const std::vector<uint16_t>& values)
{
    // The header carries the real size, so a message built here is wrong only in what its payload
    // claims. Thirteen values give the header plus 26 bytes.
    std::vector<uint8_t> m(kPacketHeaderSize + 2 * values.size());
    storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    for (size_t i = 0; i < values.size(); ++i)
        storeU16(m.data() + kPacketHeaderSize + 2 * i, values[i]);
    return m;
}

// The reader is given the vector's address, so the vector must outlive it. A temporary lasts to
// the end of the full expression, which is enough for reader(words(...)) as an argument.
MessageReader reader(const std::vector<uint8_t>& m) { return MessageReader(m.data(), m.size()); }

TEST(ChannelList, GroupsAndTheFirstGroupsCountsAreStoredAndGroupZeroSelected)
{
    // Two groups: (id 2, 3 channels, 4 subs, cap 30), (id 5, 1, 2, 50); counts of group 0.
    auto m = words(MsgChannelList, {2, 2, 3, 4, 30, 5, 1, 2, 50, 7, 30, 0, 12});
    ChannelData d{};
    // A selection left from before, to show that storing a list puts both values back to 0.
    d.selectedGroup = 1;
    d.selectedChannel = 2;
    channelStoreList(d, reader(m));
    ASSERT_EQ(d.groupCount, 2u);
    EXPECT_EQ(d.groups[0].id, 2);
    EXPECT_EQ(d.groups[0].channelCount, 3);
    EXPECT_EQ(d.groups[1].capacity, 50);
    ASSERT_EQ(d.userCountCount, 4u);
    EXPECT_EQ(d.userCounts[1], 30);
    EXPECT_EQ(d.selectedGroup, 0u);
    EXPECT_EQ(d.selectedChannel, 0u);
    EXPECT_EQ(channelSubChannelsShown(d), 4u);
    // Sub-channel 1 has 30 users at a capacity of 30, sub-channel 0 only 7.
    EXPECT_TRUE(channelSubChannelFull(d, 1));
    EXPECT_FALSE(channelSubChannelFull(d, 0));
    EXPECT_EQ(channelLineCount(d), 4u);  // 3 + 1 channels
    uint32_t g = 0;
    uint32_t c = 0;
    ASSERT_TRUE(channelLineAt(d, 3, g, c));
    EXPECT_EQ(g, 1u);
    EXPECT_EQ(c, 0u);
    EXPECT_FALSE(channelLineAt(d, 4, g, c));
}

TEST(ChannelList, CountsAreClampedToTheArraysAndToTheMessage)
{
    // The payload is the group count, four words for each group (id, channels, sub-channels,
    // capacity) and then the user counts of group 0. The last three fields are the expected
    // results.
    struct Case {
        const char* what;
        std::vector<uint16_t> payload;
        uint32_t groups;
        uint32_t counts;
        uint32_t subs;
    };
    const Case cases[] = {
        // 200 groups claimed, one present: one kept; the counts would start
        // past the message, so none.
        {"groups past the message", {200, 1, 1, 5, 10}, 1, 0, 5},
        // 12 groups present: 8 kept; the counts follow all 12 entries.
        {"more groups than the screen keeps",
         [] {
             std::vector<uint16_t> p = {12};
             for (int g = 0; g < 12; ++g)
                 p.insert(p.end(), {uint16_t(g), 1, 3, 9});
             // These start at word 1 + 12 * 4 = 49, not at word 33 behind the eighth entry.
             p.insert(p.end(), {1, 2, 3});
             return p;
         }(),
         8, 3, 3},
        // 40 sub-channels claimed: 10 shown, counts for those 10 only.
        {"more sub-channels than rows",
         [] {
             // All 40 counts are present, so it is the number of rows that limits them to 10, not
             // the end of the message.
             std::vector<uint16_t> p = {1, 0, 1, 40, 99};
             for (int i = 0; i < 40; ++i)
                 p.push_back(uint16_t(i));
             return p;
         }(),
         1, 10, 10},
        // Counts cut by the message's end.
        {"counts cut short", {1, 0, 1, 6, 20, 4, 5}, 1, 2, 6},
    };
    for (const Case& c : cases) {
        auto m = words(MsgChannelList, c.payload);
        ChannelData d{};
        channelStoreList(d, reader(m));
        EXPECT_EQ(d.groupCount, c.groups) << c.what;
        EXPECT_EQ(d.userCountCount, c.counts) << c.what;
        EXPECT_EQ(channelSubChannelsShown(d), c.subs) << c.what;
        EXPECT_EQ(channelUsers(d, c.counts), 0) << c.what;  // beyond what was stored
    }
}

TEST(ChannelUserCounts, ClaimedCountIsClampedToTheMessageAndTo64)
{
    ChannelData d{};
    // 500 counts are claimed but three words follow, so three are kept.
    channelStoreUserCounts(d, reader(words(MsgChannelUserCounts, {500, 7, 8, 9})));
    EXPECT_EQ(d.userCountCount, 3u);
    EXPECT_EQ(d.userCounts[2], 9);

    // Here all 100 claimed counts are present and the array sets the limit. Index i holds i + 1,
    // so the last one kept, index 63, is 64.
    std::vector<uint16_t> many = {100};
    for (int i = 0; i < 100; ++i)
        many.push_back(uint16_t(i + 1));
    channelStoreUserCounts(d, reader(words(MsgChannelUserCounts, many)));
    EXPECT_EQ(d.userCountCount, channelUserCountMax);
    EXPECT_EQ(d.userCounts[63], 64);

    // A shorter message clears what an earlier one left.
    channelStoreUserCounts(d, reader(words(MsgChannelUserCounts, {1, 5})));
    EXPECT_EQ(d.userCountCount, 1u);
    EXPECT_EQ(d.userCounts[1], 0);
}

TEST(ChannelSelection, TheSelectedLineCountsChannelsOfEarlierGroupsAndFitsTheList)
{
    ChannelData d{};
    d.groupCount = 3;
    // The second value is the channel count, so the groups have 4, 5 and 6 channels.
    d.groups[0] = {0, 4, 2, 10};
    d.groups[1] = {1, 5, 2, 10};
    d.groups[2] = {2, 6, 2, 10};
    EXPECT_EQ(channelLineCount(d), channelListLines);  // 15 channels, 10 lines
    d.selectedGroup = 1;
    d.selectedChannel = 2;
    // The 4 channels of group 0 come first, then channel 2 of group 1: 4 + 2 = 6.
    EXPECT_EQ(channelSelectedLine(d), 6u);
    d.selectedGroup = 2;
    d.selectedChannel = 3;  // line 12: not on the screen
    // 4 + 5 + 3 = 12 lies beyond the last line, 9; the line count itself is the answer for a
    // selection that is not visible.
    EXPECT_EQ(channelSelectedLine(d), channelListLines);
    // Group 2 has channels 0 to 5. With an index past them there is no selected group, and so no
    // sub-channels to show.
    d.selectedChannel = 6;  // no such channel
    EXPECT_EQ(channelSelectedGroup(d), nullptr);
    EXPECT_EQ(channelSubChannelsShown(d), 0u);
}

TEST(ChannelBar, StepsAndFramesFollowTheShareOfTheCapacity)
{
    struct Case {
        uint32_t users, capacity;
        bool shown;
        uint32_t steps;
        int32_t left;
    };
    // The expected steps fit 71 * users / capacity, rounded down and held to 70: 15 of 30 gives
    // 1065 / 30 = 35, while 30 of 30 gives 71 and is cut to 70. The left frame is the first of
    // three frames in a row that make up one style.
    const Case cases[] = {
        {0, 30, false, 0, 0},   // empty: no bar
        {1, 30, true, 2, 20},   // 71 / 30
        {15, 30, true, 35, 20},
        {26, 30, true, 61, 23}, // from 61 steps the second style
        {29, 30, true, 68, 23},
        {30, 30, true, 70, 26}, // full: the full style at 70
        {45, 30, true, 70, 26}, // more than the capacity is full too
        {3, 0, true, 70, 26},   // no capacity: full, no division
        {65535, 65535, true, 70, 26},
    };
    for (const Case& c : cases) {
        ChannelBar bar = channelBarFor(c.users, c.capacity);
        EXPECT_EQ(bar.shown, c.shown) << c.users << "/" << c.capacity;
        // When no bar is shown, its steps and frames are not compared.
        if (!c.shown)
            continue;
        EXPECT_EQ(bar.steps, c.steps) << c.users << "/" << c.capacity;
        EXPECT_EQ(bar.leftFrame, c.left) << c.users << "/" << c.capacity;
        EXPECT_EQ(bar.middleFrame, c.left + 1);
        EXPECT_EQ(bar.endFrame, c.left + 2);
    }
}

TEST(ChannelClassNames, EightNamesAndNothingBeyond)
{
    for (uint32_t id = 0; id < channelClassCount; ++id)
        EXPECT_NE(channelClassName(id), nullptr) << id;
    EXPECT_EQ(channelClassName(8), nullptr);
    EXPECT_EQ(channelClassName(0xFFFF), nullptr);
}

TEST(ChannelClassNames, AClientsNamesAreShownCutToTheirFieldOnACharacterBoundary)
{
    const ChannelClassNames names =
        makeChannelClassNames({"가", "나", "다", "라", "마", "바", "사", "가나다라마"});
    // Keeps the change of variant out of the other tests, since the earlier context comes back at
    // the end of the block.
    ScopedChannelContext context;
    // A copy, because the framework's variant is const and shared. The context holds only its
    // address, and the variant only that of names, so both must last until the final lookup.
    ChannelVariant variant = frameworkChannelVariant();
    variant.classNames = &names;
    channelSetVariant(variant);
    EXPECT_STREQ(channelClassName(2), plat::cp949("다").c_str());
    // Five two-byte characters do not fit 9 bytes: four do.
    EXPECT_STREQ(channelClassName(7), plat::cp949("가나다라").c_str());
    EXPECT_EQ(channelClassName(8), nullptr);
}

TEST(MoneyText, CountTimesHundredWithCommasWithoutOverflow)
{
    struct Case {
        uint64_t count;
        const char* text;
    };
    // The last count is the largest uint64_t. A hundred times that no longer fits 64 bits, so its
    // text cannot come from a plain multiplication in that type.
    const Case cases[] = {
        {0, "0"},
        {1, "100"},
        {12345, "1,234,500"},
        {1234567, "123,456,700"},
        {18446744073709551615ull, "1,844,674,407,370,955,161,500"},
    };
    for (const Case& c : cases) {
        // The longest text has 22 digits and 7 commas, which with the ending zero makes 30 bytes.
        char out[32];
        formatMoneyHundreds(out, c.count);
        EXPECT_STREQ(out, c.text);
    }
}

} // namespace
} // namespace fw2d
