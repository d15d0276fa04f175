// The popup, the sprite buttons in their looks, the scroll bars and the fills.
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/mouse_script.h"
#include "framework2d/widgets/popup.h"
#include "framework2d/widgets/scroll_bar.h"
#include "framework2d/widgets/sprite_button.h"
#include "platform/encoding/cp949.h"
#include "tools/widget_gallery/gallery_sections.h"

namespace widget_gallery {
namespace {

constexpr plat::COLORREF captionColour = plat::RGB(200, 210, 200);
constexpr plat::COLORREF headingColour = plat::RGB(255, 230, 140);

void text(plat::HFONT font, plat::COLORREF colour, int32_t x, int32_t y, const char* utf8)
{
    plat::TextPainter* dc = fw2d::drawDC();
    if (!dc)
        return;
    fw2d::selectFont(font);
    dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(colour);
    dc->textOut(x, y, plat::cp949(utf8));
}

std::string cannotLoad(const char* file) { return std::string("cannot load ") + file; }

// The hit rectangle of a frame drawn at (x, y) (the frame's size, inclusive).
fw2d::SpriteButton makeButton(const fw2d::SpriteSet& set, uint32_t kind, int32_t frame, Point at,
                              fw2d::MouseState& mouse, bool& ok)
{
    fw2d::SpriteButton b;
    const int32_t w = fw2d::spriteFrameWidth(set, frame), h = fw2d::spriteFrameHeight(set, frame);
    ok = ok && fw2d::buttonInit(b, kind, at.x, at.y, at.x + w - 1, at.y + h - 1, at.x, at.y, &set, frame, nullptr,
                                nullptr, &mouse) == 1;
    return b;
}

Point centre(const fw2d::SpriteButton& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

// Draws a button as its pointer shows it: away, over it, or pressed on it.
// A press arms the button through its own poll, as a tick would; the
// release afterwards ends the press so that later widgets are not held.
enum class Pointer { Away, Over, Pressed };

void drawWithPointer(fw2d::SpriteButton& b, fw2d::MouseState& mouse, Pointer pointer)
{
    const Point c = centre(b);
    if (pointer == Pointer::Over)
        fw2d::mouseScriptMove(mouse, c.x, c.y);
    if (pointer == Pointer::Pressed) {
        fw2d::mouseScriptPress(mouse, c.x, c.y);
        fw2d::buttonUpdate(b);
    }
    fw2d::buttonDraw(b);
    if (pointer == Pointer::Pressed) {
        fw2d::mouseScriptRelease(mouse, c.x, c.y);
        fw2d::buttonUpdate(b);
    }
}

} // namespace

void drawCaption(const GalleryContext& g, int32_t x, int32_t y, const char* utf8)
{
    text(g.fonts.small, captionColour, x, y, utf8);
}

void drawHeading(const GalleryContext& g, int32_t x, int32_t y, const char* utf8)
{
    text(g.fonts.bold, headingColour, x, y, utf8);
}

std::string drawPopupSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    fw2d::Popup popup;
    fw2d::popupConstruct(popup);
    fw2d::MouseState mouse;  // far from the buttons: both at rest
    if (!fw2d::popupLoad(popup, popupSpriteFile, fw2d::popupDefaultFrameBase, fw2d::popupDefaultButtonFrameBase,
                         fw2d::popupDefaultIconFrameBase, nullptr, nullptr, g.fonts.popup, g.pool))
        return cannotLoad(popupSpriteFile);
    popup.mouse = &mouse;
    constexpr uint32_t key = 1;
    // Button kinds 0 and 1 are the yes and no of a question; icon 1 its mark.
    if (!fw2d::popupCreatePages(popup, 1, g.pool))
        return "no room for the popup pages";
    fw2d::popupResetPages(popup);
    if (!fw2d::popupAddPage(popup, key, fw2d::PopupVisible) ||
        !fw2d::popupLayoutPage(popup, key, p.popup.x, p.popup.y, p.popupColumns, p.popupRows, 0, 1, 0) ||
        !fw2d::popupSetPlainText(popup, key, 1, 0, 0, 0,
                                 plat::cp949("방에서 나가시겠습니까?\r\n진행 중인 게임은 포기됩니다.").c_str()) ||
        !fw2d::popupSetIcon(popup, key, 1) || !fw2d::popupShow(popup, key))
        return "cannot lay out the popup page";
    drawHeading(g, p.popup.x, p.popup.y - 20, "popup: text, icon, two buttons");
    fw2d::popupDraw(popup);
    return {};
}

std::string drawButtonSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    fw2d::SpriteSet room, lobby;
    if (!fw2d::spriteSetLoad(room, roomSpriteFile, g.pool))
        return cannotLoad(roomSpriteFile);
    if (!fw2d::spriteSetLoad(lobby, lobbySpriteFile, g.pool))
        return cannotLoad(lobbySpriteFile);
    drawHeading(g, p.threeFrame[0].x, p.popup.y - 20, "sprite buttons");

    // One pointer per button, so that each shows another look. A press
    // elsewhere keeps a button unlit, so the hovered ones are drawn before
    // the pressed ones.
    fw2d::MouseState mice[5];
    bool ok = true;
    fw2d::SpriteButton three[3], two[2];
    for (int i = 0; i < 3; ++i)
        three[i] = makeButton(room, fw2d::ButtonKindThreeFrame, p.threeFrameButton, p.threeFrame[i], mice[i], ok);
    for (int i = 0; i < 2; ++i)
        two[i] = makeButton(lobby, fw2d::ButtonKindTwoFrame, p.twoFrameButton, p.twoFrame[i], mice[3 + i], ok);
    if (!ok)
        return "cannot set up the sprite buttons";
    drawWithPointer(three[0], mice[0], Pointer::Away);
    drawWithPointer(three[1], mice[1], Pointer::Over);
    drawWithPointer(two[0], mice[3], Pointer::Over);
    drawWithPointer(three[2], mice[2], Pointer::Pressed);
    drawWithPointer(two[1], mice[4], Pointer::Pressed);

    const char* threeNames[] = {"normal", "hover", "pressed"};
    for (int i = 0; i < 3; ++i)
        drawCaption(g, three[i].left, three[i].bottom + p.buttonCaptionGap, threeNames[i]);
    drawCaption(g, p.twoFrame[0].x, p.twoFrame[0].y - 16, "two-frame: nothing at rest");
    const char* twoNames[] = {"hover", "pressed"};
    for (int i = 0; i < 2; ++i)
        drawCaption(g, two[i].left, two[i].bottom + p.buttonCaptionGap, twoNames[i]);
    return {};
}

std::string drawScrollBarSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.scrollBars[0].left, p.popup.y - 20, "scroll bars");
    // Thirty lines, six in view: the thumb at the top, hovered in the middle, at the end.
    int32_t total = 30, visible = 6;
    int32_t first[3] = {0, 12, 24};
    fw2d::MouseState mice[3];
    fw2d::ScrollBar bars[3];
    for (int i = 0; i < 3; ++i) {
        const Box& b = p.scrollBars[i];
        if (!fw2d::scrollBarInit(bars[i], fw2d::ScrollVertical, b.left, b.top, b.right, b.bottom, &g.winButton,
                                 p.scrollFirstFrames[i], &total, &first[i], &visible, trackColour, &mice[i]))
            return "cannot set up the scroll bars";
        fw2d::scrollBarPlaceThumb(bars[i]);
    }
    const Point over = centre(bars[1].thumb);
    fw2d::mouseScriptMove(mice[1], over.x, over.y);
    for (fw2d::ScrollBar& bar : bars)
        fw2d::scrollBarDraw(bar);
    drawCaption(g, p.scrollBars[0].left, p.scrollBars[0].bottom + 4, "top  hover  end");
    return {};
}

std::string drawFillSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.fill.left, p.fill.top - 20, "fill and 50% blend");
    fw2d::fillRect16(p.fill.left, p.fill.top, p.fill.right, p.fill.bottom, fillColour);
    fw2d::blendRect(p.blend.left, p.blend.top, p.blend.right, p.blend.bottom, blendColour);
    drawCaption(g, p.fill.left + 4, p.fill.top + 4, "fillRect16");
    drawCaption(g, p.blend.left + 4, p.blend.bottom - 16, "blendRect");
    return {};
}

} // namespace widget_gallery
