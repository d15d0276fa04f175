#pragma once
// Shots written as text, for people and for the golden file of the tests:
//
//   shot break           a name (the golden file's cases begin with one)
//   type 2               the game type
//   cue 0                the cue ball, 0 or 1
//   radius 12            optional; else the radius the login gives the type
//   ball 0 250 250       a ball in play at (x, y), table units
//   ball 9 0x1p+9 20 out a ball out of play; balls not listed are out of play
//   aim 468.75 156.25    scene units, as the shot message carries them
//   power 1050
//   spin 0.3 -0.2        side angle, vertical angle
//
// then, when known, the outcome, reals as hex doubles so that they read back
// bit for bit:
//
//   steps 4242
//   digest 0123456789abcdef
//   result 1
//   final 0 in 0x1.f4p+8 0x1.38p+7
//   end
//
// Numbers take any form strtod reads (decimal or hex); '#' starts a comment.
#include "billiards/physics/shot_simulation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billiards {

struct ShotFinalBall {
    int32_t inPlay = 0;
    double x = 0.0, y = 0.0;
};

struct ShotExpectation {
    int64_t steps = 0;
    uint64_t digest = 0;
    int32_t result = 0;
    ShotFinalBall balls[tableBalls];
};

struct ShotCase {
    std::string name;
    ShotSetup setup;
    std::optional<ShotExpectation> expected;
};

// Parses one or more shots; false with a message naming the line on an error.
// A text without "shot" lines is one unnamed shot.
bool parseShotText(std::string_view text, std::vector<ShotCase>& shots, std::string& error);

// The expectation an outcome gives.
ShotExpectation expectationOf(const ShotOutcome& outcome);

// The shot as text (the setup, then the outcome when present).
std::string formatShotCase(const ShotCase& shot);

// True when the outcome matches the expectation bit for bit; otherwise
// `difference` says the first thing that differs.
bool outcomeMatches(const ShotOutcome& outcome, const ShotExpectation& expected, std::string& difference);

} // namespace billiards
