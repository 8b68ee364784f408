// How the command line is read: which words are procedures and which are inputs, the options' forms,
// and the settings given on it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/encoding.h"
#include "settings/settings_table.h"
#include "support/cli_runs.h"

namespace vernalith {
namespace {

using namespace cli_test;

// The procedures of parsed options by name ("automatic" for the chain).
std::vector<std::string> ProcedureNames(const Options& options) {
    std::vector<std::string> names;
    for (const ProcedureRow* row : options.procedures) names.emplace_back(row ? row->name : "automatic");
    return names;
}

class Arguments : public CliInFolder {
protected:
    void SetUp() override {
        CliInFolder::SetUp();
        WriteFile("notes.txt", "a  b\n");
        WriteFile("RemoveEmptyLines", "c  d\n");  // a file named as a procedure
    }
};

TEST_F(Arguments, ProceduresComeFirstAndTheFirstOtherWordStartsTheInputs) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> procedures;  // empty: refused as bad usage before anything runs
        std::vector<std::string> inputs;
        int code;
        std::string out;  // what standard input "x  y" and the files give
        std::string err;
    } cases[] = {
        {{"RemoveExtraSpaces", "notes.txt"}, {"RemoveExtraSpaces"}, {"notes.txt"}, 0, "a b\n", ""},
        // Names in any letter case, captions exactly, automatic in any letter case.
        {{"removeextraspaces", "LOWERCASEALL", "notes.txt"},
         {"RemoveExtraSpaces", "LowerCaseAll"},
         {"notes.txt"},
         0,
         "a b\n",
         ""},
        {{"удаление лишних пробелов", "notes.txt"}, {"RemoveExtraSpaces"}, {"notes.txt"}, 0, "a b\n", ""},
        {{"--set", "ProcedureChain=удаление лишних пробелов", "LowerCaseAll", "AUTOMATIC"},
         {"LowerCaseAll", "automatic"},
         {},
         0,
         "x y",
         ""},
        // A word that names a procedure is one while the procedures last, even when a file has its name;
        // after the first input, or after --, it is an input.
        {{"RemoveExtraSpaces", "RemoveEmptyLines"}, {"RemoveExtraSpaces", "RemoveEmptyLines"}, {}, 0, "x y\n", ""},
        {{"RemoveExtraSpaces", "--", "RemoveEmptyLines"}, {"RemoveExtraSpaces"}, {"RemoveEmptyLines"}, 0, "c d\n", ""},
        {{"RemoveExtraSpaces", "notes.txt", "RemoveEmptyLines"},
         {"RemoveExtraSpaces"},
         {"notes.txt", "RemoveEmptyLines"},
         0,
         "a b\nc d\n",
         ""},
        // Options go anywhere before --, in every form.
        {{"RemoveExtraSpaces", "notes.txt", "--eol=crlf"}, {"RemoveExtraSpaces"}, {"notes.txt"}, 0, "a b\r\n", ""},
        {{"RemoveExtraSpaces", "--", "-", "--eol=crlf"},
         {"RemoveExtraSpaces"},
         {"-", "--eol=crlf"},
         1,
         "x y",
         "vernalith-cli: cannot read '--eol=crlf': No such file or directory\n"},
        // A missing input is an input that cannot be read; the message names what it may have been meant as.
        {{"RemoveExtraSpaces", "missing.txt"},
         {"RemoveExtraSpaces"},
         {"missing.txt"},
         1,
         "",
         "vernalith-cli: cannot read 'missing.txt': No such file or directory\n"},
        {{"RemoveExtraSpaces", "notes.txt", "LowerCaseAll"},
         {"RemoveExtraSpaces"},
         {"notes.txt", "LowerCaseAll"},
         1,
         "a b\n",
         "vernalith-cli: cannot read 'LowerCaseAll': No such file or directory (the procedures come before the "
         "inputs)\n"},
        {{"RemoveExtraSpaces", "--", "RemoveEmptyLine"},
         {"RemoveExtraSpaces"},
         {"RemoveEmptyLine"},
         1,
         "",
         "vernalith-cli: cannot read 'RemoveEmptyLine': No such file or directory (did you mean the procedure "
         "RemoveEmptyLines?)\n"},
        // No procedure first: a near name is a typo, anything else an input with no procedure before it.
        {{"RemoveExtraSpacs", "notes.txt"},
         {},
         {},
         2,
         "",
         "vernalith-cli: unknown procedure: RemoveExtraSpacs (did you mean RemoveExtraSpaces?) (vernalith-cli "
         "--help shows the usage)\n"},
        {{"notes.txt"},
         {},
         {},
         2,
         "",
         "vernalith-cli: no procedure given before the input 'notes.txt' (the procedures come first; --list shows "
         "them) (vernalith-cli --help shows the usage)\n"},
        {{"Sort", "notes.txt"},
         {},
         {},
         2,
         "",
         "vernalith-cli: no procedure given before the input 'Sort' (the procedures come first; --list shows "
         "them) (vernalith-cli --help shows the usage)\n"},
        {{"--", "RemoveExtraSpaces"},
         {},
         {},
         2,
         "",
         "vernalith-cli: no procedure given before the input 'RemoveExtraSpaces' (the procedures come first; "
         "--list shows them) (vernalith-cli --help shows the usage)\n"},
        {{},
         {},
         {},
         2,
         "",
         "vernalith-cli: no procedure given (--list shows them) (vernalith-cli --help shows the usage)\n"},
        {{"--outptu", "x", "RemoveExtraSpaces"},
         {},
         {},
         2,
         "",
         "vernalith-cli: unknown option: --outptu (did you mean --output?) (vernalith-cli --help shows the usage)\n"},
        {{"-qx", "RemoveExtraSpaces"},
         {},
         {},
         2,
         "",
         "vernalith-cli: unknown option: -qx (vernalith-cli --help shows the usage)\n"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        if (!c.procedures.empty()) {
            const Options options = ParseOptions(c.args);
            EXPECT_EQ(ProcedureNames(options), c.procedures);
            EXPECT_EQ(options.inputPaths, c.inputs);
        } else {
            EXPECT_THROW(ParseOptions(c.args), UsageError);
        }
        const Result r = RunCli(c.args, "x  y");
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Arguments, ShortOptionsTakeTheirValueAttachedAndLongOnesAfterAnEqualsSign) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-oout.txt", "RemoveExtraSpaces", "notes.txt"},
          std::vector<std::string>{"--output=out.txt", "RemoveExtraSpaces", "notes.txt"},
          std::vector<std::string>{"RemoveExtraSpaces", "-o", "out.txt", "notes.txt"},
          std::vector<std::string>{"-j1", "-q", "RemoveExtraSpaces", "notes.txt", "--output", "out.txt"}}) {
        std::filesystem::remove("out.txt");
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 0) << args[0] << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(FileContent("out.txt"), "a b\n") << args[0];
    }
    // -i takes its suffix only attached: the next word is a procedure or an input again.
    EXPECT_EQ(ParseOptions({"-i", "RemoveExtraSpaces", "notes.txt"}).inPlaceSuffix, "");
    EXPECT_EQ(ParseOptions({"-i.orig", "RemoveExtraSpaces", "notes.txt"}).inPlaceSuffix, ".orig");
    EXPECT_EQ(ParseOptions({"--in-place=~", "RemoveExtraSpaces", "notes.txt"}).inPlaceSuffix, "~");
    EXPECT_EQ(ParseOptions({"-j", "3", "RemoveExtraSpaces"}).jobs, 3u);
    EXPECT_EQ(ParseOptions({"-j12", "RemoveExtraSpaces"}).jobs, 12u);
    for (const char* jobs : {"0", "x", "1025", "-1"}) {
        EXPECT_THROW(ParseOptions({"-j", jobs, "RemoveExtraSpaces"}), UsageError) << jobs;
    }
}

TEST(SettingsOnTheCommandLine, SetReadsTheEscapesTheListingWrites) {
    const struct {
        const char* written;
        std::u16string value;
    } cases[] = {
        {"\\t", u"\t"},          {"a\\r\\nb", u"a\r\nb"}, {"\\\\t", u"\\t"},
        {"C:\\dir", u"C:\\dir"}, {"end\\", u"end\\"},     {"\\\\\\n", u"\\\n"},
        {"<li>", u"<li>"},       {"\\x41", u"\\x41"},     {"слово\\t", u"слово\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeSettingValue(c.written), c.value) << c.written;
    }
    // In a run: a tab before each line.
    EXPECT_EQ(RunCli({"--set", "LinePrefix=\\t", "--set", "LineSuffix=", "AddLinePrefixSuffix"}, "a\nb\n").out,
              "\ta\n\tb\n");
    // What --list-settings shows, given back to --set, is the default again, for every setting.
    const std::string listing = RunCli({"--list-settings"}).out;
    size_t start = 0;
    for (const SettingInfo& info : SettingsTable()) {
        const size_t end = listing.find('\n', start);
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        const std::string name = line.substr(0, line.find('\t'));
        ASSERT_EQ(name, info.name);
        const Options options = ParseOptions({"--set", name + "=" + line.substr(line.find('\t') + 1), "LowerCaseAll"});
        ASSERT_EQ(options.assignments.size(), 1u);
        EXPECT_EQ(options.assignments[0].value, SettingDefault(info.id)) << name;
    }
}

TEST_F(Arguments, NumberSettingsAreRefusedAtOnceNamingTheSetting) {
    const struct {
        std::vector<std::string> args;
        std::string err;  // empty: accepted
    } cases[] = {
        {{"--set", "ArticleMinChars=abc"}, "ArticleMinChars: 'abc' is not a whole number"},
        {{"--set", "ArticleMaxChars=12.5"}, "ArticleMaxChars: '12.5' is not a whole number"},
        {{"--set", "HeadingLength="}, "HeadingLength: '' is not a whole number"},
        {{"--set", "HeadingLength=99999999999"}, "HeadingLength: '99999999999' is not a whole number"},
        {{"--set", "typographyquotes=yes"}, "TypographyQuotes: 'yes' is not 0 or 1"},
        {{"--set", "TypographyShortWordLength=11"},
         "TypographyShortWordLength: '11' is not a whole number from 0 to 10"},
        {{"--set-file", "ArticleMinChars=many.txt"}, "ArticleMinChars: 'many' is not a whole number (in 'many.txt')"},
        // As the procedures read a number: leading spaces, a sign, hexadecimal.
        {{"--set", "ArticleMinChars= 1200"}, ""},
        {{"--set", "ArticleMinChars=$4B0"}, ""},
        {{"--set", "HeadingLength=-3"}, ""},
        {{"--set", "LinePrefix=abc"}, ""},
        {{"--set", "HeadingLevel=abc"}, ""},  // the window's, which changes nothing here
    };
    WriteFile("many.txt", "many");
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The input does not exist: a refused setting is found before any input is read.
        args.insert(args.end(), {"LowerCaseAll", "no-such-input"});
        const Result r = RunCli(args);
        if (c.err.empty()) {
            EXPECT_EQ(r.code, 1) << c.args[1] << r.err;
            EXPECT_EQ(r.err, "vernalith-cli: cannot read 'no-such-input': No such file or directory\n");
        } else {
            EXPECT_EQ(r.code, 2) << c.args[1];
            EXPECT_EQ(r.err, "vernalith-cli: " + c.err + " (vernalith-cli --help shows the usage)\n");
        }
    }
}

TEST(SettingsOnTheCommandLine, UnknownSettingsGetANearNameOrThePlaceToLook) {
    const struct {
        const char* assignment;
        std::string err;
    } cases[] = {
        {"LinePrefx=1", "unknown setting: LinePrefx (did you mean LinePrefix?)"},
        {"articleminchar=1", "unknown setting: articleminchar (did you mean ArticleMinChars?)"},
        {"Colour=red", "unknown setting: Colour (--list-settings shows them)"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli({"--set", c.assignment, "LowerCaseAll"}, "x");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "vernalith-cli: " + c.err + " (vernalith-cli --help shows the usage)\n");
    }
    // Names in any letter case.
    EXPECT_EQ(RunCli({"--set", "lineprefix=-", "--set", "LINESUFFIX=", "AddLinePrefixSuffix"}, "a").out, "-a\n");
}

TEST_F(Arguments, ChainEntriesThatNameNoProcedureAreNamedWithTheirLine) {
    WriteFile("chain.txt",
              "удаление лишних пробелов\r\nno such entry\r\nопустить регистр \r\nRemoveEmptyLines\r\n"
              "опустить регистр\r\n");
    const Result r = RunCli({"--chain-file", "chain.txt", "automatic"}, "A  B");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "a b");  // the entries that name a procedure ran, the others nothing
    EXPECT_EQ(r.err,
              "vernalith-cli: 'chain.txt' line 2: 'no such entry' names no procedure of the list, so it runs nothing\n"
              "vernalith-cli: 'chain.txt' line 3: 'опустить регистр ' names no procedure of the list, so it runs "
              "nothing (did you mean опустить регистр?)\n"
              "vernalith-cli: 'chain.txt' line 4: 'RemoveEmptyLines' names no procedure of the list, so it runs "
              "nothing\n");
    // The chain of --set, too; nothing is said when the chain does not run, or with --quiet.
    EXPECT_EQ(RunCli({"--set", "ProcedureChain=опустить регистр\\nудаление пробелов", "automatic"}, "A").err,
              "vernalith-cli: --set ProcedureChain line 2: 'удаление пробелов' names no procedure of the list, so it "
              "runs nothing\n");
    EXPECT_EQ(RunCli({"--chain-file", "chain.txt", "LowerCaseAll"}, "A").err, "");
    EXPECT_EQ(RunCli({"--quiet", "--chain-file", "chain.txt", "automatic"}, "A").err, "");
}

}  // namespace
}  // namespace vernalith
