/*
 * Checks reading of the setup file through the real file on disk. Each test starts from the
 * fixture's fresh package folder, writes a file with writeSetup or leaves it out, then reads it by
 * way of state.setupPath. readInstallSettings fills the shared state, while readVersionSettings,
 * readInt and readListLine return what they find.
 */
#include "setup/config/setup_file.h"

#include "setup/config/tests/setup_file_fixture.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using plat::cp949;

// gtest takes the suite name from the fixture class, so this empty class gives the shared fixture
// a name of its own here.
class SetupConfigProfile : public test::SetupFileFixture {};

TEST_F(SetupConfigProfile, AMissingSetupFileGivesEveryDefault)
{
    // writeSetup has not been called, so setupPath names a file that does not exist.
    readInstallSettings(state);
    EXPECT_EQ(state.installFolder, "");
    // The two switches are on when absent, while the texts are empty; a default of 0 would turn
    // both off for a package that leaves them out.
    EXPECT_EQ(state.changePath, 1);
    EXPECT_EQ(state.installCompleteDialog, 1);
    EXPECT_EQ(state.productName, "");
    EXPECT_EQ(state.startPageFlag, 2) << "a missing Flag offers the start page";
    VersionSettings version = readVersionSettings(state.setupPath);
    EXPECT_EQ(version.mode, 0);
    EXPECT_EQ(version.versionPath, "");
    EXPECT_EQ(version.value, 0u);
    // A missing count is 0, so a loop from 1 to the count reads no line.
    EXPECT_EQ(readInt(state.setupPath, keys::titleCount), 0u);
    EXPECT_EQ(readInt(state.setupPath, keys::mainRegistryCount), 0u);
}

TEST_F(SetupConfigProfile, KeysMatchWithoutCaseAndValuesAreCutToTheirBuffers)
{
    // Name's buffer is 99: 97 ASCII bytes and a two-byte character need 99
    // bytes and so lose the character.
    writeSetup("[main]\n"
               "NAME=" + std::string(97, 'n') + "가\n"
               "version=1.0 베타\n"
               "Change Path=0\n"
               "Install Complete Dialog=0\n"
               "Install Text=%s %s 게임을 설치합니다.\n"
               "Default Path=~/Games/Pellora\n"
               "[START PAGE]\n"
               "flag=256\n"
               "URLText=http://portal.example.invalid/\n"
               "[Version]\n"
               "Mode=3\n"
               "Version Path=HKEY_CURRENT_USER\\Software\\Game\\Version\n"
               "Value=4294967295\n");
    // The section [main] and the keys NAME, version and flag are spelled in differing case on
    // purpose and must still be found.
    readInstallSettings(state);
    EXPECT_EQ(state.productName, std::string(97, 'n'));
    EXPECT_EQ(state.versionText, cp949("1.0 베타"));
    EXPECT_EQ(state.changePath, 0);
    EXPECT_EQ(state.installCompleteDialog, 0);
    EXPECT_EQ(state.installText, cp949("%s %s 게임을 설치합니다."));
    EXPECT_EQ(state.installFolder, "~/Games/Pellora") << "put under $HOME on disk at the folder step";
    // 256 is 0x100, whose low byte is 0; the result also differs from the 2 that a missing flag
    // gives.
    EXPECT_EQ(state.startPageFlag, 0) << "256 keeps only its low byte";
    EXPECT_EQ(state.startPageUrl, "http://portal.example.invalid/");
    VersionSettings version = readVersionSettings(state.setupPath);
    EXPECT_EQ(version.mode, 3);
    EXPECT_EQ(version.versionPath, "HKEY_CURRENT_USER\\Software\\Game\\Version");
    // The largest 32-bit value must survive, so it may not pass through a signed int.
    EXPECT_EQ(version.value, 4294967295u);
}

TEST_F(SetupConfigProfile, ListLinesAreReadByNumber)
{
    // The second line is 400 bytes long to overrun the line buffer.
    writeSetup("[Title]\nCount=2\n1=굴림,20,255255255,1,첫 줄\n2=" + std::string(400, 'x') + "\n");
    EXPECT_EQ(readInt(state.setupPath, keys::titleCount), 2u);
    // The line comes back whole, commas included; splitting it into fields is a separate step.
    EXPECT_EQ(readListLine(state.setupPath, "Title", 1, titleLineBuffer), cp949("굴림,20,255255255,1,첫 줄"));
    // One byte of the buffer is kept for the terminator, so the longest result is one less than
    // its size.
    EXPECT_EQ(readListLine(state.setupPath, "Title", 2, titleLineBuffer).size(), titleLineBuffer - 1);
    // A number with no line gives an empty text, not an error.
    EXPECT_EQ(readListLine(state.setupPath, "Title", 3, titleLineBuffer), "");
}

} // namespace
} // namespace setup
