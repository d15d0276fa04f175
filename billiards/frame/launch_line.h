#pragma once
// The launch line the launcher starts the client with, as argv[1..]:
//   PIPE user-id game-argument read-handle write-handle paid-flag
//   INET user-id game-argument read-handle write-handle paid-flag host port
// Any other first word (lower case included), or none, reads no further
// word: the texts stay empty and the numbers 0. Missing words count as empty
// or 0. Each word keeps at most 31 characters, the port word at most 11.
// The handles are the pipe descriptors the client inherits; a handle word
// that is not a whole decimal number reads as 0.
#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

struct LaunchLine {
    std::string launchForm;  // "PIPE" or "INET" (or whatever came first)
    std::string userId;
    std::string gameArgument;
    int32_t readPipe = 0;
    int32_t writePipe = 0;
    int32_t paidFlag = 0;     // read, not used
    std::string serverHost;   // INET only
    int32_t serverPort = 0;   // INET only; 0 unless a whole number 1..65535
    bool operator==(const LaunchLine&) const = default;
};

constexpr size_t kLaunchWordMax = 31;
constexpr size_t kLaunchPortWordMax = 11;

LaunchLine parseLaunchLine(const std::vector<std::string>& words);
LaunchLine parseLaunchLine(int argc, const char* const* argv);

} // namespace billiards
