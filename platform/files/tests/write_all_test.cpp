/*
 * Checks writeAllWith against scripted answers, and writeAll against a real file under a size
 * limit. Each table row becomes a ScriptedWrite that the loop calls in place of write(2); the test
 * then compares the result, the bytes taken, errno and how much of the script was used. The last
 * test goes through the system call itself, and lowers a limit of the whole process that it must
 * put back.
 */
#include "platform/files/write_all.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// A write(2) that answers from a script: a number takes that many bytes
// (and returns it), an error name fails with that errno.
struct ScriptedWrite {
    std::vector<std::string> answers;
    size_t next = 0;
    std::string taken;
    bool overran = false;

    // Running past the script fails with EBADF, not EINTR, since the loop under test retries EINTR
    // and would then never end.
    ssize_t operator()(int, const void* bytes, size_t n)
    {
        if (next == answers.size()) {
            overran = true;
            errno = EBADF;
            return -1;
        }
        const std::string& a = answers[next++];
        static const std::pair<const char*, int> errors[] = {{"EINTR", EINTR}, {"ENOSPC", ENOSPC}, {"EAGAIN", EAGAIN}};
        for (auto [name, code] : errors)
            if (a == name) {
                errno = code;
                return -1;
            }
        // The answer is capped at n only for copying, so taken never reads beyond the buffer it
        // was handed.
        size_t k = std::min(static_cast<size_t>(std::stoul(a)), n);
        taken.append(static_cast<const char*>(bytes), k);
        return static_cast<ssize_t>(std::stoul(a));
    }
};

struct WriteCase {
    const char* name;
    const char* script;
    bool ok;
    size_t taken;     // bytes of "0123456789" written, in order
    int error;        // errno after a failure
};

// In the second row the rest shrinks from 10 to 7, 4, 3 and 0, so exactly four calls are made. In
// the last row 4 bytes are left when the answer is 0, which must end in EIO and not in an endless
// loop.
const WriteCase kCases[] = {
    {"WholeAtOnce", "10", true, 10, 0},
    {"ShortWritesGoOnWithTheRest", "3 3 1 3", true, 10, 0},
    {"AnInterruptionBeforeAnyByteIsTriedAgain", "EINTR 4 EINTR EINTR 6", true, 10, 0},
    {"AFullDiskAfterSomeBytesFails", "4 ENOSPC", false, 4, ENOSPC},
    {"AFullPipeIsNotWaitedFor", "EAGAIN", false, 0, EAGAIN},
    {"AWriteThatTakesNothingFails", "6 0", false, 6, EIO},
};

TEST(WriteAll, FollowsWhatEachWriteTook)
{
    const std::string bytes = "0123456789";
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Passed as an lvalue, so the loop works on this very object and its counters can be read
        // afterwards.
        ScriptedWrite write;
        std::istringstream words(c.script);
        for (std::string w; words >> w;)
            write.answers.push_back(w);
        errno = 0;
        EXPECT_EQ(writeAllWith(write, 3, bytes.data(), bytes.size()), c.ok);
        EXPECT_EQ(write.taken, bytes.substr(0, c.taken));
        EXPECT_FALSE(write.overran) << "wrote on after the last answer";
        EXPECT_EQ(write.next, write.answers.size()) << "stopped before the last answer";
        if (!c.ok) {
            EXPECT_EQ(errno, c.error);
        }
    }
}

TEST(WriteAll, NothingToWriteCallsNothing)
{
    ScriptedWrite write;
    EXPECT_TRUE(writeAllWith(write, 3, "", 0));
    EXPECT_FALSE(write.overran);
}

// A real file that may not grow past 4096 bytes: the first write takes
// what fits, the next fails (EFBIG, the signal for it ignored), as a full
// disk does.
TEST(WriteAll, AFileThatMayGrowNoFurtherTakesWhatFitsThenFails)
{
    // mkstemp writes the name it chose over the X's in this string, which is why the same string
    // later serves to measure and remove the file.
    std::string pattern = (fs::temp_directory_path() / "write-all-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit small = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard limit
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::string bytes(10000, 'x');
    errno = 0;
    // Of the 10000 bytes the first write takes 4096; the second, with 5904 left, fails.
    const bool ok = writeAll(fd, bytes.data(), bytes.size());
    // Kept before the restoring calls below, which may change errno.
    const int error = errno;

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ::close(fd);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(fs::file_size(pattern), 4096u);
    fs::remove(pattern);
}

} // namespace
} // namespace plat
