#pragma once
// CLauncherDlg: the launcher's one window (dialog 102) and the owner of
// everything after start-up: the connection to the portal server, the
// reassembly of its stream into messages and their dispatch, the status
// line and the enabled state of the controls, the gateway watch, the game
// it starts, and the end of the program. It runs on the program's one
// thread, driven by the socket's notifications, its private window messages
// and its timers (on the layer's clock).
//
// The handlers of the portal messages live in files of their own, one per
// subject (connection.cpp, dispatch_table.cpp, and the files the table
// names); a new subject adds its file, its declarations below and its rows
// in the dispatch table.
#include "launcher/dialog/kept_requests.h"
#include "launcher/dialog/launcher_context.h"
#include "launcher/dialog/server_socket.h"
#include "launcher/dialog/upgrade_state.h"
#include "launcher/dialog/upgrade_stop.h"
#include "launcher/dialup/dial_config.h"
#include "launcher/dialup/dialer_loader.h"
#include "launcher/protocol/serial_escape.h"
#include "launcher/protocol/portal_packet.h"
#include "launcher/protocol/receive_area.h"
#include "launcher/protocol/receive_queue.h"
#include "platform/crossprocess/cross_process.h"
#include "platform/process/process.h"
#include "platform/registry/install_values_trust.h"
#include "platform/registry/registry_profile.h"
#include "platform/time/timer_schedule.h"
#include "platform/window/messages.h"

#include <QDialog>
#include <QSocketNotifier>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace launcher {

class CNewUserDlg;

// The dialog's private window messages.
enum : plat::UINT {
    WM_LAUNCHER_SOCKET = plat::WM_USER + 1,  // the socket's notifications
    WM_PIPE_DATA = 0x464,
    WM_SOCKET_CONNECTED = 0x465,
    WM_PIPE_CLOSED = 0x466,
    WM_GATEWAY_LOST = 0x467,
    WM_DIAL = 0x468,
    WM_DIALER_DISCONNECTED = 0x469,
    WM_DIALER_PROGRESS = 0x46B,
    WM_SEND_HELLO = 0x46C,
    WM_DIALER_STATE = 0x46F,
    WM_DIALER_QUIT = 0x470,
    WM_HANGUP = 0x471,
    WM_CONNECT_NOW = 0x472,
    WM_REQUEST_CONNECT = 0x473,
    // Sends the packet of wParam; 0 when there is no connection to send
    // it into (lost, and not yet made again), 1 otherwise.
    WM_SEND_PACKET = 0x474,
    WM_DIALER_CONNECTED = 0x4CF,
    // Ours: what the dialer module's callbacks handed over, waiting for the
    // dialog's thread.
    WM_SERIAL_DATA = 0x4E0,
    WM_SERIAL_STATUS = 0x4E1,
};

// The dialog's timers.
enum : uintptr_t {
    TIMER_MODEM_UP = 10050,
    TIMER_DIAL_RESET = 10051,
    TIMER_DIAL_TIMEOUT = 10052,
    TIMER_HANGUP_REPEAT = 10053,
    TIMER_CONNECT = 10054,
    TIMER_GATEWAY_WATCH = 10055,
    TIMER_GAME_WATCH = 10056,
    // Ours: the dial-up start bytes, 900 ms after the game's handshake.
    TIMER_DIALUP_START = 10057,
};

// The dialog's controls by item number.
enum : int {
    IDC_ITEM_1000 = 1000,  // text, right
    IDC_ITEM_1001 = 1001,  // text, left
    IDC_USER_ID = 1002,
    IDC_STATUS = 1003,
    IDC_PROGRESS = 1004,
    IDC_PASSWORD = 1005,
    IDC_START = 1006,
    IDC_USER_INFO = 1007,
    IDC_SAVE_PASSWORD = 1008,
    IDC_PAID_REGISTER = 1009,
    IDC_NEW_USER = 1011,
    IDC_BANNER = 1012,
    IDC_LAN = 1013,
    IDC_PHONE = 1014,
    IDC_DIAL_SETTINGS = 1015,
    IDC_DIAL_STATUS = 1016,
    IDC_HELP = 1025,
};

// The context-menu entry that registers a billing number.
inline constexpr int IDM_REGISTER_IP = 16;

// The box of a request of the person's that did not reach the portal
// because the connection was lost (UTF-8).
inline constexpr const char* kRequestNotDelivered =
    "서버와의 연결이 끊어져 요청이 서버에 전달되지 않았습니다.\n다시 연결하신 후 다시 시도하여 주십시요.";

// The box shown when the store holding the launcher's profile cannot be read
// (CP949): it names the file.
std::string settingsUnreadableText(const plat::RegistryStore& store);
// The boxes shown when the installers' values cannot be taken as they
// stand (CP949): an installation runs now; whether one was left unfinished
// could not be checked (the install lock file and why, UTF-8).
std::string installRunningText();
std::string installCheckFailedText(const std::filesystem::path& lockFile, const std::string& why);
// The game's values changed between the launcher's checks: an installer
// came and went meanwhile.
std::string installChangedText();
// An installation of the game left files or values it could not put back
// (CP949): the game's name, and that it is to be installed again.
std::string unfinishedGameText(const std::string& gameName);
// The download folder for a fresh install's set cannot be used (CP949): the
// folder and why (UTF-8).
std::string downloadFolderRefusedText(const std::filesystem::path& folder, const std::string& why);

class CLauncherDlg : public QDialog {
public:
    explicit CLauncherDlg(LauncherContext& context, QWidget* parent = nullptr);
    // Writes UserID and an empty Passwd into the profile.
    ~CLauncherDlg() override;

    // The handle of the dialog's window procedure, for its own messages.
    plat::HWND windowHandle() const { return hwnd_; }
    // The handle other programs post to (0 when none could be had). Its
    // receiver opens at the first ask: nobody can post to a handle before
    // it is handed out (to a game, to the dial-up link).
    uint32_t crossProcessHandle();
    // True once the dialog has ended (it was accepted, or closed at once).
    bool ended() const { return ended_; }

    // The dialog's start: controls, menu entry, gateway watch, connect.
    bool OnInitDialog();
    // Lets go of everything the session holds (connection, game and its
    // pipes, dial-up module, FTP, open upgrade file, timers) and brings the
    // dialog back to how a newly made one stands: every record at its
    // first value, the controls as built, hidden, the profile read again,
    // and new handles for its window procedure and its cross-process
    // messages, so that nothing posted to the old ones reaches it.
    void restart();
    // "종료", the close box, Escape.
    void OnCancel();
    // Commands of the context menu (the system menu's entries).
    void OnSysCommand(int id);

    // What the other subjects call.
    void showStatusId(int id);
    // A text of its own (code page 949), shot under the number it came from.
    void showStatusText(const std::string& text, int id);
    void enterBusyState();
    void enableIdleState();
    // Every send goes through here: false when nothing went, because the
    // connection is lost (its close came, or the socket knows of it), there
    // is no socket, or the dial-up link is down. Nothing ever goes into a
    // connection the server has closed.
    bool sendPacket(const CPortalPacket& packet);
    bool rawSend(const void* bytes, size_t n);
    // True while a send can reach the portal (the gate of rawSend).
    bool connectionUp() const;
    // A request of the person's (a login, a registration, an answer to a
    // dialog of the account flows): sent, or the person is told that it did
    // not reach the server; false then.
    bool sendRequest(const CPortalPacket& packet);
    void requestConnect();
    void connectServer();
    // Routes received bytes; 0 when a relay write failed.
    int receiveRoute(const uint8_t* bytes, size_t n);
    void endSession();
    // A message box captioned "Orvanta" (text UTF-8 from the string table).
    int launcherBox(const std::string& textCp949, unsigned flags);

    // Posts the WM_TIMER of every timer due on the layer's clock. A
    // real-time poll calls it; tests call it after moving the clock.
    void pollTimers();
    void setTimer(uintptr_t id, uint32_t periodMs);
    void killTimer(uintptr_t id);
    bool timerSet(uintptr_t id) const { return timers_.isSet(id); }

    // ---- members (the dialog's record; the subjects read and write them) ----
    LauncherContext& context;
    plat::RegistryProfile profile;
    std::string portalHost;
    int basePort = 4110;
    int portCount = 1;
    std::string gatewayGreeting;
    int gatewayMode = 0;
    uint32_t gatewayWindow = 0;  // CHOL: the gateway program's process id
    std::string userIdText;
    std::string passwordText;
    int savePassword = 0;
    int phoneMode = 0;
    int subDialogOpen = 0;
    PortalReceiveArea receiveArea;
    int RelayState = 0;
    uint32_t gameWindow = 0;
    int connectCount = 0;
    std::unique_ptr<CServerSocket> serverSocket;
    int loginPurpose = 0;
    uint8_t PaidFlag = 0;
    int closing = 0;
    int launchKind = 0;
    // The last status shown, by its string number (0 before any), its text
    // (code page 949), and the control that got the focus last.
    int lastStatusId = 0;
    std::string statusText() const;
    int focusedItem = 0;
    bool itemEnabled(int id) const;


    // ---- game information (game_info.cpp) ----
    std::string gameCode;
    uint16_t currentVersion = 0;
    std::string gameName;  // the profile's Name
    std::string gameExec;  // the profile's Exec (CP949), a file in the game folder
    std::string companyTel;
    std::string companyName;
    // The game folder on disk: the profile's Path (CP949, as the installer
    // stored it) made a disk path by plat::diskPathOfFolder, or the folder
    // the launcher made for a fresh install.
    std::string gamePath;
    int installedVersion = 0;
    int freshInstall = 0;
    std::string gameTitle;  // the title of SV_GAME_INFO
    void onGameInfo(CPortalPacket& p);
    void onVersionVerdict(CPortalPacket& p);
    // True when the game's values can be taken as they stand: no installer
    // runs and no unfinished run is left (install_values.cpp). Otherwise
    // the user is told why and the session ends.
    bool installValuesTrusted();
    // The box that says why the values cannot be taken as they stand.
    void tellInstallValues(const plat::InstallValuesState& values);
    // What names the current game in the store and on disk, to tell the
    // unfinished installations that are its own from other games'.
    plat::GameMarks gameMarks() const;
    // The game's values an installer writes, as the launcher judged the
    // game by them when its information came: it starts the game only from
    // those. An installer that began meanwhile, and ended or was killed
    // before the next check, may have written others for a folder it left
    // half copied, or put back the ones it found.
    struct InstalledValues {
        int version = 0;
        std::string path;
        std::string exec;
        bool operator==(const InstalledValues&) const = default;
    };
    InstalledValues judgedValues;
    InstalledValues readInstalledValues() const;
    // installValuesTrusted(), with the values the same before and after it:
    // they are then the ones to judge the game by (game information).
    bool installValuesSettled();
    // installValuesTrusted(), with the values still the ones judged (the
    // go-ahead and the start). Otherwise the user is told and the session
    // ends.
    bool installValuesAsJudged();
    // The same made one step with what follows: the install lock taken `as`
    // the holder the launcher then is and kept while the values are checked
    // and until the caller lets go (the game started, the upgrade's writes
    // done). Nothing, after the user was told why, when the values cannot
    // be taken or are no longer the ones judged; the caller ends.
    std::optional<plat::InstallRunLock> installValuesHeldAsJudged(plat::InstallLockHolder as);
    // The download page of the current game.
    std::string downloadPage() const;

    // ---- login (login.cpp) ----
    void sendPortalLogin(int purpose);
    void sendProceed();
    void afterLogin();
    void onLoginResult(CPortalPacket& p);
    void onBlacklist(CPortalPacket& p);
    void onDuplicateLogin(CPortalPacket& p);

    // ---- account flows (account.cpp) ----
    // The registration dialog while one runs (subDialogOpen is 1 then).
    CNewUserDlg* subDialog = nullptr;
    // The requests a lost connection kept from the portal. Each is offered
    // again in its dialog the next time that dialog runs: after the next
    // game information over a LAN (which then logs in for that request
    // instead of the start), or when the person starts the flow again.
    KeptRequests kept;
    // The registration dialog for a new user (with the kept values, else
    // the launch's presets) and, at OK, CL_NEW_USER: true when it went out.
    bool registerNewUser();
    // The registration dialog, built at its first run and reused after.
    CNewUserDlg& registrationDialog();
    void onNewUserButton();
    void onNewUserResult(CPortalPacket& p);
    void onUserInfo(CPortalPacket& p);
    void onUserInfoResult(CPortalPacket& p);
    void onPaidRegisterResult(CPortalPacket& p);
    void onIdCheckResult(CPortalPacket& p);
    // The buttons "시작", "등록정보", "새 사용자" and "유료등록".
    void onControlButton(int id);
    // ---- dial-up (dialup.cpp, serial_link.cpp, dialup_settings.cpp) ----
    DialerModule dialer;
    // 1 once the modem connection carries portal traffic (read by the
    // module's callbacks on its threads).
    std::atomic<int> serialLinkUp{0};
    int dialing = 0;
    int dialProgressSeen = 0;
    // Dials started minus dials ended by time-out or "종료"; may go below 0.
    int dialCount = 0;
    // What a button asked for before dialling: 1 start, 2 new user, 3
    // registration information (the game information carries it out).
    int pendingPurpose = 0;
    int hangupStarted = 0;
    // The dial-up file's values, and its script entry for this portal host
    // (-1: none).
    DialConfig dialConfig;
    int scriptNumber = 0;
    SerialDecoder serialDecoder;
    uint8_t serialBuffer[8192];
    bool dialupStartPending = false;
    std::filesystem::path dialFile() const;
    bool loadDialer();
    void unloadDialer();
    // Hangs up a line that is up and finishes and releases the module.
    void finishDialer();
    void dialerInit();
    void ensureDialer();
    void onPhoneRadio();
    void onLanRadio();
    int onDial(plat::WPARAM wParam);
    // A button over a dial-up line that is not up: dials first (true).
    bool dialFirst(int button);
    void dialupReset(bool timedOut);
    void readDialConfig();
    int loadDialScript();
    void onPhoneSettings();
    void onDialHelp();
    // The serial link (serial_link.cpp).
    void serialSend(const void* bytes, size_t n);
    void onSerialData();
    void onSerialStatus();
    // Takes coded link bytes after those still waiting, then decodes (in
    // pieces) and routes what they stand for, in their order.
    void serialReceive(const uint8_t* bytes, size_t n);

    // ---- the game (game_start.cpp) ----
    plat::Process gameProcess;
    int launcherReadEnd = -1;
    int launcherWriteEnd = -1;
    uint8_t relayBuffer[8192];
    void startGamePipe(CPortalPacket& p);
    void startGameInet(CPortalPacket& p);
    // Writes into the game's read pipe (what the pipe cannot take now waits
    // in the relay queue) and tells the game; 1 when the bytes were taken,
    // 0 when nothing could be (the caller then closes).
    int pipeWrite(const uint8_t* bytes, size_t n);
    void onPipeData(plat::WPARAM wParam, plat::LPARAM lParam);
    void onInetPipeMessage(const uint8_t* bytes, size_t n);
    void sendPortalKeepAlive();
    void gameWatch();
    size_t relayQueued() const { return relayQueue_.size(); }
    size_t relayDropped() const { return relayDropped_; }

    // ---- the upgrade (upgrade.cpp over the portal connection, upgrade_ftp.cpp) ----
    UpgradeState upgrade;
    void onUpgradeList(CPortalPacket& p);
    void onUpgradeFile(CPortalPacket& p);
    void onUpgradeData(CPortalPacket& p);
    void onUpgradeEnd(CPortalPacket& p);
    void onUpgradeFtp(CPortalPacket& p);
    int readDownloadLog();
    int writeDownloadLog();
    int downloadLogExists() const;
    void finishUpgrade(int failed);
    void deleteTempCab();
    // The dial-up reset's part: the upgrade back to its start.
    void resetUpgrade();
    // endSession's part: the log of a cancelled upgrade, the open file,
    // the install lock.
    void upgradeOnEndSession();
    // The first write's check: takes the install lock, or tells why the
    // upgrade cannot write and stops it (false).
    bool upgradeMayWrite();
    // The upgrade stopped before its end (cancelled: as the person's
    // "종료" leaves it); lets go of the install lock.
    void upgradeStopped(bool cancelled);
    // The portal connection went: an upgrade that writes stops there.
    void upgradeConnectionLost();
    int ftpConnect();
    uint64_t ftpFileSize(const std::string& remotePath, const std::string& remoteName, std::string& found);
    int ftpDownload(const std::string& remotePath, const std::string& remoteName, const std::string& localPath, int tell);
    int ftpFetch(const std::string& remotePath, const std::string& remoteName, const std::string& localPath);
    void ftpClose();
    // Items 1000 and 1001 and the progress bar (text in code page 949).
    void setItemText(int id, const std::string& text);
    std::string itemText(int id) const;
    void setProgressPos(int percent);
    int progressPos() const;
    // A PNG of the dialog under the name, when screenshots are asked for.
    void screenshot(const std::string& name);

    // The socket reports here (server_socket.cpp).
    void serverSocketOnReceive(int error);
    void onSocketWritable();
    bool receiveDeferred = false;

protected:
    void reject() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class MainSink;
    class SubDialogSink;

    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void launcherOnTimer(uintptr_t id);
    void onSocketConnected(plat::WPARAM wParam);
    void onPipeClosed();
    void onCrossProcessMessage(const plat::CrossProcessMessage& m);
    void gatewayWatch();
    // Main reassembly: dispatch, or the relay; 0 when the relay failed.
    int reassemble(const uint8_t* bytes, size_t n, bool subDialog);
    void dispatchPortalMessage(CPortalPacket& message);
    void preDispatchPortalMessage(CPortalPacket& message);
    void endDialog(int result);
    void buildControls();
    void openMessageEnds();
    void readStartProfile();
    void disableLoginItems();
    // restart's parts (dialog_restart.cpp).
    void releaseSession();
    void freshRecords();
    void freshControls();
    void enableItems(std::initializer_list<int> items, bool enabled);
    QWidget* item(int id) const;
    void takeScreenshot(int id);
    void registerBillingNumber();
    void registerPaidNumber();
    bool dialupMessage(plat::UINT msg, plat::WPARAM wParam);
    bool dialupTimer(uintptr_t id);
    void dialupCancel();
    void dialupGameEnded();
    void connectDialupControls();
    void attachSerialLink();
    void detachSerialLink();
    void dialupStartBytes();
    void portTest(bool enableSettingsOnFailure);
    bool serialDelivering_ = false;
    // Link bytes taken from the module and not yet decoded and routed.
    ReceiveQueue serialReceived_;
    void startGame(bool inet, const std::string& host, uint32_t port);
    int startGameProcess(bool inet, const std::string& host, uint32_t port);
    void gameStarted(bool inet);
    void closeLauncherPipes();
    void drainRelayQueue();
    void handshakeFailed();
    // The upgrade's steps (upgrade.cpp, upgrade_ftp.cpp).
    bool ftpMode() const;
    bool verifying() const;
    void takeManifest();
    void receivedWhole();
    void fileArrived();
    bool checkArrivedFile();
    // The one way an upgrade that cannot go on ends (upgrade_stop.h): undone
    // and the lock let go, then its box, then the session ends as cancelled.
    void stopUpgrade(const UpgradeStop& stop);
    bool judgedFilesStand() const;
    bool loggedFileStands(const std::string& name);
    void removeDownloadLog();
    void startReceiving();
    bool openReceiveFile();
    bool closeReceiveFile(bool remove);
    void ftpBranch();
    std::string installFolder();
    int runUpgradeProgram(const std::string& name, const std::vector<std::string>& arguments);
    std::string progressText() const;
    int wholeProgressPos(uint64_t uncounted) const;
    void removePlacedFiles();
    std::string rateText(uint64_t bytes, uint64_t scale) const;

    plat::HWND hwnd_ = 0;
    int procDepth_ = 0;
    // Sockets replaced while a call of theirs may still be on the way out.
    std::vector<std::unique_ptr<CServerSocket>> retiredSockets_;
    std::unique_ptr<plat::CrossProcessReceiver> crossProcess_;
    std::unique_ptr<CNewUserDlg> registrationDialog_;
    plat::TimerSchedule timers_;
    QTimer* timerPoll_ = nullptr;
    bool ended_ = false;
    std::vector<int> shotIds_;

    QLabel* banner_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* text1001_ = nullptr;
    QLabel* text1000_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QLineEdit* userIdEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QCheckBox* savePasswordBox_ = nullptr;
    QRadioButton* lanRadio_ = nullptr;
    QRadioButton* phoneRadio_ = nullptr;
    std::vector<std::pair<int, QWidget*>> items_;
    std::vector<uint8_t> relayQueue_;
    size_t relayDropped_ = 0;
    std::unique_ptr<QSocketNotifier> relayWritable_;
};

} // namespace launcher
