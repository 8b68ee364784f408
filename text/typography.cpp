#include "text/typography.h"
#include <ctime>
#include <cstdio>
#include <cstdlib>
static double Cpu() { timespec t; clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }

#include "text/typography_rules.h"
#include "text/typography_text.h"

namespace vernalith {

std::u16string Typography(const std::u16string& text, const TypographySettings& settings, ProgressReporter& progress,
                          int stepLimit) {
    using namespace typography;
    progress.SetStatusCaption(kTypographyCaption);
    // The order matters: dashes and quotes are decided on collapsed spaces, the spaces around quotes
    // once the quotes are known, and the no-break spaces on the final spacing.
    const bool signs = settings.symbols || settings.ellipsis || settings.dashes || settings.quotes;
    const bool spacing = settings.spaces || settings.noBreakSpaces;
    Pacer pacer(progress, stepLimit, text.size(), 2 + signs + spacing);

    double t0 = Cpu();
    VisibleText visible = MakeVisible(text, settings.spaces, pacer);
    double t1 = Cpu();
    Cursor cursor(visible);
    const size_t n = cursor.size();
    if (signs) {
        SignsPass pass(cursor, settings);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    double ts = Cpu();
    if (spacing) {
        SpacingPass pass(cursor, settings);
        pacer.Pass(n, [&](size_t begin, size_t end) { return pass.Run(begin, end); });
    }
    double t2 = Cpu();
    if (getenv("TT")) fprintf(stderr, "signs %.1f spacing %.1f  ", ts - t1, t2 - ts);
    std::u16string result = WriteResult(text, visible, settings.entities, pacer);
    double t3 = Cpu();
    if (getenv("TT")) fprintf(stderr, "build %.1f rules %.1f write %.1f\n", t1-t0, t2-t1, t3-t2);
    progress.FinishReport();
    return result;
}

}  // namespace vernalith
