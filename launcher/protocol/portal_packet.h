#pragma once
// CPortalPacket: one PortalMessage between the launcher and the portal
// server, with the append and read operations every sender and handler uses.
//
//   offset 0  u16  message id
//   offset 2  u16  payload length (bytes after this 4-byte header)
//   offset 4       payload: little-endian integers and zero-ended strings
//                  (code page 949), one after another without gaps
//
// A whole message is at most 8192 bytes. Appends keep the header's payload
// length equal to the write position; one that would pass 8188 payload
// bytes is refused whole. Reads are bounded by the payload length, not by
// the buffer: a read past it reads nothing, leaves its destination as it
// was and keeps the read position; a string whose zero byte is not within
// the payload reads as empty and moves nothing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace launcher {

constexpr size_t kPortalMessageMax = 8192;
constexpr size_t kPortalHeaderSize = 4;
constexpr size_t kPortalPayloadMax = kPortalMessageMax - kPortalHeaderSize;  // 8188

class CPortalPacket {
public:
    // Header and positions 0 (the id is left to packetBegin).
    CPortalPacket();
    // A message in memory: copies its header and payload (as its length
    // field says, at most `size` bytes and at most 8192).
    CPortalPacket(const uint8_t* message, size_t size);
    CPortalPacket(const CPortalPacket& other);
    CPortalPacket& operator=(const CPortalPacket& other);

    CPortalPacket& packetBegin(uint16_t id);
    uint16_t messageId() const;
    uint16_t payloadLength() const;
    const uint8_t* packetHeaderPtr() const { return buffer_; }
    const uint8_t* payload() const { return buffer_ + kPortalHeaderSize; }
    size_t packetTotalSize() const { return payloadLength() + kPortalHeaderSize; }
    void resetPositions();
    uint16_t readPosition() const { return readPos_; }

    CPortalPacket& packetPutU8(uint8_t v);
    CPortalPacket& packetPutU16(uint16_t v);
    CPortalPacket& packetPutU32(uint32_t v);
    CPortalPacket& packetPutLong(int32_t v);
    CPortalPacket& packetPutString(const std::string& text);
    // Bytes as they are, no zero added (raw payloads).
    CPortalPacket& packetPutBytes(const void* bytes, size_t n);
    // True while every append so far went in.
    bool complete() const { return !refused_; }

    CPortalPacket& packetGetU8(uint8_t& v);
    CPortalPacket& packetGetU16(uint16_t& v);
    CPortalPacket& packetGetU32(uint32_t& v);
    CPortalPacket& packetGetLong(int32_t& v);
    CPortalPacket& packetGetString(std::string& text);

private:
    bool append(const void* bytes, size_t n);
    bool read(void* out, size_t n);

    uint8_t buffer_[kPortalMessageMax];
    uint16_t readPos_ = 0;
    uint16_t writePos_ = 0;
    bool refused_ = false;
};

} // namespace launcher
