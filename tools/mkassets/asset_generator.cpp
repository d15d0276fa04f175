/*
 * Encodes each catalogue row in memory, writes it under the program folder and records the
 * outcome. Sprites and images go through the painters, so ensureGuiApplication has to run before
 * generateAssets; sounds are synthesised without it. manifestText then pairs rows with results by
 * position, so it must get the same catalogue that produced the result.
 */
#include "tools/mkassets/asset_generator.h"

#include "platform/assetio/asset_writers.h"
#include "tools/mkassets/painting.h"
#include "tools/mkassets/pixel_convert.h"
#include "tools/mkassets/tone_synth.h"

#include <QGuiApplication>

#include <sstream>

namespace mkassets {

std::vector<uint8_t> encodeAsset(const Asset& asset)
{
    switch (asset.type) {
    case AssetType::Sprite: {
        std::vector<assets::SpriteFrameImage> frames;
        frames.reserve(asset.frames.size());
        for (const FrameSpec& f : asset.frames)
            frames.push_back(toSpriteFrame(paintFrame(f), f.hotX, f.hotY));
        return assets::encodeSprite(frames);
    }
    case AssetType::Image:
        return assets::encodeImage(asset.width, asset.height, 0, {toPixels565(paintBoard(asset))});
    case AssetType::Sound:
        // One rate feeds both the synthesis and the encoder; if they differed, pitch and length
        // would shift on playback.
        return assets::encodeWave(synthesiseTone(asset.toneHz, asset.toneMs, soundSampleRate), 1, soundSampleRate);
    }
    return {};
}

std::filesystem::path assetFilePath(const std::filesystem::path& programFolder, const Asset& asset)
{
    // An absolute asset path would replace the program folder instead of extending it. The
    // normalising is purely textual and does not look at the disk.
    return (programFolder / std::filesystem::path(asset.path)).lexically_normal();
}

GenerationResult generateAssets(const std::filesystem::path& programFolder, const std::vector<Asset>& catalogue)
{
    GenerationResult result;
    for (const Asset& asset : catalogue) {
        const std::filesystem::path path = assetFilePath(programFolder, asset);
        const std::vector<uint8_t> bytes = encodeAsset(asset);
        // A failed write does not stop the loop, and its size is recorded all the same, so check
        // ok before trusting bytes.
        result.files.push_back({path, bytes.size(), assets::writeBytes(path.string(), bytes)});
    }
    return result;
}

std::string manifestText(const std::vector<Asset>& catalogue, const GenerationResult& result)
{
    std::ostringstream out;
    out << "# placeholder assets: path, type, contents, bytes\n";
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const Asset& a = catalogue[i];
        out << a.path << '\t';
        switch (a.type) {
        case AssetType::Sprite: out << "sprite\t" << a.frames.size() << " frames"; break;
        case AssetType::Image: out << "image\t" << a.width << 'x' << a.height; break;
        case AssetType::Sound: out << "sound\t" << a.toneHz << " Hz " << a.toneMs << " ms"; break;
        }
        if (i < result.files.size() && result.files[i].ok)
            out << '\t' << result.files[i].bytes << '\n';
        else
            out << "\tnot written\n";
    }
    return out.str();
}

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they need to live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "mkassets";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace mkassets
