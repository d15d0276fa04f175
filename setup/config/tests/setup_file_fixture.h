#pragma once
// A fresh temporary HOME with an installer folder in it, the state that
// points at its setup file, and a way to write that file (given in UTF-8,
// written in CP949 as packages hold it).
#include "platform/encoding/cp949.h"
#include "platform/testing/temp_home.h"
#include "setup/config/install_state.h"
#include "setup/config/setup_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace setup::test {

class SetupFileFixture : public testing::Test {
protected:
    void SetUp() override
    {
        state.installerFolder = home.path() / "package";
        std::filesystem::create_directories(state.installerFolder);
        state.setupPath = state.installerFolder / setupFileName;
    }
    void writeSetup(const std::string& utf8) const
    {
        std::ofstream(state.setupPath, std::ios::binary) << plat::cp949(utf8);
    }

    plat::test::TempHome home;
    InstallState state;
};

} // namespace setup::test
