// Find and replace over 40 MB of the editor's UTF-8 text (the generated Russian/English sample, CR LF
// lines): the count the find bar shows and "replace all", as the window runs them on its worker, and
// the next and previous searches it runs on its own thread; memmem as the yardstick for plain text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/encoding.h"
#include "core/text_search.h"
#include "core/utf8_offsets.h"
#include "sample_text.h"

namespace vernalith::bench {
namespace {

// Exactly 40 MB of UTF-8, cut at a line start.
const std::string& Text() {
    static const std::string text = [] {
        constexpr size_t kSize = 40 * kMB;
        std::string bytes = EncodeUtf8(SampleText(52 * kMB));
        bytes.resize(kSize);
        bytes.resize(bytes.rfind('\n') + 1);
        return bytes;
    }();
    return text;
}

SearchQuery Query(std::u16string_view pattern, SearchOptions options) {
    return std::get<SearchQuery>(SearchQuery::Compile(pattern, options));
}

struct Case {
    const char16_t* pattern;
    SearchOptions options;
    const char16_t* replacement;
};

// A plain word (case kept: a byte search), the same word and a Cyrillic one without regard to case
// (PCRE2), a whole word, and regular expressions: digits, words ending in "ing" (none in the text:
// the scan alone), every line start (empty matches), a word before a line break (a line join).
const Case kCases[] = {
    {u"книга", {.matchCase = true}, u"том"},
    {u"книга", {}, u"том"},
    {u"москва", {}, u"Петербург"},
    {u"год", {.wholeWord = true}, u"лет"},
    {u"[0-9]+", {.regularExpression = true}, u"<$0>"},
    {u"\\b\\w+ing\\b", {.regularExpression = true}, u"\\U$0"},
    {u"^", {.regularExpression = true}, u"> "},
    {u"(\\w+)\\n", {.regularExpression = true}, u"$1 "},
};

void Label(benchmark::State& state, const Case& c, size_t matches) {
    std::string label = EncodeUtf8(c.pattern);
    if (c.options.matchCase) label += " case";
    if (c.options.wholeWord) label += " word";
    if (c.options.regularExpression) label += " regex";
    state.SetLabel(label + ", " + std::to_string(matches) + " matches");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_Count(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const SearchQuery query = Query(c.pattern, c.options);
    const std::string& text = Text();
    std::atomic<bool> stop{false};
    size_t matches = 0;
    for (auto _ : state) matches = query.Count(text, &stop).count;
    Label(state, c, matches);
}

void BM_ReplaceAll(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const SearchQuery query = Query(c.pattern, c.options);
    const std::string& text = Text();
    std::atomic<bool> stop{false};
    size_t matches = 0;
    for (auto _ : state) {
        ReplaceResult result = query.ReplaceAll(text, c.replacement, &stop);
        matches = result.count;
        benchmark::DoNotOptimize(result.text.data());
    }
    Label(state, c, matches);
}

// The whole new buffer, as the result's Apply makes it: the replaced stretch and the untouched ends.
void BM_ReplaceAllWholeBuffer(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const SearchQuery query = Query(c.pattern, c.options);
    const std::string& text = Text();
    size_t matches = 0;
    for (auto _ : state) {
        const ReplaceResult result = query.ReplaceAll(text, c.replacement);
        std::string whole = result.Apply(text);
        matches = result.count;
        benchmark::DoNotOptimize(whole.data());
    }
    Label(state, c, matches);
}

// The yardstick for plain text: every occurrence with glibc's memmem.
const char* const kNeedles[] = {"книга", "Москва", "год"};

void BM_Memmem(benchmark::State& state) {
    const std::string& text = Text();
    const std::string needle = kNeedles[state.range(0)];
    size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        const char* end = text.data() + text.size();
        for (const char* at = text.data();
             (at = static_cast<const char*>(::memmem(at, static_cast<size_t>(end - at), needle.data(), needle.size())));
             at += needle.size()) {
            ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetLabel(needle + ", " + std::to_string(matches) + " matches");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// F3 and Shift+F3 at their slowest: nothing to find, so the whole text is searched (FindPrevious
// looking back further and further, from the end).
void BM_FindNextNothing(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const std::string absent = EncodeUtf8(c.pattern) + "ъъъ";
    const SearchQuery query = Query(DecodeUtf8(absent), c.options);
    for (auto _ : state) benchmark::DoNotOptimize(query.FindNext(Text(), 0));
    Label(state, c, 0);
}

void BM_FindPreviousNothing(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const std::string absent = EncodeUtf8(c.pattern) + "ъъъ";
    const SearchQuery query = Query(DecodeUtf8(absent), c.options);
    for (auto _ : state) benchmark::DoNotOptimize(query.FindPrevious(Text(), Text().size()));
    Label(state, c, 0);
}

// Shift+F3 in the usual case: the previous match is near.
void BM_FindPreviousNear(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const SearchQuery query = Query(c.pattern, c.options);
    const std::string& text = Text();
    std::optional<ByteRange> found;
    for (auto _ : state) benchmark::DoNotOptimize(found = query.FindPrevious(text, text.size() / 2));
    Label(state, c, found ? 1 : 0);
}

// The UTF-16 offset of the text's end, from the start (the helper the window should not need).
void BM_Utf16OffsetOfEnd(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) benchmark::DoNotOptimize(Utf16OffsetOf(text, text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void AllCases(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < std::size(kCases); ++i) b->Arg(static_cast<int64_t>(i));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Count)->Apply(AllCases);
BENCHMARK(BM_ReplaceAll)->Apply(AllCases);
BENCHMARK(BM_ReplaceAllWholeBuffer)->Arg(1)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem)->DenseRange(0, std::size(kNeedles) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextNothing)->Apply(AllCases);
BENCHMARK(BM_FindPreviousNothing)->Apply(AllCases);
BENCHMARK(BM_FindPreviousNear)->Apply(AllCases);
BENCHMARK(BM_Utf16OffsetOfEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vernalith::bench
