/*
 * Draws one sprite frame or one picture into a display made to its size and saves it as a PNG. The
 * entry point at the end chooses the viewer by file extension and owns the pool and the display.
 * Both viewers load, check the index, size the display, draw, and finish in the same save step,
 * which reads the current draw target and so needs a successful displayInit first.
 */
#include "tools/sprview/asset_view.h"

#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "platform/files/paths.h"
#include "platform/surface/surface.h"

#include <algorithm>
#include <filesystem>

namespace sprview {
namespace {

bool endsWith(const std::string& s, const char* tail)
{
    // Only the end of s is lowered, so tail must be given in lower case; A.SPR then matches .spr.
    std::string t(tail);
    if (s.size() < t.size())
        return false;
    std::string end = s.substr(s.size() - t.size());
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return end == t;
}

// A pool that holds the whole file with room to spare, or none.
bool makePool(fw2d::WorkPool& pool, const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(plat::resolvePath(path), ec);
    // The 64 MiB limit also keeps the size plus the extra 1 MiB well within 32 bits.
    if (ec || size > (64u << 20))
        return false;
    return fw2d::poolCreate(pool, static_cast<uint32_t>(size) + (1u << 20)) == 1;
}

// Rounds up, with 4 as the least: 5 gives 8, 8 stays 8, and 0 gives 4.
int32_t multipleOf4(int32_t n) { return std::max<int32_t>(4, (n + 3) / 4 * 4); }

ViewOutcome save(int32_t width, int32_t height, const std::string& pngPath)
{
    const fw2d::DrawTarget& t = fw2d::drawTarget();
    // The view has the picture's own width but the target's pitch, so the columns added by
    // rounding are left out of the PNG.
    plat::SurfaceView view{t.pixels, width, height, t.pitch};
    if (!plat::savePng(view, pngPath))
        return {ViewResult::CannotWrite, width, height};
    return {ViewResult::Written, width, height};
}

ViewOutcome viewSprite(const std::string& path, int index, const std::string& pngPath, fw2d::WorkPool& pool)
{
    fw2d::SpriteSet set;
    if (fw2d::spriteSetLoad(set, path.c_str(), pool) != 1)
        return {};
    // The blitters log an index past the set to a debug file; refuse it here instead.
    const uint16_t* words = fw2d::spriteFrameWords(set, index);
    if (index < 0 || !words)
        return {ViewResult::BadIndex};
    // The size words are read as signed, and a size of zero or less becomes one pixel, so the
    // display always has an area.
    const int32_t width = std::max<int32_t>(1, int16_t(words[0]));
    const int32_t height = std::max<int32_t>(1, int16_t(words[1]));
    if (fw2d::displayInit(0, multipleOf4(width), height, 0) != 1)
        return {ViewResult::CannotWrite};
    fw2d::fillRect16(0, 0, multipleOf4(width), height, viewBackground);
    // Drawing at the frame's own offsets cancels them, which puts its top-left corner at (0, 0).
    fw2d::spriteDraw(set, int16_t(words[2]), int16_t(words[3]), index);
    return save(width, height, pngPath);
}

ViewOutcome viewImage(const std::string& path, int index, const std::string& pngPath, fw2d::WorkPool& pool)
{
    fw2d::BoardImage image;
    if (index < 0 || fw2d::imageLoad(image, path.c_str(), index, &pool) != 1) {
        // Picture 0 is tried to tell the two failures apart: if it loads, the file is good and the
        // index was wrong. The reset gives this attempt the whole pool.
        fw2d::poolReset(pool);
        fw2d::BoardImage first;
        const bool loads = fw2d::imageLoad(first, path.c_str(), 0, &pool) == 1;
        return {loads ? ViewResult::BadIndex : ViewResult::CannotLoad};
    }
    if (image.width <= 0 || image.height <= 0 || fw2d::displayInit(0, multipleOf4(image.width), image.height, 0) != 1)
        return {ViewResult::CannotWrite};
    fw2d::imageBlit(image);
    return save(image.width, image.height, pngPath);
}

} // namespace

ViewOutcome renderAssetToPng(const std::string& assetPath, int index, const std::string& pngPath)
{
    const bool sprite = endsWith(assetPath, ".spr");
    if (!sprite && !endsWith(assetPath, ".img"))
        return {};
    fw2d::WorkPool pool;
    if (!makePool(pool, assetPath))
        return {};
    fw2d::ScopedDisplay display;
    ViewOutcome out = sprite ? viewSprite(assetPath, index, pngPath, pool) : viewImage(assetPath, index, pngPath, pool);
    fw2d::poolFree(pool);
    return out;
}

} // namespace sprview
