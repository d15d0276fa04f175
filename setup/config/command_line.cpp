/*
 * Splits text into words in one pass from left to right, with a position that the helpers move
 * past whatever they took. A whole command line gives its first word to the program name rule, and
 * the remainder goes through the same loop as a plain argument list.
 */
#include "setup/config/command_line.h"

namespace setup {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// One argument from `at`; moves `at` past it.
std::string takeArgument(std::string_view text, std::size_t& at)
{
    std::string word;
    bool quoted = false;
    while (at < text.size()) {
        char c = text[at];
        if (c == '\\') {
            std::size_t n = 0;
            while (at < text.size() && text[at] == '\\')
                ++n, ++at;
            // Three backslashes and a quote give one backslash and a literal quote. Two give one
            // backslash and leave the quote unread, so the next turn of the loop handles it as a
            // grouping quote.
            if (at < text.size() && text[at] == '"') {
                word.append(n / 2, '\\');
                if (n % 2 == 1) {
                    word += '"';
                    ++at;
                }
            } else {
                word.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            // The group stays open after the doubled quote. Outside a group the same pair opens
            // and closes one, so "" standing alone yields an empty word.
            if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                word += '"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        if (isBlank(c) && !quoted)
            break;
        word += c;
        ++at;
    }
    return word;
}

// The program name: quotes group and are removed, backslashes stay.
std::string takeProgramName(std::string_view text, std::size_t& at)
{
    std::string word;
    bool quoted = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"')
            quoted = !quoted;
        else if (isBlank(c) && !quoted)
            break;
        else
            word += c;
    }
    return word;
}

} // namespace

std::vector<std::string> splitArguments(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = skipBlanks(text, 0);
    // Here the position is on a non-blank character, so takeArgument consumes at least one and the
    // loop ends.
    while (at < text.size()) {
        words.push_back(takeArgument(text, at));
        at = skipBlanks(text, at);
    }
    return words;
}

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::size_t at = skipBlanks(line, 0);
    if (at >= line.size())
        return {};
    std::vector<std::string> words{takeProgramName(line, at)};
    // The position is at most line.size(), for which substr gives an empty view instead of
    // throwing.
    for (std::string& w : splitArguments(line.substr(at)))
        words.push_back(std::move(w));
    return words;
}

} // namespace setup
