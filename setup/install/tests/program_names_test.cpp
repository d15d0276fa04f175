#include "setup/install/program_names.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

// Names of programs match listed files whatever the case of their Latin
// letters, and never a different Korean name: "갂" (81 41) and "갵" (81 61)
// differ only in a second byte that lies in the ASCII letter range.
TEST(SetupProgramNames, OnlySingleByteLettersFoldWhenNamesAreMatched)
{
    NamedPrograms programs;
    programs.paths = {plat::cp949("게임/갂.sh"), "bin/Run"};
    programs.names = {plat::cp949("갂"), "Poker"};
    const struct {
        std::string listed;
        bool named;
    } cases[] = {
        {plat::cp949("갂"), true},
        {plat::cp949("data\\갂"), true},
        {plat::cp949("갵"), false},
        {plat::cp949("data\\갵"), false},
        {plat::cp949("게임\\갂.sh"), true},
        {plat::cp949("게임\\갂.SH"), true},
        {plat::cp949("게임\\갵.sh"), false},
        {"BIN\\run", true},
        {"poker", true},
        {"data/POKER", true},
        {"pokers", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programs.contains(c.listed), c.named) << plat::cp949ToUtf8(c.listed);
}

} // namespace
} // namespace setup
