#pragma once

#include <cstddef>
#include <string>

namespace vernalith::bench {

// A Russian text of about `bytes` bytes in UTF-16, in paragraphs of sentences (some in <p> elements,
// some lines of direct speech) with what the typographer acts on in about the measure of real prose:
// straight quotes, spaced hyphens, short words and particles, abbreviations, numbers with units and
// ranges, initials, three dots, (c). The same size always gives the same text.
std::u16string TypographySampleText(size_t bytes);

}  // namespace vernalith::bench
