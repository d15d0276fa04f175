// A run that ends before it has written anything settles before the box
// that says so: its package goes and the install lock is let go (the
// program's runSettled), so that a launcher started while the person reads
// "설치 취소" is not told an installation runs.
#include "setup/install/tests/installer_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;
using test::InstallerFixture;

class SetupEndingBoxes : public InstallerFixture {};

TEST_F(SetupEndingBoxes, ComeAfterTheRunHasSettled)
{
    const std::string product = "포커 설치 프로그램";
    const struct Case {
        const char* what;
        uint32_t installed;  // 0: none
        std::string setup;   // [Main] Name=포커 and the rest
        std::optional<plat::DriveKind> disk;
        std::vector<std::string> captions;  // the boxes, in order; the last ends the run
    } cases[] = {
        {"the same version, not overwritten", 100, "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\nValue=100\n",
         std::nullopt, {product, "설치 취소"}},
        {"an installed version required", 0, "[Version]\nMode=1\nVersion Path=HKEY_CURRENT_USER\\Software\\Game\\Version\nValue=100\n",
         std::nullopt, {product}},
        {"an unknown version root", 0, "[Version]\nMode=0\nVersion Path=hkey_nowhere\\Software\\Game\\Version\n",
         std::nullopt, {product}},
        {"a folder on no fixed disk, no other to choose", 0, "Change Path=0\n", plat::DriveKind::network,
         {"공지", "설치 취소"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::TempHome fresh;
        services.registry = plat::RegistryStore::currentUser();
        if (c.installed != 0) {
            auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, "Software\\Game");
            ASSERT_TRUE(key);
            ASSERT_TRUE(key->setDword("Version", c.installed));
        }
        disk = plat::FileSystemSpace{uint64_t(1) << 40, c.disk.value_or(plat::DriveKind::fixed)};
        writeSetup("[Main]\nName=포커\n" + c.setup);
        boxes.asked.clear();
        boxes.answers = {{product, plat::IDNO}};
        std::optional<size_t> settledAfterBoxes;
        bool packageLeftFirst = false;
        services.doneWithPackage = [&](const std::vector<fs::path>&) { packageLeftFirst = !settledAfterBoxes; };
        services.runSettled = [&] { settledAfterBoxes = boxes.asked.size(); };
        ui.reset();
        ranSteps.clear();
        EXPECT_NE(run(), -999) << "the run ended";
        EXPECT_EQ(boxes.captions(), c.captions);
        EXPECT_EQ(settledAfterBoxes, c.captions.size() - 1) << "settled before the last box, after the others";
        EXPECT_TRUE(packageLeftFirst) << "the package goes before the lock";
    }
}

} // namespace
} // namespace setup
