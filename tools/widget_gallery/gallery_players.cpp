// The room list, the level badges and the composite avatars.
#include "framework2d/gfx/display.h"
#include "framework2d/input/mouse_script.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/roomlist/room_list.h"
#include "framework2d/roomlist/room_list_layout.h"
#include "platform/encoding/cp949.h"
#include "tools/widget_gallery/gallery_sections.h"

#include <string>

namespace widget_gallery {
namespace {

// Draws the room list with made-up players, then the level badges and the avatars, at the places
// given in the gallery record. The room list is built in full, with its scroll bar, pointer and
// rooms, before a single draw call shows it; badges and avatars are drawn directly from their
// numbers. Both sections rely on renderGallery having opened the drawing pass, and the room list
// also on the window-button sprite loaded there.
constexpr int32_t roomScrollFrame = 9;

// Filled by position: {100, 1, 1, 101, 201, 3, "player01"} is user 100, sex 1, body 1, face 101,
// hair 201, level 3.
struct Seated {
    int32_t user, sex, body, face, hair, level;
    const char* id;
};

// The slot is the room's, not a seat number; the id is turned from UTF-8 into CP949 for the
// framework.
void seat(fw2d::RoomList& list, int32_t slot, const Seated& s)
{
    fw2d::roomListSeat(list, slot, s.user, s.sex, s.body, s.face, s.hair, s.level, plat::cp949(s.id).c_str());
}

// A room with a title, a capacity and its players seated.
void fillRoom(fw2d::RoomList& list, int32_t slot, const char* title, int32_t capacity, bool secret,
              std::initializer_list<Seated> players)
{
    fw2d::roomListSetCapacity(list, slot, capacity);
    fw2d::roomListSetTitle(list, slot, plat::cp949(title).c_str());
    for (const Seated& s : players)
        seat(list, slot, s);
    // The count comes from the same list that was just seated, so the two agree.
    fw2d::roomListSetUsed(list, slot, int32_t(players.size()));
    // The lookup can give null, and then the secret mark is left out.
    if (fw2d::RoomSlot* r = fw2d::roomListSlot(list, slot))
        r->secret = secret ? 1 : 0;
}

} // namespace

// Returns early with a message if the list or its scroll bar cannot be set up; by then only the
// heading has been drawn.
std::string drawRoomListSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.roomList.x, p.roomList.y - 20, "room list (poker layout): seated rooms, a name under the pointer");
    fw2d::MouseState mouse;
    fw2d::RoomList list;  // its scroll bar points into the record: never copied
    if (!fw2d::roomListCreate(list, fw2d::pokerRoomListLayout(), p.roomSlots, p.roomList.x, p.roomList.y,
                              roomSpriteFile, nullptr, nullptr, g.fonts.small, g.pool))
        return "cannot set up the room list";
    const Box& b = p.roomBar;
    if (!fw2d::roomListAttachScroll(list, b.left, b.top, b.right, b.bottom, &g.winButton, roomScrollFrame,
                                    trackColour))
        return "cannot attach the room list's scroll bar";
    // The list is given the pointer's address, so the move further down is seen when the list is
    // drawn.
    fw2d::roomListSetMouse(list, &mouse);
    fw2d::roomListSetRows(list, p.roomRowsShown);

    fillRoom(list, 0, "매너게임 한판!", 5, true,
             {{100, 1, 1, 101, 201, 3, "player01"}, {101, 2, 2, 502, 703, 9, "한판더"},
              {102, 1, 3, 1203, 402, 17, "고수김씨"}});
    // Six players for a capacity of six make this the full room, and face index 5 its last.
    fillRoom(list, 1, "고수만 오세요", 6, false,
             {{110, 1, 2, 302, 502, 28, "포커왕"}, {111, 2, 1, 601, 801, 12, "느긋한곰"},
              {112, 1, 1, 701, 902, 5, "player07"}, {113, 2, 3, 803, 1003, 2, "player09"},
              {114, 1, 2, 902, 1101, 1, "guest77"}, {115, 2, 1, 1001, 1202, 0, "player03"}});
    // Slot 2 stays free: its cell shows the make-a-room button.
    fillRoom(list, 3, "초보 환영", 5, false, {{120, 2, 2, 402, 302, 4, "새내기"}});

    // The pointer rests on the last face of the full room, whose name box
    // then lies clear of the room's title.
    const fw2d::RoomListLayout& l = *list.layout;
    const fw2d::RoomSlot& cell = list.slots[p.roomHoveredSlot];
    // Steps from the first face box to the hovered one: five times faceStep for roomHoveredFace 5.
    const int32_t faceX = cell.left + l.faceBox.left + p.roomHoveredFace * l.faceStep;
    // The pointer lands 4 pixels left of that box's right edge and 10 below its top. It has to
    // move before the draw for the name to appear.
    fw2d::mouseScriptMove(mouse, faceX + (l.faceBox.right - l.faceBox.left) - 4, cell.top + l.faceBox.top + 10);
    fw2d::roomListDraw(list, 0);
    return {};
}

// Has no failure of its own to return; trouble the framework reports in a message box is picked up
// by renderGallery.
std::string drawPlayerSection(GalleryContext& g)
{
    const GalleryPlaces& p = g.places;
    drawHeading(g, p.badges.x, p.popup.y - 20, "level badges");
    // Levels fill the grid row by row. With 4 columns and a step of 20, level 13 is column 1, row
    // 3, drawn at (700 + 20, 40 + 60) = (720, 100).
    for (int32_t level = 0; level < p.badgeCount; ++level)
        fw2d::drawLevelBadge(p.badges.x + (level % p.badgeColumns) * p.badgeStep,
                             p.badges.y + (level / p.badgeColumns) * p.badgeStep, level);

    drawHeading(g, p.avatars[0].x - 24, p.textPanel.top - 18, "composite avatars");
    for (int i = 0; i < 3; ++i) {
        const AvatarCodes& a = p.avatarCodes[i];
        fw2d::drawInfoAvatar(p.avatars[i].x, p.avatars[i].y, a.sex, a.body, a.face, a.hair, a.clothes, a.pants,
                             a.accessory);
        drawCaption(g, p.avatars[i].x - 20, p.avatars[i].y + 34, a.caption);
    }
    // The room-list faces are drawn clipped; here the clip is the whole screen.
    fw2d::spriteClipRect() = {0, 0, p.width, p.height};
    // Both clip rectangles are framework state shared with other drawing, and this section does
    // not put them back.
    fw2d::frameClipRect() = {0, 0, p.width, p.height};
    for (int i = 0; i < 3; ++i) {
        const AvatarCodes& a = p.avatarCodes[i];
        // Uses the same codes as the figures above, but a face takes no clothes, pants or
        // accessory.
        fw2d::drawSmallAvatar(p.smallAvatars[i].x, p.smallAvatars[i].y, a.sex, a.body, a.face, a.hair);
    }
    drawCaption(g, p.smallAvatars[0].x - 24, p.smallAvatars[0].y - 42, "small faces");
    return {};
}

} // namespace widget_gallery
