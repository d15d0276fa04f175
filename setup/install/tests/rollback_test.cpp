// An installation over a newer one that does not finish: whatever stops it
// in the middle of its files (a Cancel, a file it cannot copy, a full disk,
// an end from outside), the game's folder ends byte for byte as the run
// found it, the files it replaced back and the ones it made gone, and its
// values are the newer installation's again; a person's own files are
// never touched. Where a file cannot be put back, nothing is taken on
// trust: the game is told as needing a reinstall.
#include "platform/registry/install_values_trust.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/undo_journal.h"
#include "platform/testing/store_faults.h"
#include "setup/install/tests/installer_fixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGameKey = "Software\\Drosk\\Pellora\\POKER";

class SetupRollback : public test::InstallerFixture {
protected:
    SetupRollback() { plat::forgetDamagedRootFilesTold(); }
    ~SetupRollback() override { plat::forgetDamagedRootFilesTold(); }

    // The package of the game at `version`: its program, a stamp and eight
    // data files ("V:N"), and `extra` listed as the fifth data file.
    // The next run's, which starts afresh.
    void package(int version, const std::string& extra = "")
    {
        ui.reset();
        state.cancelRequested = false;
        ranSteps.clear();
        boxes.asked.clear();
        fs::remove_all(package_);
        std::vector<std::string> listed{"poker", "stamp.txt"};
        put("poker", "#!/bin/sh\necho v" + std::to_string(version) + "\n");
        put("stamp.txt", std::to_string(version));
        for (int i = 1; i <= 8; ++i) {
            if (i == 5 && !extra.empty()) {
                put("data/" + extra, "extra");
                listed.push_back("data\\" + extra);
            }
            put("data/" + std::to_string(i) + ".dat", std::to_string(version) + ":" + std::to_string(i));
            listed.push_back("data\\" + std::to_string(i) + ".dat");
        }
        writeList(listed);
        const std::string v = std::to_string(version);
        writeSetup("[Main]\nName=포커\nChange Path=0\n"
                   "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                   "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=" + v + "\n"
                   "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                   "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
                   "1=Version,0," + v + "\n2=Path,1,%EXEPATH%\n3=Exec,1,poker\n");
    }
    void installV3()
    {
        package(3);
        ASSERT_EQ(run(), 0);
        ASSERT_EQ(read(target / "data" / "5.dat"), "3:5");
    }
    // Every file, folder and link under `folder`, hidden ones too, with
    // the bytes of each file and its permission bits.
    static std::map<std::string, std::string> snapshot(const fs::path& folder)
    {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            if (S_ISLNK(st.st_mode))
                all[name] = "link to " + fs::read_symlink(entry.path()).string();
            else if (S_ISDIR(st.st_mode))
                all[name] = "folder";
            else
                all[name] = std::to_string(st.st_mode & 0777) + " " + read(entry.path());
        }
        return all;
    }
    std::optional<uint32_t> version() const
    {
        auto value = services.registry.queryValue(plat::RegRoot::CurrentUser, kGameKey, "Version");
        if (!value || value->data.size() != 4)
            return std::nullopt;
        return static_cast<uint32_t>(static_cast<unsigned char>(value->data[0]));
    }
    int journals() const { return plat::test::journalsIn(services.registry.folder()); }

    fs::path package_ = home.path() / "package";
};

// v3 installed; the v2 installer stopped at its fifth data file, each way a
// run can stop there: the folder is v3's again, byte for byte, with the
// person's own files in it, and Version is 3; nothing of the run is left,
// not its journal, not its keep folder.
TEST_F(SetupRollback, AnOlderRunStoppedInTheMiddleLeavesTheNewerGameWhole)
{
    struct Case {
        const char* what;
        std::string extra;  // a fifth data file of v2's
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a Cancel after the fifth file", "", [this] { ui.cancelAtDispatch = 7; }},
        {"a folder where the list names a file", "blocked.dat",
         [this] {
             fs::create_directories(target / "data" / "blocked.dat");
             std::ofstream(target / "data" / "blocked.dat" / "mine.txt") << "a person's";
         }},
        {"a full disk at the fifth data file", "",
         [this] {
             int copies = 0;
             services.copyListedFile = [copies](const fs::path& source, const fs::path& to, int& error,
                                                  bool program, const BeforeNaming& naming) mutable {
                 if (++copies == 7) {
                     // The disk fills half way through the file.
                     std::ofstream(to, std::ios::binary) << "3:";
                     error = ENOSPC;
                     return false;
                 }
                 return copyFileReplacing(source, to, error, program, naming);
             };
         }},
        {"an end from outside after the fifth file", "",
         [this] {
             ui.onDispatch = [this](int dispatch) {
                 if (dispatch == 7)
                     installer->endFromOutside(-1);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        fs::remove_all(services.registry.folder());
        services.copyListedFile = copyFileReplacing;
        ASSERT_NO_FATAL_FAILURE(installV3());
        std::ofstream(target / "my notes.txt") << "a person's own";
        std::ofstream(target / "data" / "my save.dat") << "a person's own";
        package(2, c.extra);
        c.arrange();
        const auto v3 = snapshot(target);

        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(target), v3);
        EXPECT_EQ(version(), 3u);
        EXPECT_EQ(journals(), 0);
        EXPECT_TRUE(plat::settleInstallValues(services.registry).kind == plat::InstallValuesState::Kind::trusted);
        installer.reset();
    }
}

// A first install cancelled half way leaves neither a file nor a folder of
// its own, nor a value; the install folder it made goes with them.
TEST_F(SetupRollback, AFirstInstallStoppedHalfWayLeavesNothing)
{
    target = home.path() / "Games" / "New" / "Pellora";
    package(3);
    ui.cancelAtDispatch = 5;
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(fs::exists(home.path() / "Games" / "New"));
    EXPECT_EQ(version(), std::nullopt);
    EXPECT_EQ(journals(), 0);
}

// The game's folder is a link to a folder on another disk, and its data
// folder a link to a third: the files are kept and put back where they
// lie, through the links, and the links stay links.
TEST_F(SetupRollback, KeptFilesStayOnTheirOwnFileSystemThroughLinks)
{
    const fs::path elsewhere = home.path() / "elsewhere";
    // /dev/shm is another file system than the home on most machines; the
    // test holds either way.
    std::string pattern = "/dev/shm/suite-data-XXXXXX";
    const bool shm = fs::is_directory("/dev/shm") && ::mkdtemp(pattern.data()) != nullptr;
    const fs::path dataFolder = shm ? fs::path(pattern) : home.path() / "data-elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(dataFolder);
    fs::create_directories(target.parent_path());
    fs::create_symlink(elsewhere, target);
    ASSERT_NO_FATAL_FAILURE(installV3());
    // The data folder moves to the other disk, with its files, behind a link.
    for (const auto& entry : fs::directory_iterator(target / "data"))
        fs::copy_file(entry.path(), dataFolder / entry.path().filename());
    fs::remove_all(target / "data");
    fs::create_directory_symlink(dataFolder, target / "data");
    package(2);
    ui.cancelAtDispatch = 7;
    const auto v3 = snapshot(target), v3data = snapshot(dataFolder);

    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(target / "data"));
    EXPECT_EQ(snapshot(target), v3);
    EXPECT_EQ(snapshot(dataFolder), v3data);
    EXPECT_EQ(version(), 3u);
    fs::remove_all(dataFolder);
}

// A file kept aside changes before the run can put it back (a person, or
// the disk): the run says which and that the game is to be installed
// again, and does not settle; the next start tells it again, the launcher
// does not trust the values, and the next installer that finishes ends it.
TEST_F(SetupRollback, AFileThatCannotBePutBackIsToldAndTheGameIsToBeInstalledAgain)
{
    ASSERT_NO_FATAL_FAILURE(installV3());
    package(2);
    ui.onDispatch = [this](int dispatch) {
        if (dispatch != 5)
            return;
        // The third data file, as kept: the newest file of a keep folder.
        for (const auto& entry : fs::directory_iterator(target))
            if (entry.path().filename().string().starts_with(".setup-undo-"))
                std::ofstream(entry.path() / "5", std::ios::app) << " changed";
    };
    ui.cancelAtDispatch = 5;
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(boxes.captions(), (std::vector<std::string>{"포커 설치 프로그램", "설치 중단", "끝나지 않은 설치"}));
    const std::string said = boxes.textOf(2);
    EXPECT_NE(said.find((target / "data" / "3.dat").string()), std::string::npos) << said;
    EXPECT_NE(said.find("다시 설치하십시오"), std::string::npos) << said;
    EXPECT_EQ(read(target / "data" / "3.dat"), "2:3") << "left as the run left it";
    EXPECT_EQ(read(target / "data" / "2.dat"), "3:2");
    EXPECT_EQ(journals(), 1);

    installer.reset();
    plat::forgetDamagedRootFilesTold();
    boxes.asked.clear();
    EXPECT_EQ(plat::settleInstallValues(services.registry).kind, plat::InstallValuesState::Kind::unfinishedRunLeft);
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"끝나지 않은 설치"});

    // Installed again: the journal and what it kept are gone.
    package(3);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(read(target / "data" / "3.dat"), "3:3");
    EXPECT_EQ(journals(), 0);
    for (const auto& entry : fs::directory_iterator(target))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".setup-undo-")) << entry.path();
    EXPECT_EQ(plat::settleInstallValues(services.registry).kind, plat::InstallValuesState::Kind::trusted);
}

// Folders of a person's that look like keep folders (".setup-undo-" and
// anything) in the folders the installer writes into are never taken for
// its own: a run that finishes and a run that is cancelled leave them
// with what is in them.
TEST_F(SetupRollback, APersonsFolderNamedLikeAKeepFolderStays)
{
    for (const bool finishes : {true, false}) {
        SCOPED_TRACE(finishes ? "a run that finishes" : "a cancelled run");
        fs::remove_all(target);
        fs::remove_all(services.registry.folder());
        ASSERT_NO_FATAL_FAILURE(installV3());
        installer.reset();
        for (const char* folder : {".setup-undo-mine", "data/.setup-undo-abc123", ".setup-undo-"})
            std::ofstream((fs::create_directories(target / folder), target / folder / "notes.txt")) << "a person's";
        package(2);
        if (!finishes)
            ui.cancelAtDispatch = 7;
        EXPECT_EQ(run(), finishes ? 0 : -1);
        for (const char* folder : {".setup-undo-mine", "data/.setup-undo-abc123", ".setup-undo-"})
            EXPECT_EQ(read(target / folder / "notes.txt"), "a person's") << folder;
        installer.reset();
    }
}

// A run that finishes forces the files it wrote to the disk before it
// marks itself finished and lets go of the files it replaced: a power cut
// at any point then finds the new files, or the old ones and a journal
// that puts them back.
TEST_F(SetupRollback, AFinishedRunsNewFilesAreOnTheDiskBeforeTheOldOnesGo)
{
    ASSERT_NO_FATAL_FAILURE(installV3());
    installer.reset();
    package(2);
    struct AtTheSync {
        fs::path folder;
        int keptFiles = 0;
        bool finishedLine = false;
    };
    std::vector<AtTheSync> syncs;
    services.syncFileSystem.force = [&](plat::FileSystemSyncPoint& point) {
        AtTheSync seen{point.folder()};
        for (const auto& entry : fs::recursive_directory_iterator(target))
            seen.keptFiles += entry.path().parent_path().filename().string().starts_with(plat::kKeepFolderPrefix);
        for (const auto& entry : fs::directory_iterator(services.registry.folder()))
            if (entry.path().extension() == ".journal")
                seen.finishedLine = seen.finishedLine || read(entry.path()).ends_with("done\n");
        syncs.push_back(seen);
        return true;
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(syncs.size(), 1u) << "one file system written";
    EXPECT_EQ(syncs[0].folder.lexically_normal().string().rfind(target.string(), 0), 0u) << syncs[0].folder;
    EXPECT_EQ(syncs[0].keptFiles, 10) << "every replaced file still kept";
    EXPECT_FALSE(syncs[0].finishedLine);
    EXPECT_EQ(read(target / "data" / "5.dat"), "2:5");
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_FALSE(entry.path().filename().string().starts_with(plat::kKeepFolderPrefix)) << entry.path();
    EXPECT_EQ(journals(), 0);
}

// Forcing a file system tells only of the failed writes met since its
// descriptor was opened: the run holds each file system it writes on from
// before its first file there is written, and forces what it holds. (That
// a write-back error is then told needs a failing disk to show.)
TEST_F(SetupRollback, AFileSystemIsHeldFromBeforeTheRunsFirstFileThere)
{
    ASSERT_NO_FATAL_FAILURE(installV3());
    installer.reset();
    package(2);
    struct Held {
        fs::path folder;
        int newFiles = 0;  // files of version 2 in the game's folder as it was held
    };
    std::vector<Held> held;
    services.syncFileSystem.hold = [&](const fs::path& folder) {
        Held seen{folder};
        for (const auto& entry : fs::recursive_directory_iterator(target)) {
            const std::string bytes = entry.is_regular_file() ? read(entry.path()) : "";
            seen.newFiles += bytes.starts_with("2") || bytes.find("v2") != std::string::npos;
        }
        held.push_back(seen);
        return plat::FileSystemSyncPoint(folder);
    };
    std::vector<fs::path> forced;
    services.syncFileSystem.force = [&](plat::FileSystemSyncPoint& point) {
        forced.push_back(point.folder());
        return point.sync();
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(held.size(), 1u) << "one file system written";
    EXPECT_EQ(held[0].newFiles, 0) << "held before the first new file was written";
    EXPECT_EQ(forced, std::vector<fs::path>{held[0].folder}) << "what was held is what is forced";
    EXPECT_EQ(read(target / "data" / "5.dat"), "2:5");
}

// Likewise a run put back: the files it put back are on the disk before
// its journal, which could put them back again, goes.
TEST_F(SetupRollback, APutBackRunsOldFilesAreOnTheDiskBeforeItsJournalGoes)
{
    ASSERT_NO_FATAL_FAILURE(installV3());
    installer.reset();
    package(2);
    ui.cancelAtDispatch = 7;
    std::vector<std::pair<std::string, int>> atTheSyncs;  // data/5.dat, and the journals
    services.syncFileSystem.force = [&](plat::FileSystemSyncPoint&) {
        atTheSyncs.emplace_back(read(target / "data" / "5.dat"), journals());
        return true;
    };
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(atTheSyncs.size(), 1u);
    EXPECT_EQ(atTheSyncs[0], (std::pair<std::string, int>{"3:5", 1}));
    EXPECT_EQ(journals(), 0);
}

// How a run ends, for the tables below: a Cancel, an end from outside (as
// SIGTERM ends the program), or a kill and the next start's replay (as the
// launcher's).
enum class RunEnd { cancel, endFromOutside, killAndReplay };

// The run, its package made, ended as `end` says at dispatch `at`; `during`
// called at each dispatch before it (where a person acts while the run
// copies); `afterTheKill` between a kill and the replay.
class PersonsFiles : public SetupRollback {
protected:
    void endRun(RunEnd end, int at, const std::function<void(int)>& during, const std::function<void()>& afterTheKill)
    {
        if (end == RunEnd::killAndReplay) {
            const pid_t child = ::fork();
            if (child == 0) {
                ui.onDispatch = [&](int dispatch) {
                    during(dispatch);
                    if (dispatch == at)
                        ::raise(SIGKILL);
                };
                run();
                ::_exit(0);
            }
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status)) << "the run was not killed: " << status;
            afterTheKill();
            EXPECT_EQ(plat::settleInstallValues(services.registry).kind, plat::InstallValuesState::Kind::trusted);
            return;
        }
        ui.onDispatch = [&](int dispatch) {
            during(dispatch);
            if (dispatch == at && end == RunEnd::endFromOutside)
                installer->endFromOutside(-1);
        };
        if (end == RunEnd::cancel)
            ui.cancelAtDispatch = at;
        EXPECT_EQ(run(), -1);
    }
    bool toldOfAnUnfinishedRun() const
    {
        const auto captions = boxes.captions();
        return std::find(captions.begin(), captions.end(), "끝나지 않은 설치") != captions.end();
    }
};

// The copy notes the files to come a batch at a time. A person's file
// written under a name the run noted it would make, while the run is still
// at an earlier file, is the person's: however the run ends, it stays, and
// nothing is told. So does a file the run made that a person replaced
// after a kill, and a file the run noted it would keep but never reached,
// changed meanwhile: the game is as the run found it but for them.
TEST_F(PersonsFiles, WhatTheRunNeverMadeOrReachedStaysHoweverItEnds)
{
    struct Case {
        const char* what;
        RunEnd end;
        int at;  // the dispatch it ends at: 4 after data\2.dat, 9 after data\6.dat
        // What a person does in the game's folder while the run copies (at
        // dispatch 3), and after a kill; the file, and what it holds at the
        // end.
        std::function<void(const fs::path&)> during, afterTheKill;
        std::string file, holds;
    };
    const auto writeNew = [](const fs::path& game) { std::ofstream(game / "data" / "new.dat") << "a person's"; };
    const auto changeSeventh = [](const fs::path& game) { std::ofstream(game / "data" / "7.dat", std::ios::app) << ", edited"; };
    const auto nothing = [](const fs::path&) {};
    const Case cases[] = {
        {"a person's file at a noted name the run had not reached, then a Cancel", RunEnd::cancel, 4, writeNew, {},
         "data/new.dat", "a person's"},
        {"the same, then an end from outside", RunEnd::endFromOutside, 4, writeNew, {}, "data/new.dat", "a person's"},
        {"the same, then a kill and the next start", RunEnd::killAndReplay, 4, writeNew, {}, "data/new.dat",
         "a person's"},
        {"a file the run made, replaced by a person's own after a kill", RunEnd::killAndReplay, 9, nothing,
         [](const fs::path& game) {
             fs::remove(game / "data" / "new.dat");
             std::ofstream(game / "data" / "new.dat") << "a person's own";
         },
         "data/new.dat", "a person's own"},
        {"a file noted to be kept, never reached, changed meanwhile; then a Cancel", RunEnd::cancel, 4, changeSeventh,
         {}, "data/7.dat", "3:7, edited"},
        {"the same, then a kill and the next start", RunEnd::killAndReplay, 4, changeSeventh, {}, "data/7.dat",
         "3:7, edited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        fs::remove_all(services.registry.folder());
        ASSERT_NO_FATAL_FAILURE(installV3());
        installer.reset();
        plat::forgetDamagedRootFilesTold();
        package(2, "new.dat");
        auto expected = snapshot(target);
        endRun(c.end, c.at, [&](int dispatch) {
            if (dispatch == 3)
                c.during(target);
        }, [&] {
            if (c.afterTheKill)
                c.afterTheKill(target);
        });
        auto now = snapshot(target);
        EXPECT_EQ(read(target / c.file), c.holds);
        expected.erase(c.file);
        now.erase(c.file);
        EXPECT_EQ(now, expected);
        EXPECT_EQ(version(), 3u);
        EXPECT_EQ(journals(), 0);
        EXPECT_FALSE(toldOfAnUnfinishedRun());
        installer.reset();
    }
}

} // namespace
} // namespace setup
