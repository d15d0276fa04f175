#pragma once
// The billiards client's painted widgets, score panel and dialogs drawn with
// the placeholder set and written as PNG files, for people to look at: the
// waiting room's widgets on one screen, the table's chat and message boxes,
// the score panel of every game type before and during a game, and each
// dialog.
#include <string>
#include <vector>

namespace billiards_gallery {

struct GalleryResult {
    std::vector<std::string> written;  // the PNG files, full paths
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads the pictures from `programFolder` (the placeholder set) and writes
// the PNG files into `outFolder`.
GalleryResult renderBilliardsGallery(const std::string& programFolder, const std::string& outFolder);

} // namespace billiards_gallery
