// The typographer's no-break spaces.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "text/typography_rules.h"

namespace vernalith::typography {
namespace {

constexpr size_t npos = Cursor::npos;

// The abbreviations bound to the word or number after them; all but the last two end in a full stop.
constexpr std::u16string_view kAbbreviations[] = {u"г",  u"ул", u"д",   u"кв",  u"стр", u"рис",
                                                  u"см", u"т",  u"тыс", u"млн", u"млрд"};
constexpr std::u16string_view kParticles[] = {u"ли", u"ль", u"же", u"ж", u"бы", u"б"};
// Units and counting words bound to the number before them.
constexpr std::u16string_view kUnits[] = {
    u"мм",   u"см",  u"дм",   u"м",    u"км",  u"га",  u"г",   u"кг",  u"мг",  u"т",  u"ц",   u"л",   u"мл",
    u"с",    u"мс",  u"мин",  u"ч",    u"сек", u"сут", u"мес", u"руб", u"коп", u"р",  u"тыс", u"млн", u"млрд",
    u"трлн", u"шт",  u"экз",  u"стр",  u"гг",  u"кв",  u"кВт", u"Вт",  u"МВт", u"кВ", u"В",   u"А",   u"мА",
    u"Гц",   u"кГц", u"МГц",  u"ГГц",  u"Кб",  u"Мб",  u"Гб",  u"Тб",  u"КБ",  u"МБ", u"ГБ",  u"ТБ",  u"байт",
    u"бит",  u"чел", u"долл", u"евро", u"kg",  u"mg",  u"km",  u"cm",  u"mm",  u"ml", u"px",  u"KB",  u"MB",
    u"GB",   u"TB",  u"Kb",   u"Mb",   u"Gb",  u"Hz",  u"kHz", u"MHz", u"GHz", u"kW", u"mAh",
};
constexpr size_t kLongestWord = 4;

constexpr char16_t LowerCyrillic(char16_t c) {
    return c >= u'А' && c <= u'Я' ? static_cast<char16_t>(c + 0x20) : c == u'Ё' ? u'ё' : c;
}

template <size_t N>
bool OneOf(std::u16string_view word, const std::u16string_view (&list)[N]) {
    for (std::u16string_view item : list) {
        if (item == word) return true;
    }
    return false;
}

// The letters the abbreviations end in.
bool EndsAbbreviation(char16_t c) {
    switch (c) {
        case u'г':
        case u'л':
        case u'д':
        case u'в':
        case u'р':
        case u'с':
        case u'м':
        case u'т':
        case u'н':
        case u'Г':
        case u'Д':
        case u'Т':
            return true;
        default:
            return false;
    }
}

// The units, sorted once, for a binary search.
bool IsUnit(std::u16string_view word) {
    static const std::vector<std::u16string_view> sorted = [] {
        std::vector<std::u16string_view> units(std::begin(kUnits), std::end(kUnits));
        std::sort(units.begin(), units.end());
        return units;
    }();
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

// A short word of letters read from `from` on (at most kLongestWord letters; a longer one reads as
// empty), and what follows it.
struct WordAhead {
    char16_t letters[kLongestWord] = {};
    size_t size = 0;
    char16_t after = kEdge;

    std::u16string_view text() const { return {letters, size}; }
};

WordAhead ReadWord(const Cursor& t, size_t from) {
    WordAhead word;
    for (size_t k = from; k != npos; k = t.After(k)) {
        if (!IsLetter(t[k])) {
            word.after = t[k];
            return word;
        }
        if (word.size == kLongestWord) return {};
        word.letters[word.size++] = t[k];
        if (t.flags(k) & kNbspAfter) {
            word.after = kNbsp;
            return word;
        }
    }
    return word;
}

// The short word of letters ending at `last` (at most kLongestWord letters; a longer one reads as
// empty), with the index of its first letter and the character before it.
struct WordBehind {
    char16_t letters[kLongestWord] = {};
    size_t size = 0;
    size_t first = npos;
    char16_t before = kEdge;

    std::u16string_view text() const { return {letters + kLongestWord - size, size}; }
};

WordBehind ReadWordBehind(const Cursor& t, size_t last) {
    WordBehind word;
    size_t k = last;
    while (k != npos && IsLetter(t[k])) {
        if (word.size == kLongestWord) return {};
        word.letters[kLongestWord - ++word.size] = t[k];
        word.first = k;
        k = t.Before(k);
        if (k != npos && (t.flags(k) & kNbspAfter)) break;
    }
    if (word.first != npos) word.before = t.CharBefore(word.first);
    return word;
}

// The letters ending at `last` make up `word`, with no letter before it.
bool IsWordBehind(const Cursor& t, size_t last, std::u16string_view word) {
    size_t k = last;
    for (size_t n = word.size(); n-- > 0;) {
        if (k == npos || t[k] != word[n]) return false;
        k = t.Before(k);
    }
    return k == npos || (t.flags(k) & kNbspAfter) || !IsLetter(t[k]);
}

// What may start the word or number a no-break space binds to. A quote does when a word follows it
// (the space after an opening quote goes, so it is passed over).
bool StartsWord(const Cursor& t, size_t i) {
    const char16_t c = t[i];
    if (t.flags(i) & kCloseQuote) return false;
    if (IsWordChar(c) || c == u'(' || c == u'[' || c == u'№' || c == u'§') return true;
    if (!IsQuote(c)) return false;
    size_t k = t.After(i);
    if (k != npos && IsSpace(t[k]) && (t.flags(i) & kOpenQuote)) k = t.After(k);
    return k != npos && IsWordChar(t[k]);
}

bool PartOfWord(char16_t c) {
    return IsWordChar(c) || c == u'-' || c == u'\'' || c == u'’' || c == u'_' || c == u'&' || c == u'@';
}

}  // namespace

void NoBreakSpacesRule::Look(size_t i) {
    if (t_[i] != u' ') return;
    const int plain = BindsPlainSpace(i);
    if (plain > 0 || (plain < 0 && BindsSpace(i))) t_.Set(i, kNbsp);
}

void NoBreakSpacesRule::Insert(size_t i) {
    if (NeedsInsertedSpace(i)) t_.Mark(i, kNbspAfter);
}

// Decides the usual space quickly: one whose neighbours, as far as the rules look, are plain characters
// (none deleted, changed or standing for a piece) and which follows a letter. Returns 1 or 0, or -1 when
// the general rules must decide (the space may end a surname or a "млн", or the text around is not plain).
int NoBreakSpacesRule::BindsPlainSpace(size_t i) const {
    const size_t limit = static_cast<size_t>(std::max(shortWordLength_, 0));
    if (limit > 2 || i < 4 || i + 4 > t_.size()) return -1;
    // Deleted characters and put-in spaces would need the general walk; anything else is read as it is.
    constexpr uint64_t kHidden = 0x0101010101010101ULL * (kDeleted | kNbspAfter);
    uint64_t window;
    std::memcpy(&window, t_.flagsAt(i - 4), 8);  // flags of i - 4 to i + 3
    if (window & kHidden) return -1;
    const char16_t b = t_[i - 1], a = t_[i + 1];
    if (!IsLetter(b)) {
        const bool particle = a == u'л' || a == u'ж' || a == u'б';
        if (b == u'.') {
            // after a full stop: an initial or an abbreviation may bind, or nothing
            const char16_t letter = t_[i - 2];
            const bool initial = IsUpper(letter) && !IsLetter(t_[i - 3]);
            return initial || EndsAbbreviation(letter) ? -1 : 0;
        }
        if (IsDigit(b)) return IsLetter(a) || !IsWordChar(a) ? -1 : 0;  // a unit, or a particle
        if (b == u'№' || b == u'§') return -1;
        // after other punctuation only a particle after a closing quote or bracket may bind
        return (IsQuote(b) || b == u')' || b == kOpaque) && particle ? -1 : 0;
    }
    if (IsUpper(a) && t_[i + 2] == u'.') return -1;  // may be initials after a surname
    if (b == u'д' && t_[i - 2] == u'р') return -1;   // may be "млрд"
    if (b == u'н' && t_[i - 2] == u'л' && t_[i - 3] == u'м' && !IsLetter(t_[i - 4])) {
        return StartsWord(t_, i + 1) ? 1 : 0;  // "млн"
    }
    size_t letters = 1;
    while (letters <= limit && IsLetter(t_[i - 1 - letters])) ++letters;
    if (letters <= limit) {
        const char16_t before = t_[i - 1 - letters];
        if (!PartOfWord(before) && before != u'.' && StartsWord(t_, i + 1)) return 1;
    }
    if (a == u'л' || a == u'ж' || a == u'б') {
        // a particle: one or two letters, then no letter, hyphen or apostrophe
        size_t length = 1;
        if (IsLetter(t_[i + 2])) ++length;
        const char16_t after = t_[i + 1 + length];
        if (IsLetter(after) || after == u'-' || after == u'\'') return 0;
        return OneOf(std::u16string_view(t_.charsAt(i + 1), length), kParticles) ? 1 : 0;
    }
    return 0;
}

bool NoBreakSpacesRule::BindsSpace(size_t i) const {
    const size_t before = t_.Before(i), after = t_.After(i);
    if (before == npos || after == npos || (t_.flags(before) & kNbspAfter)) return false;
    const char16_t b = t_[before], a = t_[after];
    if (IsBlank(b) || IsBlank(a)) return false;
    if (b == u'№' || b == u'§') return true;
    if (IsDigit(b)) return BeforeUnit(before, after) || BeforeParticle(before, after);
    if (b == u'.') return InInitials(before, after) || AfterAbbreviation(before, after);
    if ((a == u'л' || a == u'ж' || a == u'б') && BeforeParticle(before, after)) return true;
    if (!IsLetter(b)) {
        return ((t_.flags(before) & kCloseQuote) || b == u')' || b == kOpaque) && BeforeParticle(before, after);
    }
    return AfterShortWord(before, after) || (IsUpper(a) && InInitials(before, after)) ||
           ((b == u'н' || b == u'д') && AfterAbbreviation(before, after));
}

// "в доме", "и в Москве": a word of one letter up to the short-word length, bound to the next word.
bool NoBreakSpacesRule::AfterShortWord(size_t before, size_t after) const {
    if (shortWordLength_ <= 0) return false;
    const size_t limit = static_cast<size_t>(shortWordLength_);
    // most words are long: plain letters as far back as the limit and one more
    if (before >= limit && limit < 8) {
        bool plainLetters = true;
        for (size_t k = before - limit; k <= before && plainLetters; ++k) {
            plainLetters = t_.flags(k) == 0 && IsLetter(t_[k]);
        }
        if (plainLetters) return false;
    }
    size_t letters = 0, k = before;
    while (k != npos && IsLetter(t_[k])) {
        if (++letters > limit) return false;
        const size_t previous = t_.Before(k);
        if (previous != npos && (t_.flags(previous) & kNbspAfter)) {
            k = previous;
            break;
        }
        k = previous;
    }
    const char16_t first = k == npos ? kEdge : (t_.flags(k) & kNbspAfter) ? kNbsp : t_[k];
    return letters > 0 && !PartOfWord(first) && first != u'.' && StartsWord(t_, after);
}

// "пришёл ли", "он же": the particles are bound to the word before them.
bool NoBreakSpacesRule::BeforeParticle(size_t before, size_t after) const {
    const char16_t last = t_[before];
    if (!IsWordChar(last) && !(t_.flags(before) & kCloseQuote) && last != u')') return false;
    const WordAhead word = ReadWord(t_, after);
    return word.size > 0 && word.size <= 2 && OneOf(word.text(), kParticles) && word.after != u'-' &&
           word.after != u'\'';
}

// "А. С. Пушкин", "Пушкин А. С.": initials are bound to each other and to the surname.
bool NoBreakSpacesRule::InInitials(size_t before, size_t after) const {
    auto isInitial = [&](size_t k) {  // an upper-case letter with a full stop
        return k != npos && IsUpper(t_[k]) && t_.CharAfter(k) == u'.' && !IsLetter(t_.CharBefore(k));
    };
    if (t_[before] == u'.') {
        if (!isInitial(t_.Before(before))) return false;
        if (!IsUpper(t_[after])) return false;
        const char16_t next = t_.CharAfter(after);
        return next == u'.' || IsLower(next);
    }
    if (!IsLower(t_[before]) || !isInitial(after)) return false;
    // the second initial, after a space or none
    size_t second = t_.After(t_.After(after));
    if (second != npos && IsSpace(t_[second])) second = t_.After(second);
    if (!isInitial(second) || IsLetter(t_.CharAfter(t_.After(second)))) return false;
    // a capitalised word of two letters or more
    size_t first = before, letters = 1;
    for (size_t k = t_.Before(before); k != npos && IsLetter(t_[k]) && !(t_.flags(k) & kNbspAfter); k = t_.Before(k)) {
        first = k;
        ++letters;
    }
    return letters >= 2 && IsUpper(t_[first]) && !PartOfWord(t_.CharBefore(first));
}

// "г. Воронеж", "рис. 5", "т. е.", "5 млн рублей".
bool NoBreakSpacesRule::AfterAbbreviation(size_t before, size_t after) const {
    if (!StartsWord(t_, after)) return false;
    if (t_[before] == u'.') {
        const size_t last = t_.Before(before);
        return last != npos && IsLetter(t_[last]) && IsAbbreviationAt(last);
    }
    return IsWordBehind(t_, before, u"млн") || IsWordBehind(t_, before, u"млрд");
}

bool NoBreakSpacesRule::IsAbbreviationAt(size_t last) const {
    if (!EndsAbbreviation(t_[last])) return false;
    WordBehind word = ReadWordBehind(t_, last);
    if (word.size == 0 || IsLetter(word.before)) return false;
    word.letters[kLongestWord - word.size] = LowerCyrillic(word.letters[kLongestWord - word.size]);
    if (!OneOf(word.text(), kAbbreviations)) return false;
    if (word.text() == u"д") {
        // the "д." of "т. д." closes that abbreviation
        size_t k = t_.Before(word.first);
        if (k != npos && IsSpace(t_[k]) && !(t_.flags(k) & kNbspAfter)) k = t_.Before(k);
        if (k != npos && t_[k] == u'.') {
            const size_t t = t_.Before(k);
            if (t != npos && LowerCyrillic(t_[t]) == u'т' && !IsLetter(t_.CharBefore(t))) return false;
        }
    }
    return true;
}

// "25 кг", "1941 г.", "100 руб.": a number and the unit after it.
bool NoBreakSpacesRule::BeforeUnit(size_t before, size_t after) const {
    if (!IsDigit(t_[before])) return false;
    const char16_t c = t_[after];
    if (c == u'₽' || c == u'€' || c == u'£' || c == u'$' || c == u'°') return true;
    const WordAhead word = ReadWord(t_, after);
    return word.size > 0 && IsUnit(word.text());
}

bool NoBreakSpacesRule::NeedsInsertedSpace(size_t i) const {
    const size_t next = t_.After(i);
    if (next == npos || (t_.flags(i) & kNbspAfter)) return false;
    const char16_t after = t_[next];
    if (t_[i] == u'.') {
        // "г.Воронеж", "т.е.", "д.5"
        if (!IsCyrillic(after) && !IsDigit(after)) return false;
        const size_t last = t_.Before(i);
        if (last == npos || !IsLetter(t_[last]) || !IsAbbreviationAt(last)) return false;
        const WordBehind word = ReadWordBehind(t_, last);
        return word.text() != u"млн" && word.text() != u"млрд";  // written without a full stop
    }
    // "1000000руб.": digits run into a unit of Cyrillic letters (not a single capital: "5Б" is a class)
    if (!IsCyrillic(after) || !t_.Joined(next)) return false;
    const WordAhead word = ReadWord(t_, next);
    if (word.size == 0 || (word.size == 1 && IsUpper(word.letters[0])) || !IsUnit(word.text())) {
        return false;
    }
    // the number's first digit: digits, with full stops or commas between digits
    size_t first = i;
    for (size_t k = t_.Before(i); k != npos && !(t_.flags(k) & kNbspAfter); k = t_.Before(k)) {
        if (IsDigit(t_[k])) {
            first = k;
            continue;
        }
        const size_t digit = t_.Before(k);
        if ((t_[k] != u',' && t_[k] != u'.') || digit == npos || !IsDigit(t_[digit]) ||
            (t_.flags(digit) & kNbspAfter)) {
            break;
        }
    }
    // a small x between numbers is read as the sign it becomes
    const char16_t before = t_.CharBefore(first);
    if (before == u'x' || before == u'х') return IsDigit(t_.CharBefore(t_.Before(first)));
    return !IsLetter(before);
}

SpacingPass::SpacingPass(Cursor& text, const TypographySettings& settings)
    : t_(text),
      spacesOn_(settings.spaces),
      noBreakOn_(settings.noBreakSpaces),
      punctuation_(text),
      noBreak_(text, settings.shortWordLength) {
    if (spacesOn_) stops_ |= kStopMark;
    if (noBreakOn_) stops_ |= kStopNoBreak;
    if (noBreakOn_ && settings.shortWordLength <= 2) skip_ = kSkipUnboundSpace;
}

void InsertionPass::RunLine(Pacer& pacer) {
    const size_t n = t_.size();
    for (size_t i = 0; i < n;) {
        const size_t from = i;
        i = t_.ForEach(i, std::min(n, i + pacer.Slice()), kStopInsert, [&](size_t k) {
            // of a run of digits only the last one may need a space after it
            size_t last = k;
            while (IsDigit(t_[k]) && last + 1 < n && IsDigit(t_[last + 1])) ++last;
            if (t_.Alive(last)) rule_.Insert(last);
            return last + 1;
        });
        pacer.Add(std::min(i, n) - from);
    }
}

void SpacingPass::RunLine(Pacer& pacer) {
    const size_t n = t_.size();
    for (size_t i = 0; i < n;) {
        const size_t from = i;
        i = t_.ForEach(
            i, std::min(n, i + pacer.Slice()), stops_, [&](size_t k) { return Look(k); }, skip_);
        pacer.Add(std::min(i, n) - from);
    }
}

size_t SpacingPass::Look(size_t k) {
    if (!t_.Alive(k)) return k + 1;
    // A space that punctuation takes away is never bound: the no-break rules want a word after it.
    const uint8_t stops = StopsOf(t_[k]);
    if (spacesOn_ && (stops & kStopMark)) punctuation_.Look(k);
    if (noBreakOn_ && t_.Alive(k) && (StopsOf(t_[k]) & kStopNoBreak)) noBreak_.Look(k);
    return k + 1;
}

}  // namespace vernalith::typography
