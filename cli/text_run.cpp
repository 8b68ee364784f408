#include "cli/text_run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "automatic/chain.h"
#include "automatic/procedure_runners.h"
#include "cli/json_report.h"
#include "cli/words.h"
#include "core/editor_text.h"
#include "core/fast_transcode.h"
#include "core/procedure_error.h"
#include "core/random.h"
#include "core/unified_diff.h"

namespace vernalith {
namespace {

namespace fs = std::filesystem;

// A line break as a file writes it.
enum class Break { CrLf, Lf, Cr };

// How the input is written: its encoding, the byte-order mark it started with (when it named that
// encoding) and its first line break.
struct InputForm {
    std::optional<TextEncoding> markEncoding;
    std::string mark;
    Break firstBreak = Break::Lf;
};

// The first line break of the bytes: the first CR or LF decides (CR LF, a lone CR or a lone LF); a text
// without one counts as LF. U+2028 is a break of the editor's, but no file's own way of ending lines.
Break FirstLineBreak(std::string_view bytes, bool utf16, bool bigEndian) {
    if (utf16) {
        auto unit = [&](size_t i) {
            const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
            const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
            return static_cast<char16_t>(high << 8 | low);
        };
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if (unit(i) == u'\n') return Break::Lf;
            if (unit(i) == u'\r') return i + 3 < bytes.size() && unit(i + 2) == u'\n' ? Break::CrLf : Break::Cr;
        }
        return Break::Lf;
    }
    // Code page 1251 and UTF-8 both write CR and LF as single bytes that mean nothing else.
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const size_t before = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
    const void* cr = std::memchr(bytes.data(), '\r', before);
    if (!cr) return Break::Lf;
    const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - bytes.data());
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? Break::CrLf : Break::Cr;
}

InputForm FormOf(std::string_view bytes, std::optional<TextEncoding> asked) {
    InputForm form;
    std::optional<TextEncoding> encoding = asked;
    // A mark counts when it names the encoding asked for, or when none was asked for: as decoding takes it.
    if (const std::optional<ByteOrderMark> mark = DetectByteOrderMark(bytes);
        mark && (!asked || *asked == mark->encoding)) {
        form.markEncoding = mark->encoding;
        form.mark = std::string(bytes.substr(0, mark->length));
        bytes.remove_prefix(mark->length);
        encoding = mark->encoding;
    }
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    form.firstBreak = FirstLineBreak(bytes, utf16, encoding == TextEncoding::Utf16BE);
    return form;
}

// What the tool says about an input it read as cp1251, or as UTF-8 with bytes read as U+FFFD.
std::string ReadingNotice(const std::string& inputName, const DecodedText& decoded) {
    if (decoded.notUtf8At) {
        return inputName + " is not valid UTF-8 (first invalid byte at offset " + std::to_string(*decoded.notUtf8At) +
               "): read as cp1251";
    }
    if (decoded.replacedBytes > 0) {
        const size_t n = decoded.replacedBytes;
        return inputName + " is UTF-8 except for " + std::to_string(n) + " byte" + (n == 1 ? "" : "s") +
               " (the first at offset " + std::to_string(decoded.firstReplaced) + "), read as U+FFFD";
    }
    return {};
}

// A report's lines end with LF CR (as the message box takes them) or CR LF; each such pair, and a
// lone CR or LF, becomes one CR LF.
std::u16string ReportWithCrLfBreaks(std::u16string_view report) {
    std::u16string out;
    out.reserve(report.size() + 16);
    for (size_t i = 0; i < report.size(); ++i) {
        const char16_t c = report[i];
        if (c != u'\r' && c != u'\n') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < report.size() && (report[i + 1] == u'\r' || report[i + 1] == u'\n') && report[i + 1] != c) ++i;
        out.append(u"\r\n");
    }
    return out;
}

// Writes every line break of `set` in `text` (or, without a set, every CR LF) as a lone CR, in place:
// the text only gets shorter, so it needs no second copy.
void WriteBreaksAsCr(std::u16string& text, std::optional<BreakSet> set) {
    size_t to = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        if (set) {
            length = MayStartLineBreak(text[i], *set) ? LineBreakAt(std::u16string_view(text), i, *set) : 0;
        } else if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            length = 2;
        }
        if (length == 0) {
            text[to++] = text[i++];
        } else {
            text[to++] = u'\r';
            i += length;
        }
    }
    text.resize(to);
}

// "line 3, column 7" of a position in the text (lines end at CR LF, a lone CR or a lone LF).
std::string LineAndColumn(std::u16string_view text, size_t at) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (!MayStartLineBreak(text[i], BreakSet::CrOrLf)) continue;
        i += LineBreakAt(text, i, BreakSet::CrOrLf) - 1;
        ++line;
        lineStart = i + 1;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Encodes the result with the line breaks the options ask for and hands it on piece by piece; returns
// the warning about characters cp1251 lacks, or nothing.
//
// Through the editor's text model every break of the result becomes the one asked for. With
// --raw-text the result is written as the procedures gave it, except that CR LF (the line procedures'
// own break) is written as the input's break (--eol auto) or as LF (--eol lf).
std::string EncodeResult(const Options& options, std::u16string& text, bool report, Break inputBreak,
                         TextEncoding encoding, const std::string& outputName,
                         const std::function<void(std::string_view)>& write) {
    Break target = inputBreak;
    if (options.lineBreaks == LineBreaks::CrLf) target = Break::CrLf;
    if (options.lineBreaks == LineBreaks::Lf) target = Break::Lf;
    EncodeLosses losses;
    if (!options.rawText) {
        if (report) text = ReportWithCrLfBreaks(text);
        if (target == Break::Cr) WriteBreaksAsCr(text, BreakSet::WholeText);
        losses = EncodeText(text, encoding, target != Break::Cr, target == Break::Lf, write);
    } else {
        if (target == Break::Cr) WriteBreaksAsCr(text, std::nullopt);
        losses = EncodeText(text, encoding, false, target == Break::Lf, write);
    }
    if (losses.replaced == 0) return {};
    return std::to_string(losses.replaced) + " character" + (losses.replaced == 1 ? "" : "s") +
           " that cp1251 lacks written as '?' in " + outputName + " (the first at " +
           LineAndColumn(text, losses.firstAt) + ")";
}

// The chain's entries as `automatic` will run them.
std::vector<std::u16string> ChainEntries(const Options& options) {
    return options.chain ? *options.chain : SettingsChain(options.settings).Entries();
}

// Runs the steps in order over `text`, each on the previous one's result; `automatic` runs the chain
// of the chain file, or else the one the settings hold. With `upTo` the steps from there on are left.
void RunSteps(const Options& options, std::u16string& text, ProcedureContext& context, ProgressLine* line,
              size_t upTo) {
    const size_t steps = options.procedures.size();
    for (size_t i = 0; i < upTo; ++i) {
        const ProcedureRow* row = options.procedures[i];
        if (line) line->StartStep(i + 1, steps, row, row ? std::vector<std::u16string>() : ChainEntries(options));
        // The text is handed over, not copied: a large text is held once by the running step.
        if (row) {
            text = RunProcedure(row->id, text, context);
        } else if (options.chain) {
            text = automatic(std::move(text), FixedChain(*options.chain), context);
        } else {
            text = automatic(std::move(text), SettingsChain(options.settings), context);
        }
    }
}

// The input read whole. A file that does not exist but whose name is (nearly) a procedure's was most
// likely meant as one: the message says so.
ByteBuffer ReadInput(const InputSource& source) {
    if (source.path == "-") return ReadAllBytes(source.fd, "standard input");
    try {
        return source.regularOnly ? ReadRegularFile(source.path, {.cap = SIZE_MAX}) : ReadFileBytes(source.path);
    } catch (const FileError& error) {
        if (error.reason() != std::strerror(ENOENT)) throw;
        std::string hint;
        if (FindProcedureWord(source.path)) {
            hint = " (the procedures come before the inputs)";
        } else if (const std::string near = NearestProcedureWord(source.path); !near.empty()) {
            hint = " (did you mean the procedure " + near + "?)";
        }
        if (hint.empty()) throw;
        throw FileError(error.what() + hint, error.reason());
    }
}

std::string InputName(const InputSource& source) { return source.path == "-" ? "standard input" : Quoted(source.path); }

}  // namespace

std::string BackupPath(const std::string& path, const std::string& suffix) {
    if (suffix.find('*') == std::string::npos) return path + suffix;
    const fs::path file(path);
    std::string name;
    for (const char c : suffix) {
        if (c == '*') {
            name += file.filename().string();
        } else {
            name += c;
        }
    }
    return (file.parent_path() / name).string();
}

void FileDestination::Open(const Say& say) {
    if (how_.makeFolders) {
        std::error_code error;
        const fs::path folder = fs::path(path_).parent_path();
        if (!folder.empty()) fs::create_directories(folder, error);
        if (error) throw FileError("cannot write " + Quoted(path_) + ": " + error.message(), error.message());
    }
    file_.emplace(path_, how_.others);
    if (file_->InPlace()) {
        say(Quoted(path_) + " is rewritten in place, not replaced in one step (its folder may not be written): a " +
            "failure part-way would leave it incomplete");
    }
}

// The backup is the old file itself, linked under the backup's name, so that it keeps its owner,
// permissions and times, as a renamed file would; where a link cannot be made (another file system, a
// file rewritten in place) it is a copy with the same permissions. Made only once the result is
// written whole, and before it takes the file's place.
void FileDestination::Finish() {
    if (how_.backupSuffix && !how_.backupSuffix->empty()) {
        const std::string backup = BackupPath(path_, *how_.backupSuffix);
        auto fail = [&](const std::error_code& error) {
            throw FileError("cannot write the backup " + Quoted(backup) + ": " + error.message(), error.message());
        };
        std::error_code error;
        const fs::path original = fs::canonical(path_, error);
        if (error) fail(error);
        if (fs::weakly_canonical(backup, error) == original) {
            throw FileError("cannot write the backup " + Quoted(backup) + ": it is the file itself", "");
        }
        fs::remove(backup, error);
        if (error) fail(error);
        if (file_->InPlace() || (fs::create_hard_link(original, backup, error), error)) {
            fs::copy_file(original, backup, fs::copy_options::overwrite_existing, error);
            if (error) fail(error);
        }
    }
    file_->Commit();
}

void RunInput(const Options& options, const InputSource& source, uint64_t seed, ProgressReporter& progress,
              ProgressLine* line, Destination& destination, const Say& say) {
    const std::string inputName = InputName(source);
    ByteBuffer bytes = ReadInput(source);
    const InputForm form = FormOf(bytes.View(), options.inEncoding);
    DecodedText decoded = DecodeFileBytes(bytes.View(), options.inEncoding, !options.rawText);
    if (std::string notice = ReadingNotice(inputName, decoded); !notice.empty()) say(notice);
    // -i and --diff write the text back as it was written: in its encoding, with its byte-order mark.
    const bool keepForm = (options.inPlaceSuffix || options.diff) && !options.outEncoding;
    const TextEncoding ownEncoding = form.markEncoding    ? *form.markEncoding
                                     : options.inEncoding ? *options.inEncoding
                                     : decoded.notUtf8At  ? TextEncoding::Cp1251
                                                          : TextEncoding::Utf8;
    const TextEncoding encoding = keepForm ? ownEncoding : options.outEncoding.value_or(TextEncoding::Utf8);
    const std::string mark = keepForm ? form.mark : std::string();
    if (!options.diff) bytes.Release();  // the decoded text is all that is needed from here on
    std::u16string text = std::move(decoded.text);

    destination.Open(say);
    SeededRandom random(seed);
    ProcedureContext context{options.settings, progress, random};
    const size_t steps = options.procedures.size();
    if (options.json) {
        RunSteps(options, text, context, line, steps - 1);
        if (line) line->StartStep(steps, steps, options.procedures.back());
        const std::string report = JsonReport(options.procedures.back()->id, text, context,
                                              source.path == "-" ? std::string("-") : source.path);
        if (line) line->Clear();
        destination.Write(report);
        destination.Finish();
        return;
    }
    RunSteps(options, text, context, line, steps);
    if (line) line->Clear();

    std::string lossNotice;
    if (options.diff) {
        std::string result = mark;
        lossNotice = EncodeResult(options, text, false, form.firstBreak, encoding, destination.Name(),
                                  [&](std::string_view piece) { result.append(piece); });
        text = std::u16string();
        const std::string label = source.path == "-" ? "-" : source.path;
        destination.Write(UnifiedDiff(bytes.View(), result, "a/" + label, "b/" + label));
    } else {
        if (!mark.empty()) destination.Write(mark);
        lossNotice = EncodeResult(options, text, options.EndsWithReport(), form.firstBreak, encoding,
                                  destination.Name(), [&](std::string_view piece) { destination.Write(piece); });
    }
    if (!lossNotice.empty()) say(lossNotice);
    destination.Finish();
}

}  // namespace vernalith
