/*
 * Turns a client's scrambled bytes back into plain ones and cuts them into messages. feed() keeps
 * an unfinished message in pending_ until later bytes complete it, and take() hands over the
 * finished ones and empties the list.
 */
#include "peers/gameserver/client_stream.h"

#include "framework2d/net/scrambler.h"
#include "framework2d/net/wire.h"

namespace peer {

void ClientStreamDecoder::feed(const uint8_t* wire, size_t n)
{
    size_t start = plain_.size();
    plain_.insert(plain_.end(), wire, wire + n);
    // Only the new bytes are run through; the earlier ones are plain already.
    fw2d::scrambleSend(plain_.data() + start, n, counter_);
    pending_.insert(pending_.end(), plain_.begin() + static_cast<long>(start), plain_.end());
    while (!broken_ && pending_.size() >= fw2d::kPacketHeaderSize) {
        uint16_t length = fw2d::loadU16(pending_.data() + fw2d::kHeaderLength);
        // The length counts the header too. A length of 0 would erase nothing below and loop
        // forever.
        if (fw2d::loadU16(pending_.data()) != fw2d::kPacketMagic || length < fw2d::kPacketHeaderSize) {
            broken_ = true;
            return;
        }
        if (length > pending_.size())
            return;
        RecordedMessage m;
        m.code = fw2d::loadU16(pending_.data() + fw2d::kHeaderCode);
        m.bytes.assign(pending_.begin(), pending_.begin() + length);
        pending_.erase(pending_.begin(), pending_.begin() + length);
        ready_.push_back(std::move(m));
    }
}

std::vector<RecordedMessage> ClientStreamDecoder::take()
{
    std::vector<RecordedMessage> out;
    out.swap(ready_);
    return out;
}

std::vector<RecordedMessage> decodeClientStream(const std::vector<uint8_t>& wire, uint16_t sendSeed)
{
    ClientStreamDecoder decoder(sendSeed);
    decoder.feed(wire.data(), wire.size());
    return decoder.take();
}

} // namespace peer
