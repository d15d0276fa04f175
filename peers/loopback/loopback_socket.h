#pragma once
// The socket work of every fake server's connection: waiting for a client,
// waiting for bytes (or the stop), writing all of a message, and pacing a
// message cut in two so that the client reads the parts apart.
#include "peers/loopback/loopback_listener.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace peer {

// The pause between the two parts of a split write.
constexpr int kSplitPauseMs = 40;

// The next client's socket, waited for up to `ms` (-1: until one comes or
// the listener is woken), ending early when `alsoFd` (unless -1) becomes
// readable with no client waiting; -1 when none came.
int acceptWithin(const LoopbackListener& listener, int ms, int alsoFd = -1);

enum class Arrival { bytes, nothing, closed, woken };

// Waits up to `ms` for bytes on `fd`, ending early when `wakeFd` or
// `alsoFd` (either may be -1) becomes readable; reads what came into `buf`
// (`got` bytes). `closed` once the client has shut its side or failed.
Arrival receiveWithin(int fd, int wakeFd, int ms, uint8_t* buf, size_t size, size_t& got, int alsoFd = -1);

// Writes all of `p`, waiting while the client's window is full (asking
// `stopped` between waits, when set); false when the client has gone or
// the server stops.
bool writeAll(int fd, const uint8_t* p, size_t n, const std::function<bool()>& stopped = {});

// Hands `bytes` to `write` whole, or, when `splitAt` falls inside them, in
// two parts kSplitPauseMs apart; `splitAt` is used up either way.
void writePaced(const uint8_t* p, size_t n, size_t& splitAt, const std::function<void(const uint8_t*, size_t)>& write);

// Ends the connection with a reset instead of an orderly close.
void resetSocket(int fd);

} // namespace peer
