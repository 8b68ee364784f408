/*
 * Compares two texts line by line. DiffLines first gives every distinct line a number through
 * LineNumbering's hash table, so later comparisons are between integers. LineDiffer then works on
 * stretches of those numbers. It trims a shared head and tail, runs an exact capped search on
 * small stretches, and otherwise splits at lines unique to both sides, chained by
 * LongestIncreasingChain, recursing between them. Stretches are handled left to right, so blocks
 * land in the one output vector in order.
 */
#include "core/line_diff.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace vernalith {
namespace {

// A stretch of at most this many old and new lines is compared exactly first, when that takes at most
// kLineEditCap insertions and deletions of lines.
constexpr size_t kSmallLineStretch = 512;
constexpr size_t kLineEditCap = 256;
// How many times a stretch between matched unique lines is searched again for lines unique in it.
constexpr int kMaxAnchorDepth = 12;

// Every distinct line of both texts gets a number, so lines compare as numbers.
template <typename Char>
class LineNumbering {
public:
    explicit LineNumbering(size_t lineCount) {
        // Capacity is a power of two at least twice the line count, so `& mask_` replaces a modulo
        // and at least half the slots stay free. For 10 lines, 16 < 20 doubles to 32.
        size_t capacity = 16;
        while (capacity < 2 * lineCount) capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }

    std::vector<uint32_t> Number(std::basic_string_view<Char> text, const std::vector<size_t>& starts) {
        std::vector<uint32_t> ids(starts.size() - 1);
        // Line i is [starts[i], starts[i + 1]) with its break included, so "a\n" and a final "a"
        // get different numbers.
        for (size_t i = 0; i + 1 < starts.size(); ++i) ids[i] = Id(text.substr(starts[i], starts[i + 1] - starts[i]));
        return ids;
    }

    size_t Count() const { return lines_.size(); }

private:
    uint32_t Id(std::basic_string_view<Char> line) {
        const size_t hash = std::hash<std::basic_string_view<Char>>{}(line);
        // Linear probing ends because the table always keeps a free slot.
        for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            const uint32_t entry = slots_[slot];
            if (entry == 0) {
                lines_.push_back(line);
                hashes_.push_back(hash);
                // Stores number + 1, keeping 0 free to mark an empty slot.
                slots_[slot] = static_cast<uint32_t>(lines_.size());
                return static_cast<uint32_t>(lines_.size() - 1);
            }
            // The stored hash is compared first, to skip most string comparisons.
            if (hashes_[entry - 1] == hash && lines_[entry - 1] == line) return entry - 1;
        }
    }

    std::vector<uint32_t> slots_;  // a line's number + 1; 0 for an empty slot
    size_t mask_ = 0;
    std::vector<std::basic_string_view<Char>> lines_;
    std::vector<size_t> hashes_;
};

// The longest chain of pairs increasing in both positions (patience sorting), from pairs given in
// increasing new position.
std::vector<std::pair<size_t, size_t>> LongestIncreasingChain(const std::vector<std::pair<size_t, size_t>>& pairs) {
    std::vector<size_t> tops;  // index of the pair ending the best chain of each length
    std::vector<size_t> before(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Piles are ordered by the old position of their top pair. Unique lines have distinct old
        // positions, so lower_bound keeps chains strictly increasing.
        const auto pile = std::lower_bound(tops.begin(), tops.end(), pairs[i].first,
                                           [&](size_t top, size_t oldLine) { return pairs[top].first < oldLine; });
        // Each pair remembers the top of the pile to its left at the time it arrives, which is its
        // predecessor in the chain. For old positions 3, 1, 2 the piles end as [1, 2], giving the
        // chain 1, 2.
        before[i] = pile == tops.begin() ? SIZE_MAX : *(pile - 1);
        if (pile == tops.end())
            tops.push_back(i);
        else
            *pile = i;
    }
    std::vector<std::pair<size_t, size_t>> chain(tops.size());
    // The walk starts at the top of the last pile. With no pairs the chain is empty and the loop
    // below never reads `at`.
    size_t at = tops.empty() ? SIZE_MAX : tops.back();
    for (size_t i = chain.size(); i > 0; --i) {
        chain[i - 1] = pairs[at];
        at = before[at];
    }
    return chain;
}

class LineDiffer {
public:
    LineDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t idCount)
        : a_(a), b_(b), oldCount_(idCount, 0), newCount_(idCount, 0), oldPosition_(idCount, 0) {}

    std::vector<DiffBlock> Run() {
        Diff(0, a_.size(), 0, b_.size(), 0);
        return std::move(out_);
    }

private:
    void Diff(size_t a0, size_t a1, size_t b0, size_t b1, int depth) {
        while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) ++a0, ++b0;
        while (a0 < a1 && b0 < b1 && a_[a1 - 1] == b_[b1 - 1]) --a1, --b1;
        // Both sides were fully matched, so no block is needed.
        if (a0 == a1 && b0 == b1) return;
        // One side is empty, so the block is a pure insertion or deletion.
        if (a0 == a1 || b0 == b1) {
            out_.push_back({a0, a1, b0, b1});
            return;
        }
        const size_t n = a1 - a0, m = b1 - b0;
        // For example, 300 old and 200 new lines make 500, a small stretch that is tried exactly
        // before any anchors are sought.
        const bool small = n + m <= kSmallLineStretch;
        if (small && search_.AppendShortest(a_.data() + a0, n, b_.data() + b0, m, kLineEditCap, a0, b0, out_)) return;
        if (depth < kMaxAnchorDepth) {
            const auto anchors = UniqueAnchors(a0, a1, b0, b1);
            if (!anchors.empty()) {
                size_t pa = a0, pb = b0;
                for (const auto& [x, y] : anchors) {
                    // Anchor lines match themselves, so recursion covers only the gaps between
                    // them and skips each anchor line.
                    Diff(pa, x, pb, y, depth + 1);
                    pa = x + 1;
                    pb = y + 1;
                }
                Diff(pa, a1, pb, b1, depth + 1);
                return;
            }
        }
        // A large stretch gets the costlier O((n + m) D) search only after no anchors were found
        // or the depth cap was reached.
        if (!small && search_.AppendShortest(a_.data() + a0, n, b_.data() + b0, m, kLineEditCap, a0, b0, out_)) return;
        // Too many edits: the whole stretch becomes one block.
        out_.push_back({a0, a1, b0, b1});
    }

    // The lines that occur exactly once in the old stretch and once in the new one, as (old, new) line
    // pairs, thinned to the longest chain that keeps their order in both.
    std::vector<std::pair<size_t, size_t>> UniqueAnchors(size_t a0, size_t a1, size_t b0, size_t b1) {
        for (size_t x = a0; x < a1; ++x) {
            ++oldCount_[a_[x]];
            // For a line counted once, this is its only position.
            oldPosition_[a_[x]] = x;
        }
        for (size_t y = b0; y < b1; ++y) ++newCount_[b_[y]];
        std::vector<std::pair<size_t, size_t>> pairs;
        for (size_t y = b0; y < b1; ++y) {
            const uint32_t id = b_[y];
            // Pairs come out in increasing new position, the order LongestIncreasingChain
            // requires.
            if (oldCount_[id] == 1 && newCount_[id] == 1) pairs.emplace_back(oldPosition_[id], y);
        }
        // Only touched entries are reset, keeping the shared arrays all zero for the next call at
        // a cost proportional to the stretch.
        for (size_t x = a0; x < a1; ++x) oldCount_[a_[x]] = 0;
        for (size_t y = b0; y < b1; ++y) newCount_[b_[y]] = 0;
        return LongestIncreasingChain(pairs);
    }

    const std::vector<uint32_t>& a_;
    const std::vector<uint32_t>& b_;
    std::vector<uint32_t> oldCount_, newCount_;
    std::vector<size_t> oldPosition_;
    EditSearch search_;
    std::vector<DiffBlock> out_;
};

}  // namespace

template <typename Char>
std::vector<size_t> LineStarts(std::basic_string_view<Char> text, LineBreaks breaks) {
    std::vector<size_t> starts{0};
    const size_t n = text.size();
    if (breaks == LineBreaks::LfOnly) {
        for (size_t i = 0; i < n; ++i) {
            if (text[i] == Char('\n')) starts.push_back(i + 1);
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            const Char c = text[i];
            // Most characters are above CR and are skipped with a single comparison.
            if (c > Char('\r') || (c != Char('\r') && c != Char('\n'))) continue;
            // CR LF is one break, so the line starts after the LF.
            if (c == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) ++i;
            starts.push_back(i + 1);
        }
    }
    // The text's size closes a last line that has no break. An empty text stays {0}.
    if (starts.back() != n) starts.push_back(n);
    return starts;
}

template <typename Char>
std::vector<DiffBlock> DiffLines(std::basic_string_view<Char> oldText, const std::vector<size_t>& oldStarts,
                                 std::basic_string_view<Char> newText, const std::vector<size_t>& newStarts) {
    // The total of both start vectors exceeds the number of lines, so it bounds the distinct
    // lines.
    LineNumbering<Char> numbering(oldStarts.size() + newStarts.size());
    const std::vector<uint32_t> a = numbering.Number(oldText, oldStarts);
    const std::vector<uint32_t> b = numbering.Number(newText, newStarts);
    // Count sizes LineDiffer's per-number arrays.
    return LineDiffer(a, b, numbering.Count()).Run();
}

template std::vector<size_t> LineStarts<char>(std::string_view, LineBreaks);
template std::vector<size_t> LineStarts<char16_t>(std::u16string_view, LineBreaks);
template std::vector<DiffBlock> DiffLines<char>(std::string_view, const std::vector<size_t>&, std::string_view,
                                                const std::vector<size_t>&);
template std::vector<DiffBlock> DiffLines<char16_t>(std::u16string_view, const std::vector<size_t>&,
                                                    std::u16string_view, const std::vector<size_t>&);

}  // namespace vernalith
