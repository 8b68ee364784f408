#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/random_text.h"
#include "support/recording_progress.h"
#include "text/typography.h"

namespace vernalith {
namespace {

using testing::Readable;

// Stretches the typographer must leave exactly as they are: tags, comments, protected elements, URLs
// and e-mail addresses (written with a space before and after, so that they start and end there).
const std::vector<std::u16string_view> kProtected = {
    u"<a href=\"x - y\" title='\"q\"'>",
    u"<pre>\"a\" - b... (c) 1/2</pre>",
    u"<code>a != \"b\" -- c</code>",
    u"<!-- \"a\" - b... -->",
    u"<script>if (a <= b) x = \"y\";</script>",
    u"<style>p{content:\"x - y\"}</style>",
    u"<textarea> \"a\"  -  b </textarea>",
    u"http://x.ru/a--b...c?d=1&amp;e=(2)-",
    u"www.site.ru/1-2",
    u"ivan.petrov-1@mail.ru",
};

// Tags the rules see through, and the pieces of text they act on.
const std::vector<std::u16string_view> kPieces = {
    u"<b>",      u"</b>",   u"<p>",     u"</p>",     u"<br>",    u"<i class=\"a\">",
    u"</i>",     u" ",      u" ",       u" ",        u" ",       u"  ",
    u"\u00A0",   u"\r\n",   u"\r\n",    u"\n",       u"\t",      u"слово",
    u"Москва",   u"word",   u"в",       u"и",        u"a",       u"ли",
    u"же",       u"бы",     u"А.",      u"С.",       u"Пушкин",  u"\"",
    u"\"",       u"\"",     u"«",       u"»",        u"„",       u"“",
    u"”",        u"'",      u"1941",    u"5",        u"17",      u"0",
    u"10",       u"-",      u"-",       u"--",       u"—",       u"–",
    u".",        u"...",    u",",       u"!",        u"?",       u":",
    u";",        u"(",      u")",       u"(c)",      u"(R)",     u"+-",
    u"->",       u"<-",     u"!=",      u"<=",       u">=",      u"1/2",
    u"3/4",      u"x",      u"х",       u"г.",       u"т.",      u"е.",
    u"д.",       u"кг",     u"руб.",    u"млн",      u"№",       u"§",
    u"&quot;",   u"&nbsp;", u"&laquo;", u"&raquo;",  u"&mdash;", u"&#171;",
    u"&#x2014;", u"&amp;",  u"&lt;",    u"&hearts;",
};

// The entities either side may hold, as their characters.
const std::vector<std::pair<std::u16string_view, std::u16string_view>> kEntities = {
    {u"&quot;", u"\""},  {u"&nbsp;", u"\u00A0"}, {u"&laquo;", u"«"},  {u"&raquo;", u"»"},  {u"&bdquo;", u"„"},
    {u"&ldquo;", u"“"},  {u"&mdash;", u"—"},     {u"&ndash;", u"–"},  {u"&hellip;", u"…"}, {u"&copy;", u"©"},
    {u"&reg;", u"®"},    {u"&trade;", u"™"},     {u"&plusmn;", u"±"}, {u"&rarr;", u"→"},   {u"&larr;", u"←"},
    {u"&frac12;", u"½"}, {u"&frac14;", u"¼"},    {u"&frac34;", u"¾"}, {u"&times;", u"×"},  {u"&ne;", u"≠"},
    {u"&le;", u"≤"},     {u"&ge;", u"≥"},        {u"&#171;", u"«"},   {u"&#x2014;", u"—"}, {u"&amp;", u"&"},
    {u"&lt;", u"<"},
};

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// What must be the same before and after: the text without its tags and protected stretches, with
// every sign written the way the rules read it, quotes and dashes each as one kind, runs of dots and
// hyphens as one, and without spaces.
std::u16string Skeleton(std::u16string text) {
    for (std::u16string_view zone : kProtected) ReplaceAll(text, zone, u"");
    for (std::u16string_view piece : kPieces) {
        if (piece.starts_with(u"<") && piece.size() > 2 && piece != u"<-" && piece != u"<=")
            ReplaceAll(text, piece, u"");
    }
    for (const auto& [entity, character] : kEntities) ReplaceAll(text, entity, character);
    const std::pair<std::u16string_view, std::u16string_view> signs[] = {
        {u"©", u"(c)"}, {u"®", u"(r)"}, {u"™", u"(tm)"}, {u"±", u"+-"}, {u"→", u"->"}, {u"←", u"<-"}, {u"½", u"1/2"},
        {u"¼", u"1/4"}, {u"¾", u"3/4"}, {u"×", u"x"},    {u"≠", u"!="}, {u"≤", u"<="}, {u"≥", u">="}, {u"…", u"..."},
    };
    for (const auto& [sign, letters] : signs) ReplaceAll(text, sign, letters);
    std::u16string skeleton;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\u00A0') continue;
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c == u'с' || c == u'С') c = u'c';
        if (c == u'х') c = u'x';
        if (c == u'«' || c == u'»' || c == u'„' || c == u'“' || c == u'”') c = u'"';
        if (c == u'—' || c == u'–') c = u'-';
        if ((c == u'-' || c == u'.') && !skeleton.empty() && skeleton.back() == c) continue;
        skeleton.push_back(c);
    }
    return skeleton;
}

std::string Describe(const TypographySettings& s) {
    return "quotes " + std::to_string(s.quotes) + ", dashes " + std::to_string(s.dashes) + ", no-break spaces " +
           std::to_string(s.noBreakSpaces) + ", ellipsis " + std::to_string(s.ellipsis) + ", symbols " +
           std::to_string(s.symbols) + ", spaces " + std::to_string(s.spaces) + ", short words " +
           std::to_string(s.shortWordLength) + ", entities " + std::to_string(s.entities);
}

// Where two texts first differ, with some text around it on each side.
std::string FirstDifference(const std::u16string& a, const std::u16string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = at > 60 ? at - 60 : 0;
    return "at " + std::to_string(at) + ": " + Readable(std::u16string_view(a).substr(from, 120)) + " against " +
           Readable(std::u16string_view(b).substr(from, 120));
}

struct Input {
    std::u16string text;
    std::vector<std::u16string_view> zones;  // the protected stretches, in order
    TypographySettings settings;
};

Input RandomInput(std::mt19937& rng) {
    Input input;
    std::uniform_int_distribution<int> count(0, 40), pick(0, static_cast<int>(kPieces.size()) - 1),
        zone(0, static_cast<int>(kProtected.size()) - 1), percent(0, 99), length(0, 3);
    for (int k = count(rng); k > 0; --k) {
        if (percent(rng) < 8) {
            input.zones.push_back(kProtected[static_cast<size_t>(zone(rng))]);
            input.text += u' ';
            input.text += input.zones.back();
            input.text += u' ';
        } else {
            input.text += kPieces[static_cast<size_t>(pick(rng))];
        }
    }
    TypographySettings& settings = input.settings;
    if (percent(rng) < 50) {
        settings.quotes = percent(rng) < 70;
        settings.dashes = percent(rng) < 70;
        settings.noBreakSpaces = percent(rng) < 70;
        settings.ellipsis = percent(rng) < 70;
        settings.symbols = percent(rng) < 70;
        settings.spaces = percent(rng) < 70;
        settings.shortWordLength = length(rng);
    }
    settings.entities = percent(rng) < 30;
    return input;
}

// On random texts of tags, entities, quotes, digits and signs: every protected stretch comes out as it
// went in, nothing but spaces and the signs the rules name is added or dropped, and a second run
// changes nothing.
TEST(TypographyFuzz, KeepsProtectedStretchesAndCharactersAndIsIdempotent) {
    std::mt19937 rng(20261213);
    for (int iteration = 0; iteration < testing::FuzzCases(3000); ++iteration) {
        const Input input = RandomInput(rng);
        SilentProgress progress;
        const std::u16string result = Typography(input.text, input.settings, progress);
        size_t at = 0;
        for (std::u16string_view zone : input.zones) {
            at = result.find(zone, at);
            ASSERT_NE(at, std::u16string::npos)
                << "iteration " << iteration << ": " << Readable(zone) << " is not in the result " << Readable(result)
                << " of " << Readable(input.text);
            at += zone.size();
        }
        ASSERT_EQ(Readable(Skeleton(result)), Readable(Skeleton(input.text)))
            << "iteration " << iteration << ": " << Readable(input.text) << " became " << Readable(result) << " with "
            << Describe(input.settings);
        ASSERT_EQ(Readable(Typography(result, input.settings, progress)), Readable(result))
            << "iteration " << iteration << ": a second run changes the result of " << Readable(input.text) << " with "
            << Describe(input.settings);
    }
}

// Long random texts, where lines are long and many, go through the same checks.
TEST(TypographyFuzz, LongTextsKeepTheSameLaws) {
    std::mt19937 rng(7);
    for (int iteration = 0; iteration < testing::FuzzCases(20); ++iteration) {
        Input input;
        for (int part = 0; part < 200; ++part) {
            Input more = RandomInput(rng);
            input.text += more.text;
            input.zones.insert(input.zones.end(), more.zones.begin(), more.zones.end());
        }
        SilentProgress progress;
        const std::u16string result = Typography(input.text, input.settings, progress);
        size_t at = 0;
        for (std::u16string_view zone : input.zones) {
            at = result.find(zone, at);
            ASSERT_NE(at, std::u16string::npos) << "iteration " << iteration;
            at += zone.size();
        }
        ASSERT_TRUE(Skeleton(result) == Skeleton(input.text))
            << "iteration " << iteration << ", " << FirstDifference(Skeleton(result), Skeleton(input.text));
        const std::u16string again = Typography(result, input.settings, progress);
        ASSERT_TRUE(again == result) << "iteration " << iteration << ", " << Describe(input.settings) << ", "
                                     << FirstDifference(again, result);
    }
}

}  // namespace
}  // namespace vernalith
