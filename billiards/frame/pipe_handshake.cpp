/*
 * Checks that each inherited descriptor can be a pipe end before using it, then trades window
 * handles over the two.
 */
#include "billiards/frame/pipe_handshake.h"

#include "platform/pipe/pipe.h"

#include <sys/stat.h>

namespace billiards {

bool isPipeDescriptor(int fd)
{
    struct stat st;
    if (fd <= 2 || fstat(fd, &st) != 0)
        return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

HandshakeResult gamePipeHandshake(int readFd, int writeFd, uint32_t ownWindow, uint32_t readTimeoutMs)
{
    HandshakeResult r;
    if (!isPipeDescriptor(writeFd))
        return r;
    // The bytes are shifted out one by one, so the order does not depend on the machine:
    // 0x00012345 goes out as 45 23 01 00.
    const uint8_t out[4] = {uint8_t(ownWindow), uint8_t(ownWindow >> 8), uint8_t(ownWindow >> 16),
                            uint8_t(ownWindow >> 24)};
    if (plat::pipeWriteExact(writeFd, out, sizeof out, readTimeoutMs) != sizeof out)
        return r;
    // From here a failure is the read's. The launcher's window stays 0 unless all four bytes
    // arrive.
    r.outcome = HandshakeOutcome::ReadFailed;
    uint8_t in[4] = {};
    if (!isPipeDescriptor(readFd) || plat::pipeReadExact(readFd, in, sizeof in, readTimeoutMs) != sizeof in)
        return r;
    r.launcherWindow = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    r.outcome = HandshakeOutcome::Done;
    return r;
}

} // namespace billiards
