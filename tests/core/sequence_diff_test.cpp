/*
 * Checks the edit search and the line diff against brute force. EditCosts fills the textbook table
 * of insertion and deletion counts, and Apply rebuilds the new text from a list of blocks. Random
 * cases then hold EditSearch's AppendShortest and FindRun to that table, and the blocks of
 * DiffLines must rebuild the new lines. A table fixes where LineStarts cuts, and a moved line
 * shows that unique lines around it stay matched.
 */
#include "core/sequence_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/line_diff.h"
#include "support/random_text.h"
#include "support/recording_progress.h"

namespace vernalith {
namespace {

using testing::FuzzCases;
using testing::Readable;
using testing::T;

// The least number of insertions and deletions from a to b, and from a's start to each point
// (cost[i][j] from a[0, i) to b[0, j)), by the textbook table.
std::vector<std::vector<size_t>> EditCosts(std::u16string_view a, std::u16string_view b) {
    // Row and column 0 stand for empty prefixes. A substitution is not a move here: a changed unit
    // costs one deletion plus one insertion.
    std::vector<std::vector<size_t>> cost(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        for (size_t j = 0; j <= b.size(); ++j) {
            // Against an empty prefix only insertions or only deletions are left. Otherwise equal
            // units carry the diagonal cost over for free, and unequal ones take the cheaper side
            // plus one. For a = "ab" and b = "b", cost[1][1] = 1 + min(1, 1) = 2 and cost[2][1] =
            // cost[1][0] = 1.
            if (i == 0 || j == 0)
                cost[i][j] = i + j;
            else if (a[i - 1] == b[j - 1])
                cost[i][j] = cost[i - 1][j - 1];
            else
                cost[i][j] = 1 + std::min(cost[i - 1][j], cost[i][j - 1]);
        }
    }
    return cost;
}

// b rebuilt from a and the blocks.
std::u16string Apply(std::u16string_view a, std::u16string_view b, const std::vector<DiffBlock>& blocks) {
    // Blocks must come in order of oldStart without overlap, with offsets into a and b. `at` is
    // the end in a of the last block, so the untouched stretch of a before each block is copied
    // first. For a = "abc", b = "axc" and the block {1, 2, 1, 2}, the result is "a", then "x",
    // then the tail "c".
    std::u16string out;
    size_t at = 0;
    for (const DiffBlock& block : blocks) {
        out.append(a.substr(at, block.oldStart - at));
        out.append(b.substr(block.newStart, block.newEnd - block.newStart));
        at = block.oldEnd;
    }
    return out.append(a.substr(at));
}

TEST(EditSearch, FindsAShortestEditWithinItsCap) {
    std::mt19937 rng(11);
    EditSearch search;
    for (int iteration = 0; iteration < FuzzCases(3000); ++iteration) {
        const std::u16string a = testing::RandomText(rng, 14, u"abcab ");
        const std::u16string b = testing::RandomText(rng, 14, u"abcab ");
        const size_t best = EditCosts(a, b)[a.size()][b.size()];
        const size_t cap = std::uniform_int_distribution<size_t>(0, 16)(rng);
        // This block stands before the search's output, so the check below shows that the search
        // appends and keeps what was there.
        std::vector<DiffBlock> blocks{{1, 1, 1, 2}};  // appended to, never replaced
        const bool found = search.AppendShortest(a.data(), a.size(), b.data(), b.size(), cap, 5, 7, blocks);
        const std::string input = Readable(a) + " -> " + Readable(b) + ", cap " + std::to_string(cap);
        ASSERT_EQ(found, best <= cap) << input;
        ASSERT_EQ(blocks.front(), (DiffBlock{1, 1, 1, 2})) << input;
        blocks.erase(blocks.begin());
        // A search that runs over its cap adds no blocks at all.
        if (!found) {
            ASSERT_TRUE(blocks.empty()) << input;
            continue;
        }
        size_t cost = 0;
        for (auto& block : blocks) {
            // The search adds the offsets 5 and 7 given to it. Taking them off again makes the
            // blocks relative to a and b, so Apply and the cost can be checked.
            ASSERT_TRUE(block.oldStart >= 5 && block.newStart >= 7) << input;
            block = {block.oldStart - 5, block.oldEnd - 5, block.newStart - 7, block.newEnd - 7};
            // The cost of a block is its deleted units plus its inserted units.
            cost += block.oldEnd - block.oldStart + block.newEnd - block.newStart;
        }
        ASSERT_EQ(cost, best) << input;
        ASSERT_EQ(Apply(a, b, blocks), b) << input;
        // Consecutive blocks never touch in a: at least one matched unit of a lies between them.
        for (size_t i = 0; i + 1 < blocks.size(); ++i) ASSERT_LT(blocks[i].oldEnd, blocks[i + 1].oldStart) << input;
    }
}

TEST(EditSearch, FindsACheapPlaceWhereARunStarts) {
    std::mt19937 rng(12);
    EditSearch search;
    for (int iteration = 0; iteration < FuzzCases(3000); ++iteration) {
        const std::u16string a = testing::RandomText(rng, 16, iteration % 2 ? u"ab" : u"abcd");
        const std::u16string b = testing::RandomText(rng, 16, iteration % 2 ? u"ab" : u"abcd");
        const size_t run = std::uniform_int_distribution<size_t>(1, 4)(rng);
        const size_t cap = std::uniform_int_distribution<size_t>(0, 12)(rng);
        const auto cost = EditCosts(a, b);
        // The cheapest point where a run of `run` starts, or one that lasts to both ends: none is cheaper.
        size_t best = SIZE_MAX;
        for (size_t i = 0; i <= a.size(); ++i) {
            for (size_t j = 0; j <= b.size(); ++j) {
                size_t length = 0;
                while (i + length < a.size() && j + length < b.size() && a[i + length] == b[j + length]) ++length;
                if (length >= run || (i + length == a.size() && j + length == b.size()))
                    best = std::min(best, cost[i][j]);
            }
        }
        const auto found = search.FindRun(a.data(), a.size(), b.data(), b.size(), run, cap);
        const std::string input = Readable(a) + " -> " + Readable(b) + ", run " + std::to_string(run);
        // The end of both is such a point, and the search reaches it once its cost is within the cap.
        if (cost[a.size()][b.size()] <= cap) {
            ASSERT_TRUE(found) << input;
        }
        if (!found) continue;
        // Reachable with the cost it reports (the exact comparison up to it relies on that), within the cap.
        ASSERT_LE(cost[found->oldOffset][found->newOffset], found->cost) << input;
        ASSERT_LE(found->cost, cap) << input;
        // No point the search reports may be cheaper than the cheapest point that qualifies.
        ASSERT_GE(found->cost, best) << input;
        const size_t i = found->oldOffset, j = found->newOffset;
        size_t length = 0;
        while (i + length < a.size() && j + length < b.size() && a[i + length] == b[j + length]) ++length;
        // The reported point itself starts a long enough run, or matches to the end of both texts.
        ASSERT_TRUE(length >= run || (i + length == a.size() && j + length == b.size())) << input;
    }
}

// Offset 0 always opens the list, and each break adds the offset just after it. The text's size
// closes the list, never twice, so an empty text gives only {0}. Under Any, CR LF is one break
// while a lone CR or LF is one each. Under LfOnly, a CR stays inside its line.
TEST(LineStarts, CutsAfterEachBreakKeepingIt) {
    const struct {
        const char* text;
        LineBreaks breaks;
        std::vector<size_t> starts;
    } cases[] = {
        {"", LineBreaks::Any, {0}},
        {"a", LineBreaks::Any, {0, 1}},
        {"a{CR}{LF}", LineBreaks::Any, {0, 3}},
        {"a{CR}{LF}b", LineBreaks::Any, {0, 3, 4}},
        {"a{CR}b{LF}{LF}c", LineBreaks::Any, {0, 2, 4, 5, 6}},
        {"{LF}{CR}", LineBreaks::Any, {0, 1, 2}},
        {"a{CR}b{CR}{LF}c", LineBreaks::LfOnly, {0, 5, 6}},
        {"{CR}", LineBreaks::LfOnly, {0, 1}},
        {"{LF}{LF}", LineBreaks::LfOnly, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineStarts<char16_t>(T(c.text), c.breaks), c.starts) << c.text;
    }
}

TEST(DiffLines, BlocksRebuildTheNewLines) {
    std::mt19937 rng(13);
    static constexpr std::u16string_view lines[] = {u"a\n", u"b\n", u"c\n", u"\n", u"d", u"unique1\n", u"unique2\n"};
    std::uniform_int_distribution<size_t> pick(0, std::size(lines) - 1);
    for (int iteration = 0; iteration < FuzzCases(2000); ++iteration) {
        std::u16string a, b;
        const size_t count = std::uniform_int_distribution<size_t>(0, 40)(rng);
        for (size_t i = 0; i < count; ++i) a += lines[pick(rng)];
        b = a;
        for (int k = 0; k < 3; ++k) {
            const auto starts = LineStarts<char16_t>(b, LineBreaks::LfOnly);
            // The starts include the text's end, so a line may also be appended. Inserting "d",
            // which has no LF, joins it to the following line.
            const size_t at = starts[std::uniform_int_distribution<size_t>(0, starts.size() - 1)(rng)];
            b.insert(at, lines[pick(rng)]);
        }
        // Swapping on every other iteration turns the insertions into deletions.
        if (iteration % 2) std::swap(a, b);
        const auto oldStarts = LineStarts<char16_t>(a, LineBreaks::LfOnly);
        const auto newStarts = LineStarts<char16_t>(b, LineBreaks::LfOnly);
        const auto blocks = DiffLines<char16_t>(a, oldStarts, b, newStarts);
        std::u16string rebuilt;
        size_t at = 0;
        for (const DiffBlock& block : blocks) {
            ASSERT_LE(at, block.oldStart);
            // Blocks count lines, so the byte offsets come from the starts arrays. Their last
            // entry, the text's end, makes index oldEnd or newEnd usable up to the line count.
            rebuilt.append(a.substr(oldStarts[at], oldStarts[block.oldStart] - oldStarts[at]));
            rebuilt.append(b.substr(newStarts[block.newStart], newStarts[block.newEnd] - newStarts[block.newStart]));
            at = block.oldEnd;
        }
        rebuilt.append(a.substr(oldStarts[at]));
        ASSERT_EQ(Readable(rebuilt), Readable(b)) << Readable(a);
    }
}

// One line moved among many unique ones: the lines around stay matched, so the blocks are the moved
// line's removal and its insertion only.
TEST(DiffLines, AMovedLineIsOneRemovalAndOneInsertion) {
    // Each line carries its own character from U+0400 on, so no two lines are equal.
    std::u16string a, b;
    for (int i = 0; i < 2000; ++i) a += u"line " + std::u16string(1, char16_t(0x400 + i)) + u"\n";
    const auto starts = LineStarts<char16_t>(a, LineBreaks::LfOnly);
    const std::u16string moved = a.substr(starts[100], starts[101] - starts[100]);
    b = a;
    b.erase(starts[100], moved.size());
    b.insert(starts[1500] - moved.size(), moved);
    const auto newStarts = LineStarts<char16_t>(b, LineBreaks::LfOnly);
    const auto blocks = DiffLines<char16_t>(a, starts, b, newStarts);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (DiffBlock{100, 101, 100, 100}));
    EXPECT_EQ(blocks[1], (DiffBlock{1500, 1500, 1499, 1500}));
}

}  // namespace
}  // namespace vernalith
