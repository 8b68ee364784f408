#include "core/char_diff.h"

#include <algorithm>
#include <type_traits>

namespace vernalith {
namespace {

// Stretches of at most this many old and new units are compared exactly first, when that takes at most
// kExactEditCap insertions and deletions.
constexpr size_t kSmallStretch = 4096;
constexpr size_t kExactEditCap = 64;
// A common run this long puts the walk back in step; it is searched for within kNearEditCap edits.
constexpr size_t kStepRun = 8;
constexpr size_t kNearEditCap = 24;
// Farther away, runs of kLetterRun letters and digits (or else of kExactRun units) are looked up by
// hashing, up to kFarthest ahead.
constexpr size_t kLetterRun = 16;
constexpr size_t kExactRun = 32;
constexpr size_t kFarthest = size_t{1} << 20;
constexpr uint64_t kHashBase = 0x100000001B3ULL;

template <typename Char>
size_t CommonPrefix(const Char* a, size_t n, const Char* b, size_t m) {
    const size_t limit = std::min(n, m);
    return static_cast<size_t>(std::mismatch(a, a + limit, b).first - a);
}

template <typename Char>
size_t CommonSuffix(const Char* a, size_t n, const Char* b, size_t m) {
    size_t k = 0;
    const size_t limit = std::min(n, m);
    while (k < limit && a[n - 1 - k] == b[m - 1 - k]) ++k;
    return k;
}

template <typename Char>
uint64_t Unit(Char c) {
    return static_cast<uint64_t>(static_cast<std::make_unsigned_t<Char>>(c)) + 1;
}

template <typename Char>
size_t NextLetter(const Char* text, size_t size, size_t from) {
    while (from < size && FoldedLetter(text[from]) == 0) ++from;
    return from;
}

// Whether a run goes into the look-ahead tables: one in four, by the run's hash.
bool Sampled(uint64_t hash) { return ((hash * 0xC2B2AE3D27D4EB4FULL) >> 62) == 0; }

// A polynomial hash of the last `length` values added.
class RollingHash {
public:
    explicit RollingHash(size_t length) {
        for (size_t t = 0; t < length; ++t) dropFactor_ *= kHashBase;
    }
    void Add(uint64_t value) { hash_ = hash_ * kHashBase + value; }
    void Drop(uint64_t value) { hash_ -= value * dropFactor_; }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0;
    uint64_t dropFactor_ = 1;  // kHashBase^length
};

}  // namespace

void FirstOccurrences::Clear() {
    used_ = 0;
    if (slots_.empty() || ++generation_ == 0) {
        bits_ = std::max(bits_, 10);
        slots_.assign(size_t{1} << bits_, Slot{});
        generation_ = 1;
    }
}

size_t FirstOccurrences::SlotOf(uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>((hash * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
    while (slots_[slot].generation == generation_ && slots_[slot].hash != hash) slot = (slot + 1) & mask;
    return slot;
}

void FirstOccurrences::Add(uint64_t hash, size_t position) {
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        ++bits_;
        slots_.assign(size_t{1} << bits_, Slot{});
        for (const Slot& entry : old) {
            if (entry.generation == generation_) slots_[SlotOf(entry.hash)] = entry;
        }
    }
    Slot& slot = slots_[SlotOf(hash)];
    if (slot.generation == generation_) return;
    slot = {hash, position, generation_};
    ++used_;
}

size_t FirstOccurrences::Find(uint64_t hash) const {
    const Slot& slot = slots_[SlotOf(hash)];
    return slot.generation == generation_ ? slot.position : SIZE_MAX;
}

template <typename Char>
void CharDiffer<Char>::Diff(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase) {
    const size_t prefix = CommonPrefix(a, n, b, m);
    a += prefix, b += prefix, n -= prefix, m -= prefix, oldBase += prefix, newBase += prefix;
    const size_t suffix = CommonSuffix(a, n, b, m);
    n -= suffix, m -= suffix;
    if (n == 0 && m == 0) return;
    if (n == 0 || m == 0) return Push(oldBase, n, newBase, m);
    if (n + m <= kSmallStretch && search_.AppendShortest(a, n, b, m, kExactEditCap, oldBase, newBase, out_)) return;
    Walk(a, n, b, m, oldBase, newBase);
}

template <typename Char>
void CharDiffer<Char>::Walk(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase) {
    size_t i = 0, j = 0;
    while (true) {
        const size_t common = CommonPrefix(a + i, n - i, b + j, m - j);
        i += common, j += common;
        if (i == n || j == m) {
            if (i < n || j < m) Push(oldBase + i, n - i, newBase + j, m - j);
            return;
        }
        // a[i] != b[j] here, so whatever is found lies ahead of (i, j).
        if (const auto run = search_.FindRun(a + i, n - i, b + j, m - j, kStepRun, kNearEditCap)) {
            search_.AppendShortest(a + i, run->oldOffset, b + j, run->newOffset, run->cost, oldBase + i, newBase + j,
                                   out_);
            i += run->oldOffset, j += run->newOffset;
            continue;
        }
        const LookAhead ahead = NearestCommonLetters(a + i, n - i, b + j, m - j);
        if (ahead.outcome == LookAhead::Found) {
            Piece(a + i, ahead.oldOffset, b + j, ahead.newOffset, oldBase + i, newBase + j);
            // Follow the letters while they agree; each one and what lies before it is one piece.
            size_t p = i + ahead.oldOffset, q = j + ahead.newOffset;
            i = p, j = q;
            while (p < n && q < m && FoldedLetter(a[p]) == FoldedLetter(b[q])) {
                Piece(a + i, p + 1 - i, b + j, q + 1 - j, oldBase + i, newBase + j);
                i = p + 1, j = q + 1;
                p = NextLetter(a, n, i), q = NextLetter(b, m, j);
            }
            continue;
        }
        // Texts poor in letters are looked at unit by unit; where letters were plenty but nothing in
        // common turned up, that much of both is one piece.
        const auto [da, db] = ahead.outcome == LookAhead::TooFar
                                  ? std::pair<size_t, size_t>{ahead.oldOffset, ahead.newOffset}
                                  : NearestCommonRun(a + i, n - i, b + j, m - j);
        Piece(a + i, da, b + j, db, oldBase + i, newBase + j);
        i += da, j += db;
    }
}

template <typename Char>
void CharDiffer<Char>::Piece(const Char* a, size_t n, const Char* b, size_t m, size_t oldBase, size_t newBase) {
    const size_t prefix = CommonPrefix(a, n, b, m);
    a += prefix, b += prefix, n -= prefix, m -= prefix, oldBase += prefix, newBase += prefix;
    const size_t suffix = CommonSuffix(a, n, b, m);
    n -= suffix, m -= suffix;
    if (n == 0 && m == 0) return;
    if (n == m) {
        // Same length on both sides: unit against unit, each run of differing units a block.
        for (size_t x = 0; x < n;) {
            if (a[x] == b[x]) {
                ++x;
                continue;
            }
            const size_t start = x;
            while (x < n && a[x] != b[x]) ++x;
            Push(oldBase + start, x - start, newBase + start, x - start);
        }
        return;
    }
    if (n > 0 && m > 0 && n + m <= kSmallStretch &&
        search_.AppendShortest(a, n, b, m, kExactEditCap, oldBase, newBase, out_)) {
        return;
    }
    Push(oldBase, n, newBase, m);
}

// The nearest (least i + j, counted in letters) pair of offsets where kLetterRun letters and digits of a
// from i agree with those of b from j, case and everything between them left out; the offsets of the
// first of those letters. Both texts are read in step, the t-th letter of each at step t, so the work is
// linear in how far the pair lies. Only a sample of the runs (chosen by their content, so the same in
// both texts) goes into the tables: a longer agreement is found all the same, at a quarter of the cost.
// TooFar with the offsets reached when nothing turned up within kFarthest letters.
template <typename Char>
typename CharDiffer<Char>::LookAhead CharDiffer<Char>::NearestCommonLetters(const Char* a, size_t n, const Char* b,
                                                                            size_t m) {
    oldRuns_.Clear();
    newRuns_.Clear();
    oldLetters_.clear();
    newLetters_.clear();
    RollingHash oldHash(kLetterRun), newHash(kLetterRun);
    size_t pa = 0, pb = 0;
    size_t best = SIZE_MAX;
    LookAhead found;
    // Hashes agreeing is not enough: the walk that follows must find the letters equal.
    const auto sameLetters = [&](size_t x, size_t y) {
        for (size_t k = 0; k < kLetterRun; ++k) {
            if (FoldedLetter(a[oldLetters_[x + k]]) != FoldedLetter(b[newLetters_[y + k]])) return false;
        }
        return true;
    };
    // A run found at step t starts at letter t + 1 - kLetterRun of one text at least.
    for (size_t t = 0; best == SIZE_MAX || t + 1 < best + kLetterRun; ++t) {
        pa = NextLetter(a, n, pa);
        pb = NextLetter(b, m, pb);
        if (pa == n && pb == m) break;
        if (t == kFarthest) return {LookAhead::TooFar, pa, pb};
        if (pa < n) {
            oldLetters_.push_back(pa);
            oldHash.Add(FoldedLetter(a[pa++]));
            if (oldLetters_.size() > kLetterRun) {
                oldHash.Drop(FoldedLetter(a[oldLetters_[oldLetters_.size() - 1 - kLetterRun]]));
            }
            if (oldLetters_.size() >= kLetterRun && Sampled(oldHash.Value())) {
                const size_t x = oldLetters_.size() - kLetterRun;
                const size_t y = newRuns_.Find(oldHash.Value());
                if (y != SIZE_MAX && x + y < best && sameLetters(x, y)) {
                    best = x + y, found = {LookAhead::Found, oldLetters_[x], newLetters_[y]};
                }
                oldRuns_.Add(oldHash.Value(), x);
            }
        }
        if (pb < m) {
            newLetters_.push_back(pb);
            newHash.Add(FoldedLetter(b[pb++]));
            if (newLetters_.size() > kLetterRun) {
                newHash.Drop(FoldedLetter(b[newLetters_[newLetters_.size() - 1 - kLetterRun]]));
            }
            if (newLetters_.size() >= kLetterRun && Sampled(newHash.Value())) {
                const size_t y = newLetters_.size() - kLetterRun;
                newRuns_.Add(newHash.Value(), y);
                const size_t x = oldRuns_.Find(newHash.Value());
                if (x != SIZE_MAX && x + y < best && sameLetters(x, y)) {
                    best = x + y, found = {LookAhead::Found, oldLetters_[x], newLetters_[y]};
                }
            }
        }
    }
    return found;
}

// The nearest (least i + j) pair of offsets where a[i, i + kExactRun) equals b[j, j + kExactRun), read
// in step and sampled as above. Without one, the ends of both; past kFarthest, a cut that far into both.
template <typename Char>
std::pair<size_t, size_t> CharDiffer<Char>::NearestCommonRun(const Char* a, size_t n, const Char* b, size_t m) {
    if (n < kExactRun || m < kExactRun) return {n, m};
    oldRuns_.Clear();
    newRuns_.Clear();
    RollingHash oldHash(kExactRun), newHash(kExactRun);
    for (size_t t = 0; t + 1 < kExactRun; ++t) oldHash.Add(Unit(a[t])), newHash.Add(Unit(b[t]));
    const size_t lastA = n - kExactRun, lastB = m - kExactRun;
    size_t best = SIZE_MAX;
    std::pair<size_t, size_t> nearest{n, m};
    for (size_t t = 0; t < best && (t <= lastA || t <= lastB); ++t) {
        if (t == kFarthest) return {std::min(t, n), std::min(t, m)};
        if (t <= lastB) {
            newHash.Add(Unit(b[t + kExactRun - 1]));
            if (t > 0) newHash.Drop(Unit(b[t - 1]));
            const bool sampled = Sampled(newHash.Value());
            if (sampled) newRuns_.Add(newHash.Value(), t);
            const size_t x = sampled ? oldRuns_.Find(newHash.Value()) : SIZE_MAX;
            if (x != SIZE_MAX && x + t < best && std::equal(a + x, a + x + kExactRun, b + t)) {
                best = x + t, nearest = {x, t};
            }
        }
        if (t <= lastA) {
            oldHash.Add(Unit(a[t + kExactRun - 1]));
            if (t > 0) oldHash.Drop(Unit(a[t - 1]));
            if (!Sampled(oldHash.Value())) continue;
            const size_t y = newRuns_.Find(oldHash.Value());
            if (y != SIZE_MAX && t + y < best && std::equal(a + t, a + t + kExactRun, b + y)) {
                best = t + y, nearest = {t, y};
            }
            oldRuns_.Add(oldHash.Value(), t);
        }
    }
    return nearest;
}

template class CharDiffer<char>;
template class CharDiffer<char16_t>;

}  // namespace vernalith
