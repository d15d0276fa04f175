#pragma once
// The launcher's texts by their string number (UTF-8; turned into code page
// 949 where they are shown), and our insert formatter, which fills a text's
// places with other texts without ever using a text as a format.
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// The text of string `id`, "" for a number the table does not hold.
const char* launcherString(int id);
// The same text in code page 949, as the dialogs show it and boxes carry it.
std::string launcherText(int id);

// Fills the places of `pattern` in order: "%s" and "%d" take the next
// insert, "%-Ns"/"%Ns" pad it to N characters on the right or the left,
// "%1" to "%9" (with an optional "!...!" type after them) name an insert by
// number, "%%" is one "%". Every insert is copied as it is: a "%" inside an
// insert is text. A place without its insert is left empty.
std::string insertTexts(std::string_view pattern, const std::vector<std::string>& inserts);

} // namespace launcher
