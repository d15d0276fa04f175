/*
 * Writes settings through a profile and reads them back through a separately opened store, to pin
 * where a section and an entry land in the current user's root. It then swaps the stored types
 * behind the profile's back and asks the same profile again.
 */
#include "platform/registry/registry_profile.h"

#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(RegistryProfile, SectionsAreKeysUnderTheCompanyAndApplication)
{
    test::TempHome home;
    RegistryProfile profile(RegistryStore::currentUser(), "Drosk", "Pellora");
    EXPECT_EQ(profile.getString("POKER", "Exec", "POKER.exe"), "POKER.exe") << "missing: the default";
    EXPECT_EQ(profile.getInt("POKER", "Version", 7), 7u);

    ASSERT_TRUE(profile.writeString("POKER", "Path", "/games/poker"));
    ASSERT_TRUE(profile.writeInt("POKER", "Version", 100));
    RegistryStore store = RegistryStore::currentUser();
    auto key = RegKey::open(store, RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Path"), "/games/poker");
    EXPECT_EQ(key->readDword("Version"), 100u);

    // A value of the other type reads as missing.
    ASSERT_TRUE(key->setString("Version", "100"));
    ASSERT_TRUE(key->setDword("Path", 1));
    // Version now holds the text "100", yet the answer is the default 0: text is not converted to
    // a number.
    EXPECT_EQ(profile.getInt("poker", "version", 0), 0u);
    EXPECT_EQ(profile.getString("poker", "path", "none"), "none");
}

} // namespace
} // namespace plat
