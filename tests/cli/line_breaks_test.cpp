// The line breaks of the result: the input's own by default, whatever the procedures did with the
// editor's CR LF.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "automatic/procedure_table.h"
#include "core/encoding.h"
#include "support/cli_runs.h"
#include "support/random_text.h"

namespace vernalith {
namespace {

using namespace cli_test;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST(LineBreaks, TheResultHasTheInputsFirstLineBreak) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string out;
    } cases[] = {
        {"LF", {"RemoveExtraSpaces"}, "a  b\nc\n", "a b\nc\n"},
        {"CR LF", {"RemoveExtraSpaces"}, "a  b\r\nc\r\n", "a b\r\nc\r\n"},
        {"lone CR", {"RemoveExtraSpaces"}, "a  b\rc\r", "a b\rc\r"},
        {"none: LF", {"RemoveEmptyLines"}, "a  b", "a  b\n"},
        // The first break decides for all of them.
        {"mixed, CR LF first", {"RemoveExtraSpaces"}, "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"mixed, LF first", {"RemoveExtraSpaces"}, "a\nb\r\nc\rd", "a\nb\nc\nd"},
        {"mixed, CR first", {"RemoveExtraSpaces"}, "a\rb\r\nc\nd", "a\rb\rc\rd"},
        // The line procedures end every line with CR LF: written as the input's break.
        {"sorted LF", {"SortLines"}, "b\na\n", "a\nb\n"},
        {"sorted CR", {"SortLines"}, "b\ra", "a\rb\r"},
        {"prefix, no break", {"--set", "LinePrefix=-", "AddLinePrefixSuffix"}, "a", "-a.\n"},
        // Reports too.
        {"report LF", {"CountTags"}, "<h1>\n", "<h1> - 1\n<h2> - 0\n<h3> - 0\n<h4> - 0\n"},
        {"report CR", {"CountTags"}, "<h1>\r", "<h1> - 1\r<h2> - 0\r<h3> - 0\r<h4> - 0\r"},
        // --eol says otherwise.
        {"--eol crlf", {"--eol", "crlf", "RemoveExtraSpaces"}, "a  b\nc\rd", "a b\r\nc\r\nd"},
        {"--eol lf", {"--eol", "lf", "RemoveExtraSpaces"}, "a  b\r\nc\rd", "a b\nc\nd"},
        {"--eol auto", {"--eol", "crlf", "--eol=AUTO", "RemoveExtraSpaces"}, "a\rb\n", "a\rb\r"},
        // With --raw-text the procedures get the text as it is; only the CR LF of the line procedures
        // follows the input (or --eol lf), and --eol crlf leaves the result as it is.
        {"raw, sorted LF", {"--raw-text", "SortLines"}, "b\na", "a\nb\n"},
        {"raw, sorted CR", {"--raw-text", "SortLines"}, "b\ra\r", "a\rb\r"},
        {"raw, sorted CR LF", {"--raw-text", "SortLines"}, "b\r\na", "a\r\nb\r\n"},
        {"raw keeps lone breaks", {"--raw-text", "RemoveExtraSpaces"}, "a\n  b\r  c", "a\nb\r c"},
        {"raw --eol crlf", {"--raw-text", "--eol", "crlf", "SortLines"}, "b\na", "a\r\nb\r\n"},
        {"raw --eol lf", {"--raw-text", "--eol", "lf", "SortLines"}, "b\r\na", "a\nb\n"},
        // In UTF-16 and in cp1251 alike.
        {"UTF-16 LF",
         {"--out-encoding", "utf-16le", "RemoveExtraSpaces"},
         std::string("\xFF\xFE"
                     "a\0\n\0b\0",
                     8),
         std::string("a\0\n\0b\0", 6)},
        {"UTF-16 CR LF", {"RemoveExtraSpaces"}, std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), "a\r\nb"},
        {"cp1251 CR", {"--out-encoding", "cp1251", "RemoveExtraSpaces"}, "\xDF\r\xDF", "\xDF\r\xDF"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, c.input);
        EXPECT_EQ(r.code, 0) << c.name << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

// The split puts a line feed after each heading: through the editor's model it becomes the input's
// break like any other; with --raw-text it stays a line feed beside the input's own lone CRs.
TEST(LineBreaks, SplitIntoArticlesKeepsItsOwnLineFeedsOnlyWithRawText) {
    const std::vector<std::string> split = {"--set", "ArticleMinChars=40", "--set", "ArticleMaxChars=40",
                                            "SplitIntoArticles"};
    const std::string input = "Заголовок\nАбзац один.\nАбзац два.\nАбзац три. Ещё.Конец";
    std::vector<std::string> raw = split;
    raw.insert(raw.begin(), "--raw-text");
    EXPECT_EQ(RunCli(split, input).out,
              "<h1>Заголовок</h1>\nЗаголовок\nАбзац один.\n\n<h1>Абзац два</h1>\nАбзац два.\nАбзац три. Ещё.\n"
              "<h1>Конец</h1>\nКонец");
    EXPECT_EQ(RunCli(raw, Replaced(input, "\n", "\r")).out,
              "<h1>Заголовок</h1>\nЗаголовок\rАбзац один.\r<h1>Абзац два</h1>\nАбзац два.\rАбзац три. Ещё.\n"
              "<h1>Конец</h1>\nКонец");
}

// The procedures see the editor's CR LF whatever the input's breaks: an input with LF or lone CR
// breaks gives the result of the same input with CR LF, written with its own break.
TEST(LineBreaks, EveryProcedureGivesTheSameTextWhateverTheInputsBreaks) {
    std::mt19937 rng(26);
    static constexpr std::u16string_view pieces[] = {u"слово", u" ", u"  ",   u"Кот",  u"a",           u".",  u"!!",
                                                     u"<p>",   u"-", u"\r\n", u"\r\n", u"(см. рис 1)", u"т.д"};
    for (int round = 0; round < testing::FuzzCases(6); ++round) {
        const std::string crlf = EncodeUtf8(u"Начало\r\n" + testing::RandomPieces(rng, 60, pieces));
        const std::string lf = Replaced(crlf, "\r\n", "\n"), cr = Replaced(crlf, "\r\n", "\r");
        std::vector<std::string> steps = {"automatic"};
        for (const ProcedureRow& row : ProcedureTable()) steps.emplace_back(row.name);
        for (const std::string& step : steps) {
            SCOPED_TRACE(step + " on " + crlf);
            const std::vector<std::string> args = {"--seed", "7", step};
            const Result withCrLf = RunCli(args, crlf);
            ASSERT_EQ(withCrLf.code, 0) << withCrLf.err;
            EXPECT_EQ(RunCli(args, lf).out, Replaced(withCrLf.out, "\r\n", "\n"));
            EXPECT_EQ(RunCli(args, cr).out, Replaced(withCrLf.out, "\r\n", "\r"));
        }
    }
}

}  // namespace
}  // namespace vernalith
