#pragma once
// The pictures of the puzzle room's game sprite and how the two clients'
// rooms differ on screen. Both sprites number the shared pictures alike;
// the column client's sprite lacks the twelve link pictures between equal
// neighbours, so its item markers, item icons and flying items sit 12
// frames lower. The column client's falling and next piece is a column of
// three blocks, and its waiting picture sits 2 pixels lower.
#include <cstdint>

namespace puzzle {

// Frames shared by both game sprites; c is a CellCode, t a team, k an
// ItemKind.
enum PuzzleFrame : int32_t {
    FrameChatLine = 4,           // background of the open chat line
    FrameOwnPanel = 5,           // + 2t: the own seat's panel of team t
    FrameOtherPanel = 6,         // + 2t: another seat's panel
    FrameOwnPanelAside = 13,     // the own seat watching or practising during a game
    FrameOtherPanelAside = 14,
    FrameSeatLabel = 15,         // + seat
    FrameWaiting = 21,           // behind an avatar between games
    FrameStartLit = 22,
    FrameTeamChosen = 26,        // + 2t: the chosen team's button
    FrameOwnChain = 33,          // + value 0-7
    FrameMaster = 41,
    FrameWinPanel = 42,
    FrameWinBackdrop = 43,
    FrameLossPanel = 44,
    FrameLossBackdrop = 45,
    FrameNoItems = 46,
    FrameTeamMark = 47,          // + t
    FrameOwnPlace = 50,          // + place 1-6; 51 also marks the winner
    FrameSmallPlace = 56,        // + place 1-6; 57 also marks a winner
    FramePracticeLit = 63,
    FrameItemsOnSign = 66,
    FrameItemsOffSign = 67,
    FrameItemsOnSwitch = 68,
    FrameItemsOffSwitch = 71,
    FrameShieldMark = 74,        // 74-77
    FrameVoteMark = 79,
    FrameSmallChain = 80,        // + value 0-7
    FrameAttack = 88,            // + attack - 1 (0-23)
    FrameGaugeMark = 112,
    FrameOwnCell = 112,          // + c (1-8)
    FrameSmallCell = 120,        // + c (1-8)
    FrameLinkSide = 127,         // + 2c (c 1-6): two marbles side by side
    FrameLinkStacked = 128,      // + 2c: one above the other
};

// The capture hint of the framework's window-button sprite.
constexpr int32_t winButtonCaptureHint = 31;

enum class PieceShape : uint8_t {
    Pair,    // two marbles, placed by the pair's orientation
    Column,  // three blocks stacked upwards from the anchor
};

struct PuzzleLook {
    PieceShape piece;
    bool links;               // equal neighbours joined by link pictures
    int32_t ownMarkerBase;    // + k: item marker on the own board
    int32_t smallMarkerBase;  // + k: item marker on a small board
    int32_t iconBase;         // + k: item slot icons, the own effect and shield icons
    int32_t smallIconBase;    // + k: other seats' effect and shield icons
    int32_t flightBase;       // + k: a flying item
    int32_t ownWaitingDy;     // the own waiting picture below ownInfoBox.top (at left + 56)
    int32_t otherWaitingDy;   // another seat's below avatarBox[k].top
};

// The marble client's room (beadfall).
const PuzzleLook& marbleLook();
// The column client's room (hexa).
const PuzzleLook& columnLook();

} // namespace puzzle
