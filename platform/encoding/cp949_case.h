#pragma once
// Names that the programs match without regard to case (registry keys and
// values, profile sections and keys) are CP949 bytes. Only single-byte
// letters fold: the second byte of a double-byte character can lie in the
// ASCII letter range and must keep its value.
#include <string>
#include <string_view>

namespace plat {

// The text with every single-byte upper-case letter made lower case.
std::string foldCp949Case(std::string_view text);

// True when the two texts are equal once folded.
bool equalsCp949NoCase(std::string_view a, std::string_view b);

} // namespace plat
