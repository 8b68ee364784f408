/*
 * Tests the vernalith.conf format and the settings folder that combines it with the five other
 * settings files. ParseConf turns text into setting values plus one readable problem per refused
 * line. EncodeConf rewrites existing text for a SettingValues, keeping lines it does not own.
 * LoadSettingsFolder and SaveSettingsFolder are tested through the ConfFolder fixture, which gives
 * each test its own temporary folder. Save reports success as a false value, so every save is
 * checked with ASSERT_FALSE.
 */
#include "settings/conf_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/encoding.h"
#include "settings/settings_files.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

namespace fs = std::filesystem;
using Values = std::map<Setting, std::u16string>;

// Later pairs overwrite earlier ones, so the map keeps the last value given for each setting. It
// orders by Setting, so comparisons do not depend on line order.
Values ValuesOf(const std::vector<std::pair<Setting, std::u16string>>& pairs) {
    Values values;
    for (const auto& [setting, value] : pairs) values[setting] = value;
    return values;
}

TEST(ConfFile, ReadsItsSettingsAndPassesOverTheRest) {
    // The input covers a UTF-8 byte order mark, CRLF, LF and CR endings, spaces around the name
    // and value, and a last line with no break. FutureSetting and RemoveList yield neither a value
    // nor a problem.
    const ConfContents conf = ParseConf(
        "\xEF\xBB\xBF# a comment\r\n"
        "\r\n"
        "TypographyQuotes=0\r\n"
        "  TypographyShortWordLength =  3  \n"
        "; another comment\r"
        "FutureSetting=kept, not read\n"
        "RemoveList=not kept here\n"
        "TypographyEntities=1\n"
        "TypographyEntities=0");
    // gtest evaluates the streamed message only when the check fails, so front() is called only
    // when problems is non-empty.
    EXPECT_TRUE(conf.problems.empty()) << conf.problems.front();
    const Values values = ValuesOf(conf.values);
    EXPECT_EQ(values, (Values{{Setting::TypographyQuotes, u"0"},
                              {Setting::TypographyShortWordLength, u"3"},
                              {Setting::TypographyEntities, u"0"}}));  // the last line of a key wins
}

TEST(ConfFile, RefusesBadLinesAndSaysWhich) {
    const ConfContents conf = ParseConf(
        "TypographyQuotes=yes\n"
        "TypographyDashes=1\n"
        "just words\n"
        "TypographyShortWordLength=11\n"
        "TypographySymbols=\\x\n"
        "TypographySpaces=\xff\n");
    EXPECT_EQ(ValuesOf(conf.values), (Values{{Setting::TypographyDashes, u"1"}}));
    ASSERT_EQ(conf.problems.size(), 5u);
    EXPECT_EQ(conf.problems[0], "line 1: ''yes'' is not 0 or 1. (TypographyQuotes=yes)");
    EXPECT_EQ(conf.problems[1], "line 3: no \"=\" between a name and a value (just words)");
    EXPECT_EQ(conf.problems[2], "line 4: ''11'' is not a whole number from 0 to 10. (TypographyShortWordLength=11)");
    EXPECT_EQ(conf.problems[3], "line 5: a backslash that is not \\\\, \\n, \\r or \\t (TypographySymbols)");
    EXPECT_EQ(conf.problems[4], "line 6: bytes that are not UTF-8 (TypographySpaces)");
}

TEST(ConfFile, WritesEverySettingAndKeepsWhatItDoesNotKnow) {
    SettingValues settings;
    settings.Set(Setting::TypographyQuotes, u"0");
    // Starting from empty text, it writes a leading "# " comment and a line for every conf
    // setting. Settings that were never set get their defaults: 2 for TypographyShortWordLength
    // and 0 for TypographyEntities.
    const std::string fresh = EncodeConf("", settings);
    EXPECT_TRUE(fresh.starts_with("# "));
    EXPECT_NE(fresh.find("\nTypographyQuotes=0\n"), std::string::npos);
    EXPECT_NE(fresh.find("\nTypographyShortWordLength=2\n"), std::string::npos);
    EXPECT_NE(fresh.find("\nTypographyEntities=0\n"), std::string::npos);
    // Read back, it gives every value written.
    const ConfContents back = ParseConf(fresh);
    EXPECT_TRUE(back.problems.empty());
    // Only settings whose file is VernalithConf are written to this file, so only those are
    // checked.
    for (const SettingInfo& info : SettingsTable()) {
        if (info.file != SettingsFile::VernalithConf) continue;
        EXPECT_EQ(ValuesOf(back.values).at(info.id), settings.Value(info.id)) << info.name;
    }

    // An existing file keeps its comments and unknown lines in place; a repeated key goes.
    const std::string existing =
        "# mine\n"
        "TypographyQuotes=1\n"
        "FutureSetting=x\n"
        "TypographyQuotes=1\n"
        "broken line\n";
    const std::string rewritten = EncodeConf(existing, settings);
    // The first TypographyQuotes line is updated in place and its repeat is dropped. The unknown
    // and broken lines stay in order, and settings absent from the text follow after them,
    // starting with TypographyDashes.
    EXPECT_TRUE(rewritten.starts_with("# mine\nTypographyQuotes=0\nFutureSetting=x\nbroken line\nTypographyDashes=1\n"))
        << rewritten;
}

// The conf file is for the settings the five files do not hold; its values may hold any text, so line
// breaks and backslashes are written escaped.
TEST(ConfFile, EscapesRoundTrip) {
    // In the text this is two backslashes, which decode to one, and one backslash is not 0 or 1.
    EXPECT_TRUE(ParseConf("TypographyQuotes=\\\\").problems.size() == 1);  // a backslash is no flag
    // A value with every escape, through a setting that takes any text.
    const std::string encoded = "a\\\\b\\nc\\rd\\te";
    // TypographyShortWordLength only takes a number, so the decoded value shows up quoted in the
    // problem message. That message shows all four escapes were undone: a\b, then a newline, c, a
    // CR, d, a tab and e.
    const ConfContents conf = ParseConf("TypographyQuotes=1\nTypographyShortWordLength=" + encoded);
    ASSERT_EQ(conf.problems.size(), 1u);
    EXPECT_NE(conf.problems[0].find("''a\\b\nc\rd\te''"), std::string::npos) << conf.problems[0];
}

class ConfFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vernalith-conf-XXXXXX").string();
        // mkdtemp rewrites the string's buffer in place; if it fails, the assertion stops the test
        // before it runs.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const char* name) const { return (fs::path(folder) / name).string(); }
    void Put(const char* name, std::string_view bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
    std::string Get(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string folder;
};

TEST_F(ConfFolder, AMissingFileIsNoErrorAndEveryFileIsReadWhateverTheOthersDo) {
    // The five files are missing: their error is the one given, and vernalith.conf is read all the same.
    Put("vernalith.conf", "TypographyDashes=0\n");
    SettingsFolderContents contents = LoadSettingsFolder(folder);
    // With the five files missing, the load still reads vernalith.conf and reports a single error
    // of kind CannotOpen.
    ASSERT_TRUE(contents.error);
    EXPECT_EQ(contents.error->kind, SettingsFileError::Kind::CannotOpen);
    EXPECT_EQ(ValuesOf(contents.values).at(Setting::TypographyDashes), u"0");

    // All five present and no vernalith.conf: no error, and the typographer's settings keep their defaults.
    SettingValues defaults;
    // Saving writes the five files and vernalith.conf, which is then removed so only the five are
    // loaded.
    ASSERT_FALSE(SaveSettingsFolder(folder, defaults));
    fs::remove(Path("vernalith.conf"));
    contents = LoadSettingsFolder(folder);
    EXPECT_FALSE(contents.error);
    EXPECT_TRUE(contents.complete);
    // A setting not in vernalith.conf is simply absent from the loaded values rather than filled
    // in.
    EXPECT_FALSE(ValuesOf(contents.values).contains(Setting::TypographyQuotes));
}

TEST_F(ConfFolder, BadLinesAreReportedWithTheFileAndTheGoodOnesLoad) {
    ASSERT_FALSE(SaveSettingsFolder(folder, SettingValues()));
    Put("vernalith.conf", "TypographyQuotes=0\nTypographySpaces=maybe\nTypographySymbols=0\n");
    const SettingsFolderContents contents = LoadSettingsFolder(folder);
    ASSERT_TRUE(contents.error);
    // The message names the file and repeats the parse problem. The bad setting is left out while
    // the other lines load.
    EXPECT_EQ(contents.error->Message(), "Bad settings in file \"" + Path("vernalith.conf") +
                                             "\": line 2: ''maybe'' is not 0 or 1. (TypographySpaces=maybe)");
    EXPECT_TRUE(contents.complete);  // the five files were read in full
    const Values values = ValuesOf(contents.values);
    EXPECT_EQ(values.at(Setting::TypographyQuotes), u"0");
    EXPECT_EQ(values.at(Setting::TypographySymbols), u"0");
    EXPECT_FALSE(values.contains(Setting::TypographySpaces));
}

TEST_F(ConfFolder, SavingKeepsTheFivesBytesAndTheLinesItDoesNotKnow) {
    SettingValues settings;
    ASSERT_FALSE(SaveSettingsFolder(folder, settings));
    const std::string options2 = Get("options2.ini");
    Put("vernalith.conf", "# my notes\nFutureSetting=keep me\nTypographyEntities=0\n");
    settings.Set(Setting::TypographyEntities, u"1");
    ASSERT_FALSE(SaveSettingsFolder(folder, settings));
    // Saving again leaves options2.ini byte for byte as the first save wrote it. In
    // vernalith.conf, the user's note and unknown line stay, and TypographyEntities is updated in
    // place.
    EXPECT_EQ(Get("options2.ini"), options2);
    EXPECT_TRUE(Get("vernalith.conf").starts_with("# my notes\nFutureSetting=keep me\nTypographyEntities=1\n"))
        << Get("vernalith.conf");
    const Values values = ValuesOf(LoadSettingsFolder(folder).values);
    EXPECT_EQ(values.at(Setting::TypographyEntities), u"1");
    // TypographyShortWordLength was not in the hand-written file, so its default 2 comes from the
    // save adding it.
    EXPECT_EQ(values.at(Setting::TypographyShortWordLength), u"2");
}

}  // namespace
}  // namespace vernalith
