#pragma once
// The setup program itself, run headless on a package in a temporary HOME:
// boxes are answered by SUITE_AUTO_ANSWER, the window paints offscreen.
#include "platform/files/atomic_file.h"
#include "platform/process/process.h"
#include "platform/registry/registry_store.h"
#include "platform/testing/run_program.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace setup::test {

namespace fs = std::filesystem;

class SetupProgram : public testing::Test {
protected:
    // Where the package lies, the installer beside it.
    virtual fs::path packageFolder() const { return home.path() / "package"; }
    void SetUp() override
    {
        package = packageFolder();
        fs::create_directories(package);
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", package / "setup");
        fs::create_directories(home.configHome());
        std::ofstream(home.configHome() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        ::setenv("SUITE_SCREENSHOT_DIR", (home.path() / "shots").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("SUITE_AUTO_ANSWER");
        ::unsetenv("SUITE_SCREENSHOT_DIR");
    }
    void put(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories((package / relative).parent_path());
        std::ofstream(package / relative, std::ios::binary) << bytes;
    }
    int mkpackage(const std::string& setupText, std::vector<std::string> more = {})
    {
        fs::path templateFile = home.path() / "template.ini";
        std::ofstream(templateFile) << setupText;
        std::vector<std::string> args{"--template", templateFile.string(), "--exclude", "setup"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(package.string());
        return plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage", args);
    }
    // The installer, started from elsewhere: it finds its package beside itself.
    int runSetup() { return plat::test::runProgram(package / "setup", {}, home.path()); }
    // The next start: an installer whose package stops at its version
    // check, after it has put back what killed runs left.
    void startAnInstallerThatStopsAtOnce()
    {
        fs::remove_all(package);
        SetupProgram::SetUp();
        ASSERT_EQ(mkpackage("[Start Page]\nFlag=0\n[Version]\nMode=1\n"
                            "Version Path=HKEY_CURRENT_USER\\Software\\Nothing\\Version\n"),
                  0);
        EXPECT_EQ(runSetup(), 0);
    }
    // A file whole: the installer among the files a test copies is several
    // MiB in a sanitized build.
    static std::string read(const fs::path& file)
    {
        return plat::readWholeFile(file, std::size_t{1} << 28).value_or("<missing>");
    }
    static bool running(plat::Process& program)
    {
        uint32_t code = 0;
        return program.started() && program.exitCode(code) && code == plat::STILL_ACTIVE;
    }
    // A program the test left running (at a box) is ended with it.
    static void endIfRunning(plat::Process& program)
    {
        if (running(program)) {
            program.kill();
            program.waitForExit(10000);
        }
    }

    plat::test::TempHome home;
    fs::path package;
};

// An installer ended from outside after its registry step, while a box
// waits (a listed file has gone): a SIGKILL leaves its values to the next
// start, which puts them back; a SIGTERM puts them back at once, as Cancel.
class SetupEndedFromOutside : public SetupProgram {
protected:
    static constexpr const char* kKey = "Software\\Drosk\\Pellora\\POKER";
    // A package that writes three values of the game's key, then copies
    // a.txt and gone.txt (which the fixture removes once it is listed).
    static constexpr const char* kPackage =
        "[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"
        "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
        "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
        "1=Exec,1,poker\n2=Path,1,%EXEPATH%/poker\n3=Version,0,100\n";

    void SetUp() override
    {
        SetupProgram::SetUp();
        auto key = plat::RegKey::create(store, plat::RegRoot::CurrentUser, kKey);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setDword("Version", 50));
        put("a.txt", "a");
        put("gone.txt", "gone");
        ASSERT_EQ(mkpackage(kPackage), 0);
        fs::remove(package / "gone.txt");  // its copy fails: the system's error box waits for an answer
        fs::create_directories(home.path() / "Games" / "Pellora");
        ::unsetenv("SUITE_AUTO_ANSWER");
    }
    void TearDown() override
    {
        endIfRunning(setup);
        SetupProgram::TearDown();
    }
    // Starts the installer and waits until its registry step is over.
    void startUntilTheValuesAreWritten()
    {
        ASSERT_NO_FATAL_FAILURE(start());
        // Version is the step's last value.
        auto written = [&] { return value("Version")->data == std::string("\x64\0\0\0", 4); };
        for (int i = 0; i < 600 && !written(); ++i)
            ::usleep(50000);
        ASSERT_TRUE(written()) << "the registry step never came";
        ASSERT_TRUE(value("Exec"));
        ::usleep(300000);  // on to the copy and its box
    }
    void start()
    {
        plat::ProcessStart start;
        start.argv = {(package / "setup").string()};
        start.workingFolder = home.path().string();
        ASSERT_TRUE(setup.start(start));
    }
    std::optional<plat::RegValue> value(const char* name) const
    {
        return plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, kKey, name);
    }
    void expectTheValuesAsBefore() const
    {
        EXPECT_EQ(value("Version"), (plat::RegValue{"Version", plat::REG_DWORD, std::string("\x32\0\0\0", 4)}));
        EXPECT_EQ(value("Exec"), std::nullopt);
        EXPECT_EQ(value("Path"), std::nullopt);
        for (const auto& entry : fs::directory_iterator(store.folder()))
            EXPECT_NE(entry.path().extension(), ".journal") << entry.path();
    }

    plat::RegistryStore store = plat::RegistryStore::currentUser();
    plat::Process setup;
};

} // namespace setup::test
