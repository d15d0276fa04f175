#pragma once
// Anonymous pipes between a program and a child it starts. Both ends are
// made close-on-exec: a child gets an end only when it is handed over by
// name (ProcessStart::handedDescriptors), so nothing leaks into it by
// accident. The calls below never raise SIGPIPE: a write into a pipe whose
// reader has gone comes back as an error.
#include <cstddef>
#include <cstdint>

namespace plat {

struct PipeEnds {
    int readEnd = -1;
    int writeEnd = -1;
};

// Creates a pipe whose buffer holds at least `bufferBytes` where the system
// allows it (it rounds up to whole pages; the system's size stays when it
// refuses). False with errno set when the pipe cannot be made.
bool createPipe(PipeEnds& ends, size_t bufferBytes);

// The pipe's buffer size in bytes, -1 when it cannot be read.
long pipeBufferSize(int fd);

bool setNonBlocking(int fd, bool nonBlocking);

// Closes the descriptor when it is open and marks it closed.
void closeDescriptor(int& fd);
void closePipe(PipeEnds& ends);

// What one call moved: bytes (0 and more), or a failure.
struct PipeIo {
    long bytes = 0;
    bool wouldBlock = false;  // nothing moved because the pipe is full (write) or empty (read)
    bool broken = false;      // the other end is gone (write), or the end of the stream (read)
    bool failed = false;      // any other error
};

// One write of at most n bytes without waiting (on a non-blocking end).
PipeIo pipeWriteSome(int fd, const void* data, size_t n);
// One read of at most n bytes without waiting (on a non-blocking end).
PipeIo pipeReadSome(int fd, void* buffer, size_t n);

// Reads exactly n bytes, waiting at most timeoutMs (real time) in all, on a
// blocking or a non-blocking end;
// returns how many arrived (fewer on a timeout, an error or the end).
size_t pipeReadExact(int fd, void* buffer, size_t n, uint32_t timeoutMs);
// Writes exactly n bytes, waiting at most timeoutMs for room; returns how
// many went.
size_t pipeWriteExact(int fd, const void* data, size_t n, uint32_t timeoutMs);

} // namespace plat
