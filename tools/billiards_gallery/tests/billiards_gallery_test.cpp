// The gallery over a freshly generated placeholder set: every picture is
// there and every PNG is written.
#include "tools/billiards_gallery/billiards_gallery.h"
#include "platform/window/window.h"
#include "tools/mkbilliards/billiards_generator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace billiards_gallery {
namespace {

TEST(BilliardsGallery, DrawsEveryWidgetAndDialogWithThePlaceholderSet)
{
    const auto base = std::filesystem::temp_directory_path() / ("billiards_gallery_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    ASSERT_TRUE(plat::applicationInit());
    mkbilliards::generateBilliardsAssets(base / "game");
    const GalleryResult result = renderBilliardsGallery((base / "game").string(), (base / "png").string());
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.written.size(), 11u);
    for (const std::string& file : result.written)
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    std::filesystem::remove_all(base);
}

} // namespace
} // namespace billiards_gallery
