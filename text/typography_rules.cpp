// The typographer's rules for spaces, symbols, the ellipsis, dashes and quotes.

#include "text/typography_rules.h"

#include <algorithm>

namespace vernalith::typography {
namespace {

constexpr size_t npos = Cursor::npos;

// The character k places after i when the k characters from i on follow each other in the source
// with no tag between them and none deleted; 0 otherwise.
char16_t Following(const Cursor& t, size_t i, size_t k) {
    if (i + k >= t.size()) return 0;
    for (size_t j = i + 1; j <= i + k; ++j) {
        if (!t.Alive(j) || !t.Joined(j)) return 0;
    }
    return t[i + k];
}

// A number read backwards from its last digit or forwards from its first: digits with at most one
// decimal comma between digits. `first` and `last` are its ends, `value` its value.
struct Number {
    size_t first = npos, last = npos;
    double value = 0;
    size_t integerDigits = 0, fractionDigits = 0;
    bool leadingZero = false;
};

double DigitsValue(const Cursor& t, size_t from, size_t to) {
    double value = 0;
    for (size_t k = from; k <= to; ++k) value = value * 10 + (t[k] - u'0');
    return value;
}

bool PlainDigit(const Cursor& t, size_t i) { return i < t.size() && t.Alive(i) && IsDigit(t[i]); }

Number NumberEndingAt(const Cursor& t, size_t last) {
    Number number;
    size_t start = last;
    while (start > 0 && PlainDigit(t, start - 1) && t.Joined(start)) --start;
    size_t intStart = start, intEnd = last;
    if (start >= 2 && t.Alive(start - 1) && t[start - 1] == u',' && t.Joined(start) && t.Joined(start - 1) &&
        PlainDigit(t, start - 2)) {
        number.fractionDigits = last - start + 1;
        number.value = DigitsValue(t, start, last);
        for (size_t k = 0; k < number.fractionDigits; ++k) number.value /= 10;
        intEnd = start - 2;
        intStart = intEnd;
        while (intStart > 0 && PlainDigit(t, intStart - 1) && t.Joined(intStart)) --intStart;
    }
    number.first = intStart;
    number.last = last;
    number.integerDigits = intEnd - intStart + 1;
    number.value += DigitsValue(t, intStart, intEnd);
    number.leadingZero = number.integerDigits > 1 && t[intStart] == u'0';
    return number;
}

Number NumberStartingAt(const Cursor& t, size_t first) {
    Number number;
    size_t end = first;
    while (PlainDigit(t, end + 1) && t.Joined(end + 1)) ++end;
    number.first = first;
    number.integerDigits = end - first + 1;
    number.value = DigitsValue(t, first, end);
    number.leadingZero = number.integerDigits > 1 && t[first] == u'0';
    if (end + 2 < t.size() && t.Alive(end + 1) && t[end + 1] == u',' && t.Joined(end + 1) && t.Joined(end + 2) &&
        PlainDigit(t, end + 2)) {
        size_t fractionEnd = end + 2;
        while (PlainDigit(t, fractionEnd + 1) && t.Joined(fractionEnd + 1)) ++fractionEnd;
        number.fractionDigits = fractionEnd - end - 1;
        double fraction = DigitsValue(t, end + 2, fractionEnd);
        for (size_t k = 0; k < number.fractionDigits; ++k) fraction /= 10;
        number.value += fraction;
        end = fractionEnd;
    }
    number.last = end;
    return number;
}

bool IsCopyrightLetter(char16_t c) { return c == u'c' || c == u'C' || c == u'с' || c == u'С'; }

}  // namespace

void SymbolsRule::At(size_t i) {
    if (i < done_) return;
    done_ = t_.Alive(i) && (StopsOf(t_[i]) & kStopSymbol) ? Look(i) : i + 1;
}

void SymbolsRule::Through(size_t last) {
    for (size_t i = done_; i <= last && i < t_.size(); ++i) At(i);
}

// Returns where to go on.
size_t SymbolsRule::Look(size_t i) {
    if (t_[i] == u'.') {
        size_t j = i + 1;
        while (j < t_.size() && t_.Alive(j) && t_.Joined(j) && t_[j] == u'.') ++j;
        if (settings_.ellipsis && j - i >= 3) {
            t_.Set(i, u'…');
            for (size_t k = i + 1; k < j; ++k) t_.Delete(k);
        }
        return j;
    }
    if (settings_.symbols) {
        Symbol(i) || Fraction(i) || Times(i);
    }
    return i + 1;
}

// The signs written with two or three characters, one of which is punctuation.
bool SymbolsRule::Symbol(size_t i) {
    const char16_t c = t_[i];
    const char16_t next = Following(t_, i, 1);
    auto replace = [&](char16_t sign, size_t length) {
        t_.Set(i, sign);
        for (size_t k = 1; k < length; ++k) t_.Delete(i + k);
        return true;
    };
    switch (c) {
        case u'(':
            return Sign(i);
        case u'+':
            return next == u'-' ? replace(u'±', 2) : false;
        case u'-': {
            const char16_t before = t_.CharBefore(i);
            return next == u'>' && before != u'-' && before != u'<' ? replace(u'→', 2) : false;
        }
        case u'<': {
            const char16_t third = Following(t_, i, 2);
            if (next == u'-' && third != u'-' && third != u'>') return replace(u'←', 2);
            if (next == u'=' && third != u'=' && third != u'>' && t_.CharBefore(i) != u'<') return replace(u'≤', 2);
            return false;
        }
        case u'>': {
            const char16_t before = t_.CharBefore(i);
            const bool lone = before != u'>' && before != u'-' && before != u'=' && before != u'<';
            return next == u'=' && Following(t_, i, 2) != u'=' && lone ? replace(u'≥', 2) : false;
        }
        case u'!':
            return next == u'=' && Following(t_, i, 2) != u'=' && t_.CharBefore(i) != u'!' ? replace(u'≠', 2) : false;
        default:
            return false;
    }
}

// (c), (r), (tm) in either letter case. When the spaces rule runs, spaces inside the brackets do not
// count ("( c )"): that rule takes them away.
bool SymbolsRule::Sign(size_t i) {
    if (IsLetter(t_.CharBefore(i))) return false;  // f(c) is a call, not a sign
    char16_t letters[2] = {};
    size_t count = 0, k = i;
    while (true) {
        const char16_t c = Following(t_, k, 1);
        if (c == 0) return false;
        ++k;
        if (c == u')') break;
        if (c == u' ' && settings_.spaces) continue;
        if (!IsLetter(c) || count == 2) return false;
        letters[count++] = c;
    }
    char16_t sign;
    if (count == 1 && IsCopyrightLetter(letters[0]))
        sign = u'©';
    else if (count == 1 && (letters[0] == u'r' || letters[0] == u'R'))
        sign = u'®';
    else if (count == 2 && (letters[0] == u't' || letters[0] == u'T') && (letters[1] == u'm' || letters[1] == u'M'))
        sign = u'™';
    else
        return false;
    t_.Set(i, sign);
    for (size_t j = i + 1; j <= k; ++j) t_.Delete(j);
    return true;
}

// 1/2, 1/4 and 3/4 standing alone, not inside a longer number, date or path; i is the slash.
bool SymbolsRule::Fraction(size_t i) {
    if (t_[i] != u'/' || i == 0 || !t_.Alive(i - 1) || !t_.Joined(i)) return false;
    const size_t numerator = i - 1;
    const char16_t c = t_[numerator];
    const char16_t denominator = Following(t_, i, 1);
    char16_t sign;
    if (c == u'1' && denominator == u'2')
        sign = u'½';
    else if (c == u'1' && denominator == u'4')
        sign = u'¼';
    else if (c == u'3' && denominator == u'4')
        sign = u'¾';
    else
        return false;
    // not the end of "2/1/2" or "0,1/2"
    const char16_t before = t_.CharBefore(numerator);
    if (IsWordChar(before) || before == u'/') return false;
    if ((before == u'.' || before == u',') && IsDigit(t_.CharBefore(t_.Before(numerator)))) return false;
    const char16_t after = t_.CharAfter(i + 1);
    if (IsWordChar(after) || after == u'/') return false;
    if ((after == u'.' || after == u',') && IsDigit(t_.CharAfter(t_.After(i + 1)))) return false;
    t_.Set(numerator, sign);
    t_.Delete(i);
    t_.Delete(i + 1);
    return true;
}

// A small x, Latin or Cyrillic, between two numbers, with no space on either side or one on both.
bool SymbolsRule::Times(size_t i) {
    if (t_[i] != u'x' && t_[i] != u'х') return false;
    const size_t left = t_.Before(i), right = t_.After(i);
    if (left == npos || right == npos) return false;
    const bool tight = IsDigit(t_[left]) && IsDigit(t_[right]) && t_.Joined(i) && t_.Joined(right);
    if (tight) {
        // 0x1F is a hexadecimal number
        if (t_[left] == u'0' && !IsDigit(t_.CharBefore(left))) return false;
    } else if (t_[left] != u' ' || t_[right] != u' ' || !IsDigit(t_.CharBefore(left)) ||
               !IsDigit(t_.CharAfter(right))) {
        return false;
    }
    // not next to a fraction or a date: "3/4x10" stays as it is
    size_t k = tight ? left : t_.Before(left);
    while (k != npos && IsDigit(t_[k])) k = t_.Before(k);
    if (k != npos && t_[k] == u'/') return false;
    k = tight ? right : t_.After(right);
    while (k != npos && IsDigit(t_[k])) k = t_.After(k);
    if (k != npos && t_[k] == u'/') return false;
    t_.Set(i, u'×');
    return true;
}

void DashesRule::Look(size_t i) {
    size_t last = i;
    if (t_[i] == u'-' && (Following(t_, i, 1) == u'-' || t_.CharBefore(i) == u'-')) {
        // three hyphens or more are a rule or a separator, not a dash
        if (Following(t_, i, 2) == u'-' || t_.CharBefore(i) == u'-') return;
        last = i + 1;
    }
    if (!LineStartDash(i, last) && !WordsDash(i, last) && last == i && t_[i] == u'-') Range(i);
}

// "- Привет" opening a line (after nothing but indentation) is the dash of direct speech.
bool DashesRule::LineStartDash(size_t i, size_t last) {
    size_t k = t_.Before(i);
    while (k != npos && (t_[k] == u' ' || t_[k] == u'\t' || t_[k] == kNbsp)) k = t_.Before(k);
    if (k != npos && !IsLineEdge(t_[k])) return false;
    const size_t space = t_.After(last);
    if (space == npos || !IsSpace(t_[space])) return false;
    SymbolsThrough(space + 4);
    const char16_t next = t_.CharAfter(space);
    if (IsBlank(next) || IsDash(next)) return false;  // "- - -" is a separator
    t_.Set(i, u'—');
    if (last != i) t_.Delete(last);
    t_.Set(space, u' ');
    return true;
}

// "жизнь - игра": a hyphen, two hyphens or a dash with a space on each side between words.
bool DashesRule::WordsDash(size_t i, size_t last) {
    const size_t left = t_.Before(i), right = t_.After(last);
    if (left == npos || right == npos || !IsSpace(t_[left]) || !IsSpace(t_[right])) return false;
    SymbolsThrough(right + 4);
    const char16_t before = t_.CharBefore(left), after = t_.CharAfter(right);
    if (IsBlank(before) || IsBlank(after) || IsDash(before) || IsDash(after)) return false;
    if (IsOpeningBracket(before) || IsClosingMark(after) || IsClosingBracket(after)) return false;
    if (IsDigit(before) && IsDigit(after)) return false;  // a minus, or a range written with spaces
    t_.Set(left, kNbsp);
    t_.Set(i, u'—');
    if (last != i) t_.Delete(last);
    t_.Set(right, u' ');
    return true;
}

// "1941-1945", "10-15": a hyphen between two numbers of a range. Dates, telephone numbers and codes
// (more hyphens, a leading zero, a letter or a full stop next to them, a falling pair) stay.
bool DashesRule::Range(size_t i) {
    if (i == 0 || i + 1 >= t_.size() || !t_.Joined(i) || !t_.Joined(i + 1) || !PlainDigit(t_, i - 1) ||
        !PlainDigit(t_, i + 1)) {
        return false;
    }
    const Number left = NumberEndingAt(t_, i - 1), right = NumberStartingAt(t_, i + 1);
    SymbolsThrough(right.last + 4);
    auto bad = [](char16_t c) {
        return IsLetter(c) || IsDigit(c) || IsDash(c) || c == u'+' || c == u'/' || c == u'_' || c == u'.' ||
               c == u',' || c == u':' || c == kOpaque;
    };
    if (bad(t_.CharBefore(left.first))) return false;
    const char16_t after = t_.CharAfter(right.last);
    if (after == u'.' || after == u',' || after == u':') {
        if (IsDigit(t_.CharAfter(t_.After(right.last)))) return false;
    } else if (bad(after)) {
        return false;
    }
    if (left.leadingZero || right.leadingZero) return false;
    const bool rising = left.value < right.value;
    // 1990-91: the second year with its century left out
    const bool shortYear = left.integerDigits == 4 && right.integerDigits == 2 && left.fractionDigits == 0 &&
                           right.fractionDigits == 0 &&
                           right.value > static_cast<double>(static_cast<long long>(left.value) % 100);
    if (!rising && !shortYear) return false;
    t_.Set(i, u'–');
    return true;
}

void QuotesRule::Look(size_t i) {
    const char16_t c = t_[i];
    if (IsQuote(c)) {
        if (runEnd_ == npos || i > runEnd_) AddRun(i);
    } else if (c == u'\r' || c == u'\n' || c == kBoundary) {
        FinishLine();
    }
}

// Quotes standing together are decided together, by what stands before the first and after the last.
void QuotesRule::AddRun(size_t first) {
    size_t last = first;
    for (size_t k = t_.After(first); k != npos && IsQuote(t_[k]); k = t_.After(k)) last = k;
    runEnd_ = last;
    const uint32_t run = tokens_.empty() ? 0 : tokens_.back().run + 1;
    for (size_t k = first; k <= last; ++k) {
        if (t_.Alive(k)) tokens_.push_back({.at = k, .kind = Kind::Either, .run = run});  // decided at the line's end
    }
}

// Decides each run of quotes by what stands before its first and after its last, once the other signs
// of the line are in place.
void QuotesRule::DecideRuns() {
    for (size_t r = 0; r < tokens_.size();) {
        size_t end = r + 1;
        while (end < tokens_.size() && tokens_[end].run == tokens_[r].run) ++end;
        const size_t first = tokens_[r].at, last = tokens_[end - 1].at;
        const char16_t before = t_.CharBefore(first), after = t_.CharAfter(last);
        const bool opening = IsBlank(before) || IsOpeningBracket(before) || IsDash(before);
        const bool closing = IsBlank(after) || IsClosingMark(after) || IsClosingBracket(after) || IsDash(after);
        const Kind kind = opening && !closing ? Kind::Open : !opening && closing ? Kind::Close : Kind::Either;
        for (size_t k = r; k < end; ++k) tokens_[k].kind = kind;
        // after a digit, a quote may be an inch mark (17"); one that a run made closing counts the same,
        // so a second run decides it alike
        if (IsDigit(before)) tokens_[r].kind = Kind::Inch;
        r = end;
    }
}

size_t QuotesRule::Followers(size_t k) const {
    size_t end = k + 1;
    while (end < tokens_.size() && tokens_[end].run == tokens_[k].run) ++end;
    return end - k - 1;
}

void QuotesRule::FinishLine() {
    if (tokens_.empty()) return;
    DecideRuns();
    stack_.clear();
    auto pair = [&](size_t closer) {
        tokens_[stack_.back()].opens = true;
        tokens_[stack_.back()].level = 0;
        tokens_[closer].level = 0;
        stack_.pop_back();
    };
    for (size_t k = 0; k < tokens_.size(); ++k) {
        switch (tokens_[k].kind) {
            case Kind::Open:
                stack_.push_back(k);
                break;
            case Kind::Close:
                if (!stack_.empty()) pair(k);
                break;
            case Kind::Inch:
                // 17" is an inch mark, unless an open quote needs it and the quotes right after it cannot
                // close them all: "Спутник-1", "Ракета "Союз-2"" close, "Диагональ 17"" keeps its mark
                if (stack_.size() > Followers(k)) pair(k);
                break;
            case Kind::Either:
                if (stack_.empty())
                    stack_.push_back(k);
                else
                    pair(k);
                break;
        }
    }
    // Quotes standing together keep the spaces around them: taking one away would change what stands
    // next to them, and so how a second run reads them.
    for (size_t r = 0; r < tokens_.size();) {
        size_t end = r + 1;
        while (end < tokens_.size() && tokens_[end].run == tokens_[r].run) ++end;
        for (size_t k = r; k < end; ++k) tokens_[k].spaced = end - r == 1;
        r = end;
    }
    // The pairs nest; a pair's level is the number of pairs around it.
    int depth = 0;
    for (Token& token : tokens_) {
        if (token.level < 0) continue;
        token.level = token.opens ? depth++ : --depth;
        const bool inner = token.level % 2 == 1;
        t_.Set(token.at, token.opens ? (inner ? u'„' : u'«') : (inner ? u'“' : u'»'));
        if (token.spaced) t_.Mark(token.at, token.opens ? kOpenQuote : kCloseQuote);
    }
    tokens_.clear();
}

// The space right after or right before the mark at i, if it stands between the mark and more text
// (not indentation, not a space left beside another).
size_t PunctuationSpacesRule::SpaceAfter(size_t i) const {
    const size_t space = t_.After(i);
    if (space == npos || !IsSpace(t_[space]) || (t_.flags(i) & kNbspAfter)) return npos;
    return IsBlank(t_.CharAfter(space)) ? npos : space;
}

// A space after a protected piece stays: without it the mark could read as the end of an address.
size_t PunctuationSpacesRule::SpaceBefore(size_t i) const {
    const size_t space = t_.Before(i);
    if (space == npos || !IsSpace(t_[space])) return npos;
    const size_t p = t_.Before(space);
    return p == npos || IsBlank(t_[p]) || t_[p] == kOpaque || (t_.flags(p) & kNbspAfter) ? npos : space;
}

void PunctuationSpacesRule::Look(size_t i) {
    const char16_t c = t_[i];
    const uint8_t flags = t_.flags(i);
    if (IsOpeningBracket(c) || (flags & kOpenQuote)) {
        if (const size_t space = SpaceAfter(i); space != npos) t_.Delete(space);
        return;
    }
    const size_t space = SpaceBefore(i);
    if (space == npos) return;
    if (IsClosingBracket(c) || (flags & kCloseQuote)) {
        t_.Delete(space);
        return;
    }
    // The mark ends what stands before it when a space, a line break, another mark or a closing bracket or
    // quote follows it; before a letter the space goes after it; anything else ("!=", ".5", ".net",
    // "…и тогда", ":)") is left alone.
    const size_t after = t_.After(i);
    const char16_t next = t_.CharAfter(i);
    const bool ends = IsBlank(next) || IsClosingMark(next) || IsClosingBracket(next) ||
                      (after != npos && (t_.flags(after) & kCloseQuote));
    if (c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?') {
        if ((c == u':' || c == u';') && (next == u')' || next == u'(' || next == u'-')) return;  // a smiley
        if (IsLetter(next)) {
            // "слово ,слово": the space goes after the mark, unless a tag stands between them
            bool movable = !(flags & kGapBefore);
            for (size_t k = space + 1; k < i && movable; ++k) movable = !(t_.flags(k) & kGapBefore);
            if (movable) {
                const char16_t blank = t_[space];
                t_.Set(space, c);
                t_.Set(i, blank);
            }
            return;
        }
        if (ends) t_.Delete(space);
        return;
    }
    // not when that would make one run of dots of two
    if ((c == u'.' && next != u'.' && t_.CharBefore(space) != u'.') || c == u'…') {
        if (ends) t_.Delete(space);
    }
}

SignsPass::SignsPass(Cursor& text, const TypographySettings& settings)
    : t_(text),
      symbolsOn_(settings.symbols || settings.ellipsis),
      dashesOn_(settings.dashes),
      quotesOn_(settings.quotes),
      symbols_(text, settings),
      dashes_(text, symbolsOn_ ? &symbols_ : nullptr),
      quotes_(text) {
    if (symbolsOn_) stops_ |= kStopSymbol;
    if (dashesOn_) stops_ |= kStopDash;
    if (quotesOn_) stops_ |= kStopQuote;
}

void SignsPass::RunLine(Pacer& pacer) {
    symbols_.StartLine();
    quotes_.StartLine();
    const size_t n = t_.size();
    for (size_t i = 0; i < n;) {
        const size_t from = i;
        i = t_.ForEach(i, std::min(n, i + pacer.Slice()), stops_, [&](size_t k) { return Look(k); });
        pacer.Add(std::min(i, n) - from);
    }
    if (quotesOn_) quotes_.FinishLine();
}

size_t SignsPass::Look(size_t k) {
    // the symbols first: "->" is no dash, and the dash rule reads the characters around it as signs
    if (symbolsOn_) symbols_.At(k);
    if (!t_.Alive(k)) return k + 1;
    if (dashesOn_ && IsDash(t_[k])) dashes_.Look(k);
    if (quotesOn_) quotes_.Look(k);
    return k + 1;
}

}  // namespace vernalith::typography
