#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings_source.h"
#include "settings/settings_table.h"

namespace vernalith {

// The settings files' formats and the reading and writing of a whole settings folder, driven by the
// settings table's file and record columns. Errors are values: the caller shows them.

inline constexpr int kOptionsIniRecords = 7;
inline constexpr int kOptions2IniRecords = 19;
inline constexpr size_t kTextRecordSize = 256;

// The biggest text-lines file read (a list of this size is far beyond any use; a bigger file is refused
// with "File too large" rather than taking the memory).
inline constexpr size_t kMaxTextLinesFileBytes = size_t{64} << 20;

// The lines of a text-lines file, its bytes read as every text file is (DetectTextEncoding: a
// byte-order mark, else UTF-8, else the ANSI code page); the text ends at its first U+0000; lines end
// at CR LF, lone CR or LF.
std::vector<std::u16string> DecodeTextLines(std::string_view bytes);
// A text-lines file's bytes: every line followed by CR LF, in the ANSI code page; when those bytes
// would not read back as the same lines (a character the code page lacks, or code page text that
// reads as UTF-8 or as a byte-order mark), in UTF-8 with a byte-order mark instead, so nothing is lost.
std::string EncodeTextLines(const std::vector<std::u16string>& lines);

// `options.ini`: little-endian 32-bit records. Reading yields the whole records the bytes hold.
std::string EncodeIntegerRecords(const std::vector<int32_t>& values);
std::vector<int32_t> DecodeIntegerRecords(std::string_view bytes);

// `options2.ini`: 256-byte records of a length byte, that many ANSI bytes and padding. A text is cut
// to its first 255 bytes; a character the code page lacks is stored as '?'.
std::string EncodeTextRecords(const std::vector<std::u16string>& texts);
std::vector<std::u16string> DecodeTextRecords(std::string_view bytes);

// A failure to show to the user, with the file's full name and the system's description.
struct SettingsFileError {
    enum class Kind { CannotOpen, ReadBeyondEnd, CannotCreate, BadLines };
    Kind kind;
    std::string path;
    std::string description;

    // "Cannot open file "%s". %s", "Read beyond end of file", "Cannot create file "%s". %s", or for lines of
    // vernalith.conf it refuses "Bad settings in file "%s": %s" (the description names each line).
    std::string Message() const;
};

// What reading a settings folder found, as the values to put into the settings in the order given
// (the order of the files and their records).
struct SettingsFolderContents {
    std::vector<std::pair<Setting, std::u16string>> values;
    std::vector<SettingsFile> read;  // the files read, in full or as far as they go
    bool listsRead = false;          // the three text-lines files were read
    bool complete = false;           // every file was read in full
    std::optional<SettingsFileError> error;
    // Where loading stopped without a message: a record file that cannot be opened for reading and
    // writing (missing, read-only, not a regular file), with the system's description.
    std::optional<SettingsFileError> quietStop;
};

// Reads the five settings files of `folder` in order and stops at the first that cannot be read: a
// text-lines file that cannot be opened (or is not a regular file, or is over kMaxTextLinesFileBytes)
// and a short record file are errors; a record file that cannot be opened for reading and writing
// stops silently. A record file is read only as far as its records go. `ReplaceList` is emptied
// before its file is read. Then reads vernalith.conf (settings/conf_file.h), whatever became of the
// five: a missing one is no error; lines it refuses are. The first error is the one given.
SettingsFolderContents LoadSettingsFolder(const std::string& folder);

// Writes the settings files of `folder` from `settings` in order (all six, or those in `only`),
// each replaced in one step by the file layer's policy (a failed write leaves the old file as it
// was; a file the user may not write, or that is not a regular file, is not written). A text-lines
// file that cannot be written is an error and ends the writing of the five; a record file that cannot be
// written ends it silently. vernalith.conf is written after them in any case, keeping the lines it does
// not know; failing that is an error too. The first error is the one given.
std::optional<SettingsFileError> SaveSettingsFolder(const std::string& folder, const SettingsSource& settings);
std::optional<SettingsFileError> SaveSettingsFolder(const std::string& folder, const SettingsSource& settings,
                                                    const std::vector<SettingsFile>& only);

// The files the save at exit writes after `loaded` was read from `folder` and the settings held
// `atLoad`: the files that were read, the files that do not exist, and any other only when one of
// its settings differs from `atLoad` in `now`. A file loading never reached (it stopped at an earlier
// file) is thus not replaced by defaults it never held.
std::vector<SettingsFile> FilesToSave(const std::string& folder, const SettingsFolderContents& loaded,
                                      const SettingsSource& atLoad, const SettingsSource& now);

// Writes `bytes` to `path` by the settings files' policy; on failure returns the system's
// description and leaves the file as it was.
std::optional<std::string> WriteSettingsFile(const std::string& path, std::string_view bytes);

}  // namespace vernalith
