// The session bus marked unreachable only where the D-Bus library could find
// none: no address in the environment, no bus socket in the runtime folder,
// no dbus-launch to run.
#include "platform/process/session_bus.h"
#include "platform/testing/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

void makeExecutable(const fs::path& file)
{
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms::owner_all);
}

// One row of the table: what can be found before the call, and whether the call should then mark
// the bus. An address of nullopt stands for an unset variable, kept apart from an empty one.
struct Case {
    const char* what;
    std::optional<std::string> address;  // DBUS_SESSION_BUS_ADDRESS before
    bool runtimeBus;                     // $XDG_RUNTIME_DIR/bus exists
    bool launcherOnPath;                 // dbus-launch in a PATH folder
    bool builtInLauncher;                // the library's own dbus-launch
    bool marked;
};

TEST(SessionBus, MarkedUnreachableOnlyWhereNoneCanBeFound)
{
    // The first two rows offer nothing to find; each later row adds a single thing that must be
    // enough to prevent the marking.
    const Case cases[] = {
        {"nothing to find", std::nullopt, false, false, false, true},
        {"an empty address is none", std::string(), false, false, false, true},
        {"an address given", std::string("unix:path=/run/user/1/bus"), false, false, false, false},
        {"the runtime folder's bus", std::nullopt, true, false, false, false},
        {"dbus-launch on the PATH", std::nullopt, false, true, false, false},
        {"the library's own dbus-launch", std::nullopt, false, false, true, false},
    };
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("session-bus-test-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Each row starts from an empty tree. Otherwise the bus file of the fourth row would still
        // be there in the fifth, which would then pass without its launcher being looked for.
        fs::remove_all(root);
        const fs::path runtime = root / "runtime", bin = root / "bin", own = root / "own";
        fs::create_directories(runtime);
        fs::create_directories(bin);
        fs::create_directories(own);
        if (c.runtimeBus)
            std::ofstream(runtime / "bus") << "";
        if (c.launcherOnPath)
            makeExecutable(bin / "dbus-launch");
        if (c.builtInLauncher)
            makeExecutable(own / "dbus-launch");
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.string());
        // The first folder is never created, so the search has to go past a failing entry to reach
        // the second. The machine's own PATH folders are left out, so a dbus-launch installed
        // there cannot change the result.
        ScopedEnv path("PATH", (root / "elsewhere").string() + ":" + bin.string());
        // The launcher's path is passed in for the same reason: the default could exist on the
        // machine.
        EXPECT_EQ(markUnreachableSessionBus((own / "dbus-launch").string()), c.marked) << c.what;
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.marked)
            EXPECT_EQ(std::string(after ? after : ""), unreachableSessionBus) << c.what;
        else if (c.address)
            EXPECT_EQ(std::string(after ? after : ""), *c.address) << c.what;
        else
            EXPECT_EQ(after, nullptr) << c.what;
    }
    fs::remove_all(root);
}

} // namespace
} // namespace plat
