// Launch files on disk: read at once when they are there, waited for when
// they are not yet, refused (and kept) through links or above 512 bytes.
#include "launcher/launch/command_line.h"
#include "launcher/launch/system_environment.h"
#include "launcher/launch/tests/credential_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace launcher {
namespace {

namespace fs = std::filesystem;

// Exercises the launch-file reader, and the parser on top of it, against real files in a temporary
// folder made before each test and removed after it. The reader takes a callback that it calls
// between tries; the tests pass one that counts instead of sleeping, so the count tells a refusal
// at once (0) from one after all the retries (100). The last test goes through parseCommandLine,
// where a file that parsed is deleted and a refused one stays.
struct LaunchFileTest : ::testing::Test {
    fs::path folder;
    int waits = 0;
    std::function<void()> countWait = [this] { ++waits; };

    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string;
        // afterwards it holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "launch-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text)
    {
        fs::path p = folder / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

TEST_F(LaunchFileTest, AFileThatIsThereIsReadWithoutWaiting)
{
    fs::path p = write("with blanks in it.txt", "ABCDEFG host 4110");
    EXPECT_EQ(readLaunchFileWithRetries(p.string(), countWait), "ABCDEFG host 4110");
    EXPECT_EQ(waits, 0);
    // 512 bytes is the largest size still read; 513 is refused below.
    fs::path full = write("full", std::string(512, 'x'));
    EXPECT_EQ(readLaunchFileWithRetries(full.string(), countWait)->size(), 512u);
}

TEST_F(LaunchFileTest, AMissingFileIsTriedOneHundredAndOneTimes)
{
    EXPECT_EQ(readLaunchFileWithRetries((folder / "late").string(), countWait), std::nullopt);
    // The waits lie between the tries, so 101 tries make 100 waits and none follows the last.
    EXPECT_EQ(waits, 100);
    // One that appears while the launcher waits is read.
    waits = 0;
    fs::path late = folder / "appears";
    // The third wait creates the file, so the fourth try reads it and the count stays at 3.
    auto appear = [&] {
        if (++waits == 3)
            std::ofstream(late) << "id host";
    };
    EXPECT_EQ(readLaunchFileWithRetries(late.string(), appear), "id host");
    EXPECT_EQ(waits, 3);
}

TEST_F(LaunchFileTest, LinksFoldersAndLargeFilesAreRefusedAtOnce)
{
    fs::path target = write("target", "ABCDEFG host");
    fs::create_symlink(target, folder / "symlink");
    // A hard link is a regular file; only its link count of 2 sets it apart.
    fs::create_hard_link(target, folder / "hardlink");
    write("big", std::string(513, 'x'));
    fs::create_directory(folder / "dir");
    for (const char* name : {"symlink", "hardlink", "big", "dir"}) {
        EXPECT_EQ(readLaunchFileWithRetries((folder / name).string(), countWait), std::nullopt) << name;
    }
    EXPECT_EQ(waits, 0);
}

TEST_F(LaunchFileTest, TheParserDeletesAFileOnlyOnceItParsed)
{
    LauncherSettings settings;
    settings.passwordValueB = "qorimvexa";
    SystemLaunchEnvironment env;
    std::string code = testing::encodeCredential("yoon", settings.decodeKey, settings.bitTable);
    fs::path good = write("good launch", code + " portal.example 4300");
    fs::path target = write("target", code + " portal.example");
    fs::create_symlink(target, folder / "link");
    // The text begins like a good launch, but at 7 + 16 + 500 + 1 = 524 bytes it is over the
    // limit.
    fs::path big = write("big", code + " portal.example " + std::string(500, ' ') + "x");

    LaunchValues values;
    PortalTarget portal;
    EXPECT_EQ(parseCommandLine("2 " + good.string(), settings, env, values, portal).kind, ParseOutcome::Kind::goOn);
    EXPECT_EQ(values.loginId, "yoon");
    EXPECT_FALSE(fs::exists(good));
    for (const fs::path& kept : {folder / "link", big}) {
        EXPECT_EQ(parseCommandLine("2 " + kept.string(), settings, env, values, portal).kind,
                  ParseOutcome::Kind::showAndQuit);
        // symlink_status looks at the link itself; a plain exists would follow it to the target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }
    EXPECT_TRUE(fs::exists(target));
}

} // namespace
} // namespace launcher
