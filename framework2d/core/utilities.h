#pragma once
// Small services every screen uses: number formatting, the formatted error
// box, the debug file writers, points along a line and a ping-pong frame.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fw2d {

// Longest text the formatted box and the debug writers take; longer text is cut.
constexpr std::size_t formattedTextMax = 1023;

// Writes the decimal digits of the number with a comma before every group of
// three from the right; `out` needs 27 bytes. Returns the length.
std::size_t formatThousands(char* out, uint64_t value);
inline std::size_t formatThousands(char* out, uint32_t low, uint32_t high)
{
    return formatThousands(out, (uint64_t(high) << 32) | low);
}

// Formats the text (CP949) and shows it in a box without owner with OK.
void errorBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows the UTF-8 text and caption, in CP949, in a box without owner with OK;
// 0, for the start-up steps that fail with it.
int failBox(const char* captionUtf8, std::string_view textUtf8);

// Debug writers: create (truncate) the file, append to it, append with CR LF.
// They do nothing visible when the file cannot be written.
void logCreate(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logAppend(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logAppendLine(const char* fileName, const char* format, ...) __attribute__((format(printf, 2, 3)));

struct LinePoint {
    int32_t x;
    int32_t y;
};

// Fills `count` points from (x0, y0) to (x1, y1); returns count, or 0 (nothing
// written) when count <= 1 or the two points are equal.
int linePoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int count);

// A frame number counting 0 .. frames-1 and back down to 1, changing every
// stepMs milliseconds of the clock; 0 when stepMs or frames is 0, or when
// there is only one frame.
uint32_t pingPongFrame(uint32_t stepMs, uint32_t frames, uint32_t offset);

} // namespace fw2d
