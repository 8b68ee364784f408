/*
 * Builds a unified diff of two texts split into lines at LF. The output starts with the two
 * labels, then one hunk per run of blocks from DiffLines, each hunk padded with up to three
 * unchanged lines of context. Blocks whose contexts touch share a hunk. Context and removed lines
 * come from the old text, added lines from the new. Equal texts give an empty string.
 */
#include "core/unified_diff.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/line_diff.h"

namespace vernalith {
namespace {

constexpr size_t kContextLines = 3;

// A hunk header's range: the first line (from 1) and the count; an empty range names the line before it,
// and a count of 1 is left out.
void AppendRange(std::string& out, size_t start, size_t count) {
    // Example: start 4 with count 0 gives "4", count 1 gives "5", count 7 gives "5,7".
    out += std::to_string(count == 0 ? start : start + 1);
    if (count != 1) {
        out += ',';
        out += std::to_string(count);
    }
}

class HunkWriter {
public:
    HunkWriter(std::string_view text, const std::vector<size_t>& starts, std::string& out)
        : text_(text), starts_(starts), out_(out) {}

    // Writes lines [from, to) with `mark` in front. starts_ has one more entry than there are
    // lines, so starts_[line + 1] ends even the last line. A line with no final LF gets the marker
    // line after it.
    void Lines(char mark, size_t from, size_t to) {
        for (size_t line = from; line < to; ++line) {
            out_ += mark;
            out_.append(text_.substr(starts_[line], starts_[line + 1] - starts_[line]));
            if (out_.back() != '\n') out_ += "\n\\ No newline at end of file\n";
        }
    }

private:
    std::string_view text_;
    const std::vector<size_t>& starts_;
    std::string& out_;
};

}  // namespace

std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldLabel,
                        std::string_view newLabel) {
    if (oldText == newText) return {};
    const std::vector<size_t> oldStarts = LineStarts(oldText, LineBreaks::LfOnly);
    const std::vector<size_t> newStarts = LineStarts(newText, LineBreaks::LfOnly);
    const std::vector<DiffBlock> blocks = DiffLines(oldText, oldStarts, newText, newStarts);
    const size_t oldLines = oldStarts.size() - 1;

    std::string out;
    out.reserve(oldLabel.size() + newLabel.size() + 16);
    out.append("--- ").append(oldLabel).append("\n+++ ").append(newLabel).append("\n");
    HunkWriter oldWriter(oldText, oldStarts, out), newWriter(newText, newStarts, out);
    for (size_t first = 0; first < blocks.size();) {
        // A hunk holds the blocks whose contexts meet.
        size_t last = first;
        // Blocks join when their gap is at most 6 lines. A gap of 6 (oldEnd 10, next oldStart 16)
        // joins, because 3 trailing and 3 leading context lines meet. A gap of 7 leaves a line
        // between and starts a new hunk.
        while (last + 1 < blocks.size() && blocks[last + 1].oldStart - blocks[last].oldEnd <= 2 * kContextLines) {
            ++last;
        }
        const size_t before = std::min(kContextLines, blocks[first].oldStart);
        const size_t after = std::min(kContextLines, oldLines - blocks[last].oldEnd);
        // The lines just before a block are equal in both texts, so the same count is taken back
        // from newStart.
        const size_t oldFrom = blocks[first].oldStart - before, newFrom = blocks[first].newStart - before;
        const size_t oldTo = blocks[last].oldEnd + after, newTo = blocks[last].newEnd + after;
        out += "@@ -";
        AppendRange(out, oldFrom, oldTo - oldFrom);
        out += " +";
        AppendRange(out, newFrom, newTo - newFrom);
        out += " @@\n";
        size_t context = oldFrom;
        for (size_t i = first; i <= last; ++i) {
            // Unchanged lines between blocks are written once, from the old text.
            oldWriter.Lines(' ', context, blocks[i].oldStart);
            oldWriter.Lines('-', blocks[i].oldStart, blocks[i].oldEnd);
            newWriter.Lines('+', blocks[i].newStart, blocks[i].newEnd);
            context = blocks[i].oldEnd;
        }
        oldWriter.Lines(' ', context, oldTo);
        first = last + 1;
    }
    return out;
}

}  // namespace vernalith
