#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/change_spans.h"
#include "core/encoding.h"
#include "support/random_text.h"
#include "support/recording_progress.h"

namespace vernalith {
namespace {

using testing::FuzzCases;
using testing::Readable;
using testing::T;

// The old text with each change written in place as "[old>new]".
template <typename Char>
std::basic_string<Char> Marked(std::basic_string_view<Char> oldText, std::basic_string_view<Char> newText,
                               const std::vector<ChangeSpan>& spans) {
    std::basic_string<Char> out;
    size_t at = 0;
    for (const ChangeSpan& span : spans) {
        out.append(oldText.substr(at, span.oldStart - at));
        out += Char('[');
        out.append(oldText.substr(span.oldStart, span.oldLength));
        out += Char('>');
        out.append(newText.substr(span.newStart, span.newLength));
        out += Char(']');
        at = span.OldEnd();
    }
    out.append(oldText.substr(std::min(at, oldText.size())));
    return out;
}

// The old text with every span's old range replaced by its new range's text.
template <typename Char>
std::basic_string<Char> Apply(std::basic_string_view<Char> oldText, std::basic_string_view<Char> newText,
                              const std::vector<ChangeSpan>& spans) {
    std::basic_string<Char> out;
    size_t at = 0;
    for (const ChangeSpan& span : spans) {
        out.append(oldText.substr(at, span.oldStart - at));
        out.append(newText.substr(span.newStart, span.newLength));
        at = span.OldEnd();
    }
    out.append(oldText.substr(at));
    return out;
}

struct SpanCase {
    const char* name;
    const char* oldText;
    const char* newText;
    const char* marked;  // the old text with the expected changes as "[old>new]"
};

TEST(ChangeSpans, MarkEachKindOfChange) {
    const SpanCase cases[] = {
        {"removed double space", "одна  строка", "одна строка", "одна[ >] строка"},
        {"removed space before a comma", "слово , слово", "слово, слово", "слово[ >], слово"},
        {"insertion", "a b", "a, b", "a[>,] b"},
        {"line join", "одна{CR}{LF}строка", "одна строка", "одна[{CR}{LF}> ]строка"},
        {"line join with an indent", "одна{CR}{LF}  строка", "одна строка", "одна[{CR}{LF} >] строка"},
        {"lines joined across a line of spaces", "one{CR}{LF}   {CR}{LF}two{CR}{LF}   {CR}{LF}three",
         "one     two{CR}{LF}   {CR}{LF}three", "one[{CR}{LF}   {CR}{LF}>     ]two{CR}{LF}   {CR}{LF}three"},
        {"hyphenation removed", "пере-{CR}{LF}нос слова", "перенос слова", "пере[-{CR}{LF}>]нос слова"},
        {"case of a word", "Москва стоит", "москва стоит", "[М>м]осква стоит"},
        {"case of a whole word", "ТЕКСТ и", "текст и", "[ТЕКСТ>текст] и"},
        {"two letters apart in a word", "МосКва", "москва", "[М>м]ос[К>к]ва"},
        {"most of a word, as one span", "ПрИвЕт", "привет", "[ПрИвЕ>приве]т"},
        {"a word replaced", "кошка спит", "собака спит", "[кош>соба]ка спит"},
        {"several changes in one line", "Это  текст ,да", "это текст, да", "[Э>э]то[ >] текст[ >],[> ]да"},
        {"start and end", "Начало и конец.", "начало и конец!", "[Н>н]ачало и конец[.>!]"},
        {"everything", "abc", "xyz", "[abc>xyz]"},
        {"empty old", "", "новый", "[>новый]"},
        {"empty new", "старый", "", "[старый>]"},
        {"both empty", "", "", ""},
        {"equal", "a{CR}{LF}b", "a{CR}{LF}b", "a{CR}{LF}b"},
        {"line removed", "a{CR}{LF}b{CR}{LF}c", "a{CR}{LF}c", "a{CR}{LF}[b{CR}{LF}>]c"},
        {"empty line inserted", "a{CR}{LF}b", "a{CR}{LF}{CR}{LF}b", "a{CR}{LF}[>{CR}{LF}]b"},
        {"empty line removed", "a{CR}{LF}{CR}{LF}{CR}{LF}b", "a{CR}{LF}{CR}{LF}b", "a{CR}{LF}[{CR}{LF}>]{CR}{LF}b"},
        {"lone CR made CR LF", "a{CR}b", "a{CR}{LF}b", "a[{CR}>{CR}{LF}]b"},
        {"CR LF made a lone LF", "a{CR}{LF}b", "a{LF}b", "a[{CR}{LF}>{LF}]b"},
        {"break added at the end", "a", "a{CR}{LF}", "a[>{CR}{LF}]"},
        {"surrogate pair", "x\U0001F600y", "x\U0001F603y", "x[\U0001F600>\U0001F603]y"},
        {"changed lines among equal ones", "один{CR}{LF}Два{CR}{LF}три{CR}{LF}Четыре{CR}{LF}пять",
         "один{CR}{LF}два{CR}{LF}три{CR}{LF}четыре{CR}{LF}пять",
         "один{CR}{LF}[Д>д]ва{CR}{LF}три{CR}{LF}[Ч>ч]етыре{CR}{LF}пять"},
        {"lines joined into a paragraph", "Первая строка{CR}{LF}вторая строка{CR}{LF}третья.{CR}{LF}{CR}{LF}Дальше",
         "Первая строка вторая строка третья.{CR}{LF}{CR}{LF}Дальше",
         "Первая строка[{CR}{LF}> ]вторая строка[{CR}{LF}> ]третья.{CR}{LF}{CR}{LF}Дальше"},
    };
    for (const auto& c : cases) {
        const std::u16string oldText = T(c.oldText), newText = T(c.newText);
        const auto spans = FindChanges(oldText, newText);
        EXPECT_EQ(Readable(Marked<char16_t>(oldText, newText, spans)), Readable(T(c.marked))) << c.name;
    }
}

TEST(ChangeSpans, ByteStringsKeepUtf8SequencesWhole) {
    const struct {
        const char* oldText;
        const char* newText;
        const char* marked;
    } cases[] = {
        {"мир", "пир", "[м>п]ир"},  // only the second byte of the letter differs
        {"дом", "дым", "д[о>ы]м"},
        {"a\r\nb", "a\nb", "a[\r\n>\n]b"},
        {"Один  два", "один два", "[О>о]дин[ >] два"},
    };
    for (const auto& c : cases) {
        const auto spans = FindChanges(std::string_view(c.oldText), std::string_view(c.newText));
        EXPECT_EQ(Marked<char>(c.oldText, c.newText, spans), c.marked) << c.oldText;
    }
}

// Checks what every result must be: exact, in order, each span a change, never touching the next, no
// CR LF or surrogate pair parted; and that taking back any span gives the old text there and the new
// one elsewhere, with spans that are exact against the old text.
void CheckSpans(const std::u16string& oldText, const std::u16string& newText, const std::vector<ChangeSpan>& spans,
                const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_EQ(Readable(Apply<char16_t>(oldText, newText, spans)), Readable(newText));
    const auto partsUnit = [](const std::u16string& text, size_t pos) {
        if (pos == 0 || pos >= text.size()) return false;
        return (text[pos - 1] == u'\r' && text[pos] == u'\n') ||
               (text[pos - 1] >= 0xD800 && text[pos - 1] <= 0xDBFF && text[pos] >= 0xDC00 && text[pos] <= 0xDFFF);
    };
    for (size_t i = 0; i < spans.size(); ++i) {
        const ChangeSpan& s = spans[i];
        ASSERT_GT(s.oldLength + s.newLength, 0u) << "span " << i;
        ASSERT_LE(s.OldEnd(), oldText.size());
        ASSERT_LE(s.NewEnd(), newText.size());
        ASSERT_NE(oldText.substr(s.oldStart, s.oldLength), newText.substr(s.newStart, s.newLength)) << "span " << i;
        EXPECT_FALSE(partsUnit(oldText, s.oldStart) || partsUnit(oldText, s.OldEnd())) << "span " << i;
        EXPECT_FALSE(partsUnit(newText, s.newStart) || partsUnit(newText, s.NewEnd())) << "span " << i;
        if (i + 1 < spans.size()) {
            ASSERT_LT(s.OldEnd(), spans[i + 1].oldStart) << "span " << i << " touches the next";
            ASSERT_LT(s.NewEnd(), spans[i + 1].newStart) << "span " << i << " touches the next";
        }
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        const auto taken = TakeBackChange(oldText, newText, spans, i);
        const ChangeSpan& s = spans[i];
        const size_t shift = s.oldLength;  // the old text's part now stands at newStart
        ASSERT_EQ(taken.text.substr(0, s.newStart), newText.substr(0, s.newStart)) << "take back " << i;
        ASSERT_EQ(taken.text.substr(s.newStart, shift), oldText.substr(s.oldStart, s.oldLength)) << "take back " << i;
        ASSERT_EQ(taken.text.substr(s.newStart + shift), newText.substr(s.NewEnd())) << "take back " << i;
        ASSERT_EQ(taken.spans.size(), spans.size() - 1);
        ASSERT_EQ(Readable(Apply<char16_t>(oldText, taken.text, taken.spans)), Readable(taken.text))
            << "take back " << i;
    }
}

// A random edit of a text: what procedures do (a removal, an insertion, a replacement, a change of case,
// a joined or split line), at a random place.
std::u16string RandomEdit(std::mt19937& rng, std::u16string text) {
    static constexpr std::u16string_view pieces[] = {u" ", u"  ", u"\r\n", u"\r",    u"\n",         u"а", u"Б",
                                                     u"x", u"Y",  u",",    u"слово", u"\U0001F600", u"-", u"\r\n\r\n"};
    std::uniform_int_distribution<size_t> kind(0, 5), pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<size_t> place(0, text.size());
    const size_t at = place(rng);
    const size_t length = std::uniform_int_distribution<size_t>(0, std::min<size_t>(6, text.size() - at))(rng);
    switch (kind(rng)) {
        case 0:
            text.erase(at, length);
            break;
        case 1:
            text.insert(at, pieces[pick(rng)]);
            break;
        case 2:
            text.replace(at, length, pieces[pick(rng)]);
            break;
        case 3:
            for (size_t i = at; i < at + length; ++i) {
                const char16_t c = text[i];
                if (c >= u'a' && c <= u'z') text[i] = static_cast<char16_t>(c - 32);
                if (c >= u'А' && c <= u'Я') text[i] = static_cast<char16_t>(c + 32);
            }
            break;
        case 4:
            if (const size_t pos = text.find(u"\r\n", at); pos != std::u16string::npos) text.replace(pos, 2, u" ");
            break;
        default:
            if (const size_t pos = text.find(u' ', at); pos != std::u16string::npos) text.replace(pos, 1, u"\r\n");
            break;
    }
    return text;
}

std::u16string RandomEdits(std::mt19937& rng, std::u16string text, size_t maxEdits) {
    for (size_t k = std::uniform_int_distribution<size_t>(1, maxEdits)(rng); k > 0; --k) text = RandomEdit(rng, text);
    return text;
}

constexpr std::u16string_view kPieces[] = {u" ",     u" ",    u"  ", u"\r\n", u"\r\n", u"\r", u"\n",         u"слово",
                                           u"Слово", u"word", u"a",  u"б",    u",",    u".",  u"\U0001F600", u"-"};

TEST(ChangeSpans, RandomEditsOfSmallTexts) {
    std::mt19937 rng(21);
    for (int iteration = 0; iteration < FuzzCases(3000); ++iteration) {
        const std::u16string oldText = testing::RandomPieces(rng, 30, kPieces);
        const std::u16string newText = RandomEdits(rng, oldText, 6);
        CheckSpans(oldText, newText, FindChanges(oldText, newText),
                   "iteration " + std::to_string(iteration) + ": " + Readable(oldText) + " -> " + Readable(newText));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
}

TEST(ChangeSpans, RandomTextsUnrelated) {
    std::mt19937 rng(7);
    for (int iteration = 0; iteration < FuzzCases(1000); ++iteration) {
        const std::u16string oldText = testing::RandomPieces(rng, 20, kPieces);
        const std::u16string newText = testing::RandomPieces(rng, 20, kPieces);
        CheckSpans(oldText, newText, FindChanges(oldText, newText),
                   "iteration " + std::to_string(iteration) + ": " + Readable(oldText) + " -> " + Readable(newText));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
}

// Texts long enough, and edited enough, that the comparison walks them instead of comparing exactly,
// looks far ahead for common runs, or lines them up position by position.
TEST(ChangeSpans, RandomEditsOfLongTexts) {
    std::mt19937 rng(5);
    for (int iteration = 0; iteration < FuzzCases(12); ++iteration) {
        std::u16string oldText = testing::RandomPieces(rng, 6000, kPieces);
        if (iteration % 3 == 0) std::erase(oldText, u'\n');  // long lines
        std::u16string newText = RandomEdits(rng, oldText, 400);
        if (iteration % 4 == 1) {
            // A long stretch rewritten and another one upper-cased.
            const size_t at = newText.size() / 3;
            newText.replace(at, std::min<size_t>(2000, newText.size() - at), testing::RandomPieces(rng, 300, kPieces));
            for (size_t i = newText.size() / 2; i < newText.size() * 2 / 3; ++i) {
                if (newText[i] >= u'а' && newText[i] <= u'я') newText[i] = static_cast<char16_t>(newText[i] - 32);
            }
        }
        const auto spans = FindChanges(oldText, newText);
        CheckSpans(oldText, newText, spans, "iteration " + std::to_string(iteration));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
}

// Long texts of punctuation, spaces and line breaks only: no letters to line the two up by, so common
// runs are looked up unit by unit.
TEST(ChangeSpans, RandomEditsOfTextsWithoutLetters) {
    static constexpr std::u16string_view pieces[] = {u" ", u"  ", u"\r\n", u".", u",", u"-", u"\u2014", u"!", u"?"};
    std::mt19937 rng(9);
    for (int iteration = 0; iteration < FuzzCases(6); ++iteration) {
        const std::u16string oldText = testing::RandomPieces(rng, 8000, pieces);
        std::u16string newText = RandomEdits(rng, oldText, 300);
        newText.insert(newText.size() / 2, testing::RandomPieces(rng, 3000, pieces));
        CheckSpans(oldText, newText, FindChanges(oldText, newText), "iteration " + std::to_string(iteration));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
}

// Texts with over a million letters and nothing in common, as one line each, and a text with more than
// that inserted: the look-ahead gives up at its limit and goes on from there.
TEST(ChangeSpans, FarApartTexts) {
    std::mt19937 rng(8);
    static constexpr std::u16string_view words[] = {u"alpha ", u"бета ", u"gamma ", u"дельта, ", u"eps. "};
    static constexpr std::u16string_view others[] = {u"xyz ", u"щцш ", u"007 ", u"quux. "};
    const auto text = [&](size_t count, std::span<const std::u16string_view> from) {
        std::u16string out;
        for (size_t k = 0; k < count; ++k) out += from[rng() % from.size()];
        return out;
    };
    const std::u16string oldText = text(300000, words), other = text(400000, others);
    const auto spans = FindChanges(oldText, other);
    ASSERT_EQ(Apply<char16_t>(oldText, other, spans), other);
    std::u16string inserted = oldText;
    inserted.insert(1000, text(400000, others));
    const auto insertion = FindChanges(oldText, inserted);
    ASSERT_EQ(Apply<char16_t>(oldText, inserted, insertion), inserted);
    for (size_t i = 0; i + 1 < insertion.size(); ++i) ASSERT_LT(insertion[i].OldEnd(), insertion[i + 1].oldStart);
}

TEST(ChangeSpans, ByteStringsAreExact) {
    std::mt19937 rng(3);
    for (int iteration = 0; iteration < FuzzCases(1000); ++iteration) {
        const std::string oldText = EncodeUtf8(testing::RandomPieces(rng, 30, kPieces));
        const std::string newText = EncodeUtf8(RandomEdits(rng, DecodeUtf8(oldText), 5));
        const auto spans = FindChanges(std::string_view(oldText), std::string_view(newText));
        ASSERT_EQ(Apply<char>(oldText, newText, spans), newText) << oldText << " -> " << newText;
        for (size_t i = 0; i + 1 < spans.size(); ++i) ASSERT_LT(spans[i].OldEnd(), spans[i + 1].oldStart);
        for (const ChangeSpan& s : spans) {
            // Every span holds whole characters: its text on either side is valid UTF-8.
            ASSERT_TRUE(DecodeUtf8Strict(std::string_view(oldText).substr(s.oldStart, s.oldLength)));
            ASSERT_TRUE(DecodeUtf8Strict(std::string_view(newText).substr(s.newStart, s.newLength)));
        }
        if (spans.empty()) continue;
        const size_t index = rng() % spans.size();
        const auto taken = TakeBackChange(oldText, newText, spans, index);
        const ChangeSpan& s = spans[index];
        ASSERT_EQ(taken.text,
                  newText.substr(0, s.newStart) + oldText.substr(s.oldStart, s.oldLength) + newText.substr(s.NewEnd()));
        ASSERT_EQ(Apply<char>(oldText, taken.text, taken.spans), taken.text);
    }
}

// A text of many lines where only some change keeps the rest out of the spans: the line comparison
// finds the changed lines wherever they are, also among repeated lines.
TEST(ChangeSpans, FewChangesInManyLines) {
    std::u16string oldText, newText;
    for (int i = 0; i < 5000; ++i) {
        const std::u16string line = i % 7 == 0 ? u"" : u"строка " + std::u16string(1, char16_t(u'а' + i % 30));
        oldText += line + u"\r\n";
        newText += (i == 1234 ? u"Строка" + line.substr(6) : line) + u"\r\n";
        if (i == 3000) newText += u"вставка\r\n";
    }
    const auto spans = FindChanges(oldText, newText);
    ASSERT_EQ(spans.size(), 2u) << Readable(Marked<char16_t>(oldText, newText, spans)).substr(0, 400);
    EXPECT_EQ(newText.substr(spans[0].newStart, spans[0].newLength), u"С");
    EXPECT_EQ(newText.substr(spans[1].newStart, spans[1].newLength), u"вставка\r\n");
    EXPECT_EQ(spans[1].oldLength, 0u);
}

TEST(ChangeSpans, TakingBackOneChangeKeepsTheOthers) {
    const std::u16string oldText = T("Это  текст.{CR}{LF}Вторая{CR}{LF}строка");
    const std::u16string newText = T("это текст.{CR}{LF}Вторая строка");
    const auto spans = FindChanges(oldText, newText);
    ASSERT_EQ(Readable(Marked<char16_t>(oldText, newText, spans)),
              Readable(T("[Э>э]то[ >] текст.{CR}{LF}Вторая[{CR}{LF}> ]строка")));
    const auto taken = TakeBackChange(oldText, newText, spans, 1);
    EXPECT_EQ(Readable(taken.text), Readable(T("это  текст.{CR}{LF}Вторая строка")));
    EXPECT_EQ(Readable(Marked<char16_t>(oldText, taken.text, taken.spans)),
              Readable(T("[Э>э]то  текст.{CR}{LF}Вторая[{CR}{LF}> ]строка")));
    // Taking back the rest, one by one, gives the old text.
    auto text = taken.text;
    auto rest = taken.spans;
    while (!rest.empty()) {
        auto next = TakeBackChange(oldText, text, rest, rest.size() - 1);
        text = std::move(next.text);
        rest = std::move(next.spans);
    }
    EXPECT_EQ(Readable(text), Readable(oldText));
}

TEST(ChangeSpans, MovingBetweenChangesWrapsAround) {
    // Spans at 2..4, a deletion at 7, and 10..11 of the new text.
    const std::vector<ChangeSpan> spans = {{2, 1, 2, 2}, {6, 1, 7, 0}, {10, 1, 10, 1}};
    const struct {
        size_t from, to;
        size_t next, previous;
    } cases[] = {
        {0, 0, 0, 2},    // caret before everything; previous wraps to the last
        {2, 2, 0, 2},    // caret at the first change's start: next selects it
        {2, 4, 1, 2},    // the first change selected
        {3, 3, 1, 0},    // caret inside the first change: previous is that change
        {7, 7, 2, 0},    // caret on the deletion, which is an empty selection already at it
        {10, 11, 0, 1},  // the last change selected: next wraps to the first
        {15, 15, 0, 2},  // caret after everything
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextChange(spans, c.from, c.to), c.next) << c.from << ".." << c.to;
        EXPECT_EQ(PreviousChange(spans, c.from), c.previous) << c.from;
    }
    EXPECT_EQ(NextChange({}, 0, 0), std::nullopt);
    EXPECT_EQ(PreviousChange({}, 0), std::nullopt);

    const struct {
        size_t position;
        std::optional<size_t> change;
    } at[] = {{1, std::nullopt}, {2, 0}, {3, 0}, {4, std::nullopt}, {7, 1}, {8, std::nullopt}, {10, 2}, {11, {}}};
    for (const auto& c : at) EXPECT_EQ(ChangeAt(spans, c.position), c.change) << c.position;
}

}  // namespace
}  // namespace vernalith
