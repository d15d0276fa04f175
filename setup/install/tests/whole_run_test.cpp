#include "setup/install/tests/installer_fixture.h"
#include "setup/install/tests/unfinished_run_fixture.h"

#include "platform/registry/undo_journal.h"

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupWholeRun : public test::InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        put("poker/poker", "program");
        put("VelkorCharacter/a.spr", "avatar");
        writeList({"poker\\poker", "VelkorCharacter\\a.spr"}, 13);
    }
    std::string setupText(int completeDialog) const
    {
        return "[Main]\nName=포커\nVersion=1.0\nInstall Complete Dialog=" + std::to_string(completeDialog) +
               "\nChange Path=1\n"
               "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
               "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
               "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
               "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
               "1=Name,1,포커\n2=Exec,1,poker\n3=Path,1,%EXEPATH%/poker\n"
               "[Program]\nCount=1\nFolder Name=Pellora\n1=1,포커,0,,poker\\poker,,poker,\n";
    }
};

TEST_F(SetupWholeRun, EveryStepInOrderThenTheCompletionText)
{
    writeSetup(setupText(1));
    ui.folderAnswers.push_back({1, plat::cp949(target.string() + "/")});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ranSteps, (std::vector<int>{STEP_CHECK_VERSION, STEP_CHOOSE_FOLDER, STEP_WRITE_REGISTRY, STEP_COPY_FILES,
                                          STEP_FINISH}));
    EXPECT_EQ(read(target / "poker/poker"), "program");
    EXPECT_EQ(read(target / "VelkorCharacter/a.spr"), "avatar");
    auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Path"), "~/Games/Pellora/poker") << "a folder under the home is kept by \"~\"";
    EXPECT_EQ(key->readDword("Version"), 100u) << "the version written back";
    EXPECT_EQ(key->readString("InstallFolder"), "~/Games/Pellora");
    EXPECT_TRUE(fs::exists(desktop / "포커.desktop"));
    EXPECT_EQ(boxes.captions(), (std::vector<std::string>{"폴더 생성", "설치 완료"}));
    EXPECT_EQ(boxes.textOf(1), "포커 설치가 성공적으로 수행되었습니다.");
    EXPECT_EQ(boxes.asked[1].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
}

TEST_F(SetupWholeRun, WithoutTheCompletionDialogItEndsSilently)
{
    fs::create_directories(target);
    writeSetup(setupText(0));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(SetupWholeRun, OnlyShortcutFailuresStillWriteTheVersionBack)
{
    fs::create_directories(target);
    std::string text = setupText(1);
    text.replace(text.find("Folder Name=Pellora\n"), 20, "");
    writeSetup(text);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(boxes.captions().back(), "설치 오류");
    auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword("Version"), 100u);
}

} // namespace
} // namespace setup

namespace setup {
namespace {

// A run that does not finish puts the game's registry values back as they
// were before it, so the launcher never takes a half-installed game for an
// installed and current one.
class SetupUnfinishedRun : public test::UnfinishedRunFixture {};

TEST_F(SetupUnfinishedRun, FailedOrCancelledRunsPutTheValuesBack)
{
    enum Ending { aListedFileMissing, cancelledInTheCopy, windowClosedBeforeTheCopy };
    struct Case {
        const char* what;
        Ending ending;
        bool earlier;  // values of an earlier installation were there
    };
    const Case cases[] = {
        {"a listed file missing, over an earlier installation", aListedFileMissing, true},
        {"a listed file missing, first installation", aListedFileMissing, false},
        {"cancelled in the copy, over an earlier installation", cancelledInTheCopy, true},
        {"cancelled in the copy, first installation", cancelledInTheCopy, false},
        {"window closed before the copy", windowClosedBeforeTheCopy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.configHome() / "game-portal-suite" / "registry");
        if (c.earlier)
            earlierInstallation();
        put("2.txt", "2.txt");
        if (c.ending == aListedFileMissing)
            fs::remove(package / "2.txt");
        ui.reset();
        state.cancelRequested = false;
        ui.cancelAtDispatch = c.ending == cancelledInTheCopy ? 2 : -1;
        if (c.ending == windowClosedBeforeTheCopy) {
            installer.emplace(state, ui, services);
            installer->onInstallStep(STEP_WRITE_REGISTRY);
            ASSERT_EQ(value("Exec").has_value(), true) << "written before the copy, as the steps go";
            installer->endFromOutside(0);
        } else {
            EXPECT_EQ(run(STEP_CHOOSE_FOLDER), -1);
        }
        if (c.earlier) {
            EXPECT_EQ(value("Version"), (plat::RegValue{"Version", plat::REG_DWORD, plat::regDwordData(90)}));
            EXPECT_EQ(value("Path"), (plat::RegValue{"Path", plat::REG_SZ, plat::regSzData("/old")}));
            EXPECT_EQ(value("Other"), (plat::RegValue{"Other", plat::REG_SZ, plat::regSzData("kept")}));
        } else {
            EXPECT_FALSE(value("Version"));
            EXPECT_FALSE(value("Path"));
        }
        EXPECT_FALSE(value("Exec")) << "not there before the run";
        EXPECT_FALSE(value("Stamp"));
        EXPECT_FALSE(value("InstallFolder")) << "the version is not written back";
    }
}

TEST_F(SetupUnfinishedRun, AFinishedRunKeepsWhatItWrote)
{
    earlierInstallation();
    ui.reset();
    EXPECT_EQ(run(STEP_CHOOSE_FOLDER), 0);
    installer->endFromOutside(0);  // the window closed after the end: nothing to put back
    EXPECT_EQ(services.registry.queryValue(plat::RegRoot::CurrentUser, gameKey, "Version"),
              (plat::RegValue{"Version", plat::REG_DWORD, plat::regDwordData(100)}))
        << "written back at the end";
    EXPECT_EQ(plat::regText(*value("Path")), "~/Games/Pellora");
    EXPECT_EQ(plat::regText(*value("Exec")), "poker");
}

// A run whose store cannot be written when it must put its values back
// (the disk filled or turned read-only during the copy) keeps its journal,
// and the next start puts the values back.
TEST_F(SetupUnfinishedRun, ValuesThatCannotGoBackNowGoBackAtTheNextStart)
{
    const struct {
        const char* what;
        bool missingFile;     // else cancelled in the copy
        int breakBefore;      // the step before which the store breaks
    } cases[] = {
        {"a listed file missing, the store broken during the copy", true, STEP_COPY_FILES},
        {"cancelled in the copy, the store broken during the copy", false, STEP_COPY_FILES},
        {"every file copied, the store broken before the version write", false, STEP_FINISH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.configHome() / "game-portal-suite" / "registry");
        earlierInstallation();
        put("2.txt", "2.txt");
        if (c.missingFile)
            fs::remove(package / "2.txt");
        ui.reset();
        boxes.asked.clear();
        state.cancelRequested = false;
        ui.cancelAtDispatch = !c.missingFile && c.breakBefore == STEP_COPY_FILES ? 2 : -1;
        beforeStep = [&](int command) {
            if (command == c.breakBefore)
                breakStoreWrites();
        };
        EXPECT_EQ(run(), -1);
        if (c.missingFile || c.breakBefore == STEP_FINISH) {
            EXPECT_EQ(boxes.captions().back(), "설치 오류");
        }
        EXPECT_EQ(journals(), 1);
        EXPECT_TRUE(value("Exec")) << "nothing could put it back yet";

        mendStoreWrites();
        nextStart();
        expectTheEarlierInstallation();
        EXPECT_EQ(journals(), 0);
    }
}

// The run settles (the install lock may go) once its outcome is decided:
// its values final and its journal gone, or its values back. That comes
// before the last box, so a launcher started meanwhile finds no
// installation in progress; a run whose values the store cannot take back
// keeps its journal and never settles: it is still in progress until it
// ends.
TEST_F(SetupUnfinishedRun, TheRunSettlesOnceItsOutcomeIsDecidedBeforeTheLastBox)
{
    enum Ending { finished, aListedFileMissing, cancelledInTheCopy, storeBrokenInTheCopy };
    const struct {
        const char* what;
        Ending ending;
        bool settles;
        uint32_t versionThen;           // the Version the store holds when the run settles
        const char* boxAfterSettling;  // the caption of the box that follows, if any
    } cases[] = {
        {"finished", finished, true, 100, "설치 완료"},
        {"a listed file missing", aListedFileMissing, true, 90, "설치 오류"},
        {"cancelled in the copy", cancelledInTheCopy, true, 90, nullptr},
        {"the store broken in the copy", storeBrokenInTheCopy, false, 0, nullptr},
    };
    std::string text = plat::cp949ToUtf8(plat::readWholeFile(state.setupPath, 1 << 16).value_or(""));
    text.replace(text.find("Change Path=0\n"), 14, "Change Path=0\nInstall Complete Dialog=1\n");
    writeSetup(text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.configHome() / "game-portal-suite" / "registry");
        earlierInstallation();
        put("2.txt", "2.txt");
        if (c.ending == aListedFileMissing)
            fs::remove(package / "2.txt");
        ui.reset();
        boxes.asked.clear();
        state.cancelRequested = false;
        ui.cancelAtDispatch = c.ending == cancelledInTheCopy || c.ending == storeBrokenInTheCopy ? 2 : -1;
        beforeStep = [&](int command) {
            if (c.ending == storeBrokenInTheCopy && command == STEP_COPY_FILES)
                breakStoreWrites();
        };
        struct Settled {
            std::size_t boxesBefore;
            int journals;
            std::optional<plat::RegValue> version;
        };
        std::vector<Settled> settled;
        services.runSettled = [&] { settled.push_back({boxes.asked.size(), journals(), value("Version")}); };

        EXPECT_EQ(run(STEP_CHOOSE_FOLDER), c.ending == finished ? 0 : -1);
        if (!c.settles) {
            EXPECT_TRUE(settled.empty()) << "its journal is kept, and with it the run";
            mendStoreWrites();
            continue;
        }
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].journals, 0);
        EXPECT_EQ(settled[0].version, (plat::RegValue{"Version", plat::REG_DWORD, plat::regDwordData(c.versionThen)}));
        const std::vector<std::string> captions = boxes.captions();
        const std::vector<std::string> after(captions.begin() + static_cast<std::ptrdiff_t>(settled[0].boxesBefore),
                                             captions.end());
        EXPECT_EQ(after, c.boxAfterSettling ? std::vector<std::string>{c.boxAfterSettling} : std::vector<std::string>{});
        // An end from outside at the last box writes nothing more.
        const auto before = value("Version");
        installer->endFromOutside(-1);
        EXPECT_EQ(value("Version"), before);
        EXPECT_EQ(settled.size(), 1u);
    }
}

// The run is done with its package once its outcome is decided: as it
// settles, before it lets go of the lock and before the programs at the end
// start, so that the next set the launcher fetches into the folder is not
// taken for its own. The program files of those programs stay for them:
// here the package goes but for what the run says it still starts, and
// the program of the package still runs.
TEST_F(SetupUnfinishedRun, ThePackageGoesAsTheRunSettlesButForTheProgramsStillToStart)
{
    enum Ending { finished, aListedFileMissing, cancelledInTheCopy, storeBrokenWithAFileMissing };
    const struct {
        const char* what;
        Ending ending;
        std::vector<std::string> events;
        bool programRuns;
    } cases[] = {
        {"finished", finished, {"package", "settled"}, true},
        {"a listed file missing", aListedFileMissing, {"package", "settled"}, true},
        {"cancelled in the copy", cancelledInTheCopy, {"package", "settled"}, false},
        {"a listed file missing, the store broken: never settles", storeBrokenWithAFileMissing, {"package"}, true},
    };
    const fs::path ran = home.path() / "end-ran";
    const std::string setupText = plat::cp949ToUtf8(plat::readWholeFile(state.setupPath, 1 << 16).value_or("")) +
                                  "[Execute File]\nCount=1\n1=1,end.sh " + ran.string() + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSetup(setupText);  // the package as it was before the last case took it away
        fs::remove_all(services.registry.folder());
        fs::remove(ran);
        earlierInstallation();
        for (const char* name : {"1.txt", "2.txt", "3.txt"})
            put(name, name);
        put("end.sh", "#!/bin/sh\n: > \"$1\"\n");
        ::chmod((package / "end.sh").c_str(), 0755);
        writeList({"1.txt", "2.txt", "3.txt"});
        if (c.ending == aListedFileMissing || c.ending == storeBrokenWithAFileMissing)
            fs::remove(package / "2.txt");
        ui.reset();
        state.cancelRequested = false;
        ui.cancelAtDispatch = c.ending == cancelledInTheCopy ? 2 : -1;
        beforeStep = [&](int command) {
            if (c.ending == storeBrokenWithAFileMissing && command == STEP_COPY_FILES)
                breakStoreWrites();
        };
        std::vector<std::string> events;
        std::vector<fs::path> stillToStart;
        services.doneWithPackage = [&](const std::vector<fs::path>& kept) {
            events.push_back("package");
            EXPECT_FALSE(fs::exists(ran)) << "no program at the end has started yet";
            stillToStart = kept;
            for (const auto& entry : fs::directory_iterator(package)) {
                if (std::find(kept.begin(), kept.end(), entry.path()) == kept.end())
                    fs::remove(entry.path());
            }
        };
        services.runSettled = [&] { events.push_back("settled"); };

        run(STEP_CHOOSE_FOLDER);
        mendStoreWrites();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(fs::exists(ran), c.programRuns) << "the program of the package ran from it";
        EXPECT_EQ(stillToStart, c.programRuns ? std::vector<fs::path>{package / "end.sh"} : std::vector<fs::path>{});
    }
}

// A registry step the store refuses ends the installation at once: the
// failure box, exit code -1, no file copied, nothing left in the store.
TEST_F(SetupUnfinishedRun, ARegistryStepThatFailsEndsTheInstallation)
{
    earlierInstallation();
    breakStoreWrites();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(ranSteps, (std::vector<int>{STEP_CHECK_VERSION, STEP_CHOOSE_FOLDER, STEP_WRITE_REGISTRY}));
    EXPECT_EQ(boxes.textOf(boxes.asked.size() - 1), "설치를 중단합니다.\n다음에 다시 시도하십시요.");
    EXPECT_FALSE(fs::exists(target / "1.txt"));
    mendStoreWrites();
    expectTheEarlierInstallation();
    EXPECT_EQ(journals(), 0);
}

// Ended from outside while the shortcut notice lets events through: the
// values are back, and nothing of the last step runs after it: no version
// write, no completion box, no exit code of its own.
TEST_F(SetupUnfinishedRun, AnAbandonedRunRunsNothingMore)
{
    writeSetup(plat::cp949ToUtf8(plat::readWholeFile(state.setupPath, 1 << 16).value_or("")) +
               "[Program]\nCount=1\nFolder Name=Pellora\n1=0,포커,0,,1.txt,,,\n");
    earlierInstallation();
    ui.onShortcutWait = [&](bool shown) {
        if (shown)
            installer->endFromOutside(-1);
    };
    EXPECT_NE(run(), 0);
    expectTheEarlierInstallation();
    for (const std::string& caption : boxes.captions())
        EXPECT_NE(caption, "설치 완료");
    EXPECT_EQ(journals(), 0);
}

// A run killed while the version and folder are written back, after the
// other values are in: the next start puts every value back; none of the
// run's values stays without the folder.
TEST_F(SetupUnfinishedRun, AKillDuringTheVersionWriteIsPutBackWhole)
{
    earlierInstallation();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies as the folder is written back, the last write of the run.
        plat::AtomicWriteOptions dying;
        dying.beforeReplace = [](const fs::path& temporary) {
            if (plat::readWholeFile(temporary, 1 << 20).value_or("").find("InstallFolder") != std::string::npos)
                ::raise(SIGKILL);
            return true;
        };
        services.registry = plat::RegistryStore(services.registry.folder(), dying);
        run();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run was not killed in the version write: " << status;
    EXPECT_TRUE(value("Exec")) << "killed with the run's values in";
    nextStart();
    expectTheEarlierInstallation();
}

} // namespace
} // namespace setup
