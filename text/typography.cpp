#include "text/typography.h"

#include "text/typography_rules.h"
#include "text/typography_text.h"

namespace vernalith {

std::u16string Typography(const std::u16string& text, const TypographySettings& settings, ProgressReporter& progress,
                          int stepLimit) {
    using namespace typography;
    progress.SetStatusCaption(kTypographyCaption);
    const bool symbols = settings.symbols || settings.ellipsis;
    const int passes = 2 + settings.spaces * 2 + symbols + settings.dashes + settings.quotes + settings.noBreakSpaces;
    Pacer pacer(progress, stepLimit, text.size(), passes);

    VisibleText visible = MakeVisible(text, pacer);
    Cursor cursor(visible);
    const size_t n = cursor.size();
    // The order matters: dashes and quotes are decided on single spaces, the spaces around quotes once
    // the quotes are known, and the no-break spaces on the final spacing.
    if (settings.spaces) {
        SpaceRunsPass pass(cursor);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    if (symbols) {
        SymbolsPass pass(cursor, settings);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    if (settings.dashes) {
        DashesPass pass(cursor);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    if (settings.quotes) {
        QuotesPass pass(cursor);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    if (settings.spaces) {
        PunctuationSpacesPass pass(cursor);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    if (settings.noBreakSpaces) {
        NoBreakSpacesPass pass(cursor, settings.shortWordLength);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    std::u16string result = WriteResult(text, visible, settings.entities, pacer);
    progress.FinishReport();
    return result;
}

}  // namespace vernalith
