/*
 * Gives each test a private world around one launcher dialog and puts the process back afterwards.
 * SetUp() moves the home and XDG variables into a temporary folder and swaps the clock, the
 * message box handler and the start-page answerer for its own, keeping the old ones for
 * TearDown(). A test then changes `context` as it needs, calls startServer(), then
 * startLauncher(), which takes over the server's port, and then connectToServer(). The waits run
 * the Qt event loop inside pumpUntil() in real time, while the dialog's timers are driven by
 * advance() on the test clock.
 */
#include "launcher/dialog/tests/integration/launcher_fixture.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_catalogue.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/registry_profile.h"
#include "platform/window/window.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace launcher::testing {

LauncherSettings testSettings()
{
    LauncherSettings s;
    s.passwordValueA = "9062";
    s.passwordValueB = "qorimvexa";
    s.specialModeWord = "penKorubvamqizet";
    s.specialModeDefaultId = "TOLVIRD";
    s.portalHomePage = "http://www.orvanta.example/";
    s.downloadServer = "http://download.orvanta.example";
    s.serviceCentrePhone = "1588-0000";
    s.gatewayGameHosts = {"baduk.gw", "janggi.gw", "omok.gw", "chess.gw", "tetris.gw", "godori.gw"};
    s.handshakeTimeoutMs = kPatienceMs;
    s.relayQueueBytes = 65536;
    return s;
}

void LauncherFixture::SetUpTestSuite() { ASSERT_TRUE(plat::applicationInit()); }

void LauncherFixture::SetUp()
{
    // mkdtemp() writes the unique name over the X's in place, so `pattern` is a changeable string
    // and `root` is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "launcher-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    launcherFolder = root / "Orvanta";
    runtimeFolder = root / "run";
    fs::create_directories(launcherFolder);
    fs::create_directories(runtimeFolder);
    // The XDG rules want a runtime folder that its owner alone can enter.
    fs::permissions(runtimeFolder, fs::perms::owner_all);
    home = root / fs::path(std::u8string(homeName.begin(), homeName.end()));
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Desktop");
    // An unset variable is kept as nullopt, apart from an empty one, so that TearDown() unsets it
    // again instead of setting it to "".
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "SUITE_AUTO_ANSWER",
                             "SUITE_SCREENSHOT_DIR"}) {
        const char* v = std::getenv(name);
        savedEnv_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    unsetenv("SUITE_AUTO_ANSWER");
    unsetenv("SUITE_SCREENSHOT_DIR");
    previousFolder_ = fs::current_path();

    scopedClock_ = std::make_unique<plat::ScopedClock>(clock);
    // The box is recorded before `onBox` runs, and the answer is picked after it, so `onBox` may
    // still queue the answer for the very box it sees. With `answers` = {IDNO} and `answer` =
    // IDOK, the first box gets IDNO and later ones IDOK.
    previousBoxes_ = plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) {
        boxes.push_back(box);
        if (onBox)
            onBox(box);
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return answer;
    });
    previousStartPage_ = CStartPageDlg::setAnswerer([this](const std::string& question, bool& ticked) {
        startPageQuestions.push_back(question);
        ticked = true;
        return startPageAnswer;
    });
    context.settings = testSettings();
    context.store = plat::RegistryStore::currentUser();
    context.launcherFolder = launcherFolder.string() + "/";
    context.messageFolder = runtimeFolder.string();
}

void LauncherFixture::TearDown()
{
    // The dialog goes first, while the server, clock and handlers it was started with still stand;
    // the events left over are run before the old handlers return.
    dlg.reset();
    server.stop();
    // Whatever is still queued for the dialog goes nowhere.
    QCoreApplication::processEvents();
    CStartPageDlg::setAnswerer(previousStartPage_);
    plat::setMessageBoxHandler(previousBoxes_);
    scopedClock_.reset();
    fs::current_path(previousFolder_);
    for (const auto& [name, value] : savedEnv_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    fs::remove_all(root);
}

void LauncherFixture::startServer(peer::PortalScript script)
{
    // Port 0 means not listening yet; a test that needed the port earlier has called listen()
    // itself.
    if (server.port() == 0) {
        ASSERT_TRUE(server.listen());
    }
    server.setScript(std::move(script));
    server.start();
}

void LauncherFixture::startLauncher(const std::string& line, bool keepPorts)
{
    NoEnvironment env;
    ParseOutcome outcome = parseCommandLine(line, context.settings, env, context.launch, context.target);
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::goOn) << outcome.text;
    // The port is read here, so the server must be listening by now. A count of 1 leaves the
    // dialog no other port to try.
    if (!keepPorts) {
        context.target.basePort = server.port();
        context.target.portCount = 1;
    }
    dlg = std::make_unique<CLauncherDlg>(context);
    dlg->OnInitDialog();
}

bool LauncherFixture::pumpUntil(const std::function<bool()>& done, int ms)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The condition is tested after a pass of events and before the deadline, so what the last
        // pass brought still counts. A condition that stays false makes this a plain wait of `ms`
        // with events running.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LauncherFixture::advance(uint32_t ms)
{
    clock.advance(ms);
    if (dlg)
        dlg->pollTimers();
    // Handling one event can post another; the repeated passes deliver such follow-ups too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool LauncherFixture::connectToServer()
{
    // Hellos from earlier connections are counted first: with one already received, the wait is
    // for the second. The short pump must precede advance(), since the connect request has to be
    // handled before its timer can fall due.
    size_t hellos = countReceived(CL_HELLO);
    pumpUntil([] { return false; }, 5);  // WM_REQUEST_CONNECT
    advance(300);
    return serverGot(CL_HELLO, hellos + 1);
}

bool LauncherFixture::scriptDone(int ms)
{
    return pumpUntil([&] { return server.scriptDone(); }, ms);
}

size_t LauncherFixture::countReceived(uint16_t id) const
{
    size_t n = 0;
    for (const auto& m : server.received())
        n += m.id == id ? 1 : 0;
    return n;
}

bool LauncherFixture::serverGot(uint16_t id, size_t count, int ms)
{
    // `count` is the total since recording began, not the number still to come.
    return pumpUntil([&] { return countReceived(id) >= count; }, ms);
}

size_t LauncherFixture::boxesWith(int stringId) const
{
    const std::string text = plat::cp949(launcherString(stringId));
    size_t n = 0;
    for (const auto& b : boxes)
        n += b.text == text ? 1 : 0;
    return n;
}

std::string LauncherFixture::profileValue(const std::string& section, const std::string& entry)
{
    plat::RegistryProfile profile(context.store, kProfileCompany, kProfileApplication);
    // The marker default tells an absent entry from one stored as an empty string.
    return profile.getString(section, entry, "<missing>");
}

} // namespace launcher::testing
