#pragma once
// The moving pictures over the boards: item flights, return-shield marks
// and floating numbers. A frame of the layer repaints only the area they
// cover now together with the area they covered in the last frame: the
// board image is copied back there, the scene parts that lie there are
// redrawn, the pictures go on top, and the area is presented. The frame
// after the last picture ended wipes the old area once.
#include "puzzle/draw/puzzle_scene.h"

#include <cstdint>

namespace puzzle {

// Half sizes of the pictures around their points.
constexpr int32_t flightHalfWidth = 20, flightHalfHeight = 20;
constexpr int32_t shieldHalfWidth = 37, shieldHalfHeight = 36;
constexpr int32_t numberHalfWidth = 37, numberHalfHeight = 35;          // own chain numbers, attacks
constexpr int32_t smallNumberHalfWidth = 19, smallNumberHalfHeight = 18;  // chain numbers on small boards

// The four steps of a layer frame, each on an area with its edges included.
// The room's drawer paints them; tests record them.
class LayerDrawer {
public:
    virtual ~LayerDrawer() = default;
    virtual void restore(const PuzzleRect& area) = 0;       // the board image back into the area
    virtual void redrawScene(const PuzzleRect& area) = 0;   // the scene parts under the pictures
    virtual void drawPictures(const PuzzleRect& area) = 0;  // the moving pictures
    virtual void present(const PuzzleRect& area) = 0;
};

// Where a flight shows in its current frame: path point min(frame, 9) of
// its start point followed by its nine path points.
PuzzlePoint flightPoint(const PuzzleEffects& effects, int32_t flight);

// The box around every active picture; false when none is active.
bool picturesBox(const PuzzleEffects& effects, PuzzleRect& box);

// One frame of the layer (nothing unless the own play is on screen): the
// dirty-area arithmetic on `lastDirtyRect` and the drawer's steps.
void animationLayerFrame(const PuzzleRoom& room, PuzzleEffects& effects, bool pageShown, LayerDrawer& drawer);

// One frame of the room's layer with the real drawer.
void drawAnimationLayer(const PuzzleScene& scene);

// The scene parts that moving pictures can cover, with the clipped opaque
// blitter inside (left, top)-(right, bottom): the own board and the falling
// and next piece, the small boards (with their place pictures), and the
// icons and whole panels of the three lower small boards.
void redrawSceneRect(const PuzzleScene& scene, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Every moving picture inside (left, top)-(right, bottom): flights (fading
// over their last three frames), then shield marks, then numbers, each list
// in table order.
void drawAnimationsInRect(const PuzzleScene& scene, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace puzzle
