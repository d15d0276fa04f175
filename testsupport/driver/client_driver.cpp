#include "testsupport/driver/client_driver.h"

#include "testsupport/driver/placeholder_cache.h"

#include "framework2d/gfx/display.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/net/net_settings.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/files/paths.h"
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace fw2d {
namespace {

// The repository's settings folder: from the environment when set, else the
// source tree this driver was built from.
std::filesystem::path settingsSource()
{
    if (const char* root = std::getenv("SUITE_SOURCE_DIR"); root && *root)
        return std::filesystem::path(root) / "settings" / kNetSettingsFile;
    return std::filesystem::path(SUITE_SOURCE_DIR) / "settings" / kNetSettingsFile;
}

std::filesystem::path makeTempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fw2d-driver-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

// Every box is recorded; the test's callback runs while the box is "open".
struct ClientDriver::Boxes {
    std::vector<plat::MessageBoxRequest> seen;
    plat::MessageBoxHandler previous;
};

// Fresh records of every area the client keeps state in.
struct ClientDriver::FreshState {
    ScopedShell shell;
    ScopedDisplay display;
    ScopedPlayerContext player;
};

ClientDriver::ClientDriver(ClientProfile profile, DriverOptions options)
    : profile_(std::move(profile)), options_(std::move(options))
{
    plat::applicationInit();
    root_ = makeTempRoot();
    folder_ = root_ / "games" / profile_.program;
    std::filesystem::copy(placeholderGamesFolder(profile_.program), root_ / "games",
                          std::filesystem::copy_options::recursive);

    NetSettings settings;
    if (!loadNetSettings(settingsSource().string(), settings))
        throw std::runtime_error("cannot read " + settingsSource().string());
    if (!options_.withoutSettings)
        std::filesystem::copy_file(settingsSource(), folder_ / kNetSettingsFile);

    // The program's folder is the current folder, as the launcher starts it.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    for (const std::string& name : options_.removeFiles) {
        std::error_code ignored;
        std::filesystem::remove(plat::resolvePath(name), ignored);
    }

    // A runtime folder of its own: the single-instance lock of this client
    // does not meet the clients of other test programs running beside it.
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        hadRuntimeDir_ = true;
        previousRuntimeDir_ = old;
    }
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);

    scopedClock_ = std::make_unique<plat::ScopedClock>(clock_);
    fresh_ = std::make_unique<FreshState>();
    widgetStateReset();
    editSubclassState() = {};
    plat::inputState() = {};

    boxes_ = std::make_unique<Boxes>();
    boxes_->previous = plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) {
        boxes_->seen.push_back(box);
        if (options_.onBox)
            options_.onBox(box);
        return options_.boxAnswer;
    });

    server_ = std::make_unique<peer::GameServer>(settings);
    if (!server_->listen(0))
        throw std::runtime_error("the fake game server cannot listen");
    server_->ignore(MsgKeepAlive);
    serverNow_ = clock_.now();
    if (options_.lockStep)
        server_->setClock([this] { return serverNow_.load(); });
}

ClientDriver::~ClientDriver()
{
    if (otherWindow_ && plat::isWindow(otherWindow_))
        plat::destroyWindow(otherWindow_);
    if (started_)
        clientStop();
    plat::processPendingMessages();
    server_->stop();
    server_.reset();
    fresh_.reset();
    plat::setMessageBoxHandler(std::move(boxes_->previous));
    scopedClock_.reset();
    if (hadRuntimeDir_)
        ::setenv("XDG_RUNTIME_DIR", previousRuntimeDir_.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::current_path(previousFolder_, ignored);
    std::filesystem::remove_all(root_, ignored);
}

const std::vector<plat::MessageBoxRequest>& ClientDriver::boxes() const { return boxes_->seen; }
void ClientDriver::clearBoxes() { boxes_->seen.clear(); }

std::string ClientDriver::launchArguments() const
{
    if (options_.useOverride)
        return options_.launchArgumentsOverride;
    return "127.0.0.1," + std::to_string(server_->port()) + "," + options_.userId + "," + options_.password;
}

int ClientDriver::start()
{
    server_->start();
    argStorage_ = {(folder_ / profile_.program).string(), launchArguments()};
    argv_.clear();
    for (std::string& a : argStorage_)
        argv_.push_back(a.data());
    argv_.push_back(nullptr);
    int result = clientStart(static_cast<int>(argStorage_.size()), argv_.data(), profile_);
    if (result) {
        started_ = true;
        // Ticks come from the test, one by one, on the test clock.
        plat::killTimer(shell().mainWindow, profile_.tick.timerId);
    }
    return result;
}

void ClientDriver::pump() { plat::processPendingMessages(); }

void ClientDriver::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        clock_.advance(profile_.tick.periodMs);
        pump();
        appTick();
    }
}

bool ClientDriver::tickUntil(const std::function<bool()>& done, int maxTicks)
{
    for (int i = 0; i < maxTicks; ++i) {
        tick();
        if (done())
            return true;
        settle();
        pump();
        if (done())
            return true;
    }
    return false;
}

void ClientDriver::settle()
{
    if (!options_.lockStep) {
        // Real time for the server's thread to answer.
        plat::sleepMs(2);
        return;
    }
    // What the client's messages still waiting would send goes out first.
    pump();
    // The client's system may hold a small message back until the server
    // has acknowledged the last one: the server is to have every byte the
    // client has handed to its socket (counted by the send scrambler, mod
    // 2^16) before it looks. Real time only while bytes are on their way.
    // Bytes that never arrive (the server reset the connection under them)
    // are waited for once, not again at every step.
    const NetSession& net = netSession();
    const uint16_t sent = uint16_t(net.send.sendCounter - net.settings.sendSeed - net.send.scrambled);
    if (!unarrived_ || *unarrived_ != sent) {
        int waited = 0;
        while (uint16_t(server_->receivedStream().size()) != sent && !server_->clientClosed() && waited++ < 2000)
            plat::sleepMs(1);
        unarrived_.reset();
        if (uint16_t(server_->receivedStream().size()) != sent)
            unarrived_ = sent;
    }
    serverNow_ = clock_.now();
    // Not served (no client yet, or it has gone): nothing to wait for.
    server_->call([](peer::Replies&) {});
}

uint32_t ClientDriver::screenState() const { return shell().screenState; }

uint32_t ClientDriver::popupPage() const { return shell().resources.popup.currentKey; }

uint16_t ClientDriver::pixel(int x, int y) const
{
    const BackBuffer& b = display().back;
    if (!b.pixels || x < 0 || y < 0 || x >= b.width || y >= b.height)
        return 0;
    return b.pixels[y * b.width + x];
}

plat::HWND ClientDriver::mainWindow() const { return shell().destroyed ? 0 : shell().mainWindow; }

bool ClientDriver::windowAlive() const
{
    plat::HWND w = shell().mainWindow;
    return w != 0 && !shell().destroyed && plat::isWindow(w);
}

void ClientDriver::moveMouse(int x, int y)
{
    plat::HWND w = mainWindow();
    if (!w)
        return;
    plat::setCursorClientPos(w, x, y);
    plat::sendMessage(w, plat::WM_MOUSEMOVE, 0, plat::makeLParam(x, y));
}

void ClientDriver::click(int x, int y)
{
    plat::HWND w = mainWindow();
    if (!w)
        return;
    plat::setCursorClientPos(w, x, y);
    plat::inputState().held[plat::VK_LBUTTON] = true;
    plat::sendMessage(w, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(x, y));
    plat::inputState().held[plat::VK_LBUTTON] = false;
    if (mainWindow())
        plat::sendMessage(w, plat::WM_LBUTTONUP, 0, plat::makeLParam(x, y));
}

void ClientDriver::keyDown(uint32_t vk)
{
    if (plat::HWND w = mainWindow())
        plat::sendMessage(w, plat::WM_KEYDOWN, vk, 0);
}

void ClientDriver::closeWindow()
{
    if (plat::HWND w = mainWindow())
        plat::sendMessage(w, plat::WM_CLOSE, 0, 0);
}

void ClientDriver::bringMainWindowToFront()
{
    if (plat::HWND w = mainWindow())
        plat::setFocus(w);
    pump();
}

void ClientDriver::bringOtherWindowToFront()
{
    if (!otherWindow_ || !plat::isWindow(otherWindow_)) {
        plat::WindowSpec spec;
        spec.className = "OtherProgramWindow";
        spec.clientWidth = 120;
        spec.clientHeight = 80;
        spec.proc = [](plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) -> plat::LRESULT { return 0; };
        otherWindow_ = plat::createWindow(spec);
        plat::showWindow(otherWindow_, plat::SW_SHOW);
    }
    plat::setFocus(otherWindow_);
    pump();
}

plat::CursorShape ClientDriver::cursor() const
{
    plat::HWND w = mainWindow();
    return w ? plat::getCursor(w) : plat::CursorShape::Arrow;
}

} // namespace fw2d
