/*
 * Runs the file-copy step over a list of shared files and checks what is left in the system
 * folder, in the message boxes and in the report. A test lays down what the machine already has,
 * then what the package brings, and only then writes and scans the list, because the scan looks
 * for the package's files. Version records travel beside the files, and they decide which
 * questions the run asks. A file marked as in use is not replaced at once: its new bytes wait
 * beside it until the pending renames are applied, which the tests do by hand to play the next
 * start. Runs that are cancelled, killed or failed must leave the folder as it was.
 */
#include "setup/config/version_info.h"
#include "setup/install/tests/installer_fixture.h"

#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupSharedFiles : public test::InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        fs::create_directories(target);
        // The install list is empty, so the ranges, dispatches and failures that the tests count
        // come from the shared files alone, unless a test writes a list of its own.
        writeList({});
        systemFolder = plat::suiteSystemFolder();
        fs::create_directories(systemFolder);
    }
    // Makes the text of a version record. The version must parse, as the result is dereferenced
    // unchecked. The language is a Windows language number: 0x412 is Korean and 0x409 is US
    // English, as the mismatch box below spells them.
    static std::string sidecar(const char* version, int language, int codePage = 949)
    {
        return formatVersionInfo(VersionInfo{*parseFileVersion(version), static_cast<uint16_t>(language),
                                             static_cast<uint16_t>(codePage)});
    }
    // Writing again under the same name replaces the bytes, which lets a loop reset its files. An
    // empty `info` writes no record but does not remove one already there, so a test that needs
    // none must delete it first.
    void installed(const std::string& name, const std::string& bytes, const std::string& info)
    {
        std::ofstream(systemFolder / name) << bytes;
        if (!info.empty())
            std::ofstream(systemFolder / (name + versionInfoSuffix)) << info;
    }
    void packaged(const std::string& name, const std::string& bytes, const std::string& info)
    {
        put(name, bytes);
        if (!info.empty())
            put(name + versionInfoSuffix, info);
    }
    // Entries are numbered from 1 to match Count: {"1,a.dll"} becomes "Count=1" and "1=1,a.dll".
    // The scan runs here, so a package file must exist by now to be taken up; one that is missing
    // is skipped without a failure.
    void shared(const std::vector<std::string>& lines)
    {
        std::string text = "[Main]\nName=포커\n[Shared File]\nCount=" + std::to_string(lines.size()) + "\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += std::to_string(i + 1) + "=" + lines[i] + "\n";
        writeSetup(text);
        readSharedFileList(state);
    }
    // Names of the temporary copies a run writes beside its targets, known by ".install-" in the
    // name. Copies waiting for the next start are named differently and do not count.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(systemFolder))
            if (entry.path().filename().string().find(".install-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path systemFolder;
};

// The installed 2.0 is newer than the packaged 1.0 and the languages agree, so only the question
// about versions comes up. A No is the user's choice and not an error: the step still returns 0
// and the report stays empty.
TEST_F(SetupSharedFiles, NewerInstalledAndNoKeepsItWithoutAFailure)
{
    installed("a.dll", "newer", sidecar("2.0", 0x412));
    packaged("a.dll", "older", sidecar("1.0", 0x412));
    shared({"1,a.dll"});
    boxes.answers = {{"포커 설치 프로그램", plat::IDNO}};
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_EQ(read(systemFolder / "a.dll"), "newer");
    EXPECT_EQ(boxes.textOf(0), "새로 설치할 파일이 현재 설치된 파일보다 이전 버전입니다.\n파일을 설치하시겠습니까?");
    EXPECT_EQ(boxes.asked[0].flags, plat::MB_YESNO | plat::MB_ICONWARNING);
    EXPECT_TRUE(report().empty());
    EXPECT_TRUE(leftovers().empty());

    // The No changed nothing on disk, so the same files raise the same question again, this time
    // answered by the default.
    ui.reset();
    boxes.answers.clear();  // Yes installs it after all
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_EQ(read(systemFolder / "a.dll"), "older");
    EXPECT_EQ(parseVersionInfo(read(systemFolder / ("a.dll" + std::string(versionInfoSuffix))))->fileVersion,
              *parseFileVersion("1.0")) << "the record comes along";
}

// Both versions are 1.0, so the question about an older file cannot come first and the first box
// is the one about languages.
TEST_F(SetupSharedFiles, MismatchNamesBothLanguagesAndYesReplaces)
{
    installed("a.dll", "english", sidecar("1.0", 0x409, 1252));
    packaged("a.dll", "korean", sidecar("1.0", 0x412, 949));
    shared({"1,a.dll"});
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_EQ(read(systemFolder / "a.dll"), "korean");
    EXPECT_EQ(boxes.textOf(0),
              "새로 설치할 파일과 현재 설치된 파일의 언어가 다음과 같이 틀립니다.\n"
              "현재 설치된 파일의 언어 : 영어(미국)\n"
              "새로 설치할 파일의 언어 : 한국어\n"
              "새로 파일을 겹쳐쓸까요?");
}

TEST_F(SetupSharedFiles, FilesInUseWaitAsUniqueCopiesForTheNextStart)
{
    installed("a.dll", "old dll", sidecar("1.0", 0x412));
    // The two names differ only in their extension. Waiting copies named after the stem alone
    // would collide, and one file would get the other's bytes; with the whole name kept they are
    // a.dll.tmp and a.ocx.tmp.
    installed("a.ocx", "old ocx", "");
    packaged("a.dll", "new dll", sidecar("2.0", 0x412));
    packaged("a.ocx", "new ocx", "");
    fs::create_directories(plat::suiteWindowsFolder());
    shared({"1,a.dll", "1,a.ocx"});
    inUse = {"a.dll", "a.ocx"};

    for (int answer : {plat::IDNO, plat::IDYES}) {
        SCOPED_TRACE(answer == plat::IDYES ? "restart: Yes" : "restart: No");
        installed("a.dll", "old dll", sidecar("1.0", 0x412));
        installed("a.ocx", "old ocx", "");
        ui.reset();
        // Cleared so that the restart box of the second round comes from that round's own files in
        // use.
        state.rebootNeeded = false;
        boxes.asked.clear();
        boxes.answers = {{"설치 완료", answer}};
        EXPECT_EQ(run(STEP_COPY_FILES), 0);
        EXPECT_TRUE(leftovers().empty());
        ASSERT_EQ(boxes.captions().back(), "설치 완료");
        EXPECT_NE(boxes.textOf(boxes.asked.size() - 1).find("재부팅하시겠습니까?"), std::string::npos);
        if (answer == plat::IDNO) {
            EXPECT_EQ(read(systemFolder / "a.dll"), "old dll");
            EXPECT_EQ(read(systemFolder / pendingCopyName("a.dll")), "new dll");
            EXPECT_EQ(read(systemFolder / pendingCopyName("a.ocx")), "new ocx");
            // Each waiting line reads target=copy, both as full paths.
            std::string renames = read(plat::pendingRenameFile());
            EXPECT_NE(renames.find((systemFolder / "a.dll").string() + "=" + (systemFolder / "a.dll.tmp").string()), std::string::npos);
            EXPECT_NE(renames.find((systemFolder / "a.ocx").string() + "=" + (systemFolder / "a.ocx.tmp").string()), std::string::npos);
            EXPECT_EQ(plat::applyPendingRenames().applied, 3) << "the next start: two files and a.dll's version record";
        }
        // After a No, the renames applied above put the new files here. After a Yes the test
        // applies nothing itself, so the replacements must already be made when run() returns.
        EXPECT_EQ(read(systemFolder / "a.dll"), "new dll");
        EXPECT_EQ(read(systemFolder / "a.ocx"), "new ocx");
        EXPECT_FALSE(fs::exists(systemFolder / pendingCopyName("a.dll")));
        EXPECT_TRUE(report().empty());
    }
}

// A shared file is copied beside its target before the file there is
// kept: the file system of its folder is held from before that copy, so
// that forcing it as the run finishes tells if the copy failed to reach
// the disk.
TEST_F(SetupSharedFiles, TheSharedFoldersFileSystemIsHeldBeforeTheCopyIsWritten)
{
    installed("a.dll", "old dll", "");
    packaged("a.dll", "new dll", "");
    shared({"1,a.dll"});
    std::vector<std::vector<std::string>> copiesAtTheHold;
    services.syncFileSystem.hold = [&](const fs::path& folder) {
        // Notes which temporary copies exist at the moment of the hold, then hands back a real
        // sync point so that the run can go on to force it.
        copiesAtTheHold.push_back(leftovers());
        return plat::FileSystemSyncPoint(folder);
    };
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    // The inner braces are one empty list: one hold, at which no copy was there. No hold at all
    // would be an empty outer list.
    EXPECT_EQ(copiesAtTheHold, std::vector<std::vector<std::string>>{{}}) << "held once, before the copy was made";
    EXPECT_EQ(read(systemFolder / "a.dll"), "new dll");
}

// A run that does not finish takes its shared files back: one replaced
// now comes back with its version record, one left waiting for the next
// start loses its line and its copy. A run killed outright is put back by
// the next start, which first makes the waiting replacements: the file in
// use comes back from the copy the run kept of it.
TEST_F(SetupSharedFiles, ARunThatDoesNotFinishTakesItsSharedFilesBack)
{
    fs::create_directories(plat::suiteWindowsFolder());
    packaged("a.dll", "new a", sidecar("2.0", 0x412));
    packaged("b.dll", "new b", sidecar("2.0", 0x412));
    shared({"1,a.dll", "1,b.dll"});
    // Only b.dll is in use, so one run covers both ways: a.dll is replaced at once and b.dll is
    // left waiting.
    inUse = {"b.dll"};
    const auto expectAsBefore = [&] {
        EXPECT_EQ(read(systemFolder / "a.dll"), "old a");
        EXPECT_EQ(read(systemFolder / ("a.dll" + std::string(versionInfoSuffix))), sidecar("1.0", 0x412));
        EXPECT_EQ(read(systemFolder / "b.dll"), "old b");
        EXPECT_EQ(read(systemFolder / ("b.dll" + std::string(versionInfoSuffix))), sidecar("1.0", 0x412));
        EXPECT_FALSE(fs::exists(systemFolder / pendingCopyName("b.dll")));
        EXPECT_EQ(read(plat::pendingRenameFile()).find("b.dll"), std::string::npos);
        // Nothing may still be waiting, or the next start would bring in the new b.dll after the
        // run was undone.
        EXPECT_EQ(plat::applyPendingRenames().applied, 0);
        EXPECT_TRUE(leftovers().empty());
        for (const auto& entry : fs::directory_iterator(systemFolder))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".setup-undo-")) << entry.path();
    };

    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "cancelled");
        installed("a.dll", "old a", sidecar("1.0", 0x412));
        installed("b.dll", "old b", sidecar("1.0", 0x412));
        ui.reset();
        // The Cancel of the first round must not carry over into the second.
        state.cancelRequested = false;
        if (!killed) {
            // By the second dispatch both files have been dealt with, so there is something of
            // each kind to take back. The killed round stops at the same point and checks this on
            // the disk.
            ui.cancelAtDispatch = 2;
            EXPECT_EQ(run(STEP_COPY_FILES), -1);
            expectAsBefore();
            continue;
        }
        // The run is killed in a child so that the test itself lives on. The parent's memory knows
        // nothing of that run, so all it can be put back from is what reached the disk, as at a
        // real next start. A child that is not killed leaves through _exit, without running the
        // test's teardown, and the WIFSIGNALED check then fails.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ui.onDispatch = [](int dispatch) {
                if (dispatch == 2)
                    ::raise(SIGKILL);
            };
            run(STEP_COPY_FILES);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(read(systemFolder / "a.dll"), "new a");
        ASSERT_EQ(read(systemFolder / pendingCopyName("b.dll")), "new b");
        // The next start, as the programs make it.
        EXPECT_EQ(plat::applyPendingRenames().applied, 2) << "b.dll and its version record";
        EXPECT_EQ(read(systemFolder / "b.dll"), "new b");
        // The new b.dll is in place by now, so dropping its waiting line would no longer be
        // enough: the old bytes and the old record have to come back from what the run kept.
        EXPECT_TRUE(plat::replayAbandonedRuns(services.registry).allPutBack());
        expectAsBefore();
    }
}

// A file replaced at the next start takes its version record along then,
// not before: until the start the old file keeps its own.
TEST_F(SetupSharedFiles, TheVersionRecordFollowsAReplacementAtTheNextStart)
{
    struct Case {
        const char* what;
        std::string installedInfo, packagedInfo;
        std::optional<uint64_t> after;  // the installed file's version after the next start
    };
    const Case cases[] = {
        {"both have one", sidecar("1.0", 0x412), sidecar("2.0", 0x412), parseFileVersion("2.0")},
        {"only the new file has one", "", sidecar("2.0", 0x412), parseFileVersion("2.0")},
        {"only the old file has one", sidecar("1.0", 0x412), "", std::nullopt},
    };
    const fs::path record = systemFolder / (std::string("a.dll") + versionInfoSuffix);
    // A record that is absent and one that does not parse both count as no version.
    auto installedVersion = [&]() -> std::optional<uint64_t> {
        auto info = parseVersionInfo(plat::readWholeFile(record, 1 << 16).value_or(""));
        return info ? std::optional<uint64_t>(info->fileVersion) : std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the records of the case before, which an empty `info` would leave lying. Without
        // this the second case would start with the 2.0 record installed by the first, and the
        // third would still find a 2.0 record in the package.
        fs::remove(record);
        fs::remove(package / record.filename());
        installed("a.dll", "old dll", c.installedInfo);
        packaged("a.dll", "new dll", c.packagedInfo);
        shared({"1,a.dll"});
        inUse = {"a.dll"};
        ui.reset();
        // No restart, so the replacement is still waiting when the records are checked the first
        // time.
        boxes.answers = {{"설치 완료", plat::IDNO}};
        EXPECT_EQ(run(STEP_COPY_FILES), 0);
        const std::optional<uint64_t> before =
            c.installedInfo.empty() ? std::nullopt : parseFileVersion("1.0");
        EXPECT_EQ(installedVersion(), before) << "the old file keeps its record until it is replaced";
        plat::applyPendingRenames();
        EXPECT_EQ(read(systemFolder / "a.dll"), "new dll");
        // In the third case the old record has to go although no new one takes its place;
        // otherwise the new file would pass for version 1.0.
        EXPECT_EQ(installedVersion(), c.after);
        EXPECT_EQ(read(plat::pendingRenameFile()).find("a.dll"), std::string::npos) << "nothing left waiting";
    }
}

// The failure box reads Korean from end to end, the reasons of refused
// entries included.
TEST_F(SetupSharedFiles, RefusedEntriesGiveKoreanReasons)
{
    put("good.txt", "good");
    writeList({"..\\up.txt", "/etc/passwd", "C:\\x.txt", "folder\\", "good.txt"});
    shared({"1,..\\evil.dll"});
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    // Four refused entries of the install list and one of the shared list; good.txt is not among
    // them.
    ASSERT_EQ(report().failures().size(), 5u);
    for (const auto& failure : report().failures()) {
        // The reason is held in CP949, where the second byte of a Korean character can fall in the
        // ASCII letter range. Counting letters in those bytes could find English where there is
        // none; in UTF-8 every byte of a Korean character is above 0x7F.
        const std::string reason = plat::cp949ToUtf8(failure.reason);
        SCOPED_TRACE(reason);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(std::count_if(reason.begin(), reason.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }), 0)
            << failure.name << ": a reason in English";
    }
}

// Of the five lines only "..\evil.dll" is a failure, and it alone makes the step return -1. The
// missing source, the unknown number 9 and the line that does not parse are passed over in
// silence. The entry with 0 goes to the Windows folder, not the system folder.
TEST_F(SetupSharedFiles, MissingSourcesAreSkippedAndBadNamesAreFailures)
{
    packaged("b.dll", "b", "");
    shared({"1,missing.dll", "0,b.dll", "1,..\\evil.dll", "9,b.dll", "bad line"});
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    EXPECT_EQ(ui.range, 5u) << "every line counts in the range";
    EXPECT_EQ(ui.positions, std::vector<uint32_t>{1}) << "only b.dll made a step";
    EXPECT_FALSE(fs::exists(plat::suiteWindowsFolder() / "b.dll")) << "installed, then taken back with the failed run";
    ASSERT_EQ(report().failures().size(), 1u);
    EXPECT_EQ(report().failures()[0].name, "..\\evil.dll");
    EXPECT_FALSE(fs::exists(systemFolder.parent_path().parent_path() / "evil.dll"));
}

// A source missing at the scan is merely skipped, but one that was scanned and then vanishes is an
// error that ends the copying. So the file is deleted after shared() has run; deleted before, it
// would never have entered the list.
TEST_F(SetupSharedFiles, ASourceThatCannotBeReadStopsTheRest)
{
    packaged("a.dll", "a", "");
    packaged("b.dll", "b", "");
    shared({"1,a.dll", "1,b.dll"});
    fs::remove(InstallerFixture::package / "a.dll");  // gone since the scan
    EXPECT_EQ(run(STEP_COPY_FILES), -1);
    EXPECT_EQ(boxes.captions().front(), "포커 설치 프로그램");
    EXPECT_EQ(boxes.textOf(0), "원본 파일에 오류가 있습니다.");
    EXPECT_FALSE(fs::exists(systemFolder / "b.dll"));
    // b.dll is sound but was never tried, and the report must still name it as not installed.
    ASSERT_EQ(report().failures().size(), 2u) << "the stopped file and the one after it";
}

// The installed file is found whatever the case of the list's name: it is
// replaced, never doubled by a second copy in the list's spelling.
TEST_F(SetupSharedFiles, AnInstalledFileInAnotherCaseIsTheOneReplaced)
{
    // The versions go from 1.0 to 2.0 in one language, so no question comes up. Where the file
    // system tells case apart, both spellings could exist side by side, so the test checks that
    // the installed one has the new bytes and that the list's one is absent. The version record
    // must likewise stay under the installed spelling.
    installed("MFC42.DLL", "old", sidecar("1.0", 0x412));
    packaged("mfc42.dll", "new", sidecar("2.0", 0x412));
    shared({"1,mfc42.dll"});
    EXPECT_EQ(run(STEP_COPY_FILES), 0);
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(read(systemFolder / "MFC42.DLL"), "new");
    EXPECT_FALSE(fs::exists(systemFolder / "mfc42.dll"));
    EXPECT_EQ(parseVersionInfo(read(systemFolder / ("MFC42.DLL" + std::string(versionInfoSuffix))))->fileVersion,
              *parseFileVersion("2.0"));
}

} // namespace
} // namespace setup
