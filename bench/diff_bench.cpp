// Finding what a procedure changed: the change spans of the 16 MB sample text against the results of real
// procedures (as the window marks them), and the unified diff of the same texts in UTF-8 (as the
// command-line tool prints it).
#include <benchmark/benchmark.h>

#include <map>
#include <utility>

#include "automatic/chain.h"
#include "automatic/procedure_runners.h"
#include "automatic/procedure_table.h"
#include "core/change_spans.h"
#include "core/encoding.h"
#include "core/random.h"
#include "core/unified_diff.h"
#include "sample_text.h"
#include "settings/settings_table.h"

namespace vernalith::bench {
namespace {

// What the text is put through before it is compared with what it was.
enum class Step { LowerCaseAll, RemoveExtraSpaces, RemoveExtraLineBreaks, DefaultChain, SortLines };

std::u16string RunStep(Step step, const std::u16string& text) {
    SettingValues settings;
    SilentProgress progress;
    SeededRandom random(1);
    ProcedureContext context{settings, progress, random};
    switch (step) {
        case Step::LowerCaseAll:
            return RunProcedure(ProcedureId::LowerCaseAll, text, context);
        case Step::RemoveExtraSpaces:
            return RunProcedure(ProcedureId::RemoveExtraSpaces, text, context);
        case Step::RemoveExtraLineBreaks:
            return RunProcedure(ProcedureId::RemoveExtraLineBreaks, text, context);
        case Step::DefaultChain:
            return automatic(text, FixedChain(DefaultProcedureChain()), context);
        case Step::SortLines:
            return RunProcedure(ProcedureId::SortLines, text, context);
    }
    return text;
}

// The sample of `kilobytes` KB and what the step made of it, made once per pair.
const std::pair<std::u16string, std::u16string>& Texts(Step step, int64_t kilobytes) {
    static std::map<std::pair<Step, int64_t>, std::pair<std::u16string, std::u16string>> made;
    auto [it, inserted] = made.try_emplace({step, kilobytes});
    if (inserted) {
        it->second.first = SampleText(static_cast<size_t>(kilobytes) * 1024);
        it->second.second = RunStep(step, it->second.first);
    }
    return it->second;
}

template <Step step>
void ChangeSpans(benchmark::State& state) {
    const auto& [oldText, newText] = Texts(step, state.range(0));
    size_t spans = 0;
    for (auto _ : state) {
        const auto found = FindChanges(oldText, newText);
        spans = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["spans"] = static_cast<double>(spans);
    SetTextBytes(state, oldText);
}

template <Step step>
void UnifiedDiffOf(benchmark::State& state) {
    const auto& [oldText, newText] = Texts(step, state.range(0));
    const std::string oldBytes = EncodeUtf8(oldText), newBytes = EncodeUtf8(newText);
    size_t size = 0;
    for (auto _ : state) {
        const std::string diff = UnifiedDiff(oldBytes, newBytes, "a/sample.txt", "b/sample.txt");
        size = diff.size();
        benchmark::DoNotOptimize(diff.data());
    }
    state.counters["diff_MB"] = static_cast<double>(size) / kMB;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(oldBytes.size()));
}

// Sizes in KB: 16 MB, and 64 KB (an article of about 5,000 words).
constexpr int64_t k16MB = 16 << 10, kArticle = 64;

BENCHMARK(ChangeSpans<Step::LowerCaseAll>)->ArgName("KB")->Arg(k16MB)->Arg(kArticle)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeSpans<Step::RemoveExtraSpaces>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeSpans<Step::RemoveExtraLineBreaks>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeSpans<Step::DefaultChain>)->ArgName("KB")->Arg(k16MB)->Arg(kArticle)->Unit(benchmark::kMillisecond);
// Every line moved: far from what a cleanup does, to show the comparison stays bounded.
BENCHMARK(ChangeSpans<Step::SortLines>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(UnifiedDiffOf<Step::LowerCaseAll>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(UnifiedDiffOf<Step::RemoveExtraSpaces>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(UnifiedDiffOf<Step::RemoveExtraLineBreaks>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(UnifiedDiffOf<Step::DefaultChain>)->ArgName("KB")->Arg(k16MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vernalith::bench
