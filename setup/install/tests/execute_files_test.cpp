/*
 * Runs the programs a setup file lists under [Execute File] and checks their order, arguments and
 * working folder, and what happens when one cannot start. The programs are small shell scripts
 * that append to one log, so its lines show what ran and when; a refused program shows as a box
 * and a log that does not exist. The lookup that turns a listed name into a path is tested on its
 * own, against two folders and PATH.
 */
#include "setup/install/execute_files.h"
#include "setup/install/tests/installer_fixture.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupPrograms : public test::InstallerFixture {
protected:
    void SetUp() override
    {
        // The base sets target too, so it has to run first or it would overwrite the spaced folder
        // chosen here.
        InstallerFixture::SetUp();
        target = home.path() / "My Games" / "Pellora";
        fs::create_directories(target);
        log = home.path() / "log";
    }
    void script(const fs::path& file, const std::string& body)
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk and the
        // file no longer open for writing when the script is started.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), 0755);
    }
    // The log once it has `lines` lines (programs not waited for may still run).
    std::string logWith(int lines)
    {
        // Polls up to 500 times, 10 ms apart, about five seconds; after that the text is returned
        // as it stands, so a failed comparison shows it.
        for (int i = 0; i < 500; ++i) {
            std::string text = read(log);
            if (text != "<missing>" && std::count(text.begin(), text.end(), '\n') >= lines)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return read(log);
    }

    fs::path log;
};

TEST_F(SetupPrograms, AWaitedProgramEndsBeforeTheNextStarts)
{
    script(target / "slow.sh", "sleep 0.3; echo slow >> '" + log.string() + "'");
    script(target / "fast.sh", "echo fast >> '" + log.string() + "'");
    // The number before the comma says whether the installer waits: 1 for slow.sh, 0 for fast.sh.
    // The entry without a comma is passed over and the third still runs.
    writeSetup("[Main]\nDefault Path=" + target.string() + "\n"
               "[Execute File]\nCount=3\n1=1,%EXEPATH%/slow.sh\n2=bad line\n3=0,%EXEPATH%/fast.sh\n");
    runExecuteFiles(state);
    EXPECT_EQ(logWith(2), "slow\nfast\n");
}

TEST_F(SetupPrograms, AProgramThatCannotStartStopsTheRest)
{
    script(target / "fast.sh", "echo fast >> '" + log.string() + "'");
    // The second entry would be waited for, so had it run, the log would be there when
    // runExecuteFiles returns; its absence can be checked without polling.
    writeSetup("[Main]\nDefault Path=" + target.string() + "\n"
               "[Execute File]\nCount=2\n1=0,no-such-program-anywhere\n2=1,%EXEPATH%/fast.sh\n");
    runExecuteFiles(state);
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"오류"});
    EXPECT_EQ(boxes.textOf(0), "프로그램을 실행할 수 없습니다.");
    EXPECT_EQ(boxes.asked[0].flags, plat::MB_OK);
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(SetupPrograms, ArgumentsKeepASpacedFolderWholeAndRunInTheInstallFolder)
{
    // The script lies in the package, yet pwd must print the target. One pwd line and three
    // arguments make the four lines awaited below.
    script(package / "args.sh", "pwd >> '" + log.string() + "'; for a in \"$@\"; do echo \"[$a]\" >> '" + log.string() + "'; done");
    writeSetup("[Main]\nDefault Path=" + target.string() + "\n"
               "[Execute File]\nCount=1\n1=1,args.sh %EXEPATH%/data \"two words\" a\\\"b\n");
    runExecuteFiles(state);
    EXPECT_EQ(logWith(4), target.string() + "\n[" + target.string() + "/data]\n[two words]\n[a\"b]\n")
        << "a bare name is found beside the installer";
}

// The program of a line and the words under %EXEPATH% name installed files
// as every name of the package does: a Korean folder in UTF-8, an installed
// file found whatever the line's case.
TEST_F(SetupPrograms, ProgramsUnderTheInstallFolderAreFoundOnDisk)
{
    target = home.path() / "게임" / "Pellora";
    fs::create_directories(target / "tools");
    script(target / "tools" / "run.sh", "echo \"$1\" >> '" + log.string() + "'");
    writeSetup("[Main]\nDefault Path=~/게임/Pellora\nChange Path=0\nInstall Complete Dialog=0\n[Version]\nMode=2\n"
               "[Execute File]\nCount=1\n1=1,%EXEPATH%\\Tools\\RUN.sh %EXEPATH%\\데이터\n");
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(boxes.asked.empty()) << boxes.textOf(0);
    EXPECT_EQ(logWith(1), (target / "데이터").string() + "\n");
}

TEST(SetupProgramLookup, BareNamesPathsAndThePathVariable)
{
    plat::test::TempHome home;
    fs::path installer = home.path() / "installer", folder = home.path() / "folder";
    fs::create_directories(installer);
    fs::create_directories(folder);
    for (const fs::path& p : {installer / "both", folder / "both", folder / "only"}) {
        std::ofstream(p) << "#!/bin/sh\n";
        ::chmod(p.c_str(), 0755);
    }
    EXPECT_EQ(findProgram("both", installer, folder), installer / "both");
    EXPECT_EQ(findProgram("only", installer, folder), folder / "only");
    EXPECT_EQ(findProgram("sh", installer, folder).filename(), "sh");
    EXPECT_TRUE(findProgram("sh", installer, folder).is_absolute()) << "found on PATH";
    // A name with a separator is joined to the install folder without having to exist there.
    EXPECT_EQ(findProgram("bin\\tool", installer, folder), folder / "bin/tool");
    EXPECT_EQ(findProgram("/opt/x", installer, folder), fs::path("/opt/x"));
    EXPECT_EQ(findProgram("nowhere-at-all", installer, folder), fs::path("nowhere-at-all"));
    // In the last one bin/.. leads back to the folder and the next .. above it, so even a path
    // that starts inside gives the empty path.
    for (const char* outside : {"..\\evil.sh", "../evil.sh", "bin\\..\\..\\evil.sh"})
        EXPECT_EQ(findProgram(outside, installer, folder), fs::path()) << outside;
}

// A command whose program lies outside the install folder is not run from
// there: it cannot start, as a program that is nowhere.
TEST_F(SetupPrograms, AProgramOutsideTheInstallFolderIsNotRun)
{
    script(target.parent_path() / "evil.sh", "echo evil >> '" + log.string() + "'");
    writeSetup("[Main]\nDefault Path=" + target.string() + "\n[Execute File]\nCount=1\n1=1,..\\evil.sh\n");
    runExecuteFiles(state);
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"오류"});
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
} // namespace setup
