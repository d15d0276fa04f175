// The launcher's main dialog over arbitrary portal streams: the input's
// first byte chooses the answers of the boxes, of the upgrade question and
// of the account dialogs, whether the game's section is installed and
// whether the stream comes over a dial-up line (coded); the rest arrives as
// the portal's bytes, cut into the socket's slices, and every message goes
// through the dispatch table's handlers (game information and its
// questions, login results, the account messages, the blacklist, the
// duplicate login, the verdicts, the starts of a game, unknown ids). The dialog lives in a
// private home so that its folders and registry writes stay there; a game
// it tries to start has no program there, so nothing is run.
//
// One dialog serves the whole run: before each input the home goes back to
// its first contents (the registry file alone) and the dialog restarts, new
// in every record and control, with new handles, so that nothing an
// earlier input left (files, values, posted messages, timers) reaches it.
#include "launcher/dialog/launcher_dialog.h"
#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/start_page_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_store.h"
#include "platform/window/window.h"

#include <QCoreApplication>
#include <QDialog>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUser = "kim";

// The private home goes with the process.
std::string& homeToRemove()
{
    static std::string home;
    return home;
}

struct World {
    std::string home;
    int answer = plat::IDOK;
    World()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // In memory where there is such a place: the registry's writes reach
        // the disk before they count, which is slow on a real disk.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/fuzz-launcher-XXXXXX"
                                                                       : "/tmp/fuzz-launcher-XXXXXX";
        home = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(home + "/run");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
        ::chdir(home.c_str());
        homeToRemove() = home;
        std::atexit([] { std::filesystem::remove_all(homeToRemove()); });
        plat::applicationInit();
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest&) { return answer; });
        plat::setWebPageHandler([](const std::string&) {});
        launcher::setModalDriver([this](QDialog& dialog, int) {
            if (answer == plat::IDOK || answer == plat::IDYES)
                dialog.accept();
            else
                dialog.reject();
        });
        launcher::CStartPageDlg::setAnswerer([this](const std::string&, bool& ticked) {
            ticked = answer != plat::IDNO;
            return answer == plat::IDNO ? plat::IDNO : plat::IDYES;
        });
        for (bool installed : {false, true})
            userRoot[installed] = installedGameRoot(installed);
        context = std::make_unique<launcher::LauncherContext>();
        context->settings.passwordValueA = "9062";
        context->launcherFolder = home + "/Orvanta/";
        context->messageFolder = home + "/run";
        context->launch.loginId = kUser;
        context->launch.passwordValue = "9062";
        freshHome(false);
        dialog = std::make_unique<launcher::CLauncherDlg>(*context);
    }

    // The game's profile section with its folder, installed (version 3) or
    // not (version 0), and the user values the dialog writes back as it
    // ends (the launch's user, no password), as the current user's whole
    // root file.
    std::string installedGameRoot(bool installed) const
    {
        plat::RegRootRecord root;
        plat::RegKeyRecord& config =
            root.create({"Software", launcher::kProfileCompany, launcher::kProfileApplication, "Config"});
        plat::setValue(config, "UserID", plat::REG_SZ, plat::regSzData(kUser));
        plat::setValue(config, "Passwd", plat::REG_SZ, plat::regSzData(""));
        plat::RegKeyRecord& game =
            root.create({"Software", launcher::kProfileCompany, launcher::kProfileApplication, "BILLIARD"});
        plat::setValue(game, "Version", plat::REG_DWORD, plat::regDwordData(installed ? 3 : 0));
        plat::setValue(game, "Path", plat::REG_SZ, plat::regSzData(home + "/games/BILLIARD"));
        return plat::formatRoot(root, "HKEY_CURRENT_USER");
    }

    // Every input starts from the same home: what an earlier input's
    // handlers wrote (registry values and the store's lock, downloads, logs,
    // game folders) is gone; the runtime folder holds only the dialog's own
    // sockets. Each folder from the home down to the store's keeps only the
    // next one; the registry file is then written plainly, not through the
    // store's locked, synced replacement, which would cost more than the
    // input itself.
    void freshHome(bool installed)
    {
        if (keepChain.empty()) {
            std::filesystem::create_directories(context->store.folder());
            std::filesystem::path folder = context->store.folder();
            std::filesystem::path rootFile = context->store.rootFile(plat::RegRoot::CurrentUser);
            keepChain.push_back({folder.string(), {rootFile.filename().string()}});
            for (; folder != home && folder.has_parent_path(); folder = folder.parent_path())
                keepChain.push_back({folder.parent_path().string(), {folder.filename().string()}});
            keepChain.back().second.push_back("run");
            rootFile = context->store.rootFile(plat::RegRoot::CurrentUser).string();
        }
        for (const auto& [folder, keep] : keepChain)
            for (const std::string& name : entryNames(folder))
                if (std::find(keep.begin(), keep.end(), name) == keep.end())
                    std::filesystem::remove_all(folder + "/" + name);
        if (!writeFile(rootFile, userRoot[installed])) {
            std::filesystem::remove_all(rootFile);
            writeFile(rootFile, userRoot[installed]);
        }
    }

    // The names in a folder but "." and "..", read straight from the folder
    // (a directory stream would take a large buffer for each look).
    static std::vector<std::string> entryNames(const std::string& folder)
    {
        std::vector<std::string> names;
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return names;
        alignas(dirent64) char buffer[4096];
        ssize_t n;
        while ((n = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(std::move(name));
                at += entry->d_reclen;
            }
        }
        ::close(fd);
        return names;
    }

    static bool writeFile(const std::string& file, const std::string& text)
    {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    }

    // From the store's folder up to the home: each folder and the names it keeps.
    std::vector<std::pair<std::string, std::vector<std::string>>> keepChain;
    std::string rootFile;
    std::string userRoot[2];
    std::unique_ptr<launcher::LauncherContext> context;
    // Kept to the end of the process (its end writes the profile once).
    std::unique_ptr<launcher::CLauncherDlg> dialog;
};

World& world()
{
    static World w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& w = world();
    if (size == 0)
        return 0;
    const int answers[] = {plat::IDOK, plat::IDYES, plat::IDNO, plat::IDCANCEL, plat::IDRETRY};
    w.answer = answers[data[0] % 5];
    w.freshHome((data[0] & 0x80) != 0);
    launcher::CLauncherDlg& dialog = *w.dialog;
    dialog.restart();
    // What the last input posted or left for deletion goes now, to handles
    // that are no longer there.
    QCoreApplication::processEvents();
    // With bit 6 the bytes come over a dial-up line that is up: coded,
    // through the link's decoder (its prefix kept between the slices).
    const bool serial = (data[0] & 0x40) != 0;
    if (serial) {
        dialog.phoneMode = 1;
        dialog.serialLinkUp = 1;
    }
    for (size_t at = 1; at < size && !dialog.ended(); at += 4096) {
        size_t n = std::min<size_t>(4096, size - at);
        if (serial)
            dialog.serialReceive(data + at, n);
        else
            dialog.receiveRoute(data + at, n);
    }
    return 0;
}
