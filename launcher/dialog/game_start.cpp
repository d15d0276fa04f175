// Starting the game and keeping it company: the two pipes, the game's
// command line, the handshake of window handles, the relay of the portal's
// bytes into the game (through a bounded queue, so that no write ever
// waits), the game's bytes back to the portal, its leave notice, the
// keep-alive while it runs, and the end with it.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"
#include "platform/pipe/pipe.h"

#include <QSocketNotifier>

#include <algorithm>

namespace launcher {
namespace {

constexpr size_t kToGamePipeBytes = 131072;
constexpr size_t kFromGamePipeBytes = 32768;
constexpr size_t kRelayPiece = 8192;
constexpr uint8_t kGameLeftByte = 16;
constexpr int kServerNoticeCode = 17;


// A word of the game's command line: not empty, no blank or control
// character, at most 31 bytes (what the game reads into its fields).
bool validLaunchWord(const std::string& word)
{
    if (word.empty() || word.size() > 31)
        return false;
    for (unsigned char c : word)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

void CLauncherDlg::startGamePipe(CPortalPacket& p)
{
    if (readByte(p, 0) == 0) {
        launcherBox(insertTexts(launcherText(124), {gameName}), plat::MB_OK | plat::MB_ICONERROR);
        endSession();
        return;
    }
    startGame(false, std::string(), 0);
}

void CLauncherDlg::startGameInet(CPortalPacket& p)
{
    StartInetMessage m = readStartInet(p);
    // Launch mode "5" names the game server itself; what it left out stays
    // as the portal said.
    if (context.launch.launchModeNumber == 5) {
        if (context.launch.mode5Host)
            m.host = *context.launch.mode5Host;
        if (context.launch.mode5Port)
            m.port = static_cast<uint32_t>(*context.launch.mode5Port);
    }
    if (m.ok == 0) {
        // The game already running hears of the server instead: "17 ok host
        // port" and its zero byte.
        std::string notice = insertTexts("%d %d %s %d", {std::to_string(kServerNoticeCode), std::to_string(m.ok), m.host,
                                                         std::to_string(m.port)});
        notice.push_back('\0');
        if (launcherWriteEnd < 0)
            return;
        plat::PipeIo io = plat::pipeWriteSome(launcherWriteEnd, notice.data(), notice.size());
        if (io.bytes > 0 && gameWindow != 0)
            plat::postCrossProcessMessage(gameWindow, WM_PIPE_DATA, 0, io.bytes, context.messageFolder);
        if (io.bytes == static_cast<long>(notice.size()))
            RelayState = 2;
        return;
    }
    startGame(true, m.host, m.port);
}

void CLauncherDlg::startGame(bool inet, const std::string& host, uint32_t port)
{
    const int failed = startGameProcess(inet, host, port);
    if (failed == 0) {
        gameStarted(inet);
        return;
    }
    if (failed > 0)
        launcherBox(launcherText(failed), plat::MB_OK | plat::MB_ICONERROR);
    endSession();
}

// The game's process started with its pipes, under the install lock taken
// for the check of the game's values and let go once the game has started:
// an installer comes either before the check (and the game is not started)
// or after the game has started, never between them. 0 when the game
// started; else the string of the box that tells why not (shown by the
// caller, the lock let go), or -1 when the person has been told.
int CLauncherDlg::startGameProcess(bool inet, const std::string& host, uint32_t port)
{
    // An installer may have started since the game's values were read.
    std::optional<plat::InstallRunLock> held = installValuesHeldAsJudged(plat::InstallLockHolder::launcher);
    if (!held)
        return -1;
    showStatusText(insertTexts(launcherText(123), {gameName}), 123);
    // Every word of the game's command line comes from outside: checked.
    const std::string& loginId = context.launch.loginId;
    const std::string& argument = context.launch.launchGameArgument;
    if (!validLaunchWord(loginId) || !validLaunchWord(argument) ||
        (inet && (!validLaunchWord(host) || port < 1 || port > 65535)))
        return 130;

    // The program named on disk as every name of the installer's is; a name
    // that would leave the game folder is no program of the game's.
    const auto program = plat::diskPathOfName(gamePath, gameExec);
    if (!program)
        return 126;

    plat::PipeEnds toGame, fromGame;
    if (!plat::createPipe(toGame, kToGamePipeBytes))
        return 130;
    if (!plat::createPipe(fromGame, kFromGamePipeBytes)) {
        plat::closePipe(toGame);
        return 130;
    }
    launcherWriteEnd = toGame.writeEnd;
    launcherReadEnd = fromGame.readEnd;
    plat::setNonBlocking(launcherWriteEnd, true);
    plat::setNonBlocking(launcherReadEnd, true);

    plat::ProcessStart start;
    start.argv = {*program, inet ? "INET" : "PIPE", loginId, argument,
                  std::to_string(toGame.readEnd), std::to_string(fromGame.writeEnd), std::to_string(PaidFlag)};
    if (inet) {
        start.argv.push_back(host);
        start.argv.push_back(std::to_string(port));
    }
    start.workingFolder = gamePath;
    start.handedDescriptors = {toGame.readEnd, fromGame.writeEnd};
    launchKind = inet ? 2 : 1;
    bool started = gameProcess.start(start);
    held.reset();
    // The game's two ends are the game's alone now.
    plat::closeDescriptor(toGame.readEnd);
    plat::closeDescriptor(fromGame.writeEnd);
    if (!started) {
        closeLauncherPipes();
        return 126;
    }
    return 0;
}

// The game has started: the launcher steps aside and the handshake of
// window handles follows.
void CLauncherDlg::gameStarted(bool inet)
{
    if (inet)
        hide();
    else
        showMinimized();
    repaint();

    // The game writes its window handle first, then reads the launcher's.
    uint8_t handle[4];
    if (plat::pipeReadExact(launcherReadEnd, handle, 4, context.settings.handshakeTimeoutMs) != 4) {
        handshakeFailed();
        return;
    }
    gameWindow = plat::loadU32(handle);
    plat::storeU32(handle, crossProcessHandle());
    if (plat::pipeWriteExact(launcherWriteEnd, handle, 4, context.settings.handshakeTimeoutMs) != 4) {
        handshakeFailed();
        return;
    }
    RelayState = 2;
    // Over a dial-up line a pipe-form game of one gateway host gets its start
    // bytes first, 900 ms on; what the portal sends meanwhile waits for them.
    if (!inet && phoneMode == 1 && !context.settings.dialupStartHost.empty() &&
        portalHost == context.settings.dialupStartHost) {
        dialupStartPending = true;
        setTimer(TIMER_DIALUP_START, 900);
    }
}

void CLauncherDlg::dialupStartBytes()
{
    static constexpr uint8_t kStartBytes[5] = {0x30, 0x60, 0x01, 0x00, 0xF0};
    dialupStartPending = false;
    std::vector<uint8_t> waiting;
    waiting.swap(relayQueue_);
    if (pipeWrite(kStartBytes, sizeof kStartBytes) == 0 || (!waiting.empty() && pipeWrite(waiting.data(), waiting.size()) == 0))
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
}

void CLauncherDlg::handshakeFailed()
{
    // The silent game is ended (and reaped) first: a retry starts it anew.
    if (gameProcess.started()) {
        gameProcess.kill();
        gameProcess.waitForExit(5000);
    }
    showNormal();
    repaint();
    launcherBox(launcherText(131), plat::MB_OK | plat::MB_ICONERROR);
    closeLauncherPipes();
    plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
}

void CLauncherDlg::closeLauncherPipes()
{
    dialupStartPending = false;
    relayWritable_.reset();
    relayQueue_.clear();
    plat::closeDescriptor(launcherReadEnd);
    plat::closeDescriptor(launcherWriteEnd);
}

int CLauncherDlg::pipeWrite(const uint8_t* bytes, size_t n)
{
    if (launcherWriteEnd < 0)
        return 0;
    if (dialupStartPending) {
        if (relayQueue_.size() + n > context.settings.relayQueueBytes)
            return 0;
        relayQueue_.insert(relayQueue_.end(), bytes, bytes + n);
        return 1;
    }
    size_t written = 0;
    if (relayQueue_.empty()) {
        plat::PipeIo io = plat::pipeWriteSome(launcherWriteEnd, bytes, n);
        if (io.broken || io.failed)
            return 0;  // the game's end is gone: nothing was written
        written = static_cast<size_t>(io.bytes);
    }
    if (written > 0 && gameWindow != 0)
        plat::postCrossProcessMessage(gameWindow, WM_PIPE_DATA, 0, static_cast<plat::LPARAM>(written),
                                      context.messageFolder);
    size_t rest = n - written;
    if (rest > 0) {
        size_t room = context.settings.relayQueueBytes > relayQueue_.size()
                          ? context.settings.relayQueueBytes - relayQueue_.size()
                          : 0;
        if (rest > room) {
            // A pipe-form game that falls that far behind has stopped
            // serving its connection; an INET game never reads its relay,
            // so what does not fit is dropped.
            if (launchKind != 2)
                return 0;
            relayDropped_ += rest - room;
            rest = room;
        }
        relayQueue_.insert(relayQueue_.end(), bytes + written, bytes + written + rest);
        if (!relayWritable_ && !relayQueue_.empty()) {
            relayWritable_ = std::make_unique<QSocketNotifier>(launcherWriteEnd, QSocketNotifier::Write);
            connect(relayWritable_.get(), &QSocketNotifier::activated, this, [this] { drainRelayQueue(); });
        }
        if (relayWritable_)
            relayWritable_->setEnabled(!relayQueue_.empty());
    }
    return 1;
}

void CLauncherDlg::drainRelayQueue()
{
    if (launcherWriteEnd < 0 || relayQueue_.empty()) {
        if (relayWritable_)
            relayWritable_->setEnabled(false);
        return;
    }
    plat::PipeIo io = plat::pipeWriteSome(launcherWriteEnd, relayQueue_.data(), relayQueue_.size());
    if (io.broken || io.failed) {
        relayQueue_.clear();
        relayWritable_->setEnabled(false);
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
        return;
    }
    if (io.bytes > 0) {
        relayQueue_.erase(relayQueue_.begin(), relayQueue_.begin() + io.bytes);
        if (gameWindow != 0)
            plat::postCrossProcessMessage(gameWindow, WM_PIPE_DATA, 0, io.bytes, context.messageFolder);
    }
    relayWritable_->setEnabled(!relayQueue_.empty());
}

void CLauncherDlg::onPipeData(plat::WPARAM, plat::LPARAM lParam)
{
    if (launcherReadEnd < 0 || lParam <= 0)
        return;
    size_t remaining = static_cast<size_t>(lParam);
    bool first = true;
    while (remaining > 0) {
        size_t want = std::min(remaining, kRelayPiece);
        plat::PipeIo io = plat::pipeReadSome(launcherReadEnd, relayBuffer, want);
        if (io.bytes < static_cast<long>(want)) {
            // Fewer bytes than the game announced: its side is broken.
            plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
            return;
        }
        // Over a dial-up line every game's bytes go to the portal as they are.
        if (launchKind != 2 || phoneMode == 1)
            rawSend(relayBuffer, want);
        else if (first)
            onInetPipeMessage(relayBuffer, want);
        first = false;
        remaining -= want;
    }
}

void CLauncherDlg::onInetPipeMessage(const uint8_t* bytes, size_t n)
{
    if (n > 0 && bytes[0] == kGameLeftByte) {
        RelayState = 0;
        sendPacket(writeGameLeft({context.launch.loginId}));
    }
}

void CLauncherDlg::sendPortalKeepAlive() { sendPacket(writeEmpty(CL_KEEPALIVE)); }

void CLauncherDlg::gameWatch()
{
    uint32_t code = 0;
    if (!gameProcess.exitCode(code))
        return;  // no game started yet
    if (code == plat::STILL_ACTIVE)
        sendPortalKeepAlive();
    else
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
}

void CLauncherDlg::onCrossProcessMessage(const plat::CrossProcessMessage& m)
{
    // Only the game this launcher started may speak to it.
    if (!gameProcess.started() || m.senderPid != gameProcess.pid())
        return;
    if (m.msg == WM_PIPE_DATA)
        onPipeData(m.wParam, m.lParam);
    else if (m.msg == WM_PIPE_CLOSED)
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
}

} // namespace launcher
