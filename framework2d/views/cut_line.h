#pragma once
// Cutting CP949 text into pieces that fit a byte limit without splitting a
// double-byte character.
#include <cstdint>

namespace fw2d {

// Copies at most `limit` bytes of `text` and a closing NUL into `destination`
// (which holds limit + 1 bytes), ending before a double-byte character that
// would not fit whole. Returns where the rest of the text starts, or null
// when all of it was copied. With a limit of 2 or less no piece can be sure
// to hold a character: the destination is left empty and the whole text is
// returned. A null text counts as empty.
const char* cutLineDbcs(char* destination, const char* text, int32_t limit);

// The same, but a word with a digit in it (an amount such as "+100,000원",
// a record, a channel number) is not split at the piece's end: when it
// would be, and it fits whole into a piece, the piece ends at the blank
// before it and the word starts the rest. Other words are cut as above.
const char* cutLineKeepingNumbers(char* destination, const char* text, int32_t limit);

} // namespace fw2d
