// Ends from outside (a signal, the window closed) and stops of the
// installation: a run that has not decided is put back whole, its values
// and its shortcuts, and writes nothing more; a run that has decided (every
// file in place, the completion box left) ends as it decided.
#include "setup/install/tests/unfinished_run_fixture.h"

#include "platform/registry/registry_damage_notice.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupRunEndedFromOutside : public test::UnfinishedRunFixture {
protected:
    static constexpr const char* sharedKey = "Software\\Drosk\\Pellora";
    using UnfinishedRunFixture::value;

    // The setup file of the fixture, its version and folder under `versionRoot`,
    // with `more` sections after it.
    void writeSetupWith(const std::string& versionRoot, const std::string& more)
    {
        writeSetup("[Main]\nName=포커\nChange Path=0\n"
                   "[Version]\nMode=0\nVersion Path=" + versionRoot + "\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                   "Install Path=" + versionRoot + "\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n" +
                   more);
    }
    static std::string gameValues()
    {
        return "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=4\n"
               "1=Version,0,100\n2=Path,1,%EXEPATH%\n3=Exec,1,poker\n4=Stamp,2,0A0B\n";
    }
    // A line the store cannot read in the root's file: the next use of that
    // file in this process shows the damage box, which waits for the user.
    void damage(plat::RegRoot root) const
    {
        const fs::path file = services.registry.rootFile(root);
        fs::create_directories(file.parent_path());
        const std::string text = plat::readWholeFile(file, 1 << 20).value_or("");
        std::ofstream(file, std::ios::binary) << "\"orphan\"=dword:1\n" << text;
        plat::forgetDamagedRootFilesTold();
    }
    // The program's end from outside, as the signal handler calls it, while
    // the box of `caption` waits.
    void endWhileBoxWaits(const std::string& caption, int abandonedExitCode = -1)
    {
        boxes.onBox = [this, caption, abandonedExitCode](const std::string& asked) {
            if (asked == caption)
                installer->endFromOutside(abandonedExitCode);
        };
    }
    std::optional<plat::RegValue> value(plat::RegRoot root, const char* key, const char* name) const
    {
        return services.registry.queryValue(root, key, name);
    }
};

// The damage box of a second root waits inside the registry step, after the
// game's values are in: the end puts them back, and the step writes none
// of the values after the box, under this journal or a new one.
TEST_F(SetupRunEndedFromOutside, AnEndWhileABoxWaitsInTheRegistryStepWritesNothingMore)
{
    writeSetupWith("HKEY_CURRENT_USER",
                   "[Main Registry]\nCount=2\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                   "2=HKEY_LOCAL_MACHINE\\Software\\Drosk\\Pellora\n" +
                       gameValues() + "[HKEY_LOCAL_MACHINE\\Software\\Drosk\\Pellora]\nCount=2\n1=Games,1,poker\n2=Count,0,1\n");
    earlierInstallation();
    damage(plat::RegRoot::LocalMachine);
    endWhileBoxWaits("설정 파일 손상");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(ranSteps.back(), STEP_WRITE_REGISTRY);
    ASSERT_EQ(boxes.captions(), std::vector<std::string>{"설정 파일 손상"}) << "the box came in the registry step";
    expectTheEarlierInstallation();
    EXPECT_FALSE(value(plat::RegRoot::LocalMachine, sharedKey, "Games")) << "written after the end";
    EXPECT_FALSE(value(plat::RegRoot::LocalMachine, sharedKey, "Count"));
    EXPECT_EQ(journals(), 0);
    EXPECT_FALSE(fs::exists(target / "1.txt"));
}

// Everything installed and the completion box up: an end from outside,
// a signal or the window closed, ends the installation as finished.
TEST_F(SetupRunEndedFromOutside, AnEndAtTheCompletionBoxEndsAsFinished)
{
    for (int abandonedExitCode : {-1, 0}) {
        SCOPED_TRACE(abandonedExitCode);
        fs::remove_all(home.configHome() / "game-portal-suite" / "registry");
        fs::remove_all(desktop);
        boxes.asked.clear();
        ui.reset();
        state.cancelRequested = false;
        writeSetupWith("HKEY_CURRENT_USER", "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n" +
                                                gameValues() + "[Program]\nCount=1\nFolder Name=Pellora\n1=1,포커,0,,1.txt,,,\n");
        earlierInstallation();
        endWhileBoxWaits("설치 완료", abandonedExitCode);
        EXPECT_EQ(run(), 0);
        ASSERT_FALSE(boxes.asked.empty());
        EXPECT_EQ(boxes.captions().back(), "설치 완료");
        EXPECT_EQ(value("Version"), (plat::RegValue{"Version", plat::REG_DWORD, plat::regDwordData(100)}));
        EXPECT_EQ(plat::regText(*value("Exec")), "poker");
        EXPECT_EQ(plat::regText(*value("InstallFolder")), "~/Games/Pellora");
        EXPECT_EQ(read(target / "3.txt"), "3.txt");
        EXPECT_TRUE(fs::exists(desktop / "포커.desktop"));
        EXPECT_EQ(journals(), 0);
    }
}

// The shortcuts of a run that stops or is abandoned go with it: entries it
// made are removed, an entry it wrote over is put back as it was, and the
// folders it made for them go when nothing else is in them.
TEST_F(SetupRunEndedFromOutside, ShortcutsOfARunThatDoesNotFinishAreTakenBack)
{
    enum Ending { versionWriteRefused, listedFileMissing, endedInTheVersionWrite, endedAtTheWaitNotice };
    const struct {
        const char* what;
        Ending ending;
        bool earlierEntries;  // the menu group's parent with another entry, and two desktop entries, were there
    } cases[] = {
        {"the store refuses the version write: the installation stops", versionWriteRefused, true},
        {"the store refuses the version write, no folder there before", versionWriteRefused, false},
        {"a listed file missing", listedFileMissing, true},
        {"ended from outside while a box waits in the version write", endedInTheVersionWrite, true},
        {"ended from outside, no folder there before", endedInTheVersionWrite, false},
        {"ended from outside as the wait notice shows", endedAtTheWaitNotice, true},
    };
    const fs::path menu = home.dataHome() / "applications", parent = menu / "Pellora", group = parent / "Velkor 포커";
    const std::string earlierEntry = "[Desktop Entry]\nType=Application\nName=포커\nExec=/old/poker\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.configHome() / "game-portal-suite" / "registry");
        fs::remove_all(menu);
        fs::remove_all(desktop);
        fs::remove_all(target / "1.txt");
        put("2.txt", "2.txt");
        boxes.asked.clear();
        boxes.onBox = nullptr;
        ui.reset();
        ui.onShortcutWait = nullptr;
        beforeStep = nullptr;
        state.cancelRequested = false;
        const std::string versionRoot = c.ending == endedInTheVersionWrite ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
        writeSetupWith(versionRoot,
                       "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n" + gameValues() +
                           "[Program]\nCount=3\nFolder Name=Pellora\\Velkor 포커\n"
                           "1=0,포커,0,,1.txt,,,\n2=1,포커,0,,1.txt,,,\n3=3,포커 홈,0,,http://portal.example.invalid/,,,\n");
        earlierInstallation();
        if (c.earlierEntries) {
            fs::create_directories(parent);
            std::ofstream(parent / "other.desktop") << "other";
            fs::create_directories(desktop);
            std::ofstream(desktop / "포커.desktop") << earlierEntry;
            fs::create_symlink(parent / "other.desktop", desktop / "포커 홈.desktop");
        }
        switch (c.ending) {
        case versionWriteRefused:
            beforeStep = [&](int command) {
                if (command == STEP_FINISH)
                    breakStoreWrites();
            };
            break;
        case listedFileMissing:
            fs::remove(package / "2.txt");
            break;
        case endedInTheVersionWrite:
            beforeStep = [&](int command) {
                if (command == STEP_FINISH)
                    damage(plat::RegRoot::LocalMachine);
            };
            endWhileBoxWaits("설정 파일 손상");
            break;
        case endedAtTheWaitNotice:
            ui.onShortcutWait = [&](bool shown) {
                if (shown)
                    installer->endFromOutside(-1);
            };
            break;
        }
        EXPECT_EQ(run(), -1);
        mendStoreWrites();
        if (c.ending == versionWriteRefused) {
            EXPECT_EQ(boxes.textOf(boxes.asked.size() - 1), "설치를 중단합니다.\n다음에 다시 시도하십시요.");
        }
        if (c.ending == endedInTheVersionWrite || c.ending == endedAtTheWaitNotice) {
            expectTheEarlierInstallation();
        }
        EXPECT_FALSE(fs::exists(group)) << "made by the run";
        if (c.earlierEntries) {
            EXPECT_EQ(read(desktop / "포커.desktop"), earlierEntry) << "written over, then put back";
            EXPECT_TRUE(fs::is_symlink(desktop / "포커 홈.desktop")) << "a link written over is a link again";
            EXPECT_EQ(fs::read_symlink(desktop / "포커 홈.desktop"), parent / "other.desktop");
            EXPECT_EQ(read(parent / "other.desktop"), "other");
        } else {
            EXPECT_FALSE(fs::exists(desktop / "포커.desktop"));
            EXPECT_FALSE(fs::exists(desktop / "포커 홈.desktop"));
            EXPECT_FALSE(fs::exists(parent)) << "made by the run";
            EXPECT_FALSE(fs::exists(desktop)) << "made by the run";
        }
    }
}

} // namespace
} // namespace setup
