// What OpenAL Soft says when a program leaves its device behind: at the
// process's end it reports every device still open ("device not closed"),
// and at a thread's end a context still current on it ("current for thread
// being destroyed"). Each case runs in a child process of this test program
// that ends through exit(), and the child's standard error must hold no line
// of the library's.
#include "platform/sound/openal_device.h"
#include "platform/sound/tests/pcm_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

namespace plat {
namespace {

const std::vector<uint8_t> releaseTestSamples(2205 * 2, 0);

std::unique_ptr<SoundBuffer> playingBuffer(SoundDevice& device)
{
    auto buffer = device.createBuffer(testing::pcmFormat(1, 22050, 16), releaseTestSamples.data(), releaseTestSamples.size());
    if (!buffer || !buffer->play(true))
        std::exit(3);
    return buffer;
}

std::unique_ptr<SoundDevice> openOrFail()
{
    auto device = openOpenAlDevice();
    if (!device)
        std::exit(2);
    return device;
}

void releasedInOrder()
{
    auto device = openOrFail();
    auto buffer = playingBuffer(*device);
    buffer.reset();
    device.reset();
}

void bufferReleasedAfterItsDevice()
{
    auto device = openOrFail();
    auto buffer = playingBuffer(*device);
    device.reset();
    buffer.reset();
}

// As the 2D clients' sound thread does: it plays and stops, then ends.
void bufferUsedOnAThreadThatEnds()
{
    auto device = openOrFail();
    auto buffer = playingBuffer(*device);
    std::thread([&] {
        unsigned flags = 0;
        buffer->status(flags);
        buffer->stop();
        buffer->play(false);
    }).join();
    buffer.reset();
    device.reset();
}

// As when the toolkit ends the program from inside its event loop (its
// display has gone): the owners on the stack are never destroyed.
void heldAtExit()
{
    auto device = openOrFail();
    auto buffer = playingBuffer(*device);
    std::exit(0);
}

struct ReleaseCase {
    const char* name;
    void (*run)();
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class OpenAlRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(OpenAlRelease, LeavesNothingForTheLibraryToReport)
{
    // A fresh process, not a fork of this one with its own devices.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ALSOFT_DRIVERS", "null", 0);
    EXPECT_EXIT(
        {
            GetParam().run();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("AL lib")));
}

INSTANTIATE_TEST_SUITE_P(Ends, OpenAlRelease,
                         ::testing::Values(ReleaseCase{"releasedInOrder", releasedInOrder},
                                           ReleaseCase{"bufferReleasedAfterItsDevice", bufferReleasedAfterItsDevice},
                                           ReleaseCase{"bufferUsedOnAThreadThatEnds", bufferUsedOnAThreadThatEnds},
                                           ReleaseCase{"heldAtExit", heldAtExit}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plat
