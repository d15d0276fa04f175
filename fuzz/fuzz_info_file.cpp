// The billiards client's info file: any text must give tables within the
// counts that name textures, or be refused as incomplete.
#include "billiards/assets/info_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    billiards::InfoTables tables;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (billiards::parseInfoText(text, tables) != billiards::InfoResult::Read) {
        return 0;
    }
    auto check = [](int32_t count, const std::vector<uint8_t>& meshes) {
        if (count < 0 || count > billiards::infoMaxCount || meshes.size() > size_t(billiards::infoMaxCount)) {
            std::abort();
        }
        for (uint8_t t : meshes) {
            if (t >= count && t != billiards::infoNoTexture) {
                std::abort();
            }
        }
    };
    check(tables.tableTextureCount, tables.tableMeshTextures);
    check(tables.wallTextureCount, tables.wallMeshTextures);
    return 0;
}
