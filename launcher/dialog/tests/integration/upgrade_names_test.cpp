// Upgrade files whose names hold Korean: the portal and the download
// server name them in code page 949, the installer wrote them in UTF-8.
// The upgrade finds the installed file (whatever its case) and replaces
// it, over the portal connection and from the download server alike.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "platform/encoding/cp949.h"

namespace launcher::testing {
namespace {

struct KoreanNameUpgrade : UpgradeFixture {
    // The installer's files of the game: one with a Korean name in a Korean
    // folder, its extension in upper case.
    void installTheGame()
    {
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, kInstalled, {{"그림/배경.IMG", "installed"}}));
        ASSERT_EQ(read(gameFolder / u8"그림" / u8"배경.IMG"), "installed");
    }

    // Every entry of the installed Korean folder.
    std::vector<std::string> pictureFolder() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(gameFolder / u8"그림"))
            names.push_back(e.path().filename().string());
        return names;
    }

    void expectReplaced(const std::string& content)
    {
        for (const auto& box : boxes)
            ADD_FAILURE() << plat::cp949ToUtf8(box.text);
        EXPECT_EQ(read(gameFolder / u8"그림" / u8"배경.IMG"), content);
        EXPECT_EQ(pictureFolder(), std::vector<std::string>{"배경.IMG"}) << "replaced, not doubled";
        EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
        EXPECT_EQ(versionInProfile(), kVersion);
    }
};

TEST_F(KoreanNameUpgrade, OverThePortalConnectionTheInstalledFileIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE(installTheGame());
    peer::UpgradeSetOptions set;
    set.files = {file(plat::cp949("그림\\배경.img"), "upgraded")};
    startUpgrade(set, -1);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    EXPECT_EQ(dlg->gamePath, gameFolder.string());
    expectReplaced("upgraded");
}

TEST_F(KoreanNameUpgrade, FromTheDownloadServerTheInstalledFileIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE(installTheGame());
    ASSERT_TRUE(startFtp());
    const std::string content = noise(5000, 9);
    peer::UpgradeSetFile f = file(plat::cp949("그림\\배경.img"), content);
    // The download server keeps the name in code page 949, in upper case.
    write(ftpRoot / ("UPGRADE/" + plat::cp949("그림/배경.IMG")), content);
    f.bytes.clear();
    f.announcedSize = static_cast<uint32_t>(content.size());
    startUpgrade(ftpSet({f}), -1);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 0u) << "nothing over the portal connection";
    expectReplaced(content);
}

} // namespace
} // namespace launcher::testing
