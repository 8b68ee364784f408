/*
 * Reads and writes vernalith.conf line by line. ParseConf and EncodeConf share the same line
 * splitting (Lines), the same comment test and the same key lookup (KeptSetting). So every line
 * KeptSetting rejects is either skipped or reported by the parser, and is copied unchanged by the
 * encoder. Parsing drops a UTF-8 byte-order mark, then takes each value through strict UTF-8
 * decoding, unescaping and the settings table's rule, and collects a numbered message for each
 * refusal. Encoding keeps the mark, rewrites known keys with Escaped current values and appends
 * the settings that had no line, in table order.
 */
#include "settings/conf_file.h"

#include <optional>

#include "core/encoding.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed; no CR can remain because Lines cuts lines at every CR.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The lines of the file, without their breaks (CR LF, CR or LF).
std::vector<std::string_view> Lines(std::string_view bytes) {
    // Each CR or LF ends a line, and a CR directly followed by LF counts as one break. Text after
    // the last break becomes a final line only when it is non-empty, so "a\n" gives the one line
    // "a", "a\n\n" gives "a" and "", and "\r\r" gives two empty lines.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool IsComment(std::string_view line) {
    const std::string_view text = Trimmed(line);
    // Leading blanks are skipped before the test, so "  # x" is a comment, and so is an all-blank
    // line.
    return text.empty() || text.front() == '#' || text.front() == ';';
}

// The setting vernalith.conf keeps under the key of a "key=value" line; nullptr for another line.
const SettingInfo* KeptSetting(std::string_view line) {
    if (IsComment(line)) return nullptr;
    // The key is everything before the first '=', so "a=b=c" has key "a" and value "b=c". Names
    // are compared exactly, case included, and a key whose row is stored in one of the five other
    // files counts as unknown here.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return nullptr;
    const SettingInfo* info = FindSetting(Trimmed(line.substr(0, equals)));
    return info && info->file == SettingsFile::VernalithConf ? info : nullptr;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string value;
    // Bytes are read left to right, and a backslash takes the byte after it as its escape letter.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value.push_back(text[i]);
            continue;
        }
        // A backslash as the last byte, or one followed by any other letter (for example "\x"),
        // makes the whole value refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                value.push_back('\\');
                break;
            case 'n':
                value.push_back('\n');
                break;
            case 'r':
                value.push_back('\r');
                break;
            case 't':
                value.push_back('\t');
                break;
            default:
                return std::nullopt;
        }
    }
    return value;
}

std::string Escaped(std::string_view text) {
    // Exactly the four characters that Unescaped decodes are escaped, which keeps every value on
    // one line; a TAB between a and b becomes a, backslash, t, b.
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                escaped.push_back(c);
        }
    }
    return escaped;
}

std::string Line(const SettingInfo& info, const SettingsSource& settings) {
    // No blanks are written around '='. For example, TypographyShortWordLength with value 2 gives
    // "TypographyShortWordLength=2".
    return std::string(info.name) + '=' + Escaped(EncodeUtf8(settings.Value(info.id)));
}

}  // namespace

ConfContents ParseConf(std::string_view bytes) {
    ConfContents contents;
    // The mark is dropped before splitting, so line numbers count from the first line after it.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::vector<std::string_view> lines = Lines(bytes);
    for (size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        const std::string where = "line " + std::to_string(number) + ": ";
        if (IsComment(line)) continue;
        // A non-comment line without '=' is reported, unlike a line with an unknown key, which is
        // skipped silently.
        if (line.find('=') == std::string_view::npos) {
            contents.problems.push_back(where + "no \"=\" between a name and a value (" + std::string(Trimmed(line)) +
                                        ")");
            continue;
        }
        const SettingInfo* info = KeptSetting(line);
        if (!info) continue;  // kept in the file, ignored here
        // The value starts after the first '=' and is trimmed before any check.
        const std::string_view raw = Trimmed(line.substr(line.find('=') + 1));
        // The raw bytes must be strict UTF-8 before unescaping. Escapes yield only ASCII, so the
        // unescaped bytes are still valid UTF-8 when DecodeUtf8 reads them.
        const std::optional<std::u16string> decoded = DecodeUtf8Strict(raw);
        // Unescaping is tried only when the bytes decoded, so the message names the first failure:
        // bad bytes before bad escapes.
        const std::optional<std::string> unescaped = decoded ? Unescaped(raw) : std::nullopt;
        if (!unescaped) {
            contents.problems.push_back(
                where + (decoded ? "a backslash that is not \\\\, \\n, \\r or \\t" : "bytes that are not UTF-8") +
                " (" + std::string(info->name) + ")");
            continue;
        }
        std::u16string value = DecodeUtf8(*unescaped);
        if (const auto problem = SettingValueProblem(info->id, value)) {
            contents.problems.push_back(where + EncodeUtf8(*problem) + " (" + std::string(Trimmed(line)) + ")");
            continue;
        }
        // A key that comes twice yields two entries in file order, so the later value comes after
        // the earlier one.
        contents.values.emplace_back(info->id, std::move(value));
    }
    return contents;
}

std::string EncodeConf(std::string_view existing, const SettingsSource& settings) {
    std::string bytes;
    // The mark is written back when the existing file had one.
    if (existing.starts_with("\xEF\xBB\xBF")) {
        bytes = "\xEF\xBB\xBF";
        existing.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = Lines(existing);
    // Only a file with no lines at all (empty, or just a mark) gets the heading comment; a file
    // holding one blank line does not.
    if (lines.empty()) {
        bytes += "# Vernalith settings that the five original settings files do not hold: name=value, one a line.\n";
    }
    // This is indexed by the setting's enum value, which equals its row position in the table.
    std::vector<bool> written(SettingsTable().size(), false);
    for (std::string_view line : lines) {
        if (const SettingInfo* info = KeptSetting(line)) {
            const size_t index = static_cast<size_t>(info->id);
            // The first line for a setting takes the current value; any later line for the same
            // setting is dropped, not copied.
            if (written[index]) continue;  // a second line for the same setting
            written[index] = true;
            bytes += Line(*info, settings);
        } else {
            // Comments, lines without '=' and unknown keys are copied byte for byte, without their
            // original break.
            bytes += line;
        }
        // Every line is ended with LF, so CR LF and lone CR breaks become LF.
        bytes += '\n';
    }
    // Settings that had no line yet are appended in table order, each ended with LF.
    for (const SettingInfo& info : SettingsTable()) {
        if (info.file == SettingsFile::VernalithConf && !written[static_cast<size_t>(info.id)]) {
            bytes += Line(info, settings) + '\n';
        }
    }
    return bytes;
}

}  // namespace vernalith
