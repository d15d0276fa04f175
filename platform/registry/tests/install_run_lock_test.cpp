// Who holds the install lock, as the others find it: a holder says what it
// is while it holds the lock; an installer or an upgrade is refused at once
// (it holds the lock until its work is done), a launcher's moment is waited
// for, and a word left by a holder that is gone names nobody.
#include "platform/registry/install_run_lock.h"

#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;
using Outcome = InstallRunLockAttempt::Outcome;
using std::chrono::milliseconds;

class InstallRunLockTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { waitForHolder(); }

    // The other holder has ended.
    void waitForHolder()
    {
        if (holder_ > 0) {
            int status = 0;
            ::waitpid(holder_, &status, 0);
        }
        holder_ = -1;
    }

    // Another process holds the lock as `as` for `holdMs`, then ends; back
    // once it holds it.
    void holdElsewhere(InstallLockHolder as, int holdMs)
    {
        std::optional<InstallRunLock> kept;  // the child's, held until it ends
        holdInAnotherProcess(holdMs, [&] {
            kept = InstallRunLock::take(folder, milliseconds(0), as);
            return kept.has_value();
        });
    }
    // Another process holds the lock without a word of its own, over the
    // word `left` (as one that has just taken it finds it), for `holdMs`.
    void holdUnsaidElsewhere(const std::string& left, int holdMs)
    {
        std::ofstream(InstallRunLock::fileIn(folder), std::ios::binary) << left;
        holdInAnotherProcess(holdMs, [&] {
            const int fd = ::open(InstallRunLock::fileIn(folder).c_str(), O_RDWR);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        });
    }
    // A child process takes the lock with `take` (its descriptors stay open
    // until it ends), holds it for `holdMs` and ends; back once it holds it.
    void holdInAnotherProcess(int holdMs, const std::function<bool()>& take)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        holder_ = ::fork();
        ASSERT_GE(holder_, 0);
        if (holder_ == 0) {
            const char said = take() ? 'y' : 'n';
            (void)!::write(ready[1], &said, 1);
            ::usleep(static_cast<useconds_t>(holdMs) * 1000);
            ::_exit(0);
        }
        ::close(ready[1]);
        char said = 0;
        ASSERT_EQ(::read(ready[0], &said, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(said, 'y');
    }
    // The pid of a process that has ended and been reaped.
    static pid_t goneProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }

    test::TempHome home;
    fs::path folder = home.path() / "store";

private:
    pid_t holder_ = -1;
};

// A holder for its work is not waited out: the attempt ends held while the
// holder still has the lock, however much patience it brought, and names
// the holder. A launcher's moment is waited for, and the lock then taken.
TEST_F(InstallRunLockTest, OnlyALauncherIsWaitedFor)
{
    const struct {
        InstallLockHolder holder;
        Outcome outcome;
    } cases[] = {
        {InstallLockHolder::installer, Outcome::held},
        {InstallLockHolder::upgrade, Outcome::held},
        {InstallLockHolder::launcher, Outcome::taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.holder));
        ASSERT_NO_FATAL_FAILURE(holdElsewhere(c.holder, 600));
        const InstallRunLockAttempt attempt = InstallRunLock::attempt(folder, milliseconds(20000));
        EXPECT_EQ(attempt.outcome, c.outcome);
        if (c.outcome == Outcome::held) {
            EXPECT_EQ(attempt.holder, c.holder);
        }
        waitForHolder();
    }
}

// Asked without patience, each holder is named.
TEST_F(InstallRunLockTest, EveryHolderIsNamed)
{
    for (InstallLockHolder holder : {InstallLockHolder::installer, InstallLockHolder::upgrade, InstallLockHolder::launcher}) {
        ASSERT_NO_FATAL_FAILURE(holdElsewhere(holder, 300));
        const InstallRunLockAttempt attempt = InstallRunLock::attempt(folder);
        EXPECT_EQ(attempt.outcome, Outcome::held);
        EXPECT_EQ(attempt.holder, holder);
        waitForHolder();
    }
}

// A holder that has not said what it is yet is waited for; so is one whose
// word was left by a holder that is gone (killed, its process ended), or
// that is no word at all.
TEST_F(InstallRunLockTest, AWordOfNobodyIsWaitedFor)
{
    const std::string gone = std::to_string(goneProcess());
    for (const std::string& left : {std::string(), "upgrade " + gone + "\n", "installer " + gone + "\n",
                                    std::string("upgrade\n"), std::string("upgrade 12x\n"), std::string("\x01\x02")}) {
        SCOPED_TRACE(left);
        ASSERT_NO_FATAL_FAILURE(holdUnsaidElsewhere(left, 300));
        const InstallRunLockAttempt attempt = InstallRunLock::attempt(folder, milliseconds(20000));
        EXPECT_EQ(attempt.outcome, Outcome::taken);
        waitForHolder();
    }
}

// The word goes with the lock: the next holder, until it has said what it
// is, is no one's installer.
TEST_F(InstallRunLockTest, TheWordGoesWithTheLock)
{
    {
        auto lock = InstallRunLock::take(folder, milliseconds(0), InstallLockHolder::upgrade);
        ASSERT_TRUE(lock);
        EXPECT_GT(fs::file_size(InstallRunLock::fileIn(folder)), 0u);
        std::optional<InstallRunLock> moved = std::move(lock);
        EXPECT_GT(fs::file_size(InstallRunLock::fileIn(folder)), 0u) << "a lock moved is still held";
    }
    EXPECT_EQ(fs::file_size(InstallRunLock::fileIn(folder)), 0u);
}

} // namespace
} // namespace plat
