#pragma once
// Names of the languages a file's version record can name, as the
// installer shows them when an installed file's language differs (CP949).
#include <cstdint>
#include <string>

namespace setup {

// The name of a language id (0x0412 "한국어"); an id not in the table reads
// "언어 0x...." with its number.
std::string languageName(uint16_t language);

} // namespace setup
