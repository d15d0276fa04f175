#pragma once
// Window messages between programs. A program that wants to hear from
// others opens a CrossProcessReceiver: it gets a 32-bit handle, unique among
// this user's programs, that it hands to the other program (over a pipe, on
// a command line). A post to that handle is one datagram to a Unix socket
// in the runtime folder named after the handle; the receiver delivers each
// as a posted message, through the event loop of the thread that opened it,
// so modal loops deliver them too. Datagrams of another user's programs are
// refused: the kernel's credentials of each datagram are checked. No window
// is needed on either side.
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>

namespace plat {

struct CrossProcessMessage {
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    pid_t senderPid = 0;  // as the kernel vouches for it
};

// A datagram's bytes: magic, message, first and second parameter, little-endian.
constexpr size_t kCrossProcessDatagramSize = 24;
void encodeCrossProcessDatagram(const CrossProcessMessage& m, uint8_t out[kCrossProcessDatagramSize]);
// The message of a received datagram, or nothing when its size or magic is
// wrong, it came without credentials or from another user than `ownUid`.
std::optional<CrossProcessMessage> decodeCrossProcessDatagram(const uint8_t* bytes, size_t size,
                                                              const ::ucred* credentials, uid_t ownUid);

class CrossProcessReceiver {
public:
    using Handler = std::function<void(const CrossProcessMessage&)>;

    // Opens the socket in `folder` (empty: the runtime folder) under a fresh
    // handle. Needs the toolkit's application object for the delivery;
    // without it, or when no socket can be made, handle() is 0.
    explicit CrossProcessReceiver(Handler handler, std::string folder = {});
    // Closes the socket and removes its name: later posts fail.
    ~CrossProcessReceiver();
    CrossProcessReceiver(const CrossProcessReceiver&) = delete;
    CrossProcessReceiver& operator=(const CrossProcessReceiver&) = delete;

    uint32_t handle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sends the message to the receiver with that handle (folder as above).
// False when there is no such receiver, or when its queue stays full for
// half a second.
bool postCrossProcessMessage(uint32_t handle, UINT msg, WPARAM wParam, LPARAM lParam, const std::string& folder = {});

// The socket path of a handle (for tests).
std::string crossProcessSocketPath(const std::string& folder, uint32_t handle);

} // namespace plat
