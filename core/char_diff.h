#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/sequence_diff.h"

namespace vernalith {

// A letter or digit in one letter case (Latin, Latin-1 and Cyrillic capitals lowered); 0 for what the
// letter runs leave out: spaces, line breaks, punctuation, symbols. The bytes of a multi-byte UTF-8
// character count as they are.
template <typename Char>
uint32_t FoldedLetter(Char c) {
    const uint32_t u = static_cast<std::make_unsigned_t<Char>>(c);
    if (u < 0x80) {
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z')) return u;
        return u >= 'A' && u <= 'Z' ? u + 32 : 0;
    }
    if constexpr (sizeof(Char) == 1) {
        return u;
    } else {
        if (u < 0xC0 || u == 0xD7 || u == 0xF7) return 0;
        if (u <= 0xDE) return u + 32;
        if (u >= 0x410 && u <= 0x42F) return u + 32;
        if (u >= 0x400 && u <= 0x40F) return u + 80;
        if ((u >= 0x2000 && u <= 0x2BFF) || (u >= 0x3000 && u <= 0x303F)) return 0;
        return u;
    }
}

// Where each run of a text (by the run's hash) first occurs: a hash table that grows as runs are added
// and empties in constant time.
class FirstOccurrences {
public:
    void Clear();
    // Records `position` for `hash` unless the hash is recorded already.
    void Add(uint64_t hash, size_t position);
    // The position recorded for `hash`; SIZE_MAX for none.
    size_t Find(uint64_t hash) const;

private:
    struct Slot {
        uint64_t hash = 0;
        size_t position = 0;
        uint32_t generation = 0;  // the slot is empty unless this is the table's generation
    };
    size_t SlotOf(uint64_t hash) const;

    std::vector<Slot> slots_;
    size_t used_ = 0;
    int bits_ = 0;
    uint32_t generation_ = 0;
};

// Compares stretches of characters and appends where they differ, as raw blocks (not yet shaped into
// what a reader calls one change). Keeps its scratch memory between calls.
//
// Each stretch loses its common start and end first. A short stretch is compared exactly (Myers) when
// that takes few edits; otherwise it is walked from start to end. After each difference the walk looks
// for the cheapest nearby point where the two agree again for several characters and compares up to it
// exactly. Where there is none (dense rewriting, a long insertion or deletion), it looks ahead for the
// nearest place where the two have the same run of letters and digits with case, spaces, punctuation
// and line breaks left out: what a cleanup procedure changes. From there it follows the two letter by
// letter while they keep agreeing so, comparing what lies between two letters exactly; what lies before
// that place is compared exactly when short, position by position when it has the same length on both
// sides, else it is one block. Linear on real texts.
template <typename Char>
class CharDiffer {
public:
    explicit CharDiffer(std::vector<DiffBlock>& out) : out_(out) {}

    // Appends the blocks where a[0, n) and b[0, m) differ; they stand at oldBase and newBase.
    void Diff(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase);

private:
    void Walk(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase);
    void Piece(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase);
    // What looking ahead found: where the two agree again, or how far it looked in vain.
    struct LookAhead {
        enum Outcome { Found, TooFar, NotFound } outcome = NotFound;
        size_t oldOffset = 0;
        size_t newOffset = 0;
    };
    LookAhead NearestCommonLetters(const Char* a, size_t n, const Char* b, size_t m);
    std::pair<size_t, size_t> NearestCommonRun(const Char* a, size_t n, const Char* b, size_t m);
    void Push(size_t oldStart, size_t oldLength, size_t newStart, size_t newLength) {
        out_.push_back({oldStart, oldStart + oldLength, newStart, newStart + newLength});
    }

    std::vector<DiffBlock>& out_;
    EditSearch search_;
    FirstOccurrences oldRuns_, newRuns_;
    std::vector<size_t> oldLetters_, newLetters_;
};

}  // namespace vernalith
