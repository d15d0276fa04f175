/*
 * Keeps a copy of each plain message in one growing list, which the queries scan afresh on every
 * call, so a test that clears the list between steps sees just the next step's replies.
 */
#pragma once
// What a demo table or world sends, collected in order, for the tests.
#include "framework2d/net/message_reader.h"
#include "framework2d/net/wire.h"
#include "peers/gameserver/game_server.h"

#include <cstdint>
#include <vector>

namespace peer {

// The code in a message's header.
inline uint16_t codeOf(const std::vector<uint8_t>& m) { return fw2d::loadU16(m.data() + fw2d::kHeaderCode); }

struct Collected final : Replies {
    std::vector<std::vector<uint8_t>> sent;
    void send(const std::vector<uint8_t>& plain) override { sent.push_back(plain); }
    // Each stored message must be long enough to hold the header's code field.
    std::vector<uint16_t> codes() const
    {
        std::vector<uint16_t> c;
        for (const auto& m : sent)
            c.push_back(fw2d::loadU16(m.data() + fw2d::kHeaderCode));
        return c;
    }
    fw2d::MessageReader last(uint16_t code) const
    {
        // Searches from the back, so the newest of several messages with this code is found.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (fw2d::loadU16(it->data() + fw2d::kHeaderCode) == code)
                return fw2d::MessageReader(it->data(), it->size());
        // With no match the reader gets a null pointer and zero length.
        return fw2d::MessageReader(nullptr, 0);
    }
    size_t count(uint16_t code) const
    {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (uint16_t c : codes())
            n += c == code;
        return n;
    }
};

} // namespace peer
