/*
 * Resolves command-line words to procedure and setting rows and suggests near misses. Names are
 * matched with ASCII-only case folding. Suggestions fold the word and each candidate through the
 * case table into UTF-16 and take the first candidate with the smallest edit distance. The
 * Nearest* helpers only build candidate lists for NearestName.
 */
#include "cli/words.h"

#include <algorithm>
#include <vector>

#include "core/encoding.h"
#include "text/case_table.h"

namespace vernalith {
namespace {

// The four-iterator std::equal also requires equal lengths. Only A–Z are folded, so bytes of
// non-ASCII letters must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

// Characters, lower-cased by the program's case table, so that distances count characters, not bytes.
std::u16string Folded(std::string_view word) { return ToLowerText(DecodeUtf8(word)); }

// This is a Levenshtein distance kept in one rolling row: row[j] is the distance from a's first i
// characters to b's first j. `diagonal` saves the previous row's row[j-1] before it is
// overwritten. For example, "ab" to "b" gives 1.
size_t EditDistance(const std::u16string& a, const std::u16string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::string> CaptionsUtf8() {
    std::vector<std::string> captions;
    for (const ProcedureRow* row : ProcedureCatalogue()) captions.push_back(EncodeUtf8(row->caption));
    return captions;
}

std::string Nearest(std::string_view word, const std::vector<std::string>& candidates) {
    std::vector<std::string_view> views(candidates.begin(), candidates.end());
    return NearestName(word, views);
}

}  // namespace

std::optional<const ProcedureRow*> FindProcedureWord(std::string_view word) {
    // An engaged optional holding nullptr means the chain, which keeps it distinct from nullopt
    // (no match).
    if (EqualIgnoringAsciiCase(word, kAutomaticWord)) return nullptr;
    for (const ProcedureRow& row : ProcedureTable()) {
        if (EqualIgnoringAsciiCase(word, row.name)) return &row;
    }
    // Only a word that decodes as strict UTF-8 is tried as a caption.
    if (auto caption = DecodeUtf8Strict(word)) {
        if (const ProcedureRow* row = FindProcedureByCaption(*caption)) return row;
    }
    return std::nullopt;
}

const SettingInfo* FindSettingByName(std::string_view name) {
    for (const SettingInfo& info : SettingsTable()) {
        if (EqualIgnoringAsciiCase(name, info.name)) return &info;
    }
    return nullptr;
}

std::string NearestName(std::string_view word, std::span<const std::string_view> candidates) {
    const std::u16string folded = Folded(word);
    std::string_view best;
    size_t bestDistance = SIZE_MAX;
    for (const std::string_view candidate : candidates) {
        const size_t distance = EditDistance(folded, Folded(candidate));
        // The strict < keeps the earliest candidate on ties, so list order decides between equally
        // near ones.
        if (distance < bestDistance) best = candidate, bestDistance = distance;
    }
    // For example, "sortt" (5 characters) against "sort" has distance 1, and 3 > 5 is false, so it
    // is suggested. A distance of 2 gives 6 > 5 and nothing is suggested.
    if (best.empty() || bestDistance * 3 > folded.size()) return {};
    return std::string(best);
}

std::string NearestProcedureWord(std::string_view word) {
    // Captions come first, so on equal distance a caption is suggested before a name.
    std::vector<std::string> candidates = CaptionsUtf8();
    for (const ProcedureRow& row : ProcedureTable()) candidates.emplace_back(row.name);
    candidates.emplace_back(kAutomaticWord);
    return Nearest(word, candidates);
}

std::string NearestCaption(std::string_view word) { return Nearest(word, CaptionsUtf8()); }

std::string NearestSettingName(std::string_view word) {
    std::vector<std::string> candidates;
    for (const SettingInfo& info : SettingsTable()) candidates.emplace_back(info.name);
    return Nearest(word, candidates);
}

std::string DidYouMean(const std::string& suggestion) {
    return suggestion.empty() ? std::string() : " (did you mean " + suggestion + "?)";
}

}  // namespace vernalith
