// The chat pane (text view) and the user list (list view).
#include "framework2d/gfx/fill.h"
#include "framework2d/input/mouse_script.h"
#include "framework2d/player/player_context.h"
#include "framework2d/views/list_view.h"
#include "framework2d/views/text_view.h"
#include "platform/encoding/cp949.h"
#include "tools/widget_gallery/gallery_sections.h"

namespace widget_gallery {
namespace {

// The scroll-bar groups of the window-button sprite the screens give the views.
constexpr int32_t listScrollFrame = 9;
constexpr int32_t chatScrollFrame = 18;
constexpr int32_t chatLines = 32;

// Channels stay separate and are handed to the text view unchanged; the values in this file run
// from 0 to 255 and are not packed 16-bit pixels.
struct Rgb {
    uint16_t r, g, b;
};

// Converts the text to CP949 and lets the sign of icon choose the call: the default -1 adds a
// plain line, while 20, as on the warning line, adds one with icon 20.
void addLine(fw2d::TextView& view, const char* utf8, Rgb c, int32_t icon = -1)
{
    const std::string line = plat::cp949(utf8);
    // The sign must be tested before the cast below, because uint16_t(-1) is 65535 and would be
    // passed on as an icon index.
    if (icon < 0)
        fw2d::textViewAddLine(view, line.c_str(), c.r, c.g, c.b);
    else
        fw2d::textViewAddIconLine(view, line.c_str(), c.r, c.g, c.b, uint16_t(icon));
}

// Adds one line made of three separately coloured parts; the middle part has a fixed grey. Unlike
// addLine there is no value for "no icon", so icon must not be negative.
void addNamedLine(fw2d::TextView& view, const char* name, Rgb nameColour, const char* middle, const char* rest,
                  Rgb colour, int32_t icon)
{
    // The converted strings are temporaries that last until this call returns, so the pointers are
    // good for the call only.
    fw2d::textViewAddNamedLine(view, plat::cp949(name).c_str(), nameColour.r, nameColour.g, nameColour.b,
                               plat::cp949(middle).c_str(), 200, 200, 200, plat::cp949(rest).c_str(), colour.r,
                               colour.g, colour.b, uint16_t(icon));
}

// One row of sample data. The strings are UTF-8 and are converted as the cells are filled; level
// serves as the icon index of the badge column, so 0 is a real value too.
struct UserRow {
    const char* id;
    int32_t level;
    const char* place;
    int32_t games;
};

} // namespace

// Returns an empty string on success and otherwise the reason for the failure. The heading and
// panel are painted before the view is set up, so they are already on the screen when an error
// comes back.
std::string drawTextViewSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.textPanel.left, p.textPanel.top - 18, "text view: colours, Korean, named lines, icons");
    fw2d::fillRect16(p.textPanel.left, p.textPanel.top, p.textPanel.right, p.textPanel.bottom, textPanelColour);

    fw2d::TextView view;
    fw2d::textViewReset(view);
    fw2d::MouseState mouse;
    const Box& a = p.textView;
    if (!fw2d::textViewInit(view, chatLines, a.left, a.top, a.right, a.bottom, g.fonts.small, 5, g.pool,
                            fw2d::TextViewNamed | fw2d::TextViewScroll | fw2d::TextViewIcons))
        return "cannot set up the text view";
    // The view keeps a pointer to this local, so the two may only be used together within this
    // function.
    view.mouse = &mouse;
    const Box& b = p.textBar;
    if (!fw2d::textViewAttachScrollBar(view, b.left, b.top, b.right, b.bottom, &g.winButton, chatScrollFrame,
                                       trackColour) ||
        !fw2d::textViewAttachIcons(view, &fw2d::playerContext().levelBadges, 0, p.textIconX, -2))
        return "cannot attach the text view's scroll bar or icons";

    // Lines go in oldest first. This text is true only while the later lines overflow the view, so
    // a taller box or fewer lines would make it wrong.
    addLine(view, "This line scrolled out of view.", {255, 255, 255});
    addLine(view, "[알림] 게임 서버에 연결되었습니다.", {255, 255, 0});
    addLine(view, "평민방 1 Channel 에 입장했습니다.", {128, 255, 128});
    addNamedLine(view, "player01", {140, 200, 255}, " : ", "안녕하세요! 한 판 하실 분?", {255, 255, 255}, 5);
    addNamedLine(view, "딜러", {255, 170, 60}, " >> ", "귓속말: 준비되셨나요?", {255, 140, 255}, 12);
    addLine(view, "경고: 같은 말을 되풀이하면 채팅이 막힙니다.", {255, 110, 110}, 20);
    addLine(view, "A long line is cut into slots on character boundaries: 가나다라마바사아자차카타파하.",
            {170, 220, 255});
    addLine(view, "newest line: 새 글이 오면 맨 아래로 따라갑니다.", {120, 255, 255});
    fw2d::textViewDraw(view);
    return {};
}

std::string drawListViewSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.listPanel.left, p.listPanel.top - 18, "list view: rows, selection, hover");
    fw2d::fillRect16(p.listPanel.left, p.listPanel.top, p.listPanel.right, p.listPanel.bottom, listPanelColour);

    const UserRow rows[] = {
        {"player01", 3, "대기실", 12},  {"고수김씨", 17, "3 번방", 2048}, {"player03", 0, "대기실", 0},
        {"한판더", 9, "1 번방", 377},   {"guest77", 1, "대기실", 5},     {"포커왕", 28, "7 번방", 9999},
        {"player07", 5, "2 번방", 41}, {"느긋한곰", 12, "대기실", 160},  {"player09", 2, "5 번방", 23},
    };
    // Sizes the list and bounds the fill loop, so a row added to the table, now nine, is carried
    // through both.
    constexpr int32_t count = int32_t(sizeof rows / sizeof rows[0]);
    fw2d::ListView list;
    fw2d::MouseState mouse;
    const Box& a = p.listView;
    if (!fw2d::listViewInit(list, fw2d::ListViewSelect, 4, count, a.left, a.top, a.right, a.bottom, 6,
                            g.fonts.small, g.pool))
        return "cannot set up the list view";
    list.mouse = &mouse;
    const Box& b = p.listBar;
    if (!fw2d::listViewAttachScrollBar(list, b.left, b.top, b.right, b.bottom, &g.winButton, listScrollFrame,
                                       trackColour))
        return "cannot attach the list view's scroll bar";
    fw2d::listViewSetColours(list, 40, 40, 220, 255, 255, 255, fw2d::packRgb16(8, 16, 8));
    // Badge, user ID, place, games right-aligned.
    const int32_t x = a.left;
    // Column edges are screen positions measured from the list's left edge: the ID column ends at
    // x + 110 and the place column starts at x + 116, leaving 6 pixels. The indices 0 to 3 match
    // the 4 given to listViewInit.
    if (!fw2d::listViewSetColumn(list, 0, fw2d::ListColumnIcon, nullptr, x + 2, x + 18, 0, 0, 0, 0, 0, g.pool) ||
        !fw2d::listViewSetColumn(list, 1, fw2d::ListColumnText, nullptr, x + 24, x + 110, 14, 0, 0, 0, 0, g.pool) ||
        !fw2d::listViewSetColumn(list, 2, fw2d::ListColumnText, nullptr, x + 116, x + 170, 10, 0, 60, 60, 60,
                                 g.pool) ||
        !fw2d::listViewSetColumn(list, 3, fw2d::ListColumnNumber, nullptr, x + 172, a.right - 4, 0,
                                 fw2d::listColumnAlignRight, 90, 40, 20, g.pool))
        return "cannot set up the list view's columns";
    fw2d::listViewSetColumnIcons(list, 0, &fw2d::playerContext().levelBadges, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
        fw2d::listViewAddRow(list, i);
        // The cell setters take the column first and then the row.
        fw2d::listViewSetInt(list, 0, i, rows[i].level);
        fw2d::listViewSetText(list, 1, i, plat::cp949(rows[i].id).c_str());
        fw2d::listViewSetText(list, 2, i, plat::cp949(rows[i].place).c_str());
        fw2d::listViewSetInt(list, 3, i, rows[i].games);
    }

    // A press on a row selects it, as a tick reads it; the pointer then rests on another row.
    auto rowY = [&](int32_t row) { return a.top + row * list.rowHeight + list.rowHeight / 2; };
    // rowY gives the middle of a row: with top 100 and row height 14, row 2 is at 100 + 28 + 7 =
    // 135. It takes no account of scrolling, so it fits a list still at its top.
    fw2d::mouseScriptPress(mouse, a.left + 40, rowY(p.listSelectedRow));
    // Must run between press and release: both write the same mouse state, and the release moves
    // the pointer to the hovered row.
    fw2d::listViewUpdate(list);
    fw2d::mouseScriptRelease(mouse, a.left + 40, rowY(p.listHoveredRow));
    fw2d::listViewDraw(list);
    // Comes after listViewDraw so that the hover goes over the painted rows.
    fw2d::listViewDrawHover(list);
    return {};
}

} // namespace widget_gallery
