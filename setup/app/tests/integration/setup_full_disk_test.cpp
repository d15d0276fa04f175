// The setup program on an install folder whose disk fills during the copy
// (it had room at the disk check; something else took it since): one box
// says so, the program ends as a failed installation and no value of it is
// left. The disk is a small file system of the run's own, mounted in a
// mount namespace of its own: nothing outside sees it, and it goes with
// the run.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <regex>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

constexpr int kNoNamespace = 77;

// In the child, before its exec: write `text` into a /proc file.
bool writeProcFile(const char* file, const std::string& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

class SetupOnAFullDisk : public test::SetupProgram {
protected:
    static constexpr const char* kKey = "Software\\Drosk\\Pellora\\POKER";

    // The installer, with `folder` a tmpfs mounted with `options` for it
    // alone; what it said (its boxes, answered) into `said`. kNoNamespace
    // when this machine gives a test no mount namespace.
    int runSetupOnASmallDisk(const fs::path& folder, const std::string& options, std::string& said)
    {
        const fs::path saidFile = home.path() / "said.txt";
        const std::string program = (package / "setup").string();
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            const int out = ::open(saidFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0)
                ::dup2(out, 2);
            if (::unshare(CLONE_NEWNS) != 0) {
                // Without the right to: a user namespace of its own, where
                // this user is root and the folders are still its own.
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny") ||
                    !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                    !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                    ::_exit(kNoNamespace);
            }
            if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
                ::_exit(kNoNamespace);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 1200 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i)
            ::usleep(50000);
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1001;
        }
        said = read(saidFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::optional<plat::RegValue> value(const char* name) const
    {
        return plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, kKey, name);
    }
};

TEST_F(SetupOnAFullDisk, OneBoxAndTheRunFails)
{
    const struct {
        const char* what;
        const char* options;  // of the install folder's file system
    } disks[] = {
        {"its room taken", "size=3m"},
        {"its files and folders counted out", "nr_inodes=12"},
    };
    // Twelve files of 512 KB in six folders, more than either disk holds;
    // the list says the package is small, so the disk check lets it by.
    for (int i = 0; i < 12; ++i)
        put("data" + std::to_string(i / 2) + "/" + std::to_string(i) + ".dat", std::string(512 * 1024, 'x'));
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"
                        "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                        "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=2\n"
                        "1=Exec,1,poker\n2=Version,0,100\n"),
              0);
    std::string list = read(package / "Torvane.ilx");
    ASSERT_GE(list.size(), 4u);
    list.replace(0, 4, std::string("\x10\0\0\0", 4));
    ASSERT_TRUE(plat::writeFileAtomically(package / "Torvane.ilx", list));
    const fs::path folder = home.path() / "Games" / "Pellora";
    fs::create_directories(folder);

    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        std::string said;
        const int code = runSetupOnASmallDisk(folder, disk.options, said);
        if (code == kNoNamespace)
            GTEST_SKIP() << "no mount namespace for a test on this machine";
        EXPECT_EQ(code, 255) << said;
        // Each box answered says "[caption] text -> answer".
        const std::regex answered(" -> (ok|yes|no|retry|cancel)");
        EXPECT_EQ(std::distance(std::sregex_iterator(said.begin(), said.end(), answered), std::sregex_iterator()), 1)
            << said;
        EXPECT_NE(said.find("[설치 오류] 디스크 공간이 모자라"), std::string::npos) << said;
        EXPECT_FALSE(value("Exec"));
        EXPECT_FALSE(value("Version"));
    }
}

} // namespace
} // namespace setup
