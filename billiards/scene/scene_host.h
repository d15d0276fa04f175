#pragma once
// What the table scene asks of the view beyond its fields: the keys held,
// putting the cursor back, and the current shooter's level (for the cue).
#include <cstdint>

namespace billiards {

constexpr int32_t vkShift = 0x10;
constexpr int32_t vkMenu = 0x12;  // Alt

class SceneHost {
public:
    virtual ~SceneHost() = default;
    // The key (virtual-key code) is held down now.
    virtual bool sceneKeyHeld(int32_t virtualKey) = 0;
    // Puts the cursor at a point of the view's client area.
    virtual void sceneSetCursor(int32_t clientX, int32_t clientY) = 0;
    // The current shooter's level from the score panel.
    virtual int32_t scorePanelCurrentAverage() = 0;
};

} // namespace billiards
