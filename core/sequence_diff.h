#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace vernalith {

// A stretch where two sequences differ: the old one's [oldStart, oldEnd) stands where the new one has
// [newStart, newEnd). Either side may be empty, not both.
struct DiffBlock {
    size_t oldStart = 0;
    size_t oldEnd = 0;
    size_t newStart = 0;
    size_t newEnd = 0;

    bool operator==(const DiffBlock&) const = default;
};

// Where a cheap search for a common run ends: the run starts at (oldOffset, newOffset), reached with `cost`
// insertions and deletions.
struct RunStart {
    size_t oldOffset = 0;
    size_t newOffset = 0;
    size_t cost = 0;
};

// Myers' greedy O((n + m) D) search for the least number D of insertions and deletions turning one
// sequence into another, with a cap on D. Keeps its scratch memory between calls, so one object serves
// many small searches.
class EditSearch {
public:
    // Appends the blocks of a shortest edit from a[0, n) to b[0, m) to `out`, in order, offset by
    // (oldBase, newBase), and returns true; returns false and appends nothing when it needs more than
    // `maxCost` insertions and deletions. Time O((n + m) * D), memory O(D * D).
    template <typename T>
    bool AppendShortest(const T* a, size_t n, const T* b, size_t m, size_t maxCost, size_t oldBase, size_t newBase,
                        std::vector<DiffBlock>& out);

    // A point from which a and b agree for at least `minRun` elements, or up to both ends, reached with at
    // most `maxCost` insertions and deletions from their starts, and the number it takes at most. Points
    // are tried in order of cost along Myers' furthest-reaching paths, so the point is cheap but not
    // always the cheapest. Nothing when no such point turns up within the cap.
    template <typename T>
    std::optional<RunStart> FindRun(const T* a, size_t n, const T* b, size_t m, size_t minRun, size_t maxCost);

private:
    using Index = std::ptrdiff_t;
    // Furthest x reached on each diagonal k (at k + offset); -1 for none.
    std::vector<Index> frontier_;
    // The frontier after each cost d: row d holds diagonals -d..d and starts at d * d.
    std::vector<Index> trace_;
    std::vector<DiffBlock> reversed_;

    // Where a path of cost d on diagonal k starts its final run of matches, from the frontier of cost
    // d - 1 (`previous[k]` for diagonals -(d - 1)..d - 1), and whether its last edit was a deletion (a move
    // along the old sequence). -1 when no path of cost d reaches diagonal k inside the n by m grid.
    static Index StepStart(Index d, Index k, Index n, Index m, const Index* previous, bool& deletion) {
        Index down = -1, right = -1;
        if (k + 1 <= d - 1 && previous[k + 1] >= 0 && previous[k + 1] - k <= m) down = previous[k + 1];
        if (k - 1 >= -(d - 1) && previous[k - 1] >= 0 && previous[k - 1] + 1 <= n) right = previous[k - 1] + 1;
        deletion = right >= 0 && right >= down;
        return std::max(down, right);
    }
};

template <typename T>
bool EditSearch::AppendShortest(const T* a, size_t n, const T* b, size_t m, size_t maxCost, size_t oldBase,
                                size_t newBase, std::vector<DiffBlock>& out) {
    const Index N = static_cast<Index>(n), M = static_cast<Index>(m);
    const Index maxD = std::min<Index>(static_cast<Index>(maxCost), N + M);
    const Index offset = maxD + 1;
    frontier_.assign(static_cast<size_t>(2 * maxD + 3), -1);
    trace_.clear();
    Index cost = -1;
    for (Index d = 0; d <= maxD && cost < 0; ++d) {
        for (Index k = -d; k <= d; k += 2) {
            bool deletion = false;
            Index x = d == 0 ? 0 : StepStart(d, k, N, M, frontier_.data() + offset, deletion);
            if (x >= 0) {
                Index y = x - k;
                while (x < N && y < M && a[x] == b[y]) ++x, ++y;
                if (x == N && y == M) cost = d;
            }
            frontier_[k + offset] = x;
            if (cost >= 0) break;
        }
        if (cost < 0) {
            trace_.insert(trace_.end(), frontier_.begin() + (offset - d), frontier_.begin() + (offset + d + 1));
        }
    }
    if (cost < 0) return false;

    // Walk back from the end, one edit per cost, gathering edits not parted by a match into blocks.
    reversed_.clear();
    Index x = N, k = N - M;
    bool open = false;
    DiffBlock block;
    for (Index d = cost; d > 0; --d) {
        const Index* row = trace_.data() + (d - 1) * (d - 1) + (d - 1);  // diagonal 0 of cost d - 1
        bool deletion = false;
        const Index start = StepStart(d, k, N, M, row, deletion);
        if (x > start && open) {
            reversed_.push_back(block);
            open = false;
        }
        if (!open) {
            block.oldEnd = static_cast<size_t>(start);
            block.newEnd = static_cast<size_t>(start - k);
            open = true;
        }
        x = deletion ? start - 1 : start;
        k = deletion ? k - 1 : k + 1;
        block.oldStart = static_cast<size_t>(x);
        block.newStart = static_cast<size_t>(x - k);
    }
    if (open) reversed_.push_back(block);
    for (auto it = reversed_.rbegin(); it != reversed_.rend(); ++it) {
        out.push_back({it->oldStart + oldBase, it->oldEnd + oldBase, it->newStart + newBase, it->newEnd + newBase});
    }
    return true;
}

template <typename T>
std::optional<RunStart> EditSearch::FindRun(const T* a, size_t n, const T* b, size_t m, size_t minRun, size_t maxCost) {
    const Index N = static_cast<Index>(n), M = static_cast<Index>(m);
    const Index maxD = std::min<Index>(static_cast<Index>(maxCost), N + M);
    const Index offset = maxD + 1;
    frontier_.assign(static_cast<size_t>(2 * maxD + 3), -1);
    const Index run = static_cast<Index>(minRun);
    for (Index d = 0; d <= maxD; ++d) {
        for (Index k = -d; k <= d; k += 2) {
            bool deletion = false;
            const Index start = d == 0 ? 0 : StepStart(d, k, N, M, frontier_.data() + offset, deletion);
            Index x = start;
            if (x >= 0) {
                Index y = x - k;
                while (x < N && y < M && a[x] == b[y]) ++x, ++y;
                if (x == N && y == M) {
                    return RunStart{static_cast<size_t>(start), static_cast<size_t>(start - k), static_cast<size_t>(d)};
                }
                // The run may have begun before this path joined the diagonal: points further back on a
                // diagonal never cost more.
                Index back = x - start;
                while (back < run && x - back > 0 && y - back > 0 && a[x - back - 1] == b[y - back - 1]) ++back;
                if (back >= run) {
                    return RunStart{static_cast<size_t>(x - back), static_cast<size_t>(y - back),
                                    static_cast<size_t>(d)};
                }
            }
            frontier_[k + offset] = x;
        }
    }
    return std::nullopt;
}

}  // namespace vernalith
