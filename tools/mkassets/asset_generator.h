#pragma once
// Turns catalogue rows into file bytes and writes them into a program folder.
#include "tools/mkassets/asset_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mkassets {

// The file contents of one asset (.spr, .img or .wav layout).
std::vector<uint8_t> encodeAsset(const Asset& asset);

// Where an asset lands for a program folder: the folder joined with the
// asset's relative path, normalised (so "../VelkorCharacter" is a sibling).
std::filesystem::path assetFilePath(const std::filesystem::path& programFolder, const Asset& asset);

struct WrittenFile {
    std::filesystem::path path;
    std::size_t bytes = 0;
    bool ok = false;
};

// One entry per catalogue row, in catalogue order.
struct GenerationResult {
    std::vector<WrittenFile> files;
    bool ok() const
    {
        for (const WrittenFile& f : files)
            if (!f.ok)
                return false;
        return true;
    }
};

GenerationResult generateAssets(const std::filesystem::path& programFolder, const std::vector<Asset>& catalogue);

// One line per asset: relative path, type, frames or size, bytes written.
std::string manifestText(const std::vector<Asset>& catalogue, const GenerationResult& result);

// The manifest's file name inside the program folder.
inline constexpr const char* manifestFileName = "mkassets-manifest.txt";

// Qt's painting needs a GUI application object; makes one (offscreen unless
// a platform is chosen) when none exists. Safe to call more than once.
void ensureGuiApplication();

} // namespace mkassets
