#pragma once
// GL tests run under Xvfb with the xcb platform (the offscreen platform has
// no GL): a GL framework of the given size on an offscreen surface. Without
// a display the tests are skipped.
#include "platform/3d/framework.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace plat3d::testing {

// The toolkit on the xcb platform, once per test program; false without a display.
inline bool glApplication()
{
    static bool ready = [] {
        if (std::getenv("DISPLAY") == nullptr) {
            return false;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "gltests";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the program: its teardown at exit would run
        // after the toolkit's own statics are gone.
        new QGuiApplication(argc, argv);
        return true;
    }();
    return ready;
}

class GlTest : public ::testing::Test {
protected:
    void startFramework(int32_t width, int32_t height)
    {
        if (!glApplication()) {
            GTEST_SKIP() << "no display: GL tests run under Xvfb";
        }
        kit_ = makeGlFrameworkKit();
        ASSERT_EQ(kit_->enumerateDevices(nullptr), ok3d);
        DeviceInfo chosen;
        ASSERT_EQ(kit_->selectDefaultDevice(false, chosen), ok3d);
        framework_ = kit_->createFramework();
        ASSERT_EQ(framework_->initialize(nullptr, chosen.driverId, chosen.deviceId, width, height), ok3d);
        device_ = framework_->device();
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override
    {
        framework_.reset();
        kit_.reset();
    }

    std::unique_ptr<FrameworkKit> kit_;
    std::unique_ptr<Framework3D> framework_;
    Device3D* device_ = nullptr;
};

} // namespace plat3d::testing
