/*
 * Tests UnifiedDiff two ways: fixed cases compare its exact output text, and a random round trip
 * runs the system `patch` program on each diff and requires it to turn the old text into the new
 * one byte for byte. PatchRun owns a temporary folder for the whole run and reuses the same three
 * file names on every call. RandomLines and EditLines build the random texts: multibyte
 * characters, stray CRs, lines that start with diff markers and texts with no final break.
 */
#include "core/unified_diff.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/random_text.h"

namespace vernalith {
namespace {

using testing::FuzzCases;

// Every string gets a trailing "\n", so each expected text and diff built here ends with a line
// break, and an empty list gives "".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out.append(line).append("\n");
    return out;
}

TEST(UnifiedDiff, WritesHunksInTheStandardForm) {
    const struct {
        const char* name;
        std::string oldText, newText, diff;
    } cases[] = {
        {"equal texts give nothing", "a\nb\n", "a\nb\n", ""},
        {"one changed line in the middle", Lines({"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
         Lines({"1", "2", "3", "4", "five", "6", "7", "8", "9"}),
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -2,7 +2,7 @@", " 2", " 3", " 4", "-5", "+five", " 6", " 7", " 8"})},
        {"changes six lines apart share a hunk", Lines({"1", "2", "3", "4", "5", "6", "7", "8"}),
         Lines({"one", "2", "3", "4", "5", "6", "7", "eight"}),
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,8 +1,8 @@", "-1", "+one", " 2", " 3", " 4", " 5", " 6", " 7", "-8",
                "+eight"})},
        {"changes seven lines apart get two hunks", Lines({"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
         Lines({"one", "2", "3", "4", "5", "6", "7", "8", "nine"}),
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,4 +1,4 @@", "-1", "+one", " 2", " 3", " 4", "@@ -6,4 +6,4 @@",
                " 6", " 7", " 8", "-9", "+nine"})},
        {"into an empty file", "", "x\ny\n", Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -0,0 +1,2 @@", "+x", "+y"})},
        {"to an empty file", "x\n", "", Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1 +0,0 @@", "-x"})},
        {"a line inserted after the first", "a\nb\n", "a\nnew\nb\n",
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,2 +1,3 @@", " a", "+new", " b"})},
        {"no line break at the end of either", "a\nb", "a\nc",
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,2 +1,2 @@", " a", "-b", "\\ No newline at end of file", "+c",
                "\\ No newline at end of file"})},
        {"only the last line break differs", "a\nb", "a\nb\n",
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,2 +1,2 @@", " a", "-b", "\\ No newline at end of file", "+b"})},
        {"an unchanged last line without a break", "a\nb\nc", "A\nb\nc",
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,3 +1,3 @@", "-a", "+A", " b", " c",
                "\\ No newline at end of file"})},
        {"CR stays part of its line", "a\r\nb\r\n", "a\r\nB\r\n",
         Lines({"--- a/f.txt", "+++ b/f.txt", "@@ -1,2 +1,2 @@", " a\r", "-b\r", "+B\r"})},
    };
    for (const auto& c : cases) {
        // The two names appear verbatim on the --- and +++ lines. Equal texts give an empty string
        // with no header at all.
        EXPECT_EQ(UnifiedDiff(c.oldText, c.newText, "a/f.txt", "b/f.txt"), c.diff) << c.name;
    }
}

// Runs `patch` on a copy of the old text with the diff and returns what it made of it; fails the test
// when patch reports a problem.
class PatchRun {
public:
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array. If it fails,
    // folder_ stays empty and Ready() reports it.
    PatchRun() {
        char pattern[] = "/tmp/vernalith-diff-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made) folder_ = made;
    }
    ~PatchRun() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    bool Ready() const { return !folder_.empty(); }

    std::string Apply(const std::string& oldText, const std::string& diff) {
        const auto file = folder_ / "text", patchFile = folder_ / "diff", result = folder_ / "result";
        Write(file, oldText);
        Write(patchFile, diff);
        // A result left by an earlier call is deleted first, so a patch run that writes nothing
        // cannot pass with stale output.
        std::filesystem::remove(result);
        // No fuzz, no backups, no reject files: the hunks must apply exactly as written.
        const std::string command = "patch --silent --force --fuzz=0 --no-backup-if-mismatch --reject-file=- -o '" +
                                    result.string() + "' '" + file.string() + "' '" + patchFile.string() + "' > '" +
                                    (folder_ / "log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // Any non-zero status fails the test with patch's log, whether patch refused the diff or
        // the shell could not run it. The empty string it returns then also fails the caller's
        // comparison.
        if (status != 0) {
            ADD_FAILURE() << "patch failed (" << status << "): " << Read(folder_ / "log");
            return {};
        }
        return Read(result);
    }

private:
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        // Binary mode keeps CRs and a missing final break exactly as given, which the round trip
        // compares byte for byte.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Empty when mkdtemp failed; otherwise the folder is removed by the destructor.
    std::filesystem::path folder_;
};

bool HavePatch() { return std::system("patch --version > /dev/null 2>&1") == 0; }

std::string RandomLines(std::mt19937& rng, size_t maxLines) {
    // The diff-like pieces "-", "+" and "@@" can start a line, so line content must not be
    // confused with hunk syntax. "\n" and "\r\n" appear twice in breaks, making them twice as
    // likely as a lone "\r".
    static constexpr std::string_view pieces[] = {"строка", "line", "Ёж", " ", "a", "b", "\r", "-", "+", "@@"};
    static constexpr std::string_view breaks[] = {"\n", "\n", "\r\n", "\r\n", "\r"};
    std::string text;
    // Between 0 and maxLines lines, inclusive, so maxLines 0 always gives "". Each line is 0 to 3
    // pieces followed by one break.
    for (size_t k = std::uniform_int_distribution<size_t>(0, maxLines)(rng); k > 0; --k) {
        for (size_t w = std::uniform_int_distribution<size_t>(0, 3)(rng); w > 0; --w) {
            text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
        }
        text += breaks[std::uniform_int_distribution<size_t>(0, std::size(breaks) - 1)(rng)];
    }
    // Every line ends with a break, so this drops the last byte of one. A final "\r\n" becomes
    // "\r", and a final "\n" disappears entirely.
    if (!text.empty() && rng() % 3 == 0) text.pop_back();  // no final break
    return text;
}

// A random edit of a text's lines: lines removed, inserted, changed, or the last break added or removed.
std::string EditLines(std::mt19937& rng, std::string text) {
    // Applies 1 to 5 random edits in a row.
    for (size_t k = std::uniform_int_distribution<size_t>(1, 5)(rng); k > 0; --k) {
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(rng);
        // rfind returns npos when no '\n' precedes `at`, and npos + 1 wraps to 0, the start of the
        // text. For "ab\ncd" with at = 4, rfind finds 2, so lineStart is 3.
        const size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
        switch (rng() % 5) {
            case 0:
                // Removes from lineStart through the next '\n', with min limiting the count to the
                // bytes left in the text.
                text.erase(lineStart,
                           std::min<size_t>(text.size() - lineStart, text.find('\n', lineStart) - lineStart + 1));
                break;
            case 1:
                text.insert(lineStart, RandomLines(rng, 2));
                break;
            case 2:
                // `at` is a byte offset, so this can land inside a multibyte character and leave
                // bytes that are not UTF-8. The diff must still carry them through unchanged.
                text.insert(at, "Ж");
                break;
            case 3:
                if (!text.empty() && text.back() == '\n')
                    text.pop_back();
                else
                    text += '\n';
                break;
            default:
                text.insert(at, "\r");
                break;
        }
    }
    return text;
}

TEST(UnifiedDiff, PatchTurnsTheOldTextIntoTheNewOne) {
    ASSERT_TRUE(HavePatch()) << "the `patch` program is missing (scripts/setup.sh installs it)";
    PatchRun patch;
    ASSERT_TRUE(patch.Ready());
    // The fixed seed makes every run produce the same texts, so a failing iteration number can be
    // reproduced.
    std::mt19937 rng(17);
    for (int iteration = 0; iteration < FuzzCases(150); ++iteration) {
        // Every tenth old text is empty, and every seventh new text is unrelated to the old one
        // instead of an edit of it.
        const std::string oldText = RandomLines(rng, iteration % 10 == 0 ? 0 : 30);
        const std::string newText = iteration % 7 == 0 ? RandomLines(rng, 30) : EditLines(rng, oldText);
        const std::string diff = UnifiedDiff(oldText, newText, "a/text", "b/text");
        // The diff must be empty exactly when the texts are equal. Equal texts are then skipped,
        // since there is nothing to apply.
        ASSERT_EQ(diff.empty(), oldText == newText);
        if (diff.empty()) continue;
        ASSERT_EQ(patch.Apply(oldText, diff), newText) << "iteration " << iteration << "\n" << diff;
    }
}

}  // namespace
}  // namespace vernalith
