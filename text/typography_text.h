#pragma once

// The typographer's working form of a text, shared by its parts (text/typography_*.cpp); not for
// other code.
//
// The rules see only the visible characters: tags and comments are left out (a tag is transparent to
// them), an entity stands as the character it names, and a protected piece (a URL, an e-mail address,
// a code element) stands as one word-like placeholder. Each visible character has a flag byte; the
// rules change characters in place, mark them deleted, or ask for a no-break space after them, and the
// output then writes every character they did not change in its exact original form.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/percent.h"
#include "core/progress.h"

namespace vernalith::typography {

enum Flag : uint8_t {
    kDeleted = 1,      // the character goes
    kProduced = 2,     // the character was changed: written as the new character (or its entity)
    kPiece = 4,        // the character stands for a piece of the source (an entity, a protected piece)
    kGapBefore = 8,    // a tag or comment stands right before it in the source
    kNbspAfter = 16,   // a no-break space is put in right after it
    kOpenQuote = 32,   // a quote the quote rule paired, opening
    kCloseQuote = 64,  // and closing
};

inline constexpr char16_t kNbsp = u'\u00A0';
// Placeholders in the visible text; source characters in this private-use block are themselves
// protected pieces, so these never stand for anything else.
inline constexpr char16_t kOpaque = u'\uE001';    // a protected piece: counts as a word
inline constexpr char16_t kBoundary = u'\uE002';  // a block tag, or a protected block: starts a line
inline constexpr char16_t kEdge = u'\uE003';      // what lies before the text and after it
inline constexpr char16_t kReservedFirst = u'\uE000', kReservedLast = u'\uE0FF';

// A stretch of the source: a gap (a tag or comment, written before the visible character at `at`,
// or at the end when `at` is the visible length), or the source of the visible character at `at`.
struct Piece {
    uint32_t at;
    uint32_t begin, end;
    bool gap;
};

// The visible text of one line (the rules never look past a line break), in buffers reused line
// after line: the first `size` characters and flags are the line's.
struct VisibleText {
    std::u16string chars;
    std::vector<uint8_t> flags;
    std::vector<Piece> pieces;  // in source order
    size_t size = 0;
};

// Counts the typographer's steps and reports its progress on the step counter's cadence: when more
// steps than the limit have gone by since the last report, the share done (of `total` steps) is
// reported and events are let through. Each stage adds the steps it has done at least every `Slice()`
// steps, so a very long line reports as often as many short ones.
class Pacer {
public:
    Pacer(ProgressReporter& progress, int stepLimit, size_t total)
        : progress_(progress), limit_(static_cast<size_t>(std::max(stepLimit, 1))), total_(total) {}

    size_t Slice() const { return limit_ + 1; }

    void Add(size_t steps) {
        done_ += steps;
        count_ += steps;
        if (count_ <= limit_) return;
        count_ = 0;
        progress_.ReportPercent(
            PercentOfText(static_cast<int64_t>(std::min(done_, total_)), static_cast<int64_t>(total_)));
        progress_.PumpEvents();
    }

private:
    ProgressReporter& progress_;
    size_t limit_, total_;
    size_t done_ = 0, count_ = 0;
};

// Builds the visible text of the source a line at a time. With `spaces` it also collapses the runs of
// spaces inside lines and removes the spaces at line ends.
class LineBuilder {
public:
    LineBuilder(std::u16string_view source, bool spaces);
    ~LineBuilder();
    // Builds the line starting at the source position `begin`: up to and including its line break,
    // or further when markup spans the break. Returns where the next line starts.
    size_t NextLine(size_t begin, Pacer& pacer);
    VisibleText& line();
    // Makes room for the next line.
    void ClearLine();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes the result line after line: the source with every change of the rules applied, the changed
// characters as characters or, with `entities`, as named entities where they have one.
class ResultWriter {
public:
    ResultWriter(std::u16string_view source, bool entities);
    void Write(const VisibleText& line, Pacer& pacer);
    std::u16string Take() { return std::move(out_); }

private:
    void Put(char16_t c);

    std::u16string_view source_;
    bool entities_;
    std::u16string out_;
    size_t src_ = 0;  // the source position of the next plain character
};

// The entity names the typographer reads and writes.
char16_t NamedEntity(std::u16string_view name);  // 0 when the name is not known
std::u16string_view EntityName(char16_t c);      // empty when the character is written as it is

// Character classes the rules use.
constexpr bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsLetterSlow(char16_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || c == 0xAD ||
           (c >= 0x300 && c <= 0x52F);
}
constexpr bool IsCyrillic(char16_t c) { return c >= 0x400 && c <= 0x52F; }
constexpr bool IsUpperSlow(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= 0x400 && c <= 0x42F); }
constexpr bool IsLowerSlow(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= 0x430 && c <= 0x45F); }
// A break between lines, for the rules: CR, LF, a block tag, the text's edges.
constexpr bool IsLineEdge(char16_t c) { return c == u'\r' || c == u'\n' || c == kBoundary || c == kEdge; }
// The spaces the rules collapse, remove and bind.
constexpr bool IsSpace(char16_t c) { return c == u' ' || c == kNbsp; }
// Any white space, for deciding what stands next to a quote.
constexpr bool IsBlankSlow(char16_t c) {
    return c == u' ' || c == u'\t' || c == kNbsp || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0x2028 || c == 0x2029 || IsLineEdge(c);
}
constexpr bool IsQuote(char16_t c) {
    return c == u'"' || c == u'«' || c == u'»' || c == u'„' || c == u'“' || c == u'”' || c == u'‟';
}
constexpr bool IsDash(char16_t c) { return c == u'-' || c == u'–' || c == u'—'; }
constexpr bool IsOpeningBracket(char16_t c) { return c == u'(' || c == u'[' || c == u'{'; }
constexpr bool IsClosingBracket(char16_t c) { return c == u')' || c == u']' || c == u'}'; }
// The marks that take no space before them.
constexpr bool IsClosingMark(char16_t c) {
    return c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'…';
}
// The classes above, looked up for the characters of Russian and Latin text.
enum CharClass : uint8_t { kClassLetter = 1, kClassUpper = 2, kClassLower = 4, kClassBlank = 8, kClassWord = 16 };

struct ClassTable {
    uint8_t low[0x500] = {};
    constexpr ClassTable() {
        for (char16_t c = 0; c < 0x500; ++c) {
            low[c] = static_cast<uint8_t>((IsLetterSlow(c) ? kClassLetter | kClassWord : 0) |
                                          (IsUpperSlow(c) ? kClassUpper : 0) | (IsLowerSlow(c) ? kClassLower : 0) |
                                          (IsBlankSlow(c) ? kClassBlank : 0) | (IsDigit(c) ? kClassWord : 0));
        }
    }
};
inline constexpr ClassTable kClassTable;

inline bool IsLetter(char16_t c) { return c < 0x500 ? kClassTable.low[c] & kClassLetter : IsLetterSlow(c); }
inline bool IsUpper(char16_t c) { return c < 0x500 && (kClassTable.low[c] & kClassUpper); }
inline bool IsLower(char16_t c) { return c < 0x500 && (kClassTable.low[c] & kClassLower); }
inline bool IsBlank(char16_t c) { return c < 0x500 ? kClassTable.low[c] & kClassBlank : IsBlankSlow(c); }
// What may start a word or a number after a space.
inline bool IsWordChar(char16_t c) {
    return c < 0x500 ? kClassTable.low[c] & kClassWord : IsLetterSlow(c) || c == kOpaque;
}

// What each pass stops at, by character; the passes skip everything else in a tight loop.
enum Stop : uint8_t {
    kStopBuild = 1,     // what may start markup, an entity, a URL or an e-mail address
    kStopSpace = 2,     // the spaces
    kStopSymbol = 4,    // what may start or carry a sign or an ellipsis
    kStopDash = 8,      // hyphens and dashes
    kStopQuote = 16,    // quotes and line breaks
    kStopMark = 32,     // brackets, quotes and the marks that take no space before them
    kStopNoBreak = 64,  // the spaces the no-break rules may bind
    kStopInsert = 128,  // full stops and digits, where a missing space may be put in
};

constexpr uint8_t ComputeStops(char16_t c) {
    uint8_t stops = 0;
    if (c == u'<' || c == u'&' || c == u'@' || c == u'h' || c == u'H' || c == u'w' || c == u'W' || c == u'f' ||
        c == u'F' || (c >= kReservedFirst && c <= kReservedLast)) {
        stops |= kStopBuild;
    }
    if (c == u' ') stops |= kStopNoBreak;
    if (IsSpace(c)) stops |= kStopSpace;
    if (c == u'.' || c == u'(' || c == u'+' || c == u'-' || c == u'<' || c == u'>' || c == u'!' || c == u'/' ||
        c == u'x' || c == u'х') {
        stops |= kStopSymbol;
    }
    if (IsDash(c)) stops |= kStopDash;
    if (IsQuote(c) || c == u'\r' || c == u'\n' || c == kBoundary) stops |= kStopQuote;
    if (IsOpeningBracket(c) || IsClosingBracket(c) || IsClosingMark(c) || IsQuote(c)) stops |= kStopMark;
    if (c == u'.' || IsDigit(c)) stops |= kStopInsert;
    return stops;
}

struct StopTable {
    uint8_t low[0x500] = {};
    constexpr StopTable() {
        for (char16_t c = 0; c < 0x500; ++c) low[c] = ComputeStops(c);
    }
};
inline constexpr StopTable kStopTable;

inline uint8_t StopsOf(char16_t c) {
    if (c < 0x500) return kStopTable.low[c];
    // above the Cyrillic block only punctuation and the placeholders matter, and they are rare
    return c >= 0x2000 ? ComputeStops(c) : 0;
}

// Spaces a pass may let through without a look, besides those it does not stop at.
enum SpaceSkip : uint8_t {
    kNoSkip = 0,
    // A space with a Cyrillic letter after it: building the visible text only looks at the others.
    kSkipSpaceBeforeLetter = 1,
    // A space that no no-break rule binds (for a short-word length up to 2), and that no other rule
    // looks at: after "," ";" ":" "!" "?", or after a word of three Cyrillic letters or more that does
    // not end in "н" or "д" (no short word, no "млн") before anything but "л", "ж", "б" (no particle)
    // and a capital with a full stop (no initial).
    kSkipUnboundSpace = 2,
};

// Calls fn(k) for each k from i on, below `end`, whose character stops a pass of `stop`; fn returns
// where to go on (after k). Returns where it ended, at or after `end`. Eight characters at a time are
// let through when they are all Cyrillic letters (but "х", a sign between numbers) or characters the
// pass does not stop at among spaces, digits and commas, or spaces `skip` lets through: most of a
// Russian text. With a skip, `size` is the length of `chars` (the rules look three characters back and
// two ahead).
// The characters are read when their turn comes, so fn may change those after k.
template <typename Fn>
size_t ForEachStop(const char16_t* chars, size_t i, size_t end, uint8_t stop, Fn&& fn, SpaceSkip skip = kNoSkip,
                   size_t size = 0) {
#if defined(__SSE2__)
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i cyrillicFirst = _mm_set1_epi16(0x0410);
    const __m128i cyrillicCount = _mm_set1_epi16(static_cast<short>(0x40 ^ 0x8000));
    const __m128i lowerCount = _mm_set1_epi16(static_cast<short>(0x20 ^ 0x8000));
    const __m128i zero = _mm_set1_epi16(u'0');
    const __m128i ten = _mm_set1_epi16(static_cast<short>(10 ^ 0x8000));
    auto equal = [](__m128i block, char16_t c) {
        return _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(c)));
    };
    auto cyrillic = [&](__m128i block) {
        return _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(block, cyrillicFirst), bias), cyrillicCount);
    };
    auto load = [&](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at)); };
    const bool passSpaces = !(stop & (kStopSpace | kStopNoBreak));
    const bool passDigits = !(stop & (kStopNoBreak | kStopInsert));
    const bool passCommas = !(stop & kStopMark);
    const bool symbols = (stop & kStopSymbol) != 0;
    // the neighbours a skip looks at must be there: three before, one after
    const size_t first = skip == kSkipUnboundSpace ? 3 : 0;
    const size_t last = skip == kNoSkip ? end : std::min(end, size > 1 ? size - 2 : 0);
    while (i < first && i < end) i = (StopsOf(chars[i]) & stop) ? fn(i) : i + 1;
    const bool insertMode = stop == kStopInsert;
    const bool buildMode = (stop & ~kStopSpace) == kStopBuild;
    while (i + 8 <= last) {
        const size_t base = i;
        const __m128i block = load(base);
        unsigned candidates;
        if (insertMode) {
            // the only stops are digits and full stops: look for nothing else
            const __m128i digit = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(block, zero), bias), ten);
            candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, equal(block, u'.'))));
        } else if (buildMode) {
            // markup, entities, addresses, the reserved block, and spaces not followed by a Cyrillic letter
            __m128i look = _mm_or_si128(_mm_or_si128(equal(block, u'<'), equal(block, u'&')), equal(block, u'@'));
            look = _mm_or_si128(look, _mm_or_si128(equal(block, u'h'), equal(block, u'H')));
            look = _mm_or_si128(look, _mm_or_si128(equal(block, u'w'), equal(block, u'W')));
            look = _mm_or_si128(look, _mm_or_si128(equal(block, u'f'), equal(block, u'F')));
            const __m128i reserved = _mm_cmplt_epi16(
                _mm_xor_si128(_mm_sub_epi16(block, _mm_set1_epi16(static_cast<short>(kReservedFirst))), bias),
                _mm_set1_epi16(static_cast<short>(0x100 ^ 0x8000)));
            look = _mm_or_si128(look, reserved);
            if (stop & kStopSpace) {
                const __m128i spaces = _mm_or_si128(equal(block, u' '), equal(block, kNbsp));
                look = _mm_or_si128(
                    look, _mm_andnot_si128(_mm_and_si128(equal(block, u' '), cyrillic(load(base + 1))), spaces));
            }
            candidates = static_cast<unsigned>(_mm_movemask_epi8(look));
        } else {
            __m128i plain = cyrillic(block);
            if (symbols) plain = _mm_andnot_si128(equal(block, u'х'), plain);
            if (passSpaces) plain = _mm_or_si128(plain, equal(block, u' '));
            if (passDigits) {
                plain = _mm_or_si128(plain, _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(block, zero), bias), ten));
            }
            if (passCommas) plain = _mm_or_si128(plain, equal(block, u','));
            if (skip == kSkipUnboundSpace) {
                const __m128i next = load(base + 1);
                const __m128i before = load(base - 1);
                const __m128i upper =
                    _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(next, cyrillicFirst), bias), lowerCount);
                // a space after it may be one taken away, with "." or a particle after it
                const __m128i nextSpace = _mm_or_si128(equal(next, u' '), equal(next, kNbsp));
                const __m128i next2 = load(base + 2);
                const __m128i initial = _mm_and_si128(upper, _mm_or_si128(equal(next2, u'.'), equal(next2, u' ')));
                const __m128i particle =
                    _mm_or_si128(equal(next, u'л'), _mm_or_si128(equal(next, u'ж'), equal(next, u'б')));
                const __m128i number = _mm_or_si128(equal(before, u'н'), equal(before, u'д'));
                __m128i longWord = _mm_and_si128(cyrillic(before), cyrillic(load(base - 2)));
                longWord = _mm_and_si128(longWord, cyrillic(load(base - 3)));
                longWord = _mm_andnot_si128(
                    _mm_or_si128(_mm_or_si128(particle, number), _mm_or_si128(initial, nextSpace)), longWord);
                const __m128i mark = _mm_or_si128(
                    _mm_or_si128(equal(before, u','), equal(before, u';')),
                    _mm_or_si128(_mm_or_si128(equal(before, u':'), equal(before, u'!')), equal(before, u'?')));
                plain = _mm_or_si128(plain, _mm_and_si128(equal(block, u' '), _mm_or_si128(longWord, mark)));
            }
            candidates = ~static_cast<unsigned>(_mm_movemask_epi8(plain)) & 0xFFFFu;
        }
        i = base + 8;
        while (candidates) {
            const size_t k = base + static_cast<unsigned>(__builtin_ctz(candidates)) / 2;
            candidates &= candidates - 1;
            candidates &= candidates - 1;
            if (!(StopsOf(chars[k]) & stop)) continue;
            const size_t next = fn(k);
            if (next >= base + 8) {
                i = next;
                break;
            }
            candidates &= ~0u << (2 * (next - base));
        }
    }
#else
    (void)skip;
    (void)size;
#endif
    while (i < end) i = (StopsOf(chars[i]) & stop) ? fn(i) : i + 1;
    return i;
}

// Moving over the visible text: deleted characters are skipped, a requested no-break space is seen.
class Cursor {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    explicit Cursor(VisibleText& text) { Bind(text); }
    // Moves to another line (the buffers may have moved).
    void Bind(VisibleText& text) {
        c_ = text.chars.data();
        f_ = text.flags.data();
        n_ = text.size;
    }

    size_t size() const { return n_; }
    // Calls fn(k) for the characters from i on, below `end`, that stop a pass of `stop` (ForEachStop).
    template <typename Fn>
    size_t ForEach(size_t i, size_t end, uint8_t stop, Fn&& fn, SpaceSkip skip = kNoSkip) const {
        return ForEachStop(c_, i, end, stop, fn, skip, n_);
    }
    char16_t operator[](size_t i) const { return c_[i]; }
    uint8_t flags(size_t i) const { return f_[i]; }
    const uint8_t* flagsAt(size_t i) const { return f_ + i; }
    const char16_t* charsAt(size_t i) const { return c_ + i; }
    uint8_t stops(size_t i) const { return StopsOf(c_[i]); }
    bool Alive(size_t i) const { return !(f_[i] & kDeleted); }
    // Nothing between this character and the one before it: no tag, no put-in space.
    bool Joined(size_t i) const { return !(f_[i] & kGapBefore) && (i == 0 || !(f_[i - 1] & kNbspAfter)); }

    size_t Before(size_t i) const {
        if (i == npos) return npos;
        while (i > 0) {
            if (Alive(--i)) return i;
        }
        return npos;
    }
    size_t After(size_t i) const {
        if (i == npos) return npos;
        for (++i; i < n_; ++i) {
            if (Alive(i)) return i;
        }
        return npos;
    }
    // The visible character before or after the character at i (kEdge around npos).
    char16_t CharBefore(size_t i) const {
        if (i == npos) return kEdge;
        const size_t j = Before(i);
        if (j == npos) return kEdge;
        return (f_[j] & kNbspAfter) ? kNbsp : c_[j];
    }
    char16_t CharAfter(size_t i) const {
        if (i == npos) return kEdge;
        if (f_[i] & kNbspAfter) return kNbsp;
        const size_t j = After(i);
        return j == npos ? kEdge : c_[j];
    }
    char16_t At(size_t i) const { return i == npos ? kEdge : c_[i]; }

    void Set(size_t i, char16_t c) {
        if (c_[i] == c) return;
        c_[i] = c;
        f_[i] |= kProduced;
    }
    void Delete(size_t i) { f_[i] |= kDeleted; }
    void Mark(size_t i, uint8_t flag) { f_[i] |= flag; }

private:
    char16_t* c_;
    uint8_t* f_;
    size_t n_;
};

}  // namespace vernalith::typography
