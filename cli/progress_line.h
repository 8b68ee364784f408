#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "automatic/procedure_table.h"
#include "core/progress.h"

namespace vernalith {

// The progress line on standard error while the tool works, when that is a terminal: one line, cut to
// the terminal's width, naming the running step by its caption in the procedure list (its name for a
// report) and, in the chain, the running entry; the percentage the procedure reports, which never goes
// backwards within a step (a procedure of several passes starts each pass at 0); or, with several
// inputs, how many are done. It is redrawn at most every 50 ms (a new step at once), and erased
// before anything else is written to the terminal, when the work ends (however it ends) and when the
// process is stopped by a signal.
class ProgressLine : public ProgressReporter {
public:
    // Draws on `fd`; draws nothing at all unless `enabled`.
    ProgressLine(int fd, bool enabled);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Step `step` of `steps` (from 1) starts: the procedure `row`, or (nullptr) the chain with these
    // entries, each started by the chain's SetGauge(Gauge2) before it.
    void StartStep(size_t step, size_t steps, const ProcedureRow* row, std::vector<std::u16string> chainEntries = {});
    // With several inputs: `done` of `total` are done.
    void ShowInputsDone(size_t done, size_t total);
    // Erases the line; the next report draws it again.
    void Clear();

    void SetStatusCaption(std::u16string_view) override {}
    void ReportPercent(int percent) override { Report(percent); }
    void ReportPercentSpaced(int percent) override { Report(percent); }
    void ClearPercent() override {}
    void SetGauge(Gauge gauge, int percent) override;
    void ShowProgressPanel() override {}
    void HideProgressPanel() override {}
    void PumpEvents() override {}

private:
    void Report(int percent);
    void Draw(bool now);

    int fd_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDrawn_;
    std::string drawn_;  // what the line shows, to draw only a change
    std::string label_;  // "[2/3] удаление лишних пробелов"
    int percent_ = -1;   // the highest reported within the step; -1 for none
    // The running step when it is the chain: its label, its entries and the running one.
    std::string chainLabel_;
    std::vector<std::u16string> chainEntries_;
    size_t chainEntry_ = 0;
};

// The line as shown on a terminal of `columns` columns: `label`, a space and `figure`, in at most
// columns - 1 columns (the last one stays free, so that the terminal never wraps the line). When it
// does not fit the label is cut and ends with "…"; the figure is cut only when nothing else is left.
// Columns are counted as characters.
std::string FitStatusLine(std::string_view label, std::string_view figure, int columns);

}  // namespace vernalith
