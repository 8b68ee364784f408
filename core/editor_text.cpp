/*
 * Binds the header's UTF-16 break helpers to their break sets: whole-text replacement uses
 * WholeText, inserted text uses CrOrLf. CrLfToLf drops only a CR directly followed by LF, so lone
 * CRs stay.
 */
#include "core/editor_text.h"

#include "core/chars.h"

namespace vernalith {

bool HasOnlyCrLfBreaks(std::u16string_view text) { return HasOnlyCrLfBreaks(text, BreakSet::WholeText); }

std::u16string ToEditorText(std::u16string_view text) { return WithCrLfBreaks(text, BreakSet::WholeText); }

std::u16string WithCrLfBreaks(std::u16string_view text) { return WithCrLfBreaks(text, BreakSet::CrOrLf); }

std::u16string CrLfToLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace vernalith
