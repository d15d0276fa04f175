// A root file as the user's disk may hold it: lines cut short or edited by
// hand, a file that is not a file, a key with a great many values.
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_store.h"

#include "platform/dialogs/message_box.h"
#include "platform/files/atomic_file.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class DamagedStoreTest : public testing::Test {
protected:
    DamagedStoreTest() { forgetDamagedRootFilesTold(); }
    ~DamagedStoreTest() override { forgetDamagedRootFilesTold(); }

    fs::path folder() const { return home.configHome() / "game-portal-suite" / "registry"; }
    fs::path userFile() const { return folder() / "HKEY_CURRENT_USER.txt"; }
    RegistryStore store() const { return RegistryStore(folder()); }
    void writeUserFile(const std::string& text) const
    {
        fs::create_directories(folder());
        std::ofstream(userFile(), std::ios::binary) << text;
    }
    std::string userFileText() const { return readWholeFile(userFile(), 1 << 24).value_or("<unreadable>"); }

    test::TempHome home;
    MessageBoxRecorder boxes;
};

// Lines of a hand-edited file that no reader can understand, each where it
// stood; the last one is cut short with no line end.
const char* const damagedLines[] = {
    "\"orphan\"=dword:1",   // a value before any key
    "\"Bad\"=dword:12x",    // not a number
    "\"Odd\"=hex:abc",      // an odd count of hex digits
    "\"Open=sz:\"x\"",      // a name without its closing quote
    "[Broken",              // a key without its closing bracket
    "\"After\"=dword:5",    // a good line under the broken key: not the key before it
    "\"Cut\"=sz:\"Pok",     // the file ends in the middle of this line
};

std::string handEditedFile()
{
    return std::string("# edited by hand\n") + damagedLines[0] + "\n" +
           "[Software\\Game]\n"
           "\"Version\"=dword:100\n" +
           damagedLines[1] + "\n" + damagedLines[2] + "\n" + damagedLines[3] + "\n" +
           "\"Name\"=sz:\"Poker\"\n" + damagedLines[4] + "\n" + damagedLines[5] + "\n" +
           "[Software\\Other]\n"
           "\"Kept\"=dword:7\n" +
           damagedLines[6];
}

TEST_F(DamagedStoreTest, AWriteGivesBackEveryLineItCannotReadAsItWas)
{
    writeUserFile(handEditedFile());
    RegistryStore s = store();
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\Game", "New", REG_DWORD, regDwordData(3)), RegStatus::ok);
    ASSERT_EQ(s.createKey(RegRoot::CurrentUser, "Software\\Third"), RegStatus::ok);

    const std::string text = userFileText();
    for (const char* line : damagedLines)
        EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\nin\n" << text;
    EXPECT_NE(text.find("# edited by hand\n"), std::string::npos) << "comments stay too";
    EXPECT_EQ(s.values(RegRoot::CurrentUser, "Software\\Game")->size(), 3u) << "Version, Name and New";
    EXPECT_EQ(s.queryValue(RegRoot::CurrentUser, "Software\\Other", "Kept")->data, regDwordData(7));
    EXPECT_FALSE(s.queryValue(RegRoot::CurrentUser, "Software\\Game", "After")) << "it belongs to the broken key";
    EXPECT_FALSE(s.queryValue(RegRoot::CurrentUser, "", "orphan"));

    // Once written, the file stays as it is through every further write.
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\Game", "New", REG_DWORD, regDwordData(3)), RegStatus::ok);
    EXPECT_EQ(userFileText(), text);
}

TEST_F(DamagedStoreTest, TheUserIsToldOnceWhichFileIsDamaged)
{
    writeUserFile(handEditedFile());
    RegistryStore s = store();
    ASSERT_TRUE(s.queryValue(RegRoot::CurrentUser, "Software\\Game", "Version"));
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\Game", "New", REG_DWORD, regDwordData(3)), RegStatus::ok);
    ASSERT_TRUE(RegistryStore::currentUser().keyExists(RegRoot::CurrentUser, "Software\\Other"));

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, damagedRootFileText(userFile()));
    EXPECT_NE(boxes.boxes()[0].text.find(userFile().string()), std::string::npos) << "the box names the file";

    ASSERT_EQ(s.setValue(RegRoot::LocalMachine, "", "Sound", REG_DWORD, regDwordData(1)), RegStatus::ok);
    ASSERT_TRUE(s.queryValue(RegRoot::LocalMachine, "", "Sound"));
    EXPECT_EQ(boxes.boxes().size(), 1u) << "a sound file says nothing";
}

struct OddFileCase {
    const char* name;
    void (*make)(const fs::path& file);
};

const OddFileCase oddFiles[] = {
    {"a FIFO nobody writes to", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
    {"a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
};

TEST_F(DamagedStoreTest, AFileThatIsNotARegularFileIsRefusedWithoutBlocking)
{
    for (const OddFileCase& c : oddFiles) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        fs::create_directories(folder());
        c.make(userFile());
        // In a child with an alarm, so that a reader that blocks fails the
        // test instead of hanging it.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            RegistryStore s = store();
            bool found = s.keyExists(RegRoot::CurrentUser, "Software\\A") ||
                         s.values(RegRoot::CurrentUser, "Software\\A");
            RegStatus written = s.createKey(RegRoot::CurrentUser, "Software\\A");
            auto problem = s.rootFileProblem(RegRoot::CurrentUser);
            bool refused = !found && written == RegStatus::ioError && problem &&
                           problem->find(userFile().string()) != std::string::npos &&
                           !s.rootFileProblem(RegRoot::LocalMachine);
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the reader blocked";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the file was not refused";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(userFile()))) << "and is left as it was";
    }
}

TEST_F(DamagedStoreTest, AValueSetAsItAlreadyStandsLeavesTheFileAlone)
{
    RegistryStore s = store();
    ASSERT_TRUE(RegKey::create(s, RegRoot::CurrentUser, "Software\\A"));
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\A", "Name", REG_SZ, regSzData("x")), RegStatus::ok);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(userFile().c_str(), &before), 0);
    // Every write replaces the file with a new one; none came.
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "software\\a", "NAME", REG_SZ, regSzData("x")), RegStatus::ok);
    ASSERT_TRUE(RegKey::create(s, RegRoot::CurrentUser, "Software\\A"));
    ASSERT_EQ(::stat(userFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\A", "Name", REG_EXPAND_SZ, regSzData("x")), RegStatus::ok);
    EXPECT_EQ(s.queryValue(RegRoot::CurrentUser, "Software\\A", "Name")->type, REG_EXPAND_SZ) << "a new type is written";
}

TEST_F(DamagedStoreTest, AMissingFileIsAnEmptyRootNotAProblem)
{
    RegistryStore s = store();
    EXPECT_FALSE(s.rootFileProblem(RegRoot::CurrentUser));
    ASSERT_TRUE(RegKey::create(s, RegRoot::CurrentUser, "Software\\A"));
    EXPECT_FALSE(s.rootFileProblem(RegRoot::CurrentUser));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DamagedStoreTest, AKeyOfTwentyThousandValuesReadsEveryOne)
{
    constexpr int count = 20000;
    std::string text = "[Software\\Many]\n";
    for (int i = 0; i < count; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i) + "\n";
    text += "\"VALUE7\"=dword:70\n";  // the same name again: the later line holds
    writeUserFile(text);

    RegistryStore s = store();
    auto values = s.values(RegRoot::CurrentUser, "Software\\Many");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), static_cast<std::size_t>(count));
    EXPECT_EQ((*values)[7].name, "Value7") << "the first spelling stays";
    EXPECT_EQ((*values)[7].data, regDwordData(70));
    EXPECT_EQ(s.queryValue(RegRoot::CurrentUser, "software\\many", "value19999")->data, regDwordData(19999));
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\Many", "Value0", REG_DWORD, regDwordData(5)), RegStatus::ok);
    EXPECT_EQ(s.values(RegRoot::CurrentUser, "Software\\Many")->size(), static_cast<std::size_t>(count));
}

} // namespace
} // namespace plat
