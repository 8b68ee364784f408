#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace vernalith {

// The editor's line-break rule, stated once here for UTF-16 text and for UTF-8 (or single-byte) bytes;
// every reader, writer and editor helper asks it.
//
// The editor holds every line break as CR LF. What counts as a break depends on how text comes in:
enum class BreakSet {
    // A text that replaces the whole text (a file, a command's result): CR LF, a lone CR, a lone LF,
    // and U+2028 together with a CR and then an LF directly after it, if any.
    WholeText,
    // A text inserted at the selection (typing, the clipboard, dropped text), and the line list of the
    // procedures: CR LF, a lone CR and a lone LF; U+2028 stays a character (the control keeps it so).
    // Also the set for single-byte code pages, where the bytes of U+2028 mean other characters.
    CrOrLf,
};

// True when a break of `set` may start with the unit `c` (a quick filter before LineBreakAt): CR, LF,
// U+2028 in UTF-16 or its first byte E2 in UTF-8.
template <typename Unit>
constexpr bool MayStartLineBreak(Unit c, BreakSet set) {
    const auto u = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(c));
    if (u > '\r') return set == BreakSet::WholeText && u == (sizeof(Unit) == 1 ? 0xE2 : 0x2028);
    return u == '\r' || u == '\n';
}

// The length in units of the line break of `set` that starts at `text[i]` (i < size), 0 when none does.
// `Unit` is char16_t for UTF-16 text, char or unsigned char for UTF-8 bytes (where U+2028 is E2 80 A8).
template <typename Unit>
constexpr size_t LineBreakAt(const Unit* text, size_t size, size_t i, BreakSet set) {
    using U = std::make_unsigned_t<Unit>;
    const auto c = static_cast<uint32_t>(static_cast<U>(text[i]));
    if (c == '\r') return i + 1 < size && static_cast<U>(text[i + 1]) == '\n' ? 2 : 1;
    if (c == '\n') return 1;
    if (set != BreakSet::WholeText) return 0;
    size_t j;
    if constexpr (sizeof(Unit) == 1) {
        if (c != 0xE2 || i + 2 >= size || static_cast<U>(text[i + 1]) != 0x80 || static_cast<U>(text[i + 2]) != 0xA8)
            return 0;
        j = i + 3;
    } else {
        if (c != 0x2028) return 0;
        j = i + 1;
    }
    if (j < size && static_cast<U>(text[j]) == '\r') ++j;
    if (j < size && static_cast<U>(text[j]) == '\n') ++j;
    return j - i;
}

template <typename Char>
constexpr size_t LineBreakAt(std::basic_string_view<Char> text, size_t i, BreakSet set) {
    return LineBreakAt(text.data(), text.size(), i, set);
}

// True when every break of `set` in `text` already is CR LF, so that WithCrLfBreaks would return it
// unchanged.
template <typename Char>
bool HasOnlyCrLfBreaks(std::basic_string_view<Char> text, BreakSet set) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (!MayStartLineBreak(text[i], set)) {
            ++i;
            continue;
        }
        const size_t length = LineBreakAt(text, i, set);
        if (length == 0) {
            ++i;
            continue;
        }
        if (length != 2 || text[i] != Char('\r')) return false;
        i += 2;
    }
    return true;
}

// `text` with every break of `set` written as CR LF; every other unit (U+0000 included) stays.
template <typename Char>
std::basic_string<Char> WithCrLfBreaks(std::basic_string_view<Char> text, BreakSet set) {
    if (HasOnlyCrLfBreaks(text, set)) return std::basic_string<Char>(text);
    // First the exact length, then one pass copying the runs between breaks.
    const size_t n = text.size();
    size_t length = 0;
    for (size_t i = 0; i < n;) {
        const size_t breakLength = MayStartLineBreak(text[i], set) ? LineBreakAt(text, i, set) : 0;
        length += breakLength ? 2 : 1;
        i += breakLength ? breakLength : 1;
    }
    std::basic_string<Char> out;
    out.reserve(length);
    size_t runStart = 0;
    for (size_t i = 0; i < n;) {
        const size_t breakLength = MayStartLineBreak(text[i], set) ? LineBreakAt(text, i, set) : 0;
        if (breakLength == 0) {
            ++i;
            continue;
        }
        out.append(text.substr(runStart, i - runStart));
        out.push_back(Char('\r'));
        out.push_back(Char('\n'));
        i += breakLength;
        runStart = i;
    }
    out.append(text.substr(runStart));
    return out;
}

// The editor's text model: what reading the whole text back gives after the whole text was replaced
// by `text` (every break of BreakSet::WholeText as CR LF).
std::u16string ToEditorText(std::u16string_view text);

// True when ToEditorText would return `text` unchanged.
bool HasOnlyCrLfBreaks(std::u16string_view text);

// `text` as the editor holds it once inserted at the selection (every break of BreakSet::CrOrLf as
// CR LF; U+2028 and U+0000 stay).
std::u16string WithCrLfBreaks(std::u16string_view text);

// Converts every CR LF to LF (for writing files with LF line breaks).
std::u16string CrLfToLf(std::u16string_view text);

}  // namespace vernalith
