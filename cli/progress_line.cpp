/*
 * Step starts, chain gauge changes and percent reports become one label and one figure, which are
 * fitted to the terminal width and drawn through the terminal layer. StartStep resets the figure
 * and the chain state. SetGauge(Gauge2) moves on to the next chain entry, and Report raises the
 * figure. Draw skips a line identical to the one shown, and holds back a changed figure for 50 ms
 * unless asked to draw at once.
 */
#include "cli/progress_line.h"

#include <algorithm>

#include "cli/terminal.h"
#include "core/encoding.h"

namespace vernalith {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(50);
constexpr int kColumnsWhenUnknown = 80;

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character, so
// counting those bytes counts characters.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t Characters(std::string_view text) { return std::count_if(text.begin(), text.end(), StartsCharacter); }

// The first `count` characters of UTF-8 text.
std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) continue;
        // Stops at the start byte of character number `count` (from 0). For example, "añb" with
        // count 2 stops at byte 3, giving "añ".
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::string StepLabel(size_t step, size_t steps, std::string_view name) {
    // The counter appears only with several steps: "[2/3] name". A single step shows just its
    // name.
    std::string label = steps > 1 ? "[" + std::to_string(step) + "/" + std::to_string(steps) + "] " : "";
    return label.append(name);
}

}  // namespace

std::string FitStatusLine(std::string_view label, std::string_view figure, int columns) {
    // Leaves the last column free; widths below 2 still give room for 1 character.
    const size_t room = static_cast<size_t>(std::max(columns, 2) - 1);
    const size_t figureSize = Characters(figure);
    const size_t gap = figure.empty() ? 0 : 1;
    std::string line;
    if (Characters(label) + gap + figureSize <= room) {
        line.append(label);
    } else if (figureSize + gap + 1 <= room) {
        // For example, with room 19 and figure "42%" (3 characters plus a gap of 1), a label
        // longer than 15 characters keeps 14 and gets "…".
        line.append(FirstCharacters(label, room - figureSize - gap - 1)).append("…");
    } else {
        // Not even one label character and the ellipsis fit next to the figure, so only the figure
        // is shown, cut to the room.
        return std::string(FirstCharacters(figure, room));
    }
    if (!figure.empty()) line.append(" ").append(figure);
    return line;
}

ProgressLine::ProgressLine(int fd, bool enabled) : fd_(fd), enabled_(enabled) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::StartStep(size_t step, size_t steps, const ProcedureRow* row,
                             std::vector<std::u16string> chainEntries) {
    percent_ = -1;
    chainEntries_ = std::move(chainEntries);
    chainEntry_ = 0;
    if (row) {
        chainLabel_.clear();
        // A row without a caption is shown by its name.
        label_ = StepLabel(step, steps, row->caption.empty() ? std::string(row->name) : EncodeUtf8(row->caption));
    } else {
        chainLabel_ = StepLabel(step, steps, "automatic");
        label_ = chainLabel_;
    }
    Draw(true);
}

void ProgressLine::ShowInputsDone(size_t done, size_t total) {
    label_ = std::to_string(done) + " of " + std::to_string(total) + " files done";
    percent_ = -1;
    // The first and the last count are drawn at once; counts in between obey the redraw interval.
    Draw(done == 0 || done == total);
}

void ProgressLine::Clear() {
    // `drawn_` is cleared so that the next Draw writes the line even if its text is unchanged.
    if (enabled_ && shown_) EraseStatusLine(fd_);
    shown_ = false;
    drawn_.clear();
}

void ProgressLine::SetGauge(Gauge gauge, int) {
    // The chain sets its gauge before each entry: the next entry starts.
    if (gauge != Gauge::Gauge2 || chainLabel_.empty()) return;
    // Entries are counted across SetGauge calls; an entry past the list shows only the chain's
    // label.
    const size_t entry = chainEntry_++;
    label_ = chainLabel_;
    if (entry < chainEntries_.size()) {
        label_ += " " + std::to_string(entry + 1) + "/" + std::to_string(chainEntries_.size()) + " " +
                  EncodeUtf8(chainEntries_[entry]);
    }
    percent_ = -1;
    Draw(true);
}

// A figure held back by the redraw interval is drawn with a later report, even one with a lower figure.
void ProgressLine::Report(int percent) {
    // The figure is capped at 100 and never lowered within a step; StartStep sets it back to -1.
    percent_ = std::max(percent_, std::min(percent, 100));
    Draw(false);
}

void ProgressLine::Draw(bool now) {
    if (!enabled_) return;
    const auto time = std::chrono::steady_clock::now();
    // The first draw, and any draw with `now`, ignore the interval.
    if (!now && shown_ && time - lastDrawn_ < kRedrawInterval) return;
    const std::string figure = percent_ >= 0 ? std::to_string(percent_) + "%" : "";
    std::string line = FitStatusLine(label_, figure, TerminalColumns(fd_).value_or(kColumnsWhenUnknown));
    // An unchanged line is not written again and does not restart the interval.
    if (shown_ && line == drawn_) return;
    lastDrawn_ = time;
    DrawStatusLine(fd_, line);
    drawn_ = std::move(line);
    shown_ = true;
}

}  // namespace vernalith
