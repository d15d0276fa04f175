/*
 * Builds sprite, image and wave files as byte vectors in memory, with a separate helper to put
 * such bytes on disk. Sprites go through two stages: each frame becomes a list of 16-bit words
 * with its transparent pixels left out, then the frames are joined behind a table of offsets.
 * Multi-byte fields are appended in little-endian order, and padding brings the headers to their
 * fixed sizes.
 */
#include "platform/assetio/asset_writers.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/little_endian.h"

#include <filesystem>
#include <fstream>

namespace assets {
namespace {

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

// Needs width * height entries in both pixels and covered. After four header words, each row is a
// run count followed by its runs, each a start column, a length and the pixels. A row of five with
// columns 1, 2 and 4 covered gives 2, then 1, 2, p1, p2, then 4, 1, p4. A fully transparent row is
// a single 0.
std::vector<uint16_t> encodeSpriteFrame(const SpriteFrameImage& f)
{
    std::vector<uint16_t> words = {static_cast<uint16_t>(f.width), static_cast<uint16_t>(f.height),
                                   static_cast<uint16_t>(f.hotX), static_cast<uint16_t>(f.hotY)};
    for (int y = 0; y < f.height; ++y) {
        // Runs are gathered apart because their count must stand before them and is known only at
        // the end of the row.
        std::vector<uint16_t> runs;
        uint16_t count = 0;
        int x = 0;
        while (x < f.width) {
            if (!f.covered[size_t(y) * f.width + x]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < f.width && f.covered[size_t(y) * f.width + x])
                ++x;
            runs.push_back(static_cast<uint16_t>(start));
            runs.push_back(static_cast<uint16_t>(x - start));
            for (int i = start; i < x; ++i)
                runs.push_back(f.pixels[size_t(y) * f.width + i]);
            ++count;
        }
        words.push_back(count);
        words.insert(words.end(), runs.begin(), runs.end());
    }
    return words;
}

std::vector<uint8_t> encodeBlockSprite(int count, int width, int height, uint16_t firstColour)
{
    std::vector<SpriteFrameImage> frames;
    // A negative count would turn into a huge size_t and make reserve throw; here it yields a file
    // without frames.
    frames.reserve(size_t(count > 0 ? count : 0));
    for (int f = 0; f < count; ++f) {
        SpriteFrameImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.set(x, y, uint16_t(firstColour + f));
        frames.push_back(std::move(image));
    }
    return encodeSprite(frames);
}

std::vector<uint8_t> encodeSprite(const std::vector<SpriteFrameImage>& frames, uint8_t kind)
{
    std::vector<uint16_t> data;
    std::vector<uint32_t> offsets;
    for (const SpriteFrameImage& f : frames) {
        // Offsets count 16-bit words from the start of the data block, not bytes. Two solid 1 x 1
        // frames take 8 words each, which gives the offsets 0, 8 and 16.
        offsets.push_back(static_cast<uint32_t>(data.size()));
        std::vector<uint16_t> words = encodeSpriteFrame(f);
        data.insert(data.end(), words.begin(), words.end());
    }
    // One entry more than there are frames: the end of the last frame, so each frame's length is
    // the difference of two neighbours.
    offsets.push_back(static_cast<uint32_t>(data.size()));

    std::vector<uint8_t> out(43, 0);  // a title no reader looks at
    const std::string title = "2D sprite";
    out.assign(title.begin(), title.end());
    // Zero padding puts the kind at byte 43, the frame count at 44 and the offset table at 46,
    // whatever the title's length.
    out.resize(43, 0);
    out.push_back(kind);
    plat::appendLe16(out, static_cast<uint32_t>(frames.size()));
    for (uint32_t o : offsets)
        plat::appendLe32(out, o);
    for (uint16_t w : data)
        plat::appendLe16(out, w);
    return out;
}

std::vector<uint8_t> encodeImage(int width, int height, uint32_t format,
                                 const std::vector<std::vector<uint16_t>>& images, uint32_t field52)
{
    const std::string title = "2D image";
    std::vector<uint8_t> out(title.begin(), title.end());
    // g++ 12's false alarm on growing a vector of bytes (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Warray-bounds")
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wstringop-overread")
    out.resize(48, 0);
    SUITE_GCC_FALSE_ALARM_END
    SUITE_GCC_FALSE_ALARM_END
    plat::appendLe32(out, 0);  // read and ignored
    // Lands at byte 52: the title area fills 48 bytes and the ignored word four more.
    plat::appendLe32(out, field52);
    plat::appendLe32(out, format);
    plat::appendLe32(out, static_cast<uint32_t>(images.size()));
    plat::appendLe32(out, static_cast<uint32_t>(width));
    plat::appendLe32(out, static_cast<uint32_t>(height));
    // The fields end at byte 72; zeros fill the rest so that the pixels start at byte 136.
    out.resize(136, 0);
    // Every picture takes exactly width * height pixels: a short one is filled up with 0, and
    // surplus pixels are dropped.
    for (const auto& image : images)
        for (size_t i = 0; i < size_t(width) * height; ++i)
            plat::appendLe16(out, i < image.size() ? image[i] : 0);
    return out;
}

std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8, plus the
    // samples.
    plat::appendLe32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    plat::appendLe32(out, 16);
    plat::appendLe16(out, 1);  // PCM
    plat::appendLe16(out, static_cast<uint32_t>(channels));
    plat::appendLe32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame: stereo at 22050 Hz gives 88200 and 4.
    plat::appendLe32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    plat::appendLe16(out, static_cast<uint32_t>(channels * 2));
    plat::appendLe16(out, 16);
    putTag(out, "data");
    plat::appendLe32(out, dataBytes);
    for (int16_t s : samples)
        plat::appendLe16(out, static_cast<uint16_t>(s));
    return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The error code is not examined: if the folder could not be made, opening the file fails and
    // the result is false.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace assets
