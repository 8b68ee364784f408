#include "core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/encoding.h"
#include "core/utf8_offsets.h"
#include "support/random_text.h"
#include "support/recording_progress.h"

namespace vernalith {
namespace {

using testing::Readable;
using testing::T;

// Tables write texts readably: {CR}, {LF}, {TAB}; ⟦ and ⟧ around each expected match; « and » around
// the selection.
constexpr std::string_view kOpen = "⟦", kClose = "⟧", kSelBegin = "«", kSelEnd = "»";

// A readable text as the editor's UTF-8 bytes; {NUL} stands for U+0000.
std::string B(std::string_view readable) {
    std::string bytes = EncodeUtf8(T(readable));
    for (size_t at; (at = bytes.find("{NUL}")) != std::string::npos;) bytes.replace(at, 5, 1, '\0');
    return bytes;
}

std::string Shown(std::string_view bytes) { return Readable(DecodeUtf8(bytes)); }

// "c" match case, "w" whole word, "r" regular expression.
SearchOptions Flags(std::string_view flags) {
    return {flags.find('c') != flags.npos, flags.find('w') != flags.npos, flags.find('r') != flags.npos};
}

std::optional<SearchQuery> Compile(std::string_view pattern, std::string_view flags) {
    auto compiled = SearchQuery::Compile(DecodeUtf8(B(pattern)), Flags(flags));
    if (const auto* error = std::get_if<PatternError>(&compiled)) {
        ADD_FAILURE() << "\"" << pattern << "\" does not compile: " << EncodeUtf8(error->message);
        return std::nullopt;
    }
    return std::get<SearchQuery>(std::move(compiled));
}

// Takes the markers `open` and `close` out of `marked`, and gives their byte offsets in what is left.
std::string Unmark(std::string_view marked, std::string_view open, std::string_view close,
                   std::vector<size_t>* opens = nullptr, std::vector<size_t>* closes = nullptr) {
    std::string text;
    for (size_t i = 0; i < marked.size();) {
        if (marked.substr(i).starts_with(open)) {
            if (opens) opens->push_back(text.size());
            i += open.size();
        } else if (marked.substr(i).starts_with(close)) {
            if (closes) closes->push_back(text.size());
            i += close.size();
        } else {
            text += marked[i++];
        }
    }
    return text;
}

// The text with ⟦ ⟧ around every match the query finds.
std::string Marked(const SearchQuery& query, std::string_view text) {
    std::string out;
    size_t copied = 0;
    query.ForEachMatch(text, 0, text.size(), [&](ByteRange match) {
        out.append(text.substr(copied, match.begin - copied));
        out.append(kOpen).append(text.substr(match.begin, match.size())).append(kClose);
        copied = match.end;
        return true;
    });
    return out.append(text.substr(copied));
}

std::vector<ByteRange> AllMatches(const SearchQuery& query, std::string_view text) {
    std::vector<ByteRange> matches;
    query.ForEachMatch(text, 0, text.size(), [&](ByteRange match) {
        matches.push_back(match);
        return true;
    });
    return matches;
}

// Every table runs with the JIT, with PCRE2's interpreter, and with plain text through PCRE2 too.
struct Mode {
    const char* name;
    bool jit;
    bool bytewise;
};
constexpr Mode kModes[] = {{"JIT", true, true}, {"interpreter", false, true}, {"JIT, no byte search", true, false}};

class ModeScope {
public:
    explicit ModeScope(const Mode& mode) {
        AllowSearchJit(mode.jit);
        AllowBytewiseSearch(mode.bytewise);
    }
    ~ModeScope() {
        AllowSearchJit(true);
        AllowBytewiseSearch(true);
    }
};

struct FindRow {
    const char* pattern;
    const char* flags;
    const char* marked;  // the text, with the expected matches marked
};

const FindRow kFindRows[] = {
    // Plain text, letter case.
    {"книга", "", "⟦Книга⟧, ⟦книга⟧ и ⟦КНИГА⟧; ⟦книга⟧ми"},
    {"Книга", "c", "⟦Книга⟧, книга и КНИГА"},
    {"ёлка", "", "⟦Ёлка⟧ ⟦ёлка⟧ ⟦ЁЛКА⟧ елка"},
    {"the", "", "⟦The⟧ ⟦the⟧me ⟦THE⟧"},
    {"The", "c", "⟦The⟧ theme THE"},
    {"Т.Д", "", "и ⟦т.д⟧. И ⟦Т.Д⟧ и тxд"},
    // Plain text is literal: no metacharacters, no escapes.
    {"a.b*(c)", "", "⟦a.b*(c)⟧ axbbc"},
    {"a\\Eb$", "", "⟦a\\Eb$⟧ ab"},
    {"[x]{TAB}^", "", "⟦[x]{TAB}^⟧ x"},
    {"аа", "c", "⟦аа⟧⟦аа⟧ а"},
    {"😀", "", "a⟦😀⟧b"},
    // A line break in the pattern, of any kind, finds the editor's CR LF.
    {"конец{LF}начало", "", "⟦конец{CR}{LF}начало⟧"},
    {"конец{CR}начало", "c", "⟦конец{CR}{LF}начало⟧"},
    // Whole words: at the text's start and end, next to punctuation, Latin and Cyrillic letters, digits, "_".
    {"кот", "w", "⟦кот⟧ котёнок скот, ⟦кот⟧. (⟦кот⟧) кот_ 2кот ⟦Кот⟧"},
    {"cat", "w", "⟦cat⟧ catкот котcat ⟦CAT⟧-⟦cat⟧"},
    {"кот", "cw", "⟦кот⟧ Кот"},
    {"cat", "cw", "⟦cat⟧ Cat cats"},
    // The word test looks at the neighbours of the match, whatever the pattern starts or ends with.
    {".x", "w", "a.x ⟦.x⟧ .xy"},
    {"х", "w", "⟦х⟧ éх ßх х٣ ⟦х⟧«"},
    // Regular expressions: groups, classes, \w and \b over Cyrillic, case.
    {"(\\d+)-(\\d+)", "r", "⟦1-2⟧ и ⟦30-40⟧"},
    {"мос\\w+", "r", "⟦Москва⟧, ⟦МОСКВЕ⟧, ⟦мост⟧"},
    {"мос\\w+", "cr", "Москва, МОСКВЕ, ⟦мост⟧"},
    {"\\w+", "r", "⟦Слово⟧, ⟦ещё_1⟧ ⟦слово⟧!"},
    {"\\bкот\\b", "r", "⟦кот⟧ скот ⟦кот⟧"},
    {"[а-я]+", "r", "⟦Москва⟧ ё⟦ж⟧"},  // "ё" lies outside а-я
    {"ж", "r", "ё⟦ж⟧ Ё⟦Ж⟧"},
    // Anchors on CR LF lines; "$" stands before the break; "." and \N never take a break.
    {"^\\w", "r", "⟦a⟧b{CR}{LF}⟦c⟧d{CR}{LF}{CR}{LF}⟦e⟧f"},
    {"\\w$", "r", "a⟦b⟧{CR}{LF}c⟦d⟧"},
    {"^", "r", "⟦⟧a{CR}{LF}⟦⟧{CR}{LF}⟦⟧b"},
    {"$", "r", "a⟦⟧{CR}{LF}⟦⟧{CR}{LF}b⟦⟧"},
    {"^$", "r", "a{CR}{LF}⟦⟧{CR}{LF}b{CR}{LF}⟦⟧"},
    {"a.b", "r", "a{CR}{LF}b ⟦axb⟧"},
    {".+", "r", "⟦ab⟧{CR}{LF}⟦cd⟧"},
    {"a\\Nb", "r", "a{CR}{LF}b"},
    {"\\A|\\z", "r", "⟦⟧a{CR}{LF}b⟦⟧"},
    // Empty matches step forward by whole characters, and never twice at one place.
    {"a*", "r", "⟦⟧b⟦aaa⟧⟦⟧c⟦⟧"},
    {"x*", "r", "⟦⟧д⟦⟧о⟦⟧м⟦⟧"},
    {"\\s*", "r", "⟦⟧a⟦{CR}{LF}⟧⟦⟧b⟦⟧"},
    {"\\b", "r", "⟦⟧ab⟦⟧ ⟦⟧вг⟦⟧"},
    // A match never splits a CR LF.
    {"\\n", "r", "a⟦{CR}{LF}⟧b⟦{CR}{LF}⟧"},
    {"\\r", "r", "a⟦{CR}{LF}⟧b"},
    {"(?<=\\r)", "r", "a{CR}{LF}⟦⟧b"},
    {"a\\r", "r", "⟦a{CR}{LF}⟧b"},
    // "\n" stands for a line break, whatever its bytes.
    {"-\\n", "r", "пере⟦-{CR}{LF}⟧нос"},
    {"\\n\\n", "r", "a⟦{CR}{LF}{CR}{LF}⟧b{CR}{LF}c"},
    {"\\r\\n", "r", "a⟦{CR}{LF}⟧b"},
    {"[^\\n]+", "r", "⟦ab⟧{CR}{LF}⟦cd⟧"},
    {"[\\n]", "r", "a⟦{CR}{LF}⟧b"},
    {"(?<=\\n)\\w", "r", "a{CR}{LF}⟦b⟧"},
    {"\\Q\\n\\E", "r", "⟦\\n⟧ {CR}{LF}"},
    {"[[:alpha:]\\n]+", "r", "⟦ab{CR}{LF}cd⟧ 1"},
    {"[]\\n]+", "r", "a⟦]]{CR}{LF}⟧b"},
    {"[^]\\n]+", "r", "⟦a⟧]{CR}{LF}⟦b⟧"},
    // Whole words with regular expressions: the alternative that ends at a word end is taken.
    {"\\d+", "rw", "⟦12⟧ a34 56b ⟦78⟧"},
    {"кот|котик", "rw", "⟦котик⟧ ⟦кот⟧ котики"},
    {"\\w+ing", "rw", "⟦singing⟧ rings ⟦thing⟧"},
    // Whole words around patterns that must stay whole: an open \Q, a comment under (?x), leading verbs.
    {"\\Qa.b", "rw", "⟦a.b⟧ xa.b"},
    {"(?x) кот # a comment", "rw", "⟦кот⟧ скот"},
    {"(*LIMIT_MATCH=100000)(*NO_JIT)кот", "rw", "⟦кот⟧ скот"},
    // U+0000 is an ordinary character.
    {"a\\x{0}b", "r", "x⟦a{NUL}b⟧"},
    {"a{NUL}b", "", "x⟦a{NUL}b⟧ ab"},
};

TEST(TextSearch, FindsWhatTheTableMarks) {
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        for (const FindRow& row : kFindRows) {
            SCOPED_TRACE(std::string(mode.name) + ": /" + row.pattern + "/" + row.flags);
            const std::optional<SearchQuery> query = Compile(row.pattern, row.flags);
            if (!query) continue;
            const std::string marked = B(row.marked);
            std::vector<size_t> opens;
            const std::string text = Unmark(marked, kOpen, kClose, &opens);
            EXPECT_EQ(Shown(Marked(*query, text)), Shown(marked));
            EXPECT_EQ(query->Count(text).count, opens.size());
        }
    }
}

TEST(TextSearch, UsesTheJitWhereAllowed) {
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        EXPECT_EQ(Compile("к.т", "r")->UsesJit(), mode.jit) << mode.name;
        EXPECT_EQ(Compile("кот", "")->UsesJit(), mode.jit) << mode.name;
        EXPECT_FALSE(Compile("(*NO_JIT)кот", "r")->UsesJit()) << mode.name;
    }
}

TEST(TextSearch, AnEmptyPatternFindsNothing) {
    for (const char* flags : {"", "c", "w", "r", "rw"}) {
        const std::optional<SearchQuery> query = Compile("", flags);
        ASSERT_TRUE(query);
        EXPECT_TRUE(query->FindsNothing());
        EXPECT_EQ(query->Count("abc").count, 0u);
        EXPECT_FALSE(query->FindNext("abc", 0));
        EXPECT_FALSE(query->FindPrevious("abc", 3));
        EXPECT_EQ(query->ReplaceAll("abc", u"x").count, 0u);
    }
}

TEST(TextSearch, ABadExpressionGivesItsMessageAndWhereInThePattern) {
    struct Row {
        const char* pattern;
        const char* flags;
        const char* message;
        size_t offset;  // UTF-16 units into the pattern
    } rows[] = {
        {"(кот", "r", "missing closing parenthesis", 4},
        {"(кот", "rw", "missing closing parenthesis", 4},  // against the pattern as written, not its wrapping
        {"кот)", "r", "unmatched closing parenthesis", 3},
        {"[а-", "r", "missing terminating ] for character class", 3},
        {"ё{2,1}", "r", "numbers out of order in {} quantifier", 5},
        {"*ё", "r", "quantifier does not follow a repeatable item", 0},
        {"😀\\", "r", "\\ at end of pattern", 3},
        {"(?<n>a)\\k<m>", "rc", "reference to non-existent subpattern", 10},
    };
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        for (const Row& row : rows) {
            const auto compiled = SearchQuery::Compile(T(row.pattern), Flags(row.flags));
            const auto* error = std::get_if<PatternError>(&compiled);
            ASSERT_TRUE(error) << row.pattern;
            EXPECT_EQ(EncodeUtf8(error->message), row.message) << row.pattern;
            EXPECT_EQ(error->offset, row.offset) << row.pattern;
        }
    }
    // The same texts as plain text are just text.
    for (const Row& row : rows) EXPECT_TRUE(Compile(row.pattern, "")) << row.pattern;
}

// FindNext and FindPrevious over a text, from offsets given in the text's UTF-16 units.
TEST(TextSearch, NextAndPreviousFromVariousOffsets) {
    const std::string text = B("Кот и кот,{CR}{LF}кот. скот");
    const std::optional<SearchQuery> query = Compile("кот", "w");
    auto at = [&](size_t utf16) { return ByteOffsetOf(text, utf16); };
    auto range = [&](size_t begin, size_t end) { return ByteRange{at(begin), at(end)}; };
    struct Row {
        size_t from;
        std::optional<std::pair<size_t, size_t>> next, previous;  // UTF-16 offsets
    } rows[] = {
        {0, {{0, 3}}, std::nullopt},    {1, {{6, 9}}, {{0, 3}}},        {3, {{6, 9}}, {{0, 3}}},
        {6, {{6, 9}}, {{0, 3}}},        {7, {{12, 15}}, {{6, 9}}},      {10, {{12, 15}}, {{6, 9}}},
        {11, {{12, 15}}, {{6, 9}}},  // between CR and LF: the search starts after the break
        {13, std::nullopt, {{12, 15}}}, {21, std::nullopt, {{12, 15}}},  // the text's end; "скот" is no whole word
    };
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        const std::optional<SearchQuery> q = Compile("кот", "w");
        for (const Row& row : rows) {
            const std::optional<ByteRange> next = q->FindNext(text, at(row.from));
            const std::optional<ByteRange> previous = q->FindPrevious(text, at(row.from));
            EXPECT_EQ(next, row.next ? std::optional(range(row.next->first, row.next->second)) : std::nullopt)
                << mode.name << ", next from " << row.from;
            EXPECT_EQ(previous,
                      row.previous ? std::optional(range(row.previous->first, row.previous->second)) : std::nullopt)
                << mode.name << ", previous before " << row.from;
        }
    }
    ASSERT_TRUE(query);
}

TEST(TextSearch, NextPassesOverTheEmptyMatchItStandsOn) {
    const std::string text = B("a{CR}{LF}b");
    const std::optional<SearchQuery> lineStart = Compile("^", "r");
    EXPECT_EQ(lineStart->FindNext(text, 0), (ByteRange{0, 0}));
    EXPECT_EQ(lineStart->FindNext(text, 0, EmptyMatchAtStart::Skipped), (ByteRange{3, 3}));
    EXPECT_EQ(lineStart->FindNext(text, 3, EmptyMatchAtStart::Skipped), std::nullopt);
    EXPECT_EQ(lineStart->FindPrevious(text, 3), (ByteRange{0, 0}));
    EXPECT_EQ(lineStart->FindPrevious(text, 0), std::nullopt);
    // After a non-empty match, the empty match at its end is the next one.
    const std::optional<SearchQuery> as = Compile("a*", "r");
    EXPECT_EQ(as->FindNext("baaac", 1), (ByteRange{1, 4}));
    EXPECT_EQ(as->FindNext("baaac", 4), (ByteRange{4, 4}));
    EXPECT_EQ(as->FindNext("baaac", 4, EmptyMatchAtStart::Skipped), (ByteRange{5, 5}));
    EXPECT_EQ(as->FindPrevious("baaac", 4), (ByteRange{1, 4}));
    EXPECT_EQ(as->FindPrevious("baaac", 1), (ByteRange{0, 0}));
    // From between the CR and the LF of a break, the search starts after it: a match found there would
    // begin before the offset.
    const std::optional<SearchQuery> lineFeed = Compile("\\n", "r");
    EXPECT_EQ(lineFeed->FindNext(text, 2), std::nullopt);
    EXPECT_EQ(lineFeed->FindNext("a\r\nb\r\nc", 2), (ByteRange{4, 6}));
    EXPECT_EQ(lineFeed->Count("a\r\nb\r\nc").count, 2u);
    std::vector<ByteRange> seen;
    lineFeed->ForEachMatch("a\r\nb\r\nc", 2, 9, [&](ByteRange m) {
        seen.push_back(m);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<ByteRange>{{4, 6}}));
}

// Stepping with FindNext from each match's end, and with FindPrevious from each match's start, visits
// the matches of the whole-text walk in order, on random texts of letters, digits, spaces and breaks.
TEST(TextSearch, StepsMatchTheWholeTextWalk) {
    const char* const pieces[] = {"а", "б", "Б", "a", "A", "1", "_", " ", ".", "ё", "{CR}{LF}", "аб", "😀"};
    const char* const queries[][2] = {{"аб", ""},     {"аб", "c"},      {"аб", "w"},   {"б+", "r"},
                                      {"^", "r"},     {"$", "r"},       {"б*", "r"},   {"\\b", "r"},
                                      {"\\w+", "rw"}, {"[^\\n]+", "r"}, {"\\s+", "r"}, {"a|б\\s", "r"}};
    std::mt19937 random(7);
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        for (const auto& [pattern, flags] : queries) {
            const std::optional<SearchQuery> query = Compile(pattern, flags);
            for (int round = 0; round < testing::FuzzCases(60); ++round) {
                std::string readable;
                const size_t length = random() % 30;
                for (size_t i = 0; i < length; ++i) readable += pieces[random() % std::size(pieces)];
                const std::string text = B(readable);
                const std::vector<ByteRange> all = AllMatches(*query, text);
                SCOPED_TRACE(std::string(mode.name) + ": /" + pattern + "/" + flags + " in " + readable);
                std::vector<ByteRange> forward;
                for (std::optional<ByteRange> m = query->FindNext(text, 0); m;
                     m = query->FindNext(text, m->end,
                                         m->empty() ? EmptyMatchAtStart::Skipped : EmptyMatchAtStart::Allowed)) {
                    forward.push_back(*m);
                    ASSERT_LE(forward.size(), text.size() + 1);
                }
                EXPECT_EQ(forward, all);
                std::vector<ByteRange> backward;
                std::optional<ByteRange> m = query->FindPrevious(text, text.size());
                // An empty match at the very end is "before" nothing: start the walk back after it.
                if (!all.empty() && all.back().begin == text.size()) backward.push_back(all.back());
                for (; m; m = query->FindPrevious(text, m->begin)) {
                    backward.push_back(*m);
                    ASSERT_LE(backward.size(), text.size() + 1);
                }
                std::reverse(backward.begin(), backward.end());
                EXPECT_EQ(backward, all);
            }
        }
    }
}

// FindPrevious looks back further and further: a match far before the offset, past several tries.
TEST(TextSearch, PreviousFindsAMatchFarBack) {
    std::string text = B("начало Кот{CR}{LF}");
    for (int i = 0; i < 40000; ++i) text += B("строка без него{CR}{LF}");
    const std::optional<SearchQuery> plain = Compile("кот", "");
    const std::optional<SearchQuery> regex = Compile("^\\w+ к\\w+$", "r");
    const size_t cat = B("начало ").size();
    EXPECT_EQ(plain->FindPrevious(text, text.size()), (ByteRange{cat, cat + B("Кот").size()}));
    EXPECT_EQ(regex->FindPrevious(text, text.size()), (ByteRange{0, B("начало Кот").size()}));
    EXPECT_EQ(plain->FindPrevious(text, cat), std::nullopt);
}

TEST(TextSearch, ForEachMatchVisitsTheStartsInItsSpanAndStopsWhenAsked) {
    const std::string text = "a1 a2 a3 a4";
    const std::optional<SearchQuery> query = Compile("a\\d", "r");
    std::vector<ByteRange> seen;
    query->ForEachMatch(text, 1, 6, [&](ByteRange m) {
        seen.push_back(m);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<ByteRange>{{3, 5}, {6, 8}}));  // the last one starts at 6 and may run past it
    seen.clear();
    EXPECT_TRUE(query->ForEachMatch(text, 0, text.size(), [&](ByteRange m) {
        seen.push_back(m);
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(TextSearch, AStopFlagEndsCountsAndReplacements) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += B("кот и пёс{CR}{LF}");
    for (const char* flags : {"", "c", "r"}) {
        const std::optional<SearchQuery> query = Compile("кот", flags);
        std::atomic<bool> stop{false};
        // Raised during the walk: the walk notices before the next match.
        size_t visited = 0;
        EXPECT_FALSE(query->ForEachMatch(
            text, 0, text.size(),
            [&](ByteRange) {
                if (++visited == 10) stop = true;
                return true;
            },
            &stop));
        EXPECT_EQ(visited, 10u);
        const CountResult count = query->Count(text, &stop);
        EXPECT_TRUE(count.stopped);
        EXPECT_EQ(count.count, 0u);
        const ReplaceResult replaced = query->ReplaceAll(text, u"кошка", &stop);
        EXPECT_TRUE(replaced.stopped);
        EXPECT_EQ(replaced.count, 0u);
        EXPECT_TRUE(replaced.text.empty());
        stop = false;
        EXPECT_EQ(query->Count(text, &stop).count, 100000u);
    }
    // Without any match, the flag is still looked at between stretches of the text.
    std::atomic<bool> stop{true};
    EXPECT_TRUE(Compile("собака", "r")->Count(text, &stop).stopped);
    EXPECT_TRUE(Compile("собака", "c")->Count(text, &stop).stopped);
}

// One compiled query serves the window's thread and its worker at once.
TEST(TextSearch, OneQueryRunsOnSeveralThreadsAtOnce) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += B("Кот и кот,{CR}{LF}пёс 12{CR}{LF}");
    for (const char* flags : {"", "c", "r"}) {
        const std::optional<SearchQuery> query = Compile(flags[0] == 'r' ? "к\\w+|\\d+" : "кот", flags);
        const size_t expected = query->Count(text).count;
        const std::string replaced = query->ReplaceAll(text, u"x").Apply(text);
        std::vector<size_t> counts(4);
        std::vector<std::string> results(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < counts.size(); ++t) {
            threads.emplace_back([&, t] {
                counts[t] = query->Count(text).count;
                results[t] = query->ReplaceAll(text, u"x").Apply(text);
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (size_t t = 0; t < counts.size(); ++t) {
            EXPECT_EQ(counts[t], expected) << flags;
            EXPECT_EQ(results[t], replaced) << flags;
        }
    }
}

struct ReplaceRow {
    const char* pattern;
    const char* flags;
    const char* input;  // the selection between « and », if any
    const char* replacement;
    const char* expected;
    size_t count;
};

const ReplaceRow kReplaceRows[] = {
    // Plain text: the replacement is literal.
    {"кот", "", "Кот и кот, скот", "пёс", "пёс и пёс, спёс", 3},
    {"кот", "w", "Кот и кот, скот", "пёс", "пёс и пёс, скот", 2},
    {"кот", "c", "Кот и кот", "$1\\n", "Кот и $1\\n", 1},
    {"a", "", "aAa", "", "", 3},
    // Line breaks the replacement brings become CR LF, whatever they were.
    {"; ", "", "a; b; c", "{LF}", "a{CR}{LF}b{CR}{LF}c", 2},
    {"; ", "c", "a; b", "{CR}", "a{CR}{LF}b", 1},
    {"; ", "", "a; b", "{CR}{LF}{LF}{CR}", "a{CR}{LF}{CR}{LF}{CR}{LF}b", 1},
    {";", "r", "a;b", "\\n", "a{CR}{LF}b", 1},
    {";", "r", "a;b", "\\r\\n", "a{CR}{LF}b", 1},
    {";", "r", "a;b", "{LF}-\\r", "a{CR}{LF}-{CR}{LF}b", 1},
    // Groups: numbered, named, the whole match, unset, case forcing over Cyrillic.
    {"(\\w+) (\\w+)", "r", "один два три четыре", "$2 $1", "два один четыре три", 2},
    {"(?<year>\\d{4})-(?<month>\\d\\d)", "r", "с 2026-12 по 2027-01", "${month}.${year}", "с 12.2026 по 01.2027", 2},
    {"\\d+", "r", "1 и 22", "<$0>", "<1> и <22>", 2},
    {"(a)|b", "r", "ab", "[$1]", "[a][]", 2},
    {"(a)|b", "r", "ab", "${1:+да:нет}", "данет", 2},
    {"(\\w+)", "r", "москва и ёлка", "\\u$1", "Москва И Ёлка", 3},
    {"(\\w+)", "r", "Москва ёлка", "\\U$1\\E!", "МОСКВА! ЁЛКА!", 2},
    {"(\\w+)", "r", "МОСКВА", "\\L$1", "москва", 1},
    {"x", "r", "x", "$$ \\$ \\\\ \\x{44F}", "$ $ \\ я", 1},
    // Empty matches, anchors on CR LF lines, breaks taken whole.
    {"^", "r", "a{CR}{LF}{CR}{LF}b", "> ", "> a{CR}{LF}> {CR}{LF}> b", 3},
    {"$", "r", "a{CR}{LF}b", ";", "a;{CR}{LF}b;", 2},
    {"a*", "r", "baaac", "-", "-b--c-", 4},
    {"\\n", "r", "a{CR}{LF}b{CR}{LF}c", " ", "a b c", 2},
    {"\\r", "r", "a{CR}{LF}b", "", "ab", 1},
    {"^\\s*\\n", "r", "a{CR}{LF}  {CR}{LF}{CR}{LF}b", "", "a{CR}{LF}b", 1},
    {"^", "r", "a{CR}{LF}", "> ", "> a{CR}{LF}> ", 2},
    {"-\\n", "r", "пере-{CR}{LF}нос", "", "перенос", 1},
    {"(\\w+)$", "r", "a b{CR}{LF}c", "[$1]", "a [b]{CR}{LF}[c]", 2},
    // In a selection: only what lies wholly inside, the text before it still seen.
    {"a", "", "a1 «a2{CR}{LF}a3» a4", "b", "a1 b2{CR}{LF}b3 a4", 2},
    {"\\w+", "r", "«один дв»а", "X", "X два", 1},
    {"(?<=а)б", "r", "а«б» аб", "в", "ав аб", 1},
    {"\\bб", "r", "аб «б»", "в", "аб в", 1},
    {"кот", "w", "«кот» кот", "пёс", "пёс кот", 1},
    {"^", "r", "«a{CR}{LF}b{CR}{LF}»c", "> ", "> a{CR}{LF}> b{CR}{LF}c", 2},
    {"$", "r", "«a{CR}{LF}b»{CR}{LF}c", ";", "a;{CR}{LF}b;{CR}{LF}c", 2},
    {"$", "r", "a«{CR}{LF}b»{CR}{LF}c", ";", "a{CR}{LF}b;{CR}{LF}c", 1},
    {"^", "r", "a{CR}{LF}«»b", "-", "a{CR}{LF}-b", 1},  // an empty selection is one place
};

TEST(TextSearch, ReplacesAllAsTheTableSays) {
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        for (const ReplaceRow& row : kReplaceRows) {
            SCOPED_TRACE(std::string(mode.name) + ": /" + row.pattern + "/" + row.flags + " in " + row.input);
            const std::optional<SearchQuery> query = Compile(row.pattern, row.flags);
            if (!query) continue;
            std::vector<size_t> begins, ends;
            const std::string text = Unmark(B(row.input), kSelBegin, kSelEnd, &begins, &ends);
            const std::u16string replacement = T(row.replacement);
            const ReplaceResult result = begins.empty() ? query->ReplaceAll(text, replacement)
                                                        : query->ReplaceAll(text, {begins[0], ends[0]}, replacement);
            EXPECT_EQ(Shown(result.Apply(text)), Shown(B(row.expected)));
            EXPECT_EQ(result.count, row.count);
            EXPECT_FALSE(result.stopped);
            // The replaced stretch runs from the first match to the last; what lies outside is untouched.
            if (result.count > 0) {
                const std::vector<ByteRange> all = AllMatches(*query, text);
                EXPECT_TRUE(
                    std::any_of(all.begin(), all.end(), [&](ByteRange m) { return m.begin == result.replaced.begin; }));
                EXPECT_TRUE(
                    std::any_of(all.begin(), all.end(), [&](ByteRange m) { return m.end == result.replaced.end; }));
            }
        }
    }
}

TEST(TextSearch, ReplaceAllWithoutMatchesChangesNothing) {
    const ReplaceResult result = Compile("собака", "")->ReplaceAll("кот", u"пёс");
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(result.replaced, (ByteRange{0, 0}));
    EXPECT_EQ(result.Apply("кот"), "кот");
}

TEST(TextSearch, ExpandsTheReplacementOfOneMatch) {
    const std::string text = B("Дата: 2026-12-13.{CR}{LF}Конец");
    const std::optional<SearchQuery> date = Compile("(\\d+)-(\\d+)-(\\d+)", "r");
    const std::optional<ByteRange> match = date->FindNext(text, 0);
    ASSERT_TRUE(match);
    EXPECT_EQ(date->ExpandReplacement(text, *match, u"$3.$2.$1"), "13.12.2026");
    EXPECT_EQ(date->ExpandReplacement(text, *match, u"$1\\n"), "2026\r\n");
    // Not a match of the query: the selection moved, or the text changed under it.
    EXPECT_EQ(date->ExpandReplacement(text, {match->begin, match->end - 1}, u"x"), std::nullopt);
    EXPECT_EQ(date->ExpandReplacement(text, {0, 4}, u"x"), std::nullopt);
    EXPECT_EQ(date->ExpandReplacement(text, {0, text.size() + 1}, u"x"), std::nullopt);
    // Plain text is literal; breaks become CR LF; a break found at its LF is replaced whole.
    EXPECT_EQ(Compile("дата", "")->ExpandReplacement(text, {0, B("Дата").size()}, u"$1\n"), "$1\r\n");
    const std::optional<SearchQuery> lineFeed = Compile("\\n", "r");
    const std::optional<ByteRange> lineBreak = lineFeed->FindNext(text, 0);
    ASSERT_TRUE(lineBreak);
    EXPECT_EQ(text.substr(lineBreak->begin, lineBreak->size()), "\r\n");
    EXPECT_EQ(lineFeed->ExpandReplacement(text, *lineBreak, u" "), " ");
    // Empty matches expand too.
    const std::optional<SearchQuery> lineStart = Compile("^", "r");
    EXPECT_EQ(lineStart->ExpandReplacement(text, {0, 0}, u"> "), "> ");
    EXPECT_EQ(lineStart->ExpandReplacement(text, {1, 1}, u"> "), std::nullopt);
}

TEST(TextSearch, AMalformedReplacementFailsAndChangesNothing) {
    struct Row {
        const char* replacement;
        const char* message;
        std::optional<size_t> offset;
    } rows[] = {
        {"ё$2", "unknown substring", 3},
        {"ё${name}", "unknown substring", 8},
        {"ёё${1", "expected closing curly bracket in replacement string", 5},
        {"ё\\c", "bad escape sequence in replacement string", 3},
    };
    const std::optional<SearchQuery> query = Compile("(к)от", "r");
    for (const Row& row : rows) {
        try {
            query->ReplaceAll("кот кот", T(row.replacement));
            ADD_FAILURE() << row.replacement << " was taken";
        } catch (const SearchFailed& failure) {
            EXPECT_EQ(EncodeUtf8(failure.message()), row.message) << row.replacement;
            EXPECT_EQ(failure.replacementOffset(), row.offset) << row.replacement;
        }
        EXPECT_THROW(query->ExpandReplacement("кот", {0, 6}, T(row.replacement)), SearchFailed) << row.replacement;
    }
    // Plain text takes any replacement literally.
    EXPECT_EQ(Compile("кот", "")->ReplaceAll("кот", u"${1").Apply("кот"), "${1");
}

TEST(TextSearch, AnExpressionThatExceedsTheMatchLimitFailsInsteadOfHanging) {
    const std::string text = std::string(40, 'a') + "b";
    for (const Mode& mode : kModes) {
        ModeScope scope(mode);
        const std::optional<SearchQuery> query = Compile("(a+)+$", "r");
        EXPECT_THROW(query->Count(text), SearchFailed) << mode.name;
        EXPECT_THROW(query->ReplaceAll(text, u"x"), SearchFailed) << mode.name;
        EXPECT_THROW(query->FindNext(text, 0), SearchFailed) << mode.name;
        try {
            query->Count(text);
        } catch (const SearchFailed& failure) {
            EXPECT_EQ(EncodeUtf8(failure.message()), "match limit exceeded") << mode.name;
        }
    }
}

// The editor holds valid UTF-8; other bytes are never matched into, and never read out of bounds.
TEST(TextSearch, InvalidUtf8IsSearchedSafelyOrRefusedWithoutJit) {
    const std::string text =
        "\xFF"
        "кот\xD0 \xE2\x82 кот\xF0";
    const std::optional<SearchQuery> cats = Compile("кот", "");
    EXPECT_EQ(cats->Count(text).count, 2u);
    EXPECT_EQ(Compile("\\w+", "r")->Count(text).count, 2u);
    EXPECT_EQ(Compile("кот", "c")->Count(text).count, 2u);  // bytes are bytes
    ModeScope interpreter(kModes[1]);
    EXPECT_THROW(Compile("кот", "")->Count(text), SearchFailed);
    EXPECT_EQ(Compile("кот", "c")->Count(text).count, 2u);
}

TEST(TextSearch, ByteAndUtf16OffsetsConvert) {
    const std::string text = B("aж€😀{CR}{LF}");  // 1, 2, 3 and 4 bytes; 1, 1, 1 and 2 units
    struct Row {
        size_t byte, utf16;
    } starts[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}, {12, 7}};
    for (const Row& row : starts) {
        EXPECT_EQ(Utf16OffsetOf(text, row.byte), row.utf16) << row.byte;
        EXPECT_EQ(ByteOffsetOf(text, row.utf16), row.byte) << row.utf16;
    }
    EXPECT_EQ(ByteOffsetOf(text, 4), 6u);  // between the halves of the surrogate pair: the character's start
    EXPECT_EQ(ByteOffsetOf(text, 100), text.size());
    EXPECT_EQ(Utf16OffsetOf(text, 100), 7u);
    EXPECT_EQ(Utf16OffsetOf(text, 2), 2u);  // inside "ж": the units before it and the one it starts
    EXPECT_EQ(Utf16OffsetOf(text, text.size()), T("aж€😀{CR}{LF}").size());
}

// Against decoding: at every character start of random texts of 1- to 4-byte characters, long
// enough for the eight-bytes-at-a-time paths.
TEST(TextSearch, OffsetConversionAgreesWithDecoding) {
    const char* const characters[] = {"a", " ", "\r\n", "ж", "ё", "€", "😀", "𝄞"};
    std::mt19937 random(11);
    for (int round = 0; round < testing::FuzzCases(200); ++round) {
        std::string text;
        std::vector<size_t> starts;
        const size_t length = random() % 60;
        for (size_t i = 0; i < length; ++i) {
            const std::string_view c = characters[random() % std::size(characters)];
            for (size_t k = 0; k < c.size(); k += c == "\r\n" ? 1 : c.size()) starts.push_back(text.size() + k);
            text += c;
        }
        starts.push_back(text.size());
        for (const size_t start : starts) {
            const size_t units = DecodeUtf8(text.substr(0, start)).size();
            ASSERT_EQ(Utf16OffsetOf(text, start), units) << Shown(text) << " at byte " << start;
            ASSERT_EQ(ByteOffsetOf(text, units), start) << Shown(text) << " at unit " << units;
        }
    }
}

}  // namespace
}  // namespace vernalith
