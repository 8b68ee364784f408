// Several inputs: to standard output one after another in their order, into a tree with
// --output-dir, or each replaced in place with -i.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/encoding.h"
#include "support/cli_runs.h"

namespace vernalith {
namespace {

using namespace cli_test;
namespace fs = std::filesystem;

fs::perms PermissionsOf(const std::string& path) { return fs::status(path).permissions(); }

// Texts of very different sizes, the large ones first, so that later inputs finish before earlier ones.
std::string TextNumber(int i) {
    std::string text;
    const int lines = i < 4 ? 20000 : 1 + i % 7;
    for (int line = 0; line < lines; ++line)
        text += "Текст  " + std::to_string(i) + ",  строка " + std::to_string(line) + "\n";
    return text;
}

TEST_F(CliInFolder, SeveralInputsGoToStandardOutputInTheirOrder) {
    std::vector<std::string> args = {"RemoveExtraSpaces", "LowerCaseAll"};
    std::string expected;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "t" + std::to_string(i) + ".txt";
        WriteFile(name, TextNumber(i));
        args.push_back(name);
        const Result alone = RunCli({"RemoveExtraSpaces", "LowerCaseAll", name});
        ASSERT_EQ(alone.code, 0);
        expected += alone.out;
    }
    for (const char* jobs : {"1", "3", "16"}) {
        std::vector<std::string> withJobs = args;
        withJobs.insert(withJobs.begin(), {"-j", jobs});
        const Result r = RunCli(withJobs);
        EXPECT_EQ(r.code, 0) << jobs << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == expected) << jobs;  // (too long to show)
    }
    // Standard input among them, in its place.
    const Result mixed = RunCli({"RemoveExtraSpaces", "t5.txt", "-", "t6.txt"}, "из  канала\n");
    EXPECT_EQ(mixed.out, RunCli({"RemoveExtraSpaces", "t5.txt"}).out + "из канала\n" +
                             RunCli({"RemoveExtraSpaces", "t6.txt"}).out);
}

TEST_F(CliInFolder, AnInputThatFailsIsNamedInItsPlaceAndTheOthersStillComplete) {
    WriteFile("a.txt", "a  1\n");
    WriteFile("c.txt", "c  3\n");
    fs::create_directories("folder");
    const Result r = RunCli({"-j", "2", "RemoveExtraSpaces", "a.txt", "missing.txt", "folder", "c.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "a 1\nc 3\n");
    EXPECT_EQ(r.err,
              "vernalith-cli: cannot read 'missing.txt': No such file or directory\n"
              "vernalith-cli: cannot read 'folder': Is a directory\n");

    // Into one file with -o: all results, one after another; with a failure the file stays as it was.
    WriteFile("out.txt", "old");
    EXPECT_EQ(RunCli({"-o", "out.txt", "RemoveExtraSpaces", "a.txt", "c.txt"}).code, 0);
    EXPECT_EQ(FileContent("out.txt"), "a 1\nc 3\n");
    const Result failed = RunCli({"-o", "out.txt", "RemoveExtraSpaces", "c.txt", "missing.txt", "a.txt"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err,
              "vernalith-cli: cannot read 'missing.txt': No such file or directory\n"
              "vernalith-cli: 'out.txt' is left as it was: an input failed\n");
    EXPECT_EQ(FileContent("out.txt"), "a 1\nc 3\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "c.txt", "folder", "out.txt"}));
}

TEST_F(CliInFolder, AFullStandardOutputStopsTheRun) {
    WriteFile("a.txt", "a\n");
    // The tool itself, its standard output /dev/full: the first write fails and nothing else runs.
    const int status = RunTool({"RemoveExtraSpaces", "a.txt", "a.txt", "a.txt"}, [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
    });
    EXPECT_EQ(status, 1);
}

TEST_F(CliInFolder, OutputDirKeepsTheTreeBelowTheInputsCommonFolder) {
    fs::create_directories("tree/a");
    fs::create_directories("tree/b/c/d");
    fs::create_directories("out/b");
    WriteFile("tree/a/n.txt", "a  n\n");
    WriteFile("tree/b/n.txt", "b  n\n");
    WriteFile("tree/b/c/d/m.txt", "m  m\n");
    WriteFile("out/b/n.txt", "old");
    const Result r = RunCli({"--output-dir", "out", "RemoveExtraSpaces", "tree/a/n.txt", "./tree/b/n.txt",
                             (dir_ / "tree/b/c/d/m.txt").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FileContent("out/a/n.txt"), "a n\n");
    EXPECT_EQ(FileContent("out/b/n.txt"), "b n\n");
    EXPECT_EQ(FileContent("out/b/c/d/m.txt"), "m m\n");

    // One input, or inputs of one folder: straight into the output folder.
    fs::create_directories("flat");
    EXPECT_EQ(RunCli({"--output-dir", "flat", "RemoveExtraSpaces", "tree/b/c/d/m.txt"}).code, 0);
    EXPECT_EQ(RunCli({"--output-dir", "flat", "RemoveExtraSpaces", "tree/b/n.txt", "tree/b/../a/n.txt"}).code, 0);
    std::vector<std::string> flat;
    for (const auto& entry : fs::recursive_directory_iterator("flat")) flat.push_back(entry.path().string());
    std::sort(flat.begin(), flat.end());
    EXPECT_EQ(flat, (std::vector<std::string>{"flat/a", "flat/a/n.txt", "flat/b", "flat/b/n.txt", "flat/m.txt"}));

    // A folder that cannot be made is that input's failure; the others are written.
    WriteFile("blocked", "a file where a folder would go");
    fs::create_directories("src/blocked");
    WriteFile("src/blocked/x.txt", "x");
    WriteFile("src/y.txt", "y  y");
    const Result blocked = RunCli({"--output-dir", ".", "RemoveExtraSpaces", "src/blocked/x.txt", "src/y.txt"});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_EQ(blocked.err, "vernalith-cli: cannot write './blocked/x.txt': Not a directory\n");
    EXPECT_EQ(FileContent("y.txt"), "y y");
}

// -i with and without a backup, through a symbolic link, keeping permissions, encoding and line breaks.
TEST_F(CliInFolder, InPlaceReplacesEachInputByItsResult) {
    WriteFile("plain.txt", "a  b\r\n");
    ::chmod("plain.txt", 0640);
    const Result r = RunCli({"-i", "RemoveExtraSpaces", "plain.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FileContent("plain.txt"), "a b\r\n");
    EXPECT_EQ(PermissionsOf("plain.txt"), static_cast<fs::perms>(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"plain.txt"});

    // With a suffix the old file stays under the backup's name, its permissions and all.
    WriteFile("secret.txt", "x  y\n");
    ::chmod("secret.txt", 0600);
    WriteFile("secret.txt.bak", "an older backup");
    EXPECT_EQ(RunCli({"-i.bak", "RemoveExtraSpaces", "secret.txt"}).code, 0);
    EXPECT_EQ(FileContent("secret.txt"), "x y\n");
    EXPECT_EQ(FileContent("secret.txt.bak"), "x  y\n");
    EXPECT_EQ(PermissionsOf("secret.txt"), static_cast<fs::perms>(0600));
    EXPECT_EQ(PermissionsOf("secret.txt.bak"), static_cast<fs::perms>(0600));

    // A * in the suffix is the file's name, in the file's folder.
    fs::create_directories("sub");
    WriteFile("sub/n.txt", "n  n");
    EXPECT_EQ(RunCli({"-iold_*", "RemoveExtraSpaces", "sub/n.txt"}).code, 0);
    EXPECT_EQ(FileContent("sub/n.txt"), "n n");
    EXPECT_EQ(FileContent("sub/old_n.txt"), "n  n");

    // Through a symbolic link: the link stays, the file it names is replaced, the backup is of that file.
    fs::create_directories("real");
    WriteFile("real/target.txt", "l  l\n");
    fs::create_symlink("real/target.txt", "link.txt");
    EXPECT_EQ(RunCli({"-i~", "RemoveExtraSpaces", "link.txt"}).code, 0);
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(FileContent("real/target.txt"), "l l\n");
    EXPECT_EQ(FileContent("link.txt~"), "l  l\n");
    EXPECT_FALSE(fs::is_symlink("link.txt~"));

    // Several inputs, each its own file.
    WriteFile("one.txt", "1  1");
    WriteFile("two.txt", "2  2");
    EXPECT_EQ(RunCli({"-i", "-j", "2", "RemoveExtraSpaces", "one.txt", "two.txt"}).code, 0);
    EXPECT_EQ(FileContent("one.txt"), "1 1");
    EXPECT_EQ(FileContent("two.txt"), "2 2");
}

TEST_F(CliInFolder, InPlaceKeepsTheInputsEncodingAndMark) {
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"cp1251", "\xDD\xF2\xEE  \xF2\xE5\xEA\xF1\xF2\n", "\xDD\xF2\xEE \xF2\xE5\xEA\xF1\xF2\n"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFЭто  текст\r\n", "\xEF\xBB\xBFЭто текст\r\n"},
        {"UTF-16LE with a mark",
         std::string("\xFF\xFE"
                     "a\0 \0 \0b\0\r\0",
                     12),
         std::string("\xFF\xFE"
                     "a\0 \0b\0\r\0",
                     10)},
    };
    for (const auto& c : cases) {
        WriteFile("text", c.before);
        const Result r = RunCli({"-i", "RemoveExtraSpaces", "text"});
        EXPECT_EQ(r.code, 0) << c.name << r.err;
        EXPECT_EQ(FileContent("text"), c.after) << c.name;
    }
    // --out-encoding still says otherwise.
    WriteFile("text", "\xDD\xF2\xEE  \xF2\xE5\xEA\xF1\xF2");
    EXPECT_EQ(RunCli({"-i", "--out-encoding", "utf-8", "RemoveExtraSpaces", "text"}).code, 0);
    EXPECT_EQ(FileContent("text"), "Это текст");
}

TEST_F(CliInFolder, InPlaceRefusesWhatIsNoRegularFileAndLeavesFailuresAsTheyWere) {
    ::alarm(30);  // a FIFO waited on would hold the test for ever
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    WriteFile("text.txt", "a  b");
    const Result fifo = RunCli({"-i", "RemoveExtraSpaces", "fifo", "text.txt"});
    EXPECT_EQ(fifo.code, 1);
    EXPECT_EQ(fifo.err, "vernalith-cli: cannot read 'fifo': Not a regular file\n");
    EXPECT_EQ(FileContent("text.txt"), "a b");  // the other input was done
    ::alarm(0);

    // A procedure that fails leaves the input and makes no backup.
    WriteFile("text.txt", "a  b");
    const Result failed = RunCli({"-i.bak", "--set", "ArticleMinChars=0", "SplitIntoArticles", "text.txt"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(FileContent("text.txt"), "a  b");
    EXPECT_FALSE(fs::exists("text.txt.bak"));
    // A backup name that is the file itself is refused, and the file left.
    const Result self = RunCli({"-i*", "RemoveExtraSpaces", "text.txt"});
    EXPECT_EQ(self.code, 1);
    EXPECT_EQ(self.err, "vernalith-cli: cannot write the backup 'text.txt': it is the file itself\n");
    EXPECT_EQ(FileContent("text.txt"), "a  b");
    // A report cannot replace its input.
    EXPECT_EQ(RunCli({"-i", "TextInfo", "text.txt"}).code, 2);
}

}  // namespace
}  // namespace vernalith
