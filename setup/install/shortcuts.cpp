#include "setup/install/shortcuts.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/registry/shell_folders.h"
#include "platform/shell/desktop_entry.h"
#include "setup/config/command_line.h"
#include "setup/config/relative_path.h"
#include "setup/config/setup_file.h"
#include "setup/install/boxes.h"
#include "setup/install/folders.h"

namespace setup {
namespace fs = std::filesystem;

namespace {

using plat::cp949;
using plat::cp949ToUtf8;

// A relative path of the line that must stay inside the install folder.
bool insideField(std::string_view field, bool mayBeEmpty)
{
    return (mayBeEmpty && field.empty()) ||
           (checkRelativePath(field) == PathProblem::none && plat::diskPathOfName("/", field).has_value());
}

// A path of the line on disk, as every name of the package is made one.
std::string underInstallFolder(const fs::path& installDisk, std::string_view relative)
{
    return plat::diskPathOfName(installDisk.string(), relative).value_or(std::string());
}

// A folder that the registry names whole (CP949).
fs::path diskFolder(const std::string& cp949Folder)
{
    return plat::diskPathOfFolder(cp949Folder).value_or(std::string());
}

} // namespace

std::optional<plat::DesktopEntry> shortcutEntry(const ShortcutLine& line, const fs::path& installDisk,
                                                std::string& problem)
{
    const bool link = line.type == 0 || line.type == 1;
    if (!isBareName(line.name)) {
        problem = cp949("이름이 파일 이름이 아닙니다");
        return std::nullopt;
    }
    if ((link && !insideField(line.target, false)) || !insideField(line.workdir, true) || !insideField(line.icon, true)) {
        problem = cp949("경로가 설치 폴더를 벗어납니다");
        return std::nullopt;
    }
    plat::DesktopEntry entry;
    if (link) {
        std::vector<std::string> command{underInstallFolder(installDisk, line.target)};
        for (const std::string& argument : splitArguments(line.arguments))
            command.push_back(cp949ToUtf8(argument));
        entry = plat::DesktopEntry::application(cp949ToUtf8(line.name), std::move(command));
        entry.workingFolder = line.workdir.empty() ? installDisk.string() : underInstallFolder(installDisk, line.workdir);
        entry.comment = cp949ToUtf8(line.description);
    } else {
        entry = plat::DesktopEntry::link(cp949ToUtf8(line.name), cp949ToUtf8(line.target));
    }
    if (!line.icon.empty())
        entry.icon = underInstallFolder(installDisk, line.icon);
    entry.showCode = line.showCode;
    return entry;
}

void createShortcuts(const InstallState& state, const plat::RegistryStore& registry, InstallReport& report,
                     const std::function<void(bool)>& showWait, ShortcutUndo* undo)
{
    using Kind = InstallReport::Kind;
    const uint32_t count = readInt(state.setupPath, keys::programCount);
    if (count == 0)
        return;
    if (showWait)
        showWait(true);
    auto done = [&] {
        if (showWait)
            showWait(false);
    };
    auto runEnded = [&] { return undo && undo->closed(); };

    std::string programs, desktop;
    if (auto folders = plat::RegKey::open(registry, plat::RegRoot::CurrentUser, plat::shellFoldersKey)) {
        programs = folders->readString("Programs").value_or("");
        desktop = folders->readString("Desktop").value_or("");
    }
    // The wait dialog lets events through as it shows, and the store may
    // tell of a damaged file in a box: the run may have been ended there.
    if (runEnded()) {
        done();
        return;
    }
    const std::string folderName = readString(state.setupPath, keys::folderName);
    if (folderName.empty()) {
        boxes::noFolderName();
        report.add(Kind::shortcut, "[Program]", cp949("프로그램 그룹 폴더 이름이 없습니다"));
        done();
        return;
    }
    if (checkRelativePath(folderName) != PathProblem::none) {
        report.add(Kind::shortcut, folderName, cp949("프로그램 그룹 폴더가 메뉴 폴더를 벗어납니다"));
        done();
        return;
    }
    // Both folders exist on every desktop but may not yet here.
    const fs::path programsFolder = diskFolder(programs), desktopFolder = diskFolder(desktop);
    makeFoldersFor(programsFolder, undo);
    makeFoldersFor(desktopFolder, undo);
    // The group's shortcuts go where its folders were made, or found under
    // another case.
    // A folder the store does not name (no value, or one that names no
    // folder) takes no shortcuts: made relative, they would land in the
    // current folder.
    std::vector<fs::path> madeForGroup;
    const fs::path group = programsFolder.empty()
                               ? fs::path()
                               : makeDirectoryTree(programsFolder, folderName, &madeForGroup).value_or(fs::path());
    if (undo)
        undo->madeFolders(madeForGroup);
    const fs::path installDisk = installDiskFolder(state);

    for (uint32_t i = 1; i <= count; ++i) {
        const std::string text = readListLine(state.setupPath, keys::programCount.section, i, shortcutLineBuffer);
        auto line = parseShortcutLine(text);
        if (!line) {
            // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
            SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
            std::string lines = "[Program] " + std::to_string(i) + (i < count ? "-" + std::to_string(count) : "");
            SUITE_GCC_FALSE_ALARM_END
            report.add(Kind::shortcut, lines, cp949("잘못된 줄에서 단축 아이콘 만들기를 멈췄습니다"));
            break;
        }
        std::string problem;
        auto entry = shortcutEntry(*line, installDisk, problem);
        const fs::path folder = (line->type == 0 || line->type == 2) ? group : desktopFolder;
        if (!entry) {
            report.add(Kind::shortcut, line->name, problem);
            continue;
        }
        const fs::path file = folder.empty() ? fs::path() : folder / (cp949ToUtf8(line->name) + ".desktop");
        if (runEnded())
            break;
        if (file.empty() || (undo && !undo->rememberEntry(file)) || !plat::writeDesktopEntry(file, *entry))
            report.add(Kind::shortcut, line->name, cp949("단축 아이콘 파일을 쓸 수 없습니다"));
    }
    done();
}

} // namespace setup
