// The undo history: Ctrl+Z and Ctrl+Y after a procedure, from the key to the text painted, with the
// longest time the window's event loop did not turn; and the memory a history of 20 procedure steps takes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <fstream>

#include "app/application.h"
#include "app/bench_program.h"
#include "app/editor.h"
#include "app/event_gaps.h"
#include "app/main_window.h"
#include "sample_text.h"

namespace vernalith::bench {
namespace {

// The window on screen with the text painted and one procedure ("удаление лишних пробелов") run over it.
void AfterAProcedure(Program& program, const std::u16string& text) {
    MainWindow& window = program.window();
    window.resize(1000, 700);
    window.show();
    window.editor()->ReplaceText(text);
    QCoreApplication::processEvents();
    RunToIdle(window, [&] { window.action("ToolButton22")->trigger(); });
    QCoreApplication::processEvents();
}

// Lets the window's event loop turn for `ms` milliseconds (what follows a repaint: timers, idle work).
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Ctrl+Z (`redo` false) or Ctrl+Y after a procedure: the time from the key's command to the editor painted
// with the restored text, and the longest gap of the event loop from the key to 100 ms after.
void HistoryStep(benchmark::State& state, bool redo) {
    Program program;
    MainWindow& window = program.window();
    Editor& editor = *window.editor();
    const std::u16string text = SampleText(static_cast<size_t>(state.range(0)) * kMB);
    AfterAProcedure(program, text);
    QAction* undo = window.action("UndoStep");
    QAction* step = window.action(redo ? "RedoStep" : "UndoStep");
    EventGaps gaps;
    double longestGapMs = 0;
    double worstToScreenMs = 0;
    for (auto _ : state) {
        if (redo) {
            undo->trigger();
            Settle(50);
        }
        const size_t from = editor.HistoryIndex();
        QElapsedTimer clock;
        gaps.Start();
        clock.start();
        step->trigger();
        editor.viewport()->repaint();
        const double toScreenMs = clock.nsecsElapsed() / 1e6;
        Settle(100);
        longestGapMs = std::max(longestGapMs, gaps.Stop());
        worstToScreenMs = std::max(worstToScreenMs, toScreenMs);
        state.SetIterationTime(toScreenMs / 1e3);
        if (editor.HistoryIndex() == from) {
            state.SkipWithError("the key did not change the step");
            break;
        }
        // Back where the next round starts.
        if (!redo) {
            window.action("RedoStep")->trigger();
            Settle(50);
        }
    }
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["worst_to_screen_ms"] = worstToScreenMs;
    SetTextBytes(state, text);
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The memory 20 procedure steps on a 16 MB text take (lower case and capitals in turn, each a new
// document): the growth of the process's resident memory, beside the history's own estimate.
void HistoryMemory(benchmark::State& state) {
    const std::u16string text = SampleText(static_cast<size_t>(state.range(0)) * kMB);
    for (auto _ : state) {
        Program program;
        MainWindow& window = program.window();
        window.resize(1000, 700);
        window.show();
        window.editor()->ReplaceText(text);
        QCoreApplication::processEvents();
        malloc_trim(0);
        const size_t before = ResidentBytes();
        const size_t estimateBefore = window.editor()->HistoryBytes();
        for (int i = 0; i < 20; ++i) {
            RunToIdle(window, [&] { window.action(i % 2 == 0 ? "ToolButton31" : "ToolButton32")->trigger(); });
        }
        QCoreApplication::processEvents();
        malloc_trim(0);
        const size_t after = ResidentBytes();
        state.counters["steps"] = static_cast<double>(window.editor()->HistorySize() - 1);
        state.counters["resident_growth_MB"] = static_cast<double>(after - before) / 1e6;
        state.counters["estimate_MB"] = static_cast<double>(window.editor()->HistoryBytes() - estimateBefore) / 1e6;
    }
    SetTextBytes(state, text);
}

BENCHMARK_CAPTURE(HistoryStep, Undo, false)
    ->Arg(16)
    ->Arg(100)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HistoryStep, Redo, true)
    ->Arg(16)
    ->Arg(100)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HistoryMemory)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vernalith::bench

int main(int argc, char** argv) { return vernalith::bench::RunProgramBenchmarks(argc, argv); }
