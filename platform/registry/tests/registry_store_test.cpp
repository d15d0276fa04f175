/*
 * Exercises the registry store against real files in a temporary home. Most tests write through a
 * store built on an explicit folder, then read through a second store object, so what they compare
 * has passed through the file. Others fork children to test locking and a write cut short, or put
 * hand-made files in the folder before the store reads it. The last two cover the shell folder
 * values, which come from the desktop's folder settings and not from anything written to the
 * registry.
 */
#include "platform/compiler/false_alarms.h"
#include "platform/registry/registry_store.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class RegistryStoreTest : public testing::Test {
protected:
    // Must name the same folder that currentUser() picks under this home; otherwise store() and
    // reopened() would look at different files and the read-back checks would fail.
    fs::path folder() const { return home.configHome() / "game-portal-suite" / "registry"; }
    RegistryStore store() const { return RegistryStore(folder()); }
    // A second store object reads the files afresh, as another program would.
    RegistryStore reopened() const { return RegistryStore::currentUser(); }

    // GoogleTest builds a new fixture for each test, so no keys carry over from one test to the
    // next.
    test::TempHome home;
};

TEST_F(RegistryStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    auto key = RegKey::create(store(), RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\Config");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->setString("UserID", "demo"));

    auto again = RegKey::open(reopened(), RegRoot::CurrentUser, "SOFTWARE\\drosk\\PELLORA\\config");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->readString("userid"), "demo");
    ASSERT_TRUE(again->setString("USERID", "other"));

    auto values = reopened().values(RegRoot::CurrentUser, "software\\drosk\\pellora\\config");
    ASSERT_TRUE(values);
    // The write as USERID replaced the value first written as UserID: still one value, with the
    // old spelling and the new data.
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ((*values)[0].name, "UserID");
    EXPECT_EQ(regText((*values)[0]), "other");
    EXPECT_EQ(reopened().subkeyNames(RegRoot::CurrentUser, "software\\DROSK"),
              std::vector<std::string>{"Pellora"});
}

TEST_F(RegistryStoreTest, OnlySingleByteLettersFoldInCp949Names)
{
    // 0x81 0x41 and 0x81 0x61 are two different double-byte characters whose
    // second bytes happen to be 'A' and 'a'.
    RegistryStore s = store();
    ASSERT_EQ(s.createKey(RegRoot::CurrentUser, "K\x81\x41"), RegStatus::ok);
    // Folding byte by byte would turn the second byte 0x41 into 0x61 and make these two keys one.
    // K against k, a true single-byte letter, does fold, as the next check shows.
    EXPECT_FALSE(s.keyExists(RegRoot::CurrentUser, "k\x81\x61"));
    EXPECT_TRUE(s.keyExists(RegRoot::CurrentUser, "k\x81\x41"));
}

TEST_F(RegistryStoreTest, EveryTypeAndAwkwardByteSurvivesTheFile)
{
    const std::string korean = cp949("게임 폴더");
    // The length 12 counts the eleven characters written here and the literal's own closing zero,
    // so this string also carries a zero byte into names and data.
    const std::string awkward("a%\"[]\n\r\t\x7F\x01z", 12);
    struct Case {
        std::string name;
        uint32_t type;
        std::string data;
    };
    // The rows aim at the text format's weak spots: the largest 32-bit number, empty data, an
    // empty value name, a type given only by number, and zeros inside the data, which need an
    // explicit length.
    const Case cases[] = {
        {"Port", REG_DWORD, regDwordData(8080)},
        {"Huge", REG_DWORD, regDwordData(4294967295u)},
        {"Path", REG_SZ, regSzData(korean)},
        {"Empty", REG_SZ, regSzData("")},
        {"Odd text", REG_SZ, awkward},  // no terminating zero
        {"Bytes", REG_BINARY, std::string("\x0A\x1B\x00\xFF", 4)},
        {"None", REG_BINARY, ""},
        {awkward, 7, std::string("a\0b\0\0", 5)},
        {"", REG_SZ, regSzData("default value")},
        {korean, REG_SZ, regSzData(awkward)},
    };
    // The first five bytes are a%"[], which puts the brackets of a header line and the percent
    // sign of an escape into the key path itself.
    const std::string subkey = "Software\\" + awkward.substr(0, 5) + "\\" + korean;
    auto key = RegKey::create(store(), RegRoot::LocalMachine, subkey);
    ASSERT_TRUE(key);
    for (const Case& c : cases)
        ASSERT_TRUE(key->setValue(c.name, c.type, c.data)) << c.name;

    RegistryStore other = reopened();
    for (const Case& c : cases) {
        auto v = other.queryValue(RegRoot::LocalMachine, subkey, c.name);
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->type, c.type) << c.name;
        EXPECT_EQ(v->data, c.data) << c.name;
    }
    EXPECT_FALSE(other.keyExists(RegRoot::CurrentUser, subkey)) << "each root is its own";
}

TEST_F(RegistryStoreTest, KeysAreCreatedWithTheirParentsAndOpenedOnlyWhenPresent)
{
    RegistryStore s = store();
    EXPECT_FALSE(RegKey::open(s, RegRoot::Users, "Software\\A"));
    // Setting a value does not create its key; a caller has to create the key first.
    EXPECT_EQ(s.setValue(RegRoot::Users, "Software\\A", "x", REG_DWORD, regDwordData(1)), RegStatus::notFound);
    ASSERT_TRUE(RegKey::create(s, RegRoot::Users, "Software\\A\\B\\C"));
    EXPECT_TRUE(RegKey::open(s, RegRoot::Users, "Software\\A"));
    // A trailing backslash adds no empty component, so this opens B.
    EXPECT_TRUE(RegKey::open(s, RegRoot::Users, "Software\\A\\B\\"));
    EXPECT_TRUE(RegKey::open(s, RegRoot::Users, "")) << "the root key itself";
    // Only direct children are listed: A, without the B and C below it.
    EXPECT_EQ(s.subkeyNames(RegRoot::Users, "Software"), std::vector<std::string>{"A"});
    EXPECT_EQ(s.subkeyNames(RegRoot::Users, "Software\\A\\B\\C"), std::vector<std::string>{});
    // Software\A exists by now, as a parent of C, so notFound here speaks of the value and not of
    // the key.
    EXPECT_EQ(s.deleteValue(RegRoot::Users, "Software\\A", "x"), RegStatus::notFound);
}

TEST_F(RegistryStoreTest, TheStoreIsTheUsersOwn)
{
    ::mode_t old = ::umask(0);
    // With the umask at 0 nothing is masked off, so the modes checked below are the ones the store
    // itself asks for.
    ASSERT_TRUE(RegKey::create(store(), RegRoot::CurrentUser, "Software\\A"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const char* name : {"lock", "HKEY_CURRENT_USER.txt"}) {
        ASSERT_EQ(::stat((folder() / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceKeepEveryValue)
{
    // The key has to exist before the fork, because the children only open it.
    ASSERT_TRUE(RegKey::create(store(), RegRoot::CurrentUser, "Software\\Shared"));
    constexpr int perProcess = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child must leave through _exit: returning would carry it on into the rest of the
        // test run as a second copy of the test program.
        if (children[c] == 0) {
            auto key = RegKey::open(RegistryStore::currentUser(), RegRoot::CurrentUser, "Software\\Shared");
            bool ok = key.has_value();
            // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
            SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
            for (int i = 0; ok && i < perProcess; ++i)
                ok = key->setDword("p" + std::to_string(c) + "-" + std::to_string(i), static_cast<uint32_t>(i));
            SUITE_GCC_FALSE_ALARM_END
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that was killed by a signal fails here too, as does one whose open or write
        // failed and which left with 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto values = reopened().values(RegRoot::CurrentUser, "Software\\Shared");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 2u * perProcess);
}

TEST_F(RegistryStoreTest, AWriteInterruptedBeforeItsRenameLeavesTheLastGoodStore)
{
    ASSERT_TRUE(RegKey::create(store(), RegRoot::CurrentUser, "Software\\A"));
    ASSERT_EQ(store().setValue(RegRoot::CurrentUser, "Software\\A", "kept", REG_DWORD, regDwordData(1)), RegStatus::ok);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicWriteOptions dying;
        // The hook runs inside the write, just before the new file would take the old one's name.
        // Exit code 9 proves that point was reached; a write that returned would end in the
        // _exit(0) below.
        dying.beforeReplace = [](const fs::path&) -> bool { ::_exit(9); };
        RegistryStore(folder(), dying).setValue(RegRoot::CurrentUser, "Software\\A", "lost", REG_DWORD, regDwordData(2));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the child died inside its write";

    RegistryStore s = reopened();
    EXPECT_TRUE(s.queryValue(RegRoot::CurrentUser, "Software\\A", "kept"));
    EXPECT_FALSE(s.queryValue(RegRoot::CurrentUser, "Software\\A", "lost"));
    // The next writer takes the lock the dead one held and clears its leftover.
    ASSERT_EQ(s.setValue(RegRoot::CurrentUser, "Software\\A", "next", REG_DWORD, regDwordData(3)), RegStatus::ok);
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    // The next write must build on the last good contents, not start from an empty root.
    EXPECT_TRUE(s.queryValue(RegRoot::CurrentUser, "Software\\A", "kept"));
}

TEST_F(RegistryStoreTest, AnUnreadableRootOrFolderFailsTheWriteAndIsLeftAlone)
{
    fs::create_directories(folder() / "HKEY_CURRENT_USER.txt");  // a folder cannot be read as a file
    RegistryStore s = store();
    // An unreadable root must not count as a missing one, or the write would begin an empty root
    // and replace what stands there.
    EXPECT_EQ(s.createKey(RegRoot::CurrentUser, "Software\\A"), RegStatus::ioError);
    EXPECT_TRUE(fs::is_directory(folder() / "HKEY_CURRENT_USER.txt"));
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next line. A plain file as a parent makes the registry folder impossible to create.
    std::ofstream(home.path() / "plain-file") << "x";
    EXPECT_EQ(RegistryStore(home.path() / "plain-file" / "registry").createKey(RegRoot::CurrentUser, "A"),
              RegStatus::ioError);
}

TEST_F(RegistryStoreTest, AHandEditedFileKeepsItsGoodLinesAndSkipsTheRest)
{
    fs::create_directories(folder());
    // Good lines stand between damaged ones, with both line endings mixed. The damage is a value
    // before any header, a number with a stray letter, an odd count of hex digits, a name without
    // its closing quote, and a header without its bracket.
    std::ofstream(folder() / "HKEY_CURRENT_USER.txt") << "# edited by hand\r\n"
                                                         "\"orphan\"=dword:1\n"
                                                         "[Software\\Game]\r\n"
                                                         "\"Version\"=dword:100\r\n"
                                                         "\"Bad\"=dword:12x\n"
                                                         "\"Odd\"=hex:abc\n"
                                                         "\"Open=sz:\"x\"\n"
                                                         "\"Name\"=sz:\"Poker\"\n"
                                                         "[Broken\n"
                                                         "\"After\"=dword:5\n";
    RegistryStore s = store();
    auto key = RegKey::open(s, RegRoot::CurrentUser, "Software\\Game");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword("Version"), 100u);
    EXPECT_EQ(key->readString("Name"), "Poker");
    // Version and Name make two. A third would mean that After, which follows the broken header,
    // had fallen into the key before it.
    EXPECT_EQ(s.values(RegRoot::CurrentUser, "Software\\Game")->size(), 2u);
    // The value before any header is dropped, not given to the root key, whose path is empty.
    EXPECT_FALSE(s.queryValue(RegRoot::CurrentUser, "", "orphan"));
}

TEST_F(RegistryStoreTest, ShellFoldersComeFromTheXdgFolders)
{
    fs::create_directories(home.configHome());
    std::ofstream(home.configHome() / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                                            "XDG_DESKTOP_DIR=\"$HOME/바탕 화면\"\n";
    RegistryStore s = store();
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    auto folders = RegKey::open(s, RegRoot::CurrentUser, key);
    ASSERT_TRUE(folders) << "the key exists in every store";
    // The settings file says nothing about Programs, so this is the default location, with ~
    // standing for the home.
    EXPECT_EQ(folders->readString("Programs"), "~/.local/share/applications") << "the home's name is never written";
    // The settings file is UTF-8, while registry text is CP949, so the expected name is converted.
    EXPECT_EQ(folders->readString("desktop"), utf8ToCp949("~/바탕 화면"));
    // The parents of the shell folder key exist as well, though nothing was ever written to this
    // store.
    EXPECT_TRUE(s.keyExists(RegRoot::CurrentUser, "Software\\Microsoft"));
    EXPECT_FALSE(s.keyExists(RegRoot::LocalMachine, key));
    auto names = s.subkeyNames(RegRoot::CurrentUser, "software\\microsoft\\windows\\currentversion\\explorer");
    EXPECT_EQ(names, std::vector<std::string>{"Shell Folders"});
}

// Under a home whose name CP949 cannot spell, the folders are still named
// (read back as the folders on disk); a folder elsewhere that no CP949 text
// names has no value rather than a "?" spelling of another folder.
TEST(RegistryShellFolders, AHomeCp949CannotSpellStillNamesItsFolders)
{
    // The é has no CP949 spelling, so a full path through this home could not be stored as
    // registry text.
    test::TempHome home("josé");
    ::setenv("XDG_DATA_HOME", (home.path().parent_path() / "données").c_str(), 1);
    RegistryStore s = RegistryStore::currentUser();
    auto folders = RegKey::open(s, RegRoot::CurrentUser, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    ASSERT_TRUE(folders);
    auto desktop = folders->readString("Desktop");
    ASSERT_TRUE(desktop);
    // The stored text is turned back into a disk path, which must give the real home with its é
    // intact.
    EXPECT_EQ(diskPathOfFolder(*desktop), (home.path() / "Desktop").string());
    // The data folder lies beside the home, not in it, so ~ cannot shorten its path, and its own é
    // leaves no CP949 spelling: the value is absent.
    EXPECT_EQ(folders->readString("Programs"), std::nullopt);
}

} // namespace
} // namespace plat
