#pragma once
// A package on a temporary HOME and an installer run against it with the
// window side scripted: posted steps run in order until the program quits,
// boxes are answered by caption, the folder dialog and the progress dialog's
// Cancel answer as the test says, and the file system reports what the test
// sets.
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/shell/pending_renames.h"
#include "platform/testing/temp_home.h"
#include "setup/config/install_list.h"
#include "setup/config/setup_file.h"
#include "setup/install/folders.h"
#include "setup/install/installer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace setup::test {

namespace fs = std::filesystem;

// Boxes answered by caption (UTF-8); others get their first button.
class ScriptedBoxes {
public:
    ScriptedBoxes()
    {
        previous_ = plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) -> int {
            asked.push_back(box);
            if (onBox)
                onBox(plat::cp949ToUtf8(box.caption));
            auto rule = answers.find(plat::cp949ToUtf8(box.caption));
            if (rule != answers.end())
                return rule->second;
            return (box.flags & 0xF) == plat::MB_YESNO ? plat::IDYES : plat::IDOK;
        });
    }
    ~ScriptedBoxes() { plat::setMessageBoxHandler(std::move(previous_)); }

    // The captions (UTF-8) of the boxes asked, in order.
    std::vector<std::string> captions() const
    {
        std::vector<std::string> out;
        for (const auto& box : asked)
            out.push_back(plat::cp949ToUtf8(box.caption));
        return out;
    }
    std::string textOf(std::size_t i) const { return plat::cp949ToUtf8(asked.at(i).text); }

    std::map<std::string, int> answers;
    std::vector<plat::MessageBoxRequest> asked;
    // Called while a box waits, with its caption (UTF-8): in the program,
    // events run there, an end from outside among them.
    std::function<void(const std::string& caption)> onBox;

private:
    plat::MessageBoxHandler previous_;
};

class ScriptedUi : public InstallerUi, public CopyProgress {
public:
    explicit ScriptedUi(InstallState& state) : state_(state) {}
    // As new, for the next case of a table.
    void reset()
    {
        posted.clear();
        exitCode.reset();
        folderAnswers.clear();
        folderDialogs = 0;
        cancelAtDispatch = -1;
        dispatches = 0;
        onDispatch = {};
        range = 0;
        positions.clear();
        waitShown.clear();
        dialogResult_ = 1;
    }

    void postStep(int command) override { posted.push_back(command); }
    void quit(int code) override
    {
        if (!exitCode)
            exitCode = code;
    }
    int runFolderDialog() override
    {
        ++folderDialogs;
        if (folderAnswers.empty())
            return 1;
        auto [result, folder] = folderAnswers.front();
        folderAnswers.pop_front();
        if (result == 1)
            state_.installFolder = trimTrailingSeparator(folder);  // as the dialog's OK does
        return result;
    }
    int runProgressDialog(const std::function<void(CopyProgress&)>& copy) override
    {
        dialogResult_ = 1;
        copy(*this);
        return dialogResult_;
    }
    void showShortcutWait(bool shown) override
    {
        waitShown.push_back(shown);
        if (onShortcutWait)
            onShortcutWait(shown);
    }

    void setRange(uint32_t count) override { range = count; }
    void setPosition(uint32_t position) override { positions.push_back(position); }
    void dispatchPending() override
    {
        ++dispatches;
        if (onDispatch)
            onDispatch(dispatches);
        if (dispatches == cancelAtDispatch && plat::messageBox(0, plat::cp949("설치를 중단하시겠습니까?"),
                                                                 plat::cp949("설치 중단"),
                                                                 plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDNO) {
            state_.cancelRequested = true;
            dialogResult_ = 2;
        }
    }

    std::deque<int> posted;
    std::optional<int> exitCode;
    std::deque<std::pair<int, std::string>> folderAnswers;  // result and CP949 folder
    int folderDialogs = 0;
    int cancelAtDispatch = -1;
    int dispatches = 0;
    uint32_t range = 0;
    std::vector<uint32_t> positions;
    std::vector<bool> waitShown;
    // Called while the wait notice shows (events run there in the program).
    std::function<void(bool shown)> onShortcutWait;
    // Called as the copy lets events through after its n-th file (a signal,
    // a person's Cancel or another program run there in the program).
    std::function<void(int dispatch)> onDispatch;

private:
    InstallState& state_;
    int dialogResult_ = 1;
};

class InstallerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        package = home.path() / "package";
        fs::create_directories(package);
        state.installerFolder = package;
        state.setupPath = package / setupFileName;
        target = home.path() / "Games" / "Pellora";
        services.fileSystem = [this](const fs::path&) { return disk; };
        services.fileInUse = [this](const fs::path& file) { return inUse.count(file.filename().string()) > 0; };
        desktop = home.path() / "Desktop";
    }

    // The setup file, given in UTF-8. Default Path is the target and the
    // start page is not offered unless the text says otherwise.
    void writeSetup(std::string utf8)
    {
        auto addKey = [&](const std::string& section, const std::string& line) {
            std::size_t at = utf8.find("[" + section + "]\n");
            if (at == std::string::npos)
                utf8 = "[" + section + "]\n" + line + "\n" + utf8;
            else
                utf8.insert(at + section.size() + 3, line + "\n");
        };
        if (utf8.find("Default Path=") == std::string::npos)
            addKey("Main", "Default Path=" + target.string());
        if (utf8.find("Flag=") == std::string::npos)
            addKey("Start Page", "Flag=0");
        std::ofstream(state.setupPath, std::ios::binary) << plat::cp949(utf8);
        readInstallSettings(state);
    }
    void put(const std::string& relative, const std::string& bytes)
    {
        fs::path file = package / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The install list of these package files (UTF-8 paths with backslashes).
    void writeList(const std::vector<std::string>& paths, uint32_t total = 0)
    {
        std::vector<std::string> cp;
        for (const auto& p : paths)
            cp.push_back(plat::cp949(p));
        plat::writeFileAtomically(package / installListName, encodeInstallList(total, cp));
    }
    static std::string read(const fs::path& file) { return plat::readWholeFile(file, 1 << 20).value_or("<missing>"); }

    // Runs the posted steps from `first` until the program quits; its exit code.
    int run(int first = STEP_CHECK_VERSION)
    {
        ui.posted.push_back(first);
        installer.emplace(state, ui, services);
        for (int steps = 0; !ui.exitCode && !ui.posted.empty() && steps < 100; ++steps) {
            int command = ui.posted.front();
            ui.posted.pop_front();
            ranSteps.push_back(command);
            if (beforeStep)
                beforeStep(command);
            installer->onInstallStep(command);
        }
        return ui.exitCode.value_or(-999);
    }
    const InstallReport& report() const { return installer->report(); }

    plat::test::TempHome home;
    ScriptedBoxes boxes;
    InstallState state;
    ScriptedUi ui{state};
    InstallerServices services;
    std::optional<plat::FileSystemSpace> disk = plat::FileSystemSpace{uint64_t(1) << 40, plat::DriveKind::fixed};
    std::set<std::string> inUse;
    std::optional<Installer> installer;
    std::vector<int> ranSteps;
    // Called before each step runs (tests change the machine there).
    std::function<void(int command)> beforeStep;
    fs::path package, target, desktop;
};

} // namespace setup::test
