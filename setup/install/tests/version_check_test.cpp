/*
 * Tests how checkInstalledVersion weighs the version an earlier installation left in the registry
 * against the Value of the setup text, and whether Mode makes it ask, go on or end the program.
 * Registry values, setup text and box answers must be in place before the check runs; the boxes
 * asked, the exit code and the install folder are compared after it. One test walks a table of
 * cases, while others go through run() to see the exit code of the whole program.
 */
#include "setup/install/tests/installer_fixture.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

using test::InstallerFixture;

class SetupVersionCheck : public InstallerFixture {
protected:
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void installVersion(uint32_t version)
    {
        auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, "Software\\Game");
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setDword("Version", version));
    }
};

TEST_F(SetupVersionCheck, ModeTimesInstalledVersionTimesAnswer)
{
    // The trace prints these as numbers, so "installed 2" means equal.
    enum Installed { none, older, equal, newer };
    struct Case {
        int mode;
        Installed installed;
        int answer;
        std::vector<std::string> captions;  // boxes asked, in order
        bool goesOn;                        // else the program ends with 0
    };
    const std::string question = "포커 설치 프로그램";
    // Mode 0 asks about an equal or newer version and passes an older or absent one silently. The
    // rows for modes 3 and 4 go on without a box even though the answer is set to No. A No adds
    // the cancel notice as a second box.
    const Case cases[] = {
        {0, none, plat::IDYES, {}, true},
        {0, older, plat::IDNO, {}, true},
        {0, equal, plat::IDYES, {question}, true},
        {0, equal, plat::IDNO, {question, "설치 취소"}, false},
        {0, newer, plat::IDYES, {question}, true},
        {0, newer, plat::IDNO, {question, "설치 취소"}, false},
        {1, none, plat::IDYES, {question}, false},  // an installed version is required
        {1, older, plat::IDYES, {}, true},
        {1, newer, plat::IDNO, {question, "설치 취소"}, false},
        {2, equal, plat::IDNO, {question, "설치 취소"}, false},
        {3, newer, plat::IDNO, {}, true},
        {4, equal, plat::IDNO, {}, true},
        {5, equal, plat::IDYES, {question}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " installed " << c.installed << " answer " << c.answer);
        // Each case needs an empty registry: the "1, none" row follows one that installed 101. The
        // new home must exist before currentUser() is called.
        plat::test::TempHome fresh;
        services.registry = plat::RegistryStore::currentUser();
        if (c.installed != none)
            installVersion(c.installed == older ? 99 : c.installed == equal ? 100 : 101);
        writeSetup("[Main]\nName=포커\n[Version]\nMode=" + std::to_string(c.mode) +
                   "\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\nValue=100\n");
        // Boxes and exit code outlast a case, so without these resets a row that goes on would see
        // the boxes and the 0 of a cancelled one.
        boxes.asked.clear();
        boxes.answers = {{question, c.answer}};
        ui.reset();
        installer.emplace(state, ui, services);
        EXPECT_EQ(installer->checkInstalledVersion(), c.goesOn);
        EXPECT_EQ(boxes.captions(), c.captions);
        // Declining is a normal end with 0, unlike the -1 for an unknown registry root below.
        EXPECT_EQ(ui.exitCode, c.goesOn ? std::nullopt : std::optional<int>(0));
    }
}

TEST_F(SetupVersionCheck, TheQuestionsAndNoticesSayWhatTheySay)
{
    installVersion(100);
    writeSetup("[Main]\nName=포커\n[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\nValue=100\n");
    boxes.answers = {{"포커 설치 프로그램", plat::IDNO}};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.textOf(0), "지금 설치할 버전과 현재 설치된 버전이 같습니다. \n 덮어 쓰시겠습니까?");
    EXPECT_EQ(boxes.asked[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_EQ(boxes.textOf(1), "설치를 중단합니다.");
    EXPECT_EQ(ranSteps, std::vector<int>{STEP_CHECK_VERSION}) << "no window step after the check";
}

TEST_F(SetupVersionCheck, AnUnknownVersionRootNamesTheSettingAndEnds)
{
    // Root names are matched by case: only the lower case sets this path apart from the ones that
    // work above.
    writeSetup("[Main]\nName=포커\n[Version]\nMode=0\nVersion Path=hkey_current_user\\Software\\Game\\Version\n");
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_NE(boxes.textOf(0).find("Version Path"), std::string::npos);
    EXPECT_NE(boxes.textOf(0).find("hkey_current_user\\Software\\Game\\Version"), std::string::npos);
}

TEST_F(SetupVersionCheck, InstallPathReplacesTheDefaultAndAnUnknownRootSkipsEveryComparison)
{
    auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, "Software\\Game");
    ASSERT_TRUE(key);
    // The folder is stored and compared as CP949 bytes, not UTF-8.
    ASSERT_TRUE(key->setString("Folder", plat::cp949("/srv/게임")));
    writeSetup("[Version]\nMode=3\nInstall Path=HKEY_CURRENT_USER\\Software\\Game\\Folder\n");
    installer.emplace(state, ui, services);
    EXPECT_TRUE(installer->checkInstalledVersion());
    EXPECT_EQ(state.installFolder, plat::cp949("/srv/게임")) << "an earlier install folder wins, in mode 3 too";

    // Mode 1 needs an installed version, but an unknown Install Path root skips the comparisons.
    writeSetup("[Version]\nMode=1\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\n"
               "Install Path=HKEY_NOWHERE\\Software\\Game\\Folder\n");
    // No Version value exists here, so a comparison in mode 1 would show a box and return false,
    // as in the table.
    EXPECT_TRUE(installer->checkInstalledVersion());
    // Nothing clears the boxes in between, so this covers both checks.
    EXPECT_TRUE(boxes.asked.empty());
}

} // namespace
} // namespace setup
