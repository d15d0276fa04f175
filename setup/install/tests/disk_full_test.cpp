// A disk that fills during the copy: every file after the first that met
// it would meet it too, so one box says so and the run ends as a failed
// one, its values back; a person is not made to answer a box per file
// left. After any other failed copy the next file follows, and its error
// has a box of its own the first time it strikes.
#include "setup/install/tests/unfinished_run_fixture.h"

#include "setup/install/ver_install.h"

#include <cerrno>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupDiskFull : public test::UnfinishedRunFixture {};

TEST_F(SetupDiskFull, ACopyThatMeetsAFullDiskShowsOneBoxAndFailsTheRun)
{
    const struct {
        const char* what;
        int error;
        std::vector<std::string> captions;  // the boxes, in order
    } cases[] = {
        {"no space left", ENOSPC, {"설치 오류"}},
        {"the user's quota spent", EDQUOT, {"설치 오류"}},
        {"an input/output error: one box for the five files it strikes, then the failure",
         EIO,
         {"오류", "설치 오류"}},
    };
    std::vector<std::string> listed;
    for (int i = 1; i <= 6; ++i) {
        listed.push_back("data\\" + std::to_string(i) + ".txt");
        put("data/" + std::to_string(i) + ".txt", "file");
    }
    writeList(listed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(services.registry.folder());
        fs::remove_all(target);
        fs::create_directories(target);
        earlierInstallation();
        ui.reset();
        boxes.asked.clear();
        // The first file goes in; every copy after it fails.
        int copies = 0;
        services.copyListedFile = [&](const fs::path& source, const fs::path& to, int& error, bool program,
                                      const BeforeNaming& naming) {
            if (++copies == 1)
                return copyFileReplacing(source, to, error, program, naming);
            error = c.error;
            return false;
        };

        EXPECT_EQ(run(), -1);
        EXPECT_EQ(boxes.captions(), c.captions);
        expectTheEarlierInstallation();
        EXPECT_EQ(journals(), 0);
        EXPECT_FALSE(fs::exists(target / "data")) << "the file copied and the folder made for it are taken back";
        if (c.error != EIO) {
            EXPECT_EQ(copies, 2) << "no copy after the full disk";
            const std::string said = boxes.textOf(0);
            EXPECT_NE(said.find("디스크"), std::string::npos) << said;
            EXPECT_NE(said.find("Games/Pellora"), std::string::npos) << "names the folder: " << said;
            EXPECT_NE(said.find("설치를 중단합니다."), std::string::npos) << said;
        }
    }
}

} // namespace
} // namespace setup
