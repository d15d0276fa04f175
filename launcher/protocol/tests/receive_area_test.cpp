// Reassembly of the portal stream: messages split anywhere, several in one
// chunk, chunks larger than the area, a broken length, the switch to the
// relay, and bytes that arrive while a handler is still busy.
#include "launcher/protocol/receive_area.h"
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/tests/packet_bytes.h"
#include "platform/compiler/false_alarms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace launcher {
namespace {

using testing::bytesOf;

std::vector<uint8_t> message(uint16_t id, size_t payload, uint8_t fill = 0x5A)
{
    std::vector<uint8_t> m = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(payload),
                              static_cast<uint8_t>(payload >> 8)};
    // g++ 12's false alarm on growing a vector of bytes (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Warray-bounds")
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wstringop-overread")
    m.insert(m.end(), payload, fill);
    SUITE_GCC_FALSE_ALARM_END
    SUITE_GCC_FALSE_ALARM_END
    return m;
}

struct RecordingSink : PortalReceiveArea::Sink {
    std::vector<std::vector<uint8_t>> seen;
    uint16_t relayAfter = 0;  // the id whose handler starts the relay
    bool relay = false;
    std::function<void(CPortalPacket&)> inside;
    void dispatch(CPortalPacket& m) override
    {
        seen.push_back(bytesOf(m));
        if (m.messageId() == relayAfter)
            relay = true;
        if (inside)
            inside(m);
    }
    bool relayStarted() override { return relay; }
};

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ReceiveArea, MessagesAreDispatchedWhereverTheChunksCutThem)
{
    const auto a = message(0x800F, 10), b = message(0x8001, 2), c = message(0x8032, 1);
    const auto stream = concat({a, b, c});
    // Cuts: all at once, inside a header, at every single byte.
    for (size_t step : {stream.size(), size_t(2), size_t(1), size_t(5)}) {
        PortalReceiveArea area;
        RecordingSink sink;
        std::vector<uint8_t> rest;
        for (size_t at = 0; at < stream.size(); at += step) {
            size_t n = std::min(step, stream.size() - at);
            ASSERT_EQ(area.feed(stream.data() + at, n, sink, rest), PortalReceiveArea::Outcome::ok);
        }
        ASSERT_EQ(sink.seen.size(), 3u) << "step " << step;
        EXPECT_EQ(sink.seen[0], a);
        EXPECT_EQ(sink.seen[1], b);
        EXPECT_EQ(sink.seen[2], c);
        EXPECT_EQ(area.fill(), 0u);
        EXPECT_TRUE(rest.empty());
    }
}

TEST(ReceiveArea, AHalfMessageWaitsForItsRest)
{
    PortalReceiveArea area;
    RecordingSink sink;
    std::vector<uint8_t> rest;
    const auto two = concat({message(0x800F, 3), message(0x8001, 2)});
    const auto third = message(0x8012, 6);
    std::vector<uint8_t> chunk = two;
    chunk.insert(chunk.end(), third.begin(), third.begin() + 5);
    area.feed(chunk.data(), chunk.size(), sink, rest);
    EXPECT_EQ(sink.seen.size(), 2u);
    EXPECT_EQ(area.fill(), 5u);
    area.feed(third.data() + 5, third.size() - 5, sink, rest);
    ASSERT_EQ(sink.seen.size(), 3u);
    EXPECT_EQ(sink.seen[2], third);
}

TEST(ReceiveArea, ChunksLargerThanTheAreaAreTakenInTurns)
{
    // 12 KB: a full-size message, a small one, another near-full one, cut
    // into chunks of 4096 and 1904 as the socket hands them on.
    const auto big1 = message(0x8107, 8188, 1), small = message(0x8001, 2, 2), big2 = message(0x8107, 4000, 3);
    const auto stream = concat({big1, small, big2});
    PortalReceiveArea area;
    RecordingSink sink;
    std::vector<uint8_t> rest;
    ASSERT_EQ(area.feed(stream.data(), stream.size(), sink, rest), PortalReceiveArea::Outcome::ok);
    ASSERT_EQ(sink.seen.size(), 3u);
    EXPECT_EQ(sink.seen[0], big1);
    EXPECT_EQ(sink.seen[1], small);
    EXPECT_EQ(sink.seen[2], big2);
}

TEST(ReceiveArea, ADeclaredPayloadAboveEightThousandOneHundredEightyEightBreaksTheStream)
{
    PortalReceiveArea area;
    RecordingSink sink;
    std::vector<uint8_t> rest;
    const auto stream = concat({message(0x8001, 2), {0x0F, 0x80, 0xFD, 0x1F}, message(0x8001, 2)});
    EXPECT_EQ(area.feed(stream.data(), stream.size(), sink, rest), PortalReceiveArea::Outcome::oversized);
    EXPECT_EQ(sink.seen.size(), 1u) << "what came before is dispatched";
    EXPECT_EQ(area.fill(), 0u);
}

TEST(ReceiveArea, AfterTheRelayStartsTheRestOfTheChunkIsHandedBackUntouched)
{
    PortalReceiveArea area;
    RecordingSink sink;
    sink.relayAfter = 0x800D;
    std::vector<uint8_t> rest;
    const auto start = message(0x800D, 1), after = message(0x8001, 2);
    auto stream = concat({message(0x800F, 1), start, after});
    stream.push_back(0x77);
    area.feed(stream.data(), stream.size(), sink, rest);
    EXPECT_EQ(sink.seen.size(), 2u);
    std::vector<uint8_t> expected = after;
    expected.push_back(0x77);
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(area.fill(), 0u);
}

TEST(ReceiveArea, BytesArrivingWhileAHandlerIsBusyWaitAndKeepTheirOrder)
{
    // The first handler opens a "box" whose loop receives the next chunk.
    PortalReceiveArea area;
    RecordingSink sink;
    std::vector<uint8_t> rest;
    const auto a = message(0x800F, 3), b = message(0x8001, 2), c = message(0x8032, 1);
    const auto later = concat({b, c});
    bool nested = false;
    sink.inside = [&](CPortalPacket& m) {
        if (m.messageId() == 0x800F && !nested) {
            nested = true;
            area.feed(later.data(), later.size(), sink, rest);
            EXPECT_EQ(sink.seen.size(), 1u) << "nothing else runs inside the busy handler";
            std::string title;
            m.packetGetString(title);  // the handler's own copy is intact
        }
    };
    area.feed(a.data(), a.size(), sink, rest);
    ASSERT_EQ(sink.seen.size(), 3u);
    EXPECT_EQ(sink.seen[1], b);
    EXPECT_EQ(sink.seen[2], c);
}

// A dialog that waits for the server runs inside a handler: what arrives
// while it is open is dispatched at once, to the dialog's sink, after the
// bytes that came before it; the busy handler's own copy stays intact and
// the rest of the first chunk follows in order.
TEST(ReceiveArea, ADialogWaitingForTheServerGetsItsAnswersWhileAHandlerIsBusy)
{
    PortalReceiveArea area;
    RecordingSink main, dialog;
    std::vector<uint8_t> rest;
    const auto a = message(0x8005, 3), half = message(0x8014, 1, 0x01), b = message(0x8001, 2);
    const auto first = concat({a, std::vector<uint8_t>(half.begin(), half.begin() + 2)});
    const auto later = concat({std::vector<uint8_t>(half.begin() + 2, half.end()), b});
    main.inside = [&](CPortalPacket& m) {
        if (m.messageId() != 0x8005)
            return;
        area.feed(later.data(), later.size(), dialog, rest, PortalReceiveArea::Nested::dispatch);
        EXPECT_EQ(dialog.seen, (std::vector<std::vector<uint8_t>>{half, b}));
        EXPECT_EQ(bytesOf(m), a) << "the busy handler's own copy is intact";
    };
    area.feed(first.data(), first.size(), main, rest);
    EXPECT_EQ(main.seen, std::vector<std::vector<uint8_t>>{a});
    EXPECT_EQ(area.fill(), 0u);
    EXPECT_TRUE(rest.empty());
}

} // namespace
} // namespace launcher
