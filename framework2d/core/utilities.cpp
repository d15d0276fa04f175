/*
 * Formats numbers and printf-style text, shows message boxes, writes debug files and computes line
 * points and frame numbers. The variadic functions share one path: formatArgs turns the arguments
 * into a Formatted, which then goes to a box or to writeFile, so the length cut is the same for
 * all of them. Each log call opens and closes its file, so nothing is held between calls. The line
 * and frame calculations use integers throughout and round down.
 */
#include "framework2d/core/utilities.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/time/clock.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fw2d {

std::size_t formatThousands(char* out, uint64_t value)
{
    // Filled lowest digit first, so 1234 is stored as 4, 3, 2, 1; a 64-bit value has at most 20
    // digits.
    char digits[21];
    int n = 0;
    // Tests at the end so that 0 still yields one digit.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::size_t len = 0;
    for (int i = n - 1; i >= 0; --i) {
        out[len++] = digits[i];
        // i digits are still to come, so a comma follows when i is a nonzero multiple of 3: for
        // 1234567 at i = 6 and i = 3.
        if (i > 0 && i % 3 == 0)
            out[len++] = ',';
    }
    out[len] = '\0';
    return len;
}

namespace {

// Formats into a buffer of formattedTextMax characters (cut when longer).
struct Formatted {
    char text[formattedTextMax + 1];
    int length;
};

Formatted formatArgs(const char* format, va_list args)
{
    Formatted f;
    int n = std::vsnprintf(f.text, sizeof f.text, format, args);
    // vsnprintf returns the length the whole text would need, so 5000 is brought down to the 1023
    // characters stored; a negative result means an error and gives an empty text.
    f.length = n < 0 ? 0 : (n > int(formattedTextMax) ? int(formattedTextMax) : n);
    return f;
}

void writeFile(const char* fileName, const char* mode, const Formatted& f, bool crlf)
{
    std::FILE* file = plat::openFile(fileName, mode);
    if (!file)
        return;
    std::fwrite(f.text, 1, f.length, file);
    if (crlf)
        std::fputs("\r\n", file);
    std::fclose(file);
}

} // namespace

void errorBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Formatted f = formatArgs(format, args);
    va_end(args);
    plat::messageBox(0, std::string(f.text, f.length), caption, plat::MB_OK);
}

// The text is not a format string, so percent signs appear as they stand.
int failBox(const char* captionUtf8, std::string_view textUtf8)
{
    plat::messageBox(0, plat::cp949(textUtf8), plat::cp949(captionUtf8), plat::MB_OK);
    return 0;
}

void logCreate(const char* fileName, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Formatted f = formatArgs(format, args);
    va_end(args);
    writeFile(fileName, "wb", f, false);
}

void logAppend(const char* fileName, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Formatted f = formatArgs(format, args);
    va_end(args);
    writeFile(fileName, "ab", f, false);
}

void logAppendLine(const char* fileName, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Formatted f = formatArgs(format, args);
    va_end(args);
    writeFile(fileName, "ab", f, true);
}

int linePoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int count)
{
    if (count <= 1 || (x0 == x1 && y0 == y1))
        return 0;
    // 64-bit products: long lines with many points must not overflow.
    int64_t dx = std::llabs(int64_t(x1) - x0);
    int64_t dy = std::llabs(int64_t(y1) - y0);
    int64_t g = count - 1;
    int32_t sx = x1 < x0 ? -1 : 1;
    int32_t sy = y1 < y0 ? -1 : 1;
    // The longer axis leads and the other follows from it. Here dy is above 0, and in the other
    // branch dx is, because equal points have already returned; neither division can be by zero.
    if (dx < dy) {
        for (int i = 0; i < count; ++i) {
            int64_t stepY = i * dy / g;
            points[i].y = static_cast<int32_t>(y0 + sy * stepY);
            points[i].x = static_cast<int32_t>(x0 + sx * (stepY * dx / dy));
        }
    } else {
        for (int i = 0; i < count; ++i) {
            // Multiplying before dividing keeps the error from adding up: dx = 7 with g = 2 gives
            // 0, 3, 7, where repeating a step of 7 / 2 = 3 would end at 6.
            int64_t stepX = i * dx / g;
            points[i].x = static_cast<int32_t>(x0 + sx * stepX);
            points[i].y = static_cast<int32_t>(y0 + sy * (stepX * dy / dx));
        }
    }
    points[0] = LinePoint{x0, y0};
    points[count - 1] = LinePoint{x1, y1};
    return count;
}

uint32_t pingPongFrame(uint32_t stepMs, uint32_t frames, uint32_t offset)
{
    // One frame has no period to run through (2f - 2 would be 0).
    if (stepMs == 0 || frames <= 1)
        return 0;
    // The two end frames show once per cycle, hence 2f - 2 steps. With 3 frames of 100 ms the
    // period is 400 ms; at 300 ms d is 3, which gives 4 - 3 = 1 on the way down.
    uint32_t period = (2 * frames - 2) * stepMs;
    uint32_t d = ((offset + plat::timeGetTime()) % period) / stepMs;
    return d < frames ? d : 2 * frames - 2 - d;
}

} // namespace fw2d
