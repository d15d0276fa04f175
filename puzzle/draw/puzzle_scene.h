#pragma once
// What the puzzle room's drawing reads. PuzzleScreen is the room screen's
// own record beside the game records: the board image and game sprite, the
// eleven buttons, the chat pane and chat line, and the sounds, as the room's
// set-up makes them. PuzzleScene names one room's records for the drawing;
// the room binds one, tests make them fresh.
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/sound/sound.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/sprite_button.h"
#include "puzzle/draw/puzzle_look.h"
#include "puzzle/game/puzzle_effects.h"
#include "puzzle/game/puzzle_layout.h"
#include "puzzle/game/puzzle_room.h"

namespace puzzle {

struct PuzzleScreen {
    fw2d::BoardImage boardImage;  // the background of the whole screen
    fw2d::SpriteSet gameSprites;
    fw2d::SpriteButton leaveButton;
    fw2d::SpriteButton gameLobbyButton;
    fw2d::SpriteButton captureButton;   // from the framework's window-button sprite
    fw2d::SpriteButton teamButtons[4];  // no team, teams 1-3
    fw2d::SpriteButton startButton;
    fw2d::SpriteButton practiceButton;
    fw2d::SpriteButton itemOffButton;   // offered while item play is on
    fw2d::SpriteButton itemOnButton;    // offered while item play is off
    fw2d::TextView chatView;
    fw2d::EditBox chatBox;
    fw2d::SoundClip sounds[puzzleSoundCount];
};

struct PuzzleScene {
    PuzzleRoom* room = nullptr;
    PuzzleLayout* layout = nullptr;
    PuzzleEffects* effects = nullptr;
    PuzzleScreen* screen = nullptr;
    const PuzzleLook* look = &marbleLook();
};

} // namespace puzzle
