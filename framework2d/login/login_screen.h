#pragma once
// The login screen of every 2D client: no input fields (the user ID and
// password come from the launch line); it opens the game-server connection,
// sends the login sequence and either fills the player record from
// MsgLoginAccepted and moves to the channel screen, or explains the refusal
// on a popup page whose button ends the program. The clients differ only in
// their variant: the page table, the refusal reasons and whether the
// accepted record carries the all-in event result.
#include "framework2d/gfx/image.h"
#include "framework2d/login/screen_pages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fw2d {

constexpr const char* loginBoardFile = "Image\\loginBoardInstall.img";

// Popup pages of the login screen.
enum : uint32_t {
    LoginPageNone = 0,
    LoginPageLoggingIn = 1,
    LoginPageNoAnswer = 2,
    LoginPageNoSuchId = 3,
    LoginPageWrongPassword = 4,
    LoginPageServerFailure = 5,
    LoginPageAlreadyIn = 6,
    LoginPageQuit = 7,
    LoginPageConnectionEnded = 8,
    LoginPageServerFull = 9,
    LoginPageConnecting = 10,
    LoginPageNoMoney = 11,
    LoginPageSuspended = 12,
    LoginPageUnderAge = 13,
    LoginPageWrongVersion = 14,
    LoginPageNoChannel = 15,
};

constexpr uint32_t loginConnectTimeOutMs = 10000;
constexpr uint32_t loginAnswerTimeOutMs = 20000;
constexpr std::size_t loginRefusalReasons = 16;
constexpr std::size_t supportAddressSize = 128;

struct LoginVariant {
    const ScreenPage* pages = nullptr;  // the quit question (page 7) takes the profile's text
    std::size_t pageCount = 0;
    // Refusal reason -> page; popupNoPage: the reason is consumed and ignored.
    std::array<uint32_t, loginRefusalReasons> refusalPages{};
    // The all-in event result of MsgLoginAccepted is kept (poker only).
    bool takesEventResult = true;
};

// The framework's (poker) login: pages 0-15, reasons 0-9.
const LoginVariant& frameworkLoginVariant();

// The screen's record, from the screen pool.
struct LoginScreen {
    BoardImage board;
    uint32_t sequenceSent;  // the login sequence went out on this connection
};

// What the login keeps between screens: the variant in use, the record of
// the current build and the support address of the suspended-ID page.
struct LoginContext {
    const LoginVariant* variant = &frameworkLoginVariant();
    LoginScreen* screen = nullptr;
    char supportAddress[supportAddressSize] = {};
};

LoginContext& loginContext();
// Installs a fresh context for its lifetime (tests).
class ScopedLoginContext {
public:
    ScopedLoginContext();
    ~ScopedLoginContext();
    ScopedLoginContext(const ScopedLoginContext&) = delete;
    ScopedLoginContext& operator=(const ScopedLoginContext&) = delete;
    LoginContext* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<LoginContext> mine_;
    LoginContext* earlier_;
};

// A client's variant; the framework's until set.
void loginSetVariant(const LoginVariant& variant);

// The screen driver: sub-state 0 loginScreenInit, 1 loginConnect, 2
// loginScreenRun; a 0 from the first two ends the screen with
// screenLeaveToQuit.
int loginScreenStep();
// Socket, server, buffers, pools, record, board, pages and hooks; 1 or 0.
int loginScreenInit();
// Resolves the dotted address and starts the connect; 0 when the address is
// not a dotted IPv4 address.
int loginConnect();
// loginScreenDraw, then loginRun; 1.
int loginScreenRun();
void loginScreenDraw();
// Sends the login sequence when due, watches the time-outs and handles the
// received messages.
void loginRun();
// The click hook: popup answers.
void loginOnClick();
// The close hook: the quit question, unless it is up already.
void loginAskQuitOnClose();

// Adds the variant's pages to the popup (page 7 with the quit question,
// page 12 with the support address); 1 when all were added.
int loginAddPages(Popup& popup, const LoginVariant& variant);

// Reads the support address ("SupportAddress" of the [Login] section) from
// settings text into out (CP949, cut to the buffer); false when missing.
bool parseSupportAddress(const char* iniText, std::size_t length, char* out, std::size_t outSize);

} // namespace fw2d
