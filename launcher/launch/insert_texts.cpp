/*
 * Copies a pattern to the output in one pass and puts an insert where a place stands. The "%s" and
 * "%d" places draw from a running counter, while numbered places index the inserts directly and
 * leave that counter alone, so both kinds can name the same insert. Inserted text goes straight to
 * the output and is not scanned again.
 */
#include "launcher/launch/string_table.h"

#include <cctype>

namespace launcher {

std::string insertTexts(std::string_view pattern, const std::vector<std::string>& inserts)
{
    std::string out;
    size_t next = 0;
    auto insert = [&](size_t index) -> const std::string& {
        static const std::string none;
        return index < inserts.size() ? inserts[index] : none;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out.push_back(c);
            continue;
        }
        size_t j = i + 1;
        if (pattern[j] == '%') {
            out.push_back('%');
            i = j;
            continue;
        }
        bool left = false;
        if (pattern[j] == '-') {
            left = true;
            ++j;
        }
        size_t digitsAt = j;
        size_t width = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            width = width * 10 + static_cast<size_t>(pattern[j++] - '0');
        if (j < pattern.size() && (pattern[j] == 's' || pattern[j] == 'd')) {
            // With width 5 and the insert "ab" the pad is three blanks; an insert of five or more
            // bytes gets none and is not cut.
            const std::string& text = insert(next++);
            std::string pad(text.size() < width ? width - text.size() : 0, ' ');
            out += left ? text + pad : pad + text;
            i = j;
            continue;
        }
        if (!left && j == digitsAt + 1 && pattern[digitsAt] != '0') {
            // "%1" to "%9", with an optional "!type!" after it.
            out += insert(static_cast<size_t>(pattern[digitsAt] - '1'));
            if (j < pattern.size() && pattern[j] == '!') {
                size_t end = pattern.find('!', j + 1);
                // Without a closing "!" j goes back to the digit, so the loop resumes at the first
                // "!" and copies it as text.
                j = end == std::string_view::npos ? j - 1 : end;
            } else {
                --j;
            }
            i = j;
            continue;
        }
        out.push_back(c);  // not a place: the "%" is text
    }
    return out;
}

} // namespace launcher
