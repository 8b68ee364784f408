#include "core/change_spans.h"

#include <algorithm>

#include "core/char_diff.h"
#include "core/line_diff.h"

namespace vernalith {
namespace {

template <typename Char>
using Text = std::basic_string_view<Char>;

// The characters that part words: controls, spaces and line breaks (and in UTF-16 the other Unicode
// spaces).
template <typename Char>
bool IsSpace(Char c) {
    if constexpr (sizeof(Char) == 1) {
        return static_cast<unsigned char>(c) <= 0x20;
    } else {
        return c <= 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
               c == 0x202F || c == 0x205F || c == 0x3000;
    }
}

// Whether a span edge at `pos` would part what belongs together: a CR LF pair, a surrogate pair, a
// UTF-8 sequence.
template <typename Char>
bool PartsUnit(Text<Char> text, size_t pos) {
    if (pos == 0 || pos >= text.size()) return false;
    const Char before = text[pos - 1], at = text[pos];
    if (before == Char('\r') && at == Char('\n')) return true;
    if constexpr (sizeof(Char) == 1) {
        const auto continuation = [](Char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        if (!continuation(at)) return false;
        for (size_t back = 1; back <= 3 && back <= pos; ++back) {
            const auto c = static_cast<unsigned char>(text[pos - back]);
            if (c >= 0xC0) return true;
            if (!continuation(text[pos - back])) return false;
        }
        return false;
    } else {
        return before >= 0xD800 && before <= 0xDBFF && at >= 0xDC00 && at <= 0xDFFF;
    }
}

// How good a place `pos` is for the edge of an insertion or deletion: a line start or end best, then
// a word edge; never inside a unit.
template <typename Char>
int EdgeScore(Text<Char> text, size_t pos) {
    if (PartsUnit(text, pos)) return -8;
    if (pos == 0 || pos == text.size()) return 3;
    const Char before = text[pos - 1];
    if (before == Char('\n') || before == Char('\r')) return 3;
    return IsSpace(before) != IsSpace(text[pos]) ? 1 : 0;
}

void MergeTouching(std::vector<DiffBlock>& blocks) {
    size_t kept = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (kept > 0 && blocks[kept - 1].oldEnd == blocks[i].oldStart) {
            blocks[kept - 1].oldEnd = blocks[i].oldEnd;
            blocks[kept - 1].newEnd = blocks[i].newEnd;
        } else {
            blocks[kept++] = blocks[i];
        }
    }
    blocks.resize(kept);
}

// Where a stretch of spaces and a word trade places ("a ,b" -> "a, b"), the comparison may keep either
// in place; keep the word and move the spaces: an insertion of X, spaces, a deletion of X becomes a
// deletion of the spaces, X, an insertion of them (and the same the other way round).
template <typename Char>
void KeepWordsInPlace(Text<Char> oldText, Text<Char> newText, std::vector<DiffBlock>& blocks) {
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        DiffBlock& first = blocks[i];
        DiffBlock& second = blocks[i + 1];
        const bool insertThenDelete = first.oldStart == first.oldEnd && second.newStart == second.newEnd;
        const bool deleteThenInsert = first.newStart == first.newEnd && second.oldStart == second.oldEnd;
        if (!insertThenDelete && !deleteThenInsert) continue;
        const Text<Char> moved = insertThenDelete ? newText.substr(first.newStart, first.newEnd - first.newStart)
                                                  : oldText.substr(first.oldStart, first.oldEnd - first.oldStart);
        const Text<Char> other = insertThenDelete ? oldText.substr(second.oldStart, second.oldEnd - second.oldStart)
                                                  : newText.substr(second.newStart, second.newEnd - second.newStart);
        const Text<Char> gap = oldText.substr(first.oldEnd, second.oldStart - first.oldEnd);
        if (moved != other || gap.empty() || !std::all_of(gap.begin(), gap.end(), IsSpace<Char>) ||
            std::all_of(moved.begin(), moved.end(), IsSpace<Char>)) {
            continue;
        }
        const size_t g = gap.size(), x = moved.size();
        if (insertThenDelete) {
            // Old: gap X, new: X gap.
            first = {first.oldStart, first.oldStart + g, first.newStart, first.newStart};
            second = {second.oldEnd, second.oldEnd, first.newStart + x, first.newStart + x + g};
        } else {
            // Old: X gap, new: gap X.
            first = {first.oldStart, first.oldStart, first.newStart, first.newStart + g};
            second = {first.oldStart + x, first.oldStart + x + g, second.newEnd, second.newEnd};
        }
        ++i;
    }
}

// Moves each insertion and deletion, among the places where it gives the same text, to the one with the
// best edges, keeping at least one unchanged unit to either neighbour.
template <typename Char>
void SlideToEdges(Text<Char> oldText, Text<Char> newText, std::vector<DiffBlock>& blocks) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        DiffBlock& block = blocks[i];
        const bool deletion = block.newStart == block.newEnd;
        if (!deletion && block.oldStart != block.oldEnd) continue;
        const Text<Char> text = deletion ? oldText : newText;
        const auto start = [&](const DiffBlock& b) { return deletion ? b.oldStart : b.newStart; };
        const auto end = [&](const DiffBlock& b) { return deletion ? b.oldEnd : b.newEnd; };
        const size_t low = i > 0 ? end(blocks[i - 1]) + 1 : 0;
        const size_t high = i + 1 < blocks.size() ? start(blocks[i + 1]) - 1 : text.size();
        size_t from = start(block), to = end(block);
        const size_t origin = from;
        while (from > low && text[from - 1] == text[to - 1]) --from, --to;
        size_t best = from;
        int bestScore = EdgeScore(text, from) + EdgeScore(text, to);
        while (to < high && text[from] == text[to]) {
            ++from, ++to;
            const int score = EdgeScore(text, from) + EdgeScore(text, to);
            if (score > bestScore) best = from, bestScore = score;
        }
        block.oldStart = block.oldStart + best - origin;
        block.oldEnd = block.oldEnd + best - origin;
        block.newStart = block.newStart + best - origin;
        block.newEnd = block.newEnd + best - origin;
    }
}

// Joins what a reader sees as one change:
// - changes parted by a short unchanged stretch inside a run of non-space characters, when the changes
//   are longer together than that stretch: more than half of the stretch from the first change to the
//   last changed, so it is one change of that word, not letters here and there;
// - changes of spaces and line breaks only, parted by spaces and line breaks only (a joined line whose
//   break and indent changed).
template <typename Char>
void JoinReadableChanges(Text<Char> oldText, Text<Char> newText, std::vector<DiffBlock>& blocks) {
    const auto size = [](const DiffBlock& b) { return std::max(b.oldEnd - b.oldStart, b.newEnd - b.newStart); };
    const auto endsSolid = [&](const DiffBlock& b) {
        return (b.oldEnd > b.oldStart && !IsSpace(oldText[b.oldEnd - 1])) ||
               (b.newEnd > b.newStart && !IsSpace(newText[b.newEnd - 1]));
    };
    const auto startsSolid = [&](const DiffBlock& b) {
        return (b.oldEnd > b.oldStart && !IsSpace(oldText[b.oldStart])) ||
               (b.newEnd > b.newStart && !IsSpace(newText[b.newStart]));
    };
    const auto spaces = [](Text<Char> text, size_t from, size_t to) {
        return std::all_of(text.begin() + from, text.begin() + to, IsSpace<Char>);
    };
    const auto onlySpaces = [&](const DiffBlock& b) {
        return spaces(oldText, b.oldStart, b.oldEnd) && spaces(newText, b.newStart, b.newEnd);
    };
    size_t kept = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (kept > 0) {
            DiffBlock& last = blocks[kept - 1];
            const DiffBlock& next = blocks[i];
            const size_t gap = next.oldStart - last.oldEnd;
            const bool word =
                gap < size(last) + size(next) && endsSolid(last) && startsSolid(next) &&
                std::none_of(oldText.begin() + last.oldEnd, oldText.begin() + next.oldStart, IsSpace<Char>);
            const bool spacing = onlySpaces(last) && onlySpaces(next) && spaces(oldText, last.oldEnd, next.oldStart);
            if (word || spacing) {
                last.oldEnd = next.oldEnd;
                last.newEnd = next.newEnd;
                continue;
            }
        }
        blocks[kept++] = blocks[i];
    }
    blocks.resize(kept);
}

// Widens spans whose edges part a unit (over the unchanged units beside them), joining spans that come
// to touch.
template <typename Char>
void WidenOverUnits(Text<Char> oldText, Text<Char> newText, std::vector<DiffBlock>& blocks) {
    std::vector<DiffBlock> out;
    out.reserve(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        DiffBlock block = blocks[i];
        const size_t floor = out.empty() ? 0 : out.back().oldEnd;
        while (block.oldStart > floor && (PartsUnit(oldText, block.oldStart) || PartsUnit(newText, block.newStart))) {
            --block.oldStart, --block.newStart;
        }
        if (!out.empty() && out.back().oldEnd == block.oldStart) {
            out.back().oldEnd = block.oldEnd;
            out.back().newEnd = block.newEnd;
        } else {
            out.push_back(block);
        }
        DiffBlock& last = out.back();
        const size_t ceiling = i + 1 < blocks.size() ? blocks[i + 1].oldStart : oldText.size();
        while (last.oldEnd < ceiling && (PartsUnit(oldText, last.oldEnd) || PartsUnit(newText, last.newEnd))) {
            ++last.oldEnd, ++last.newEnd;
        }
    }
    blocks = std::move(out);
}

// Joins blocks of changed lines that only lines without a letter or digit (empty lines, spaces, rules)
// part. Such lines match anywhere, and a match there can put the lines around out of step: lines joined
// into one would be marked as one long insertion and one long deletion. The characters of the joined
// block are compared as one stretch instead.
template <typename Char>
void JoinAcrossBareLines(Text<Char> oldText, const std::vector<size_t>& oldStarts, std::vector<DiffBlock>& lines) {
    const auto bare = [&](size_t from, size_t to) {
        return std::none_of(oldText.begin() + oldStarts[from], oldText.begin() + oldStarts[to],
                            [](Char c) { return FoldedLetter(c) != 0; });
    };
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (kept > 0 && bare(lines[kept - 1].oldEnd, lines[i].oldStart)) {
            lines[kept - 1].oldEnd = lines[i].oldEnd;
            lines[kept - 1].newEnd = lines[i].newEnd;
        } else {
            lines[kept++] = lines[i];
        }
    }
    lines.resize(kept);
}

// The lines both texts start with and end with alike: the old text's [0, from) equals the new text's,
// and the old text's [oldTo, end) the new text's [newTo, end); the cuts fall at line starts in both.
struct CommonEnds {
    size_t from = 0, oldTo = 0, newTo = 0;
};

template <typename Char>
CommonEnds FindCommonEnds(Text<Char> oldText, Text<Char> newText) {
    const size_t n = oldText.size(), m = newText.size();
    const size_t prefix = static_cast<size_t>(
        std::mismatch(oldText.begin(), oldText.begin() + std::min(n, m), newText.begin()).first - oldText.begin());
    // A line starts after an LF, and after a CR the common start goes on past with something else than LF.
    const auto lineStartsAt = [&](size_t p, size_t limit) {
        const Char before = oldText[p - 1];
        return before == Char('\n') || (before == Char('\r') && p < limit && oldText[p] != Char('\n'));
    };
    size_t from = prefix;
    while (from > 0 && !lineStartsAt(from, prefix)) --from;
    size_t suffix = 0;
    while (suffix < std::min(n, m) - from && oldText[n - 1 - suffix] == newText[m - 1 - suffix]) ++suffix;
    // The first line start inside the common end whose break also lies in it.
    size_t oldTo = n - suffix + 1;
    while (oldTo <= n && !lineStartsAt(oldTo, n)) ++oldTo;
    if (oldTo > n) oldTo = n;
    return {from, oldTo, oldTo - n + m};
}

template <typename Char>
std::vector<ChangeSpan> Find(Text<Char> oldText, Text<Char> newText) {
    if (oldText == newText) return {};
    const CommonEnds ends = FindCommonEnds(oldText, newText);
    const Text<Char> oldPart = oldText.substr(ends.from, ends.oldTo - ends.from);
    const Text<Char> newPart = newText.substr(ends.from, ends.newTo - ends.from);
    if (oldPart.empty() || newPart.empty()) {
        return {{ends.from, oldPart.size(), ends.from, newPart.size()}};
    }
    const std::vector<size_t> oldStarts = LineStarts(oldPart, LineBreaks::Any);
    const std::vector<size_t> newStarts = LineStarts(newPart, LineBreaks::Any);
    std::vector<DiffBlock> blocks;
    CharDiffer<Char> differ(blocks);
    const auto compare = [&](size_t oldFrom, size_t oldTo, size_t newFrom, size_t newTo) {
        differ.Diff(oldPart.data() + oldFrom, oldTo - oldFrom, newPart.data() + newFrom, newTo - newFrom,
                    ends.from + oldFrom, ends.from + newFrom);
    };
    std::vector<DiffBlock> lineBlocks = DiffLines(oldPart, oldStarts, newPart, newStarts);
    JoinAcrossBareLines(oldPart, oldStarts, lineBlocks);
    for (const DiffBlock& lines : lineBlocks) {
        const size_t count = lines.oldEnd - lines.oldStart;
        if (count > 0 && count == lines.newEnd - lines.newStart) {
            for (size_t a = lines.oldStart, b = lines.newStart; a < lines.oldEnd; ++a, ++b) {
                compare(oldStarts[a], oldStarts[a + 1], newStarts[b], newStarts[b + 1]);
            }
        } else {
            compare(oldStarts[lines.oldStart], oldStarts[lines.oldEnd], newStarts[lines.newStart],
                    newStarts[lines.newEnd]);
        }
    }
    MergeTouching(blocks);
    KeepWordsInPlace(oldText, newText, blocks);
    SlideToEdges(oldText, newText, blocks);
    JoinReadableChanges(oldText, newText, blocks);
    WidenOverUnits(oldText, newText, blocks);

    std::vector<ChangeSpan> spans;
    spans.reserve(blocks.size());
    for (const DiffBlock& b : blocks) {
        spans.push_back({b.oldStart, b.oldEnd - b.oldStart, b.newStart, b.newEnd - b.newStart});
    }
    return spans;
}

template <typename Char>
TakenBack<Char> TakeBack(Text<Char> oldText, Text<Char> newText, std::span<const ChangeSpan> spans, size_t index) {
    const ChangeSpan& span = spans[index];
    TakenBack<Char> result;
    result.text.reserve(newText.size() - span.newLength + span.oldLength);
    result.text.append(newText.substr(0, span.newStart));
    result.text.append(oldText.substr(span.oldStart, span.oldLength));
    result.text.append(newText.substr(span.NewEnd()));
    result.spans = SpansAfterTakingBack(spans, index);
    return result;
}

bool StartsBefore(const ChangeSpan& span, size_t position) { return span.newStart < position; }

}  // namespace

std::vector<ChangeSpan> FindChanges(std::u16string_view oldText, std::u16string_view newText) {
    return Find(oldText, newText);
}

std::vector<ChangeSpan> FindChanges(std::string_view oldText, std::string_view newText) {
    return Find(oldText, newText);
}

TakenBack<char16_t> TakeBackChange(std::u16string_view oldText, std::u16string_view newText,
                                   std::span<const ChangeSpan> spans, size_t index) {
    return TakeBack(oldText, newText, spans, index);
}

TakenBack<char> TakeBackChange(std::string_view oldText, std::string_view newText, std::span<const ChangeSpan> spans,
                               size_t index) {
    return TakeBack(oldText, newText, spans, index);
}

std::vector<ChangeSpan> SpansAfterTakingBack(std::span<const ChangeSpan> spans, size_t index) {
    std::vector<ChangeSpan> result;
    result.reserve(spans.size() - 1);
    const ChangeSpan& taken = spans[index];
    for (size_t i = 0; i < spans.size(); ++i) {
        if (i == index) continue;
        ChangeSpan span = spans[i];
        if (i > index) span.newStart = span.newStart + taken.oldLength - taken.newLength;
        result.push_back(span);
    }
    return result;
}

std::optional<size_t> NextChange(std::span<const ChangeSpan> spans, size_t from, size_t to) {
    if (spans.empty()) return std::nullopt;
    auto it = std::lower_bound(spans.begin(), spans.end(), from, StartsBefore);
    if (it != spans.end() && it->newStart == from && it->NewEnd() == to) ++it;
    return it == spans.end() ? 0 : static_cast<size_t>(it - spans.begin());
}

std::optional<size_t> PreviousChange(std::span<const ChangeSpan> spans, size_t from) {
    if (spans.empty()) return std::nullopt;
    const auto it = std::lower_bound(spans.begin(), spans.end(), from, StartsBefore);
    return it == spans.begin() ? spans.size() - 1 : static_cast<size_t>(it - spans.begin()) - 1;
}

std::optional<size_t> ChangeAt(std::span<const ChangeSpan> spans, size_t position) {
    const auto it = std::lower_bound(spans.begin(), spans.end(), position + 1, StartsBefore);
    if (it == spans.begin()) return std::nullopt;
    const ChangeSpan& span = *(it - 1);
    if (position < span.NewEnd() || (span.newLength == 0 && span.newStart == position)) {
        return static_cast<size_t>(it - spans.begin()) - 1;
    }
    return std::nullopt;
}

}  // namespace vernalith
