/*
 * Builds a repeatable Russian prose sample for the typographer benchmarks, sized in UTF-16 bytes.
 * A Mersenne Twister seeded from the requested size drives uniform picks from fixed tables of
 * words, joins and sentence ends. Paragraphs of sentences are appended until the target length is
 * passed, then the text is cut to it exactly.
 */
#include "typography_sample.h"

#include <random>
#include <vector>

namespace vernalith::bench {

std::u16string TypographySampleText(size_t bytes) {
    // Words in about the proportions of Russian prose: many prepositions, conjunctions and particles.
    static const std::vector<std::u16string> words = {
        u"в",         u"и",          u"не",        u"на",       u"что",       u"с",         u"по",        u"как",
        u"к",         u"а",          u"о",         u"из",       u"за",        u"от",        u"до",        u"у",
        u"это",       u"он",         u"она",       u"они",      u"мы",        u"было",      u"время",     u"город",
        u"человек",   u"работа",     u"говорил",   u"сказала",  u"дорогу",    u"решение",   u"вопрос",    u"письмо",
        u"несколько", u"которые",    u"поэтому",   u"сегодня",  u"всегда",    u"новый",     u"большой",   u"старого",
        u"Москвы",    u"России",     u"Петербург", u"года",     u"компания",  u"директор",  u"результат", u"проекта",
        u"развитие",  u"технологий", u"например",  u"особенно", u"интересно", u"понимаешь", u"кто-то",    u"из-за",
        u"когда",     u"если",       u"только",    u"даже",     u"уже",       u"ещё",       u"очень",     u"можно",
    };
    // What may stand between words, with the chance of each among 64.
    static const std::vector<std::u16string> joins = {u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u" ",          u" ",
                                                      u" ",        u", ",         u", ",
                                                      u", ",       u", ",         u" - ",
                                                      u" ли ",     u" же ",       u" бы ",
                                                      u" \"",      u"\" ",        u" 1941-1945 гг. ",
                                                      u" 25 кг ",  u" 100 руб. ", u" т. е. ",
                                                      u" и т.д. ", u" (",         u") ",
                                                      u"... ",     u"  ",         u" г. ",
                                                      u" А. С. ",  u" №5 ",       u": ",
                                                      u" (c) "};
    static const std::vector<std::u16string> ends = {u".", u".", u".", u"!", u"?", u"...", u"?.."};
    // The seed depends on `bytes` alone, so repeated calls with one size replay the same picks.
    std::mt19937 rng(static_cast<uint32_t>(bytes) ^ 0x7e57u);
    // Bounds are inclusive: a sentence gets 5 to 18 words after its first, a paragraph 2 to 7
    // sentences, and `pick` yields 0 to 99 as a percentage.
    std::uniform_int_distribution<size_t> pickWord(0, words.size() - 1), pickJoin(0, joins.size() - 1),
        pickEnd(0, ends.size() - 1), sentenceLength(5, 18), paragraphLength(2, 7), pick(0, 99);
    std::u16string text;
    // Two bytes per UTF-16 code unit: 1 MB (1,048,576 bytes) asks for 524,288 units.
    const size_t units = bytes / 2;
    // The length is checked only between paragraphs, so the last paragraph runs past `units`; the
    // extra room lessens regrowth before the final cut.
    text.reserve(units + 512);
    while (text.size() < units) {
        // A paragraph: as a <p> element, or a line of direct speech, or a plain line.
        const size_t kind = pick(rng);
        // With `kind` from 0 to 99, values below 40 (40%) wrap the paragraph in <p>, 90 and above
        // (10%) make it direct speech, and the rest (50%) stay plain; the two ranges never
        // overlap.
        if (kind < 40) text += u"<p>";
        if (kind >= 90) text += u"- ";
        for (size_t sentence = paragraphLength(rng); sentence > 0; --sentence) {
            std::u16string first = words[pickWord(rng)];
            // Lowercase Cyrillic а to я sits 0x20 above its capital, so м (U+043C) becomes М
            // (U+041C); other first characters are left as they are.
            if (first[0] >= u'а' && first[0] <= u'я') first[0] = static_cast<char16_t>(first[0] - 0x20);
            text += first;
            for (size_t word = sentenceLength(rng); word > 0; --word) {
                text += joins[pickJoin(rng)];
                text += words[pickWord(rng)];
            }
            text += ends[pickEnd(rng)];
            // Sentences in a paragraph are separated by one space, with none after the last,
            // before the closing tag or line break.
            if (sentence > 1) text += u' ';
        }
        if (kind < 40) text += u"</p>";
        text += u"\r\n";
    }
    // Cuts to exactly `units`, so the text may end inside a word, a tag or a CR LF pair.
    text.resize(units);
    return text;
}

}  // namespace vernalith::bench
