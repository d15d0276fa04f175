// Which sets each 2D program's folder holds. A new program adds its row
// here and its room sets in a catalogue file of its own.
#include "tools/mkassets/asset_catalogue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace mkassets {

namespace {

struct ProgramCatalogue {
    const char* program;
    std::vector<Asset> (*ownAssets)();  // the program's own sets beside the framework's
};
std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// `own` replaces the rows of `all` that name the same file (the programs
// spell one file with different case), then follows them.
void overlay(std::vector<Asset>& all, const std::vector<Asset>& own)
{
    for (const Asset& mine : own) {
        const std::string key = lowerCase(mine.path);
        std::erase_if(all, [&](const Asset& a) { return lowerCase(a.path) == key; });
    }
    all.insert(all.end(), own.begin(), own.end());
}

// A program's own sets: its room's, and its screens' over them (the screens'
// room list sprite is the one the waiting room and the game lobby read).
std::vector<Asset> joined(std::vector<Asset> room, const std::vector<Asset>& screens)
{
    overlay(room, screens);
    return room;
}

std::vector<Asset> gostopAssets() { return joined(gostopRoomAssets(), goStopScreenAssets()); }
std::vector<Asset> beadfallAssets() { return joined(beadfallRoomAssets(), beadfallScreenAssets()); }
std::vector<Asset> hexaAssets() { return joined(hexaRoomAssets(), hexaScreenAssets()); }

const ProgramCatalogue programCatalogues[] = {
    {"poker", pokerRoomAssets},
    {"gostop", gostopAssets},
    {"beadfall", beadfallAssets},
    {"hexa", hexaAssets},
};

} // namespace

std::vector<std::string> programNames()
{
    std::vector<std::string> names;
    for (const ProgramCatalogue& c : programCatalogues)
        names.emplace_back(c.program);
    return names;
}

std::vector<Asset> programAssets(const std::string& program)
{
    for (const ProgramCatalogue& c : programCatalogues) {
        if (program != c.program)
            continue;
        std::vector<Asset> all = frameworkAssets();
        overlay(all, c.ownAssets());
        overlay(all, avatarAssets());
        return all;
    }
    throw std::invalid_argument("no placeholder set for the program '" + program + "'");
}

} // namespace mkassets
