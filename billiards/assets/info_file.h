#pragma once
// The info file ("Info.inf", "Info_tn.inf" for the alternate assets): for
// the table model and then the wall model, the number of textures and the
// texture of each mesh. Each section is a number token ended by ';' (other
// characters before it are skipped), a count token n ended by ';', then n
// values each ended by ',' (the file's very last value may end with the file).
#include <cstdint>
#include <string_view>
#include <vector>

namespace billiards {

struct InfoTables {
    int32_t tableTextureCount = 0;
    std::vector<uint8_t> tableMeshTextures;  // per mesh of the table model
    int32_t wallTextureCount = 0;
    std::vector<uint8_t> wallMeshTextures;   // per mesh of the wall model
};

// Texture names are defined for indexes below 100.
constexpr int32_t infoMaxCount = 99;
// A mesh texture index that names no texture (the mesh is drawn without one).
constexpr uint8_t infoNoTexture = 0xFF;
// The longest info file read.
constexpr std::size_t infoMaxFileSize = 64 * 1024;

enum class InfoResult {
    Read,        // both sections read
    Missing,     // no such file ("Info파일 로드 실패")
    Incomplete,  // the file ends early or a count is out of range
};

// Reads "Info_tn.inf" when tnVariant, else "Info.inf" (program folder, any case).
InfoResult readInfoFile(int32_t tnVariant, InfoTables& tables);
// The same over the file's text.
InfoResult parseInfoText(std::string_view text, InfoTables& tables);

// The file's name for the asset set.
inline const char* infoFileName(int32_t tnVariant) { return tnVariant ? "Info_tn.inf" : "Info.inf"; }

} // namespace billiards
