#include <benchmark/benchmark.h>

#include "core/progress.h"
#include "sample_text.h"
#include "text/typography.h"
#include "typography_sample.h"

namespace vernalith::bench {
namespace {

// The typographer with its default settings over a Russian text of state.range(0) MB (UTF-16).
void BM_Typography(benchmark::State& state) {
    const std::u16string text = TypographySampleText(static_cast<size_t>(state.range(0)) * kMB);
    const TypographySettings settings;
    SilentProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(Typography(text, settings, progress));
    SetTextBytes(state, text);
}

// The same with the output as HTML entities.
void BM_TypographyEntities(benchmark::State& state) {
    const std::u16string text = TypographySampleText(static_cast<size_t>(state.range(0)) * kMB);
    TypographySettings settings;
    settings.entities = true;
    SilentProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(Typography(text, settings, progress));
    SetTextBytes(state, text);
}

// Over the mixed sample text of the other procedures (fewer quotes and short words, more tags).
void BM_TypographyMixedText(benchmark::State& state) {
    const std::u16string text = SampleText(static_cast<size_t>(state.range(0)) * kMB);
    const TypographySettings settings;
    SilentProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(Typography(text, settings, progress));
    SetTextBytes(state, text);
}

BENCHMARK(BM_Typography)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypographyEntities)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypographyMixedText)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vernalith::bench
