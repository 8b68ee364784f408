/*
 * Turns the command-line arguments into Options. kOptions lists every option, how it takes its
 * value and a function that stores that value, and ParseOptions walks the arguments against this
 * table. The words that are not options are split into procedures and inputs by SortWords, and
 * CheckCombination rejects combinations that cannot work. ReadSettingsFiles later applies the
 * settings folder, --set and --set-file, and --chain-file on top of the parsed options, in that
 * order. HelpText and SettingsListing render this table and the settings table for --help and
 * --list-settings. Bad usage is thrown as UsageError and failed reads as FileError.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>

#include "automatic/chain.h"
#include "cli/words.h"
#include "core/encoding.h"
#include "core/files.h"
#include "settings/settings_files.h"

namespace vernalith {
namespace {

// How an option takes its value.
enum class Takes {
    Nothing,
    Value,          // the next word, or after "=" (a short option: right after it, "-oFILE")
    AttachedValue,  // only right after it or after "=" ("-i.bak", "--in-place=.bak"), and may be absent
};

// One option of the command line. `value` names the option's value in the help; `apply` stores it.
struct OptionRow {
    const char* name;
    const char* alias;  // a short form, or nullptr
    Takes takes;
    const char* value;
    const char* help;
    // Null only for the "--" and "-" rows, which appear in the help but are handled by
    // ParseOptions itself; FindOption skips them.
    void (*apply)(Options& options, const std::string& value);
};

std::string Lower(std::string text) {
    // Each char is cast to unsigned char before tolower, which is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<TextEncoding> ParseEncoding(const std::string& option, const std::string& name, bool allowAuto) {
    // Names match in any letter case, so "UTF8" and "Windows-1251" are accepted. "auto" yields
    // nullopt only where allowAuto is set; for --out-encoding it reaches the UsageError, so that
    // caller can dereference the result.
    const std::string lower = Lower(name);
    if (lower == "utf-8" || lower == "utf8") return TextEncoding::Utf8;
    if (lower == "utf-16le" || lower == "utf16le") return TextEncoding::Utf16LE;
    if (lower == "utf-16be" || lower == "utf16be") return TextEncoding::Utf16BE;
    if (lower == "cp1251" || lower == "windows-1251" || lower == "win1251") return TextEncoding::Cp1251;
    if (lower == "auto" && allowAuto) return std::nullopt;
    throw UsageError(option + " takes " + (allowAuto ? "auto, " : "") +
                     "utf-8, utf-16le, utf-16be or cp1251, got: " + name);
}

std::optional<uint64_t> WholeNumber(const std::string& text, size_t maxDigits) {
    // The digit cap keeps stoull from overflowing: 19 digits reach at most 9999999999999999999,
    // below the largest uint64_t. Signs, spaces and empty text are refused; leading zeros are
    // accepted, "007" giving 7.
    const bool digits = !text.empty() && text.size() <= maxDigits &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::nullopt;
    return std::stoull(text);
}

std::pair<std::string, std::string> SplitAssignment(const std::string& text, const std::string& option) {
    const size_t eq = text.find('=');
    // The name must not be empty. The split is at the first "=", so "A=b=c" gives the value "b=c"
    // and "A=" gives an empty value.
    if (eq == std::string::npos || eq == 0) throw UsageError(option + " takes NAME=VALUE, got: " + text);
    return {text.substr(0, eq), text.substr(eq + 1)};
}

const SettingInfo* SettingNamed(const std::string& name) {
    const SettingInfo* info = FindSettingByName(name);
    if (info) return info;
    // For an unknown name, suggests the nearest setting name when there is one, else points to
    // --list-settings.
    const std::string near = NearestSettingName(name);
    throw UsageError("unknown setting: " + name + (near.empty() ? " (--list-settings shows them)" : DidYouMean(near)));
}

// A value given for a setting that takes only some values (a number, a flag) must be one of them.
void CheckSettingValue(const SettingInfo& info, const std::u16string& value, const std::string& from = "") {
    // `from` tells where the value came from, such as " (in PATH)" for --set-file.
    if (!SettingValueProblem(info.id, value)) return;
    throw UsageError(std::string(info.name) + ": '" + EncodeUtf8(value) + "' is not " + SettingValuesText(info) + from);
}

// Largest value that --jobs accepts.
constexpr unsigned kMostJobs = 1024;

// The order of the rows is the order of the help text and of the search in FindOption.
constexpr std::array<OptionRow, 22> kOptions = {{
    {"--help", "-h", Takes::Nothing, nullptr, "show this help and exit",
     [](Options& o, const std::string&) { o.showHelp = true; }},
    {"--version", nullptr, Takes::Nothing, nullptr, "show the version and exit",
     [](Options& o, const std::string&) { o.showVersion = true; }},
    {"--list", nullptr, Takes::Nothing, nullptr, "list every procedure with its caption and exit",
     [](Options& o, const std::string&) { o.listProcedures = true; }},
    {"--list-settings", nullptr, Takes::Nothing, nullptr, "list every setting with its default and exit",
     [](Options& o, const std::string&) { o.listSettings = true; }},
    {"--output", "-o", Takes::Value, "FILE",
     "write to FILE instead of standard output (- is standard output), replacing it only once everything is "
     "written",
     [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--output needs a file");
         o.outputPath = v;
     }},
    {"--output-dir", nullptr, Takes::Value, "DIR",
     "write each result to DIR under its input's path below the inputs' common folder, creating the folders "
     "below DIR; DIR itself must exist",
     [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--output-dir needs a folder");
         o.outputDir = v;
     }},
    {"--in-place", "-i", Takes::AttachedValue, "SUFFIX",
     "replace each input by its result (as -o does); with SUFFIX, keep the old file under its name with "
     "SUFFIX added (a * in SUFFIX stands for the file name)",
     [](Options& o, const std::string& v) { o.inPlaceSuffix = v; }},
    {"--diff", nullptr, Takes::Nothing, nullptr,
     "write a unified diff of each input against its result (what -i would write) instead of the result; "
     "with --output-dir to NAME.diff",
     [](Options& o, const std::string&) { o.diff = true; }},
    {"--json", nullptr, Takes::Nothing, nullptr,
     "write the report of TextInfo or CountTags as one JSON object a line, one per input",
     [](Options& o, const std::string&) { o.json = true; }},
    {"--eol", nullptr, Takes::Value, "auto|crlf|lf",
     "line breaks of the result: auto (default) the input's own (its first one; LF when it has none), crlf "
     "or lf",
     [](Options& o, const std::string& v) {
         const std::string eol = Lower(v);
         if (eol == "auto") {
             o.lineBreaks = LineBreaks::Auto;
         } else if (eol == "crlf") {
             o.lineBreaks = LineBreaks::CrLf;
         } else if (eol == "lf") {
             o.lineBreaks = LineBreaks::Lf;
         } else {
             throw UsageError("--eol takes auto, crlf or lf, got: " + v);
         }
     }},
    {"--in-encoding", nullptr, Takes::Value, "ENC",
     "input encoding: auto (default: a byte-order mark, else UTF-8 if it is, else cp1251), utf-8, utf-16le, "
     "utf-16be, cp1251",
     [](Options& o, const std::string& v) { o.inEncoding = ParseEncoding("--in-encoding", v, true); }},
    {"--out-encoding", nullptr, Takes::Value, "ENC",
     "output encoding: utf-8 (default, no byte-order mark; with -i and --diff the input's own), utf-16le, "
     "utf-16be, cp1251",
     [](Options& o, const std::string& v) { o.outEncoding = *ParseEncoding("--out-encoding", v, false); }},
    {"--raw-text", nullptr, Takes::Nothing, nullptr,
     "hand the procedures the decoded input as it is (no line breaks made CR LF) and write their result as "
     "it is, but for --eol",
     [](Options& o, const std::string&) { o.rawText = true; }},
    {"--set", nullptr, Takes::Value, "NAME=VALUE",
     "set a setting for this run; \\t \\r \\n \\\\ stand for TAB, CR, LF and \\",
     [](Options& o, const std::string& v) {
         auto [name, text] = SplitAssignment(v, "--set");
         const SettingInfo* info = SettingNamed(name);
         // The value is unescaped and checked here. A --set-file value is read and checked only
         // later, in ReadSettingsFiles.
         std::u16string value = UnescapeSettingValue(text);
         CheckSettingValue(*info, value);
         o.assignments.push_back({info, std::move(value), {}});
     }},
    {"--set-file", nullptr, Takes::Value, "NAME=PATH",
     "set a setting to the content of a file (read as the settings files are)",
     [](Options& o, const std::string& v) {
         auto [name, path] = SplitAssignment(v, "--set-file");
         // An empty path is refused here because SplitAssignment accepts an empty value.
         if (path.empty()) throw UsageError("--set-file takes NAME=PATH, got: " + v);
         o.assignments.push_back({SettingNamed(name), {}, path});
     }},
    {"--settings-dir", nullptr, Takes::Value, "DIR",
     "read the settings and the procedure chain from the program's five settings files in DIR (--set wins)",
     [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--settings-dir needs a folder");
         o.settingsDir = v;
     }},
    {"--chain-file", nullptr, Takes::Value, "PATH",
     "the chain that automatic runs: procedure captions one a line, read as options3.txt is",
     [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--chain-file needs a file");
         o.chainFile = v;
     }},
    {"--seed", nullptr, Takes::Value, "N", "fix the random numbers of the article split",
     [](Options& o, const std::string& v) {
         o.seed = WholeNumber(v, 19);
         if (!o.seed) throw UsageError("--seed takes a whole number, got: " + v);
     }},
    {"--jobs", "-j", Takes::Value, "N", "run N inputs at once (default: one per processor core)",
     [](Options& o, const std::string& v) {
         const std::optional<uint64_t> jobs = WholeNumber(v, 4);
         // At most four digits are parsed, then the range 1 to kMostJobs is checked. 0 is refused
         // because RunMany reads a jobs value of 0 as one worker per core.
         if (!jobs || *jobs == 0 || *jobs > kMostJobs) {
             throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", got: " + v);
         }
         o.jobs = static_cast<unsigned>(*jobs);
     }},
    {"--quiet", "-q", Takes::Nothing, nullptr, "no notices and no progress line on standard error, only errors",
     [](Options& o, const std::string&) { o.quiet = true; }},
    {"--", nullptr, Takes::Nothing, nullptr, "end of the options: every later word is an input", nullptr},
    {"-", nullptr, Takes::Nothing, nullptr, "as an INPUT: standard input", nullptr},
}};

const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        // A name matches a row's long form or its short alias.
        if (row.apply && (name == row.name || (row.alias && name == row.alias))) return &row;
    }
    return nullptr;
}

std::string NearestOption(std::string_view name) {
    std::vector<std::string_view> names;
    for (const OptionRow& row : kOptions) {
        // Only long names are offered as suggestions.
        if (row.apply) names.emplace_back(row.name);
    }
    return NearestName(name, names);
}

// The long option (or the short one alone) in `arg`, and its value when it is attached.
struct OptionWord {
    std::string name;
    std::optional<std::string> attached;
};

OptionWord SplitOptionWord(const std::string& arg) {
    // A long option splits at its first "=": "--in-place=.bak" gives "--in-place" and ".bak". A
    // short option's value is whatever follows its two characters: "-oout.txt" gives "-o" and
    // "out.txt", and "-j4" gives "-j" and "4".
    if (arg.starts_with("--")) {
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) return {arg, std::nullopt};
        return {arg.substr(0, eq), arg.substr(eq + 1)};
    }
    if (arg.size() == 2) return {arg, std::nullopt};
    return {arg.substr(0, 2), arg.substr(2)};
}

// Where the results go must fit the inputs and the other options.
void CheckCombination(const Options& options) {
    // Runs after SortWords, which throws when no procedure is given, so procedures.back() below
    // has an entry.
    const bool hasInputFiles = !options.inputPaths.empty();
    const size_t standardInputs = std::count(options.inputPaths.begin(), options.inputPaths.end(), "-");
    if (standardInputs > 1) throw UsageError("standard input (-) can be an input only once");
    const int destinations =
        !options.outputPath.empty() + !options.outputDir.empty() + options.inPlaceSuffix.has_value();
    if (destinations > 1) throw UsageError("--output, --output-dir and --in-place exclude each other");
    for (const auto& [given, option] : {std::pair{!options.outputDir.empty(), "--output-dir"},
                                        std::pair{options.inPlaceSuffix.has_value(), "--in-place"}}) {
        if (!given) continue;
        if (!hasInputFiles) throw UsageError(std::string(option) + " needs input files");
        if (standardInputs > 0) throw UsageError(std::string(option) + " needs input files, not standard input");
        std::set<std::string> seen;
        for (const std::string& path : options.inputPaths) {
            // Paths are compared after making them absolute and normal, so "a.txt" and "./a.txt"
            // count as the same file.
            const std::string normal = std::filesystem::absolute(path).lexically_normal().string();
            if (!seen.insert(normal).second) throw UsageError(Quoted(path) + " is named twice");
        }
    }
    if (options.diff && options.json) throw UsageError("--diff and --json exclude each other");
    if (options.diff && options.inPlaceSuffix) throw UsageError("--diff and --in-place exclude each other");
    // May be null; it is dereferenced only when EndsWithReport is true, and that check excludes
    // null.
    const ProcedureRow* last = options.procedures.back();
    if (options.diff && options.EndsWithReport()) {
        throw UsageError("--diff shows what the procedures change in a text, and " + std::string(last->name) +
                         " is a report, which changes none");
    }
    if (options.json && !options.EndsWithReport()) {
        throw UsageError("--json writes a report: the last procedure must be TextInfo or CountTags");
    }
    if (options.inPlaceSuffix && options.EndsWithReport()) {
        throw UsageError(std::string(last->name) + " is a report: it cannot replace its input (drop -i)");
    }
}

// The procedure words come first; the first word that names none starts the inputs.
void SortWords(Options& options, const std::vector<std::string>& words, const std::vector<std::string>& inputs) {
    size_t i = 0;
    for (; i < words.size(); ++i) {
        // A found word may map to a null row; RunsChain looks for such an entry.
        const std::optional<const ProcedureRow*> procedure = FindProcedureWord(words[i]);
        if (!procedure) break;
        options.procedures.push_back(*procedure);
    }
    // The remaining words, then the words after "--", become the inputs in that order.
    options.inputPaths.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
    options.inputPaths.insert(options.inputPaths.end(), inputs.begin(), inputs.end());
    if (options.procedures.empty()) {
        if (options.inputPaths.empty()) throw UsageError("no procedure given (--list shows them)");
        const std::string& first = options.inputPaths.front();
        const std::string near = NearestProcedureWord(first);
        // A suggestion is made only when the first input came before "--" and some procedure word
        // is close to it. Otherwise the word is taken as an input given without a procedure.
        if (i < words.size() && !near.empty()) throw UsageError("unknown procedure: " + first + DidYouMean(near));
        throw UsageError("no procedure given before the input " + Quoted(first) +
                         " (the procedures come first; --list shows them)");
    }
    // Every procedure except the last is checked, and null entries are skipped.
    for (size_t k = 0; k + 1 < options.procedures.size(); ++k) {
        if (options.procedures[k] && options.procedures[k]->report) {
            throw UsageError(std::string(options.procedures[k]->name) +
                             " is a report: it can only be the last procedure of a chain");
        }
    }
}

// The entries of a chain that name no procedure: "SOURCE line N: 'ENTRY' names no procedure ...".
void SayUnknownEntries(const std::vector<std::u16string>& entries, const std::string& source,
                       std::vector<std::string>& notices) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (FindProcedureByCaption(entries[i])) continue;
        const std::string entry = EncodeUtf8(entries[i]);
        // Entries are numbered from 1, as lines of the chain.
        notices.push_back(source + " line " + std::to_string(i + 1) + ": '" + entry +
                          "' names no procedure of the list, so it runs nothing" + DidYouMean(NearestCaption(entry)));
    }
}

// A file read as the settings folder's list files are: a regular file, at most kMaxTextLinesFileBytes.
ByteBuffer ReadSettingsBytes(const std::string& path) { return ReadRegularFile(path, {.cap = kMaxTextLinesFileBytes}); }

std::string WrapHelp(const std::string& head, const std::string& help) {
    constexpr size_t kColumn = 24, kWidth = 80;
    std::string text = "  " + head;
    std::string line;
    // If the head leaves fewer than two spaces before column 24, it gets its own line and the help
    // starts on the next. "  -o, --output FILE" is 19 characters and is padded to 24; "
    // -i[SUFFIX], --in-place[=SUFFIX]" is too long.
    if (text.size() + 2 > kColumn) {
        text += "\n";
        line = std::string(kColumn, ' ');
    } else {
        text.resize(kColumn, ' ');
        line = std::move(text);
        text.clear();
    }
    size_t start = 0;
    bool first = true;
    while (start < help.size()) {
        size_t end = help.find(' ', start);
        if (end == std::string::npos) end = help.size();
        const std::string word = help.substr(start, end - start);
        // The first word of a line is never tested against the width, so a word longer than the
        // space left stays whole on its own line, past column 80.
        if (!first && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = std::string(kColumn, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
        start = end + 1;
    }
    return text + line + "\n";
}

}  // namespace

// True when some procedure entry is null; ReadSettingsFiles then checks the chain's entries.
bool Options::RunsChain() const { return std::find(procedures.begin(), procedures.end(), nullptr) != procedures.end(); }

// A null last entry does not count as a report.
bool Options::EndsWithReport() const { return !procedures.empty() && procedures.back() && procedures.back()->report; }

std::u16string UnescapeSettingValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, and any other character, are copied as they are.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            // An unknown escape keeps its backslash, and continue skips the ++i so the next
            // character is read on its own. So "\x" stays "\x", while "a\tb" becomes a, TAB, b.
            default:
                out += '\\';
                continue;
        }
        ++i;
    }
    // Escapes are resolved on bytes before the UTF-8 decode, so they can sit next to any multibyte
    // character.
    return DecodeUtf8(out);
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // --help and --version win over everything else before "--", even over mistakes.
    for (const std::string& arg : args) {
        // Stopping at "--" means "-- --help" names an input instead of asking for help.
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") options.showHelp = true;
        if (arg == "--version") options.showVersion = true;
    }
    if (options.showHelp || options.showVersion) return options;

    // words collects the non-option arguments before "--"; inputs collects every argument after
    // it, even ones starting with "-".
    std::vector<std::string> words, inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            inputs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A lone "-" and any argument not starting with "-" are words, so "-" ends up among the
        // inputs as standard input.
        if (arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        const auto [name, attached] = SplitOptionWord(arg);
        const OptionRow* row = FindOption(name);
        // A short flag followed by more text, such as "-qv", is reported whole as an unknown
        // option, since flags are not grouped. A long flag with "=VALUE" reaches the "takes no
        // value" error instead.
        if (!row || (row->takes == Takes::Nothing && attached && !arg.starts_with("--"))) {
            const std::string shown = arg.starts_with("--") ? name : arg;
            throw UsageError("unknown option: " + shown + DidYouMean(NearestOption(shown)));
        }
        std::string value;
        if (row->takes == Takes::Nothing) {
            if (attached) throw UsageError(name + " takes no value");
        } else if (attached) {
            value = *attached;
        } else if (row->takes == Takes::AttachedValue) {
            // -i with nothing attached gets an empty suffix, and inPlaceSuffix still has a value,
            // so in-place mode is on. The next argument is never taken as its value.
            value.clear();
        } else if (i + 1 < args.size()) {
            // The next argument is taken even if it starts with "-", so "-o -" means standard
            // output.
            value = args[++i];
        } else {
            throw UsageError(name + " needs a value (" + row->value + ")");
        }
        row->apply(options, value);
    }
    // The listings need no procedure or input, so sorting the words and the combination checks are
    // skipped.
    if (options.listProcedures || options.listSettings) return options;

    SortWords(options, words, inputs);
    CheckCombination(options);
    return options;
}

std::vector<std::string> ReadSettingsFiles(Options& options) {
    std::vector<std::string> notices;
    std::string chainSource;  // where the chain `automatic` runs comes from, when not the default
    // Sources apply in order: the settings folder, then --set and --set-file in command-line
    // order, then --chain-file. A later source overrides an earlier one, and chainSource ends up
    // naming the last source that set the chain.
    if (!options.settingsDir.empty()) {
        const std::string folder = std::filesystem::absolute(options.settingsDir).lexically_normal().string();
        const SettingsFolderContents contents = LoadSettingsFolder(folder);
        if (contents.error) {
            std::string message = contents.error->Message();
            // Only ReadBeyondEnd errors get the file's quoted path added to the message.
            if (contents.error->kind == SettingsFileError::Kind::ReadBeyondEnd) {
                message += ": " + Quoted(contents.error->path);
            }
            throw FileError(message, contents.error->description);
        }
        // A quiet stop is not an error: the values read before it are still applied below, and
        // only a notice is returned.
        if (contents.quietStop) {
            notices.push_back("loading the settings stopped at " + Quoted(contents.quietStop->path) + " (" +
                              contents.quietStop->description + "): its settings and those of the files after " +
                              "it keep their defaults");
        }
        for (const auto& [setting, value] : contents.values) {
            options.settings.Set(setting, value);
            if (setting == Setting::ProcedureChain) {
                chainSource = Quoted((std::filesystem::path(folder) / SettingsFileName(SettingsFile::Options3Txt)));
            }
        }
    }
    for (const Options::Assignment& assignment : options.assignments) {
        std::u16string value = assignment.value;
        if (!assignment.path.empty()) {
            // The file's content is read and decoded here, and a bad value names the file in its
            // error.
            value = DecodeTextFile(ReadSettingsBytes(assignment.path).View());
            CheckSettingValue(*assignment.setting, value, " (in " + Quoted(assignment.path) + ")");
        }
        options.settings.Set(assignment.setting->id, std::move(value));
        if (assignment.setting->id == Setting::ProcedureChain) {
            chainSource = assignment.path.empty() ? "--set ProcedureChain" : Quoted(assignment.path);
        }
    }
    if (!options.chainFile.empty()) {
        // --chain-file fills options.chain instead of a setting, and that list is the one checked
        // below.
        options.chain = DecodeTextLines(ReadSettingsBytes(options.chainFile).View());
        chainSource = Quoted(options.chainFile);
    }
    // Unknown entries are reported only when a chain runs and some source named above set it.
    if (options.RunsChain() && !chainSource.empty()) {
        SayUnknownEntries(options.chain ? *options.chain : SettingsChain(options.settings).Entries(), chainSource,
                          notices);
    }
    return notices;
}

std::string HelpText() {
    std::string text =
        "usage: vernalith-cli [OPTION]... PROCEDURE... [--] [INPUT]...\n"
        "Runs the procedures in order on each INPUT (or standard input), each procedure\n"
        "on the previous one's result, and writes the results one after another to\n"
        "standard output. A PROCEDURE is a name in any letter case (--list shows them),\n"
        "a caption of the procedure list, or automatic: the procedure chain. The first\n"
        "word that names no procedure is the first INPUT; after -- every word is one.\n"
        "Several inputs run in parallel; their results keep the order of the inputs.\n"
        "\n"
        "Options (a value as the next word or after \"=\"; -oFILE, -jN):\n";
    for (const OptionRow& row : kOptions) {
        // The only AttachedValue row, --in-place, has an alias, and its head uses it: "-i[SUFFIX],
        // --in-place[=SUFFIX]".
        std::string head = row.alias ? std::string(row.alias) + ", " : "";
        if (row.takes == Takes::AttachedValue) {
            head = std::string(row.alias) + "[" + row.value + "], " + row.name + "[=" + row.value + "]";
        } else {
            head += row.name;
            if (row.takes == Takes::Value) head += std::string(" ") + row.value;
        }
        text += WrapHelp(head, row.help);
    }
    text +=
        "\n"
        "Exit status: 0 done, 1 an input, a settings file or a procedure failed or a\n"
        "result could not be written (the other inputs still run), 2 bad usage.\n"
        "\n"
        "Examples:\n"
        "  vernalith-cli -i.bak RemoveExtraSpaces RemoveEmptyLines notes.txt\n"
        "  pdftotext book.pdf - | vernalith-cli RemoveHyphenation RemoveExtraLineBreaks\n"
        "  vernalith-cli --output-dir html automatic texts/*/*.txt\n";
    return text;
}

// Writes one line per setting: its name, a tab and its default in UTF-8. Backslash, CR, LF and TAB
// are written as the escapes UnescapeSettingValue reads, so a listed default can be given back to
// --set unchanged.
std::string SettingsListing() {
    std::string text;
    for (const SettingInfo& info : SettingsTable()) {
        text += std::string(info.name) + '\t';
        for (const char c : EncodeUtf8(SettingDefault(info.id))) {
            switch (c) {
                case '\\':
                    text += "\\\\";
                    break;
                case '\r':
                    text += "\\r";
                    break;
                case '\n':
                    text += "\\n";
                    break;
                case '\t':
                    text += "\\t";
                    break;
                default:
                    text += c;
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace vernalith
