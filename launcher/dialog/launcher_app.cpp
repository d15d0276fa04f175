#include "launcher/dialog/launcher_app.h"

#include "launcher/dialog/launcher_dialog.h"
#include "launcher/launch/system_environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/ascii_case.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/registry/install_values_trust.h"
#include "platform/registry/shell_folders.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/pending_renames.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace launcher {
namespace {

namespace fs = std::filesystem;

// After the last of these, "종료" is pressed a second time, which ends at once.
constexpr int kSecondCancelMs = 3000;

bool upperAt(const std::string& name, size_t i)
{
    return i < name.size() && std::isupper(static_cast<unsigned char>(name[i]));
}

} // namespace

CLauncherApp::CLauncherApp() { context.launch.launchGameArgument = "DUMMY"; }

CLauncherApp::~CLauncherApp() { launcherExitInstance(); }

int CLauncherApp::launcherInitInstance(int argc, const char* const* argv)
{
    // One launcher: a later one knocks and waits for the first's notice.
    instance_ = std::make_unique<plat::SingleInstance>(kLauncherServiceName, runtimeFolder);
    if (!instance_->acquired()) {
        secondInstance = true;
        instance_->knock(kLauncherTopic, true);
        return 0;
    }
    knockNotifier_ = std::make_unique<QSocketNotifier>(instance_->listenDescriptor(), QSocketNotifier::Read);
    QObject::connect(knockNotifier_.get(), &QSocketNotifier::activated, [this] { onKnock(); });

    // Files an installer could not replace while they were in use, and the
    // registry values of an installer that was killed half way: its game
    // is not taken for installed. An installer that runs now has done so
    // at its own start; the game information asks again.
    plat::applyPendingRenames();
    plat::settleInstallValues(context.store);

    std::string error;
    if (!loadLauncherSettings(programFolder + kLauncherSettingsFile, context.settings, error)) {
        plat::messageBox(0, plat::cp949(std::string("설정 파일 ") + kLauncherSettingsFile + "이 없거나 잘못됐습니다."),
                         plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    context.launcherFolder = programFolder;
    if (const char* shots = std::getenv("SUITE_SCREENSHOT_DIR"))
        context.screenshotFolder = shots;

    CLauncherDlg dialog(context);
    mainDialog = &dialog;
    createDesktopShortcut(context.settings.portalHomePage, kDesktopShortcutFile, 1);

    SystemLaunchEnvironment environment;
    ParseOutcome outcome = parseCommandLine(commandLineFromArguments(argc, argv), context.settings, environment,
                                            context.launch, context.target);
    if (outcome.kind == ParseOutcome::Kind::goOn) {
        // A timed run without anyone at the screen closes as "종료" would.
        if (const char* after = std::getenv("SUITE_EXIT_AFTER_MS")) {
            int ms = std::atoi(after);
            if (ms > 0) {
                QTimer::singleShot(ms, &dialog, [&dialog] { dialog.OnCancel(); });
                QTimer::singleShot(ms + kSecondCancelMs, &dialog, [&dialog] { dialog.OnCancel(); });
            }
        }
        // The dialog runs until it ends, hidden or not (a toolkit dialog's
        // own modal run would stop when the dialog hides for an INET game).
        QEventLoop modal;
        QObject::connect(&dialog, &QDialog::finished, &modal, &QEventLoop::quit);
        dialog.setModal(true);
        dialog.show();
        dialog.OnInitDialog();
        if (!dialog.ended())
            modal.exec();
    } else if (outcome.kind == ParseOutcome::Kind::showAndQuit) {
        plat::messageBox(0, plat::cp949(outcome.text), plat::cp949("Orvanta"), plat::MB_OK);
    }
    mainDialog = nullptr;
    return 0;
}

void CLauncherApp::launcherExitInstance()
{
    knockNotifier_.reset();
    instance_.reset();
}

void CLauncherApp::onKnock()
{
    std::optional<plat::Knock> knock = instance_->takeKnock();
    if (!knock)
        return;
    if (knock->topic() != kLauncherTopic)
        return;  // closed unanswered
    onDdeConnect(*knock);
}

void CLauncherApp::onDdeConnect(plat::Knock& knock)
{
    if (mainDialog) {
        mainDialog->showNormal();
        mainDialog->raise();
        mainDialog->activateWindow();
    }
    plat::messageBox(0, plat::cp949("다른 게임을 이용하실려면 현재 사용중인 게임을 종료후 다시 실행해 주십시요."),
                     plat::cp949("Orvanta"), plat::MB_OK);
    if (mainDialog)
        mainDialog->hide();
    knock.answer();
}

int CLauncherApp::createDesktopShortcut(const std::string& url, const std::string& fileName, int showCommand)
{
    std::optional<plat::RegKey> shellFolders =
        plat::RegKey::open(context.store, plat::RegRoot::CurrentUser, plat::shellFoldersKey);
    std::optional<std::string> desktop = shellFolders ? shellFolders->readString("Desktop") : std::nullopt;
    std::optional<std::string> onDisk = desktop ? plat::diskPathOfFolder(*desktop) : std::nullopt;
    if (!onDisk)
        return -1;
    fs::path folder = *onDisk;
    std::error_code ec;
    fs::create_directories(folder, ec);

    // The file system here tells case apart: look for the name in any case.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::string stored = e.path().filename().string();
        if (!plat::equalsAsciiNoCase(stored, fileName))
            continue;
        if (upperAt(stored, 0) || upperAt(stored, 1))
            return 0;
        fs::remove(e.path(), ec);
    }
    plat::DesktopEntry entry = plat::DesktopEntry::link("Orvanta", url);
    entry.showCode = showCommand;
    if (!plat::writeDesktopEntry(folder / fileName, entry)) {
        plat::messageBox(0, plat::cp949("아이콘 생성에 실패하였습니다."), plat::cp949("에러"),
                         plat::MB_OK | plat::MB_ICONERROR);
        return -1;
    }
    return 0;
}

} // namespace launcher
