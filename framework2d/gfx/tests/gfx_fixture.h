#pragma once
// Shared set-up of the drawing tests: a fresh display context with a small
// back buffer, a work pool, and a private current folder for asset files and
// the debug files the blitters write.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "platform/assetio/asset_writers.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/little_endian.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fw2d::testing {

class GfxTest : public ::testing::Test {
protected:
    static constexpr int32_t W = 16;
    static constexpr int32_t H = 12;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("fw2d_gfx_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_EQ(displayInit(7, W, H, 3), 1);
        ASSERT_EQ(poolCreate(pool, 1 << 16), 1);
    }

    void TearDown() override
    {
        poolFree(pool);
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(dir_);
    }

    uint16_t& px(int32_t x, int32_t y) { return drawTarget().pixels[y * drawTarget().pitch + x]; }
    std::vector<uint16_t> snapshot() const
    {
        const DrawTarget& t = display().target;
        return std::vector<uint16_t>(t.pixels, t.pixels + t.pitch * t.height);
    }
    void fillAll(uint16_t colour) { std::fill(drawTarget().pixels, drawTarget().pixels + W * H, colour); }

    // Writes the bytes into the private folder and returns the name.
    std::string put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        EXPECT_TRUE(assets::writeBytes((dir_ / name).string(), bytes));
        return name;
    }
    static std::string readText(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    ScopedDisplay scoped_;
    plat::MessageBoxRecorder boxes_;
    WorkPool pool;
    std::filesystem::path dir_;
    std::filesystem::path earlierDir_;
};

// A frame of w x h covered pixels, pixel (x, y) = rgb565 of a value that is
// distinct per position and survives the 5-6-5 to 5-5-5 conversion.
inline assets::SpriteFrameImage solidFrame(int w, int h, int hotX = 0, int hotY = 0)
{
    assets::SpriteFrameImage f(w, h, hotX, hotY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.set(x, y, static_cast<uint16_t>(((y + 1) << 11) | ((x + 1) << 6) | 1));
    return f;
}

// The 5-5-5 pixel that solidFrame stores at (x, y).
inline uint16_t solidPixel(int x, int y) { return static_cast<uint16_t>(((y + 1) << 10) | ((x + 1) << 5) | 1); }

// Little-endian words written into a file's bytes, to make or spoil a header.
inline void put16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) { plat::storeU16(b.data() + at, v); }
inline void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) { plat::storeU32(b.data() + at, v); }

} // namespace fw2d::testing
