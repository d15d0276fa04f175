/*
 * Turns the launcher's argument words into a LaunchLine: the first word decides how many are read,
 * and each is cut to its limit before it is compared or converted.
 */
#include "billiards/frame/launch_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace billiards {

namespace {

// A whole decimal number from min to max, else 0.
int32_t wholeNumber(const std::string& word, long min, long max)
{
    // strtol alone would accept leading blanks and a sign; with this test "+5" and "-1" both give
    // 0.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // read as 0.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return 0;
    return static_cast<int32_t>(v);
}

} // namespace

LaunchLine parseLaunchLine(const std::vector<std::string>& words)
{
    LaunchLine line;
    auto word = [&](size_t i, size_t max = kLaunchWordMax) {
        return i < words.size() ? words[i].substr(0, max) : std::string();
    };
    line.launchForm = word(0);
    size_t count = 0;
    if (line.launchForm == "PIPE")
        count = 6;
    else if (line.launchForm == "INET")
        count = 8;
    if (count == 0)
        return line;
    line.userId = word(1);
    line.gameArgument = word(2);
    line.readPipe = wholeNumber(word(3), 0, INT32_MAX);
    line.writePipe = wholeNumber(word(4), 0, INT32_MAX);
    line.paidFlag = wholeNumber(word(5), 0, INT32_MAX);
    if (count == 8) {
        line.serverHost = word(6);
        line.serverPort = wholeNumber(word(7, kLaunchPortWordMax), 1, 65535);
    }
    return line;
}

LaunchLine parseLaunchLine(int argc, const char* const* argv)
{
    // argv[0] is by convention the program itself, so argv[1] becomes word 0, the launch form.
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i] ? argv[i] : "");
    return parseLaunchLine(words);
}

} // namespace billiards
