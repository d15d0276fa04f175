/*
 * Renders the catalogue's pictures, textures and sounds in memory, encodes them along with the
 * models and info files, and writes the results into one folder. A local lambda does the writing
 * and appends name, size and outcome to a shared list, from which the manifest is built and which
 * is then returned. A failed write is recorded and the run goes on.
 */
#include "tools/mkbilliards/billiards_generator.h"

#include "platform/assetio/asset_writers.h"
#include "platform/assetio/billiards_writers.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/tone_synth.h"
#include "tools/mkbilliards/billiards_catalogue.h"
#include "tools/mkbilliards/billiards_painting.h"
#include "tools/mkbilliards/table_models.h"

namespace mkbilliards {

std::vector<WrittenFile> generateBilliardsAssets(const std::filesystem::path& folder)
{
    std::vector<WrittenFile> written;
    // The recorded size is that of the encoded data, even when the write fails, so only ok tells
    // whether it succeeded.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        written.push_back({name, bytes.size(), assets::writeBytes((folder / name).string(), bytes)});
    };
    for (const PictureSpec& picture : billiardsPictures()) {
        const Pixels p = paintPicture(picture);
        write(picture.file, assets::encodePvk(p.width, p.height, p.rgb));
    }
    for (const TextureSpec& texture : billiardsTextures()) {
        const Pixels p = paintTexture(texture);
        write(texture.file, assets::encodeBmp(p.width, p.height, p.rgb));
    }
    const std::vector<assets::TdfMesh> table = tableMeshes(), walls = wallMeshes();
    write("carom.tdf", assets::encodeTdf(uint32_t(table.size()), table));
    write("wall.tdf", assets::encodeTdf(uint32_t(walls.size()), walls));
    // Both wall files get identical bytes, as do both info files below.
    write("wall_tn.tdf", assets::encodeTdf(uint32_t(walls.size()), walls));
    const ModelTextures t = modelTextures();
    const std::string info = assets::encodeInfoFile(t.tableTextureCount, t.tableMeshTextures, t.wallTextureCount,
                                                    t.wallMeshTextures);
    write("Info.inf", std::vector<uint8_t>(info.begin(), info.end()));
    write("Info_tn.inf", std::vector<uint8_t>(info.begin(), info.end()));
    for (const SoundSpec& sound : billiardsSounds()) {
        const std::vector<int16_t> samples =
            mkassets::synthesiseTone(sound.toneHz, sound.toneMs, mkassets::soundSampleRate);
        write(sound.file, assets::encodeWave(samples, 1, mkassets::soundSampleRate));
    }

    // Built before the manifest is written, so it has no line for itself, although the returned
    // list ends with its entry.
    std::string manifest;
    for (const WrittenFile& f : written) {
        manifest += f.name + " " + std::to_string(f.bytes) + (f.ok ? "" : " FAILED") + "\n";
    }
    write(manifestFileName, std::vector<uint8_t>(manifest.begin(), manifest.end()));
    return written;
}

} // namespace mkbilliards
