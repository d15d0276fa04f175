#pragma once
// A program folder filled once per test program with the whole placeholder
// set, under a fresh temporary directory, for the tests that read files back.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace mkassets::testing {

struct GeneratedFolder {
    std::filesystem::path root;     // the temporary directory, removed at exit
    std::filesystem::path program;  // root / "games" / "poker"
    std::vector<Asset> catalogue;
    GenerationResult result;

    GeneratedFolder()
    {
        ensureGuiApplication();
        root = std::filesystem::temp_directory_path() / ("mkassets-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        program = root / "games" / "poker";
        catalogue = programAssets("poker");
        result = generateAssets(program, catalogue);
    }
    ~GeneratedFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

inline const GeneratedFolder& generatedFolder()
{
    static const GeneratedFolder folder;
    return folder;
}

inline std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const Asset* findAsset(const std::vector<Asset>& catalogue, const std::string& path)
{
    for (const Asset& a : catalogue)
        if (a.path == path)
            return &a;
    return nullptr;
}

inline uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

} // namespace mkassets::testing
