#include "setup/install/tests/installer_fixture.h"

#include "platform/files/half_upgrade_files.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sys/stat.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupCopy : public test::InstallerFixture {};

TEST_F(SetupCopy, NestedAndDottedFoldersAreMadeAndFilesKeepTheirModes)
{
    target = home.path() / ".games" / "Pellora";  // an install folder under a dot folder
    fs::create_directories(target);
    put("poker/poker", "program");
    ::chmod((package / "poker/poker").c_str(), 0755);
    put("poker/Image/board.img", "image");
    put("my.data/v1.0/x.cfg", "config");
    put("VelkorCharacter/얼굴.spr", "sprite");
    writeList({"poker\\poker", "poker\\Image\\board.img", "my.data\\v1.0\\x.cfg", "VelkorCharacter\\얼굴.spr"});
    writeSetup("");
    EXPECT_EQ(run(STEP_COPY_FILES), 0);

    EXPECT_EQ(read(target / "poker/poker"), "program");
    EXPECT_EQ(read(target / "poker/Image/board.img"), "image");
    EXPECT_EQ(read(target / "my.data/v1.0/x.cfg"), "config");
    EXPECT_EQ(read(target / "VelkorCharacter/얼굴.spr"), "sprite");
    struct stat st {};
    ASSERT_EQ(::stat((target / "poker/poker").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "a program stays a program";
    EXPECT_EQ(ui.range, 4u);
    EXPECT_EQ(ui.positions, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(ranSteps, (std::vector<int>{STEP_COPY_FILES, STEP_FINISH}));
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_EQ(entry.path().filename().string().find(".install-"), std::string::npos) << entry.path();
}

// A launcher's upgrade left half way ends before the first file, where the
// launcher writes it: its download log, its compressed file and its signed
// list in the game folder (the one the game's Path value names), and the
// partial files of the listed files beside their places. The same names
// anywhere else (the install folder, a folder on the way, a folder the
// list does not reach), and a person's own files (a name the launcher
// never writes, a list of another shape), stay. What goes is kept with the
// run's other files: a run that finishes lets it go, one that is cancelled
// puts it back.
TEST_F(SetupCopy, AHalfUpgradeEndsBeforeTheFirstFileWhereTheLauncherWroteIt)
{
    const std::vector<std::string> launchersFiles = {"game/downlog", "game/downlog.ids", "game/temp.cab",
                                                     "game/manifest.sig", "game/data/a.dat.part"};
    const std::vector<std::string> othersFiles = {
        "downlog",          "downlog.ids",      "temp.cab",       "manifest.sig",   "game/data/downlog",
        "game/data/temp.cab", "other/downlog",  "other/temp.cab", "game/notes.part", "game/Manifest.sig.txt"};
    const auto makeTheFiles = [&] {
        fs::remove_all(target);
        const auto make = [&](const std::string& name, const std::string& whose) {
            fs::create_directories((target / name).parent_path());
            std::ofstream(target / name) << (name.ends_with(".sig") ? std::string(64, 's') + "version 3\n" : whose);
        };
        for (const std::string& name : launchersFiles)
            make(name, "the launcher's");
        for (const std::string& name : othersFiles)
            make(name, "a person's");
        make("game/manifest.sig.old", "a person's own list");
    };
    put("game/poker", "program");
    put("game/data/a.dat", "a");
    writeList({"game\\poker", "game\\data\\a.dat"});
    writeSetup("[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
               "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=1\n1=Path,1,%EXEPATH%/game\n");
    // What stands in the game's folders as the first file is copied (the
    // run's keep folder aside).
    std::vector<std::string> atTheFirstCopy;
    services.copyListedFile = [&](const fs::path& source, const fs::path& to, int& error, bool program,
                                  const BeforeNaming& naming) {
        if (atTheFirstCopy.empty())
            for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
                if (it->path().filename().string().starts_with(plat::kKeepFolderPrefix)) {
                    it.disable_recursion_pending();
                    continue;
                }
                if (it->is_regular_file())
                    atTheFirstCopy.push_back(fs::relative(it->path(), target).string());
            }
        return copyFileReplacing(source, to, error, program, naming);
    };
    std::vector<std::string> expectedLeft = othersFiles;
    expectedLeft.push_back("game/manifest.sig.old");
    std::sort(expectedLeft.begin(), expectedLeft.end());

    makeTheFiles();
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    std::sort(atTheFirstCopy.begin(), atTheFirstCopy.end());
    EXPECT_EQ(atTheFirstCopy, expectedLeft);
    EXPECT_EQ(read(target / "game" / "data" / "a.dat"), "a");
    for (const std::string& name : launchersFiles)
        EXPECT_FALSE(fs::exists(target / name)) << name;
    for (const std::string& name : othersFiles)
        EXPECT_TRUE(fs::exists(target / name)) << name;
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_FALSE(entry.path().filename().string().starts_with(plat::kKeepFolderPrefix)) << entry.path();

    // Cancelled at its first file: the launcher's files are back.
    makeTheFiles();
    atTheFirstCopy.clear();
    ranSteps.clear();
    ui.exitCode.reset();
    ui.cancelAtDispatch = ui.dispatches + 1;
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    for (const std::string& name : launchersFiles)
        EXPECT_EQ(read(target / name).substr(0, 4), name.ends_with(".sig") ? "ssss" : "the ") << name;
    EXPECT_FALSE(fs::exists(target / "game" / "data" / "a.dat"));
}

// A file installed before is replaced whatever the case of its name in the
// list, never doubled beside it.
TEST_F(SetupCopy, AnInstalledFileIsReplacedWhateverItsCase)
{
    fs::create_directories(target / "그림");
    std::ofstream(target / "그림" / "배경.IMG") << "old";
    put("그림/배경.img", "new");
    writeList({"그림\\배경.img"});
    writeSetup("");
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_EQ(read(target / "그림" / "배경.IMG"), "new");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(target / "그림"))
        ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(report().empty());
}

TEST_F(SetupCopy, AnInstalledFolderTakesTheListsFilesWhateverItsCase)
{
    fs::create_directories(target / "Data");
    std::ofstream(target / "Data" / "old.txt") << "old";
    put("data/sub/new.txt", "new");
    writeList({"data\\sub\\new.txt"});
    writeSetup("");
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_EQ(read(target / "Data" / "sub" / "new.txt"), "new");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(target))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Data"}) << "no second folder beside the installed one";
    EXPECT_TRUE(report().empty());
}

TEST_F(SetupCopy, RefusedEntriesAreNamedAtTheEndAndNothingLeavesTheFolder)
{
    fs::create_directories(target);
    put("good.txt", "good");
    put("../outside.txt", "outside");  // beside the package
    writeList({"good.txt", "..\\outside.txt", "/etc/passwd", "C:\\x.txt", "missing.txt"});
    writeSetup("[Main]\nName=포커\n[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\n"
               "Install Path=HKEY_CURRENT_USER\\Software\\Game\\Path\nValue=7\n");
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    EXPECT_FALSE(fs::exists(target / "good.txt")) << "copied, then taken back with the failed run";
    EXPECT_FALSE(fs::exists(target.parent_path() / "outside.txt"));
    ASSERT_EQ(report().failures().size(), 4u);
    EXPECT_EQ(report().failures()[0].name, "..\\outside.txt");
    EXPECT_EQ(report().failures()[3].name, "missing.txt");
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.captions().back(), "설치 오류");
    EXPECT_NE(boxes.textOf(boxes.asked.size() - 1).find("..\\outside.txt"), std::string::npos);
    EXPECT_EQ(boxes.textOf(boxes.asked.size() - 1).find("성공적으로"), std::string::npos);
    EXPECT_FALSE(services.registry.keyExists(plat::RegRoot::CurrentUser, "Software\\Game"))
        << "no version write-back after a failed file";
}

TEST_F(SetupCopy, CancelAfterTheSecondFileStopsCopiesAndShortcuts)
{
    fs::create_directories(target);
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        put(name, name);
    writeList({"1.txt", "2.txt", "3.txt", "4.txt"});
    put("shared.dll", "dll");
    writeSetup("[Shared File]\nCount=1\n1=1,shared.dll\n"
               "[Program]\nCount=1\nFolder Name=Pellora\n1=0,Poker,0,,1.txt,,,\n");
    readSharedFileList(state);
    ui.cancelAtDispatch = 2;
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    EXPECT_EQ(ui.positions, (std::vector<uint32_t>{1, 2})) << "no copy after the Cancel";
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        EXPECT_FALSE(fs::exists(target / name)) << name << ": the cancelled run takes its files back";
    EXPECT_FALSE(fs::exists(plat::suiteSystemFolder() / "shared.dll"));
    EXPECT_EQ(ranSteps, (std::vector<int>{STEP_COPY_FILES, STEP_ABORT}));
    EXPECT_FALSE(fs::exists(home.dataHome() / "applications" / "Pellora"));
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"설치 중단"});

    // A No to the question goes on copying.
    ui.reset();
    state.cancelRequested = false;
    boxes.answers = {{"설치 중단", plat::IDNO}};
    ui.cancelAtDispatch = 2;
    EXPECT_EQ(run(STEP_COPY_FILES), 0) << (report().empty() ? "" : report().failures()[0].name + ": " + report().failures()[0].reason);
    EXPECT_TRUE(fs::exists(target / "4.txt"));
}

TEST_F(SetupCopy, AMissingListCopiesNothingAndAShortOneIsAFailure)
{
    fs::create_directories(target);
    put("shared.dll", "dll");
    writeSetup("[Shared File]\nCount=1\n1=1,shared.dll\n");
    readSharedFileList(state);
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_FALSE(fs::exists(plat::suiteSystemFolder() / "shared.dll")) << "no list: no shared file either";

    put(installListName, "short");
    ui.reset();
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    ASSERT_EQ(report().failures().size(), 1u);
    EXPECT_EQ(report().failures()[0].name, installListName);
}

TEST_F(SetupCopy, AFailedCopyShowsTheSystemTextAndTheNextFileFollows)
{
    fs::create_directories(target / "blocked.txt");  // a folder where the file should go
    put("blocked.txt", "x");
    put("next.txt", "next");
    writeList({"blocked.txt", "next.txt"});
    writeSetup("");
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    EXPECT_EQ(ui.positions, (std::vector<uint32_t>{1, 2}));
    EXPECT_FALSE(fs::exists(target / "next.txt")) << "copied, then taken back with the failed run";
    EXPECT_TRUE(fs::is_directory(target / "blocked.txt")) << "what stood there stays";
    ASSERT_GE(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.captions()[0], "오류");
    EXPECT_EQ(report().failures().size(), 1u);
}

// A name as long as the file system takes (255 bytes) installs: the copy
// written beside it first has a name that fits too, and goes once it has
// taken the file's name.
TEST_F(SetupCopy, NamesAsLongAsTheFileSystemTakesInstall)
{
    fs::create_directories(target);
    std::string korean = "a";  // a cut at 240 bytes falls inside a character
    while (korean.size() < 250)
        korean += "가";
    const std::vector<std::string> names = {std::string(237, 'b') + ".dat", std::string(251, 'c') + ".dat", korean};
    for (const std::string& name : names)
        put(name, "bytes of " + name.substr(0, 1));
    writeList(names);
    writeSetup("");
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        EXPECT_EQ(read(target / name), "bytes of " + name.substr(0, 1));
    }
    EXPECT_TRUE(report().empty()) << report().failures()[0].reason;
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.captions().back(), "설치 완료");
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_EQ(entry.path().filename().string().find(".install-"), std::string::npos) << entry.path();
}

// File after file failing alike (a folder that refuses them all, a
// medium that cannot be read): the box of an error names no file, so each
// error is told in one box, the first time it strikes, and every file it
// struck is named at the end.
TEST_F(SetupCopy, FilesFailingAlikeTellTheirErrorOnce)
{
    const struct {
        const char* what;
        std::vector<int> errors;  // each file's copy: 0 copies it
        std::vector<std::string> captions;
    } cases[] = {
        {"every file fails alike", std::vector<int>(20, EIO), {"오류", "설치 오류"}},
        {"alike between files that copy", {EACCES, 0, EACCES, 0, 0, EACCES}, {"오류", "설치 오류"}},
        {"two errors, each told once", {EIO, EACCES, EIO, EACCES, EIO}, {"오류", "오류", "설치 오류"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        fs::create_directories(target);
        fs::remove_all(package);
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            listed.push_back(std::to_string(i) + ".dat");
            put(listed.back(), "file");
        }
        writeList(listed);
        writeSetup("");
        ui.reset();
        boxes.asked.clear();
        std::size_t copies = 0;
        services.copyListedFile = [&](const fs::path& source, const fs::path& to, int& error, bool program,
                                      const BeforeNaming& naming) {
            error = c.errors.at(copies++);
            return error == 0 && copyFileReplacing(source, to, error, program, naming);
        };
        EXPECT_EQ(run(STEP_COPY_FILES), -1);
        EXPECT_EQ(boxes.captions(), c.captions);
        EXPECT_EQ(copies, c.errors.size()) << "every file is tried";
        EXPECT_EQ(report().failures().size(),
                  c.errors.size() - static_cast<std::size_t>(std::count(c.errors.begin(), c.errors.end(), 0)));
    }
}

// The package carries no modes that survive every road (a package fetched
// by the launcher arrives with none): a file that is a program by its first
// bytes, or that the setup file names as one to run, is installed
// executable; the rest keep their modes.
TEST_F(SetupCopy, ProgramsAreInstalledExecutable)
{
    fs::create_directories(target);
    struct Case { const char* path; std::string bytes; mode_t mode; };
    const Case cases[] = {
        {"poker/poker", std::string("\x7f" "ELF\x02\x01\x01", 7), 0755},   // by its header
        {"bin/start.sh", "#!/bin/sh\nexit 0\n", 0755},                      // a script
        {"game/Client", "named by Exec", 0755},                               // Exec=client
        {"tools/Helper", "a shortcut's target", 0755},                        // [Program] target
        {"tools/after", "an [Execute File] entry", 0755},                     // %EXEPATH%\\tools\\after
        {"poker/board.img", "image", 0644},
        {"poker/notes.txt", "#not a script", 0600},
    };
    std::vector<std::string> listed;
    for (const Case& c : cases) {
        put(c.path, c.bytes);
        ::chmod((package / c.path).c_str(), c.mode == 0600 ? 0600 : 0644);
        std::string backslashed = c.path;
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        listed.push_back(backslashed);
    }
    writeList(listed);
    writeSetup("[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Game\n"
               "[HKEY_CURRENT_USER\\Software\\Game]\nCount=2\n1=Exec,1,client\n2=Path,1,%EXEPATH%\\game\n"
               "[Program]\nCount=1\nFolder Name=Pellora\n1=0,Helper,0,,tools\\helper,,,\n"
               "[Execute File]\nCount=1\n1=0,%EXEPATH%\\tools\\after --now\n");
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_TRUE(report().empty());
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat((target / c.path).c_str(), &st), 0) << c.path;
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.path;
    }
}

} // namespace
} // namespace setup
