#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "automatic/procedure_table.h"
#include "core/encoding.h"
#include "settings/settings_table.h"

namespace vernalith {

// Bad usage: the tool prints the message in one line and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line breaks a result is written with.
enum class LineBreaks {
    Auto,  // the input's own: its first line break, LF for a text without one
    CrLf,
    Lf,
};

// What the command line asks for.
struct Options {
    bool showHelp = false;
    bool showVersion = false;
    bool listProcedures = false;
    bool listSettings = false;
    std::optional<TextEncoding> inEncoding;   // nullopt: decide from the bytes
    std::optional<TextEncoding> outEncoding;  // nullopt: UTF-8, or with -i and --diff the input's own
    LineBreaks lineBreaks = LineBreaks::Auto;
    bool rawText = false;
    std::optional<uint64_t> seed;
    std::string outputPath;  // empty or "-": standard output
    std::string outputDir;   // each result under the input's path relative to the inputs' common folder
    std::optional<std::string> inPlaceSuffix;  // -i: each input replaced; a non-empty suffix keeps a backup
    bool diff = false;   // write a unified diff of each input against its result instead of the result
    bool json = false;   // write a report as a JSON object
    bool quiet = false;  // no notices and no progress line on standard error; errors still
    unsigned jobs = 0;   // inputs run at once; 0: as many as the machine has cores
    // The inputs; none: standard input, which "-" also names.
    std::vector<std::string> inputPaths;
    std::string settingsDir;  // empty: the defaults
    std::string chainFile;    // empty: the chain of the settings
    // The --set values and the --set-file paths, in order.
    struct Assignment {
        const SettingInfo* setting;
        std::u16string value;  // --set
        std::string path;      // --set-file: the file the value is read from
    };
    std::vector<Assignment> assignments;
    // The settings the procedures read, once ReadSettingsFiles has run: the defaults, then the settings
    // folder, then every --set and --set-file.
    SettingValues settings;
    // The chain `automatic` runs when it comes from a chain file (otherwise the settings' one).
    std::optional<std::vector<std::u16string>> chain;
    // The steps in order; nullptr is the word `automatic`, the procedure chain.
    std::vector<const ProcedureRow*> procedures;

    bool RunsChain() const;
    // The last step is a report (a message about the text, not a new text).
    bool EndsWithReport() const;
};

// Parses the arguments (without the program name); reads no file. Options may come anywhere before
// "--", as "--name value", "--name=value" or, for the short ones, "-nVALUE". The words before the first
// one that names no procedure are the procedures; that word and every later one are the inputs, and
// every word after "--" is an input. Throws UsageError for bad usage.
Options ParseOptions(const std::vector<std::string>& args);

// Reads the files the options name for the settings: the settings folder's files (when given), every
// --set-file, and the chain file, and fills `options.settings` and `options.chain`. Throws FileError
// for a file that cannot be read, UsageError for a --set-file whose setting is a number and whose
// content is not. Returns the notices to show: a settings folder whose loading stopped early without an
// error (at a record file that cannot be opened for reading and writing), and, when `automatic` runs,
// every chain entry that names no procedure, with its line.
std::vector<std::string> ReadSettingsFiles(Options& options);

// The --help text, at most 80 columns wide: the usage, every option on a line of its own starting with
// its name, and three examples.
std::string HelpText();

// Every setting with its default, one a line: the name, a tab, the value with backslash, CR, LF and
// TAB written as \\, \r, \n and \t.
std::string SettingsListing();

// A --set value as written on the command line: \t, \r, \n and \\ stand for TAB, CR, LF and a
// backslash (as --list-settings writes them); any other backslash stays as it is.
std::u16string UnescapeSettingValue(std::string_view text);

}  // namespace vernalith
