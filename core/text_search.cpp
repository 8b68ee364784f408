#include "core/text_search.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/editor_text.h"
#include "core/encoding.h"
#include "core/search_matcher.h"
#include "core/utf8_offsets.h"

namespace vernalith {
namespace {

std::atomic<bool> jitAllowed{true};
std::atomic<bool> bytewiseAllowed{true};

// The JIT code's own stack: enough for deeply nested repeats over long lines.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;

// How FindPrevious first looks back, in bytes; each further try looks four times as far.
constexpr size_t kLookBack = 64 * 1024;

// Plain text as a regular expression that matches it literally: ASCII punctuation quoted with a
// backslash, control characters written as \x{..}, letters, digits and all non-ASCII bytes as they are.
std::string EscapeLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z')) {
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x{";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            out += '}';
        } else {
            out += '\\';
            out += c;
        }
    }
    return out;
}

// "\n" in an expression stands for a line break as the user sees one, whatever its bytes: outside a
// character class it becomes \R (which the compile options limit to CR LF, CR and LF), and a class
// that names \n takes \r too ("[^\n]" is "anything but a line break"). Quoted text (\Q...\E),
// comments and POSIX class names are copied as they are.
std::string WithLineBreakEscapes(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    bool inClass = false;
    size_t classBody = 0;  // where the class's items start: a "]" there is a literal
    size_t i = 0;
    auto copyTo = [&](size_t end) {
        out.append(pattern.substr(i, end - i));
        i = end;
    };
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("\\Q")) {
            const size_t end = pattern.find("\\E", i + 2);
            copyTo(end == std::string_view::npos ? pattern.size() : end + 2);
        } else if (rest.starts_with("\\n")) {
            // In a class, not where \n starts a range ("[\n-z]").
            const bool startsRange = rest.size() > 3 && rest[2] == '-' && rest[3] != ']';
            out += !inClass ? "\\R" : startsRange ? "\\n" : "\\n\\r";
            i += 2;
        } else if (rest[0] == '\\') {
            copyTo(std::min(pattern.size(), i + 2));
        } else if (inClass) {
            const bool posixName =
                rest.size() > 1 && rest[0] == '[' && (rest[1] == ':' || rest[1] == '.' || rest[1] == '=');
            const size_t nameEnd = posixName ? pattern.find(std::string{rest[1], ']'}, i + 2) : std::string_view::npos;
            if (nameEnd != std::string_view::npos) {
                copyTo(nameEnd + 2);
            } else {
                if (rest[0] == ']' && i > classBody) inClass = false;
                copyTo(i + 1);
            }
        } else if (rest[0] == '[') {
            inClass = true;
            classBody = i + 1 + (rest.size() > 1 && rest[1] == '^');
            copyTo(classBody);
        } else if (rest.starts_with("(?#")) {
            const size_t end = pattern.find(')', i);
            copyTo(end == std::string_view::npos ? pattern.size() : end + 1);
        } else {
            copyTo(i + 1);
        }
    }
    return out;
}

// The length of the start-of-pattern items such as (*UCP) or (*LIMIT_MATCH=1000), which must stay in
// front when the pattern is wrapped.
size_t LeadingVerbsLength(std::string_view pattern) {
    size_t end = 0;
    while (pattern.substr(end).starts_with("(*")) {
        const size_t close = pattern.find(')', end + 2);
        if (close == std::string_view::npos || close == end + 2) break;
        const std::string_view name = pattern.substr(end + 2, close - end - 2);
        const bool verb = name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_=") == std::string_view::npos;
        if (!verb) break;
        end = close + 1;
    }
    return end;
}

struct CompileOutcome {
    pcre2_code* code = nullptr;
    int errorCode = 0;
    size_t errorOffset = 0;
};

// `invalidUtf`: the code takes invalid UTF-8 in the subject (for the JIT); without it, the caller
// promises valid UTF-8.
CompileOutcome CompilePattern(std::string_view pattern, const SearchOptions& options, bool invalidUtf) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context) throw std::bad_alloc();
    // "$" before CR LF, "." stopping at CR as well as at LF, \R for CR LF, CR or LF only.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(context, PCRE2_BSR_ANYCRLF);
    // "^" also at the empty last line that a final line break leaves, as the editor shows it.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX | PCRE2_USE_OFFSET_LIMIT;
    if (!options.matchCase) flags |= PCRE2_CASELESS;
    if (invalidUtf) flags |= PCRE2_MATCH_INVALID_UTF;
    CompileOutcome outcome;
    PCRE2_SIZE errorOffset = 0;
    outcome.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                 &outcome.errorCode, &errorOffset, context);
    outcome.errorOffset = errorOffset;
    pcre2_compile_context_free(context);
    return outcome;
}

// The first byte at which `text` stops being valid UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF), or its size.
size_t FirstInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const unsigned c = s[i];
        auto continuation = [&](size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
        if (c < 0x80) {
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF && continuation(1)) {
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && continuation(1) && continuation(2)) {
            const unsigned point = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6);
            if (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)) return i;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && continuation(1) && continuation(2) && continuation(3)) {
            const unsigned point = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12);
            if (point < 0x10000 || point > 0x10FFFF) return i;
            i += 4;
        } else {
            return i;
        }
    }
    return n;
}

// Whether `offset` falls between the CR and the LF of a line break.
bool SplitsCrLf(std::string_view text, size_t offset) {
    return offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n';
}

// A match with its edges moved out of CR LF breaks: an empty match goes after the break.
ByteRange WithWholeBreaks(std::string_view text, size_t begin, size_t end) {
    if (begin == end) {
        if (SplitsCrLf(text, begin)) ++begin, ++end;
        return {begin, end};
    }
    if (SplitsCrLf(text, begin)) --begin;
    if (SplitsCrLf(text, end)) ++end;
    return {begin, end};
}

}  // namespace

SearchFailed::SearchFailed(std::u16string message, std::optional<size_t> replacementOffset)
    : std::runtime_error(EncodeUtf8(message)), message_(std::move(message)), replacementOffset_(replacementOffset) {}

std::string ReplaceResult::Apply(std::string_view input) const {
    std::string out;
    out.reserve(input.size() - replaced.size() + text.size());
    out.append(input.substr(0, replaced.begin));
    out.append(text);
    out.append(input.substr(replaced.end));
    return out;
}

void AllowSearchJit(bool allowed) { jitAllowed = allowed; }
void AllowBytewiseSearch(bool allowed) { bytewiseAllowed = allowed; }

namespace search_detail {

std::u16string ErrorMessage(int errorCode) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    if (length < 0) return u"error " + DecodeUtf8(std::to_string(errorCode));
    return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length)));
}

size_t SearchStart(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    if (SplitsCrLf(text, offset)) ++offset;
    return offset;
}

Matcher::Matcher(const SearchQuery::Compiled& compiled, std::string_view text) : compiled_(compiled), text_(text) {
    if (compiled.bytewise || compiled.findsNothing) return;
    if (!compiled.jit) {
        const size_t invalid = FirstInvalidUtf8(text);
        if (invalid < text.size()) {
            throw SearchFailed(u"the text is not valid UTF-8 at byte " + DecodeUtf8(std::to_string(invalid)));
        }
    }
    data_ = pcre2_match_data_create_from_pattern(compiled.code.get(), nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (!data_ || !context_) {
        pcre2_match_data_free(data_);
        pcre2_match_context_free(context_);
        throw std::bad_alloc();
    }
    if (compiled.jit) {
        jitStack_ = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        // Without a stack of its own the JIT code runs on a small one on the machine stack.
        if (jitStack_) pcre2_jit_stack_assign(context_, nullptr, jitStack_);
    }
}

Matcher::~Matcher() {
    pcre2_jit_stack_free(jitStack_);
    pcre2_match_context_free(context_);
    pcre2_match_data_free(data_);
}

std::optional<ByteRange> Matcher::Find(size_t from, size_t lastStart, bool notEmptyAtFrom) {
    if (compiled_.findsNothing || from > text_.size()) return std::nullopt;
    if (compiled_.bytewise) {
        const std::string& needle = compiled_.needle;
        const size_t searchEnd = std::min(text_.size(), lastStart + needle.size());
        if (searchEnd < from || searchEnd - from < needle.size()) return std::nullopt;
        const void* hit = ::memmem(text_.data() + from, searchEnd - from, needle.data(), needle.size());
        if (!hit) return std::nullopt;
        const size_t begin = static_cast<size_t>(static_cast<const char*>(hit) - text_.data());
        return WithWholeBreaks(text_, begin, begin + needle.size());
    }
    pcre2_set_offset_limit(context_, lastStart);
    // The JIT code takes invalid UTF-8 whatever this says; the interpreter's text was validated.
    uint32_t flags = PCRE2_NO_UTF_CHECK;
    if (notEmptyAtFrom) flags |= PCRE2_NOTEMPTY_ATSTART;
    const int result = pcre2_match(compiled_.code.get(), reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), from,
                                   flags, data_, context_);
    if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (result < 0) throw SearchFailed(ErrorMessage(result));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
    // \K can set the reported start after the end only inside a look-around, which PCRE2 refuses.
    return WithWholeBreaks(text_, std::min(ovector[0], ovector[1]), ovector[1]);
}

}  // namespace search_detail

using search_detail::Matcher;

SearchQuery::SearchQuery(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

std::variant<SearchQuery, PatternError> SearchQuery::Compile(std::u16string_view pattern, SearchOptions options) {
    auto compiled = std::make_shared<Compiled>();
    compiled->options = options;
    if (pattern.empty()) {
        compiled->findsNothing = true;
        return SearchQuery(std::move(compiled));
    }

    std::string source;
    if (options.regularExpression) {
        source = EncodeUtf8(pattern);
        // Faults are reported against the pattern as the user wrote it, before any wrapping.
        const CompileOutcome own = CompilePattern(source, options, true);
        if (!own.code) {
            return PatternError{search_detail::ErrorMessage(own.errorCode), Utf16OffsetOf(source, own.errorOffset)};
        }
        pcre2_code_free(own.code);
    } else {
        const std::string text = EncodeUtf8(WithCrLfBreaks(pattern));
        if (options.matchCase && !options.wholeWord && bytewiseAllowed) {
            compiled->bytewise = true;
            compiled->needle = text;
            return SearchQuery(std::move(compiled));
        }
        source = EscapeLiteral(text);
    }

    // The expression with "\n" meaning a line break, or as written where that does not compile (a \R in
    // a look-behind, which must have a fixed length).
    std::vector<std::string> bodies{source};
    if (options.regularExpression) {
        std::string breaks = WithLineBreakEscapes(source);
        if (breaks != source) bodies.insert(bodies.begin(), std::move(breaks));
    }
    // Whole words: no word character just before or after the match. The \E ends a \Q left open at the
    // pattern's end; the line break, tried second, ends a comment left open under (?x).
    std::vector<std::string> candidates;
    for (const std::string& body : bodies) {
        if (!options.wholeWord) {
            candidates.push_back(body);
            continue;
        }
        const size_t verbs = LeadingVerbsLength(body);
        const std::string head = body.substr(0, verbs) + "(?<!\\w)(?:";
        const std::string_view rest = std::string_view(body).substr(verbs);
        candidates.push_back(head + std::string(rest) + "\\E)(?!\\w)");
        candidates.push_back(head + std::string(rest) + "\n\\E)(?!\\w)");
    }
    const bool tryJit = jitAllowed;
    CompileOutcome outcome;
    for (const std::string& candidate : candidates) {
        outcome = CompilePattern(candidate, options, tryJit);
        if (outcome.code) {
            source = candidate;
            break;
        }
    }
    if (!outcome.code) {
        return PatternError{search_detail::ErrorMessage(outcome.errorCode), 0};
    }
    compiled->code.reset(outcome.code);
    // (*NO_JIT) in the pattern makes the JIT compiler succeed without making code.
    size_t jitSize = 0;
    if (tryJit && pcre2_jit_compile(outcome.code, PCRE2_JIT_COMPLETE) == 0 &&
        pcre2_pattern_info(outcome.code, PCRE2_INFO_JITSIZE, &jitSize) == 0 && jitSize > 0) {
        compiled->jit = true;
    } else if (tryJit) {
        // No JIT here (or no executable memory): the interpreter's code, for validated text.
        const CompileOutcome plain = CompilePattern(source, options, false);
        if (!plain.code) return PatternError{search_detail::ErrorMessage(plain.errorCode), 0};
        compiled->code.reset(plain.code);
    }
    return SearchQuery(std::move(compiled));
}

const SearchOptions& SearchQuery::Options() const { return compiled_->options; }
bool SearchQuery::FindsNothing() const { return compiled_->findsNothing; }
bool SearchQuery::UsesJit() const { return compiled_->jit; }

CountResult SearchQuery::Count(std::string_view text, const std::atomic<bool>* stop) const {
    CountResult result;
    if (compiled_->findsNothing) return result;
    Matcher matcher(*compiled_, text);
    result.stopped = !search_detail::WalkMatches(matcher, 0, text.size(), text.size(), stop, [&](ByteRange) {
        ++result.count;
        return true;
    });
    return result;
}

bool SearchQuery::ForEachMatch(std::string_view text, size_t from, size_t lastStart,
                               const std::function<bool(ByteRange)>& visit, const std::atomic<bool>* stop) const {
    if (compiled_->findsNothing || from > text.size() || from > lastStart) return true;
    Matcher matcher(*compiled_, text);
    return search_detail::WalkMatches(matcher, from, lastStart, text.size(), stop, visit);
}

std::optional<ByteRange> SearchQuery::FindNext(std::string_view text, size_t from, EmptyMatchAtStart empty) const {
    if (compiled_->findsNothing || from > text.size()) return std::nullopt;
    Matcher matcher(*compiled_, text);
    return matcher.Find(search_detail::SearchStart(text, from), text.size(), empty == EmptyMatchAtStart::Skipped);
}

std::optional<ByteRange> SearchQuery::FindPrevious(std::string_view text, size_t before) const {
    before = std::min(before, text.size());
    if (compiled_->findsNothing || before == 0) return std::nullopt;
    Matcher matcher(*compiled_, text);
    for (size_t lookBack = kLookBack;; lookBack *= 4) {
        // Start at a line start, where the forward search is most likely in step with the whole-text one.
        size_t from = 0;
        if (before > lookBack) {
            const void* lastBreak = ::memrchr(text.data(), '\n', before - lookBack);
            if (lastBreak) from = static_cast<size_t>(static_cast<const char*>(lastBreak) - text.data()) + 1;
        }
        std::optional<ByteRange> last;
        search_detail::WalkMatches(matcher, from, before - 1, text.size(), nullptr, [&](ByteRange match) {
            if (match.begin < before) last = match;
            return match.begin < before;
        });
        if (last || from == 0) return last;
    }
}

}  // namespace vernalith
