#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/sequence_diff.h"

namespace vernalith {

// Where lines end when two texts are compared line by line.
enum class LineBreaks {
    Any,     // at CR LF, a lone CR or a lone LF (the editor's rule)
    LfOnly,  // at LF only, a CR staying part of its line (the rule of unified diffs)
};

// A text cut into lines that keep their line breaks, so that the lines put together give the text back:
// line i is [starts[i], starts[i + 1]), and the last entry is the text's size. An empty text has no
// lines (the one entry 0); a text that does not end in a break has a last line without one.
template <typename Char>
std::vector<size_t> LineStarts(std::basic_string_view<Char> text, LineBreaks breaks);

// The lines of two texts (cut by LineStarts) compared: the blocks of lines that differ, in order, as
// line indices. Lines equal in both texts are matched first where they occur once in each (and again
// inside each stretch between such lines), the stretches between are compared exactly when that is
// cheap; a stretch that would take too many edits is one block. Near-linear on real texts.
template <typename Char>
std::vector<DiffBlock> DiffLines(std::basic_string_view<Char> oldText, const std::vector<size_t>& oldStarts,
                                 std::basic_string_view<Char> newText, const std::vector<size_t>& newStarts);

}  // namespace vernalith
