#pragma once

#include <string>
#include <string_view>

#include "automatic/procedure_table.h"
#include "core/procedure_context.h"

namespace vernalith {

// The report of `id` (CountTags or TextInfo) on `text` as one JSON object on one line, ended by a line
// feed, in UTF-8; "input" names the input (`inputName`, "-" for standard input).
//   CountTags: {"input": ..., "tags": [{"tag": "<h1>", "count": 2}, ... the custom tag last]}
//   TextInfo:  {"input": ..., "characters": 14, "charactersWithoutSpaces": 12,
//               "words": [{"word": "дом", "count": 2}, ...]}
// The counts are those the report shows: a line break counts as two characters, the words are lower
// case, the most frequent first; an empty text has no words.
std::string JsonReport(ProcedureId id, const std::u16string& text, ProcedureContext& context,
                       std::string_view inputName);

// `text` as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace vernalith
