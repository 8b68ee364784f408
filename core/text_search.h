#pragma once

// Find and replace over the editor's own text: the UTF-8 bytes the editor control stores, with CR LF
// line breaks. Every offset here is a byte offset into those bytes (the control's own positions);
// utf8_offsets.h converts to and from the UTF-16 offsets of the window's text model.
//
// Plain text is matched literally; regular expressions are PCRE2's (Perl syntax), compiled once with
// its JIT. For both, in every mode:
//  - letters match without regard to case unless `matchCase` (Cyrillic, "ё" and "Ё" included);
//  - with `wholeWord` a match has no word character (a letter, a digit or "_", in any script) just
//    before or just after it;
//  - "^" and "$" match at the start and end of every line, "$" before the CR LF; "." never matches a
//    line break, and neither does "\N";
//  - a match never splits a CR LF: an edge that would fall between CR and LF takes in the whole break;
//  - matches are found from left to right without overlapping. After an empty match, the next one may
//    not be empty at the same place: "a*" finds "", "aaa", "", "" in "baaac", and "^" finds every line
//    start once.
//
// A SearchQuery is immutable once compiled and cheap to copy; its functions may run on any thread at
// once (each call keeps its own matching state). The text must not change during a call.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace vernalith {

// The three switches of the find bar.
struct SearchOptions {
    bool matchCase = false;          // "учитывать регистр"
    bool wholeWord = false;          // "слово целиком"
    bool regularExpression = false;  // "регулярное выражение"
};

// A stretch of the text: bytes [begin, end).
struct ByteRange {
    size_t begin = 0;
    size_t end = 0;

    bool empty() const { return begin == end; }
    size_t size() const { return end - begin; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// A regular expression that does not compile: PCRE2's message (in English) and the UTF-16 offset in
// the pattern where it found the fault, for the find bar to show.
struct PatternError {
    std::u16string message;
    size_t offset = 0;
};

// A search or replacement that could not be carried out: the expression hit PCRE2's limits on this
// text (catastrophic backtracking), or the replacement is malformed or names a group the expression
// lacks. Nothing was changed. `replacementOffset` is the UTF-16 offset in the replacement text of a
// malformed part, when that is where the fault lies.
class SearchFailed : public std::runtime_error {
public:
    explicit SearchFailed(std::u16string message, std::optional<size_t> replacementOffset = std::nullopt);
    const std::u16string& message() const { return message_; }
    std::optional<size_t> replacementOffset() const { return replacementOffset_; }

private:
    std::u16string message_;
    std::optional<size_t> replacementOffset_;
};

// Whether FindNext may give the empty match at the offset it starts from. Pass Skipped when the
// selection already is that empty match, so that "next" moves on.
enum class EmptyMatchAtStart { Allowed, Skipped };

struct CountResult {
    size_t count = 0;
    bool stopped = false;  // the stop flag was raised; `count` is what was found until then
};

// What "replace all" makes of a text: `text` takes the place of the bytes `replaced` of the input, a
// stretch that runs from the first replaced match to the last. With no match (or when stopped)
// nothing changes: `count` is 0 and `replaced` and `text` are empty.
struct ReplaceResult {
    size_t count = 0;
    bool stopped = false;  // the stop flag was raised: nothing was replaced
    ByteRange replaced;
    std::string text;

    // The whole new text: `input` with `replaced` changed to `text`.
    std::string Apply(std::string_view input) const;
};

class SearchQuery {
public:
    // Compiles `pattern` (UTF-16, as the find field holds it). Plain text is taken literally, its line
    // breaks as CR LF; a regular expression that PCRE2 rejects gives a PatternError instead of a query.
    // An empty pattern gives a query that finds nothing.
    static std::variant<SearchQuery, PatternError> Compile(std::u16string_view pattern, SearchOptions options);

    const SearchOptions& Options() const;
    bool FindsNothing() const;
    // Whether the matching runs as JIT-compiled code (else PCRE2's interpreter, or a plain byte search).
    bool UsesJit() const;

    // Counts the matches in the whole text. A raised `stop` flag (checked at least every megabyte of
    // text and every few thousand matches) ends the count early.
    CountResult Count(std::string_view text, const std::atomic<bool>* stop = nullptr) const;

    // Calls `visit` with each match that starts within [from, lastStart], in order, as the whole-text
    // search finds them from `from` on, until it returns false. For marking the matches in the shown
    // lines. Returns false when the stop flag ended the walk.
    bool ForEachMatch(std::string_view text, size_t from, size_t lastStart, const std::function<bool(ByteRange)>& visit,
                      const std::atomic<bool>* stop = nullptr) const;

    // The first match that starts at or after `from`. No wrap-around: when there is none, the caller
    // searches again from 0 and tells the user that the search went round.
    std::optional<ByteRange> FindNext(std::string_view text, size_t from,
                                      EmptyMatchAtStart empty = EmptyMatchAtStart::Allowed) const;

    // The last match that starts before `before` (to go back from a selection, pass its start). The
    // matches are found forwards from a line start some way back, which gives the matches FindNext
    // steps through, except where two matches that each span a line break could overlap. No
    // wrap-around: search again before the text's end.
    std::optional<ByteRange> FindPrevious(std::string_view text, size_t before) const;

    // What `match` would be replaced with ("заменить"): `replacement` (UTF-16) taken literally for
    // plain text, and with PCRE2's extended substitution for a regular expression: "$1", "${1}",
    // "${name}" and the rest that ReplaceAll lists. Line breaks come out as CR LF. Nullopt when `match`
    // is not what the query finds at its start (the text changed, or the selection is not a match).
    // Throws SearchFailed for a malformed replacement.
    std::optional<std::string> ExpandReplacement(std::string_view text, ByteRange match,
                                                 std::u16string_view replacement) const;

    // Replaces every match in the whole text ("заменить все"). For plain text `replacement` is taken
    // literally. For a regular expression it is expanded per match by PCRE2's extended substitution:
    // "$1" or "${1}" (a group; "$0" the whole match), "${name}" (a named group), "$$" (a dollar sign),
    // "\n", "\t", "\x{44F}" (characters), "\\" and "\$" (quoted characters), "\U", "\L" (upper or
    // lower case until "\E"), "\u", "\l" (the next letter), "${1:-text}" and "${1:+set:unset}"; a
    // group that took no part in the match inserts nothing. Either way, every lone CR and lone LF the
    // replacement brings becomes CR LF. Throws SearchFailed for a malformed replacement or when the
    // expression hits PCRE2's limits; nothing is replaced then.
    ReplaceResult ReplaceAll(std::string_view text, std::u16string_view replacement,
                             const std::atomic<bool>* stop = nullptr) const;

    // As above, but only the matches that lie wholly within `selection` are replaced. The search runs
    // over the whole text, so "^", "\b" and look-behinds see what stands before the selection; it ends
    // at the first match that runs past the selection's end. An empty match at the very edge of a
    // selection that only touches that line is left out: at the end of a selection that ends just
    // after a line break, and at the start of one that starts just before a line break (selecting
    // whole lines and replacing "^" with "> " quotes those lines and not the next one).
    ReplaceResult ReplaceAll(std::string_view text, ByteRange selection, std::u16string_view replacement,
                             const std::atomic<bool>* stop = nullptr) const;

    struct Compiled;

private:
    explicit SearchQuery(std::shared_ptr<const Compiled> compiled);
    ReplaceResult Replace(std::string_view text, ByteRange range, bool selection, std::u16string_view replacement,
                          const std::atomic<bool>* stop) const;

    std::shared_ptr<const Compiled> compiled_;
};

// Where the JIT compiler and the plain byte search apply, they are used. Tests turn them off to check
// PCRE2's interpreter (as on a system that refuses executable memory) and the regular-expression path
// for plain text. Takes effect for queries compiled afterwards.
void AllowSearchJit(bool allowed);
void AllowBytewiseSearch(bool allowed);

}  // namespace vernalith
