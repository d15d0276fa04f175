// mkbilliards <program-folder>: writes the billiards client's placeholder
// pictures, textures, models, info files and sounds into its folder.
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/billiards_generator.h"

#include <cstdio>
#include <exception>

// Returns 2 for a wrong argument count, 1 when a file could not be written or an exception ended
// the run, and 0 only when no file failed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkbilliards <program-folder>\n");
        return 2;
    }
    try {
        mkassets::ensureGuiApplication();
        const std::filesystem::path folder(argv[1]);
        const std::vector<mkbilliards::WrittenFile> files = mkbilliards::generateBilliardsAssets(folder);
        std::size_t failed = 0;
        // Each failure is named on its own line and the loop goes on, so one run reports them all.
        // With 3 failures among 100 files the summary counts 97 and the exit status is 1.
        for (const mkbilliards::WrittenFile& f : files) {
            if (!f.ok) {
                std::fprintf(stderr, "mkbilliards: cannot write %s\n", (folder / f.name).string().c_str());
                ++failed;
            }
        }
        std::printf("mkbilliards: %zu files into %s\n", files.size() - failed, folder.string().c_str());
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkbilliards: %s\n", e.what());
        return 1;
    }
}
