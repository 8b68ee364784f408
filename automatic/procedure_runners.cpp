/*
 * Maps each ProcedureId to an adapter with one shared signature, text in and text out with a
 * ProcedureContext, so a caller can run any procedure the same way. Each adapter reads what its
 * procedure needs from context.settings and passes context.progress along. RunSplitIntoArticles
 * also passes context.random. The adapter returns the procedure's result, which for the two report
 * procedures is a message rather than a new text. RunnerOf is the only public entry: it returns
 * the adapter for an id and throws std::logic_error for Count or any value outside the
 * enumeration.
 */
#include "automatic/procedure_runners.h"

#include <stdexcept>

#include "core/procedure_error.h"
#include "markup/article_split.h"
#include "markup/paragraphs.h"
#include "markup/tag_count.h"
#include "markup/tag_stripping.h"
#include "markup/text_info.h"
#include "settings/settings_table.h"
#include "text/characters.h"
#include "text/footnotes.h"
#include "text/letter_case.h"
#include "text/line_breaks.h"
#include "text/line_collation.h"
#include "text/line_list_operations.h"
#include "text/punctuation.h"
#include "text/typography.h"
#include "text/whitespace.h"

namespace vernalith {
namespace {

// Adapters: each reads its settings (none for the whitespace procedures) and calls the procedure.
std::u16string RunRemoveExtraSpaces(const std::u16string& text, ProcedureContext& context) {
    return RemoveExtraSpaces(text, context.progress);
}

std::u16string RunRemoveEmptyLines(const std::u16string& text, ProcedureContext& context) {
    return RemoveEmptyLines(text, context.progress);
}

std::u16string RunStripHtmlTags(const std::u16string& text, ProcedureContext& context) {
    return StripHtmlTags(text, context.progress);
}

std::u16string RunInsertParagraphTags(const std::u16string& text, ProcedureContext& context) {
    return InsertParagraphTags(text, context.progress);
}

// The caption goes up before the settings are read, so a setting that is not a whole number fails
// with the caption showing, and before the text is touched. The settings are read in the order of
// their page: heading length, the tags, the article lengths.
std::u16string RunSplitIntoArticles(const std::u16string& text, ProcedureContext& context) {
    context.progress.SetStatusCaption(kArticleSplitCaption);
    ArticleSplitSettings settings;
    settings.headingLength = ParseIntegerSetting(context.settings.Value(Setting::HeadingLength));
    settings.headingOpenTag = context.settings.Value(Setting::HeadingOpenTag);
    settings.headingCloseTag = context.settings.Value(Setting::HeadingCloseTag);
    settings.minChars = ParseIntegerSetting(context.settings.Value(Setting::ArticleMinChars));
    settings.maxChars = ParseIntegerSetting(context.settings.Value(Setting::ArticleMaxChars));
    // The random source comes from the context, so the adapter itself keeps no state between runs.
    return SplitIntoArticles(text, settings, context.random, context.progress);
}

// Reports: the result is what the user is shown, not a new text.
std::u16string RunCountTags(const std::u16string& text, ProcedureContext& context) {
    const std::u16string customTag = context.settings.Value(Setting::CustomCountTag);
    const std::u16string message = TagCountMessage(CountTags(text, customTag, context.progress));
    // The percentage is cleared only after the message is built, so it stays on screen for the
    // whole count; the message is returned as built.
    context.progress.ClearPercent();
    return message;
}

// The two label texts, then the word list, each line ended by CR LF; the message alone for an
// empty text.
std::u16string RunTextInfo(const std::u16string& text, ProcedureContext& context) {
    // An empty optional stands for a text with nothing to report, and gets the single message
    // line.
    const std::optional<TextInformation> info = CollectTextInformation(text, context.progress);
    std::u16string report;
    auto line = [&](std::u16string_view content) { report.append(content).append(u"\r\n"); };
    if (!info) {
        line(kEmptyTextMessage);
        return report;
    }
    // Sized first: a list of millions of words would otherwise be copied as the report grows.
    size_t size = info->totalLabel.size() + info->nonSpaceLabel.size() + 4;
    // The starting size is both labels plus 4 for their two CR LF pairs, plus each word line's
    // length and 2. With labels of 10 and 12 units and one word line of 8, that is 10 + 12 + 4 + 8
    // + 2 = 36.
    for (const WordCount& word : info->words) size += WordListLineLength(*info, word) + 2;  // and CR LF
    report.reserve(size);
    line(info->totalLabel);
    line(info->nonSpaceLabel);
    for (const WordCount& word : info->words) {
        // The line is written straight into report rather than returned as a string, so it lands
        // in the buffer reserved above.
        AppendWordListLine(report, *info, word);
        report.append(u"\r\n");
    }
    return report;
}

std::u16string RunSortLines(const std::u16string& text, ProcedureContext& context) {
    // The locale is asked for on every run, so the order follows the locale current at that
    // moment.
    return SortLines(text, UserCollationLocale(), context.progress);
}

std::u16string RunRemoveDuplicateLines(const std::u16string& text, ProcedureContext& context) {
    return RemoveDuplicateLines(text, context.progress);
}

std::u16string RunAddLinePrefixSuffix(const std::u16string& text, ProcedureContext& context) {
    const std::u16string prefix = context.settings.Value(Setting::LinePrefix);
    const std::u16string suffix = context.settings.Value(Setting::LineSuffix);
    // Both strings are read before the call and are passed on as stored; the adapter checks
    // neither.
    return AddLinePrefixSuffix(text, prefix, suffix, context.progress);
}

std::u16string RunRemoveFootnotes(const std::u16string& text, ProcedureContext& context) {
    const std::u16string start = context.settings.Value(Setting::FootnoteStart);
    const std::u16string end = context.settings.Value(Setting::FootnoteEnd);
    return RemoveFootnotes(text, start, end, context.progress);
}

std::u16string RunRemoveHyphenation(const std::u16string& text, ProcedureContext& context) {
    return RemoveHyphenation(text, context.progress);
}

std::u16string RunRemoveExtraLineBreaks(const std::u16string& text, ProcedureContext& context) {
    return RemoveExtraLineBreaks(text, context.progress);
}

std::u16string RunLowerCaseAll(const std::u16string& text, ProcedureContext& context) {
    return LowerCaseAll(text, context.progress);
}

std::u16string RunCapitalizeSentences(const std::u16string& text, ProcedureContext& context) {
    return CapitalizeSentences(text, context.progress);
}

std::u16string RunRemoveListedCharacters(const std::u16string& text, ProcedureContext& context) {
    // The list is passed as the raw setting string; reading it is left to RemoveListedCharacters.
    return RemoveListedCharacters(text, context.settings.Value(Setting::RemoveList), context.progress);
}

std::u16string RunReplaceListedCharacters(const std::u16string& text, ProcedureContext& context) {
    // The list and its separator are passed as raw strings; splitting the list is left to
    // ReplaceListedCharacters.
    return ReplaceListedCharacters(text, context.settings.Value(Setting::ReplaceList),
                                   context.settings.Value(Setting::ReplaceSeparator), context.progress);
}

std::u16string RunRemoveRepeatedPunctuation(const std::u16string& text, ProcedureContext& context) {
    return RemoveRepeatedPunctuation(text, context.progress);
}

// The settings are read (and checked) before the text is touched.
std::u16string RunTypography(const std::u16string& text, ProcedureContext& context) {
    // A reference to the context's settings, so every field below reads from the same source.
    const SettingsSource& values = context.settings;
    TypographySettings settings;
    settings.quotes = FlagSetting(values, Setting::TypographyQuotes);
    settings.dashes = FlagSetting(values, Setting::TypographyDashes);
    settings.noBreakSpaces = FlagSetting(values, Setting::TypographyNoBreakSpaces);
    settings.ellipsis = FlagSetting(values, Setting::TypographyEllipsis);
    settings.symbols = FlagSetting(values, Setting::TypographySymbols);
    settings.spaces = FlagSetting(values, Setting::TypographySpaces);
    // Only the short-word length is a number; the other seven fields are flags.
    settings.shortWordLength = WholeNumberSetting(values, Setting::TypographyShortWordLength);
    settings.entities = FlagSetting(values, Setting::TypographyEntities);
    return Typography(text, settings, context.progress);
}

}  // namespace

// Returns a plain function pointer, so the runner can be stored and called later with nothing
// captured.
ProcedureFunction RunnerOf(ProcedureId id) {
    // A switch over every id: the compiler warns when a procedure has no case here.
    switch (id) {
        case ProcedureId::RemoveExtraSpaces:
            return RunRemoveExtraSpaces;
        case ProcedureId::RemoveEmptyLines:
            return RunRemoveEmptyLines;
        case ProcedureId::StripHtmlTags:
            return RunStripHtmlTags;
        case ProcedureId::InsertParagraphTags:
            return RunInsertParagraphTags;
        case ProcedureId::SplitIntoArticles:
            return RunSplitIntoArticles;
        case ProcedureId::CountTags:
            return RunCountTags;
        case ProcedureId::TextInfo:
            return RunTextInfo;
        case ProcedureId::SortLines:
            return RunSortLines;
        case ProcedureId::RemoveDuplicateLines:
            return RunRemoveDuplicateLines;
        case ProcedureId::AddLinePrefixSuffix:
            return RunAddLinePrefixSuffix;
        case ProcedureId::RemoveFootnotes:
            return RunRemoveFootnotes;
        case ProcedureId::RemoveHyphenation:
            return RunRemoveHyphenation;
        case ProcedureId::RemoveExtraLineBreaks:
            return RunRemoveExtraLineBreaks;
        case ProcedureId::LowerCaseAll:
            return RunLowerCaseAll;
        case ProcedureId::CapitalizeSentences:
            return RunCapitalizeSentences;
        case ProcedureId::RemoveListedCharacters:
            return RunRemoveListedCharacters;
        case ProcedureId::ReplaceListedCharacters:
            return RunReplaceListedCharacters;
        case ProcedureId::RemoveRepeatedPunctuation:
            return RunRemoveRepeatedPunctuation;
        case ProcedureId::Typography:
            return RunTypography;
        // Count only marks the size of the enumeration, so it leaves the switch and reaches the
        // throw like an id with no case.
        case ProcedureId::Count:
            break;
    }
    // Reached for Count and for any cast value past the last id; the message carries the number,
    // for example 19 for Count.
    throw std::logic_error("no runner for procedure id " + std::to_string(static_cast<int>(id)));
}

}  // namespace vernalith
