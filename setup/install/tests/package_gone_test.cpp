// The setup file or the install list the run found at its start is gone,
// cannot be read, or is no longer the file it found (the set was taken away
// or fetched again under the run) when the copy begins: the run fails with
// a box naming the file, copies nothing and leaves no value of its own.
// Without the list it would take its package for one with nothing to copy
// and say it succeeded.
#include "setup/install/tests/unfinished_run_fixture.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupPackageGone : public test::UnfinishedRunFixture {
protected:
    // Its last byte changed where it lies, then its modification time set
    // back to what it was: only the status-change time tells.
    static void rewriteKeepingSizeAndTime(const fs::path& file)
    {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekg(-1, std::ios::end);
        const char last = static_cast<char>(f.get());
        f.seekp(-1, std::ios::end);
        f.put(last == ' ' ? '_' : ' ');
        f.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
};

TEST_F(SetupPackageGone, ASetupFileOrListGoneAfterTheStartFailsTheRun)
{
    enum Change { removed, aFolderInItsPlace, aLinkToNowhere, fetchedAgain, rewrittenInPlace, timeSetBack, unreadable };
    const struct {
        const char* what;
        Change change;
    } changes[] = {
        {"removed", removed},
        {"a folder in its place", aFolderInItsPlace},
        {"a link to nowhere in its place", aLinkToNowhere},
        {"fetched again: another file of the same bytes", fetchedAgain},
        {"rewritten in place", rewrittenInPlace},
        {"rewritten in place with its size and time kept", timeSetBack},
        {"no longer readable", unreadable},
    };
    const std::string setupText = plat::readWholeFile(state.setupPath, 1 << 16).value_or("");
    const std::string listBytes = plat::readWholeFile(package / installListName, 1 << 16).value_or("");
    for (const char* name : {setupFileName, installListName}) {
        for (const int before : {STEP_WRITE_REGISTRY, STEP_COPY_FILES}) {
            for (const auto& c : changes) {
                SCOPED_TRACE(std::string(name) + " " + c.what + " before step " + std::to_string(before));
                if (c.change == unreadable && ::geteuid() == 0)
                    continue;  // permissions do not stop root
                fs::remove_all(services.registry.folder());
                fs::create_directories(services.registry.folder());
                fs::remove_all(target);
                fs::create_directories(target);
                const fs::path file = package / name;
                fs::remove_all(file);
                plat::writeFileAtomically(file, name == std::string(setupFileName) ? setupText : listBytes);
                ui.reset();
                boxes.asked.clear();
                beforeStep = [&](int command) {
                    if (command != before)
                        return;
                    const std::string bytes = read(file);
                    switch (c.change) {
                    case removed: fs::remove(file); break;
                    case aFolderInItsPlace: fs::remove(file); fs::create_directory(file); break;
                    case aLinkToNowhere: fs::remove(file); fs::create_symlink(package / "nowhere", file); break;
                    case fetchedAgain: plat::writeFileAtomically(file, bytes); break;
                    case rewrittenInPlace: std::ofstream(file, std::ios::binary | std::ios::app) << "\n"; break;
                    case timeSetBack: rewriteKeepingSizeAndTime(file); break;
                    case unreadable: ::chmod(file.c_str(), 0); break;
                    }
                };

                EXPECT_EQ(run(), -1);
                ::chmod(file.c_str(), 0644);
                ASSERT_FALSE(boxes.asked.empty());
                EXPECT_EQ(boxes.captions().back(), "설치 오류");
                const std::string said = boxes.textOf(boxes.asked.size() - 1);
                EXPECT_NE(said.find(name), std::string::npos) << said;
                EXPECT_NE(said.find("설치를 중단합니다."), std::string::npos) << said;
                for (const char* copied : {"1.txt", "2.txt", "3.txt"})
                    EXPECT_FALSE(fs::exists(target / copied)) << copied;
                for (const char* written : {"Version", "Path", "Exec", "Stamp", "InstallFolder"})
                    EXPECT_FALSE(value(written)) << written;
                EXPECT_EQ(journals(), 0);
            }
        }
    }
}

} // namespace
} // namespace setup
