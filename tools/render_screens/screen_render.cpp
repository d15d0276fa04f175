/*
 * Draws planned screens into an off-screen back buffer with the 2D framework and saves each as a
 * PNG. The entry point at the end resolves the output folder, enters the program folder, sets up
 * display, pool and fonts, and then hands over one plan at a time. A plan's files are all loaded
 * before its first pixel is drawn; then come board, sprites, texts and popup, each over the one
 * before. Plans share the back buffer and the pool, so both are reset for each plan. Errors travel
 * as text, and an empty string means success.
 */
#include "tools/render_screens/screen_render.h"

#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/surface.h"
#include "platform/surface/text.h"

#include <map>
#include <system_error>

namespace render_screens {
namespace {

constexpr int screenW = 788;
constexpr int screenH = 572;
// 4 MiB. The pool is reset before each plan, so this has to hold the assets of one screen, not of
// all of them together.
constexpr uint32_t poolBytes = 4u << 20;
// These are relative names, so they point into the program folder only while a FolderGuard is in
// force.
const char* const debugFiles[] = {"sprite01.txt", "sprite02.txt", "sprite03.txt"};

// Runs the drawing with the program folder as the current folder, as the
// program itself runs, and puts the earlier one back.
class FolderGuard {
public:
    // A failure to read the current folder skips the change, and a failed change is left in ec as
    // well, so the caller tests ec once after construction.
    explicit FolderGuard(const std::filesystem::path& folder, std::error_code& ec)
        : earlier_(std::filesystem::current_path(ec))
    {
        if (!ec)
            std::filesystem::current_path(folder, ec);
    }
    ~FolderGuard()
    {
        // A separate error code keeps the destructor from throwing. The earlier folder is empty
        // when it could not be read, and then there is nothing to go back to.
        std::error_code ec;
        if (!earlier_.empty())
            std::filesystem::current_path(earlier_, ec);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    std::filesystem::path earlier_;
};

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

// Builds the page from nine slices: frames 0 to 2 are the top row, 3 to 5 the middle and 6 to 8
// the bottom. Widths are taken from the top row and heights from the left column, so the other
// slices have to match them.
void drawPopup(const fw2d::SpriteSet& popup, const PopupPlacement& page, plat::HFONT font)
{
    const int w0 = fw2d::spriteFrameWidth(popup, 0), w1 = fw2d::spriteFrameWidth(popup, 1),
              w2 = fw2d::spriteFrameWidth(popup, 2);
    const int h0 = fw2d::spriteFrameHeight(popup, 0), h3 = fw2d::spriteFrameHeight(popup, 3),
              h6 = fw2d::spriteFrameHeight(popup, 6);
    // With slices 10 wide and 18 columns, the page is 18 * 10 + 10 + 10 = 200 wide and starts at x
    // = 394 - 100 = 294.
    const int pageW = page.columns * w1 + w0 + w2;
    const int pageH = h0 + page.rows * h3 + h6;
    const int x = screenW / 2 - pageW / 2;
    const int y = screenH / 2 - pageH / 2;
    // The shadow is two strips, offset by 20. The right one includes the lower right corner and
    // the bottom one stops before x + pageW, so the corner is not blended twice.
    fw2d::blendRect(x + pageW, y + 20, x + pageW + 20, y + pageH + 20, 0);
    fw2d::blendRect(x + 20, y + pageH, x + pageW - 1, y + pageH + 20, 0);
    auto column = [&](int cx, int top, int middle, int bottom) {
        fw2d::spriteDraw(popup, cx, y, top);
        for (int j = 0; j < page.rows; ++j)
            fw2d::spriteDraw(popup, cx, y + h0 + j * h3, middle);
        fw2d::spriteDraw(popup, cx, y + h0 + page.rows * h3, bottom);
    };
    column(x, 0, 3, 6);
    for (int k = 0; k < page.columns; ++k)
        column(x + w0 + k * w1, 1, 4, 7);
    column(x + w0 + page.columns * w1, 2, 5, 8);
    // The icons sit in the same set as the slices, from frame 27 on, so icon 0 is frame 27.
    const int icon = 27 + page.icon;
    fw2d::spriteDraw(popup, x + pageW / 2 - fw2d::spriteFrameWidth(popup, icon) / 2, y + 15, icon);
    if (page.utf8) {
        fw2d::selectFont(font);
        fw2d::drawDC()->setTextColor(plat::RGB(0, 0, 0));
        // The height is asked for without naming a font, so the font has to be selected first.
        const int h = fw2d::fontHeight();
        const int top = y + h0 + page.rows * h3 / 2 - (h + 1) / 2;
        fw2d::drawTextCentered(x + w0, top, x + w0 + page.columns * w1, top + h, plat::cp949(page.utf8).c_str());
    }
}

// Loads (once) and returns the sprite set a placement names, or null.
const fw2d::SpriteSet* spriteSet(std::map<std::string, fw2d::SpriteSet>& sets, const char* name, fw2d::WorkPool& pool)
{
    // Sets are kept by file name, so sprites that share a file load it once. A std::map does not
    // move its elements on insertion, so a pointer returned earlier stays valid while more sets
    // are added.
    auto it = sets.find(name);
    if (it != sets.end())
        return &it->second;
    fw2d::SpriteSet set;
    if (fw2d::spriteSetLoad(set, name, pool) != 1)
        return nullptr;
    return &sets.emplace(name, set).first->second;
}

std::string renderOne(const ScreenPlan& plan, const std::filesystem::path& png, fw2d::WorkPool& pool,
                      plat::HFONT normal, plat::HFONT bold)
{
    // This gives up the previous plan's assets. The map of sets is local to this call, so no set
    // from an earlier plan is used after the reset.
    fw2d::poolReset(pool);
    fw2d::BoardImage board;
    if (fw2d::imageLoad(board, plan.board, 0, &pool) != 1)
        return std::string("cannot load ") + plan.board;
    std::map<std::string, fw2d::SpriteSet> sets;
    const fw2d::SpriteSet* popup = nullptr;
    if (plan.popup.columns > 0 && !(popup = spriteSet(sets, "Sprite\\basicPopup.spr", pool)))
        return "cannot load Sprite\\basicPopup.spr";
    // Loading everything first means that a missing file ends the plan before anything is drawn,
    // and that the lookups with at() below find their set.
    for (const SpritePlacement& s : plan.sprites)
        if (!spriteSet(sets, s.sprite, pool))
            return std::string("cannot load ") + s.sprite;

    // Without this, places the board does not cover could still show the previous plan's screen.
    fw2d::clearBackBuffer();
    fw2d::drawBegin();
    fw2d::drawDC()->setBkMode(plat::TRANSPARENT);
    fw2d::imageBlit(board);
    for (const SpritePlacement& s : plan.sprites)
        fw2d::spriteDraw(sets.at(s.sprite), s.x, s.y, s.frame);
    for (const TextLine& t : plan.texts) {
        fw2d::selectFont(t.bold ? bold : normal);
        fw2d::drawDC()->setTextColor(plat::RGB(t.red, t.green, t.blue));
        fw2d::drawTextCentered(t.left, t.top, t.right, t.bottom, plat::cp949(t.utf8).c_str());
    }
    if (popup)
        drawPopup(*popup, plan.popup, bold);
    fw2d::drawEnd();
    if (!plat::savePng(fw2d::display().back.bitmap.view(), png.string()))
        return "cannot write " + png.string();
    return {};
}

} // namespace

// The order of the sprites is the order of painting, so a later entry covers an earlier one at the
// same place, as with the basicCharacter frames that share one point.
std::vector<ScreenPlan> screenPlans()
{
    ScreenPlan login{"login.png", "Image\\loginBoardInstall.img", {}, {}, {}};
    login.popup = {18, 5, 0, "로그인 중입니다."};

    ScreenPlan channel{"channel.png", "Image\\channelBoard.img", {}, {}, {}};
    channel.sprites = {
        {"Sprite\\channel.spr", 14, 79, 104},  {"Sprite\\channel.spr", 16, 79, 104},
        {"Sprite\\channel.spr", 15, 79, 144},  {"Sprite\\channel.spr", 29, 79, 184},
        {"Sprite\\channel.spr", 19, 330, 110}, {"Sprite\\channel.spr", 10, 629, 115},
        {"Sprite\\channel.spr", 20, 335, 133}, {"Sprite\\channel.spr", 21, 339, 133},
        {"Sprite\\channel.spr", 21, 343, 133}, {"Sprite\\channel.spr", 22, 347, 133},
        {"Sprite\\channel.spr", 19, 330, 150}, {"Sprite\\channel.spr", 13, 629, 155},
        {"Sprite\\channel.spr", 4, 364, 542},  {"Sprite\\playerLevel.spr", 5, 659, 10},
        {"Sprite\\basicCharacter.spr", 0, 620, 58}, {"Sprite\\basicCharacter.spr", 1, 620, 58},
        {"Sprite\\basicCharacter.spr", 2, 620, 58},
    };
    channel.texts = {
        {79, 122, 316, 140, "평민방 1 Channel", 0, 0, 0, false},
        {79, 162, 316, 180, "평민방 2 Channel", 0, 0, 0, false},
        {340, 116, 620, 130, "평민 Channel 1 - 1   [4 / 30]", 0, 0, 0, false},
        {340, 156, 620, 170, "평민 Channel 1 - 2   [30 / 30]", 0, 0, 0, false},
        {655, 36, 784, 50, "(하수)", 180, 180, 255, false},
    };

    ScreenPlan lobby{"lobby.png", "Image\\lobyBoard.img", {}, {}, {}};
    lobby.sprites = {
        {"Sprite\\lobyRoom.spr", 0, 15, 90},   {"Sprite\\lobyRoom.spr", 10, 20, 95},
        {"Sprite\\lobyRoom.spr", 1, 37, 93},   {"Sprite\\lobyRoom.spr", 8, 21, 114},
        {"Sprite\\lobyRoom.spr", 8, 51, 114},  {"Sprite\\lobyRoom.spr", 8, 81, 114},
        {"Sprite\\lobyRoom.spr", 2, 203, 118}, {"Sprite\\lobyRoom.spr", 5, 368, 118},
        {"Sprite\\basicCharacter.spr", 8, 35, 145}, {"Sprite\\basicCharacter.spr", 9, 35, 145},
        {"Sprite\\loby.spr", 17, 561, 507},    {"Sprite\\loby.spr", 8, 621, 507},
        {"Sprite\\loby.spr", 31, 556, 126},    {"Sprite\\playerLevel.spr", 3, 572, 167},
        {"Sprite\\playerLevel.spr", 12, 572, 185},
    };
    lobby.texts = {
        {55, 96, 268, 110, "매너게임 한판!", 0, 0, 0, false},
        {596, 168, 757, 182, "player01   대기실", 0, 0, 0, false},
        {596, 186, 757, 200, "player02   3 번방", 0, 0, 0, false},
        {34, 424, 511, 438, "대기실 정보를 받는 중입니다.", 255, 255, 255, false},
        {556, 84, 780, 102, "평민방", 255, 255, 255, true},
    };
    return {login, channel, lobby};
}

RenderResult renderScreens(const std::filesystem::path& programFolder, const std::filesystem::path& outDir,
                           const std::vector<ScreenPlan>& plans)
{
    RenderResult result;
    std::error_code ec;
    // Made absolute before the folder changes; a relative output path would otherwise end up
    // inside the program folder.
    const std::filesystem::path out = std::filesystem::absolute(outDir, ec);
    // The comma drops the result of create_directories, which is false for a folder that already
    // exists, and tests only the error code.
    if (ec || (std::filesystem::create_directories(out, ec), ec)) {
        result.error = "cannot make " + outDir.string();
        return result;
    }
    FolderGuard folder(programFolder, ec);
    if (ec) {
        result.error = "cannot enter " + programFolder.string();
        return result;
    }
    fw2d::ScopedDisplay display;
    fw2d::WorkPool pool;
    if (fw2d::displayInit(0, screenW, screenH, 0) != 1 || fw2d::poolCreate(pool, poolBytes) != 1) {
        result.error = "no memory for the back buffer";
        return result;
    }
    // Sizes are taken before drawing, so that debug files left by an earlier run do not count as
    // an error of this one.
    const std::vector<long long> debugBefore = debugFileSizes();
    plat::ScopedFont normal(12, 6, 500, plat::cp949("굴림체"));
    plat::ScopedFont bold(16, 0, 700, plat::cp949("굴림체"));
    for (const ScreenPlan& plan : plans) {
        const std::filesystem::path png = out / plan.png;
        result.error = renderOne(plan, png, pool, normal, bold);
        // Leaves the loop instead of returning, so the pool is still freed; the screens saved so
        // far stay listed in written.
        if (!result.ok())
            break;
        result.written.push_back(png);
    }
    // Checked only when nothing else failed, so the first error is kept.
    if (result.ok() && debugFileSizes() != debugBefore)
        result.error = "a sprite debug file was written: a frame index is beyond its set";
    fw2d::poolFree(pool);
    return result;
}

} // namespace render_screens
