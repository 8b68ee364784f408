#pragma once

#include <string>
#include <string_view>

#include "core/progress.h"

namespace vernalith {

// Which rule groups of the typographer run, and how its output is written.
struct TypographySettings {
    bool quotes = true;         // «ёлочки» outside, „лапки“ inside; an inch mark after a digit stays
    bool dashes = true;         // em dash between words and opening direct speech, en dash in number ranges
    bool noBreakSpaces = true;  // after short words, before particles, in initials, abbreviations, units
    bool ellipsis = true;       // three dots or more become "…"
    bool symbols = true;        // (c) ±  → ½ × ≠ and the like
    bool spaces = true;         // runs of spaces, spaces at line ends and around punctuation and brackets
    int shortWordLength = 2;    // a word of at most this many letters is bound to the next; 0: none
    bool entities = false;      // what the procedure puts in is written as named HTML entities
};

// The status caption of the typographer.
inline constexpr std::u16string_view kTypographyCaption = u"типограф";

// Sets Russian web typography: quotes, dashes, no-break spaces, the ellipsis, symbols and spaces.
// Tags (attribute values included), comments, the contents of pre, code, script, style and textarea,
// URLs and e-mail addresses are never touched; tags are transparent to the rules, and entities in the
// text are read as their characters. What the procedure does not change keeps its exact form, so a
// second run changes nothing. Linear in the text. Reports kTypographyCaption and its share done
// every `stepLimit` steps.
std::u16string Typography(const std::u16string& text, const TypographySettings& settings, ProgressReporter& progress,
                          int stepLimit = StepCounter::kDefaultLimit);

}  // namespace vernalith
