#include "cli/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "automatic/procedure_table.h"
#include "core/editor_text.h"
#include "core/encoding.h"
#include "core/files.h"
#include "settings/settings_files.h"
#include "settings/settings_table.h"
#include "support/cli_runs.h"
#include "support/other_user.h"

namespace vernalith {
namespace {

using namespace cli_test;

TEST(CommandLine, RemovesExtraSpacesByNameAndByCaption) {
    const std::string input = "   Это  текст ,  в котором  много пробелов .";
    EXPECT_EQ(RunCli({"RemoveExtraSpaces"}, input).out, "Это текст, в котором много пробелов.");
    EXPECT_EQ(RunCli({"удаление лишних пробелов"}, input).out, "Это текст, в котором много пробелов.");
}

TEST(CommandLine, ProceduresRunInOrderThroughTheEditorModel) {
    // Lone LF and CR become CR LF on the way in; RemoveEmptyLines ends every line with CR LF, and the
    // editor shows the final break as an empty last line, which reads back as the same text. The result
    // is written with the input's first break (LF here), or as --eol says.
    const Result r = RunCli({"--eol", "crlf", "RemoveExtraSpaces", "RemoveEmptyLines"}, "a  b\n\n  \rc");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "a b\r\nc\r\n");
    EXPECT_EQ(RunCli({"RemoveExtraSpaces", "RemoveEmptyLines"}, "a  b\n\n  \rc").out, "a b\nc\n");
    EXPECT_EQ(RunCli({"--eol", "lf", "RemoveEmptyLines"}, "a\r\n\r\nb").out, "a\nb\n");
    EXPECT_EQ(RunCli({"--raw-text", "RemoveExtraSpaces"}, "a\n  b\r  c").out, "a\nb\r c");
}

TEST(CommandLine, Encodings) {
    EXPECT_EQ(RunCli({"RemoveExtraSpaces"}, "\xDD\xF2\xEE  \xF2\xE5\xEA\xF1\xF2").out, "Это текст");  // cp1251 input
    EXPECT_EQ(RunCli({"--out-encoding", "cp1251", "RemoveExtraSpaces"}, "Это  текст").out,
              "\xDD\xF2\xEE \xF2\xE5\xEA\xF1\xF2");
    EXPECT_EQ(RunCli({"--in-encoding", "utf-16le", "RemoveExtraSpaces"}, std::string("a\0 \0 \0b\0", 8)).out, "a b");
    EXPECT_EQ(RunCli({"--out-encoding", "utf-16le", "RemoveExtraSpaces"}, "Я").out, std::string("\x2F\x04", 2));
    EXPECT_EQ(RunCli({"RemoveExtraSpaces"}, "\xEF\xBB\xBFx  y").out, "x y");  // the mark is not part of the text
}

TEST(CommandLine, CapitalizesSentences) {
    const Result r = RunCli({"CapitalizeSentences"}, "это первое. это второе! а это? нет\r\nновая строка");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Это первое. Это второе! А это? Нет\r\nНовая строка");
}

TEST(CommandLine, ListProceduresTakeTheirListsFromSet) {
    EXPECT_EQ(RunCli({"--set", "ReplaceList=кот=>пёс", "--set", "ReplaceSeparator==>", "замена указанных символов"},
                     "кот и кот, Кот")
                  .out,
              "пёс и пёс, Кот");
    EXPECT_EQ(RunCli({"--set", "RemoveList=и\nМ", "RemoveListedCharacters"}, "Привет, мир!").out, "Првет, р!");
    // The default lists: "Memo1" is removed; "Memo2" has no separator and is passed over.
    EXPECT_EQ(RunCli({"RemoveListedCharacters", "ReplaceListedCharacters"}, "a memo1 Memo2 b").out, "a  Memo2 b");
}

TEST(CommandLine, BadUsageExitsWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"NoSuchProcedure"},
        {"--set", "NoSuchSetting=1", "RemoveExtraSpaces"},
        {"--set", "LinePrefix", "RemoveExtraSpaces"},
        {"--in-encoding", "koi8", "RemoveExtraSpaces"},
        {"--eol", "cr", "RemoveExtraSpaces"},
        {"--bogus", "RemoveExtraSpaces"},
        {"--set", "ArticleMinChars=many", "RemoveExtraSpaces"},
        {"--diff", "TextInfo"},
        {"--json", "RemoveExtraSpaces"},
        {"-i", "RemoveExtraSpaces"},
        {"-j", "0", "RemoveExtraSpaces"},
        {"RemoveExtraSpaces", "-", "-"},
    };
    for (const auto& args : bad) {
        const Result r = RunCli(args, "x");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, ReportsFollowTheLineBreaksOfTheResult) {
    // The tag count message as the box shows it, its lines (ended by LF CR there) ended by the input's
    // line break, or the one of --eol.
    EXPECT_EQ(RunCli({"CountTags"}, "<H1>a</h1>\r\n<h2><h4>").out, "<h1> - 1\r\n<h2> - 1\r\n<h3> - 0\r\n<h4> - 1\r\n");
    EXPECT_EQ(RunCli({"CountTags"}, "<H1>a</h1>\n<h2><h4>").out, "<h1> - 1\n<h2> - 1\n<h3> - 0\n<h4> - 1\n");
    EXPECT_EQ(RunCli({"--eol", "crlf", "CountTags"}, "<H1>a</h1>\n<h2><h4>").out,
              "<h1> - 1\r\n<h2> - 1\r\n<h3> - 0\r\n<h4> - 1\r\n");
    EXPECT_EQ(RunCli({"--raw-text", "CountTags"}, "<h2>").out, "<h1> - 0\n\r<h2> - 1\n\r<h3> - 0\n\r<h4> - 0\n\r");
    EXPECT_EQ(RunCli({"--set", "CustomCountTag=P", "CountTags"}, "Pp p").out, "<h1> - 0\n<h2> - 0\n<h3> - 0\np - 3\n");
    // Text information: the labels, then the word list, one a line. The procedure counts the input's
    // lone LF as the editor's CR LF, two characters, whatever breaks the report is written with.
    EXPECT_EQ(RunCli({"TextInfo"}, "дом и сад\nдом").out,
              "всего символов 14\nсимволов без пробелов 12\nдом - 2\nсад - 1\n");
    EXPECT_EQ(RunCli({"--eol", "crlf", "TextInfo"}, "дом и сад\nдом").out,
              "всего символов 14\r\nсимволов без пробелов 12\r\nдом - 2\r\nсад - 1\r\n");
    const Result empty = RunCli({"TextInfo"}, "");
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "Поле для ввода текста пустое, пожалуйста вставьте текст.\n");
}

TEST(CommandLine, ListNamesEveryProcedureWithItsCaption) {
    const Result r = RunCli({"--list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("RemoveExtraSpaces\tудаление лишних пробелов\n"), std::string::npos);
    EXPECT_NE(r.out.find("RemoveEmptyLines\tудаление пустых строк\n"), std::string::npos);
}

TEST(CommandLine, MarkupProcedures) {
    EXPECT_EQ(RunCli({"StripHtmlTags"}, "a<b>c</b>d").out, "acd");
    EXPECT_EQ(RunCli({"удаление html тегов"}, "<p>Текст</p>").out, "Текст");
    EXPECT_EQ(RunCli({"простановка тегов абзацев <p></p>"}, "a\r\n\r\nb").out, "<p>a</p>\r\n\r\n<p>b</p>\r\n");
}

TEST(CommandLine, SplitIntoArticlesWithFixedLengthsIsExact) {
    // --raw-text keeps the line feeds the split puts in; the editor model would turn them into CR LF.
    const Result r =
        RunCli({"--raw-text", "--set", "ArticleMinChars=40", "--set", "ArticleMaxChars=40", "SplitIntoArticles"},
               "Заголовок\r\nАбзац один.\r\nАбзац два.\r\nАбзац три. Ещё.Конец");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "<h1>Заголовок</h1>\nЗаголовок\r\nАбзац один.\r\n\n<h1>Абзац два</h1>\nАбзац два.\r\n"
              "Абзац три. Ещё.\n<h1>Конец</h1>\nКонец");
}

TEST(CommandLine, SplitIntoArticlesRepeatsWithTheSameSeed) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "Предложение номер " + std::to_string(i) + " о разбивке текста.\r\n";
    auto split = [&](const char* seed) {
        return RunCli({"--seed", seed, "--set", "ArticleMinChars=300", "--set", "ArticleMaxChars=900",
                       "авторазбивка статей (простановка тегов заголовка)"},
                      text)
            .out;
    };
    const std::string first = split("5");
    EXPECT_EQ(split("5"), first);
    EXPECT_NE(split("6"), first);
    size_t headings = 0;
    for (size_t at = first.find("<h1>"); at != std::string::npos; at = first.find("<h1>", at + 1)) ++headings;
    EXPECT_GT(headings, 15u);
}

TEST(CommandLine, SplitSettingsThatAreNotWholeNumbersFail) {
    // Refused as bad usage before the input is read (the input here would fail to be read).
    const Result r = RunCli({"--set", "ArticleMaxChars=17OO", "SplitIntoArticles", "no-such-input"}, "Текст");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "vernalith-cli: ArticleMaxChars: '17OO' is not a whole number (vernalith-cli --help shows the usage)\n");
    EXPECT_TRUE(r.out.empty());
    // A whole number the split cannot work with fails the procedure.
    const Result bad = RunCli({"--set", "ArticleMinChars=0", "SplitIntoArticles"}, "Текст");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("ArticleMinChars"), std::string::npos);
}

// The replacement policy, with unnamed temporary files and, as on file systems that have none, with
// named ones.
class CliReplacement : public CliFiles, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CliFiles::SetUp();
        AllowUnnamedTemporaryFiles(GetParam());
    }
    void TearDown() override {
        AllowUnnamedTemporaryFiles(true);
        CliFiles::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, CliReplacement, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(CliReplacement, ResultReplacesTheFileOnlyWhenWrittenWhole) {
    WriteFile(Path("in.txt"), "a  b");
    WriteFile(Path("out.txt"), "old");
    ::chmod(Path("out.txt").c_str(), 0640);
    // The name the tool once used for its temporary file is left alone, even as a link to another file.
    WriteFile(Path("victim.txt"), "keep");
    std::filesystem::create_symlink("victim.txt", Path("out.txt.part"));

    const Result r = RunCli({"-o", Path("out.txt"), "RemoveExtraSpaces", Path("in.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FileContent(Path("out.txt")), "a b");
    EXPECT_EQ(std::filesystem::status(Path("out.txt")).permissions(), static_cast<std::filesystem::perms>(0640));
    EXPECT_EQ(FileContent(Path("victim.txt")), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("out.txt.part")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "out.txt", "out.txt.part", "victim.txt"}));

    // A procedure that fails leaves the old file and no temporary file behind.
    const Result failed = RunCli({"--set", "ArticleMinChars=0", "-o", Path("out.txt"), "SplitIntoArticles"}, "x");
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(FileContent(Path("out.txt")), "a b");
    EXPECT_EQ(Names().size(), 4u);

    // The input may be the output; "-o -" is standard output.
    EXPECT_EQ(RunCli({"-o", Path("in.txt"), "RemoveExtraSpaces", Path("in.txt")}).code, 0);
    EXPECT_EQ(FileContent(Path("in.txt")), "a b");
    EXPECT_EQ(RunCli({"-o", "-", "RemoveExtraSpaces"}, "x  y").out, "x y");
}

TEST_P(CliReplacement, StoppedBySignalLeavesNoTemporaryFile) {
    // Stopped while the result is being written: by a signal it can handle, and by one it cannot.
    for (const int signal : {SIGTERM, SIGKILL}) {
        WriteFile(Path("out.txt"), "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileReplacement file(Path("out.txt"), OtherTargets::WriteStraight);
            file.Write("partial");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(FileContent(Path("out.txt")), "old");
        std::vector<std::string> names = Names();
        if (signal == SIGKILL && !GetParam()) {
            // A named temporary file outlives a run killed outright; the next write in the folder
            // removes it once it is stale (below).
            ASSERT_EQ(names.size(), 2u);
            EXPECT_TRUE(names[0].starts_with(".vernalith-")) << names[0];
            std::filesystem::remove(Path(names[0]));
            names = Names();
        }
        EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
    }
}

TEST_P(CliReplacement, SymbolicLinkStaysAndItsFileIsReplaced) {
    std::filesystem::create_directories(Path("real"));
    WriteFile(Path("real/target.txt"), "old");
    std::filesystem::create_symlink("real/target.txt", Path("link.txt"));
    const Result r = RunCli({"-o", Path("link.txt"), "RemoveExtraSpaces"}, "a  b");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));
    EXPECT_EQ(FileContent(Path("real/target.txt")), "a b");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real"}));
}

TEST_P(CliReplacement, ReadOnlyFileIsTreatedAsTheShellTreatsIt) {
    WriteFile(Path("ro.txt"), "old");
    ::chmod(Path("ro.txt").c_str(), 0444);
    if (::geteuid() == 0) {  // root may write any file: it is replaced and stays read-only
        const Result r = RunCli({"-o", Path("ro.txt"), "RemoveExtraSpaces"}, "a  b");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(FileContent(Path("ro.txt")), "a b");
        WriteFile(Path("ro.txt"), "old");
    }
    // Anyone else is refused, though the folder would let the file be replaced.
    testing::GiveToTestUser(dir_);
    const std::string seen = testing::InChildAsUser([&] {
        const Result r = RunCli({"-o", Path("ro.txt"), "RemoveExtraSpaces"}, "a  b");
        return std::to_string(r.code) + " " + r.err;
    });
    VERNALITH_SKIP_IF_NO_TEST_USER(seen);
    EXPECT_EQ(seen, "1 vernalith-cli: cannot write '" + Path("ro.txt") + "': Permission denied\n");
    EXPECT_EQ(FileContent(Path("ro.txt")), "old");
    EXPECT_EQ(std::filesystem::status(Path("ro.txt")).permissions(), static_cast<std::filesystem::perms>(0444));
    EXPECT_EQ(Names(), std::vector<std::string>{"ro.txt"});
}

TEST_P(CliReplacement, AWritableFileInAFolderThatIsNotIsRewrittenInPlaceAfterSayingSo) {
    std::filesystem::create_directories(dir_ / "locked");
    WriteFile(Path("locked/out.txt"), "an old text, longer than the new one");
    testing::GiveToTestUser(dir_);
    ::chmod(Path("locked").c_str(), 0555);
    const std::string seen = testing::InChildAsUser([&] {
        const Result r = RunCli({"-o", Path("locked/out.txt"), "RemoveExtraSpaces"}, "a  b");
        return std::to_string(r.code) + " " + r.err;
    });
    VERNALITH_SKIP_IF_NO_TEST_USER(seen);
    EXPECT_EQ(seen, "0 vernalith-cli: '" + Path("locked/out.txt") +
                        "' is rewritten in place, not replaced in one step (its folder may not be written): a "
                        "failure part-way would leave it incomplete\n");
    EXPECT_EQ(FileContent(Path("locked/out.txt")), "a b");
}

TEST_P(CliReplacement, TemporaryFilesNeedNoRoomInTheNameAndStaleOnesAreRemoved) {
    // Names of up to 255 bytes, the most a folder entry holds, are written and replaced.
    for (const size_t length : {250, 254, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".txt";
        for (const char* input : {"a  b", "c  d"}) {
            const Result r = RunCli({"-o", Path(name), "RemoveExtraSpaces"}, input);
            EXPECT_EQ(r.code, 0) << length << r.err;
        }
        EXPECT_EQ(FileContent(Path(name)), "c d") << length;
        std::filesystem::remove(Path(name));
    }

    // Temporary files a killed run left where files have no unnamed kind (or from an earlier naming)
    // are removed by the next write in their folder once they are a minute old; others stay.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const char* name :
         {".vernalith-a1B2c3", "out.txt.vernalith-Q9w8E7", ".vernalith-fresh1", "notes.vernalith-draft", "keep.txt"}) {
        WriteFile(Path(name), "x");
        if (std::string(name) != ".vernalith-fresh1") std::filesystem::last_write_time(Path(name), old);
    }
    WriteFile(Path("keep.txt"), "a  b");
    EXPECT_EQ(RunTool({"-o", Path("out.txt"), "RemoveExtraSpaces", Path("keep.txt")}, [] {}), 0);
    EXPECT_EQ(FileContent(Path("out.txt")), "a b");
    EXPECT_EQ(Names(), (std::vector<std::string>{".vernalith-fresh1", "keep.txt", "notes.vernalith-draft", "out.txt"}));
}

TEST_F(CliFiles, FifoIsWrittenStraightInto) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = FileContent(Path("pipe")); });
    const Result r = RunCli({"-o", Path("pipe"), "RemoveExtraSpaces"}, "a  b");
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(received, "a b");
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(CliFiles, FailuresNameTheFileAndTheSystemsReason) {
    const std::string missing = Path("no/such/out.txt");
    const Result folder = RunCli({"-o", missing, "RemoveExtraSpaces"}, "x");
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.err, "vernalith-cli: cannot write '" + missing + "': No such file or directory\n");
    EXPECT_TRUE(Names().empty());

    const Result directory = RunCli({"RemoveExtraSpaces", dir_.string()});
    EXPECT_EQ(directory.code, 1);
    EXPECT_EQ(directory.err, "vernalith-cli: cannot read '" + dir_.string() + "': Is a directory\n");

    const Result full = RunCli({"-o", "/dev/full", "RemoveExtraSpaces"}, "x");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "vernalith-cli: cannot write '/dev/full': No space left on device\n");

    const Result setFile = RunCli({"--set-file", "RemoveList=" + Path("none.txt"), "RemoveListedCharacters"}, "x");
    EXPECT_EQ(setFile.code, 1);
    EXPECT_EQ(setFile.err, "vernalith-cli: cannot read '" + Path("none.txt") + "': No such file or directory\n");
}

TEST_F(CliFiles, OptionsEndAtTwoDashesAndTakeTheirValueAfterAnEqualsSign) {
    WriteFile(Path("-dash.txt"), "a\n\nb");
    const Result r = RunCli({"--eol=crlf", "--out-encoding=cp1251", "RemoveEmptyLines", "--", Path("-dash.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "a\r\nb\r\n");
    EXPECT_EQ(RunCli({"--", "--help"}).code, 2);  // after "--" it is an input, and there is no procedure
}

TEST_F(CliFiles, SetFileIsReadAsSettingsFilesAre) {
    WriteFile(Path("cp1251.txt"), "\xEC");                             // "м" in cp1251
    WriteFile(Path("utf16.txt"), std::string("\xFF\xFE\x38\x04", 4));  // "и" in UTF-16 with its mark
    const Result r = RunCli({"--set-file", "RemoveList=" + Path("cp1251.txt"), "RemoveListedCharacters"}, "мир");
    EXPECT_EQ(r.out, "ир");
    EXPECT_EQ(RunCli({"--set-file=RemoveList=" + Path("utf16.txt"), "RemoveListedCharacters"}, "мир").out, "мр");
}

TEST(CommandLine, EncodingNamesIgnoreLetterCase) {
    for (const char* name : {"UTF-8", "Utf8", "CP1251", "windows-1251", "Windows-1251"}) {
        const Result r = RunCli({"--in-encoding", name, "--out-encoding", name, "RemoveExtraSpaces"}, "ab  c");
        EXPECT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(r.out, "ab c") << name;
    }
    EXPECT_EQ(RunCli({"--out-encoding", "UTF-16BE", "RemoveExtraSpaces"}, "Я").out, std::string("\x04\x2F", 2));
    const Result autoOut = RunCli({"--out-encoding", "auto", "RemoveExtraSpaces"}, "x");
    EXPECT_EQ(autoOut.code, 2);
    EXPECT_NE(autoOut.err.find("--out-encoding"), std::string::npos);
}

TEST(CommandLine, NothingIsLostSilently) {
    // Characters cp1251 lacks: one '?' per character (the pair of U+1F600 included), counted, the
    // first one placed.
    const Result lossy =
        RunCli({"--out-encoding", "cp1251", "RemoveExtraSpaces"}, "Я\nа \xF0\x9F\x98\x80 \xE2\x98\xBA");
    EXPECT_EQ(lossy.code, 0);
    EXPECT_EQ(lossy.out, "\xDF\n\xE0 ? ?");
    EXPECT_EQ(lossy.err,
              "vernalith-cli: 2 characters that cp1251 lacks written as '?' in standard output (the first at line 2, "
              "column 3)\n");
    EXPECT_EQ(RunCli({"--out-encoding", "cp1251", "RemoveExtraSpaces"}, "Яа").err, "");

    // Input that is not UTF-8 is read as cp1251, and the tool says where it stopped being UTF-8.
    const Result notUtf8 = RunCli({"RemoveExtraSpaces"}, "ok \xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(notUtf8.out, "ok Привет");
    EXPECT_EQ(notUtf8.err,
              "vernalith-cli: standard input is not valid UTF-8 (first invalid byte at offset 3): read as cp1251\n");
    EXPECT_EQ(RunCli({"--in-encoding", "cp1251", "RemoveExtraSpaces"}, "\xCF").err, "");
}

TEST(CommandLine, UsageMistakesGetAHint) {
    const Result typo = RunCli({"removeextraspace"}, "x");
    EXPECT_EQ(typo.code, 2);
    EXPECT_EQ(typo.err,
              "vernalith-cli: unknown procedure: removeextraspace (did you mean RemoveExtraSpaces?) "
              "(vernalith-cli --help shows the usage)\n");
    // After a procedure, a word that names none is an input: one that does not exist but nearly names a
    // procedure is still the input that cannot be read, and the message says what it may have meant.
    const Result last = RunCli({"RemoveExtraSpaces", "SortLine"}, "x");
    EXPECT_EQ(last.code, 1);
    EXPECT_EQ(last.err,
              "vernalith-cli: cannot read 'SortLine': No such file or directory (did you mean the procedure "
              "SortLines?)\n");
    // A report gives no text to go on with.
    const Result report = RunCli({"TextInfo", "RemoveExtraSpaces"}, "x");
    EXPECT_EQ(report.code, 2);
    EXPECT_NE(report.err.find("TextInfo is a report"), std::string::npos);
    EXPECT_TRUE(report.out.empty());
}

TEST(CommandLine, HelpVersionAndListings) {
    const Result help = RunCli({"RemoveExtraSpaces", "--bogus", "--help"}, "x");
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: vernalith-cli")) << help.out;
    // Every option starts a line of its own (after its short form, if it has one).
    for (const char* option :
         {"--help",     "--version", "--list",   "--list-settings", "--in-encoding",  "--out-encoding", "--eol",
          "--raw-text", "--seed",    "--output", "--output-dir",    "--in-place",     "--diff",         "--json",
          "--quiet",    "--jobs",    "--set ",   "--set-file",      "--settings-dir", "--chain-file",   "-- "}) {
        const bool starts = help.out.find(std::string("\n  ") + option) != std::string::npos ||
                            help.out.find(std::string(", ") + option) != std::string::npos;
        EXPECT_TRUE(starts) << option;
    }
    // It fits 80 columns, and ends with three examples: a file, a pipe, a folder.
    size_t lineStart = 0;
    for (size_t end; (end = help.out.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
        EXPECT_LE(end - lineStart, 80u) << help.out.substr(lineStart, end - lineStart);
    }
    const std::string examples = help.out.substr(help.out.rfind("Examples:\n"));
    EXPECT_EQ(std::count(examples.begin(), examples.end(), '\n'), 4) << examples;
    EXPECT_NE(examples.find(" | vernalith-cli "), std::string::npos) << examples;
    EXPECT_NE(examples.find("--output-dir"), std::string::npos) << examples;
    EXPECT_EQ(RunCli({"--version"}).out, std::string("vernalith-cli ") + VERNALITH_VERSION + "\n");

    const Result settings = RunCli({"--list-settings"});
    EXPECT_EQ(settings.code, 0);
    const std::string listing = "\n" + settings.out;
    for (const SettingInfo& info : SettingsTable()) {
        EXPECT_NE(listing.find("\n" + std::string(info.name) + "\t"), std::string::npos) << info.name;
    }
    EXPECT_NE(listing.find("\nArticleMinChars\t1400\n"), std::string::npos);
    EXPECT_EQ(std::count(settings.out.begin(), settings.out.end(), '\n'),
              static_cast<std::ptrdiff_t>(SettingsTable().size()));
}

TEST(CommandLine, ProgressLineStaysOnStandardErrorAndIsWipedBeforeTheResult) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "строка " + std::to_string(i % 700) + "\r\n";
    const Result plain = RunCli({"RemoveDuplicateLines", "SortLines"}, text);
    const Result shown = RunCli({"RemoveDuplicateLines", "SortLines"}, text, true);
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out, plain.out);
    EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
    // Each step by its caption in the procedure list.
    EXPECT_NE(shown.err.find("[1/2] удалить дубликаты строк"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("[2/2] упорядочить строки в алфавитном порядке"), std::string::npos);
    EXPECT_TRUE(shown.err.ends_with("\r\x1b[K")) << shown.err;
    EXPECT_EQ(plain.err, "");
}

// A settings folder as the program leaves it: all five files, written from `values`.
void WriteSettingsFolder(const std::string& folder, const SettingValues& values) {
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(SaveSettingsFolder(folder, values).has_value());
}

TEST_F(CliFiles, SettingsDirSuppliesTheSettingsAndSetStillWins) {
    SettingValues saved;
    saved.Set(Setting::RemoveList, u"м");
    saved.Set(Setting::LinePrefix, u"<li>");
    saved.Set(Setting::LineSuffix, u"</li>");
    WriteSettingsFolder(Path("settings"), saved);
    // options1.txt holds the removal list (in cp1251, as the program writes it).
    EXPECT_EQ(FileContent(Path("settings/options1.txt")), "\xEC\r\n");

    const Result listed = RunCli({"--settings-dir", Path("settings"), "RemoveListedCharacters"}, "мир");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, "ир");
    // The record files are read too.
    EXPECT_EQ(RunCli({"--settings-dir=" + Path("settings"), "AddLinePrefixSuffix"}, "a").out, "<li>a</li>\n");
    // --set wins wherever it stands; the other settings still come from the folder.
    EXPECT_EQ(
        RunCli({"--set", "RemoveList=и", "--settings-dir", Path("settings"), "RemoveListedCharacters"}, "мир").out,
        "мр");
    EXPECT_EQ(RunCli({"--set", "LineSuffix=;", "--settings-dir", Path("settings"), "AddLinePrefixSuffix"}, "a").out,
              "<li>a;\n");
    // Without the folder the defaults apply.
    EXPECT_EQ(RunCli({"RemoveListedCharacters"}, "Memo1 мир").out, " мир");
}

TEST_F(CliFiles, SettingsDirThatCannotBeReadStopsWithTheFilesMessage) {
    WriteSettingsFolder(Path("full"), SettingValues());
    const std::filesystem::path full = dir_ / "full";
    const struct {
        const char* name;
        std::function<void()> damage;
        std::string err;
    } cases[] = {
        {"no folder", [] {},
         "vernalith-cli: Cannot open file \"" + Path("none/options1.txt") + "\". No such file or directory\n"},
        {"a list file missing", [&] { std::filesystem::remove(full / "options2.txt"); },
         "vernalith-cli: Cannot open file \"" + Path("full/options2.txt") + "\". No such file or directory\n"},
        {"a short record file", [&] { WriteFile(full / "options2.ini", std::string(300, '\0')); },
         "vernalith-cli: Read beyond end of file: '" + Path("full/options2.ini") + "'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFolder(Path("full"), SettingValues());
        c.damage();
        const std::string folder = std::string(c.name) == "no folder" ? Path("none") : Path("full");
        const Result r = RunCli({"--settings-dir", folder, "RemoveExtraSpaces"}, "a  b");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // A missing record file stops the reading silently, as in the program: what was read counts.
    WriteSettingsFolder(Path("full"), [] {
        SettingValues values;
        values.Set(Setting::RemoveList, u"р");
        return values;
    }());
    std::filesystem::remove(full / "options.ini");
    const Result r = RunCli({"--settings-dir", Path("full"), "RemoveListedCharacters"}, "мир");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "ми");
    // It says where, and that what follows keeps its defaults.
    EXPECT_EQ(r.err, "vernalith-cli: loading the settings stopped at '" + Path("full/options.ini") +
                         "' (No such file or directory): its settings and those of the files after it keep their "
                         "defaults\n");
}

TEST_F(CliFiles, SettingsDirWithAReadOnlyRecordFileSaysWhereLoadingStopped) {
    SettingValues saved;
    saved.Set(Setting::ReplaceList, u"a;b");
    saved.Set(Setting::ReplaceSeparator, u";");
    WriteSettingsFolder(Path("settings"), saved);
    ::chmod(Path("settings/options.ini").c_str(), 0444);
    testing::GiveToTestUser(dir_);
    // options.ini is opened for reading and writing, as the program opens it: read-only, it counts as
    // missing, so options2.ini with the separator is not read.
    const std::string seen = testing::InChildAsUser([&] {
        const Result r = RunCli({"--settings-dir", Path("settings"), "ReplaceListedCharacters"}, "a a;b");
        return std::to_string(r.code) + " " + r.out + "|" + r.err;
    });
    VERNALITH_SKIP_IF_NO_TEST_USER(seen);
    EXPECT_EQ(seen, "0 a a;b|vernalith-cli: loading the settings stopped at '" + Path("settings/options.ini") +
                        "' (Permission denied): its settings and those of the files after it keep their defaults\n");
}

TEST_F(CliFiles, SettingsFilesNamedOnTheCommandLineAreReadOnlyAsRegularFiles) {
    ::alarm(30);  // a FIFO waited on would hold the test for ever
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero"));
    WriteFile(Path("huge"), "x");
    std::filesystem::resize_file(Path("huge"), kMaxTextLinesFileBytes + 1);  // sparse: takes no room
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"fifo", "Not a regular file"}, {"zero", "Not a regular file"}, {"huge", "File too large"}};
    for (const auto& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--set-file", "RemoveList=" + Path(c.file), "RemoveListedCharacters"},
              std::vector<std::string>{"--chain-file", Path(c.file), "automatic"}}) {
            const Result r = RunCli(args, "x");
            EXPECT_EQ(r.code, 1) << c.file;
            EXPECT_EQ(r.err, "vernalith-cli: cannot read '" + Path(c.file) + "': " + c.reason + "\n");
        }
    }
    ::alarm(0);
}

// The names of the default chain's procedures, in order.
std::vector<std::string> DefaultChainNames() {
    std::vector<std::string> names;
    for (const std::u16string& caption : DefaultProcedureChain()) {
        names.emplace_back(FindProcedureByCaption(caption)->name);
    }
    return names;
}

const std::string kChainSample =
    "  <b>Первая</b>   глава ,  в  которой  много пробелов !!\r\n\r\n\r\nВторая стро-\r\nка и (см. рис 2) текст.\r\n";

TEST_F(CliFiles, AutomaticRunsTheDefaultTheSettingsOrTheFilesChain) {
    std::vector<std::string> byName = {"--seed", "5"};
    for (const std::string& name : DefaultChainNames()) byName.push_back(name);
    const Result expected = RunCli(byName, kChainSample);
    ASSERT_EQ(expected.code, 0) << expected.err;
    const Result automatic = RunCli({"--seed", "5", "automatic"}, kChainSample);
    EXPECT_EQ(automatic.code, 0) << automatic.err;
    EXPECT_EQ(automatic.out, expected.out);

    // The settings folder's options3.txt, with its other settings; a text that is no caption runs nothing.
    SettingValues saved;
    saved.Set(Setting::ProcedureChain, u"удаление лишних пробелов\r\nno such entry\r\nудаление указанных символов");
    saved.Set(Setting::RemoveList, u"!");
    WriteSettingsFolder(Path("settings"), saved);
    const Result fromFolder = RunCli({"--settings-dir", Path("settings"), "automatic"}, "a  b !!");
    EXPECT_EQ(fromFolder.code, 0) << fromFolder.err;
    EXPECT_EQ(fromFolder.out, "a b ");

    // --chain-file wins over the folder's chain; it is read as options3.txt is (a byte-order mark, else
    // cp1251), and as UTF-8 when it is valid UTF-8.
    const std::u16string chain = u"опустить регистр\r\nудаление указанных символов\r\n";
    for (const std::string& bytes : {"\xEF\xBB\xBF" + EncodeUtf8(chain), EncodeCp1251(chain), EncodeUtf8(chain)}) {
        WriteFile(Path("chain.txt"), bytes);
        const Result fromFile =
            RunCli({"--chain-file", Path("chain.txt"), "--settings-dir", Path("settings"), "automatic"}, "A  B !!");
        EXPECT_EQ(fromFile.code, 0) << fromFile.err;
        EXPECT_EQ(fromFile.out, "a  b ");
    }
    // automatic is one step among others.
    EXPECT_EQ(
        RunCli({"--chain-file", Path("chain.txt"), "--set", "RemoveList=b", "automatic", "RemoveExtraSpaces"}, "A  B c")
            .out,
        "a c");

    const Result missing = RunCli({"--chain-file", Path("none.txt"), "automatic"}, "x");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "vernalith-cli: cannot read '" + Path("none.txt") + "': No such file or directory\n");
}

TEST_F(CliFiles, ChainOverManyFilesGivesEachTheBytesOfItsOwnRun) {
    std::filesystem::create_directories(dir_ / "in");
    std::filesystem::create_directories(dir_ / "out");
    std::vector<std::string> args = {"--seed", "9", "--output-dir", Path("out"), "automatic"};
    for (int i = 0; i < 12; ++i) {
        std::string text;
        for (int repeat = 0; repeat <= i * 20; ++repeat) text += kChainSample;
        const std::string name = "text" + std::to_string(i) + ".txt";
        WriteFile(dir_ / "in" / name, i % 3 == 0 ? "\xEF\xBB\xBF" + text : text);
        args.push_back(Path("in/" + name));
        if (i == 4) args.push_back(Path("in/missing.txt"));  // fails, and the others still complete
        if (i == 7) args.push_back(Path("in/folder"));       // a folder: cannot be read
    }
    std::filesystem::create_directories(dir_ / "in" / "folder");
    const Result r = RunCli(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot read '" + Path("in/missing.txt") + "': No such file or directory\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cannot read '" + Path("in/folder") + "': Is a directory\n"), std::string::npos) << r.err;

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out"))
        written.push_back(entry.path().filename());
    EXPECT_EQ(written.size(), 12u);  // no temporary file left behind
    for (int i = 0; i < 12; ++i) {
        const std::string name = "text" + std::to_string(i) + ".txt";
        SCOPED_TRACE(name);
        const Result alone = RunCli({"--seed", "9", "automatic", Path("in/" + name)});
        ASSERT_EQ(alone.code, 0) << alone.err;
        EXPECT_FALSE(alone.out.empty());
        EXPECT_EQ(FileContent(dir_ / "out" / name), alone.out);
    }

    // All well: exit 0, and on a terminal the line counts the files and is wiped at the end.
    const Result ok = RunCli(
        {"--output-dir", Path("out"), "RemoveExtraSpaces", Path("in/text1.txt"), Path("in/text2.txt")}, "", true);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_NE(ok.err.find("2 of 2 files done"), std::string::npos) << ok.err;
    EXPECT_TRUE(ok.err.ends_with("\r\x1b[K")) << ok.err;
    EXPECT_EQ(RunCli({"--output-dir", Path("out"), "RemoveExtraSpaces", Path("in/text1.txt")}).code, 0);
}

TEST_F(CliFiles, DestinationsMustFitTheInputs) {
    WriteFile(Path("a.txt"), "a");
    std::filesystem::create_directories(dir_ / "sub");
    WriteFile(dir_ / "sub" / "a.txt", "c");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--output-dir", Path("sub"), "-o", Path("x"), "RemoveExtraSpaces", Path("a.txt")},
         "--output, --output-dir and --in-place exclude each other"},
        {{"-i", "-o", Path("x"), "RemoveExtraSpaces", Path("a.txt")},
         "--output, --output-dir and --in-place exclude each other"},
        {{"--output-dir", Path("sub"), "RemoveExtraSpaces"}, "--output-dir needs input files"},
        {{"--output-dir", Path("sub"), "RemoveExtraSpaces", Path("a.txt"), "-"},
         "--output-dir needs input files, not standard input"},
        {{"-i.bak", "RemoveExtraSpaces", "-"}, "--in-place needs input files, not standard input"},
        {{"--output-dir", Path("sub"), "RemoveExtraSpaces", Path("a.txt"), dir_.string() + "/./a.txt"},
         "'" + dir_.string() + "/./a.txt' is named twice"},
        {{"-i", "RemoveExtraSpaces", Path("a.txt"), Path("sub/../a.txt")},
         "'" + Path("sub/../a.txt") + "' is named twice"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "vernalith-cli: " + c.err + " (vernalith-cli --help shows the usage)\n");
    }
    EXPECT_EQ(FileContent(dir_ / "sub" / "a.txt"), "c");
    EXPECT_EQ(FileContent(dir_ / "a.txt"), "a");

    // A missing output folder is not made (a misspelt name would be): the message says so, before any
    // input is read.
    const Result noFolder = RunCli({"--output-dir", Path("out"), "RemoveExtraSpaces", Path("a.txt"), Path("none")});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_EQ(noFolder.err, "vernalith-cli: cannot write to '" + Path("out") +
                                "': No such file or directory (--output-dir does not create it)\n");
    const Result notFolder = RunCli({"--output-dir", Path("a.txt"), "RemoveExtraSpaces", Path("a.txt")});
    EXPECT_EQ(notFolder.code, 1);
    EXPECT_EQ(notFolder.err, "vernalith-cli: cannot write to '" + Path("a.txt") + "': Not a directory\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(CliFiles, ClosedStandardErrorNeverEndsUpInAResult) {
    // 2>&-: the messages about the inputs that fail must not land in the files written meanwhile.
    std::filesystem::create_directories(dir_ / "in");
    std::filesystem::create_directories(dir_ / "out");
    std::vector<std::string> args = {"--output-dir", Path("out"), "RemoveExtraSpaces"};
    for (int i = 0; i < 60; ++i) {
        const std::string name = "text" + std::to_string(i) + ".txt";
        WriteFile(dir_ / "in" / name, "a  b " + std::to_string(i));
        args.push_back(Path("in/" + name));
        args.push_back(Path("in/missing" + std::to_string(i) + ".txt"));
    }
    EXPECT_EQ(RunTool(args, [] { ::close(2); }), 1);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) {
        written.push_back(entry.path().filename());
        const std::string name = entry.path().filename().string();
        const std::string number = name.substr(4, name.size() - 8);
        EXPECT_EQ(FileContent(entry.path()), "a b " + number) << name;
    }
    EXPECT_EQ(written.size(), 60u);
}

TEST_F(CliFiles, OwnDescriptorsNamedAsFilesAreWrittenStraightInto) {
    WriteFile(Path("in.txt"), "a  b");
    // The file behind the shell's ">>" is appended to, not replaced.
    const struct {
        const char* output;
        int fd;
    } cases[] = {{"/dev/stdout", 1}, {"/dev/stderr", 2}, {"/proc/self/fd/5", 5}, {"/dev/fd/5", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        WriteFile(Path("log.txt"), "old\n");
        const int status =
            RunTool({"-o", c.output, "RemoveExtraSpaces", Path("in.txt")}, [&] { AppendAs(c.fd, Path("log.txt")); });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FileContent(Path("log.txt")), "old\na b");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "log.txt"}));

    // Standard output a pipe.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int status = RunTool({"-o", "/dev/stdout", "RemoveExtraSpaces", Path("in.txt")}, [&] {
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
    });
    ::close(pipe[1]);
    EXPECT_EQ(status, 0);
    char buffer[64];
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    ::close(pipe[0]);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "a b");
}

TEST_F(CliFiles, PiecesOfAUtf8FileCutAtAnyByteStayUtf8) {
    // A UTF-8 text cut into 40 pieces by bytes, as `split -n 40` cuts it: pieces start or end inside a
    // character, and each is still read as UTF-8, its cut bytes as U+FFFD, with a notice.
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "Строка " + std::to_string(i) + " — ёжик в тумане.\r\n";
    std::filesystem::create_directories(dir_ / "in");
    std::filesystem::create_directories(dir_ / "out");
    std::vector<std::string> args = {"--output-dir", Path("out"), "StripHtmlTags"};
    const size_t pieces = 40, size = text.size() / pieces + 1;
    std::string expected;
    size_t cut = 0;
    for (size_t i = 0; i < pieces; ++i) {
        const std::string piece = text.substr(i * size, size);
        const std::string name = "piece" + std::to_string(i);
        WriteFile(dir_ / "in" / name, piece);
        args.push_back(Path("in/" + name));
        const std::string read = EncodeUtf8(ToEditorText(DecodeUtf8(piece)));
        cut += read != piece;
        expected += read;
    }
    ASSERT_GT(cut, 10u);  // most cuts fall inside a character
    const Result r = RunCli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string joined;
    for (size_t i = 0; i < pieces; ++i) joined += FileContent(dir_ / "out" / ("piece" + std::to_string(i)));
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(r.err.find("cp1251"), std::string::npos) << r.err;

    // The notice names the first byte read as U+FFFD.
    const Result one = RunCli({"StripHtmlTags"}, "\x91\xD1\x91\xD0\xB6 \xD0");
    EXPECT_EQ(one.out, "\xEF\xBF\xBD\xD1\x91\xD0\xB6 \xEF\xBF\xBD");
    EXPECT_EQ(one.err,
              "vernalith-cli: standard input is UTF-8 except for 2 bytes (the first at offset 0), read as U+FFFD\n");
}

}  // namespace
}  // namespace vernalith
