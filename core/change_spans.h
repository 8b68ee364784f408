#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vernalith {

// One change between an old and a new text: the old text's [oldStart, oldStart + oldLength) became the
// new text's [newStart, newStart + newLength). An insertion has an empty old range, a deletion an empty
// new range (a place in the new text). Offsets count code units: UTF-16 units for the editor's texts,
// bytes for byte strings.
struct ChangeSpan {
    size_t oldStart = 0;
    size_t oldLength = 0;
    size_t newStart = 0;
    size_t newLength = 0;

    size_t OldEnd() const { return oldStart + oldLength; }
    size_t NewEnd() const { return newStart + newLength; }
    bool operator==(const ChangeSpan&) const = default;
};

// The changes that turn `oldText` into `newText`: in order, never overlapping or touching (at least one
// unchanged unit lies between two), and exact: replacing every span's old range by its new range's text
// gives `newText`. Empty when the texts are equal.
//
// Lines are compared first (lines unique to both texts anchor the comparison), then the characters of
// each stretch of changed lines (line by line where the stretch keeps its number of lines). A span is
// what a reader calls one change:
// - changes only parted by a short unchanged stretch inside a run of non-space characters, where the
//   changes are longer together than that stretch, are one span: a word that changed in more than half
//   of a stretch is marked from its first change to its last, not letter by letter;
// - changes of spaces and line breaks only, parted by spaces and line breaks only, are one span (a line
//   joined to the next whose break and indent went);
// - a change never parts a CR LF pair or a UTF-16 surrogate pair (a UTF-8 sequence in byte strings);
// - an insertion or deletion that could stand at several places (a doubled space, a repeated line)
//   stands where it starts or ends a line, else a word, else at the first such place.
// Near-linear in the texts' size on real texts: well under a second for 16 MB with 200,000 changes. Runs
// on any thread; it keeps no state.
std::vector<ChangeSpan> FindChanges(std::u16string_view oldText, std::u16string_view newText);
std::vector<ChangeSpan> FindChanges(std::string_view oldText, std::string_view newText);

// The spans that remain once spans[index] is taken back (its old text put back in the new text): the
// others unchanged, those after it shifted by the difference in length.
std::vector<ChangeSpan> SpansAfterTakingBack(std::span<const ChangeSpan> spans, size_t index);

// A new text with one change taken back, and its changes against the old text.
template <typename Char>
struct TakenBack {
    std::basic_string<Char> text;
    std::vector<ChangeSpan> spans;
};

// `newText` with only spans[index] restored to the old text's content there, and the remaining spans of
// that text against `oldText`. `spans` must be FindChanges(oldText, newText).
TakenBack<char16_t> TakeBackChange(std::u16string_view oldText, std::u16string_view newText,
                                   std::span<const ChangeSpan> spans, size_t index);
TakenBack<char> TakeBackChange(std::string_view oldText, std::string_view newText, std::span<const ChangeSpan> spans,
                               size_t index);

// Moving between changes from the caret or selection [from, to) of the new text, wrapping around at
// either end; nothing when there are no spans.
// The next change is the first that starts after `from`, or at `from` when the selection is not already
// that change; the previous one is the last that starts before `from`.
std::optional<size_t> NextChange(std::span<const ChangeSpan> spans, size_t from, size_t to);
std::optional<size_t> PreviousChange(std::span<const ChangeSpan> spans, size_t from);

// The change at a position of the new text: the span whose new range holds it, or a deletion at it.
std::optional<size_t> ChangeAt(std::span<const ChangeSpan> spans, size_t position);

}  // namespace vernalith
