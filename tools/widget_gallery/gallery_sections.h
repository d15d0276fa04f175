#pragma once
// The parts of the gallery, each setting up its widgets with the framework's
// own calls and drawing them inside the open drawing pass. Each returns an
// empty string, or what it could not load or set up.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "tools/widget_gallery/gallery_layout.h"
#include "platform/surface/text.h"

#include <string>

namespace widget_gallery {

struct GalleryFonts {
    plat::HFONT small = nullptr;   // captions, chat, lists and rooms (12 x 6)
    plat::HFONT bold = nullptr;    // section captions (12, bold)
    plat::HFONT popup = nullptr;   // popup text (16, bold)
};

struct GalleryContext {
    const GalleryPlaces& places;
    fw2d::WorkPool& pool;
    GalleryFonts fonts;
    fw2d::SpriteSet winButton;  // the scroll bars of every view
};

// A light caption at (x, y), UTF-8.
void drawCaption(const GalleryContext& g, int32_t x, int32_t y, const char* utf8);
// A section heading: bold, above the section.
void drawHeading(const GalleryContext& g, int32_t x, int32_t y, const char* utf8);

std::string drawPopupSection(GalleryContext& g);
std::string drawButtonSection(GalleryContext& g);
std::string drawScrollBarSection(GalleryContext& g);
std::string drawFillSection(GalleryContext& g);
std::string drawTextViewSection(GalleryContext& g);
std::string drawListViewSection(GalleryContext& g);
std::string drawRoomListSection(GalleryContext& g);
std::string drawPlayerSection(GalleryContext& g);

} // namespace widget_gallery
