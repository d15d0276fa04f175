#pragma once
// The client's side of the handshake with the launcher over the two pipes it
// inherits: it writes its own window handle (4 bytes, little-endian) into
// the write pipe, then reads the launcher's window handle from the read pipe.
// The launcher reads first and writes second, so neither waits on the other.
// The read waits at most `readTimeoutMs`; a launcher that never answers
// fails the handshake instead of holding the client forever.
#include <cstdint>

namespace billiards {

enum class HandshakeOutcome { Done, WriteFailed, ReadFailed };

struct HandshakeResult {
    HandshakeOutcome outcome = HandshakeOutcome::WriteFailed;
    uint32_t launcherWindow = 0;
};

// A descriptor the client may take as a pipe end: above 2 (never its own
// standard streams), open, and a pipe or a socket.
bool isPipeDescriptor(int fd);

HandshakeResult gamePipeHandshake(int readFd, int writeFd, uint32_t ownWindow, uint32_t readTimeoutMs);

} // namespace billiards
