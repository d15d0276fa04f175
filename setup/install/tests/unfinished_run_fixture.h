#pragma once
// An installation over an earlier one, for runs that do not finish: a run
// that does not finish puts the game's registry values back as they
// were before it, so the launcher never takes a half-installed game for an
// installed and current one.
#include "platform/registry/undo_journal.h"
#include "setup/install/tests/installer_fixture.h"
#include "platform/testing/store_faults.h"

namespace setup::test {

class UnfinishedRunFixture : public InstallerFixture {
protected:
    static constexpr const char* gameKey = "Software\\Drosk\\Pellora\\POKER";

    void SetUp() override
    {
        InstallerFixture::SetUp();
        fs::create_directories(target);
        for (const char* name : {"1.txt", "2.txt", "3.txt"})
            put(name, name);
        writeList({"1.txt", "2.txt", "3.txt"});
        writeSetup("[Main]\nName=포커\nChange Path=0\n"
                   "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                   "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
                   "[Main Registry]\nCount=2\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                   "2=HKEY_CURRENT_USER\\software\\drosk\\pellora\\poker\n"
                   "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=4\n"
                   "1=Version,0,100\n2=Path,1,%EXEPATH%\n3=Exec,1,poker\n4=Stamp,2,0A0B\n"
                   "[HKEY_CURRENT_USER\\software\\drosk\\pellora\\poker]\nCount=1\n1=Version,0,101\n");
    }
    // An earlier installation: version 90 in /old, without Exec or Stamp.
    void earlierInstallation()
    {
        auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, gameKey);
        ASSERT_TRUE(key);
        key->setDword("Version", 90);
        key->setString("Path", "/old");
        key->setString("Other", "kept");
    }
    std::optional<plat::RegValue> value(const char* name) const
    {
        return services.registry.queryValue(plat::RegRoot::CurrentUser, gameKey, name);
    }
    void expectTheEarlierInstallation() const
    {
        EXPECT_EQ(value("Version"), (plat::RegValue{"Version", plat::REG_DWORD, plat::regDwordData(90)}));
        EXPECT_EQ(value("Path"), (plat::RegValue{"Path", plat::REG_SZ, plat::regSzData("/old")}));
        EXPECT_FALSE(value("Exec"));
        EXPECT_FALSE(value("Stamp"));
        EXPECT_FALSE(value("InstallFolder"));
    }
    void breakStoreWrites() const { plat::test::breakStoreWrites(services.registry.folder()); }
    void mendStoreWrites() const { plat::test::mendStoreWrites(services.registry.folder()); }
    int journals() const { return plat::test::journalsIn(services.registry.folder()); }
    // The next start of a program of the suite, once this one has ended.
    void nextStart()
    {
        installer.reset();
        plat::replayAbandonedRuns(services.registry);
    }
};

} // namespace setup::test
