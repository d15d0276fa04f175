#pragma once
// From painted pictures to the file pixels: 5-6-5 words, and for sprite
// frames which pixels are covered (alpha at least half).
#include "platform/assetio/asset_writers.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace mkassets {

assets::SpriteFrameImage toSpriteFrame(const QImage& picture, int hotX, int hotY);

std::vector<uint16_t> toPixels565(const QImage& picture);

} // namespace mkassets
