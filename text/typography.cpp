#include "text/typography.h"

#include "text/typography_rules.h"
#include "text/typography_text.h"

namespace vernalith {

std::u16string Typography(const std::u16string& text, const TypographySettings& settings, ProgressReporter& progress,
                          int stepLimit) {
    using namespace typography;
    progress.SetStatusCaption(kTypographyCaption);
    // The text is worked a line at a time, so the working copy stays small and in the cache: no rule
    // looks past a line break. In each line the order matters: missing no-break spaces are put in
    // first, dashes and quotes are decided on collapsed spaces, the spaces around quotes once the quotes
    // are known, and the no-break spaces on the final spacing. A rule never makes a case for a rule
    // that ran before it, so a second run changes nothing.
    const bool signs = settings.symbols || settings.ellipsis || settings.dashes || settings.quotes;
    const bool spacing = settings.spaces || settings.noBreakSpaces;
    LineBuilder builder(text, settings.spaces);
    ResultWriter writer(text, settings.entities);
    Cursor cursor(builder.line());
    InsertionPass insertionPass(cursor, settings.shortWordLength);
    SignsPass signsPass(cursor, settings);
    SpacingPass spacingPass(cursor, settings);
    // Each character is a step of building and writing, and of each pass that runs.
    Pacer pacer(progress, stepLimit, text.size() * (2 + settings.noBreakSpaces + signs + spacing));
    for (size_t i = 0; i < text.size();) {
        i = builder.NextLine(i, pacer);
        cursor.Bind(builder.line());
        if (settings.noBreakSpaces) insertionPass.RunLine(pacer);
        if (signs) signsPass.RunLine(pacer);
        if (spacing) spacingPass.RunLine(pacer);
        writer.Write(builder.line(), pacer);
        builder.ClearLine();
    }
    progress.FinishReport();
    return writer.Take();
}

}  // namespace vernalith
