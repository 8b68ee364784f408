#include "settings/settings_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/encoding.h"
#include "core/line_list.h"
#include "settings/settings_table.h"
#include "support/other_user.h"

namespace vernalith {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// A fresh, empty settings folder of its own for each test.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vernalith-settings-XXXXXX").string();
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
    // The three list files, so that loading goes on to the record files.
    void PutLists() const {
        Put("options1.txt", "a\r\n");
        Put("options2.txt", "b\r\n");
        Put("options3.txt", "");
    }
    // The settings' values once the loaded values have been put in, in order.
    std::map<Setting, std::u16string> Loaded(const SettingsFolderContents& contents) const {
        std::map<Setting, std::u16string> values;
        for (const auto& [setting, value] : contents.values) values[setting] = value;
        return values;
    }

    std::string folder;
};

TEST(TextLinesFormat, ReadsMarksCodePageBreaksAndZero) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"ANSI with every kind of break", "\xcf\xf0\xe8\r\nb\rc\nd", {u"При", u"b", u"c", u"d"}},
        {"final break gives no empty line; inner empty lines stay", "a\r\n\r\n\nb\r\n", {u"a", u"", u"", u"b"}},
        {"UTF-8 mark", "\xEF\xBB\xBF\xD0\x81\xE2\x82\xAC\r\nx", {u"Ё€", u"x"}},
        {"UTF-16 LE mark", std::string("\xFF\xFE\x01\x04\r\0\n\0z\0", 10), {u"Ё", u"z"}},
        {"UTF-16 BE mark", std::string("\xFE\xFF\x04\x01\0\n\0z", 8), {u"Ё", u"z"}},
        {"text ends at its first U+0000", std::string("a\r\nb\0c\r\nd", 9), {u"a", u"b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeTextLines(c.bytes), c.lines) << c.name;
}

TEST(TextLinesFormat, WritesAnsiWithCrLfAndUtf8OnlyWhenTheCodePageLacksACharacter) {
    EXPECT_EQ(EncodeTextLines({}), "");
    EXPECT_EQ(EncodeTextLines({u"При", u"", u"x?"}), "\xcf\xf0\xe8\r\n\r\nx?\r\n");
    const Lines wide = {u"ä→ü", u"При"};
    EXPECT_EQ(EncodeTextLines(wide), "\xEF\xBB\xBF" + EncodeUtf8(u"ä→ü\r\nПри\r\n"));
    EXPECT_EQ(DecodeTextLines(EncodeTextLines(wide)), wide);
}

TEST(TextLinesFormat, ReadsAsEveryTextFileIsAndWritesWhatReadsBackTheSame) {
    // UTF-8 without a mark (written by hand in an editor) is UTF-8, as the program's other files are.
    EXPECT_EQ(DecodeTextLines("\xD1\x91\xD0\xB6\r\n\xE2\x82\xAC"), (Lines{u"ёж", u"€"}));
    // Code page text whose bytes would read otherwise: mojibake that is valid UTF-8, and lines that
    // start with the bytes of a byte-order mark. Written in UTF-8 with a mark, they come back as typed.
    for (const Lines& lines : {Lines{u"Рё", u"Р°"}, Lines{u"яюшка"}, Lines{u"п»їx"}}) {
        const std::string bytes = EncodeTextLines(lines);
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << bytes;
        EXPECT_EQ(DecodeTextLines(bytes), lines);
    }
    EXPECT_EQ(EncodeTextLines({u"Рабочий"}), "\xD0\xE0\xE1\xEE\xF7\xE8\xE9\r\n");  // code page text stays so
}

TEST(RecordFormats, IntegersAreLittleEndianAndTextsAreCutTo255Bytes) {
    EXPECT_EQ(EncodeIntegerRecords({1, -1, 0x01020304}), std::string("\1\0\0\0\xFF\xFF\xFF\xFF\4\3\2\1", 12));
    EXPECT_EQ(DecodeIntegerRecords(std::string("\5\0\0\0\xFE\xFF\xFF\xFF\1", 9)), (std::vector<int32_t>{5, -2}));

    const std::string records = EncodeTextRecords({u"Ёж", std::u16string(300, u'я'), u"a→"});
    ASSERT_EQ(records.size(), 3 * kTextRecordSize);
    EXPECT_EQ(records.substr(0, 3), "\2\xa8\xe6");
    EXPECT_EQ(records[3], '\0');  // padding
    EXPECT_EQ(static_cast<unsigned char>(records[256]), 255);
    EXPECT_EQ(DecodeTextRecords(records), (Lines{u"Ёж", std::u16string(255, u'я'), u"a?"}));
    EXPECT_EQ(DecodeTextRecords(records.substr(0, 2 * kTextRecordSize + 255)).size(), 2u);
}

TEST_F(SettingsFolder, NoFilesAtAllReportsTheFirstListFile) {
    const SettingsFolderContents contents = LoadSettingsFolder(folder);
    ASSERT_TRUE(contents.error);
    EXPECT_EQ(contents.error->Message(),
              "Cannot open file \"" + Path("options1.txt") + "\". No such file or directory");
    EXPECT_TRUE(contents.values.empty());
    EXPECT_FALSE(contents.listsRead);
    EXPECT_FALSE(contents.complete);
}

TEST_F(SettingsFolder, MissingReplaceListFileEmptiesThatListAndStops) {
    Put("options1.txt", "\xEF\xBB\xBF\xD1\x91\xD0\xB6\r\nx");  // UTF-8 with a mark, as another program saves it
    Put("options.ini", EncodeIntegerRecords({1, 1, 1, 1, 1, 1, 1}));
    const SettingsFolderContents contents = LoadSettingsFolder(folder);
    ASSERT_TRUE(contents.error);
    EXPECT_EQ(contents.error->Message(),
              "Cannot open file \"" + Path("options2.txt") + "\". No such file or directory");
    using Values = std::vector<std::pair<Setting, std::u16string>>;
    EXPECT_EQ(contents.values, (Values{{Setting::RemoveList, u"ёж\r\nx\r\n"}, {Setting::ReplaceList, u""}}));
}

TEST_F(SettingsFolder, OptionsIniRecordsBecomeTheirSettingsValues) {
    PutLists();
    Put("options.ini", EncodeIntegerRecords({1, 0, 1, 0, 3, 1, 2}));
    const SettingsFolderContents contents = LoadSettingsFolder(folder);
    EXPECT_TRUE(contents.listsRead);
    EXPECT_FALSE(contents.error);  // options2.ini is missing: that stops silently
    EXPECT_FALSE(contents.complete);
    auto values = Loaded(contents);
    EXPECT_EQ(values[Setting::ToolBar6Shown], u"1");
    EXPECT_EQ(values[Setting::ToolBar7Shown], u"0");
    EXPECT_EQ(values[Setting::ToolBar8Shown], u"1");
    EXPECT_EQ(values[Setting::DuplicateHeading], u"0");
    EXPECT_EQ(values[Setting::HeadingLevel], u"3");
    EXPECT_EQ(values[Setting::HighlightingEnabled], u"1");
    EXPECT_EQ(values[Setting::HighlighterChoice], u"2");
    EXPECT_FALSE(values.contains(Setting::HotkeyTagOpenF5));
}

TEST_F(SettingsFolder, ShortRecordFilesStopAtTheFirstIncompleteRecord) {
    PutLists();
    Put("options.ini", EncodeIntegerRecords({1, 0, 1, 0, 3, 1, 2}));
    std::vector<std::u16string> texts;
    for (int i = 1; i <= kOptions2IniRecords; ++i) texts.push_back(u"r" + std::u16string(1, char16_t(u'a' + i)));
    Put("options2.ini", EncodeTextRecords(texts).substr(0, 4863));
    SettingsFolderContents contents = LoadSettingsFolder(folder);
    ASSERT_TRUE(contents.error);
    EXPECT_EQ(contents.error->Message(), "Read beyond end of file");
    auto values = Loaded(contents);
    EXPECT_EQ(values[Setting::FootnoteStart], texts[17]);
    EXPECT_FALSE(values.contains(Setting::FootnoteEnd));
    EXPECT_FALSE(contents.complete);

    Put("options.ini", EncodeIntegerRecords({1, 0, 1, 0, 3}) + "\1\0");
    contents = LoadSettingsFolder(folder);
    ASSERT_TRUE(contents.error);
    EXPECT_EQ(contents.error->Message(), "Read beyond end of file");
    values = Loaded(contents);
    EXPECT_EQ(values[Setting::HeadingLevel], u"3");
    EXPECT_FALSE(values.contains(Setting::HighlightingEnabled));
}

TEST_F(SettingsFolder, EverySettingSurvivesSaveAndLoad) {
    SettingValues saved;
    for (const SettingInfo& info : SettingsTable()) {
        if (info.file == SettingsFile::OptionsIni) {
            saved.Set(info.id, info.record % 2 ? u"1" : u"4");
        } else if (info.file == SettingsFile::VernalithConf) {
            saved.Set(info.id, info.values.kind == SettingValueRule::Flag ? u"0" : u"7");
        } else {
            const std::string name(info.name);
            saved.Set(info.id, u"Ж " + std::u16string(name.begin(), name.end()) +
                                   (info.record == 0 ? u"\r\n\r\nвторая\r\n" : u""));
        }
    }
    saved.Set(Setting::ReplaceList, u"α,альфа\r\n€,евро\r\n");  // α is not in code page 1251; € is
    ASSERT_FALSE(SaveSettingsFolder(folder, saved));
    EXPECT_EQ(Get("options1.txt"), EncodeCp1251(saved.Value(Setting::RemoveList)));
    EXPECT_EQ(Get("options.ini").size(), 28u);
    EXPECT_EQ(Get("options2.ini").size(), 4864u);

    const SettingsFolderContents contents = LoadSettingsFolder(folder);
    EXPECT_FALSE(contents.error);
    EXPECT_TRUE(contents.complete);
    const auto values = Loaded(contents);
    for (const SettingInfo& info : SettingsTable()) {
        EXPECT_EQ(values.at(info.id), saved.Value(info.id)) << info.name;
    }
    // Nothing but the five files and vernalith.conf is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
}

TEST_F(SettingsFolder, RecordsAreWrittenAsTheFormatsSay) {
    SettingValues saved;
    saved.Set(Setting::HeadingLevel, u"5");
    saved.Set(Setting::ToolBar7Shown, u"1");
    saved.Set(Setting::HighlighterChoice, u"not a number");
    saved.Set(Setting::LinePrefix, std::u16string(300, u'ж'));
    saved.Set(Setting::FootnoteEnd, u"→)");
    ASSERT_FALSE(SaveSettingsFolder(folder, saved));
    EXPECT_EQ(DecodeIntegerRecords(Get("options.ini")), (std::vector<int32_t>{0, 1, 0, 0, 5, 1, 0}));
    const std::string records = Get("options2.ini");
    EXPECT_EQ(records.substr(15 * 256, 256), "\xFF" + std::string(255, '\xe6'));
    EXPECT_EQ(records.substr(18 * 256, 3), "\2?)");

    saved.Set(Setting::HeadingLevel, u"0");
    ASSERT_FALSE(SaveSettingsFolder(folder, saved));
    EXPECT_EQ(DecodeIntegerRecords(Get("options.ini"))[4], 0);
}

// Writing fails as a full disk does: the process may not make files larger than a few bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

private:
    rlimit previous_{};
};

TEST_F(SettingsFolder, AFailedWriteLeavesThePreviousFileAsItWas) {
    SettingValues before;
    before.Set(Setting::RemoveList, u"old");
    ASSERT_FALSE(SaveSettingsFolder(folder, before));
    std::map<std::string, std::string> previous;
    for (const char* name : {"options1.txt", "options2.txt", "options3.txt", "options.ini", "options2.ini"}) {
        previous[name] = Get(name);
    }

    SettingValues after;
    after.Set(Setting::RemoveList, std::u16string(5000, u'x'));
    after.Set(Setting::LineSuffix, u"new");
    std::optional<SettingsFileError> error;
    {
        FileSizeLimit limit(1000);
        error = SaveSettingsFolder(folder, after);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "Cannot create file \"" + Path("options1.txt") + "\". File too large");
    for (const auto& [name, bytes] : previous) EXPECT_EQ(Get(name.c_str()), bytes) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);  // and vernalith.conf

    // A record file that cannot be written is skipped silently, and it too keeps its old bytes.
    after.Set(Setting::RemoveList, u"short");
    {
        FileSizeLimit limit(1000);
        error = SaveSettingsFolder(folder, after);
    }
    EXPECT_FALSE(error);
    EXPECT_EQ(Get("options1.txt"), "short\r\n");
    EXPECT_EQ(Get("options2.ini"), previous["options2.ini"]);
}

TEST_F(SettingsFolder, WritingKeepsLinksAndPermissions) {
    const std::string real = Path("real.txt");
    Put("real.txt", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, Path("options1.txt"));
    ASSERT_FALSE(WriteSettingsFile(Path("options1.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(Path("options1.txt")));
    EXPECT_EQ(Get("real.txt"), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const auto missingFolder = WriteSettingsFile(Path("no-such-folder/options1.txt"), "x");
    ASSERT_TRUE(missingFolder);
    EXPECT_EQ(*missingFolder, "No such file or directory");
}

// The settings as loading leaves them: the defaults with the loaded values put in.
SettingValues AfterLoading(const SettingsFolderContents& contents) {
    SettingValues values;
    for (const auto& [setting, value] : contents.values) values.Set(setting, value);
    return values;
}

// A settings folder of the test user's, all five files written with values other than the defaults.
class UserSettingsFolder : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        custom.Set(Setting::RemoveList, u"удалить");
        custom.Set(Setting::ReplaceList, u"а,б");
        custom.Set(Setting::ToolBar7Shown, u"1");
        custom.Set(Setting::ReplaceSeparator, u";");
        custom.Set(Setting::LineSuffix, u"!");
        ASSERT_FALSE(SaveSettingsFolder(folder, custom));
        for (const char* name : kFiles) before[name] = Get(name);
        testing::GiveToTestUser(folder);
    }
    // The names of the files whose bytes changed since SetUp.
    std::string Changed() const {
        std::string changed;
        for (const char* name : kFiles) {
            if (Get(name) != before.at(name)) changed += std::string(changed.empty() ? "" : " ") + name;
        }
        return changed;
    }

    static constexpr const char* kFiles[] = {"options1.txt", "options2.txt", "options3.txt", "options.ini",
                                             "options2.ini"};
    SettingValues custom;
    std::map<std::string, std::string> before;
};

TEST_F(UserSettingsFolder, AFileTheUserMayNotWriteIsNeverReplaced) {
    const std::string result = testing::InChildAsUser([&] {
        std::string seen;
        // A read-only options.ini counts as missing: loading stops there, silently, and says where.
        fs::permissions(Path("options.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const SettingsFolderContents contents = LoadSettingsFolder(folder);
        seen += "error:" + std::string(contents.error ? contents.error->Message() : "none");
        seen += " stop:" + (contents.quietStop ? contents.quietStop->Message() : "none");
        const SettingValues loaded = AfterLoading(contents);
        seen += " separator:" + EncodeUtf8(loaded.Value(Setting::ReplaceSeparator));
        // Written with changed settings, every file: the read-only one is left as it is, and so is
        // options2.ini after it (a record file that cannot be written ends the writing silently).
        SettingValues changed = loaded;
        changed.Set(Setting::RemoveList, u"новое");
        changed.Set(Setting::ToolBar6Shown, u"1");
        changed.Set(Setting::LineSuffix, u"?");
        const auto saveError = SaveSettingsFolder(folder, changed);
        seen += " save:" + std::string(saveError ? saveError->Message() : "none");
        seen += " changed:" + Changed();
        // A read-only list file is reported, and it and the files after it are left as they are.
        fs::permissions(Path("options2.txt"), fs::perms::owner_read);
        const auto listError = SaveSettingsFolder(folder, SettingValues());
        seen += " list:" + std::string(listError ? listError->Message() : "none");
        seen += " changed:" + Changed();
        // One the user may not even read ends loading with its message.
        fs::permissions(Path("options1.txt"), fs::perms::none);
        const SettingsFolderContents unreadable = LoadSettingsFolder(folder);
        seen += " load:" + std::string(unreadable.error ? unreadable.error->Message() : "none");
        return seen;
    });
    VERNALITH_SKIP_IF_NO_TEST_USER(result);
    EXPECT_EQ(result, "error:none stop:Cannot open file \"" + Path("options.ini") +
                          "\". Permission denied separator:, save:none changed:options1.txt list:Cannot create "
                          "file \"" +
                          Path("options2.txt") + "\". Permission denied changed:options1.txt" +
                          " load:Cannot open file \"" + Path("options1.txt") + "\". Permission denied");
}

TEST_F(UserSettingsFolder, FilesLoadingNeverReachedAreWrittenOnlyWhenTheirSettingsChanged) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void(SettingValues&)> edit;
        std::vector<SettingsFile> written;
        const char* changed;
    };
    using F = SettingsFile;
    // vernalith.conf is read whatever became of the five files, so it is always written back.
    const Case cases[] = {
        {"all read",
         [] {},
         [](SettingValues&) {},
         {F::Options1Txt, F::Options2Txt, F::Options3Txt, F::OptionsIni, F::Options2Ini, F::VernalithConf},
         ""},
        {"options1.txt missing: it is written, the intact files after it are not",
         [&] { fs::remove(Path("options1.txt")); },
         [](SettingValues&) {},
         {F::Options1Txt, F::VernalithConf},
         "options1.txt"},
        {"options1.txt a folder: none of the five is written",
         [&] {
             fs::remove(Path("options1.txt"));
             fs::create_directory(Path("options1.txt"));
         },
         [](SettingValues&) {},
         {F::VernalithConf},
         ""},
        {"a setting of a file never read was changed: that file is written",
         [&] { fs::remove(Path("options2.txt")); },
         [](SettingValues& now) { now.Set(Setting::LineSuffix, u"?"); },
         {F::Options1Txt, F::Options2Txt, F::Options2Ini, F::VernalithConf},
         "options2.txt options2.ini"},
        {"a short options.ini is written whole; options2.ini after it is not",
         [&] { Put("options.ini", std::string("\1\0\0\0", 4)); },
         [](SettingValues&) {},
         {F::Options1Txt, F::Options2Txt, F::Options3Txt, F::OptionsIni, F::VernalithConf},
         "options.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("options1.txt"));
        ASSERT_FALSE(SaveSettingsFolder(folder, custom));
        c.damage();
        const SettingsFolderContents contents = LoadSettingsFolder(folder);
        const SettingValues atLoad = AfterLoading(contents);
        SettingValues now = atLoad;
        c.edit(now);
        const std::vector<SettingsFile> files = FilesToSave(folder, contents, atLoad, now);
        EXPECT_EQ(files, c.written);
        EXPECT_FALSE(SaveSettingsFolder(folder, now, files));
        // The intact files keep the user's settings.
        std::string changed;
        for (const char* name : kFiles) {
            if (fs::is_regular_file(Path(name)) && Get(name) != before.at(name)) {
                changed += std::string(changed.empty() ? "" : " ") + name;
            }
        }
        EXPECT_EQ(changed, c.changed);
    }
}

// How many bytes this process has read through read() and its kind so far.
size_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    size_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

TEST_F(SettingsFolder, SettingsFilesAreReadOnlyAsRegularFilesAndAsFarAsTheirFormatGoes) {
    ::alarm(30);  // a FIFO waited on would hold the test for ever
    PutLists();
    Put("options2.ini", EncodeTextRecords(std::vector<std::u16string>(kOptions2IniRecords, u"x")));
    // A record file larger than its records is read only as far as they go: here 28 bytes of 1 GB.
    {
        Put("options.ini", EncodeIntegerRecords({1, 0, 1, 0, 3, 1, 2}));
        fs::resize_file(Path("options.ini"), size_t{1} << 30);  // sparse: takes no room
        const size_t readBefore = BytesReadSoFar();
        const SettingsFolderContents contents = LoadSettingsFolder(folder);
        EXPECT_LT(BytesReadSoFar() - readBefore, size_t{1} << 20);
        EXPECT_TRUE(contents.complete);
        EXPECT_EQ(AfterLoading(contents).Value(Setting::HeadingLevel), u"3");
    }
    // A record file that is not a regular file stops loading as a missing one does, and is not
    // written (a FIFO with no reader would hold the program at exit).
    fs::remove(Path("options.ini"));
    ASSERT_EQ(::mkfifo(Path("options.ini").c_str(), 0600), 0);
    const SettingsFolderContents fifo = LoadSettingsFolder(folder);
    EXPECT_FALSE(fifo.error);
    ASSERT_TRUE(fifo.quietStop);
    EXPECT_EQ(fifo.quietStop->description, "Not a regular file");
    EXPECT_FALSE(SaveSettingsFolder(folder, SettingValues()));
    EXPECT_TRUE(fs::is_fifo(Path("options.ini")));

    // A list file that is not a regular file, or is larger than any list, is reported.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string description;
    };
    const Case cases[] = {
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", Path("options1.txt")); },
         "Not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Path("options1.txt").c_str(), 0600), 0); }, "Not a regular file"},
        {"over 64 MB",
         [&] {
             Put("options1.txt", "a\r\n");
             fs::resize_file(Path("options1.txt"), kMaxTextLinesFileBytes + 1);
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("options1.txt"));
        c.make();
        const SettingsFolderContents contents = LoadSettingsFolder(folder);
        ASSERT_TRUE(contents.error);
        EXPECT_EQ(contents.error->Message(), "Cannot open file \"" + Path("options1.txt") + "\". " + c.description);
    }
    // Writing a list into a device is refused with the same words, and the device is left alone.
    fs::remove(Path("options1.txt"));
    fs::create_symlink("/dev/zero", Path("options1.txt"));
    const auto device = SaveSettingsFolder(folder, SettingValues());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Message(), "Cannot create file \"" + Path("options1.txt") + "\". Not a regular file");
    ::alarm(0);
}

}  // namespace
}  // namespace vernalith
