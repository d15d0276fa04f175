#include "tools/widget_gallery/gallery_render.h"

#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_cache.h"
#include "framework2d/player/player_context.h"
#include "framework2d/player/player_record.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/surface.h"
#include "platform/surface/text.h"
#include "platform/window/input_state.h"
#include "tools/widget_gallery/gallery_sections.h"

#include <system_error>
#include <vector>

namespace widget_gallery {
namespace {

constexpr uint32_t mainPoolBytes = 8u << 20;
constexpr uint32_t avatarPoolBytes = 2u << 20;
constexpr const char* fontFace = "굴림체";
const char* const debugFiles[] = {"sprite01.txt", "sprite02.txt", "sprite03.txt"};

// Runs the drawing with the program folder as the current folder, as the
// program itself runs, and puts the earlier one back.
class FolderGuard {
public:
    FolderGuard(const std::filesystem::path& folder, std::error_code& ec)
        : earlier_(std::filesystem::current_path(ec))
    {
        if (!ec)
            std::filesystem::current_path(folder, ec);
    }
    ~FolderGuard()
    {
        std::error_code ec;
        if (!earlier_.empty())
            std::filesystem::current_path(earlier_, ec);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    std::filesystem::path earlier_;
};

// The framework reports missing files in message boxes; here they become
// the gallery's error instead of lines on standard error.
class BoxCatcher {
public:
    BoxCatcher()
        : earlier_(plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) {
              if (first_.empty())
                  first_ = plat::cp949ToUtf8(box.caption) + ": " + plat::cp949ToUtf8(box.text);
              return plat::IDOK;
          }))
    {
    }
    ~BoxCatcher() { plat::setMessageBoxHandler(std::move(earlier_)); }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;
    const std::string& first() const { return first_; }

private:
    std::string first_;
    plat::MessageBoxHandler earlier_;
};

// Pointer and widget state as a fresh program has them, so that a press one
// section made never reaches the next.
void freshInput()
{
    plat::inputState() = {};
    fw2d::widgetStateReset();
}

// Size of each debug file, or -1 when missing: a change after drawing means
// a frame index was beyond its set.
std::vector<long long> debugFileSizes()
{
    std::vector<long long> sizes;
    for (const char* name : debugFiles) {
        std::error_code ec;
        auto size = std::filesystem::file_size(name, ec);
        sizes.push_back(ec ? -1 : static_cast<long long>(size));
    }
    return sizes;
}

class Pools {
public:
    Pools()
    {
        fw2d::poolConstruct(main);
        fw2d::poolConstruct(avatar);
        ok_ = fw2d::poolCreate(main, mainPoolBytes) == 1 && fw2d::poolCreate(avatar, avatarPoolBytes) == 1;
    }
    ~Pools()
    {
        fw2d::poolFree(main);
        fw2d::poolFree(avatar);
    }
    Pools(const Pools&) = delete;
    Pools& operator=(const Pools&) = delete;
    bool ok() const { return ok_; }
    fw2d::WorkPool main;
    fw2d::WorkPool avatar;

private:
    bool ok_ = false;
};

std::string drawEverything(GalleryContext& g, const std::string& title)
{
    using Section = std::string (*)(GalleryContext&);
    const Section sections[] = {drawPopupSection,    drawButtonSection,   drawScrollBarSection, drawPlayerSection,
                                drawTextViewSection, drawListViewSection, drawRoomListSection,  drawFillSection};
    const GalleryPlaces& p = g.places;
    fw2d::fillRect16(0, 0, p.width - 1, p.height - 1, screenColour);
    fw2d::drawBegin();
    drawHeading(g, 8, 3, title.c_str());
    std::string error;
    for (Section section : sections) {
        freshInput();
        error = section(g);
        if (!error.empty())
            break;
    }
    fw2d::drawEnd();
    freshInput();
    return error;
}

} // namespace

GalleryResult renderGallery(const std::filesystem::path& programFolder, const std::filesystem::path& png,
                            const GalleryPlaces& places)
{
    GalleryResult result;
    std::error_code ec;
    // The output is named from the caller's folder, before the program folder becomes current.
    const std::filesystem::path out = std::filesystem::absolute(png, ec);
    if (ec || (out.has_parent_path() && (std::filesystem::create_directories(out.parent_path(), ec), ec))) {
        result.error = "cannot make the folder of " + png.string();
        return result;
    }
    FolderGuard folder(programFolder, ec);
    if (ec) {
        result.error = "cannot enter " + programFolder.string();
        return result;
    }
    BoxCatcher boxes;
    fw2d::ScopedDisplay display;
    fw2d::ScopedPlayerContext player;
    Pools pools;
    if (!pools.ok() || fw2d::displayInit(0, places.width, places.height, 0) != 1) {
        result.error = "no memory for the back buffer";
        return result;
    }
    plat::ScopedFont small(12, 6, 500, plat::cp949(fontFace));
    plat::ScopedFont bold(12, 0, 700, plat::cp949(fontFace));
    plat::ScopedFont popupFont(16, 0, 700, plat::cp949(fontFace));
    GalleryContext g{places, pools.main, {small, bold, popupFont}, {}};

    const std::vector<long long> debugBefore = debugFileSizes();
    // The badges and the default avatar come from the program folder, the
    // avatar parts from the character folder beside it.
    if (!fw2d::playerRecordInit(pools.main) || !fw2d::avatarInit(pools.main, pools.avatar))
        result.error = boxes.first().empty() ? "cannot set up the player area" : boxes.first();
    else if (!fw2d::spriteSetLoad(g.winButton, winButtonFile, pools.main))
        result.error = std::string("cannot load ") + winButtonFile;
    else
        result.error = drawEverything(g, "widget gallery: " + programFolder.filename().string());

    if (result.ok() && !boxes.first().empty())
        result.error = boxes.first();
    if (result.ok() && debugFileSizes() != debugBefore)
        result.error = "a sprite debug file was written: a frame index is beyond its set";
    if (result.ok() && !plat::savePng(fw2d::display().back.bitmap.view(), out.string()))
        result.error = "cannot write " + out.string();
    return result;
}

} // namespace widget_gallery
