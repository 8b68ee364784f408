// Replacing matches: the replacement text expanded per match, and "replace all" over the whole text
// or a selection.
#include <cstring>

#include "core/editor_text.h"
#include "core/encoding.h"
#include "core/search_matcher.h"
#include "core/text_search.h"
#include "core/utf8_offsets.h"

namespace vernalith {
namespace {

using search_detail::Matcher;

bool IsLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// Appends `piece` with every lone CR and lone LF turned into CR LF.
void AppendWithCrLf(std::string& out, std::string_view piece) {
    if (piece.find_first_of("\r\n") == std::string_view::npos) {
        out.append(piece);
        return;
    }
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < piece.size() && piece[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
}

// The replacement text, ready to be expanded for each match.
class Expander {
public:
    Expander(const SearchQuery::Compiled& compiled, std::u16string_view replacement) {
        if (!compiled.options.regularExpression) {
            literal_ = EncodeUtf8(WithCrLfBreaks(replacement));
            isLiteral_ = true;
            return;
        }
        source_ = EncodeUtf8(replacement);
        // Without "$" or "\" there is nothing to expand.
        isLiteral_ = source_.find_first_of("$\\") == std::string::npos;
        if (isLiteral_) AppendWithCrLf(literal_, source_);
    }

    // Appends the replacement of the match `matcher` found last.
    void AppendFor(Matcher& matcher, std::string& out) {
        if (isLiteral_) {
            out.append(literal_);
            return;
        }
        const std::string_view text = matcher.Text();
        constexpr uint32_t kFlags = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                    PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                                    PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_NO_UTF_CHECK;
        if (buffer_.empty()) buffer_.resize(256);
        for (;;) {
            PCRE2_SIZE length = buffer_.size();
            const int result = pcre2_substitute(matcher.Query().code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()),
                                                text.size(), 0, kFlags, matcher.MatchData(), matcher.Context(),
                                                reinterpret_cast<PCRE2_SPTR>(source_.data()), source_.size(),
                                                reinterpret_cast<PCRE2_UCHAR*>(buffer_.data()), &length);
            if (result == PCRE2_ERROR_NOMEMORY && length != PCRE2_UNSET && length >= buffer_.size()) {
                buffer_.resize(length + 1);
                continue;
            }
            if (result < 0) {
                // For a syntax error PCRE2 gives its place in the replacement.
                std::optional<size_t> offset;
                if (length != PCRE2_UNSET && length <= source_.size()) offset = Utf16OffsetOf(source_, length);
                throw SearchFailed(search_detail::ErrorMessage(result), offset);
            }
            AppendWithCrLf(out, std::string_view(buffer_.data(), length));
            return;
        }
    }

private:
    bool isLiteral_ = false;
    std::string literal_;  // the literal replacement, its line breaks CR LF
    std::string source_;   // the replacement as PCRE2 expands it
    std::string buffer_;
};

// Whether an empty match at the edge of a selection falls outside it: the selection only touches the
// line the match belongs to.
bool OutsideSelection(std::string_view text, ByteRange selection, ByteRange match) {
    if (!match.empty() || selection.empty()) return false;
    if (match.begin == selection.end && IsLineBreakByte(text[selection.end - 1])) return true;
    return match.begin == selection.begin && selection.begin < text.size() && IsLineBreakByte(text[selection.begin]);
}

}  // namespace

std::optional<std::string> SearchQuery::ExpandReplacement(std::string_view text, ByteRange match,
                                                          std::u16string_view replacement) const {
    if (compiled_->findsNothing || match.begin > match.end || match.end > text.size()) return std::nullopt;
    if (search_detail::SearchStart(text, match.begin) != match.begin) return std::nullopt;
    Matcher matcher(*compiled_, text);
    // A match that begins with the CR of a break may have been found at its LF.
    size_t lastStart = match.begin;
    if (match.begin + 1 < text.size() && text[match.begin] == '\r' && text[match.begin + 1] == '\n') ++lastStart;
    const std::optional<ByteRange> found = matcher.Find(match.begin, lastStart, false);
    if (found != match) return std::nullopt;
    Expander expander(*compiled_, replacement);
    std::string out;
    expander.AppendFor(matcher, out);
    return out;
}

ReplaceResult SearchQuery::ReplaceAll(std::string_view text, std::u16string_view replacement,
                                      const std::atomic<bool>* stop) const {
    return Replace(text, {0, text.size()}, false, replacement, stop);
}

ReplaceResult SearchQuery::ReplaceAll(std::string_view text, ByteRange selection, std::u16string_view replacement,
                                      const std::atomic<bool>* stop) const {
    selection.end = std::min(selection.end, text.size());
    selection.begin = std::min(selection.begin, selection.end);
    return Replace(text, selection, true, replacement, stop);
}

ReplaceResult SearchQuery::Replace(std::string_view text, ByteRange range, bool selection,
                                   std::u16string_view replacement, const std::atomic<bool>* stop) const {
    ReplaceResult result;
    if (compiled_->findsNothing) return result;
    Matcher matcher(*compiled_, text);
    Expander expander(*compiled_, replacement);
    std::string out;
    size_t copiedUpTo = 0;
    const bool finished =
        search_detail::WalkMatches(matcher, range.begin, range.end, range.end, stop, [&](ByteRange match) {
            if (selection && OutsideSelection(text, range, match)) return true;
            if (result.count == 0) {
                // Most replacements keep the size near the original's.
                out.reserve(range.end - match.begin + (range.end - match.begin) / 8);
                result.replaced.begin = match.begin;
            } else {
                out.append(text.substr(copiedUpTo, match.begin - copiedUpTo));
            }
            expander.AppendFor(matcher, out);
            copiedUpTo = match.end;
            ++result.count;
            return true;
        });
    if (!finished) {
        ReplaceResult stopped;
        stopped.stopped = true;
        return stopped;
    }
    if (result.count > 0) {
        result.replaced.end = copiedUpTo;
        result.text = std::move(out);
    }
    return result;
}

}  // namespace vernalith
