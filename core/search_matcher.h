#pragma once

// Inside the search library: the compiled query and the matching state of one call. PCRE2_CODE_UNIT_WIDTH
// comes from the library's compile definitions.

#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_search.h"

namespace vernalith {

struct PcreCodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

struct SearchQuery::Compiled {
    SearchOptions options;
    bool findsNothing = false;
    // Plain, case-sensitive text that need not be a whole word is found with memmem.
    bool bytewise = false;
    std::string needle;  // its UTF-8
    // Otherwise PCRE2's code. JIT code is compiled to take invalid UTF-8 in its stride; the interpreter's
    // code is not (it would check the rest of the text on every call), so each call first validates the
    // text and then tells PCRE2 not to check it.
    std::unique_ptr<pcre2_code, PcreCodeFree> code;
    bool jit = false;
};

namespace search_detail {

// PCRE2's message for an error code.
std::u16string ErrorMessage(int errorCode);

// Where a search may start at or after `offset` (clamped to the text): the first byte of a character,
// and never between the CR and the LF of a line break.
size_t SearchStart(std::string_view text, size_t offset);

// The matching state of one call over one text.
class Matcher {
public:
    // Throws SearchFailed when the interpreter would have to match invalid UTF-8.
    Matcher(const SearchQuery::Compiled& compiled, std::string_view text);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // The first match that starts within [from, lastStart] (`from` as SearchStart gives it); with
    // `notEmptyAtFrom` an empty match at `from` is passed over. Edges that split a CR LF are moved out
    // to take in the whole break. Throws SearchFailed when PCRE2 gives up (its match limits).
    std::optional<ByteRange> Find(size_t from, size_t lastStart, bool notEmptyAtFrom);

    const SearchQuery::Compiled& Query() const { return compiled_; }
    std::string_view Text() const { return text_; }
    // The last match Find made (regular-expression code only), and the context it ran with.
    pcre2_match_data* MatchData() const { return data_; }
    pcre2_match_context* Context() const { return context_; }

private:
    const SearchQuery::Compiled& compiled_;
    std::string_view text_;
    pcre2_match_data* data_ = nullptr;
    pcre2_match_context* context_ = nullptr;
    pcre2_jit_stack* jitStack_ = nullptr;
};

// How far one search call may look for the start of a match before the stop flag is looked at again.
inline constexpr size_t kSearchChunk = 1 << 20;

// Walks the matches that start within [from, lastStart], from left to right, calling `visit(ByteRange)`
// with each until it returns false. The walk ends at the first match that ends after `lastEnd`.
// Returns false when the stop flag ended it.
template <typename Visit>
bool WalkMatches(Matcher& matcher, size_t from, size_t lastStart, size_t lastEnd, const std::atomic<bool>* stop,
                 Visit&& visit) {
    const std::string_view text = matcher.Text();
    lastStart = std::min(lastStart, text.size());
    size_t position = SearchStart(text, from);
    bool notEmpty = false;
    while (position <= lastStart) {
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        const size_t chunkEnd = lastStart - position > kSearchChunk ? position + kSearchChunk : lastStart;
        const std::optional<ByteRange> match = matcher.Find(position, chunkEnd, notEmpty);
        if (!match) {
            if (chunkEnd == lastStart) break;
            position = SearchStart(text, chunkEnd + 1);
            notEmpty = false;
            continue;
        }
        if (match->end > lastEnd || !visit(*match)) break;
        position = match->end;
        notEmpty = match->empty();
    }
    return true;
}

}  // namespace search_detail
}  // namespace vernalith
