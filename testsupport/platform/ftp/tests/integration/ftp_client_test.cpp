// The FTP client against the fake download server: the login, sizes with
// "not found" told apart, downloads in blocks with the pump between them,
// Cancel, and a sink that refuses.
#include "peers/ftp/fake_ftp.h"
#include "platform/ftp/ftp_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder tree but no running server: a test calls startServer itself, which
// lets it choose the throttle.
class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder; the
        // removal clears leftovers from an earlier run with the same id.
        work = fs::temp_directory_path() / ("ftp-client-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "root" / "Sub");
        write(work / "root" / "lower.dat", "hello\n");
        write(work / "root" / "empty.dat", "");
        // The fixed seed gives the same bytes on every run. At 70000 bytes the file needs at least
        // 69 blocks of 1024, the last of them partly filled.
        std::mt19937 random(7);
        big.resize(70000);
        for (char& c : big)
            c = static_cast<char>(random());
        write(work / "root" / "Sub" / "BIG.BIN", big);
    }
    void TearDown() override
    {
        // The server goes first, since it serves files from the folder removed next.
        server.stop();
        fs::remove_all(work);
    }
    static void write(const fs::path& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before a server can read them.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    bool startServer(uint32_t throttle = 0)
    {
        peer::FakeFtpOptions options;
        options.root = work / "root";
        options.workFolder = work;
        options.throttleBytesPerSecond = throttle;
        return server.start(options);
    }
    // Reads the server's port at the time of the call, so call it after startServer.
    FtpAccount account(const std::string& password = "secret") const
    {
        return {"127.0.0.1", server.port(), "upgrade", password};
    }

    fs::path work;
    std::string big;
    peer::FakeFtp server;
};

TEST_F(FtpClientTest, LogsInOnlyWithTheRightAccount)
{
    ASSERT_TRUE(startServer());
    FtpClient client;
    EXPECT_FALSE(client.connect(account("wrong")));
    EXPECT_FALSE(client.connected());
    // A host text with a port attached must fail, even though the other fields are right.
    EXPECT_FALSE(client.connect({"127.0.0.1:1", server.port(), "upgrade", "secret"}));
    int pumps = 0;
    EXPECT_TRUE(client.connect(account(), [&] { return ++pumps, true; }));
    EXPECT_TRUE(client.connected());
    client.close();
    EXPECT_FALSE(client.connected());
    uint64_t bytes = 0;
    // A closed client has to answer Failed, not NotFound, as it can't know whether the file
    // exists.
    EXPECT_EQ(client.size("lower.dat", bytes), FtpResult::Failed) << "closed";
}

TEST_F(FtpClientTest, SizesTellAMissingFileApartFromAFoundOne)
{
    ASSERT_TRUE(startServer());
    FtpClient client;
    ASSERT_TRUE(client.connect(account()));
    struct Case {
        const char* path;
        FtpResult result;
        uint64_t bytes;
    } cases[] = {
        {"lower.dat", FtpResult::Ok, 6},
        {"LOWER.DAT", FtpResult::NotFound, 0},
        {"Sub/BIG.BIN", FtpResult::Ok, 70000},
        {"sub/BIG.BIN", FtpResult::NotFound, 0},
        {"empty.dat", FtpResult::Ok, 0},
        {"nowhere/x", FtpResult::NotFound, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so the zero for an empty or missing file must
        // really be written by size().
        uint64_t bytes = 99;
        EXPECT_EQ(client.size(c.path, bytes), c.result) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
}

TEST_F(FtpClientTest, DownloadsInBlocksOfAtMost1024WithThePumpBetween)
{
    ASSERT_TRUE(startServer());
    FtpClient client;
    ASSERT_TRUE(client.connect(account()));
    std::string got;
    size_t largest = 0;
    int pumps = 0;
    FtpResult result = client.download(
        "Sub/BIG.BIN",
        [&](const uint8_t* bytes, size_t n) {
            got.append(reinterpret_cast<const char*>(bytes), n);
            largest = std::max(largest, n);
            return true;
        },
        [&] { return ++pumps, true; });
    ASSERT_EQ(result, FtpResult::Ok);
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not 70000 raw bytes.
    EXPECT_TRUE(got == big) << "the bytes arrive as they are (binary)";
    EXPECT_LE(largest, 1024u);
    EXPECT_GT(pumps, 0);
    // The connection stays for the next file; a missing one is told apart.
    EXPECT_EQ(client.download("gone.dat", [](const uint8_t*, size_t) { return true; }), FtpResult::NotFound);
    // The sink appends, so the big file's bytes must go before the next download.
    got.clear();
    EXPECT_EQ(client.download("lower.dat",
                              [&](const uint8_t* b, size_t n) { return got.append(reinterpret_cast<const char*>(b), n), true; }),
              FtpResult::Ok);
    EXPECT_EQ(got, "hello\n");
}

TEST_F(FtpClientTest, ThePumpCancelsAndARefusingSinkFails)
{
    // At 20000 bytes a second the whole file would take about 3.5 seconds, which leaves time for
    // the pump to cancel midway.
    ASSERT_TRUE(startServer(20000));
    FtpClient client;
    ASSERT_TRUE(client.connect(account()));
    size_t received = 0;
    // The pump returns true to go on. It turns false once 4096 bytes have arrived, which takes at
    // least four blocks of up to 1024.
    FtpResult result = client.download(
        "Sub/BIG.BIN", [&](const uint8_t*, size_t n) { return received += n, true; },
        [&] { return received < 4096; });
    EXPECT_EQ(result, FtpResult::Cancelled);
    EXPECT_LT(received, big.size());

    // A new client keeps this check independent of the state the cancelled download left behind.
    FtpClient again;
    ASSERT_TRUE(again.connect(account()));
    // A sink that returns false ends in Failed, which keeps it apart from the Cancelled that a
    // pump causes.
    EXPECT_EQ(again.download("Sub/BIG.BIN", [](const uint8_t*, size_t) { return false; }), FtpResult::Failed);
}

} // namespace
} // namespace plat
