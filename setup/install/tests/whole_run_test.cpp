#include "setup/install/tests/installer_fixture.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupWholeRun : public test::InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        put("poker/poker", "program");
        put("VelkorCharacter/a.spr", "avatar");
        writeList({"poker\\poker", "VelkorCharacter\\a.spr"}, 13);
    }
    std::string setupText(int completeDialog) const
    {
        return "[Main]\nName=포커\nVersion=1.0\nInstall Complete Dialog=" + std::to_string(completeDialog) +
               "\nChange Path=1\n"
               "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
               "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
               "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
               "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
               "1=Name,1,포커\n2=Exec,1,poker\n3=Path,1,%EXEPATH%/poker\n"
               "[Program]\nCount=1\nFolder Name=Pellora\n1=1,포커,0,,poker\\poker,,poker,\n";
    }
};

TEST_F(SetupWholeRun, EveryStepInOrderThenTheCompletionText)
{
    writeSetup(setupText(1));
    ui.folderAnswers.push_back({1, plat::cp949(target.string() + "/")});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ranSteps, (std::vector<int>{STEP_CHECK_VERSION, STEP_CHOOSE_FOLDER, STEP_WRITE_REGISTRY, STEP_COPY_FILES,
                                          STEP_FINISH}));
    EXPECT_EQ(read(target / "poker/poker"), "program");
    EXPECT_EQ(read(target / "VelkorCharacter/a.spr"), "avatar");
    auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Path"), plat::cp949(target.string() + "/poker"));
    EXPECT_EQ(key->readDword("Version"), 100u) << "the version written back";
    EXPECT_EQ(key->readString("InstallFolder"), plat::cp949(target.string()));
    EXPECT_TRUE(fs::exists(desktop / "포커.desktop"));
    EXPECT_EQ(boxes.captions(), (std::vector<std::string>{"폴더 생성", "설치 완료"}));
    EXPECT_EQ(boxes.textOf(1), "포커 설치가 성공적으로 수행되었습니다.");
    EXPECT_EQ(boxes.asked[1].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
}

TEST_F(SetupWholeRun, WithoutTheCompletionDialogItEndsSilently)
{
    fs::create_directories(target);
    writeSetup(setupText(0));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(SetupWholeRun, OnlyShortcutFailuresStillWriteTheVersionBack)
{
    fs::create_directories(target);
    std::string text = setupText(1);
    text.replace(text.find("Folder Name=Pellora\n"), 20, "");
    writeSetup(text);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(boxes.captions().back(), "설치 오류");
    auto key = plat::RegKey::open(services.registry, plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword("Version"), 100u);
}

} // namespace
} // namespace setup
