// The progress line: one line on the terminal, cut to its width, the step's caption, a figure that
// never goes back within a step, erased on every way out. Checked on the line's own text, in the
// test's process, and on the tool itself under a pseudo-terminal of 40 and of 80 columns.

#include "cli/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runs.h"

namespace vernalith {
namespace {

using namespace cli_test;

size_t Characters(const std::string& text) {
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

TEST(ProgressLineText, IsCutToTheWidthKeepingTheFigure) {
    const std::string caption = "[2/3] удаление лишних переходов на новую строку";  // 47 characters
    const struct {
        std::string label, figure;
        int columns;
        std::string line;
    } cases[] = {
        {caption, "45%", 80, caption + " 45%"},
        {caption, "45%", 40, "[2/3] удаление лишних переходов на… 45%"},
        {caption, "", 40, "[2/3] удаление лишних переходов на нов…"},
        {caption, "45%", 52, caption + " 45%"},  // exactly 51 characters: the last column stays free
        {caption, "45%", 51, "[2/3] удаление лишних переходов на новую стро… 45%"},
        {caption, "100%", 5, "100%"},
        {caption, "100%", 3, "10"},
        {"", "7%", 40, " 7%"},
    };
    for (const auto& c : cases) {
        const std::string line = FitStatusLine(c.label, c.figure, c.columns);
        EXPECT_EQ(line, c.line) << c.columns;
        EXPECT_LT(Characters(line), static_cast<size_t>(c.columns)) << line;
    }
}

// What a terminal shows, drawn as the progress line draws: each draw goes back to the first column,
// writes the line and erases the rest of the row.
struct Drawn {
    std::vector<std::string> lines;  // every line drawn, in order ("" for an erase)
    bool erasedAtTheEnd = false;
};

Drawn ReadDraws(const std::string& stream) {
    Drawn drawn;
    size_t start = 0;
    while (start < stream.size()) {
        EXPECT_EQ(stream[start], '\r') << "not a draw at " << start << ": " << stream.substr(start, 40);
        const size_t end = stream.find("\x1b[K", start);
        if (stream[start] != '\r' || end == std::string::npos) break;
        drawn.lines.push_back(stream.substr(start + 1, end - start - 1));
        start = end + 3;
    }
    drawn.erasedAtTheEnd = !drawn.lines.empty() && drawn.lines.back().empty();
    return drawn;
}

// Within one label (the line without its figure), the figure never goes down.
void ExpectFiguresNeverGoBack(const std::vector<std::string>& lines) {
    std::string label;
    int figure = -1;
    for (const std::string& line : lines) {
        const size_t space = line.rfind(' ');
        const bool hasFigure = space != std::string::npos && line.ends_with("%");
        const std::string lineLabel = hasFigure ? line.substr(0, space) : line;
        const int lineFigure = hasFigure ? std::stoi(line.substr(space + 1)) : -1;
        if (lineLabel == label) {
            EXPECT_GE(lineFigure, figure) << line;
        }
        label = lineLabel;
        figure = lineFigure;
    }
}

std::string LargeText(size_t bytes) {
    const std::string lines =
        "  <b>Первая</b>   глава ,  в  которой  много пробелов !!\r\n\r\n\r\nВторая стро-\r\nка и (см. рис 2) "
        "текст.\r\nЕщё  одна   строка ,  и ещё.\r\n";
    std::string text;
    while (text.size() < bytes) text += lines;
    return text;
}

TEST(ProgressLine, NamesEachStepAndItsChainEntryAndIsErasedAtTheEnd) {
    const Result r = RunCli({"--set", "ProcedureChain=удаление лишних пробелов\\nno entry\\nопустить регистр",
                             "RemoveExtraSpaces", "automatic", "SortLines"},
                            LargeText(3 << 20), true);
    EXPECT_EQ(r.code, 0);
    const Drawn drawn = ReadDraws(r.err.substr(r.err.find('\r')));
    ASSERT_FALSE(drawn.lines.empty()) << r.err;
    EXPECT_TRUE(drawn.erasedAtTheEnd);
    // Each step by its list caption, the chain's entries in it; no internal caption of a procedure.
    std::vector<std::string> labels;
    for (const std::string& line : drawn.lines) {
        const std::string label = line.substr(0, line.ends_with("%") ? line.rfind(' ') : line.size());
        if (labels.empty() || labels.back() != label) labels.push_back(label);
        EXPECT_LT(Characters(line), 80u) << line;  // not a terminal: 80 columns are assumed
        EXPECT_EQ(line.find("статус"), std::string::npos);
        EXPECT_EQ(line.find("удаление пробелов"), std::string::npos);
    }
    labels.erase(std::remove(labels.begin(), labels.end(), ""), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"[1/3] удаление лишних пробелов", "[2/3] automatic",
                                                "[2/3] automatic 1/3 удаление лишних пробелов",
                                                "[2/3] automatic 2/3 no entry", "[2/3] automatic 3/3 опустить регистр",
                                                "[3/3] упорядочить строки в алфавитном порядке"}));
    ExpectFiguresNeverGoBack(drawn.lines);
    // Without a terminal, or with --quiet: nothing.
    EXPECT_EQ(RunCli({"RemoveExtraSpaces"}, "a  b", false).err, "");
    EXPECT_EQ(RunCli({"-q", "RemoveExtraSpaces"}, "a  b", true).err, "");
}

TEST(ProgressLine, ErasedBeforeAnErrorIsWritten) {
    const Result r = RunCli({"RemoveExtraSpaces", "--set", "ArticleMinChars=0", "SplitIntoArticles"}, "a  b", true);
    EXPECT_EQ(r.code, 1);
    const size_t message = r.err.find("vernalith-cli: ");
    ASSERT_NE(message, std::string::npos) << r.err;
    EXPECT_TRUE(r.err.substr(0, message).ends_with("\r\x1b[K")) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n"));
}

// The tool under a pseudo-terminal of `columns` columns, its standard input `input`, its standard output
// /dev/null: everything it drew on the terminal, and how it ended. With `interruptAt`, Ctrl+C is typed
// once the terminal shows that text.
struct TerminalRun {
    std::string shown;
    int status = 0;
};

TerminalRun RunUnderTerminal(const std::vector<std::string>& args, const std::string& inputPath, int columns,
                             const std::string& interruptAt = "") {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    // No echo (a typed Ctrl+C would show as ^C) and no output processing, but Ctrl+C stops the tool.
    struct termios mode {};
    cfmakeraw(&mode);
    mode.c_lflag |= ISIG;
    mode.c_cc[VINTR] = 3;
    mode.c_cc[VMIN] = 1;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, &mode, &size);
    if (child == 0) {
        const int in = ::open(inputPath.c_str(), O_RDONLY);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(in, 0);
        ::dup2(null, 1);
        std::vector<char*> argv{const_cast<char*>(VERNALITH_CLI_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(VERNALITH_CLI_PATH, argv.data());
        ::_exit(127);
    }
    TerminalRun run;
    if (child < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    bool interrupted = false;
    char buffer[4096];
    for (;;) {
        struct pollfd ready {
            master, POLLIN, 0
        };
        if (::poll(&ready, 1, 60000) <= 0) {
            ADD_FAILURE() << "the tool drew nothing for a minute";
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // the tool has ended: the terminal reads EIO
        run.shown.append(buffer, static_cast<size_t>(got));
        if (!interruptAt.empty() && !interrupted && run.shown.find(interruptAt) != std::string::npos) {
            EXPECT_EQ(::write(master, "\x03", 1), 1);
            interrupted = true;
        }
    }
    ::waitpid(child, &run.status, 0);
    ::close(master);
    return run;
}

TEST_F(CliFiles, UnderATerminalTheLineFitsItsWidth) {
    WriteFile(Path("input.txt"), LargeText(2 << 20));
    // A replacement list of 12 lines: one pass over the text each, long enough to show figures, and
    // each pass reports from 0 again.
    std::string list = "ReplaceList=";
    for (int i = 0; i < 12; ++i) list += "Вторая" + std::to_string(i) + ",x\\n";
    for (const int columns : {40, 80}) {
        SCOPED_TRACE(columns);
        const TerminalRun run =
            RunUnderTerminal({"--set", list, "ReplaceListedCharacters", "RemoveExtraLineBreaks", "automatic"},
                             Path("input.txt"), columns);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.shown;
        const Drawn drawn = ReadDraws(run.shown);
        ASSERT_GT(drawn.lines.size(), 3u) << run.shown;
        EXPECT_TRUE(drawn.erasedAtTheEnd);
        bool figure = false, whole = false, cut = false;
        for (const std::string& line : drawn.lines) {
            EXPECT_LT(Characters(line), static_cast<size_t>(columns)) << line;
            figure |= line.ends_with("%");
            whole |= line.starts_with("[2/3] удаление лишних переходов на новую строку");
            cut |= line.starts_with("[2/3] удаление лишних переходов на") && line.find("…") != std::string::npos;
        }
        EXPECT_TRUE(figure);
        EXPECT_EQ(whole, columns == 80);
        EXPECT_EQ(cut, columns == 40);
        ExpectFiguresNeverGoBack(drawn.lines);
    }
}

TEST_F(CliFiles, CtrlCErasesTheLineAndLeavesTheOutputAsItWas) {
    WriteFile(Path("input.txt"), LargeText(8 << 20));
    WriteFile(Path("out.txt"), "old");
    const TerminalRun run = RunUnderTerminal({"-o", Path("out.txt"), "automatic", "automatic", "automatic"},
                                             Path("input.txt"), 80, "[2/3] automatic 2/13");
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.shown;
    EXPECT_EQ(WTERMSIG(run.status), SIGINT);
    EXPECT_TRUE(run.shown.ends_with("\r\x1b[K"))
        << run.shown.substr(run.shown.size() - std::min<size_t>(80, run.shown.size()));
    EXPECT_EQ(FileContent(Path("out.txt")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"input.txt", "out.txt"}));
}

}  // namespace
}  // namespace vernalith
