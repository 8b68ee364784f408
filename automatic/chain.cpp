/*
 * Converts the procedure chain to and from its setting text, runs a chain over a text, and applies
 * the list editor's reordering. The runner keeps the progress panel open through a scope guard and
 * reads the chain again before each entry. It passes the text from one named procedure to the
 * next.
 */
#include "automatic/chain.h"

#include "automatic/procedure_runners.h"
#include "core/line_list.h"
#include "core/percent.h"

namespace vernalith {

ProcedureChain ParseProcedureChain(std::u16string_view settingValue) { return SplitLines(settingValue); }

std::u16string FormatProcedureChain(const ProcedureChain& chain) { return JoinLines(chain); }

// Reads the setting on each call, so every Entries sees the value the field holds at that moment.
ProcedureChain SettingsChain::Entries() const { return ParseProcedureChain(settings_.Value(Setting::ProcedureChain)); }

namespace {

// Hides the progress panel however the run ends.
class PanelShown {
public:
    // Showing in the constructor and hiding in the destructor makes the hide happen on a normal
    // return and on an exception alike.
    explicit PanelShown(ProgressReporter& progress) : progress_(progress) { progress_.ShowProgressPanel(); }
    ~PanelShown() { progress_.HideProgressPanel(); }
    PanelShown(const PanelShown&) = delete;
    PanelShown& operator=(const PanelShown&) = delete;

private:
    ProgressReporter& progress_;
};

}  // namespace

std::u16string automatic(std::u16string text, const ChainSource& chain, ProcedureContext& context) {
    ProgressReporter& progress = context.progress;
    PanelShown panel(progress);
    progress.PumpEvents();
    // The bound is checked inside the loop on a fresh read: a chain that shrinks below i ends the
    // run, and one that grows runs the added entries.
    for (size_t i = 0;; ++i) {
        const ProcedureChain entries = chain.Entries();
        if (i >= entries.size()) break;
        // The gauge gets the count done before this entry out of the current size, for example 1
        // of 4 at the second entry.
        progress.SetGauge(Gauge::Gauge2, PercentOfLines(static_cast<int64_t>(i), static_cast<int64_t>(entries.size())));
        progress.PumpEvents();
        if (const ProcedureRow* row = FindProcedureByCaption(entries[i])) {
            // An exception from the procedure leaves the loop and passes through the guard, which
            // hides the panel.
            text = RunProcedure(row->id, text, context);
        }
    }
    return text;
}

std::optional<size_t> MoveChainEntry(ProcedureChain& chain, size_t from, std::optional<size_t> target) {
    if (from >= chain.size()) return std::nullopt;
    // A missing or too-large target means the last index. Five entries, from 1 and target 3:
    // removal leaves four, and the entry goes in at 3, just after the entry it was dropped on.
    const size_t to = target && *target < chain.size() ? *target : chain.size() - 1;
    if (to == from) return from;
    std::u16string entry = std::move(chain[from]);
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(from));
    chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(to), std::move(entry));
    return to;
}

}  // namespace vernalith
