/*
 * Copies the server's channel messages into ChannelData and works out from it what the channel
 * screen shows and accepts. The two store functions write the data, clamping counts to the message
 * and the arrays; the query functions only read it, so drawing and clicking follow the same rules.
 * channelLineCount, channelLineAt and channelSelectedLine must agree on one numbering of the left
 * list. The bar, class name and money helpers depend only on their arguments.
 */
#include "framework2d/channel/channel_data.h"

#include "framework2d/net/messages_channel.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace fw2d {
namespace {

// Each fill level has three frames in a row: left cap, middle, end cap. A scale of 71 keeps a bar
// that is not full at 70 steps or fewer after the division.
constexpr int32_t kBarNormalFrame = 20;
constexpr int32_t kBarHighFrame = 23;
constexpr int32_t kBarFullFrame = 26;
constexpr uint32_t kBarFullSteps = 70;
constexpr uint32_t kBarHighSteps = 61;
constexpr uint32_t kBarScale = 71;

void storeCounts(ChannelData& data, const MessageReader& message, size_t first, uint32_t count)
{
    uint32_t n = message.clampCount(count, first, ChannelListLayout::userCountSize, channelUserCountMax);
    for (uint32_t i = 0; i < n; ++i)
        data.userCounts[i] = message.u16(first + ChannelListLayout::userCountSize * i);
    // Clears the rest, so counts from an earlier, longer message do not stay behind.
    std::fill(data.userCounts + n, data.userCounts + channelUserCountMax, uint16_t(0));
    data.userCountCount = n;
}

} // namespace

// channelCount is stored as sent, while subChannelCount is cut to 10; the line functions therefore
// do their own limiting.
void channelStoreList(ChannelData& data, const MessageReader& message)
{
    using L = ChannelListLayout;
    uint16_t wireGroups = message.u16(L::groupCount);
    uint32_t groups = message.clampCount(wireGroups, L::groups, L::groupEntrySize, channelGroupMax);
    for (uint32_t g = 0; g < groups; ++g) {
        size_t e = L::groups + L::groupEntrySize * g;
        ChannelGroup& group = data.groups[g];
        group.id = message.u16(e + L::groupId);
        group.channelCount = message.u16(e + L::channelCount);
        group.subChannelCount =
            static_cast<uint16_t>(std::min<uint32_t>(message.u16(e + L::subChannelCount), channelSubChannelMax));
        group.capacity = message.u16(e + L::capacity);
    }
    data.groupCount = groups;
    // The counts follow every entry the server wrote, whether kept or not.
    uint32_t firstCounts = groups > 0 ? data.groups[0].subChannelCount : 0;
    // The offset uses the count as sent: with 10 groups announced and 8 kept, the user counts
    // still start after the tenth entry.
    storeCounts(data, message, L::userCounts(wireGroups), firstCounts);
    data.selectedGroup = 0;
    data.selectedChannel = 0;
}

// Replaces the counts only; groups and selection stay as they are.
void channelStoreUserCounts(ChannelData& data, const MessageReader& message)
{
    storeCounts(data, message, ChannelUserCountsLayout::counts, message.u16(ChannelUserCountsLayout::count));
}

const ChannelGroup* channelSelectedGroup(const ChannelData& data)
{
    if (data.selectedGroup >= data.groupCount)
        return nullptr;
    const ChannelGroup& g = data.groups[data.selectedGroup];
    return data.selectedChannel < g.channelCount ? &g : nullptr;
}

uint32_t channelSubChannelsShown(const ChannelData& data)
{
    const ChannelGroup* g = channelSelectedGroup(data);
    return g ? std::min<uint32_t>(g->subChannelCount, channelSubChannelMax) : 0;
}

uint16_t channelUsers(const ChannelData& data, uint32_t d)
{
    return d < data.userCountCount ? data.userCounts[d] : 0;
}

// Without a valid selection the answer is full, so nothing can be entered. A count that is not
// held reads as 0 users.
bool channelSubChannelFull(const ChannelData& data, uint32_t d)
{
    const ChannelGroup* g = channelSelectedGroup(data);
    return !g || channelUsers(data, d) >= g->capacity;
}

// Groups of 6 and 7 channels give 6 + min(7, 4) = 10 lines. The loop condition keeps
// channelListLines - lines above 0, so it cannot wrap.
uint32_t channelLineCount(const ChannelData& data)
{
    uint32_t lines = 0;
    for (uint32_t g = 0; g < data.groupCount && lines < channelListLines; ++g)
        lines += std::min<uint32_t>(data.groups[g].channelCount, channelListLines - lines);
    return lines;
}

bool channelLineAt(const ChannelData& data, uint32_t line, uint32_t& group, uint32_t& channel)
{
    if (line >= channelLineCount(data))
        return false;
    uint32_t first = 0;
    for (uint32_t g = 0; g < data.groupCount; ++g) {
        uint32_t n = data.groups[g].channelCount;
        if (line < first + n) {
            group = g;
            channel = line - first;
            return true;
        }
        first += n;
    }
    return false;
}

uint32_t channelSelectedLine(const ChannelData& data)
{
    if (!channelSelectedGroup(data))
        return channelListLines;
    uint32_t line = data.selectedChannel;
    for (uint32_t g = 0; g < data.selectedGroup; ++g)
        line += data.groups[g].channelCount;
    return line < channelLineCount(data) ? line : channelListLines;
}

// 50 users of 100 give 50 x 71 / 100 = 35 steps in the normal frames; 86 give 61 and change to the
// high ones. A capacity of 0 takes the full branch, so it never reaches the division.
ChannelBar channelBarFor(uint32_t users, uint32_t capacity)
{
    ChannelBar bar{};
    if (users == 0)
        return bar;
    bar.shown = true;
    int32_t base = kBarNormalFrame;
    if (users >= capacity) {
        bar.steps = kBarFullSteps;
        base = kBarFullFrame;
    } else {
        bar.steps = users * kBarScale / capacity;  // users < capacity <= 65535: no overflow, below 71
        base = bar.steps >= kBarHighSteps ? kBarHighFrame : kBarNormalFrame;
    }
    bar.leftFrame = base;
    bar.middleFrame = base + 1;
    bar.endFrame = base + 2;
    return bar;
}

ChannelClassNames makeChannelClassNames(const std::array<std::string_view, channelClassCount>& namesUtf8)
{
    ChannelClassNames out;
    for (std::size_t i = 0; i < channelClassCount; ++i)
        plat::cp949CopyField(out.names[i].data(), channelClassNameSize, plat::cp949(namesUtf8[i]));
    return out;
}

// Built on the first call and kept until the program ends, so pointers into it stay valid. The
// position in the list is the group id.
const ChannelClassNames& frameworkChannelClassNames()
{
    static const ChannelClassNames names =
        makeChannelClassNames({"평민방", "중수방", "고수방", "도제방", "도왕방", "지존방", "도신방", "자유방"});
    return names;
}

const char* channelClassNameIn(const ChannelClassNames& names, uint32_t groupId)
{
    return groupId < names.names.size() ? names.names[groupId].data() : nullptr;
}

// 12345 becomes "1234500" and then "1,234,500"; 0 stays "0". The largest count has 20 digits: with
// "00", seven commas and the terminator that is 30 bytes.
std::size_t formatMoneyHundreds(char* out, uint64_t count)
{
    std::string digits = std::to_string(count);
    if (count != 0)
        digits += "00";
    std::size_t n = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out[n++] = ',';
        out[n++] = digits[i];
    }
    out[n] = '\0';
    return n;
}

} // namespace fw2d
