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

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

    // Every input starts from the same store: what an earlier input's
    // handlers wrote is gone. The files are written plainly, not through the
    // store's locked, synced replacement, which would cost more than the
    // input itself.
    void freshRegistry(const plat::RegistryStore& store, bool installed) const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(store.folder(), ec))
            std::filesystem::remove(entry.path(), ec);
        std::filesystem::create_directories(store.folder(), ec);
        std::ofstream(store.rootFile(plat::RegRoot::CurrentUser), std::ios::binary | std::ios::trunc)
            << userRoot[installed];
    }

    std::string userRoot[2];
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
    launcher::LauncherContext context;
    context.settings.passwordValueA = "9062";
    context.launcherFolder = w.home + "/Orvanta/";
    context.messageFolder = w.home + "/run";
    context.launch.loginId = kUser;
    context.launch.passwordValue = "9062";
    w.freshRegistry(context.store, (data[0] & 0x80) != 0);
    {
        launcher::CLauncherDlg dialog(context);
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
    }
    QCoreApplication::processEvents();
    return 0;
}

