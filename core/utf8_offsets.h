#pragma once

#include <cstddef>
#include <string_view>

namespace vernalith {

// Offsets between the UTF-8 bytes the editor control stores and the UTF-16 units the window's text
// model counts (a character above U+FFFF counts two units). Both walk the text from its start, so
// they suit tests and small texts; the window maps its own positions through the control's line index.
// Exact for valid UTF-8, which is what the editor holds.

// The number of UTF-16 units in the first `byteOffset` bytes of `utf8` (clamped to its size).
size_t Utf16OffsetOf(std::string_view utf8, size_t byteOffset);

// The byte offset of the character that starts at UTF-16 offset `utf16Offset` (the text's size past
// its end); an offset between the two halves of a surrogate pair gives the start of that character.
size_t ByteOffsetOf(std::string_view utf8, size_t utf16Offset);

}  // namespace vernalith
