#pragma once
// Writing a whole buffer to a descriptor. write(2) may take fewer bytes
// than asked (a signal after some bytes, a full pipe or socket, a file
// that may grow no further) or be interrupted before it takes any (EINTR);
// the rest is written on. Any other failure stops it, with errno telling
// which, so that a full disk reaches the caller as a failed write.
#include <cerrno>
#include <cstddef>
#include <sys/types.h>

namespace plat {

// Writes all `n` bytes to `fd`; false at the first failure (a write that
// takes nothing of a non-empty rest fails with EIO).
bool writeAll(int fd, const void* bytes, std::size_t n);

// The loop of writeAll over any function of write(2)'s shape (tests hand it
// one that answers as they script it).
template <class Write>
bool writeAllWith(Write&& write, int fd, const void* bytes, std::size_t n)
{
    const char* rest = static_cast<const char*>(bytes);
    while (n > 0) {
        ssize_t done = write(fd, rest, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        if (done == 0) {
            errno = EIO;
            return false;
        }
        rest += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace plat
