// A machine without a sound card: the sound start-up falls back to silence
// and says so in one line of its own, while the audio libraries' own
// complaints about the missing card stay out of the program's output.
//
// The audio library reads its configuration once per process, so the start
// runs in a fresh copy of this test program (the child test below, picked
// by its filter and an environment variable), on the real OpenAL device
// opener, with ALSA as its only driver and an ALSA configuration that names
// no device: what a machine without a card shows.
#include "framework2d/sound/sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw2d {
namespace {

constexpr const char* childVariable = "SUITE_NO_SOUND_CARD_CHILD";

// The start-up of a 2D client's sound, in the fresh process only (a
// disabled test, which the parent asks for by name).
TEST(NoSoundCardChild, DISABLED_StartsTheSound)
{
    ASSERT_NE(std::getenv(childVariable), nullptr);
    EXPECT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    EXPECT_EQ(soundState().fallbackActive.load(), 1);
    soundShutdown();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(NoSoundCard, TheStartSaysOnceInOneLineThatItPlaysSilently)
{
    char folder[] = "/tmp/fw2d-nocard-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string config = dir + "/asound.conf";
    const std::string errors = dir + "/stderr.txt";
    std::ofstream(config) << "# no card, no devices\n";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int quiet = open("/dev/null", O_WRONLY);
        if (fd < 0 || quiet < 0 || dup2(fd, 2) < 0 || dup2(quiet, 1) < 0)
            _exit(100);
        setenv(childVariable, "1", 1);
        setenv("ALSOFT_DRIVERS", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        unsetenv("ALSOFT_LOGLEVEL");
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=NoSoundCardChild.*",
              "--gtest_also_run_disabled_tests", nullptr);
        _exit(101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child test failed";

    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> lines = linesOf(text.str());
    ASSERT_EQ(lines.size(), 1u) << text.str();
    EXPECT_NE(lines[0].find("[sound]"), std::string::npos) << lines[0];
    std::remove(errors.c_str());
    std::remove(config.c_str());
    rmdir(folder);
}

} // namespace
} // namespace fw2d
