#include "billiards/assets/info_file.h"

#include "platform/files/paths.h"

#include <fstream>

namespace billiards {

namespace {

// A cursor over the file's text.
class InfoText {
public:
    explicit InfoText(std::string_view text) : text_(text) {}

    // The digits before the next ';', other characters skipped; false when
    // the text ends first.
    bool token(int64_t& value)
    {
        value = 0;
        while (at_ < text_.size() && text_[at_] != ';') {
            const char c = text_[at_++];
            if (c >= '0' && c <= '9' && value < 1000000) {
                value = value * 10 + (c - '0');
            }
        }
        if (at_ >= text_.size()) {
            return false;
        }
        ++at_;
        return true;
    }

    // A value: its leading digits, up to the ',' after it (or the end of the
    // text for the file's last value); false when no value starts.
    bool value(int64_t& v, bool lastOfFile)
    {
        v = 0;
        if (at_ >= text_.size()) {
            return false;
        }
        bool digits = true;
        while (at_ < text_.size() && text_[at_] != ',') {
            const char c = text_[at_++];
            if (digits && c >= '0' && c <= '9') {
                if (v < 1000000) {
                    v = v * 10 + (c - '0');
                }
            } else {
                digits = false;
            }
        }
        if (at_ < text_.size()) {
            ++at_;  // the ','
            return true;
        }
        return lastOfFile;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool section(InfoText& text, int32_t& textureCount, std::vector<uint8_t>& meshTextures, bool last)
{
    int64_t textures = 0, n = 0;
    if (!text.token(textures) || !text.token(n)) {
        return false;
    }
    if (textures > infoMaxCount || n > infoMaxCount) {
        return false;
    }
    textureCount = int32_t(textures);
    meshTextures.assign(std::size_t(n), infoNoTexture);
    for (int64_t i = 0; i < n; ++i) {
        int64_t v = 0;
        if (!text.value(v, last && i == n - 1)) {
            return false;
        }
        // An index that names no texture leaves the mesh untextured.
        meshTextures[std::size_t(i)] = v < textures ? uint8_t(v) : infoNoTexture;
    }
    return true;
}

} // namespace

InfoResult parseInfoText(std::string_view text, InfoTables& tables)
{
    tables = InfoTables{};
    InfoText cursor(text);
    if (!section(cursor, tables.tableTextureCount, tables.tableMeshTextures, false) ||
        !section(cursor, tables.wallTextureCount, tables.wallMeshTextures, true)) {
        return InfoResult::Incomplete;
    }
    return InfoResult::Read;
}

InfoResult readInfoFile(int32_t tnVariant, InfoTables& tables)
{
    tables = InfoTables{};
    std::ifstream in(plat::resolvePath(infoFileName(tnVariant)), std::ios::binary);
    if (!in) {
        return InfoResult::Missing;
    }
    std::string text(infoMaxFileSize + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > infoMaxFileSize) {
        return InfoResult::Incomplete;
    }
    return parseInfoText(text, tables);
}

} // namespace billiards
