/*
 * Compresses a byte buffer into an SZDD stream held in memory. After the header, a greedy loop
 * searches hash chains of earlier positions for the longest match at the current one, then emits a
 * reference or a literal through the item writer. Positions count from the start of the input and
 * become window positions only when a reference is written. Positions passed over are entered in
 * the chains, so later searches can find them.
 */
#include "platform/szdd/szdd_writer.h"

#include <array>

namespace tools {
namespace {

constexpr size_t kWindow = 4096;
constexpr size_t kStart = kWindow - 16;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
// The farthest back a reference may reach: its bytes must still be in the
// window when the decoder copies them.
constexpr size_t kMaxDistance = kWindow - 1;
constexpr int kChainLimit = 48;

// Collects items behind their flag byte.
class ItemWriter {
public:
    explicit ItemWriter(std::vector<uint8_t>& out) : out_(out) {}
    void literal(uint8_t byte)
    {
        begin();
        out_[flagAt_] |= static_cast<uint8_t>(1u << count_);
        out_.push_back(byte);
        ++count_;
    }
    void reference(size_t position, size_t length)
    {
        begin();
        // The 12-bit position is split: its low byte goes first, its top four bits share the
        // second byte with the length less 3. Position 0xFF0 with length 5 gives F0 F2.
        out_.push_back(static_cast<uint8_t>(position & 0xFF));
        out_.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kMinMatch)));
        ++count_;
    }

private:
    // Opens a flag byte only when an item needs one, so input ending on a full group of eight
    // leaves no empty flag byte behind.
    void begin()
    {
        if (count_ == 8 || !started_) {
            flagAt_ = out_.size();
            out_.push_back(0);
            count_ = 0;
            started_ = true;
        }
    }
    std::vector<uint8_t>& out_;
    size_t flagAt_ = 0;
    unsigned count_ = 0;
    bool started_ = false;
};

uint32_t hash3(const uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & 0x7FFF; }

} // namespace

std::vector<uint8_t> writeSzdd(const uint8_t* bytes, size_t n, const SzddOptions& options)
{
    std::vector<uint8_t> out = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', static_cast<uint8_t>(options.missingChar)};
    uint32_t length = options.statedLength.value_or(static_cast<uint32_t>(n));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.reserve(out.size() + n + n / 8 + 1);

    ItemWriter items(out);
    std::vector<int64_t> head(0x8000, -1);
    std::vector<int64_t> previous(kWindow, -1);
    auto insert = [&](size_t at) {
        if (at + kMinMatch > n)
            return;
        uint32_t h = hash3(bytes + at);
        // A slot is reused after 4096 positions; candidates reach back 4095 at most, so their
        // slots still hold their own links.
        previous[at % kWindow] = head[h];
        head[h] = static_cast<int64_t>(at);
    };
    for (size_t at = 0; at < n;) {
        size_t bestLength = 0;
        size_t bestFrom = 0;
        if (options.backReferences && at + kMinMatch <= n) {
            int64_t candidate = head[hash3(bytes + at)];
            for (int tries = 0; candidate >= 0 && tries < kChainLimit; ++tries) {
                size_t from = static_cast<size_t>(candidate);
                if (at - from > kMaxDistance)
                    break;
                size_t length = 0;
                // The match may run past the current position: aaaaa becomes one literal and a
                // length-4 reference to it, which a decoder has to copy byte by byte.
                while (length < kMaxMatch && at + length < n && bytes[from + length] == bytes[at + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                    if (length == kMaxMatch)
                        break;
                }
                int64_t next = previous[from % kWindow];
                if (next >= candidate)
                    break;
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            items.reference((kStart + bestFrom) % kWindow, bestLength);
            for (size_t i = 0; i < bestLength; ++i)
                insert(at + i);
            at += bestLength;
        } else {
            items.literal(bytes[at]);
            insert(at);
            ++at;
        }
    }
    return out;
}

} // namespace tools
