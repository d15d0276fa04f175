/*
 * Checks the parsing of user-dirs text on a fixed string, then the folder functions against a
 * temporary home. The second test changes the environment and the file step by step, and each call
 * must reflect the state at that moment.
 */
#include "platform/files/xdg_folders.h"

#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

TEST(XdgFolders, UserDirsValuesExpandHomeAndKeepAbsolutePaths)
{
    const std::string text =
        "# written by the desktop\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_MUSIC_DIR=\"/srv/music\"\n"
        "XDG_PUBLIC_DIR=\"$HOME/\"\n"
        "  XDG_VIDEOS_DIR=\"$HOME/My \\\"Films\\\"\"  \r\n"
        "XDG_TEMPLATES_DIR=\"relative/path\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n";
    const std::filesystem::path home = "/home/u";
    struct Case { const char* name; std::optional<std::filesystem::path> path; };
    // The home folder written with a bare slash comes back without it, and $HOMEWORK must not
    // count as $HOME followed by text. XDG_DESKTOP is only the beginning of a name in the text, so
    // it finds nothing.
    for (const Case& c : {Case{"XDG_DESKTOP_DIR", "/home/u/Desktop"}, Case{"XDG_MUSIC_DIR", "/srv/music"},
                          Case{"XDG_PUBLIC_DIR", "/home/u"}, Case{"XDG_VIDEOS_DIR", "/home/u/My \"Films\""},
                          Case{"XDG_TEMPLATES_DIR", std::nullopt}, Case{"XDG_DOWNLOAD_DIR", std::nullopt},
                          Case{"XDG_PICTURES_DIR", std::nullopt}, Case{"XDG_DESKTOP", std::nullopt}})
        EXPECT_EQ(userDirsValue(text, c.name, home), c.path) << c.name;
}

TEST(XdgFolders, FoldersFollowTheEnvironmentWithTheirDefaults)
{
    test::TempHome home;
    EXPECT_EQ(desktopFolder(), home.path() / "Desktop") << "no user-dirs.dirs";
    EXPECT_EQ(applicationsFolder(), home.dataHome() / "applications");
    EXPECT_EQ(suiteConfigFolder().parent_path(), home.configHome());

    // Until here the fallback was tested; from now on the file's entry must win over it.
    std::filesystem::create_directories(home.configHome());
    std::ofstream(home.configHome() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(desktopFolder(), home.path() / "Schreibtisch");

    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(configHome(), home.path() / ".config");
    EXPECT_EQ(dataHome(), home.path() / ".local" / "share");
}

} // namespace
} // namespace plat
