// Installer A, run from the launcher's download folder, has settled its run
// but is still held (by the program its setup file runs at the end, or at
// its completion box) when the launcher fetches the next set into the same
// folder, as the launcher fetches: each file into "<name>.part", then
// renamed over its name. A ends: the next set is whole, and its installer
// installs every file of it. A takes away what was its own, and only that.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/encoding/cp949.h"
#include "platform/registry/registry_profile.h"
#include "platform/testing/run_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

// Where A is held once its run has settled.
enum class Hold {
    programInTheGame,  // [Execute File] runs a program it installed, and waits for it
    programInTheSet,   // [Execute File] runs a program of the set (a bare name), and waits for it
    completionBox,     // nobody answers its completion box
};

struct NextSetCase {
    const char* what;
    Hold hold;
};

void PrintTo(const NextSetCase& c, std::ostream* out) { *out << c.what; }

// A file of a set: its path in the set and its bytes.
using SetFiles = std::map<std::string, std::string>;

class SetupNextSet : public test::SetupProgram, public ::testing::WithParamInterface<NextSetCase> {
protected:
    // The fixture's package folder is where set A is made, away from the
    // download folder it is fetched into.
    fs::path packageFolder() const override { return home.path() / "set-a"; }

    void SetUp() override
    {
        SetupProgram::SetUp();
        fs::remove(package / "setup");  // set A has its installer as the launcher names it
        downloads = home.dataHome() / "Orvanta" / "install";
        control = home.path() / "control";
        fs::create_directories(downloads);
        fs::create_directories(control);
    }
    void TearDown() override
    {
        // The program at the end is told to end, and A with it; then the
        // program is waited for, so that no process of the test outlives it.
        std::ofstream(control / "go") << "";
        endIfRunning(installerA);
        waitForTheHoldProgramToEnd();
        SetupProgram::TearDown();
    }

    // The setup file of the poker game at `version`, installing into
    // ~/Games/Pellora; `more` ends it.
    static std::string setupText(int version, const std::string& completeDialog, const std::string& more = "")
    {
        const std::string key = "HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER";
        return "[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\nInstall Complete Dialog=" +
               completeDialog + "\n[Start Page]\nFlag=0\n[Version]\nMode=0\nVersion Path=" + key +
               "\\Version\nInstall Path=" + key + "\\InstallFolder\nValue=" + std::to_string(version) +
               "\n[Main Registry]\nCount=1\n1=" + key + "\n[" + key +
               "]\nCount=3\n1=Exec,1,poker\n2=Path,1,%EXEPATH%/poker\n3=Version,0," + std::to_string(version) + "\n" +
               more;
    }
    // Makes a set in `folder`: the installer as "inst.exe", as the launcher
    // fetches it, `files`, and the setup file and install list of them
    // (the names in `unlisted` left out of the list).
    void makeSet(const fs::path& folder, const SetFiles& files, const std::string& setup,
                 const std::vector<std::string>& unlisted = {})
    {
        fs::create_directories(folder);
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", folder / "inst.exe",
                      fs::copy_options::overwrite_existing);
        for (const auto& [name, bytes] : files) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary) << bytes;
            if (bytes.starts_with("#!"))
                ::chmod((folder / name).c_str(), 0755);
        }
        const fs::path templateFile = folder.parent_path() / (folder.filename().string() + ".ini");
        std::ofstream(templateFile) << setup;
        std::vector<std::string> args{"--template", templateFile.string(), "--exclude", "inst.exe"};
        for (const std::string& name : unlisted)
            args.insert(args.end(), {"--exclude", name});
        args.push_back(folder.string());
        ASSERT_EQ(plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage", args), 0);
    }
    // Every file of a set made by makeSet, with its bytes.
    static SetFiles filesOf(const fs::path& folder)
    {
        SetFiles files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(folder).string()] = read(entry.path());
        }
        return files;
    }
    // The set's files into the download folder as the launcher fetches
    // them: the folders made, each file written whole into "<name>.part"
    // (a program made executable), then renamed over its name.
    void fetchLikeTheLauncher(const fs::path& set)
    {
        for (const auto& [name, bytes] : filesOf(set)) {
            const fs::path target = downloads / name;
            fs::create_directories(target.parent_path());
            const fs::path part = target.string() + ".part";
            ::unlink(part.c_str());
            const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
            ASSERT_GE(fd, 0) << part;
            ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            ASSERT_EQ(::close(fd), 0);
            if (name == "inst.exe" || bytes.starts_with("#!"))
                ::chmod(part.c_str(), 0744);
            ASSERT_EQ(::rename(part.c_str(), target.c_str()), 0) << target;
        }
    }
    // The files of `set` that the download folder does not hold as they are.
    std::set<std::string> notInTheDownloadFolder(const SetFiles& set) const
    {
        std::set<std::string> names;
        for (const auto& [name, bytes] : set) {
            if (read(downloads / name) != bytes)
                names.insert(name);
        }
        return names;
    }

    // The program A runs at the end: it marks that it runs (with its
    // process number), then waits for the word to end. It ends anyway once
    // its control folder or its installer is gone, or after two minutes:
    // it never outlives the test.
    std::string holdProgram() const
    {
        return "#!/bin/sh\ncontrol='" + control.string() + "'\necho $$ > \"$control/ran.tmp\"\n"
               "mv \"$control/ran.tmp\" \"$control/ran\"\nn=0\n"
               "while [ ! -e \"$control/go\" ]; do\n"
               "  [ -d \"$control\" ] && kill -0 $PPID 2>/dev/null && [ $n -lt 2400 ] || exit 0\n"
               "  n=$((n + 1)); sleep 0.05\ndone\n";
    }
    void startA()
    {
        plat::ProcessStart start;
        start.argv = {(downloads / "inst.exe").string()};
        start.workingFolder = home.path().string();
        ASSERT_TRUE(installerA.start(start));
    }
    // Until A is held where the case holds it: false when it never got there.
    bool waitUntilAIsHeld(Hold hold)
    {
        const fs::path sign = hold == Hold::completionBox ? home.path() / "shots" / "setup-window.png" : control / "ran";
        for (int i = 0; i < 600 && !fs::exists(sign); ++i)
            ::usleep(50000);
        if (!fs::exists(sign))
            return false;
        ::usleep(300000);  // the box is up (its picture is kept just before it)
        return running(installerA);
    }
    // A ends as its person would have it: the program at the end is told to
    // end (the completion box is then answered), or the box is left by
    // ending the program from outside, which keeps the decided exit code.
    int endA(Hold hold)
    {
        if (hold == Hold::completionBox)
            installerA.terminate();
        else
            std::ofstream(control / "go") << "";
        if (!installerA.waitForExit(30000))
            return -1001;
        uint32_t code = 0;
        installerA.exitCode(code);
        return static_cast<int>(code);
    }
    // Until the program at the end has ended (a process of its number that
    // runs no "hold.sh" is not it; one that has ended and waits to be
    // reaped runs nothing).
    void waitForTheHoldProgramToEnd() const
    {
        const std::string pid = read(control / "ran");
        if (pid == "<missing>")
            return;
        const fs::path commandLine = fs::path("/proc") / pid.substr(0, pid.find('\n')) / "cmdline";
        for (int i = 0; i < 200; ++i) {
            if (read(commandLine).find("hold.sh") == std::string::npos)
                return;
            ::usleep(50000);
        }
        ADD_FAILURE() << "the program at the end still runs";
    }

    fs::path downloads, control;
    plat::Process installerA;
};

TEST_P(SetupNextSet, TheNextSetStaysWholeAndInstallsEveryFile)
{
    const Hold hold = GetParam().hold;
    // Set A, version 100, and the program that holds it.
    SetFiles filesA{{"poker/poker", "poker of version 100"},
                    {"poker/Image/board.img", "board of version 100"},
                    {"poker/only-a.txt", "a file version 200 no longer has"}};
    std::string executeA;
    std::vector<std::string> unlistedA;
    if (hold == Hold::programInTheGame) {
        filesA["poker/hold.sh"] = holdProgram();
        executeA = "[Execute File]\nCount=1\n1=1,%EXEPATH%/poker/hold.sh\n";
    } else if (hold == Hold::programInTheSet) {
        filesA["hold.sh"] = holdProgram();
        unlistedA.push_back("hold.sh");
        executeA = "[Execute File]\nCount=1\n1=1,hold.sh\n";
    }
    ASSERT_NO_FATAL_FAILURE(makeSet(package, filesA, setupText(100, "1", executeA), unlistedA));
    // Set B, version 200: the same names but one, and one more.
    const SetFiles filesB{{"poker/poker", "poker of version 200"},
                          {"poker/Image/board.img", "board of version 200"},
                          {"poker/Image/table.img", "table of version 200"},
                          {"VelkorCharacter/body.spr", "avatar of version 200"}};
    const fs::path setB = home.path() / "set-b";
    ASSERT_NO_FATAL_FAILURE(makeSet(setB, filesB, setupText(200, "0")));
    const SetFiles wholeB = filesOf(setB);

    ASSERT_NO_FATAL_FAILURE(fetchLikeTheLauncher(package));
    const fs::path game = home.path() / "Games" / "Pellora";
    fs::create_directories(game);  // no folder question: the completion box is the only one
    if (hold == Hold::completionBox)
        ::unsetenv("SUITE_AUTO_ANSWER");
    ASSERT_NO_FATAL_FAILURE(startA());
    ASSERT_TRUE(waitUntilAIsHeld(hold)) << "A was not held after its run";
    ASSERT_NO_FATAL_FAILURE(fetchLikeTheLauncher(setB));
    EXPECT_EQ(endA(hold), 0);
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);

    EXPECT_EQ(notInTheDownloadFolder(wholeB), std::set<std::string>{}) << "the next set is whole when A has ended";
    EXPECT_FALSE(fs::exists(downloads / "poker/only-a.txt")) << "A took its own files away";

    // B's installer, started as the launcher starts it once its set is in.
    EXPECT_EQ(plat::test::runProgram(downloads / "inst.exe", {}, home.path()), 0);
    for (const auto& [name, bytes] : filesB)
        EXPECT_EQ(read(game / name), bytes) << name;
    plat::RegistryProfile launcherProfile(plat::RegistryStore::currentUser(), "Drosk", "Pellora");
    EXPECT_EQ(launcherProfile.getInt("POKER", "Version", 0), 200u);
    EXPECT_EQ(launcherProfile.getString("POKER", "Exec", ""), "poker");
    for (const auto& [name, bytes] : wholeB)
        EXPECT_FALSE(fs::exists(downloads / name)) << name << ": B takes its own set away";
}

INSTANTIATE_TEST_SUITE_P(SetupInTheDownloadFolder, SetupNextSet,
                         ::testing::Values(NextSetCase{"HeldByAProgramItInstalled", Hold::programInTheGame},
                                           NextSetCase{"HeldByAProgramOfItsSet", Hold::programInTheSet},
                                           NextSetCase{"HeldAtItsCompletionBox", Hold::completionBox}),
                         [](const ::testing::TestParamInfo<NextSetCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace setup
