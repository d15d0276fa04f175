// Sprite (.spr) and image (.img) files come from the programs' folders: any
// bytes must either load into frames and pictures that draw inside the
// target, or be refused. Each input is tried as both kinds of file.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Stage {
    fw2d::WorkPool pool;
    Stage()
    {
        if (!fw2d::displayInit(1, 64, 48, 3) || !fw2d::poolCreate(pool, 4u << 20))
            std::abort();
    }
};

void drawEveryFrame(const fw2d::SpriteSet& set)
{
    // Positions that put frames inside, across every edge and outside.
    static const int32_t places[][2] = {{0, 0}, {20, 15}, {-7, -3}, {60, 45}, {-40000, 5}, {5, 40000}};
    fw2d::spriteClipRect() = {5, 4, 50, 40};
    const int32_t frames = set.frameCount < 64 ? set.frameCount : 64;
    for (int32_t i = 0; i < frames; ++i) {
        if (set.offsets[i] > set.offsets[i + 1] || set.offsets[i + 1] > set.dataWords)
            std::abort();
        for (const auto& p : places) {
            fw2d::spriteDraw(set, p[0], p[1], i);
            fw2d::spriteDrawClipped(set, p[0], p[1], i);
        }
        fw2d::spriteDrawHalf(set, 10, 10, i);
        fw2d::spriteDrawBlend(set, 10, 10, i, i % fw2d::blendModeCount);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Stage stage;
    fw2d::poolReset(stage.pool);

    fw2d::SpriteSet set;
    if (fw2d::spriteSetLoadBytes(set, data, size, stage.pool))
        drawEveryFrame(set);

    fw2d::LoadedFrame frame;
    for (int32_t index : {0, 1, 7}) {
        if (fw2d::spriteLoadFrameBytes(frame, data, size, index, stage.pool) == fw2d::FrameLoadDone) {
            fw2d::frameClipRect() = {-10, -10, 100, 100};
            fw2d::loadedFrameDraw(frame, 30, 20);
            fw2d::loadedFrameDrawClipped(frame, -3, 47);
        }
    }

    fw2d::BoardImage image;
    for (int32_t index : {0, 1}) {
        if (fw2d::imageLoadBytes(image, data, size, index, &stage.pool)) {
            if (uint64_t(image.width) * uint64_t(image.height) > image.pixelCount)
                std::abort();
            fw2d::imageBlit(image);
        }
    }
    return 0;
}
