// mkassets <program> <program-folder>: writes the placeholder sprites, board
// images and sounds of the named 2D program into its folder (Sprite/, Image/,
// Sound/) and the avatar parts into the sibling VelkorCharacter folder, with
// a manifest.
#include "platform/assetio/asset_writers.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkassets <program> <program-folder>; programs:");
        for (const std::string& name : mkassets::programNames())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        const std::vector<mkassets::Asset> catalogue = mkassets::programAssets(argv[1]);
        mkassets::ensureGuiApplication();
        const std::filesystem::path folder(argv[2]);
        const mkassets::GenerationResult result = mkassets::generateAssets(folder, catalogue);
        const std::string manifest = mkassets::manifestText(catalogue, result);
        const std::filesystem::path manifestPath = folder / mkassets::manifestFileName;
        assets::writeBytes(manifestPath.string(), std::vector<uint8_t>(manifest.begin(), manifest.end()));
        size_t failed = 0;
        for (const mkassets::WrittenFile& f : result.files)
            if (!f.ok) {
                std::fprintf(stderr, "mkassets: cannot write %s\n", f.path.string().c_str());
                ++failed;
            }
        std::printf("mkassets: %zu files into %s (manifest %s)\n", result.files.size() - failed, folder.string().c_str(),
                    manifestPath.string().c_str());
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkassets: %s\n", e.what());
        return 1;
    }
}
