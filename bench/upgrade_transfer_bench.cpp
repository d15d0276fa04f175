// Throughput of an upgrade of one 20 MB file over loopback into a scratch
// game folder, through the launcher's own upgrade handlers: from the fake
// portal over its own connection, one chunk per acknowledgement (4096
// bytes, the fake portal's default, and 8188, the most one portal message
// holds), and from the fake download server over FTP. The launcher is the
// one the upgrade tests drive (their fixture), with the game one version
// behind. One iteration is the span from the launcher's request for the
// upgrade (CL_UPGRADE_FTP_REQ) to the login that follows it, as the portal
// sees them: the dialog's start and the connection are left out; the
// file's writing, its checks and rename, and the version's storing are in.
// The FTP path is read against the same file fetched by the FTP client
// alone into a file, in the same iteration ("vs_client": the launcher's
// time over the client's; the client's own is "client_ms").
//
// Each benchmark makes its stage once (a private home, the 20 MB of
// noise, the servers) and removes it when done; every iteration makes the
// dialog afresh with the game back at the installed version. Without
// /usr/bin/python3 and pyftpdlib the FTP benchmark is skipped.
#include "bench/stage_cache.h"
#include "launcher/dialog/tests/integration/upgrade_fixture.h"
#include "launcher/protocol/upgrade_messages.h"
#include "launcher/upgrade/upgrade_names.h"
#include "platform/encoding/cp949.h"
#include "platform/ftp/ftp_client.h"
#include "platform/window/window.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using launcher::testing::UpgradeFixture;

constexpr size_t kFileBytes = 20u << 20;
constexpr const char* kFileName = "bench.dat";
constexpr auto kIterationLimit = std::chrono::seconds(120);

// The file's bytes: noise, so that nothing on the way can shrink them.
const std::string& content()
{
    static const std::string bytes = UpgradeFixture::noise(kFileBytes, 17);
    return bytes;
}

enum class Route { Portal, Ftp };

struct Variant {
    Route route;
    size_t chunkSize;  // the portal's chunk
};

const Variant kPortal4096{Route::Portal, 4096};
const Variant kPortal8188{Route::Portal, 8188};
const Variant kFtp{Route::Ftp, 0};

int64_t nanosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Runs the event loop until `done` holds, sleeping in the loop between
// events as the program does (the tests' pump polls with a 1 ms sleep,
// which would be measured here); a 1 ms timer wakes it to look at `done`.
bool runUntil(const std::function<bool()>& done)
{
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    const auto until = Clock::now() + kIterationLimit;
    while (!done()) {
        if (Clock::now() >= until)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The first check of the fixture that failed since `from` (outside a test
// GoogleTest keeps them in its ad hoc result); empty when none did.
std::string failedCheck(int from)
{
    const ::testing::TestResult& result = ::testing::UnitTest::GetInstance()->ad_hoc_test_result();
    for (int i = from; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed())
            return result.GetTestPartResult(i).summary();
    return {};
}

int checksSoFar() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count(); }

// The upgrade tests' launcher and servers, kept for the iterations of one
// benchmark.
class UpgradeStage : public UpgradeFixture {
public:
    explicit UpgradeStage(const Variant& variant);
    ~UpgradeStage() override;
    void TestBody() override {}

    const Variant& variant() const { return variant_; }
    const std::string& failure() const { return failure_; }

    // One upgrade; false with the failure set when it did not end as it
    // must.
    bool upgradeOnce(double& seconds);
    // The file fetched by the FTP client alone, from the same server.
    bool fetchOnce(double& seconds);

private:
    bool fail(const std::string& what)
    {
        failure_ = what;
        return false;
    }

    const Variant& variant_;
    std::string failure_;
    bool setUp_ = false;
    bool checkedBytes_ = false;
    std::string remotePath_;  // the file's path on the download server
    // What the portal saw, stamped on its thread.
    std::atomic<int64_t> requestedAt_{0};
    std::atomic<int64_t> loginAt_{0};
    std::atomic<int> logins_{0};
};

UpgradeStage::UpgradeStage(const Variant& variant) : variant_(variant)
{
    if (!plat::applicationInit()) {
        fail("the toolkit did not start");
        return;
    }
    const int checks = checksSoFar();
    SetUp();
    setUp_ = true;
    if (std::string failed = failedCheck(checks); !failed.empty()) {
        fail("the stage's home: " + failed);
        return;
    }
    peer::UpgradeSetOptions set;
    if (variant.route == Route::Portal) {
        set.files = {file(kFileName, content())};
        set.chunkSize = variant.chunkSize;
    } else {
        if (!fs::exists("/usr/bin/python3") || !startFtp()) {
            fail("the fake download server did not start: it needs /usr/bin/python3 with pyftpdlib "
                 "(Debian package python3-pyftpdlib)");
            return;
        }
        const std::string remoteName = launcher::ftpRemoteName(kFileName, false);
        remotePath_ = launcher::ftpNameSpellings("upgrade/" + remoteName, remoteName.size()).front();
        write(ftpRoot / remotePath_, content());
        peer::UpgradeSetFile f;
        f.name = kFileName;
        f.announcedSize = static_cast<uint32_t>(kFileBytes);
        set = ftpSet({f});
    }

    // Every connection gets the game's information (a script would run
    // once over all of them), then the upgrade's answers.
    peer::serveUpgradeSet(server, set);
    server.handle(launcher::CL_HELLO, [](const peer::RecordedPortalMessage&, peer::PortalReplies& replies) {
        replies.send(launcher::writeGameInfo({"Cue", 0, kCode, kVersion}));
    });
    server.setLog([this](const peer::RecordedPortalMessage& m) {
        if (m.id == launcher::CL_UPGRADE_FTP_REQ) {
            requestedAt_ = nanosecondsNow();
        } else if (m.id == launcher::CL_LOGIN) {
            loginAt_ = nanosecondsNow();
            ++logins_;
        }
    });
    startServer();
    if (std::string failed = failedCheck(checks); !failed.empty())
        fail("the portal: " + failed);
}

UpgradeStage::~UpgradeStage()
{
    if (setUp_)
        TearDown();
}

bool UpgradeStage::upgradeOnce(double& seconds)
{
    // The game back one version behind, without the file.
    dlg.reset();
    QCoreApplication::processEvents();
    fs::remove(gameFolder / kFileName);
    installGame(kInstalled);
    boxes.clear();
    requestedAt_ = 0;
    const int logins = logins_;
    const int checks = checksSoFar();

    startLauncher();
    // The connect timer's 300 ms on the test clock, as the tests connect.
    pumpUntil([] { return false; }, 5);
    advance(300);
    const bool over = runUntil([&] { return logins_ > logins || dlg->ended() || !boxes.empty(); });
    if (std::string failed = failedCheck(checks); !failed.empty())
        return fail("the launcher: " + failed);
    if (!boxes.empty())
        return fail("the launcher showed a box: " + plat::cp949ToUtf8(boxes.front().text));
    if (!over || logins_ == logins || requestedAt_ == 0)
        return fail("the upgrade did not reach the login");
    if (!server.failure().empty())
        return fail("the portal: " + server.failure());
    seconds = static_cast<double>(loginAt_ - requestedAt_) / 1e9;

    std::error_code error;
    if (fs::file_size(gameFolder / kFileName, error) != kFileBytes)
        return fail("the file did not arrive whole");
    if (!checkedBytes_) {
        if (read(gameFolder / kFileName) != content())
            return fail("the file arrived with other bytes");
        checkedBytes_ = true;
    }
    if (versionInProfile() != kVersion)
        return fail("the new version was not stored");
    return true;
}

bool UpgradeStage::fetchOnce(double& seconds)
{
    const fs::path target = gameFolder / kFileName;
    fs::remove(target);
    const auto start = Clock::now();
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        plat::FtpClient client;
        const peer::FakeFtpOptions account;  // the account startFtp serves
        if (!client.connect({"127.0.0.1", ftp.port(), account.user, account.password}))
            return fail("the FTP client could not log in");
        auto sink = [&](const uint8_t* bytes, size_t n) {
            out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
            return out.good();
        };
        if (client.download(remotePath_, sink) != plat::FtpResult::Ok)
            return fail("the FTP client's download failed");
        client.close();
        out.close();
        if (!out)
            return fail("the fetched file could not be written");
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::error_code error;
    if (fs::file_size(target, error) != kFileBytes)
        return fail("the file did not arrive whole");
    return true;
}

// One stage at a time: each benchmark's replaces the last one's.
std::unique_ptr<UpgradeStage>& currentStage()
{
    static std::unique_ptr<UpgradeStage> stage;
    return stage;
}

void transfer(benchmark::State& state, const Variant& variant)
{
    UpgradeStage* stage = bench::stageFor(currentStage(), variant, &UpgradeStage::variant, state);
    if (!stage)
        return;
    double upgradeSeconds = 0, clientSeconds = 0;
    for (auto _ : state) {
        double seconds = 0, client = 0;
        if (!stage->upgradeOnce(seconds) || (variant.route == Route::Ftp && !stage->fetchOnce(client))) {
            state.SkipWithError(stage->failure().c_str());
            return;
        }
        state.SetIterationTime(seconds);
        upgradeSeconds += seconds;
        clientSeconds += client;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    if (clientSeconds > 0) {
        state.counters["vs_client"] = upgradeSeconds / clientSeconds;
        state.counters["client_ms"] = clientSeconds * 1e3 / static_cast<double>(state.iterations());
    }
}

void BM_UpgradeOverPortal(benchmark::State& state)
{
    transfer(state, state.range(0) == 4096 ? kPortal4096 : kPortal8188);
}
void BM_UpgradeOverFtp(benchmark::State& state) { transfer(state, kFtp); }

} // namespace

BENCHMARK(BM_UpgradeOverPortal)
    ->Arg(4096)
    ->Arg(8188)
    ->ArgNames({"chunk"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpgradeOverFtp)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Headless, before anything of the toolkit starts.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The last stage's home and servers go before the toolkit's statics do.
    currentStage().reset();
    benchmark::Shutdown();
    return 0;
}
