#pragma once
// The replay record of one shot (380 bytes in the saved-shot files): what
// every client needs to run the shot again, and who shot it. The shot
// message's handler makes one per shot and the view's recorder keeps them.
#include <array>
#include <cstdint>
#include <string>

namespace billiards {

struct ShotRecord {
    int32_t gameType = 0;
    int32_t power = 0;
    int32_t cueBall = 0;             // the current cue ball, 0 or 1
    std::array<float, 16> x{};       // the balls before the shot
    std::array<float, 16> y{};
    std::array<int32_t, 16> inPlay{};  // after the balls were placed
    float sideAngle = 0.0f;
    float verticalAngle = 0.0f;
    float aimX = 0.0f;               // the aim point already in table units (x 1.6)
    float aimY = 0.0f;
    int32_t shooterIndex = -1;       // in the score panel, -1 when absent
    int32_t gameShot = 0;            // 1 a shot of a game, 0 a practice stroke
    std::array<std::string, 4> names;  // the score panel's players (24 bytes each at most)
    std::array<int32_t, 4> handicaps{};
    std::array<int32_t, 4> remaining{};
    std::array<int32_t, 4> finishing{};
    bool operator==(const ShotRecord&) const = default;
};

// Offsets of the record's fields in its 380 bytes (the saved-shot files).
struct ShotRecordLayout {
    static constexpr size_t gameType = 0;
    static constexpr size_t power = 4;
    static constexpr size_t cueBall = 8;
    static constexpr size_t positions = 12;  // 16 pairs of floats x, y
    static constexpr size_t inPlay = 140;
    static constexpr size_t sideAngle = 204;
    static constexpr size_t verticalAngle = 208;
    static constexpr size_t aimX = 212;
    static constexpr size_t aimY = 216;
    static constexpr size_t zero = 220;
    static constexpr size_t shooterIndex = 224;
    static constexpr size_t one = 228;
    static constexpr size_t names = 232;  // 4 x 25 bytes
    static constexpr size_t nameSize = 25;
    static constexpr size_t handicaps = 332;
    static constexpr size_t remaining = 348;
    static constexpr size_t finishing = 364;
    static constexpr size_t size = 380;
};

} // namespace billiards
