#pragma once
// The widget gallery: every 2D widget of the framework drawn once onto one
// screen-sized back buffer with the assets of a program folder, each with a
// small caption, and written as a PNG file for people to look at.
#include "tools/widget_gallery/gallery_layout.h"

#include <filesystem>
#include <string>

namespace widget_gallery {

struct GalleryResult {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Loads and draws with the program folder as the current folder (as the
// program runs), puts the earlier current folder back and writes the PNG.
// A file that cannot be loaded, a widget that cannot be set up, a message box
// the framework raised or a sprite debug file left behind (a frame index
// beyond a set) is an error; the PNG is not written then.
GalleryResult renderGallery(const std::filesystem::path& programFolder, const std::filesystem::path& png,
                            const GalleryPlaces& places = galleryPlaces);

} // namespace widget_gallery
