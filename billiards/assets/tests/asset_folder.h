#pragma once
// A fresh program folder for a test, made the current folder (the readers
// open their files by name relative to it), removed afterwards.
#include "platform/assetio/asset_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace billiards::testing {

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("billiards_assets_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    void TearDown() override
    {
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(dir_);
    }

    // Writes the bytes into the folder under `name` and returns the name.
    std::string put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        EXPECT_TRUE(assets::writeBytes((dir_ / name).string(), bytes));
        return name;
    }
    std::string put(const std::string& name, const std::string& text)
    {
        return put(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path earlierDir_;
};

// A little-endian word written into a file's bytes, to spoil a header.
inline void set32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = uint8_t(v >> (8 * i));
    }
}

} // namespace billiards::testing
