// The settings file beside the program.
#include "billiards/frame/billiards_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace billiards {
namespace {

TEST(BilliardsSettings, TheShippedFileReads)
{
    BilliardsSettings s;
    ASSERT_TRUE(loadBilliardsSettings(std::string(SUITE_SOURCE_DIR) + "/settings/billiards.ini", s));
    EXPECT_EQ(s.handshakeTimeoutMs, 30000u);
    // rfind with start 0 can only match at the very beginning, so the result 0 means the host
    // starts with "http".
    EXPECT_EQ(s.portalWebHost.rfind("http", 0), 0u);
}

TEST(BilliardsSettings, MissingOrBadValuesAreRefused)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
    };
    // The accepted row also shows the host losing its trailing slash. The refused ones are a zero
    // timeout, a number with a letter behind it, a host without a scheme, a host with a space, and
    // a text without the timeout.
    const Case cases[] = {
        {"[Launch]\nHandshakeTimeoutMs=250\n[Portal]\nWebHost=https://h.example/\n", true, "https://h.example"},
        {"[Launch]\nHandshakeTimeoutMs=0\n[Portal]\nWebHost=http://h\n", false, ""},
        {"[Launch]\nHandshakeTimeoutMs=12s\n[Portal]\nWebHost=http://h\n", false, ""},
        {"[Launch]\nHandshakeTimeoutMs=100\n[Portal]\nWebHost=h.example\n", false, ""},
        {"[Launch]\nHandshakeTimeoutMs=100\n[Portal]\nWebHost=http://h x\n", false, ""},
        {"[Portal]\nWebHost=http://h\n", false, ""},
    };
    for (const Case& c : cases) {
        BilliardsSettings s;
        // A marker value, so that a refused text is seen to leave the caller's host as it was.
        s.portalWebHost = "kept";
        EXPECT_EQ(parseBilliardsSettings(c.text, s), c.ok) << c.text;
        EXPECT_EQ(s.portalWebHost, c.ok ? c.host : "kept") << c.text;
    }
}

} // namespace
} // namespace billiards
