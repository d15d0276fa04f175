/*
 * Turns the launcher's argument line and the behaviour file's text into the structs the fake game
 * runs by. Both parsers stop at the first fault, returning false with a reason in error; out may
 * be partly filled by then, so it counts only after true. What a text does not mention keeps the
 * value it had, so callers start from fresh structs to get the defaults.
 */
#include "peers/fakegame/game_launch.h"

#include <cstdlib>
#include <sstream>

namespace peer {
namespace {

// The whole text must be a number within min..max: "12x" leaves end at the x, and the empty text
// fails on its first character. A value too big for long comes back from strtol as the limit,
// which the narrower ranges used here refuse.
bool number(const char* text, long min, long max, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && out >= min && out <= max;
}

} // namespace

bool parseGameLaunch(int argc, const char* const* argv, GameLaunch& out, std::string& error)
{
    if (argc < 2) {
        error = "no launch line";
        return false;
    }
    out.form = argv[1];
    // The counts include the program: 7 words for PIPE, 9 for INET with its host and port. 0 marks
    // an unknown form.
    int needed = out.form == "PIPE" ? 7 : out.form == "INET" ? 9 : 0;
    if (needed == 0 || argc != needed) {
        error = "the line is neither the PIPE nor the INET form";
        return false;
    }
    long read = 0, write = 0, paid = 0, port = 0;
    if (!number(argv[4], 3, 65535, read) || !number(argv[5], 3, 65535, write) || !number(argv[6], 0, 1, paid)) {
        error = "the pipes must be descriptors above 2, the paid flag 0 or 1";
        return false;
    }
    out.userId = argv[2];
    out.argument = argv[3];
    out.readFd = static_cast<int>(read);
    out.writeFd = static_cast<int>(write);
    out.paidFlag = static_cast<int>(paid);
    if (out.form == "INET") {
        if (!number(argv[8], 1, 65535, port)) {
            error = "the INET form needs a port";
            return false;
        }
        out.host = argv[7];
        out.port = static_cast<int>(port);
    }
    return true;
}

bool parseGameBehaviour(std::string_view text, GameBehaviour& out, std::string& error)
{
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // A line that is all comment has no word left and is skipped, but it still counts in
        // lineNumber.
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        long ms = 0;
        std::string value;
        bool ok = true;
        if (word == "silent") {
            out.handshake = false;
        } else if (word == "exit") {
            out.exitAtOnce = true;
        } else if (word == "echo") {
            out.echo = true;
        } else if (word == "deaf") {
            out.neverRead = true;
        } else if (word == "look") {
            ok = static_cast<bool>(words >> value);
            out.looks.push_back(value);
        } else if (word == "leave" || word == "exit-after") {
            // The upper limit is 24 hours in milliseconds, which fits the int fields.
            ok = (words >> value) && number(value.c_str(), 0, 86400000, ms);
            (word == "leave" ? out.leaveAfterMs : out.exitAfterMs) = static_cast<int>(ms);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": " + line;
            return false;
        }
    }
    return true;
}

} // namespace peer
