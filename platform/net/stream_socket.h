#pragma once
// A non-blocking TCP stream socket whose read, write, connect and close
// events reach a window as the message the program asked for (first
// parameter: the socket's handle; second: the event in the low word and the
// error number in the high word), posted from the event loop on the window
// thread. Every call reports its failure as one of the error numbers of
// socket_codes.h.
//
// Notifications follow the programs' expectations: one read notification is
// posted and no other follows until the program reads (or asks again with
// rearmRead), so a reader without room never makes the loop spin; the close
// notification comes once, after every pending byte could have been read; a
// refused connect is reported by the connect notification, not by the call.
#include "platform/window/messages.h"

#include <cstdint>
#include <memory>

namespace plat {

using SocketHandle = uint32_t;
constexpr SocketHandle kNoSocket = 0;

constexpr uint16_t kAddressFamilyInet = 2;

// An IPv4 address record as the programs fill it: family, port in network
// byte order, the four address bytes in order.
struct SocketAddressIn {
    uint16_t family = kAddressFamilyInet;
    uint16_t portNetworkOrder = 0;
    uint8_t address[4] = {0, 0, 0, 0};
};

// Byte swap of a port for the record (the machines we build for are little-endian).
constexpr uint16_t hostToNetwork16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
constexpr uint16_t networkToHost16(uint16_t v) { return hostToNetwork16(v); }

// What the framework sends to and reads from: the socket, or a stand-in in tests.
class ByteChannel {
public:
    virtual ~ByteChannel() = default;
    // Bytes taken (1 or more), or -1 with the error (WSAEWOULDBLOCK when full).
    virtual int send(const void* data, int length, int& error) = 0;
    // Bytes read (1 or more), 0 when the peer has closed, -1 with the error
    // (WSAEWOULDBLOCK when nothing is waiting). Asks for the next read notification.
    virtual int receive(void* buffer, int length, int& error) = 0;
    // Bytes waiting to be read, or -1 with the error.
    virtual int pendingBytes(int& error) = 0;
    // Asks for a read notification again without reading: for a reader that
    // had no room when it was told and has made room since.
    virtual void rearmRead() = 0;
};

class StreamSocket final : public ByteChannel {
public:
    StreamSocket();
    ~StreamSocket() override;
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    // Creates a new socket (closing an old one); false with the error.
    bool open(int& error);
    bool isOpen() const;
    // Unique for every socket this process opens; kNoSocket when closed.
    SocketHandle handle() const;

    bool setBufferSizes(int receiveBytes, int sendBytes, int& error);
    // Asks for the events (FD_* bits) as `message` to the window; 0 stops them.
    // Needs the application object of the event loop.
    bool selectEvents(HWND window, UINT message, int events, int& error);
    // 0 when connected at once; -1 with the error, WSAEWOULDBLOCK while under
    // way. With FD_CONNECT selected, the outcome always arrives as that
    // notification, a refusal included.
    int connect(const SocketAddressIn& address, int& error);

    int send(const void* data, int length, int& error) override;
    int receive(void* buffer, int length, int& error) override;
    int pendingBytes(int& error) override;
    void rearmRead() override;
    // True once the peer has closed its side or the connection broke, even
    // while bytes it sent before are still unread and its close not yet
    // notified (the notification waits for the program to read them).
    bool peerClosed() const;

    // Closes the socket; no notification of it is posted afterwards.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plat
