// Pipes with asked buffer sizes, close-on-exec ends, and calls that never
// wait longer than told and never end the program on a broken pipe.
#include "platform/pipe/pipe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <vector>

namespace plat {
namespace {

TEST(Pipe, TheAskedBufferSizeHoldsAndBothEndsCloseAtExec)
{
    // Both sizes are powers of two and whole pages, so the exact comparison holds without
    // rounding. One lies above and one below Linux's usual 65536 bytes, so a pipe left at that
    // size fails either pass.
    for (size_t asked : {size_t(131072), size_t(32768)}) {
        PipeEnds p;
        ASSERT_TRUE(createPipe(p, asked));
        EXPECT_EQ(pipeBufferSize(p.writeEnd), static_cast<long>(asked));
        EXPECT_TRUE(::fcntl(p.readEnd, F_GETFD) & FD_CLOEXEC);
        EXPECT_TRUE(::fcntl(p.writeEnd, F_GETFD) & FD_CLOEXEC);
        closePipe(p);
        EXPECT_EQ(p.readEnd, -1);
        EXPECT_EQ(p.writeEnd, -1);
    }
}

TEST(Pipe, AFullPipeSaysSoAndAGoneReaderIsBrokenNotASignal)
{
    PipeEnds p;
    ASSERT_TRUE(createPipe(p, 32768));
    ASSERT_TRUE(setNonBlocking(p.writeEnd, true));
    std::vector<char> block(100000, 'x');
    // The block is larger than the pipe, so one call fills it: 32768 of the 100000 bytes go and
    // the rest is not waited for.
    PipeIo first = pipeWriteSome(p.writeEnd, block.data(), block.size());
    EXPECT_EQ(first.bytes, 32768);
    PipeIo full = pipeWriteSome(p.writeEnd, block.data(), block.size());
    EXPECT_TRUE(full.wouldBlock);
    EXPECT_EQ(full.bytes, 0);
    closeDescriptor(p.readEnd);
    PipeIo broken = pipeWriteSome(p.writeEnd, block.data(), 1);
    EXPECT_TRUE(broken.broken);
    EXPECT_EQ(broken.bytes, 0);
    closePipe(p);
}

TEST(Pipe, ExactReadsStopAtTheTimeOrTheEndWithWhatCame)
{
    PipeEnds p;
    ASSERT_TRUE(createPipe(p, 0));
    char buf[4] = {};
    ASSERT_EQ(pipeWriteExact(p.writeEnd, "ab", 2, 1000), 2u);
    // The writer is still open, so only the 50 ms limit ends this call. It takes "ab" out of the
    // pipe, and the next read therefore starts at "abcd".
    EXPECT_EQ(pipeReadExact(p.readEnd, buf, 4, 50), 2u) << "blocking end, timed out";
    ASSERT_TRUE(setNonBlocking(p.readEnd, true));
    ASSERT_EQ(pipeWriteExact(p.writeEnd, "abcd", 4, 1000), 4u);
    EXPECT_EQ(pipeReadExact(p.readEnd, buf, 4, 1000), 4u);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    ASSERT_EQ(pipeWriteExact(p.writeEnd, "z", 1, 1000), 1u);
    closeDescriptor(p.writeEnd);
    // The end of the stream must stop this read long before its 5000 ms.
    EXPECT_EQ(pipeReadExact(p.readEnd, buf, 4, 5000), 1u) << "the writer went";
    PipeIo end = pipeReadSome(p.readEnd, buf, 4);
    EXPECT_TRUE(end.broken);
    closePipe(p);
}

} // namespace
} // namespace plat
