// --diff (what -i would do, as a unified diff that `patch` applies) and --json (the reports as JSON
// objects, read back here by a small JSON reader).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "automatic/procedure_table.h"
#include "core/encoding.h"
#include "support/cli_runs.h"
#include "support/random_text.h"

namespace vernalith {
namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// A JSON value: null, a bool, a number, a string, an array or an object.
struct Json {
    // Numbers are held only as double, and objects as std::map, so keys come back sorted and the
    // order they had in the text is lost.
    std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>, std::map<std::string, Json>> value;
    // The std::get throws std::bad_variant_access if the value is not an object, and at throws
    // std::out_of_range for a missing key, so a wrong lookup fails the test rather than yielding a
    // default.
    const Json& operator[](const std::string& key) const {
        return std::get<std::map<std::string, Json>>(value).at(key);
    }
    const Json& operator[](size_t index) const { return std::get<std::vector<Json>>(value).at(index); }
    size_t size() const { return std::get<std::vector<Json>>(value).size(); }
    const std::string& str() const { return std::get<std::string>(value); }
    double number() const { return std::get<double>(value); }
    size_t keys() const { return std::get<std::map<std::string, Json>>(value).size(); }
};

// Reads one JSON text strictly (RFC 8259); throws std::runtime_error at anything else.
class JsonReader {
public:
    // Only a view is kept, so the text must outlive the reader; JsonLines passes a temporary
    // substring that lives until the end of the full expression that calls ReadWhole.
    explicit JsonReader(std::string_view text) : text_(text) {}
    // One value, then only whitespace; for {"a":1}x the object ends at offset 7 and the x makes it
    // fail with "text after the value at offset 7".
    Json ReadWhole() {
        Json value = Value();
        Space();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error(what + " at offset " + std::to_string(at_));
    }
    // These four bytes are the only whitespace JSON allows between tokens.
    void Space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    char Next() {
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_++];
    }
    // substr stops at the end of the text, so a cut-off word such as "tru" compares unequal and
    // fails.
    void Expect(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) Fail("expected " + std::string(word));
        at_ += word.size();
    }
    // Dispatches on the first byte after whitespace; any byte that starts no object, array, string
    // or literal goes to Number, which rejects what is not a digit or '-'.
    Json Value() {
        Space();
        if (at_ >= text_.size()) Fail("no value");
        switch (text_[at_]) {
            case '{': {
                ++at_;
                std::map<std::string, Json> object;
                Space();
                // The comma operator steps past '}' before the empty object is built.
                if (text_[at_] == '}') return ++at_, Json{object};
                for (;;) {
                    Space();
                    // Keys must be strings; after a trailing comma, as in {"a":1,}, this check
                    // sees '}' and fails.
                    if (text_[at_] != '"') Fail("expected a key");
                    std::string key = String();
                    Space();
                    if (Next() != ':') Fail("expected ':'");
                    // emplace reports false for a key already present, so {"a":1,"a":2} fails
                    // instead of keeping either value.
                    if (!object.emplace(key, Value()).second) Fail("key twice: " + key);
                    Space();
                    const char c = Next();
                    if (c == '}') return Json{object};
                    if (c != ',') Fail("expected ',' or '}'");
                }
            }
            case '[': {
                ++at_;
                std::vector<Json> array;
                Space();
                if (text_[at_] == ']') return ++at_, Json{array};
                for (;;) {
                    // A trailing comma, as in [1,], sends ']' to Value, which passes it on to
                    // Number, and that fails.
                    array.push_back(Value());
                    Space();
                    const char c = Next();
                    if (c == ']') return Json{array};
                    // For [1 2], after 1 the next byte is '2', so this fails.
                    if (c != ',') Fail("expected ',' or ']'");
                }
            }
            case '"':
                return Json{String()};
            // Only the first letter picks the literal; Expect then demands the whole word.
            case 't':
                return Expect("true"), Json{true};
            case 'f':
                return Expect("false"), Json{false};
            case 'n':
                return Expect("null"), Json{nullptr};
            default:
                return Json{Number()};
        }
    }
    // Raw bytes gather in plain and are decoded to UTF-16 at each escape and at the end, so
    // escaped units and raw UTF-8 join in one UTF-16 string.
    std::string String() {
        ++at_;
        std::u16string units;
        std::string plain;
        auto flush = [&] {
            units += DecodeUtf8(plain);
            plain.clear();
        };
        for (;;) {
            const char c = Next();
            if (c == '"') break;
            // A raw control byte such as a literal tab inside quotes is refused; only its escaped
            // form is allowed.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                plain += c;
                continue;
            }
            flush();
            const char e = Next();
            // The two views are parallel: the escape letter at index k gives the character at
            // index k, e.g. 'n' at index 5 gives a line feed.
            static const std::string_view simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            if (const size_t k = simple.find(e); k != std::string_view::npos) {
                units += static_cast<char16_t>(meant[k]);
            } else if (e == 'u') {
                // Exactly four hex digits are needed; near the end substr returns fewer and the
                // size check catches it.
                const std::string hex(text_.substr(at_, 4));
                if (hex.size() != 4 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    Fail("bad \\u");
                units += static_cast<char16_t>(std::stoul(hex, nullptr, 16));
                at_ += 4;
            } else {
                Fail("bad escape");
            }
        }
        flush();
        // The decoded string is encoded back to UTF-8 and must pass DecodeUtf8Strict, or the read
        // fails with "not UTF-8".
        if (!DecodeUtf8Strict(EncodeUtf8(units))) Fail("not UTF-8");
        return EncodeUtf8(units);
    }
    // Checks the sign, a first digit and the leading-zero rule, then hands the run of digits, '.',
    // 'e', 'E', '+' and '-' to std::stod; e.g. -2.5e1 gives -25.
    double Number() {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) Fail("bad number");
        // "01" is refused, while "0" and "0.5" pass because the byte after the 0 is no digit.
        if (text_[at_] == '0' && at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1]))) {
            Fail("leading zero");
        }
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                      text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
            ++at_;
        return std::stod(std::string(text_.substr(start, at_ - start)));
    }

    std::string_view text_;
    // Offset of the next unread byte; every Fail message reports it.
    size_t at_ = 0;
};

// The lines of a text ended by LF, each read as one JSON object.
std::vector<Json> JsonLines(const std::string& text) {
    std::vector<Json> objects;
    // Only lines that end in LF are read, so a last line without one would be dropped silently;
    // this check makes that case fail instead.
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        objects.push_back(JsonReader(text.substr(start, end - start)).ReadWhole());
    }
    return objects;
}

TEST(JsonReaderItself, RefusesWhatIsNoJson) {
    // Each text breaks one rule: unclosed object, trailing comma, missing comma, raw tab, leading
    // zero, text after the value, duplicate key, unknown escape.
    for (const char* bad :
         {"{", "{\"a\":1,}", "[1 2]", "\"a\tb\"", "01", "{\"a\":1}x", "{\"a\":1,\"a\":2}", "\"\\x\""}) {
        EXPECT_THROW(JsonReader(bad).ReadWhole(), std::runtime_error) << bad;
    }
    // Spaces around the value and all three literals must be accepted.
    const Json value = JsonReader(R"( {"k": [1, -2.5e1, true, null, "\u0434\"\\"]} )").ReadWhole();
    EXPECT_EQ(value["k"][1].number(), -25);
    EXPECT_EQ(value["k"][4].str(), "д\"\\");
}

TEST_F(CliInFolder, JsonGivesTheReportsCountsOnePerInput) {
    WriteFile("a.txt", "Дом и сад, дом и Сад. Кот!\r\nдом");
    WriteFile("we\"ird\\name.txt", "");
    WriteFile("tags.html", "<H1>a</h1><h2><H2><p><P>");
    // Standard input is named "-" and is given "one\n"; one object per input comes out, in the
    // order the inputs are named.
    const Result info = RunCli({"--json", "TextInfo", "a.txt", "we\"ird\\name.txt", "-"}, "one\n");
    ASSERT_EQ(info.code, 0) << info.err;
    const std::vector<Json> objects = JsonLines(info.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["input"].str(), "a.txt");
    // Exactly four keys: input, characters, charactersWithoutSpaces and words.
    EXPECT_EQ(objects[0].keys(), 4u);
    // The counts of the text report, which counts its CR LF as two characters.
    const std::string report = RunCli({"TextInfo", "a.txt"}).out;
    // 31 counts the CR and LF of "Кот!\r\nдом" as two; 25 is 31 minus only the six spaces, so the
    // line break still counts among the non-spaces.
    EXPECT_EQ(report, "всего символов 31\r\nсимволов без пробелов 25\r\nдом - 3\r\nсад - 2\r\nкот - 1\r\n");
    EXPECT_EQ(objects[0]["characters"].number(), 31);
    EXPECT_EQ(objects[0]["charactersWithoutSpaces"].number(), 25);
    const Json& words = objects[0]["words"];
    ASSERT_EQ(words.size(), 3u);
    // Words are lowercased and listed by falling count: "Дом", "дом" and "дом" make 3.
    const std::pair<const char*, int> expected[] = {{"дом", 3}, {"сад", 2}, {"кот", 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(words[i]["word"].str(), expected[i].first);
        EXPECT_EQ(words[i]["count"].number(), expected[i].second);
        EXPECT_EQ(words[i].keys(), 2u);
    }
    // An empty text: no words; names that need escaping; standard input as "-".
    EXPECT_EQ(objects[1]["input"].str(), "we\"ird\\name.txt");
    EXPECT_EQ(objects[1]["characters"].number(), 0);
    EXPECT_EQ(objects[1]["words"].size(), 0u);
    EXPECT_EQ(objects[2]["input"].str(), "-");
    EXPECT_EQ(objects[2]["words"][0]["word"].str(), "one");

    // The --set adds <P> as a fourth tag; it is reported in lowercase, and <H2> and <h2> both
    // count toward <h2>.
    const Result tags = RunCli({"--json", "--set", "CustomCountTag=<P>", "CountTags", "tags.html"});
    ASSERT_EQ(tags.code, 0) << tags.err;
    const std::vector<Json> counted = JsonLines(tags.out);
    ASSERT_EQ(counted.size(), 1u);
    const Json& list = counted[0]["tags"];
    ASSERT_EQ(list.size(), 4u);
    const std::pair<const char*, int> tagCounts[] = {{"<h1>", 1}, {"<h2>", 2}, {"<h3>", 0}, {"<p>", 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]["tag"].str(), tagCounts[i].first);
        EXPECT_EQ(list[i]["count"].number(), tagCounts[i].second);
    }

    // After other procedures, and into --output-dir as NAME.json.
    fs::create_directories("out");
    // StripHtmlTags runs first, so TextInfo on tags.html sees only "a"; a.txt holds no tags and
    // keeps its 31 characters.
    EXPECT_EQ(RunCli({"--json", "--output-dir", "out", "StripHtmlTags", "TextInfo", "tags.html", "a.txt"}).code, 0);
    EXPECT_EQ(JsonLines(FileContent("out/tags.html.json"))[0]["words"][0]["word"].str(), "a");
    EXPECT_EQ(JsonLines(FileContent("out/a.txt.json"))[0]["characters"].number(), 31);
}

// Runs `patch` on a copy of `original` with `diff` and returns the patched bytes.
std::string Patched(const fs::path& folder, const std::string& original, const std::string& diff) {
    WriteFile(folder / "patch-in", original);
    WriteFile(folder / "patch.diff", diff);
    // The -o output goes to a separate file; --fuzz=0 makes every context line match exactly;
    // --reject-file=- writes no rejects file, and all messages go to patch.log.
    const std::string command = "patch --silent --force --fuzz=0 --no-backup-if-mismatch --reject-file=- -o '" +
                                (folder / "patch-out").string() + "' '" + (folder / "patch-in").string() + "' '" +
                                (folder / "patch.diff").string() + "' > '" + (folder / "patch.log").string() + "' 2>&1";
    // A nonzero status fails the test with the log and returns an empty string.
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "patch failed: " << FileContent(folder / "patch.log");
        return {};
    }
    return FileContent(folder / "patch-out");
}

TEST_F(CliInFolder, DiffShowsWhatInPlaceWouldWrite) {
    WriteFile("d.txt", "one\ntwo  words\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven  spaces\ntwelve\n");
    const Result r = RunCli({"--diff", "RemoveExtraSpaces", "d.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Labels a/ and b/, three lines of context, the same hunks as `diff -u`.
    EXPECT_EQ(r.out,
              "--- a/d.txt\n+++ b/d.txt\n@@ -1,5 +1,5 @@\n one\n-two  words\n+two words\n three\n four\n five\n"
              "@@ -8,5 +8,5 @@\n eight\n nine\n ten\n-eleven  spaces\n+eleven spaces\n twelve\n");
    // Nothing changed: no diff, and exit status 0 all the same.
    const Result same = RunCli({"--diff", "LowerCaseAll", "d.txt"});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, "");
    // Several inputs one after another; into --output-dir as NAME.diff; a report is refused.
    WriteFile("e.txt", "e  e\n");
    // The diffs of the inputs follow one another in the order named; a one-line file gets "@@ -1
    // +1 @@", with the count of 1 left out as diff -u does.
    EXPECT_EQ(RunCli({"--diff", "RemoveExtraSpaces", "e.txt", "d.txt"}).out,
              "--- a/e.txt\n+++ b/e.txt\n@@ -1 +1 @@\n-e  e\n+e e\n" + r.out);
    fs::create_directories("out");
    EXPECT_EQ(RunCli({"--diff", "--output-dir", "out", "RemoveExtraSpaces", "e.txt"}).code, 0);
    EXPECT_EQ(FileContent("out/e.txt.diff"), "--- a/e.txt\n+++ b/e.txt\n@@ -1 +1 @@\n-e  e\n+e e\n");
    const Result report = RunCli({"--diff", "CountTags", "e.txt"});
    // Asking for a diff of a report is a usage error with status 2.
    EXPECT_EQ(report.code, 2);
    EXPECT_EQ(report.err,
              "vernalith-cli: --diff shows what the procedures change in a text, and CountTags is a report, which "
              "changes none (vernalith-cli --help shows the usage)\n");
}

// For every procedure and the chain, on random texts with every kind of line break, in UTF-8 (with
// and without a mark) and in cp1251: `patch` applied to the input with the diff gives exactly the
// bytes -i writes.
TEST_F(CliInFolder, DiffRoundTripsThroughPatchForEveryProcedure) {
    if (std::system("patch --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no patch program";
    // A fixed seed makes the random texts the same on every run.
    std::mt19937 rng(21);
    // Besides every line-break kind and doubled spaces, the pieces include "+", "-", "@@" and a
    // backslash, which look like diff syntax at the start of a line.
    static constexpr std::u16string_view pieces[] = {
        u"Слово", u" ",    u"  ", u"кот", u"Ёж",       u"a",           u".",   u"!!", u"<b>", u"</b>",
        u"-",     u"\r\n", u"\n", u"\r",  u"\r\n\r\n", u"(см. рис 2)", u"т.д", u"+",  u"@@",  u"\\"};
    // The chain is named "automatic"; reports are left out because --diff refuses them.
    std::vector<std::string> steps = {"automatic"};
    for (const ProcedureRow& row : ProcedureTable()) {
        if (!row.report) steps.emplace_back(row.name);
    }
    int changed = 0;
    for (int round = 0; round < testing::FuzzCases(3); ++round) {
        const std::u16string text = testing::RandomPieces(rng, 50, pieces);
        // Three byte forms of one text: UTF-8, UTF-8 after the EF BB BF mark, and cp1251 with "я"
        // added.
        const std::string forms[] = {EncodeUtf8(text), "\xEF\xBB\xBF" + EncodeUtf8(text), EncodeCp1251(text + u"я")};
        for (const std::string& original : forms) {
            for (const std::string& step : steps) {
                SCOPED_TRACE(step + " on " + original);
                WriteFile("input.txt", original);
                // Both runs get seed 3, so the same arguments reach --diff and -i.
                const Result diff = RunCli({"--diff", "--seed", "3", step, "input.txt"});
                ASSERT_EQ(diff.code, 0) << diff.err;
                // The -i run comes second because it rewrites input.txt, and the diff must be
                // taken against the original bytes.
                const Result inPlace = RunCli({"-i", "--seed", "3", step, "input.txt"});
                ASSERT_EQ(inPlace.code, 0) << inPlace.err;
                const std::string written = FileContent("input.txt");
                changed += written != original;
                // An empty diff must mean -i left the bytes as they were, and the other way round.
                EXPECT_EQ(diff.out.empty(), written == original);
                if (!diff.out.empty()) {
                    EXPECT_TRUE(diff.out.starts_with("--- a/input.txt\n+++ b/input.txt\n@@ ")) << diff.out;
                    // Applying the diff to the original must give exactly the bytes -i wrote, mark
                    // and line breaks included.
                    EXPECT_EQ(Patched(dir_, original, diff.out), written);
                }
            }
        }
    }
    // Over 30 runs must have changed the file, so the round trip is really exercised.
    EXPECT_GT(changed, 30);  // the texts give the procedures something to do
}

}  // namespace
}  // namespace vernalith
