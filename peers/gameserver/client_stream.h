#pragma once
// The server's reading of a client's stream: undoes the client's send
// scrambler (a counter starting at the seed, running across messages and
// reads) and cuts the plain bytes into messages.
#include "peers/gameserver/script.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace peer {

class ClientStreamDecoder {
public:
    explicit ClientStreamDecoder(uint16_t sendSeed) : counter_(sendSeed) {}

    // Bytes as they came off the wire, in any pieces.
    void feed(const uint8_t* wire, size_t n);

    // Every plain byte so far.
    const std::vector<uint8_t>& plain() const { return plain_; }
    // Complete messages not yet taken.
    std::vector<RecordedMessage> take();
    // True once a header had a wrong magic or a length under 6; nothing is
    // cut after that.
    bool broken() const { return broken_; }

private:
    uint16_t counter_;
    std::vector<uint8_t> plain_;
    std::vector<uint8_t> pending_;
    std::vector<RecordedMessage> ready_;
    bool broken_ = false;
};

// Every complete message of a whole stream a client sent from its start, in
// order.
std::vector<RecordedMessage> decodeClientStream(const std::vector<uint8_t>& wire, uint16_t sendSeed);

} // namespace peer
