/*
 * Maps the settings table onto six files on disk: three text-lines files holding one list setting
 * each, two files of fixed-size records, and vernalith.conf, whose format conf_file handles.
 * Loading walks the five original files in order, appends (setting, text) pairs to
 * SettingsFolderContents and records which files were read. It stops at the first failure, then
 * reads the conf file regardless. Saving runs the same files through the codecs here and
 * WriteSettingsFile, and FilesToSave uses the loaded `read` list to decide which files a save at
 * exit may replace. Errors travel as SettingsFileError values, and when several occur the first
 * one wins.
 */
#include "settings/settings_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/encoding.h"
#include "core/files.h"
#include "core/line_list.h"
#include "settings/conf_file.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

// The full name of a settings file, as messages show it.
std::string FullName(const std::string& folder, SettingsFile file) {
    // A failure to make the path absolute is not an error: the relative path is used instead, and
    // lexically_normal removes "." and ".." parts either way.
    std::error_code ignored;
    std::filesystem::path path = std::filesystem::path(folder) / SettingsFileName(file);
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? path : absolute).lexically_normal().string();
}

std::vector<const SettingInfo*> SettingsIn(SettingsFile file) {
    // Returns the rows stored in `file`, in table order.
    std::vector<const SettingInfo*> settings;
    for (const SettingInfo& info : SettingsTable()) {
        if (info.file == file) settings.push_back(&info);
    }
    return settings;
}

// The setting stored in a record of a record file.
const SettingInfo* RecordSetting(SettingsFile file, int record) {
    // Searches linearly for the row with both this file and this record number, giving nullptr for
    // a record no setting uses. Rows of non-record files have record 0, which the callers' loops,
    // starting at 1, never ask for.
    for (const SettingInfo& info : SettingsTable()) {
        if (info.file == file && info.record == record) return &info;
    }
    return nullptr;
}

std::u16string NumberText(int32_t value) {
    // Decimal digits are ASCII, so widening each char gives the UTF-16 text; -5 gives u"-5".
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A flag or choice as a record: its number, 0 when the text is not one.
int32_t RecordNumber(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        // Any non-ASCII character gives 0 at once.
        if (c > 0x7F) return 0;
        ascii.push_back(static_cast<char>(c));
    }
    int32_t value = 0;
    // The whole text must be one number: "12" gives 12 and "-3" gives -3, while "", "12x", "+3"
    // and values beyond the 32-bit range all give 0.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return error == std::errc() && end == ascii.data() + ascii.size() ? value : 0;
}

// Only the three text-lines files are listed here, in load and save order; the record files are
// handled separately after them.
constexpr SettingsFile kListFiles[] = {SettingsFile::Options1Txt, SettingsFile::Options2Txt, SettingsFile::Options3Txt};

// Reads one record file into `contents`; false when loading stops there.
bool LoadRecordFile(const std::string& folder, SettingsFile file, int records, SettingsFolderContents& contents) {
    const std::string path = FullName(folder, file);
    // options.ini records are 4 bytes each and options2.ini records are kTextRecordSize (256)
    // bytes, so the cap is 7 * 4 = 28 or 19 * 256 = 4864 bytes.
    const size_t recordSize = file == SettingsFile::OptionsIni ? 4 : kTextRecordSize;
    ByteBuffer bytes;
    try {
        // Opened for reading and writing: one that cannot be opened so counts as missing. Only as much
        // is read as the records take.
        bytes = ReadRegularFile(
            path, {.cap = static_cast<size_t>(records) * recordSize, .cutAtCap = true, .openForWriting = true});
    } catch (const FileError& error) {
        // This sets quietStop, not error, so the caller gets no message, and the file is not added
        // to `read`.
        contents.quietStop = SettingsFileError{SettingsFileError::Kind::CannotOpen, path, error.reason()};
        return false;
    }
    // The file is added before its records are checked, so a short file still counts as read.
    contents.read.push_back(file);
    std::vector<std::u16string> texts;
    if (file == SettingsFile::OptionsIni) {
        // Integer records are turned into decimal text so that every setting's value has the same
        // form.
        for (int32_t value : DecodeIntegerRecords(bytes.View())) texts.push_back(NumberText(value));
    } else {
        texts = DecodeTextRecords(bytes.View());
    }
    // Record numbers start at 1. With a 20-byte options.ini there are 5 records: records 1 to 5
    // become values, then record 6 sets ReadBeyondEnd and loading stops with those five values
    // kept.
    for (int record = 1; record <= records; ++record) {
        if (static_cast<size_t>(record) > texts.size()) {
            contents.error = SettingsFileError{SettingsFileError::Kind::ReadBeyondEnd, path, ""};
            return false;
        }
        // A record with no row in the table is read but not turned into a value.
        if (const SettingInfo* info = RecordSetting(file, record)) {
            contents.values.emplace_back(info->id, texts[static_cast<size_t>(record - 1)]);
        }
    }
    return true;
}

bool Wanted(const std::vector<SettingsFile>& only, SettingsFile file) {
    return std::find(only.begin(), only.end(), file) != only.end();
}

std::vector<SettingsFile> AllFiles() {
    // Collects the distinct files in the order their first row appears in the table, which puts
    // the five original files before vernalith.conf.
    std::vector<SettingsFile> files;
    for (const SettingInfo& info : SettingsTable()) {
        if (!Wanted(files, info.file)) files.push_back(info.file);
    }
    return files;
}

}  // namespace

std::vector<std::u16string> DecodeTextLines(std::string_view bytes) {
    // DecodeTextFile chooses the encoding, and truncating at the first U+0000 drops everything
    // from it on before the lines are split.
    std::u16string text = DecodeTextFile(bytes);
    if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    return SplitLines(text);
}

std::string EncodeTextLines(const std::vector<std::u16string>& lines) {
    const std::u16string text = JoinLines(lines);
    // ANSI is tried first, and those bytes are kept only when decoding them gives back exactly the
    // joined text.
    std::string ansi = EncodeCp1251(text);
    if (DecodeTextFile(ansi) == text) return ansi;
    // Otherwise the text is written as UTF-8 after a byte-order mark, which makes DecodeTextFile
    // read it as UTF-8.
    return "\xEF\xBB\xBF" + EncodeUtf8(text);
}

std::string EncodeIntegerRecords(const std::vector<int32_t>& values) {
    std::string bytes;
    for (int32_t value : values) {
        // Bytes go least significant first: 258 gives 02 01 00 00, and -1 gives FF FF FF FF.
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return bytes;
}

std::vector<int32_t> DecodeIntegerRecords(std::string_view bytes) {
    std::vector<int32_t> values;
    // Only whole 4-byte groups count, and 1 to 3 trailing bytes are ignored, so 10 bytes give two
    // values.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        uint32_t bits = 0;
        // Each char is cast to unsigned char first, so bytes above 0x7F do not sign-extend into
        // the higher bits.
        for (int i = 0; i < 4; ++i) bits |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        values.push_back(static_cast<int32_t>(bits));
    }
    return values;
}

std::string EncodeTextRecords(const std::vector<std::u16string>& texts) {
    std::string bytes;
    bytes.reserve(texts.size() * kTextRecordSize);
    for (const std::u16string& text : texts) {
        std::string ansi = EncodeCp1251(text);
        // The text is cut to 255 bytes so its length fits in the first byte. For example, "abc"
        // gives a record of the length byte 3, the bytes a, b and c, and 252 zero bytes.
        if (ansi.size() > kTextRecordSize - 1) ansi.resize(kTextRecordSize - 1);
        std::string record(kTextRecordSize, '\0');
        record[0] = static_cast<char>(ansi.size());
        record.replace(1, ansi.size(), ansi);
        bytes += record;
    }
    return bytes;
}

std::vector<std::u16string> DecodeTextRecords(std::string_view bytes) {
    std::vector<std::u16string> texts;
    // A trailing part shorter than 256 bytes is ignored.
    for (size_t at = 0; at + kTextRecordSize <= bytes.size(); at += kTextRecordSize) {
        // The length byte is at most 255, so the substring never leaves its 256-byte record.
        const size_t length = static_cast<unsigned char>(bytes[at]);
        texts.push_back(DecodeCp1251(bytes.substr(at + 1, length)));
    }
    return texts;
}

std::string SettingsFileError::Message() const {
    // Only CannotOpen, CannotCreate and BadLines include the path; the final return is reached
    // only for a value outside the four kinds.
    switch (kind) {
        case Kind::CannotOpen:
            return "Cannot open file \"" + path + "\". " + description;
        case Kind::ReadBeyondEnd:
            return "Read beyond end of file";
        case Kind::CannotCreate:
            return "Cannot create file \"" + path + "\". " + description;
        case Kind::BadLines:
            return "Bad settings in file \"" + path + "\": " + description;
    }
    return {};
}

namespace {

// The five original files, in order; loading stops at the first that cannot be read.
SettingsFolderContents LoadFiveFiles(const std::string& folder) {
    SettingsFolderContents contents;
    for (SettingsFile file : kListFiles) {
        // Each list file holds one setting; the replacement list is emptied before its file is read.
        const SettingInfo& info = *SettingsIn(file).front();
        // The empty value goes in first, so it still stands in `values` when reading options2.txt
        // fails.
        if (info.id == Setting::ReplaceList) contents.values.emplace_back(info.id, u"");
        const std::string path = FullName(folder, file);
        try {
            // A text-lines file is read whole, up to kMaxTextLinesFileBytes, and its value is
            // stored as the re-joined lines rather than the raw text.
            const ByteBuffer bytes = ReadRegularFile(path, {.cap = kMaxTextLinesFileBytes});
            contents.values.emplace_back(info.id, JoinLines(DecodeTextLines(bytes.View())));
        } catch (const FileError& error) {
            // A list file failure is a shown error, and listsRead stays false.
            contents.error = SettingsFileError{SettingsFileError::Kind::CannotOpen, path, error.reason()};
            return contents;
        }
        contents.read.push_back(file);
    }
    contents.listsRead = true;
    // A record file that fails returns at once, so a failing options.ini leaves options2.ini
    // unread and `complete` false.
    if (!LoadRecordFile(folder, SettingsFile::OptionsIni, kOptionsIniRecords, contents)) return contents;
    if (!LoadRecordFile(folder, SettingsFile::Options2Ini, kOptions2IniRecords, contents)) return contents;
    contents.complete = true;
    return contents;
}

bool Exists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing, while a status
    // error counts as missing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

// vernalith.conf is read after the five files, whatever became of them: when it is missing the settings
// it keeps have their defaults; lines it refuses are reported, and their settings keep their values.
SettingsFolderContents LoadSettingsFolder(const std::string& folder) {
    SettingsFolderContents contents = LoadFiveFiles(folder);
    const std::string path = FullName(folder, SettingsFile::VernalithConf);
    if (!Exists(path)) return contents;
    std::optional<SettingsFileError> error;
    try {
        const ByteBuffer bytes = ReadRegularFile(path, {.cap = kMaxTextLinesFileBytes});
        // The file is added to `read` only after its bytes are read, so a conf that cannot be read
        // is left out and FilesToSave decides on it by existence and changes.
        contents.read.push_back(SettingsFile::VernalithConf);
        ConfContents conf = ParseConf(bytes.View());
        // Conf values come after the five files' values.
        contents.values.insert(contents.values.end(), conf.values.begin(), conf.values.end());
        if (!conf.problems.empty()) {
            std::string lines;
            for (const std::string& problem : conf.problems) lines += (lines.empty() ? "" : "; ") + problem;
            error = SettingsFileError{SettingsFileError::Kind::BadLines, path, lines};
        }
    } catch (const FileError& failure) {
        error = SettingsFileError{SettingsFileError::Kind::CannotOpen, path, failure.reason()};
    }
    // An error from the five files takes precedence, and the conf error is given only when they
    // had none. A quietStop does not count as an error here.
    if (!contents.error) contents.error = error;
    return contents;
}

std::optional<SettingsFileError> SaveSettingsFolder(const std::string& folder, const SettingsSource& settings) {
    // Writes all six files from AllFiles.
    return SaveSettingsFolder(folder, settings, AllFiles());
}

namespace {

std::optional<SettingsFileError> SaveFiveFiles(const std::string& folder, const SettingsSource& settings,
                                               const std::vector<SettingsFile>& only) {
    for (SettingsFile file : kListFiles) {
        if (!Wanted(only, file)) continue;
        const SettingInfo& info = *SettingsIn(file).front();
        const std::string path = FullName(folder, file);
        // Each list setting is split into lines and re-encoded. The first file that fails ends the
        // function with CannotCreate, so later files are not written.
        if (auto failure = WriteSettingsFile(path, EncodeTextLines(SplitLines(settings.Value(info.id))))) {
            return SettingsFileError{SettingsFileError::Kind::CannotCreate, path, *failure};
        }
    }
    if (Wanted(only, SettingsFile::OptionsIni)) {
        std::vector<int32_t> numbers;
        for (int record = 1; record <= kOptionsIniRecords; ++record) {
            const SettingInfo* info = RecordSetting(SettingsFile::OptionsIni, record);
            // A record no row uses, or a value RecordNumber cannot read, is stored as 0; e.g. "1"
            // gives 1 and "yes" gives 0.
            numbers.push_back(info ? RecordNumber(settings.Value(info->id)) : 0);
        }
        // A failed write here returns with no error, and options2.ini is then not written.
        if (WriteSettingsFile(FullName(folder, SettingsFile::OptionsIni), EncodeIntegerRecords(numbers))) {
            return std::nullopt;
        }
    }
    if (Wanted(only, SettingsFile::Options2Ini)) {
        std::vector<std::u16string> texts;
        for (int record = 1; record <= kOptions2IniRecords; ++record) {
            const SettingInfo* info = RecordSetting(SettingsFile::Options2Ini, record);
            texts.push_back(info ? settings.Value(info->id) : std::u16string());
        }
        // A failure to write this file likewise produces no error.
        WriteSettingsFile(FullName(folder, SettingsFile::Options2Ini), EncodeTextRecords(texts));
    }
    return std::nullopt;
}

// vernalith.conf is rewritten from the file as it is, so the lines it does not know stay; when that
// cannot be read it is left alone.
std::optional<SettingsFileError> SaveConf(const std::string& folder, const SettingsSource& settings) {
    const std::string path = FullName(folder, SettingsFile::VernalithConf);
    std::string old;
    // A missing conf leaves `old` empty, so EncodeConf starts a new file with its heading comment.
    if (Exists(path)) {
        try {
            old = std::string(ReadRegularFile(path, {.cap = kMaxTextLinesFileBytes}).View());
        } catch (const FileError& failure) {
            // When the existing conf cannot be read, nothing is written, so its unknown lines are
            // not lost.
            return SettingsFileError{SettingsFileError::Kind::CannotOpen, path, failure.reason()};
        }
    }
    if (auto failure = WriteSettingsFile(path, EncodeConf(old, settings))) {
        return SettingsFileError{SettingsFileError::Kind::CannotCreate, path, *failure};
    }
    return std::nullopt;
}

}  // namespace

// vernalith.conf is written after the five files, whatever became of them.
std::optional<SettingsFileError> SaveSettingsFolder(const std::string& folder, const SettingsSource& settings,
                                                    const std::vector<SettingsFile>& only) {
    // The conf is attempted even when writing the five failed; the five's error wins, else the
    // conf's.
    std::optional<SettingsFileError> error = SaveFiveFiles(folder, settings, only);
    std::optional<SettingsFileError> confError;
    if (Wanted(only, SettingsFile::VernalithConf)) confError = SaveConf(folder, settings);
    return error ? error : confError;
}

std::vector<SettingsFile> FilesToSave(const std::string& folder, const SettingsFolderContents& loaded,
                                      const SettingsSource& atLoad, const SettingsSource& now) {
    std::vector<SettingsFile> files;
    for (const SettingsFile file : AllFiles()) {
        std::error_code error;
        // Existence is tested without following links, as in Exists.
        const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(FullName(folder, file), error));
        bool changed = false;
        // Any setting of the file whose value now differs from atLoad marks the file changed.
        for (const SettingInfo* info : SettingsIn(file))
            changed = changed || atLoad.Value(info->id) != now.Value(info->id);
        // Example: when options.ini could not be opened, `read` holds the three text-lines files
        // and vernalith.conf. If options.ini and options2.ini exist and are unchanged, neither is
        // replaced.
        if (Wanted(loaded.read, file) || missing || changed) files.push_back(file);
    }
    return files;
}

std::optional<std::string> WriteSettingsFile(const std::string& path, std::string_view bytes) {
    // On failure, ReplaceFile's FileError comes back as its reason string; nullopt means the file
    // now holds `bytes`.
    try {
        // Not a FIFO or a device: one with no reader would hold the program at exit.
        ReplaceFile(path, bytes, OtherTargets::Refuse);
        return std::nullopt;
    } catch (const FileError& error) {
        return error.reason();
    }
}

}  // namespace vernalith
