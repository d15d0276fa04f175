#pragma once
// Screen capture: F5 or a capture button saves what a screen or a secondary
// window shows into a CaptureFile, asking for the name with the save dialog.
// The work runs in the capture pool: the board image is loaded into it and
// the rest of it takes the encoded picture.
#include "framework2d/core/work_pool.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fw2d {

// The settings file and the key of the header's scrambling in it.
inline constexpr const char* captureSettingsSection = "Capture";
inline constexpr const char* captureKeySetting = "HeaderKey";

struct CaptureState {
    // 1 while a capture runs: the save dialog runs its own message loop, and
    // a capture asked for from another window meanwhile does nothing.
    int busy = 0;
};

// The program's one record; tests make it fresh with `captureState() = {}`.
CaptureState& captureState();

// The header key from the settings text ([Capture] HeaderKey, decimal or
// 0x hexadecimal, 0 to 255); nothing when it is missing or out of range.
std::optional<uint8_t> parseCaptureKey(const std::string& iniText);
// The same from the settings file beside the program.
std::optional<uint8_t> loadCaptureKey();

// Encodes the picture (width x height pixels, a screen or a window) against
// the board image at `boardPath`, asks for a file name and writes the
// CaptureFile with the user ID and the path in its header. A board that
// cannot be loaded or whose size is not the picture's, a missing key or a
// picture too large for the pool: an error box and no file. A cancelled
// dialog or a file that cannot be created: no file. Every way out leaves
// the next capture free to run.
void captureScreen(WorkPool* pool, const uint16_t* screen, int32_t width, int32_t height, const char* userId,
                   const char* boardPath);

// The local time as the header writes it, "%d-%02d-%02d %02d:%02d".
std::string captureTimeText();

} // namespace fw2d
