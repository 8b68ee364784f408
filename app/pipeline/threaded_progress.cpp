/*
 * Queues a worker's progress reports under a mutex and replays them later on the window's thread
 * through the window's own reporter. Push merges a value report into the queue's last entry when
 * both are of the same kind. Drain swaps the whole queue out and calls the matching method of
 * `shown_` for each entry, in order. PumpEvents only polls the stop flag and never touches the
 * window.
 */
#include "app/pipeline/threaded_progress.h"

namespace vernalith {

ThreadedProgress::ThreadedProgress(ProgressReporter& shown, const std::atomic<bool>& stop)
    : shown_(shown), stop_(stop) {}

void ThreadedProgress::SetStatusCaption(std::u16string_view text) { Push({Kind::Caption, 0, std::u16string(text)}); }
void ThreadedProgress::ReportPercent(int percent) { Push({Kind::Percent, percent}); }
void ThreadedProgress::ReportPercentSpaced(int percent) { Push({Kind::PercentSpaced, percent}); }
void ThreadedProgress::ClearPercent() { Push({Kind::Clear}); }
void ThreadedProgress::SetGauge(Gauge gauge, int percent) {
    Push({gauge == Gauge::Gauge1 ? Kind::Gauge1 : Kind::Gauge2, percent});
}
void ThreadedProgress::ShowProgressPanel() { Push({Kind::ShowPanel}); }
void ThreadedProgress::HideProgressPanel() { Push({Kind::HidePanel}); }

void ThreadedProgress::PumpEvents() {
    // A relaxed load is enough here: the flag carries no data with it, it only decides that the
    // work ends at this progress point by throwing, which the worker catches as a stop.
    if (stop_.load(std::memory_order_relaxed)) throw RunCancelled();
}

void ThreadedProgress::Push(Report report) {
    std::lock_guard lock(mutex_);
    // Only value reports merge; captions, clears and panel toggles each keep their own entry, so
    // their order against the values holds. Example: Percent 10, Percent 20, Caption, Percent 30
    // queues as Percent 20, Caption, Percent 30.
    const bool merges = report.kind == Kind::Percent || report.kind == Kind::PercentSpaced ||
                        report.kind == Kind::Gauge1 || report.kind == Kind::Gauge2;
    if (merges && !queue_.empty() && queue_.back().kind == report.kind) {
        queue_.back().value = report.value;
    } else {
        queue_.push_back(std::move(report));
    }
}

bool ThreadedProgress::Drain() {
    std::vector<Report> reports;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock and showing outside it means the worker's Push never waits on
        // widget updates; a report pushed meanwhile waits for the next Drain.
        reports.swap(queue_);
    }
    if (reports.empty()) return false;
    for (const Report& report : reports) {
        switch (report.kind) {
            case Kind::Caption:
                shown_.SetStatusCaption(report.text);
                break;
            case Kind::Percent:
                shown_.ReportPercent(report.value);
                break;
            case Kind::PercentSpaced:
                shown_.ReportPercentSpaced(report.value);
                break;
            case Kind::Clear:
                shown_.ClearPercent();
                break;
            case Kind::Gauge1:
                shown_.SetGauge(Gauge::Gauge1, report.value);
                break;
            case Kind::Gauge2:
                shown_.SetGauge(Gauge::Gauge2, report.value);
                break;
            case Kind::ShowPanel:
                shown_.ShowProgressPanel();
                break;
            case Kind::HidePanel:
                shown_.HideProgressPanel();
                break;
        }
    }
    return true;
}

}  // namespace vernalith
