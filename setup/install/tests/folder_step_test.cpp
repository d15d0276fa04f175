/*
 * Checks the step that settles where the game is installed: trimming the chosen text, making it
 * absolute, asking to create the folder and refusing unusable ones. Tests either call
 * onInstallStep directly and look at what is left in ui.posted, or use run to follow the posted
 * steps to the exit code. The step leaves the folder in state twice, as a disk path in installDisk
 * and as CP949 text in installFolder, where the home is written as ~. The disk tests set the free
 * space and drive kind through the fixture's disk.
 */
#include "setup/install/folders.h"
#include "platform/files/paths.h"
#include "setup/install/tests/installer_fixture.h"

#include <algorithm>

namespace setup {
namespace {

namespace fs = std::filesystem;

using test::InstallerFixture;

TEST(SetupFolderText, TrailingSeparatorRule)
{
    // One separator goes, not all of them: /games// keeps one. A lone / is the root and stays,
    // since trimming it would leave nothing.
    struct Case { const char* typed; const char* kept; };
    for (const Case& c : {Case{"/", "/"}, Case{"/games/", "/games"}, Case{"/games//", "/games/"},
                          Case{"/games", "/games"}, Case{"g/", "g"}, Case{"", ""}})
        EXPECT_EQ(trimTrailingSeparator(c.typed), c.kept) << c.typed;
}

class SetupFolderStep : public InstallerFixture {};

TEST_F(SetupFolderStep, ExistingMissingAndRefusedFolders)
{
    enum Setup { exists, leafMissing, twoLevelsMissing, danglingLeaf, aFile };
    struct Case {
        const char* what;
        Setup setup;
        int changePath;
        int answer;                         // to "폴더 생성"
        std::vector<std::string> captions;  // boxes asked
        std::vector<int> next;              // steps posted
        std::optional<int> exitCode;
        bool made;
    };
    // Change Path decides how a refused folder goes on: with 1 the step posts itself again for
    // another choice, with 0 there is nothing else to choose and the run ends with 0 after 설치 취소.
    // A file in the way is an error that ends with -1 even where the dialog is offered.
    const Case cases[] = {
        {"exists", exists, 1, plat::IDYES, {}, {STEP_WRITE_REGISTRY}, std::nullopt, true},
        {"leaf missing", leafMissing, 1, plat::IDYES, {"폴더 생성"}, {STEP_WRITE_REGISTRY}, std::nullopt, true},
        {"two levels missing", twoLevelsMissing, 1, plat::IDYES, {"폴더 생성"}, {STEP_WRITE_REGISTRY}, std::nullopt, true},
        {"No, the dialog again", leafMissing, 1, plat::IDNO, {"폴더 생성"}, {STEP_CHOOSE_FOLDER}, std::nullopt, false},
        {"No without the dialog: the end, said", leafMissing, 0, plat::IDNO, {"폴더 생성", "설치 취소"}, {}, 0, false},
        {"creation fails", danglingLeaf, 1, plat::IDYES, {"폴더 생성", "오류"}, {STEP_CHOOSE_FOLDER}, std::nullopt, false},
        {"creation fails, no dialog", danglingLeaf, 0, plat::IDYES, {"폴더 생성", "오류", "설치 취소"}, {}, 0, false},
        {"a file in the way", aFile, 1, plat::IDYES, {"오류", "설치 오류"}, {}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A base folder for each case keeps what one case creates from turning up as existing in
        // the next.
        fs::path base = home.path() / c.what;
        fs::create_directories(base);
        fs::path folder = base / "Pellora";
        switch (c.setup) {
        case exists: fs::create_directories(folder); break;
        case leafMissing: break;
        case twoLevelsMissing: folder = base / "Games" / "Pellora"; break;
        // The link points into a folder that does not exist, so the leaf looks missing and is
        // asked about, yet it cannot be made because the link holds its name.
        case danglingLeaf: fs::create_symlink(home.path() / "nowhere" / "x", folder); break;
        case aFile: std::ofstream(folder) << "x"; break;
        }
        writeSetup("[Main]\nDefault Path=" + folder.string() + "\nChange Path=" + std::to_string(c.changePath) + "\n");
        boxes.asked.clear();
        boxes.answers = {{"폴더 생성", c.answer}};
        ui.reset();
        // Queued after reset, which empties the answers. With Change Path 0 the dialog does not
        // run and Default Path gives the same folder.
        ui.folderAnswers.push_back({1, plat::cp949(folder.string() + "/")});  // typed with a trailing separator
        installer.emplace(state, ui, services);
        installer->onInstallStep(STEP_CHOOSE_FOLDER);
        EXPECT_EQ(boxes.captions(), c.captions);
        EXPECT_EQ(std::vector<int>(ui.posted.begin(), ui.posted.end()), c.next);
        EXPECT_EQ(ui.exitCode, c.exitCode);
        EXPECT_EQ(fs::is_directory(folder), c.made);
        EXPECT_EQ(ui.folderDialogs, c.changePath == 1 ? 1 : 0);
    }
}

TEST_F(SetupFolderStep, CancelInTheFolderDialogEndsWithZero)
{
    writeSetup("[Main]\nChange Path=1\n");
    ui.folderAnswers.push_back({2, ""});
    EXPECT_EQ(run(STEP_CHOOSE_FOLDER), 0);
    EXPECT_TRUE(boxes.asked.empty());
}

// A folder typed relative, or under "~", names one absolute folder for
// everything after the dialog: the files, the registry values, the programs.
TEST_F(SetupFolderStep, RelativeAndHomeFoldersBecomeAbsoluteBeforeUse)
{
    const fs::path cwd = home.path() / "downloads";
    fs::create_directories(cwd);
    const fs::path before = fs::current_path();
    // Relative folders resolve against the working folder, which the whole process shares; the old
    // one is put back after the loop.
    fs::current_path(cwd);
    struct Case {
        const char* typed;  // UTF-8, as given
        int changePath;     // 1: typed in the dialog; 0: Default Path
        fs::path meant;
        const char* stored;  // the text of the registry values (UTF-8)
    };
    // With downloads under the home as working folder, Games/Pellora means
    // ~/downloads/Games/Pellora. The dots in ./게임/../게임 are resolved before the text is stored. A
    // ~ means the home when it stands alone or before a slash, so ~other is an ordinary folder
    // name; the home typed in full is stored as ~ too.
    const Case cases[] = {
        {"Games/Pellora", 1, cwd / "Games" / "Pellora", "~/downloads/Games/Pellora"},
        {"./게임/../게임", 1, cwd / "게임", "~/downloads/게임"},
        {"~/Games/Pellora/", 1, home.path() / "Games" / "Pellora", "~/Games/Pellora"},
        {"~", 1, home.path(), "~"},
        {"~/", 1, home.path(), "~"},
        {"Games/Pellora", 0, cwd / "Games" / "Pellora", "~/downloads/Games/Pellora"},
        {"~other/x", 1, cwd / "~other" / "x", "~/downloads/~other/x"},
        {home.path().c_str(), 1, home.path(), "~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " with Change Path " << c.changePath);
        // Where the dialog is offered, Default Path is /unused, so the expected folder can come
        // from the typed text alone.
        writeSetup(std::string("[Main]\nDefault Path=") + (c.changePath == 1 ? "/unused" : c.typed) +
                   "\nChange Path=" + std::to_string(c.changePath) +
                   "\n[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Game\n"
                   "[HKEY_CURRENT_USER\\Software\\Game]\nCount=1\n1=Path,1,%EXEPATH%\n");
        boxes.asked.clear();
        ui.reset();
        ui.folderAnswers.push_back({1, plat::cp949(c.typed)});
        installer.emplace(state, ui, services);
        installer->onInstallStep(STEP_CHOOSE_FOLDER);
        EXPECT_EQ(state.installDisk, c.meant);
        EXPECT_EQ(state.installFolder, plat::cp949(c.stored));
        EXPECT_TRUE(fs::is_directory(c.meant));
        // The value written for %EXEPATH% depends on the folder the step before left in state, so
        // the order of the two calls matters.
        installer->onInstallStep(STEP_WRITE_REGISTRY);
        auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Game");
        ASSERT_TRUE(key);
        auto path = key->readString("Path");
        ASSERT_TRUE(path);
        EXPECT_EQ(plat::diskPathOfFolder(*path), c.meant.string()) << "the registry names the folder made";
    }
    fs::current_path(before);
}

// A home folder whose name code page 949 cannot hold stays as it is on disk:
// only the setup file's text is converted, so the files go under the real
// home, not into a folder spelt with "?".
TEST_F(SetupFolderStep, TheHomeFolderIsKeptAsItIsOnDisk)
{
    const fs::path josé = home.path() / "josé";
    fs::create_directories(josé);
    const char* previousHome = std::getenv("HOME");
    // Copied because the text behind the pointer from getenv may change once setenv is called.
    const std::string saved = previousHome ? previousHome : "";
    ::setenv("HOME", josé.c_str(), 1);
    put("poker/poker", "program");
    writeList({"poker\\poker"});
    writeSetup("[Main]\nDefault Path=~/게임/Pellora\nChange Path=0\n"
               "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Game\n"
               "[HKEY_CURRENT_USER\\Software\\Game]\nCount=1\n1=Path,1,%EXEPATH%/poker\n");
    const int code = run(STEP_CHOOSE_FOLDER);
    // The values do not spell the home ("jos?"): they name it by "~", and
    // read back they are the folder the files went to.
    auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Game");
    const std::optional<std::string> path = key ? key->readString("Path") : std::nullopt;
    EXPECT_EQ(path, plat::cp949("~/게임/Pellora/poker"));
    // The ~ is resolved through HOME, so the value has to be turned back into a path before HOME
    // is restored.
    EXPECT_EQ(plat::diskPathOfFolder(path.value_or("")), (josé / "게임" / "Pellora" / "poker").string());
    ::setenv("HOME", saved.c_str(), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read(josé / "게임" / "Pellora" / "poker" / "poker"), "program");
    EXPECT_EQ(state.installDisk, josé / "게임" / "Pellora");
    // A home spelt through CP949 would have left a folder named jos? here, beside the real one.
    for (const auto& entry : fs::directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
}

// A folder outside the home whose name CP949 cannot spell could be
// written into no value that finds it again: the folder step refuses it
// with a box, before anything is made there; where the user chooses the
// folder, the dialog comes back.
TEST_F(SetupFolderStep, AFolderNoValueCanNameIsRefused)
{
    const fs::path outside = fs::temp_directory_path() / ("données-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    const fs::path before = fs::current_path();
    fs::current_path(outside);
    put("poker/poker", "program");
    writeList({"poker\\poker"});
    // CP949 can spell Games itself; the é comes in from the working folder, so the refusal has to
    // rest on the absolute path, not on the text given.
    writeSetup("[Main]\nDefault Path=Games\nChange Path=0\n"
               "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Game\n"
               "[HKEY_CURRENT_USER\\Software\\Game]\nCount=1\n1=Path,1,%EXEPATH%/poker\n");
    const int code = run(STEP_CHOOSE_FOLDER);
    EXPECT_EQ(code, -1);
    ASSERT_EQ(boxes.captions(), std::vector<std::string>{"설치 오류"});
    EXPECT_NE(boxes.textOf(0).find("설치 정보에 기록할 수 없는 문자"), std::string::npos) << boxes.textOf(0);
    // Box text is CP949 as well, so é, which has no code there, is shown by its code point U+00E9.
    EXPECT_NE(boxes.textOf(0).find("donn<U+00E9>es-"), std::string::npos) << "named legibly: " << boxes.textOf(0);
    EXPECT_FALSE(fs::exists(outside / "Games")) << "nothing made where nothing would find it";
    EXPECT_FALSE(services.registry.keyExists(plat::RegRoot::CurrentUser, "Software\\Game"));

    // Chosen in the dialog: the dialog comes back, and the next folder installs.
    writeSetup("[Main]\nDefault Path=Games\nChange Path=1\n");
    boxes.asked.clear();
    ui.reset();
    // The first answer is refused as before and brings the dialog back; the second lies under the
    // home, which can be stored as ~, and installs.
    ui.folderAnswers.push_back({1, plat::cp949("Games")});
    ui.folderAnswers.push_back({1, plat::cp949("~/Games")});
    EXPECT_EQ(run(STEP_CHOOSE_FOLDER), 0);
    EXPECT_EQ(read(home.path() / "Games" / "poker" / "poker"), "program");
    EXPECT_FALSE(fs::exists(outside / "Games"));
    // The process leaves the folder before it is deleted, or its working folder would be gone.
    fs::current_path(before);
    fs::remove_all(outside);
}

TEST_F(SetupFolderStep, TheFolderQuestionNamesTheFolder)
{
    const fs::path folder = home.path() / "새 게임" / "Pellora";
    writeSetup("[Main]\nDefault Path=" + folder.string() + "\nChange Path=0\n");
    installer.emplace(state, ui, services);
    installer->onInstallStep(STEP_CHOOSE_FOLDER);
    ASSERT_EQ(boxes.captions(), std::vector<std::string>{"폴더 생성"});
    EXPECT_EQ(boxes.textOf(0), "~/새 게임/Pellora\n폴더가 존재하지 않습니다.\n만드시겠습니까?");
}

class SetupDiskCheck : public InstallerFixture {};

TEST_F(SetupDiskCheck, SpaceIsCountedInSixtyFourBits)
{
    struct Case {
        uint32_t listTotal;
        uint32_t sharedBytes;  // one shared file of this size (0: none)
        uint64_t free;
        bool enough;
        const char* shown;  // the box's text when asked
    };
    // The space asked for is the list's total plus the shared file plus 2,000,000 bytes: 1,000,000
    // gives 3,000,000, and exactly that much free is enough. 4,294,967,295 + 100 + 2,000,000 is
    // 4,296,967,395; cut to 32 bits it would be 2,000,099, and the 4 GiB disk would pass.
    const Case cases[] = {
        {1'000'000, 0, 2'999'999, false, "권장 용량: 3000000 bytes\n남은 용량: 2999999 bytes\n\n공간을 더 확보하십시요."},
        {1'000'000, 0, 3'000'000, true, ""},
        {1'000'000, 0, uint64_t(5) << 30, true, ""},
        {0xFFFFFFFF, 100, uint64_t(5) << 30, true, ""},
        {0xFFFFFFFF, 100, uint64_t(4) << 30, false, "권장 용량: 4296967395 bytes\n남은 용량: 4294967296 bytes\n\n공간을 더 확보하십시요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listTotal << " + " << c.sharedBytes << " on " << c.free);
        // The list names no files, so its part of the sum is the total passed here, while the
        // shared file's size comes from the file put in the package.
        writeList({}, c.listTotal);
        put("shared.dll", std::string(c.sharedBytes, 's'));
        writeSetup(c.sharedBytes ? "[Shared File]\nCount=1\n1=1,shared.dll\n" : "");
        readSharedFileList(state);
        disk = plat::FileSystemSpace{c.free, plat::DriveKind::fixed};
        boxes.asked.clear();
        // With no scripted answer the box gets OK, which means another try.
        EXPECT_EQ(checkDiskSpace(state, services.fileSystem), c.enough ? enoughSpace : tooLittleRetry);
        if (!c.enough) {
            ASSERT_EQ(boxes.asked.size(), 1u);
            EXPECT_EQ(boxes.textOf(0), c.shown);
            EXPECT_EQ(boxes.asked[0].flags, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION);
        }
    }
    // Cancel on the same box means giving up.
    boxes.answers = {{"공간 부족", plat::IDCANCEL}};
    disk = plat::FileSystemSpace{10, plat::DriveKind::fixed};
    EXPECT_EQ(checkDiskSpace(state, services.fileSystem), tooLittleGiveUp);
}

// A run with nobody at the screen (SUITE_AUTO_ANSWER=yes) on a disk that
// stays too full: OK leads back to the folder dialog, which keeps the folder,
// and cannot make room, so after the box has come back unchanged five times
// the installer ends as after Cancel, instead of asking for ever.
TEST_F(SetupDiskCheck, TooLittleSpaceWithNobodyToAnswerEndsTheInstallation)
{
    writeSetup("[Main]\nChange Path=1\n");
    writeList({}, 1'000'000);
    disk = plat::FileSystemSpace{10, plat::DriveKind::fixed};
    std::vector<std::string> captions;
    // setMessageBoxHandler returns the handler it replaces, here the one of ScriptedBoxes. That
    // one sees no box during the run, so this wrapper gathers the captions itself.
    plat::MessageBoxHandler scripted = plat::setMessageBoxHandler(
        [&, unattended = plat::autoAnswerHandler(plat::AutoAnswer::Yes)](const plat::MessageBoxRequest& box) {
            captions.push_back(plat::cp949ToUtf8(box.caption));
            return unattended(box);
        });
    const int exitCode = run(STEP_CHOOSE_FOLDER);
    // Put back before captions goes out of scope, since the wrapper writes to it by reference.
    plat::setMessageBoxHandler(std::move(scripted));
    EXPECT_EQ(exitCode, 0);
    // The first box and five repeats make six. No folder answers are queued, so the scripted
    // dialog returns OK and leaves the folder as it was.
    EXPECT_EQ(captions, std::vector<std::string>(6, "공간 부족"));
    EXPECT_EQ(std::count(ranSteps.begin(), ranSteps.end(), STEP_CHOOSE_FOLDER), 6);
    EXPECT_EQ(ui.folderDialogs, 6);
    EXPECT_FALSE(fs::exists(target)) << "nothing was made";
}

TEST_F(SetupDiskCheck, NetworkAndRemovableFoldersAreNotHardDisks)
{
    for (plat::DriveKind kind : {plat::DriveKind::network, plat::DriveKind::removable}) {
        // 1 TiB is free, so a box here comes from the drive kind and not from a lack of space.
        disk = plat::FileSystemSpace{uint64_t(1) << 40, kind};
        for (int changePath : {1, 0}) {
            writeSetup("[Main]\nChange Path=" + std::to_string(changePath) + "\n");
            boxes.asked.clear();
            ui.reset();
            installer.emplace(state, ui, services);
            installer->onInstallStep(STEP_CHOOSE_FOLDER);
            EXPECT_EQ(boxes.textOf(0), "하드디스크를 지정하십시요.");
            if (changePath == 1) {
                EXPECT_EQ(boxes.captions(), std::vector<std::string>{"공지"});
                // The step is posted again but not run, so the test sees a single round of the
                // box.
                EXPECT_EQ(std::vector<int>(ui.posted.begin(), ui.posted.end()), std::vector<int>{STEP_CHOOSE_FOLDER});
            } else {
                EXPECT_EQ(boxes.captions(), (std::vector<std::string>{"공지", "설치 취소"}))
                    << "the box comes once, then the end, said as such";
                EXPECT_EQ(ui.exitCode, 0);
            }
        }
    }
}

} // namespace
} // namespace setup
