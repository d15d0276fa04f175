#pragma once
// Writes the billiards placeholder set into the program's folder: pictures
// (.pvk), textures (.bmp), the table and room models (.tdf), the info files
// and the sounds, and a manifest listing them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace mkbilliards {

struct WrittenFile {
    std::string name;
    std::size_t bytes = 0;
    bool ok = false;
};

std::vector<WrittenFile> generateBilliardsAssets(const std::filesystem::path& folder);

inline constexpr const char* manifestFileName = "mkbilliards-manifest.txt";

} // namespace mkbilliards
