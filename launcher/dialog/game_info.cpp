// The game this launch is for: its profile section, the install and upgrade
// questions, the window's title and icon, and the way on (install, upgrade
// or login).
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/dialog/start_page_dialog.h"
#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/upgrade_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/window/qt_text.h"

#include <QIcon>
#include <QPixmap>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {


// The codes that the gateway game hosts stand for, in the settings' order.
constexpr const char* kGatewayGameCodes[6] = {"QMRBADUK", "QMRJANGGI", "QMROMOK", "QMRCHESS", "QMRTETRIS", "QMRGODORI"};

// A game code names a folder, a profile section and a web address: 1 to 32
// letters, digits or "_".
bool validGameCode(const std::string& code)
{
    if (code.empty() || code.size() > 32)
        return false;
    for (unsigned char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Makes the folder current, creating it (and its parents) when it is not there.
bool enterFolder(const std::string& folder)
{
    if (::chdir(folder.c_str()) == 0)
        return true;
    std::string made;
    for (size_t at = 0; at != std::string::npos;) {
        size_t slash = folder.find('/', at + 1);
        made = folder.substr(0, slash);
        if (!made.empty() && ::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        at = slash;
    }
    return ::chdir(folder.c_str()) == 0;
}

} // namespace

std::string settingsUnreadableText(const plat::RegistryStore& store)
{
    return plat::cp949("설정을 읽을 수 없습니다.\n") + plat::utf8ToCp949(store.rootFile(plat::RegRoot::CurrentUser).string()) +
           plat::cp949("\n파일을 확인하신 후 다시 실행하여 주십시요.");
}

std::string CLauncherDlg::downloadPage() const { return context.settings.downloadServer + "/download/" + gameCode + ".exe"; }

void CLauncherDlg::onGameInfo(CPortalPacket& p)
{
    GameInfoMessage info = readGameInfo(p);
    killTimer(TIMER_GAME_WATCH);
    setTimer(TIMER_GAME_WATCH, 5000);
    PaidFlag = info.paidFlag;
    currentVersion = info.currentVersion;
    gameTitle = info.title;
    gameCode = info.gameCode;
    for (size_t i = 0; i < context.settings.gatewayGameHosts.size(); ++i)
        if (!context.settings.gatewayGameHosts[i].empty() && portalHost == context.settings.gatewayGameHosts[i])
            gameCode = kGatewayGameCodes[i];
    if (!validGameCode(gameCode)) {
        launcherBox(launcherText(156), plat::MB_OK);
        endSession();
        return;
    }
    // Values an installer has written for files it is still copying, or
    // that a run ended half way left, are no installed game.
    if (!installValuesSettled())
        return;

    // A profile that cannot be read is not a game that was never installed.
    if (context.store.rootFileProblem(plat::RegRoot::CurrentUser)) {
        launcherBox(settingsUnreadableText(context.store), plat::MB_OK | plat::MB_ICONERROR);
        endSession();
        return;
    }
    gameName = profile.getString(gameCode, "Name", gameTitle);
    gameExec = profile.getString(gameCode, "Exec", gameCode + ".exe");
    companyTel = profile.getString(gameCode, "CompanyTel", "");
    companyName = profile.getString(gameCode, "CompanyName", "");
    const std::string storedPath = profile.getString(gameCode, "Path", "");
    installedVersion = static_cast<int>(profile.getInt(gameCode, "Version", 0));
    freshInstall = 0;
    // The stored folder names the disk folder by the same rules as every
    // name from a package or a server; one that is not a whole folder
    // (relative, "..") is no place for the game.
    gamePath = storedPath.empty() ? std::string() : plat::diskPathOfFolder(storedPath).value_or(std::string());
    if (!storedPath.empty() && gamePath.empty()) {
        // No folder was made here: the installation record itself is
        // unusable, and the way out is to install the game again.
        launcherBox(launcherText(126), plat::MB_OK | plat::MB_ICONERROR);
        endSession();
        return;
    }
    if (gamePath.empty()) {
        gamePath = context.launcherFolder + gameCode;
        if (!enterFolder(gamePath)) {
            launcherBox(launcherText(156), plat::MB_OK);
            endSession();
            return;
        }
        freshInstall = 1;
    }
    if (installedVersion == 0)
        freshInstall = 1;
    if (freshInstall == 1 &&
        launcherBox(launcherText(147), plat::MB_YESNO | plat::MB_ICONINFORMATION) != plat::IDYES) {
        endSession();
        return;
    }

    // The game's icon is a picture beside its program; the program itself
    // is never opened.
    if (auto iconFile = plat::diskPathOfName(gamePath, gameExec + ".png")) {
        QPixmap icon(QString::fromStdString(*iconFile));
        if (!icon.isNull())
            setWindowIcon(QIcon(icon));
    }
    std::string company = insertTexts(launcherText(133), {companyName, companyTel});
    std::string name = insertTexts(launcherText(148), {gameName, gameTitle});
    setWindowTitle(plat::fromCp949(insertTexts(launcherText(132), {company, name})));

    if (installedVersion < currentVersion) {
        if (freshInstall == 1) {
            showStatusId(158);
        } else {
            CStartPageDlg question(this);
            question.questionText = launcherText(installedVersion == 1 ? 147 : 111);
            if (question.DoModal() != plat::IDYES) {
                launcherBox(launcherText(112), plat::MB_OK | plat::MB_ICONERROR);
                plat::openWebPage(downloadPage());
                endSession();
                return;
            }
            if (question.keepStartPage == 1) {
                // The browser's start page lives only in our registry store.
                if (auto key = plat::RegKey::create(context.store, plat::RegRoot::CurrentUser,
                                                    "Software\\Microsoft\\Internet Explorer\\Main"))
                    key->setString("Start Page", context.settings.portalHomePage);
            }
            // The files done are the log's when the person resumes, and
            // none otherwise (what an earlier upgrade of this session had
            // done is in the log it left).
            upgrade.doneList.clear();
            upgrade.resumedLog.reset();
            if (downloadLogExists() == 1 &&
                launcherBox(launcherText(154), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES && readDownloadLog() == 0)
                launcherBox(launcherText(155), plat::MB_OK | plat::MB_ICONERROR);
            showStatusId(110);
        }
        sendPacket(writeEmpty(CL_INSTALL_DECIDED));
        return;
    }
    enableIdleState();
    if (phoneMode != 1) {
        // A request that the lost connection kept is offered again first:
        // a new user's registration (once it has gone, the server's answer
        // leads on), or the login that leads to its dialog.
        if (kept.newUser && registerNewUser())
            return;
        sendPortalLogin(kept.userInfo ? 3 : kept.billing ? 4 : 1);
        return;
    }
    // Over a dial-up line: what the button pressed before dialling asked.
    switch (pendingPurpose) {
    case 1:
        sendPortalLogin(1);
        break;
    case 2:
        onNewUserButton();
        break;
    case 3:
        sendPortalLogin(3);
        break;
    default:
        break;
    }
}

void CLauncherDlg::onVersionVerdict(CPortalPacket& p)
{
    if (readByte(p, 0) == 0) {
        launcherBox(launcherText(113), plat::MB_OK | plat::MB_ICONERROR);
        plat::openWebPage(downloadPage());
        endSession();
        return;
    }
    if (phoneMode == 1) {
        // Over a dial-up line the files come through the portal connection.
        RelayState = 1;
        upgrade.elapsed = 0;
        upgrade.rateBytes = 0;
        upgrade.chunks = 0;
        upgrade.begin();
        sendPacket(writeUpgradeStart({freshInstall == 1, static_cast<uint16_t>(installedVersion)}));
        return;
    }
    sendPacket(writeEmpty(CL_UPGRADE_FTP_REQ));
}

} // namespace launcher
