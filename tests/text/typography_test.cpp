#include "text/typography.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_progress.h"

namespace vernalith {
namespace {

using testing::Readable;
using testing::RecordingProgress;

// A case written readably: {CR}, {LF} and {TAB} as in the other tables, and "~" for a no-break space
// (U+00A0), which the inputs never hold as "~".
struct Case {
    const char* input;
    const char* expected;
};

std::u16string Text(const char* readable) {
    std::u16string text = testing::T(readable);
    for (char16_t& c : text) {
        if (c == u'~') c = u'\u00A0';
    }
    return text;
}

TypographySettings Only(bool TypographySettings::*group) {
    TypographySettings settings;
    settings.quotes = settings.dashes = settings.noBreakSpaces = false;
    settings.ellipsis = settings.symbols = settings.spaces = false;
    settings.*group = true;
    return settings;
}

// Every row gives its result, and the result run again gives itself.
void Check(const std::vector<Case>& cases, const TypographySettings& settings) {
    for (size_t row = 0; row < cases.size(); ++row) {
        SilentProgress progress;
        const std::u16string input = Text(cases[row].input);
        const std::u16string result = Typography(input, settings, progress);
        EXPECT_EQ(Readable(result), Readable(Text(cases[row].expected))) << "row " << row << ": " << cases[row].input;
        EXPECT_EQ(Readable(Typography(result, settings, progress)), Readable(result))
            << "a second run changes row " << row << ": " << cases[row].input;
    }
}

TEST(Typography, QuotesByWhatStandsAroundThemInLevels) {
    Check(
        {
            {R"("Привет")", "«Привет»"},
            {R"(Он сказал: "Это "очень" важно".)", "Он сказал: «Это „очень“ важно»."},
            {R"("a "b "c" b" a")", "«a „b «c» b“ a»"},
            {R"("Газета "Правда"")", "«Газета „Правда“»"},
            {R"(""Правда" - газета")", "«„Правда“ - газета»"},
            // quotes of the wrong kind or direction
            {"“Hello” и »Привет« и „лапки“", "«Hello» и «Привет» и «лапки»"},
            {"«a «b» c»", "«a „b“ c»"},
            {R"(He said "hi" and left.)", "He said «hi» and left."},
            // punctuation and brackets around them
            {R"(("Привет!"))", "(«Привет!»)"},
            {R"("Да", - сказал он. - "Нет?")", "«Да», - сказал он. - «Нет?»"},
            {R"(Слово "за", слово "против".)", "Слово «за», слово «против»."},
            {R"(don't "stop")", "don't «stop»"},
            {R"(Он сказал "")", "Он сказал «»"},
            // tags count by the text around them; attribute values are never touched
            {R"("<a href="x">Фото</a>")", R"(«<a href="x">Фото</a>»)"},
            {R"(<p>Текст "<b>жирный</b>" и <i>"курсив"</i>.</p>)", "<p>Текст «<b>жирный</b>» и <i>«курсив»</i>.</p>"},
            {R"(<img alt="тест" title='x "y"'> "да")", R"(<img alt="тест" title='x "y"'> «да»)"},
            // an inch mark after a digit stays, unless an open quote needs it
            {R"(Монитор 17" и "Сони")", "Монитор 17\" и «Сони»"},
            {R"("Спутник-1" и "Восток")", "«Спутник-1» и «Восток»"},
            {R"("Ракета "Союз-2"")", "«Ракета „Союз-2“»"},
            {R"("Диагональ 17"")", "«Диагональ 17\"»"},
            // ambiguous: taken as closing where an open quote is waiting
            {R"("Монитор 17" хороший")", "«Монитор 17» хороший\""},
            // unmatched quotes stay as they are; a line is their whole world
            {R"(Он сказал "привет)", R"(Он сказал "привет)"},
            {R"(привет" - сказал он)", R"(привет" - сказал он)"},
            {R"("a{CR}{LF}b")", R"("a{CR}{LF}b")"},
            {R"("a"{CR}{LF}"b"{LF}"c")", "«a»{CR}{LF}«b»{LF}«c»"},
            {R"("a<br>b")", R"("a<br>b")"},
            // entities are read as their characters and kept where nothing changes
            {"&quot;Привет&quot;", "«Привет»"},
            {"&laquo;a &bdquo;b&ldquo; c&raquo;", "&laquo;a &bdquo;b&ldquo; c&raquo;"},
            {"&#171;a&#187; и &#34;b&#34;", "&#171;a&#187; и «b»"},
        },
        Only(&TypographySettings::quotes));
}

TEST(Typography, DashesBetweenWordsForSpeechAndInRanges) {
    Check(
        {
            {"жизнь - игра", "жизнь~— игра"},
            {"жизнь -- игра", "жизнь~— игра"},
            {"жизнь — игра и жизнь – игра", "жизнь~— игра и жизнь~— игра"},
            {"жизнь~—~игра", "жизнь~— игра"},
            {"Москва, - сказал он.", "Москва,~— сказал он."},
            // direct speech: a hyphen or dash opening a line
            {"- Привет!{CR}{LF}-- Пока.{CR}{LF}– Да.", "— Привет!{CR}{LF}— Пока.{CR}{LF}— Да."},
            {"    - с отступом", "    — с отступом"},
            {"<p>- Да</p><p>- Нет</p>", "<p>— Да</p><p>— Нет</p>"},
            {"-5 градусов{CR}{LF}- - -", "-5 градусов{CR}{LF}- - -"},
            // ranges of numbers
            {"1941-1945 гг., стр. 10-15, 1,5-2 л, 1990-91", "1941–1945 гг., стр. 10–15, 1,5–2 л, 1990–91"},
            {"(5-10%)", "(5–10%)"},
            // dates, codes, telephone numbers and falling pairs stay
            {"2024-01-05, 8-800-555-35-35, 20-10, 01-05", "2024-01-05, 8-800-555-35-35, 20-10, 01-05"},
            {"COVID-19, Ту-154, ГОСТ 7.0-99, v1.2-3", "COVID-19, Ту-154, ГОСТ 7.0-99, v1.2-3"},
            // hyphens inside words, a minus between numbers, options and rules
            {"кто-то из-за одно- или двух", "кто-то из-за одно- или двух"},
            {"5 - 3 = 2", "5 - 3 = 2"},
            {"--help a---b", "--help a---b"},
        },
        Only(&TypographySettings::dashes));
}

TEST(Typography, NoBreakSpacesAfterShortWordsParticlesInitialsAbbreviationsAndUnits) {
    Check(
        {
            {"в доме и в Москве", "в~доме и~в~Москве"},
            {"Я иду, лес и поле, большой дом", "Я~иду, лес и~поле, большой дом"},
            {"in the house of a friend", "in~the house of~a~friend"},
            {"в «доме» и (или) в 1941", "в~«доме» и~(или) в~1941"},
            {"из-за угла, д'Артаньян", "из-за угла, д'Артаньян"},
            // particles
            {"Пришёл ли он? Если бы знал. Он же.", "Пришёл~ли~он? Если~бы~знал. Он~же."},
            {"шёл лишь, бы-то", "шёл лишь, бы-то"},
            // initials
            {"А. С. Пушкин и Пушкин А. С.", "А.~С.~Пушкин и~Пушкин~А.~С."},
            {"А.С. Пушкин", "А.С.~Пушкин"},
            {"№ 5 и § 12, №5", "№~5 и~§~12, №5"},
            // abbreviations, also where the space was missing
            {"г. Воронеж, г.Воронеж, ул.Ленина, д.5, кв. 12", "г.~Воронеж, г.~Воронеж, ул.~Ленина, д.~5, кв.~12"},
            {"см. рис. 3, стр. 7, т. 2, 5 тыс. книг, 5 млн рублей",
             "см.~рис.~3, стр.~7, т.~2, 5~тыс.~книг, 5~млн~рублей"},
            {"т. е. так, т.е. так, и т. д. и т.п.", "т.~е. так, т.~е. так, и~т.~д. и~т.~п."},
            {"и т. д. Потом", "и~т.~д. Потом"},
            // a number and its unit
            {"25 кг, 1941 г., 100 руб., 1000000руб., 10см", "25~кг, 1941~г., 100~руб., 1000000~руб., 10~см"},
            {"5Б класс, 2 раза, 100 %", "5Б класс, 2 раза, 100 %"},
            {"20 °C, 50 €", "20~°C, 50~€"},
            // line breaks are never bound
            {"в{CR}{LF}доме", "в{CR}{LF}доме"},
        },
        Only(&TypographySettings::noBreakSpaces));
}

TEST(Typography, TheShortWordLengthIsASetting) {
    TypographySettings settings = Only(&TypographySettings::noBreakSpaces);
    settings.shortWordLength = 3;
    Check({{"для дома и сада", "для~дома и~сада"}, {"в тени", "в~тени"}}, settings);
    settings.shortWordLength = 0;
    Check({{"в доме и в саду", "в доме и в саду"}, {"он ли", "он~ли"}}, settings);
}

TEST(Typography, EllipsisAndSymbols) {
    Check(
        {
            {"Ну... Ну..... Что?.. Да!.. Ну?...", "Ну… Ну… Что?.. Да!.. Ну?…"},
            {"..", ".."},
        },
        Only(&TypographySettings::ellipsis));
    Check(
        {
            {"(c) (C) (с) (r) (R) (tm) (TM)", "© © © ® ® ™ ™"},
            {"f(c) +-5 a -> b c <- d", "f(c) ±5 a → b c ← d"},
            {"<-> --> <-- x<=y a >= b c != d", "<-> --> <-- x≤y a ≥ b c ≠ d"},
            {"<=> !== >==", "<=> !== >=="},
            {"1/2 1/4 3/4 часа", "½ ¼ ¾ часа"},
            {"11/2 1/22 1/2/2024 0,1/2", "11/2 1/22 1/2/2024 0,1/2"},
            {"10x12 10х12 10 x 12 10x12x15", "10×12 10×12 10 × 12 10×12×15"},
            {"10X12 0x1F 3x box", "10X12 0x1F 3x box"},
        },
        Only(&TypographySettings::symbols));
}

TEST(Typography, Spaces) {
    Check(
        {
            {"a  b   c", "a b c"},
            {"a ~ b", "a~b"},
            {"конец строки   {CR}{LF}следующая  ", "конец строки{CR}{LF}следующая"},
            {"   {CR}{LF}  отступ", "{CR}{LF}  отступ"},
            {"a{TAB}b  {TAB} c", "a{TAB}b  {TAB} c"},
            {"слово , слово ; слово !", "слово, слово; слово!"},
            {"Что ?! Так .", "Что?! Так."},
            {"a ,b и c ;d", "a, b и c; d"},
            {"( скобки ) и [ ещё ]", "(скобки) и [ещё]"},
            {"Ждём …", "Ждём…"},
            // left as they are: a leading ellipsis, a number, a file name, a smiley, an operator
            {"Он сказал …и ушёл", "Он сказал …и ушёл"},
            {"1 ,5 и файл .htaccess и .5", "1 ,5 и файл .htaccess и .5"},
            {"Привет :) и a != b", "Привет :) и a != b"},
            {"<p>Текст </p>", "<p>Текст </p>"},
        },
        Only(&TypographySettings::spaces));
}

TEST(Typography, WholeSentences) {
    Check(
        {
            {R"("Привет", - сказал он.)", "«Привет»,~— сказал он."},
            {R"(- Ты где? - спросила она. - "Дома"...)", "— Ты~где?~— спросила она.~— «Дома»…"},
            {R"("Москва - столица", - сказал он.)", "«Москва~— столица»,~— сказал он."},
            {R"(Он сказал: " Это  важно " .)", "Он~сказал: «Это важно»."},
            {"В 1941-1945 гг. было 25 кг (см. рис. 3)...", "В~1941–1945~гг. было 25~кг~(см.~рис.~3)…"},
            {R"(А. С. Пушкин - "наше всё" (c) 2024)", "А.~С.~Пушкин~— «наше всё» © 2024"},
            {"a ,b и « a »", "a, b~и~«a»"},
            {"Цена 10x12 см +-1 мм", "Цена 10×12~см ±1~мм"},
        },
        TypographySettings());
}

// Never touched: tags with their attributes, comments, pre, code, script, style and textarea
// elements, URLs and e-mail addresses.
TEST(Typography, ProtectedZonesStayByteForByte) {
    Check(
        {
            {R"(<pre>"a" - b...</pre> <PRE>x -- y</PRE>)", R"(<pre>"a" - b...</pre> <PRE>x -- y</PRE>)"},
            {R"(<code>a != b</code> и <code class="x">"y"</code>)",
             R"(<code>a != b</code> и~<code class="x">"y"</code>)"},
            {R"(<script>if (a != b) x = "y";</script><style>a{content:"x - y"}</style>)",
             R"(<script>if (a != b) x = "y";</script><style>a{content:"x - y"}</style>)"},
            {R"(<textarea>"a" - b</textarea>)", R"(<textarea>"a" - b</textarea>)"},
            {R"(<!-- "a" - b... --> "c")", R"(<!-- "a" - b... --> «c»)"},
            {"<pre>не закрыт -- и \"всё\"", "<pre>не закрыт -- и \"всё\""},
            {R"(<a href="http://x.ru/?a=1&b=2" title="a - b">"ссылка"</a>)",
             R"(<a href="http://x.ru/?a=1&b=2" title="a - b">«ссылка»</a>)"},
            {"см. http://x.ru/a--b...c/(1/2) и www.site.ru/a-b.", "см.~http://x.ru/a--b...c/(1/2) и~www.site.ru/a-b."},
            {"пишите ivan.petrov-1@mail.ru - ответим", "пишите ivan.petrov-1@mail.ru~— ответим"},
            {R"(<div data-x='1 -> 2'>1 -> 2</div>)", R"(<div data-x='1 -> 2'>1 → 2</div>)"},
        },
        TypographySettings());
}

TEST(Typography, EntitiesInAndOut) {
    TypographySettings entities;
    entities.entities = true;
    Check(
        {
            {R"("a" - b... (c))", "&laquo;a&raquo;&nbsp;&mdash; b&hellip; &copy;"},
            {R"("a "b" c")", "&laquo;a&nbsp;&bdquo;b&ldquo; c&raquo;"},
            {"1941-1945 10x12 +-1 -> <- 1/2 != <= >= (r) (tm)",
             "1941&ndash;1945 10&times;12 &plusmn;1 &rarr; &larr; &frac12; &ne; &le; &ge; &reg; &trade;"},
            {"в доме", "в&nbsp;доме"},
            // what was already right keeps its form, raw or entity
            {"«a» и &laquo;b&raquo;", "«a» и&nbsp;&laquo;b&raquo;"},
            {"a&nbsp;-&nbsp;b", "a&nbsp;&mdash; b"},
            {"&hearts; &#x263A; &#128512; &amp;", "&hearts; &#x263A; &#128512; &amp;"},
        },
        entities);
    Check(
        {
            {"a&nbsp;-&nbsp;b", "a&nbsp;— b"},
            {"&lt;- и -&gt; и a &lt;= b", "← и → и~a ≤ b"},
            {"&quot;x&quot; &#8212; y", "«x»~&#8212; y"},
            {"&notanentity; и &amp", "&notanentity; и &amp"},
        },
        TypographySettings());
}

// Texts where a rule could make a case for a rule that ran before it, found by the fuzz test: a second
// run must find nothing more to do.
TEST(Typography, NoRuleMakesACaseForAnEarlierOne) {
    Check(
        {
            {"е.д.1/2руб.", "е.д.~½~руб."},    // the put-in space comes before the fraction is read
            {"...1л и 5x5г", "…1~л~и~5×5~г"},  // "..." and "x" are read as the signs they become
            {"7х1 <b>1/2", "7×1 <b>½"},        // a fraction's neighbour is not the next number
            {"5 3/4x10", "5 3/4x10"},          // nor is a sign next to a fraction
            {".. .", ".. ."},                  // no space goes where two runs of dots would meet
            {"( c ) и ( tm)", "© и ™"},        // the spaces inside brackets would go
            {R"(»1"1"/)", "«1»1\"/"},          // an inch mark decided by the quotes next to it
            {R"(”0 &quot;")", "«0 »\""},       // quotes standing together keep their spaces
            {R"(«a —„" x)", "«a —»\" x"},
            {R"(www.2 )0"“&)", R"(www.2 )0"“&)"},  // a space after an address stays
            {R"(http://x ;.0„3«)", R"(http://x ;.0„3«)"},
            {"—&nbsp;?в", "—? в"},  // a space written as an entity moves as a space does
        },
        TypographySettings());
}

TEST(Typography, LineBreaksAndEmptyTextsStay) {
    Check(
        {
            {"", ""},
            {"{CR}{LF}{CR}{LF}", "{CR}{LF}{CR}{LF}"},
            {"a{CR}b{LF}c{CR}{LF}", "a{CR}b{LF}c{CR}{LF}"},
            {"в{CR}{LF}- Да{CR}- Нет", "в{CR}{LF}— Да{CR}— Нет"},
        },
        TypographySettings());
}

TEST(Typography, ReportsItsCaptionProgressAndEnd) {
    const std::u16string text(100000, u'ы');
    RecordingProgress progress;
    Typography(text, TypographySettings(), progress, 10000);
    ASSERT_GE(progress.calls.size(), 4u);
    EXPECT_EQ(progress.calls.front(), "caption типограф");
    EXPECT_EQ(progress.calls[progress.calls.size() - 2], "caption статус");
    EXPECT_EQ(progress.calls.back(), "clear");
    // a percentage and a pump about every 10000 characters, the percentages rising below 100
    const std::vector<std::string> percents = progress.Percents();
    EXPECT_GE(percents.size(), 8u);
    int last = -1;
    for (size_t k = 1; k + 2 < progress.calls.size(); k += 2) {
        ASSERT_TRUE(progress.calls[k].starts_with("percent ")) << progress.calls[k];
        EXPECT_EQ(progress.calls[k + 1], "pump");
        const int percent = std::stoi(progress.calls[k].substr(8));
        EXPECT_GT(percent, last);
        EXPECT_LT(percent, 100);
        last = percent;
    }
}

}  // namespace
}  // namespace vernalith
