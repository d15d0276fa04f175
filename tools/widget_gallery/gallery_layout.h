#pragma once
// Where the widget gallery puts each widget on its screen, and which sprite
// frames and colours it draws them with. The drawing and the tests read the
// same record, so a test finds a widget's pixels where it was put.
#include "framework2d/gfx/pixels.h"

#include <cstdint>

namespace widget_gallery {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// All edges inclusive, as the widgets take their rectangles.
struct Box {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Sprite files as a program names them.
inline constexpr const char* popupSpriteFile = "Sprite\\basicPopup.spr";
inline constexpr const char* winButtonFile = "Sprite\\WinButton.spr";
inline constexpr const char* roomSpriteFile = "Sprite\\lobyRoom.spr";
inline constexpr const char* lobbySpriteFile = "Sprite\\loby.spr";

// One avatar's codes, as the server sends them, and its caption.
struct AvatarCodes {
    int32_t sex, body, face, hair, clothes, pants, accessory;
    const char* caption;
};

struct GalleryPlaces {
    int32_t width = 788;
    int32_t height = 572;

    // A question page of popupColumns x popupRows cells with two buttons.
    Point popup{8, 40};
    int32_t popupColumns = 16;
    int32_t popupRows = 6;

    // Three-frame buttons at rest, hovered and pressed (the join button of
    // the room sprite), then a two-frame button hovered and pressed (the
    // lobby's channel button), which draws nothing at rest.
    int32_t threeFrameButton = 2;
    Point threeFrame[3] = {{336, 44}, {412, 44}, {488, 44}};
    int32_t twoFrameButton = 4;
    Point twoFrame[2] = {{336, 112}, {452, 112}};
    int32_t buttonCaptionGap = 4;  // between a button's bottom and its caption

    // Vertical scroll bars over the three frame groups of the window-button
    // sprite, thumb at the top, hovered in the middle, at the end.
    Box scrollBars[3] = {{604, 40, 619, 184}, {632, 40, 647, 184}, {660, 40, 675, 184}};
    int32_t scrollFirstFrames[3] = {0, 9, 18};

    // Every level badge, badgeColumns to a row.
    Point badges{700, 40};
    int32_t badgeColumns = 4;
    int32_t badgeStep = 20;
    int32_t badgeCount = 32;

    // The chat pane: text area, its scroll bar and the icon column.
    Box textPanel{8, 232, 340, 378};
    Box textView{30, 236, 318, 374};
    Box textBar{322, 234, 337, 376};
    int32_t textIconX = 12;

    // The user list: rows, its scroll bar and the row pressed and hovered.
    Box listPanel{356, 232, 600, 378};
    Box listView{360, 236, 578, 374};
    Box listBar{582, 234, 597, 376};
    int32_t listSelectedRow = 1;
    int32_t listHoveredRow = 3;

    // Composite avatars standing at these points with these codes, and the
    // small room-list faces of the same codes below them.
    Point avatars[3] = {{640, 284}, {696, 284}, {752, 284}};
    AvatarCodes avatarCodes[3] = {
        {1, 1, 101, 201, 3, 4, 101, "male"},      // with glasses
        {2, 2, 502, 703, 2005, 0, 0, "female"},   // in a one-piece
        {1, 0, 0, 0, 0, 0, 0, "default"},         // a body type that names no parts
    };
    Point smallAvatars[3] = {{640, 376}, {696, 376}, {752, 376}};

    // The room list: poker cells from here, two rows shown of three.
    Point roomList{8, 414};
    int32_t roomSlots = 6;
    int32_t roomRowsShown = 2;
    Box roomBar{524, 412, 539, 540};
    int32_t roomHoveredSlot = 1;  // the pointer over its face at this seat position
    int32_t roomHoveredFace = 5;

    // A fill, and a 50% blend lying half over it and half over the screen.
    Box fill{560, 414, 660, 482};
    Box blend{610, 452, 720, 522};
};

inline constexpr GalleryPlaces galleryPlaces{};

// 5-5-5 colours of the gallery's own drawing.
inline constexpr uint16_t screenColour = fw2d::packRgb16(4, 10, 8);
inline constexpr uint16_t textPanelColour = fw2d::packRgb16(3, 16, 4);
inline constexpr uint16_t listPanelColour = fw2d::packRgb16(27, 54, 24);
inline constexpr uint16_t trackColour = fw2d::packRgb16(28, 56, 28);
inline constexpr uint16_t fillColour = fw2d::packRgb16(30, 36, 4);
inline constexpr uint16_t blendColour = fw2d::packRgb16(31, 63, 31);

} // namespace widget_gallery
