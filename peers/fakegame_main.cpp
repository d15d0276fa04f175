// fake-game: a stand-in for the game the launcher starts, until the
// billiards client can be started in its place. It reads the launcher's
// game line, does the game's side of the handshake (its window handle
// first, then the launcher's), reads what the launcher relays when told,
// and follows its behaviour file (see peers/fakegame/game_launch.h). It
// records what it got in "fake-game.log" beside itself (the descriptors it
// was given, its line, the handshake, every relayed block with its count),
// shows a small window with it (and saves PNGs of that window under SUITE_SCREENSHOT_DIR
// when set), and posts WM_PIPE_CLOSED to the launcher at its end.
#include "peers/fakegame/game_launch.h"
#include "platform/compiler/false_alarms.h"
#include "platform/crossprocess/cross_process.h"
#include "platform/pipe/pipe.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// In both directions lParam carries the number of bytes put in the pipe; the bytes themselves
// travel only through the pipe.
constexpr plat::UINT WM_PIPE_DATA = 0x464;
constexpr plat::UINT WM_PIPE_CLOSED = 0x466;
// Bounds each blocking pipe call, those for relayed data and answers as well as the handshake's.
constexpr uint32_t kHandshakeWaitMs = 10000;
constexpr uint8_t kLeaveByte = 16;

// One run of the game: the constructor only stores its input, run() does the steps in order and
// then stays in the event loop, where messages and timers drive the rest. Everything happens on
// that one thread, so a pipe call that waits also holds up the window, the timers and further
// messages.
class FakeGame {
public:
    FakeGame(peer::GameLaunch launch, peer::GameBehaviour behaviour, std::string folder)
        : launch_(std::move(launch)), behaviour_(behaviour), folder_(std::move(folder))
    {
        // getenv gives null for an unset variable; the empty string then turns the pictures off in
        // refresh().
        const char* shots = std::getenv("SUITE_SCREENSHOT_DIR");
        shots_ = shots ? shots : "";
    }

    // Returns the process's exit code: 0 for an ordinary end, 1 after a failed handshake. The
    // order matters: the receiver must exist before the handshake sends its handle, and
    // buildWindow() must come before it too, since it sets the status text that a good handshake
    // replaces.
    int run(const std::string& descriptors)
    {
        record("fds" + descriptors);
        record("launch " + launch_.form + " " + launch_.userId + " " + launch_.argument + " " +
               std::to_string(launch_.readFd) + " " + std::to_string(launch_.writeFd) + " " +
               std::to_string(launch_.paidFlag) +
               (launch_.form == "INET" ? " " + launch_.host + " " + std::to_string(launch_.port) : ""));
        // What the game finds of its files as it starts.
        for (const std::string& name : behaviour_.looks) {
            std::ifstream in(folder_ + "/" + name, std::ios::binary);
            if (!in) {
                record("found " + name + " (none)");
                continue;
            }
            // At most the first 64 bytes are recorded; a file of 10 bytes shrinks the string to
            // 10.
            std::string bytes(64, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<size_t>(in.gcount()));
            // Line breaks become spaces so that the record stays one line for each file looked at.
            std::replace_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            record("found " + name + " " + bytes);
        }
        // Leaves before there is a receiver or a window, so the launcher gets neither a handle nor
        // WM_PIPE_CLOSED, only the end of the process.
        if (behaviour_.exitAtOnce) {
            record("end at once");
            return 0;
        }
        receiver_ = std::make_unique<plat::CrossProcessReceiver>(
            [this](const plat::CrossProcessMessage& m) { onMessage(m); });
        buildWindow();
        // Started before the handshake, so the time counts from the start, but it can fire only
        // once the event loop runs.
        if (behaviour_.exitAfterMs >= 0)
            QTimer::singleShot(behaviour_.exitAfterMs, [this] { end("time is up"); });
        if (behaviour_.handshake)
            handshake();
        else
            record("silent");
        show();
        return QApplication::exec();
    }

private:
    // Sends this game's handle and takes the launcher's, each as four bytes, lowest first:
    // 0x01020304 travels as 04 03 02 01.
    void handshake()
    {
        uint8_t mine[4];
        uint32_t h = receiver_->handle();
        for (int i = 0; i < 4; ++i)
            mine[i] = static_cast<uint8_t>(h >> (8 * i));
        uint8_t theirs[4];
        // The write comes first, and when it falls short the read is not tried.
        if (plat::pipeWriteExact(launch_.writeFd, mine, 4, kHandshakeWaitMs) != 4 ||
            plat::pipeReadExact(launch_.readFd, theirs, 4, kHandshakeWaitMs) != 4) {
            record("handshake failed");
            // The event loop is not running yet, and an exit() called now would be lost. The zero
            // timer calls it as soon as exec() starts, which then returns 1.
            QTimer::singleShot(0, [] { QApplication::exit(1); });
            return;
        }
        // Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24
        // as a plain int would reach the sign bit.
        launcher_ = static_cast<uint32_t>(theirs[0]) | static_cast<uint32_t>(theirs[1]) << 8 |
                    static_cast<uint32_t>(theirs[2]) << 16 | static_cast<uint32_t>(theirs[3]) << 24;
        record("handshake");
        status_ = "연결됨 (" + launch_.form + ")";
        if (behaviour_.leaveAfterMs >= 0)
            QTimer::singleShot(behaviour_.leaveAfterMs, [this] { writeBack({kLeaveByte, 0, 0, 0}, "leave"); });
    }

    void onMessage(const plat::CrossProcessMessage& m)
    {
        if (m.senderPid != ::getppid())
            return;  // only the launcher that started this game
        if (m.msg == WM_PIPE_DATA) {
            onData(static_cast<size_t>(m.lParam));
        } else if (m.msg == WM_PIPE_CLOSED) {
            end("closed by the launcher");
        } else if (m.msg == plat::WM_CLOSE) {
            end("asked to close");
        }
    }

    // n is the count the launcher told, and exactly that many bytes are read, so that the next
    // message starts at its own block.
    void onData(size_t n)
    {
        told_ += n;
        // The bytes stay in the pipe unread, which lets it fill up on the launcher's side.
        if (behaviour_.neverRead) {
            record("told " + std::to_string(n));
            return;
        }
        std::vector<uint8_t> bytes(n);
        size_t got = plat::pipeReadExact(launch_.readFd, bytes.data(), n, kHandshakeWaitMs);
        // A read that times out or meets the pipe's end gives fewer bytes. The record then shows
        // the told count beside the bytes that came, as in "data 4 0a0b0c".
        bytes.resize(got);
        received_ += got;
        std::string hex;
        char pair[3];
        for (uint8_t b : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", b);
            hex += pair;
        }
        record("data " + std::to_string(n) + " " + hex);
        if (behaviour_.echo && launch_.form == "PIPE")
            writeBack(bytes, "echo");
        refresh();
    }

    // The bytes go into the pipe before the message, so the launcher finds them there when it
    // hears the count. The count posted is what was really written.
    void writeBack(const std::vector<uint8_t>& bytes, const std::string& what)
    {
        size_t n = plat::pipeWriteExact(launch_.writeFd, bytes.data(), bytes.size(), kHandshakeWaitMs);
        plat::postCrossProcessMessage(launcher_, WM_PIPE_DATA, 0, static_cast<plat::LPARAM>(n));
        record(what + " " + std::to_string(n));
    }

    // The timer, the launcher's notice and a close request all lead here, and more than one may
    // come; ended_ lets only the first through, so WM_PIPE_CLOSED is posted at most once. Without
    // a handshake launcher_ is 0 and there is nobody to tell.
    void end(const std::string& why)
    {
        if (ended_)
            return;
        ended_ = true;
        record("end: " + why);
        // The game's window goes: the launcher hears of it.
        if (launcher_ != 0)
            plat::postCrossProcessMessage(launcher_, WM_PIPE_CLOSED, 0, 0);
        QApplication::quit();
    }

    void buildWindow()
    {
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("fake-game");
        window_->setFixedSize(360, 160);
        auto* layout = new QVBoxLayout(window_.get());
        // The window owns the label as its parent, so label_ is a plain pointer that is never
        // deleted here.
        label_ = new QLabel(window_.get());
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(label_);
        status_ = "연결 중";
    }

    void show()
    {
        refresh();
        window_->show();
    }

    void refresh()
    {
        std::string text = "fake-game\n" + launch_.form + " " + launch_.userId + " (" + launch_.argument + ")\n";
        if (launch_.form == "INET")
            text += "game server " + launch_.host + ":" + std::to_string(launch_.port) + "\n";
        text += status_ + "\nrelayed: " + std::to_string(received_) + " bytes";
        label_->setText(QString::fromStdString(text));
        if (!shots_.empty()) {
            QDir().mkpath(QString::fromStdString(shots_));
            // Four names are used in turn, so the fifth picture overwrites fake-game-0.png. grab()
            // draws the widget itself, which is why the first picture can be taken before the
            // window is shown.
            window_->grab().save(QString::fromStdString(shots_ + "/fake-game-" + std::to_string(shot_++ % 4) + ".png"));
        }
    }

    void record(const std::string& line)
    {
        // Opened to append and closed again for each line, so the lines written so far are in the
        // file however the process ends, and a later run adds to them.
        std::ofstream out(folder_ + "/" + peer::kGameRecordFile, std::ios::app);
        out << line << "\n";
    }

    peer::GameLaunch launch_;
    peer::GameBehaviour behaviour_;
    std::string folder_;
    std::string shots_;
    std::unique_ptr<plat::CrossProcessReceiver> receiver_;
    std::unique_ptr<QWidget> window_;
    QLabel* label_ = nullptr;
    std::string status_;
    // The launcher's window handle, 0 until the handshake has succeeded.
    uint32_t launcher_ = 0;
    size_t told_ = 0;
    size_t received_ = 0;
    int shot_ = 0;
    bool ended_ = false;
};

} // namespace

// The descriptors this process was given, before it opens any of its own.
std::string openDescriptors()
{
    std::string list;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return list;
    std::vector<int> fds;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        int fd = std::atoi(e->d_name);
        // Reading the folder opens a descriptor of its own, which was not given to the process and
        // is left out.
        if (fd != ::dirfd(dir))
            fds.push_back(fd);
    }
    ::closedir(dir);
    // The folder's order is not promised, so the numbers are sorted. Each gets a space in front,
    // and run() records for example "fds 0 1 2 5 8".
    std::sort(fds.begin(), fds.end());
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (int fd : fds)
        list += " " + std::to_string(fd);
    SUITE_GCC_FALSE_ALARM_END
    return list;
}

int main(int argc, char** argv)
{
    // Must stay first: the files and the toolkit opened below would add descriptors to the list.
    const std::string descriptors = openDescriptors();
    peer::GameLaunch launch;
    std::string error;
    if (!peer::parseGameLaunch(argc, argv, launch, error)) {
        std::fprintf(stderr, "fake-game: %s\n", error.c_str());
        return 2;
    }
    std::string folder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toStdString();
    peer::GameBehaviour behaviour;
    std::ifstream file(folder + "/" + peer::kGameBehaviourFile);
    // Without the file the defaults stand; a file with a fault ends the program with 2, as a bad
    // launch line does.
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        if (!peer::parseGameBehaviour(text.str(), behaviour, error)) {
            std::fprintf(stderr, "fake-game: %s: %s\n", peer::kGameBehaviourFile, error.c_str());
            return 2;
        }
    }
    // The toolkit sees only the program's name, so it cannot take the launcher's words for options
    // of its own. It must be set up before run() makes widgets and timers.
    char* toolkitArgv[2] = {argv[0], nullptr};
    plat::applicationInit(1, toolkitArgv);
    FakeGame game(std::move(launch), behaviour, folder);
    return game.run(descriptors);
}
