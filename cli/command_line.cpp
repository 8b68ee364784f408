/*
 * Runs one invocation of the command-line tool. RunCommandLine parses the arguments and answers
 * the help, version and listing options itself; for anything else it reads the settings files and
 * hands the options to Runner. Runner sends a single input through RunInput on the calling thread,
 * with its steps on the progress line. Several inputs go through RunInOrder on worker threads, and
 * each one's result and messages are held back so they come out in input order. Each input draws
 * its random numbers from Seeds by its position, and every failure becomes one prefixed line on
 * standard error and an exit status of 0, 1 or 2.
 */
#include "cli/command_line.h"

#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <thread>

#include "automatic/procedure_table.h"
#include "cli/options.h"
#include "cli/ordered_runs.h"
#include "cli/progress_line.h"
#include "cli/terminal.h"
#include "cli/text_run.h"
#include "core/encoding.h"
#include "core/files.h"
#include "core/procedure_error.h"

namespace vernalith {
namespace {

namespace fs = std::filesystem;

// Prefix of every line this code writes to standard error.
constexpr const char* kProgram = "vernalith-cli: ";

// Writes to a descriptor, ignoring failures: for messages on standard error.
void WriteMessage(int fd, const std::string& text) {
    // A failed write to standard error has nowhere to be reported, so the FileError is swallowed
    // instead of ending the run.
    try {
        WriteAllBytes(fd, text, "standard error");
    } catch (const FileError&) {
    }
}

// Builds one line per procedure of the table: its name, then a tab and its caption in UTF-8 when
// it has one. The whole list goes to standard output in a single write.
void ListProcedures(int outFd) {
    std::string text;
    for (const ProcedureRow& info : ProcedureTable()) {
        text += info.name;
        if (!info.caption.empty()) text += '\t' + EncodeUtf8(info.caption);
        text += '\n';
    }
    WriteAllBytes(outFd, text, "standard output");
}

// The message for a failure of one input, thrown out of RunInput; `inputName` goes in front of the
// messages that do not name a file themselves.
std::string FailureMessage(const std::string& inputName) {
    // Must be called inside a catch handler: the bare throw rethrows the exception being handled
    // so the handlers below can choose its message. A FileError is returned without the prefix
    // since its text names the file already; with inputName "notes.txt" a ProcedureError reading
    // "bad tag" becomes "notes.txt: bad tag".
    const std::string prefix = inputName.empty() ? "" : inputName + ": ";
    try {
        throw;
    } catch (const FileError& error) {
        return error.what();
    } catch (const ProcedureError& error) {
        return prefix + EncodeUtf8(error.message());
    } catch (const std::bad_alloc&) {
        return prefix + "not enough memory for this text";
    } catch (const std::exception& error) {
        return prefix + error.what();
    }
}

// Scrambles a 64-bit value with an added constant and three xor-shift steps, two of them followed
// by multiplications. Consecutive values base_, base_ + 1, ... therefore give seeds that differ in
// many bits, not only in the low ones.
uint64_t Mixed(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The random numbers of each input: --seed for every one (each gets the bytes it gets alone), or a
// seed of its own.
class Seeds {
public:
    // The base combines two 32-bit random_device results, one in each half; it matters only when
    // no --seed is given.
    explicit Seeds(std::optional<uint64_t> fixed) : fixed_(fixed) {
        std::random_device device;
        base_ = (uint64_t{device()} << 32) | device();
    }
    // With --seed every index gets that same value; otherwise input 3 gets Mixed(base_ + 3). Each
    // seed thus depends only on the input's position, not on which worker runs it or when.
    uint64_t For(size_t index) const { return fixed_.value_or(Mixed(base_ + index)); }

private:
    std::optional<uint64_t> fixed_;
    uint64_t base_;
};

// Where each input's result goes in --output-dir: its path relative to the inputs' common folder,
// below the output folder (with ".diff" or ".json" added for --diff and --json).
std::vector<std::string> OutputDirPaths(const Options& options) {
    std::vector<fs::path> inputs;
    // Paths are made absolute and normal first, so that "texts/a.txt" and "./texts/b.txt" compare
    // by the same components.
    for (const std::string& path : options.inputPaths) inputs.push_back(fs::absolute(path).lexically_normal());
    // Needs at least one input; CheckCombination already demands input files for --output-dir.
    fs::path common = inputs.front().parent_path();
    for (const fs::path& input : inputs) {
        fs::path shared;
        auto a = common.begin();
        const fs::path folder = input.parent_path();
        // Keeps the leading components that the common folder so far and this input's folder
        // share. Example: /t/a/x.txt and /t/b/y.txt start the common folder at /t/a and narrow it
        // to /t, and with --output-dir out they give out/a/x.txt and out/b/y.txt.
        for (auto b = folder.begin(); a != common.end() && b != folder.end() && *a == *b; ++a, ++b) shared /= *a;
        common = shared;
    }
    const std::string extension = options.diff ? ".diff" : options.json ? ".json" : "";
    std::vector<std::string> outputs;
    for (const fs::path& input : inputs) {
        outputs.push_back((fs::path(options.outputDir) / input.lexically_relative(common)).string() + extension);
    }
    return outputs;
}

// The output folder must exist (the folders below it are made as needed).
void CheckOutputDir(const std::string& folder) {
    // The status is read with an error_code, so a failed lookup becomes the FileError below rather
    // than a filesystem_error.
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!error && fs::is_directory(status)) return;
    // When the lookup failed, its system message is the reason; when the path exists but is no
    // folder, the message of errc::not_a_directory is used. The hint about creating the folder is
    // added only when status reports the path as not found.
    const std::string reason = error ? error.message() : std::make_error_code(std::errc::not_a_directory).message();
    throw FileError("cannot write to " + Quoted(folder) + ": " + reason +
                        (status.type() == fs::file_type::not_found ? " (--output-dir does not create it)" : ""),
                    reason);
}

class Runner {
public:
    Runner(const Options& options, int inFd, int outFd, int errFd, bool errIsTerminal)
        : options_(options),
          inFd_(inFd),
          outFd_(outFd),
          errFd_(errFd),
          line_(errFd, errIsTerminal && !options.quiet),
          seeds_(options.seed) {
        inputs_ = options.inputPaths;
        // With no input paths, "-" stands for standard input, so a run without inputs reads it.
        if (inputs_.empty()) inputs_.push_back("-");
        if (!options.outputDir.empty()) {
            // The folder is checked and every output path is computed before any input runs, so a
            // bad --output-dir fails the whole run with a FileError up front.
            CheckOutputDir(options.outputDir);
            outputDirPaths_ = OutputDirPaths(options);
        }
    }

    // A single input, including the default "-", takes RunOne; two or more take RunMany.
    int Run() { return inputs_.size() == 1 ? RunOne() : RunMany(); }

private:
    // True when FileFor gives no file per input, so results go to standard output or to the one -o
    // file.
    bool ToStandardOutput() const { return options_.outputDir.empty() && !options_.inPlaceSuffix; }

    InputSource SourceOf(size_t index) const { return {inputs_[index], inFd_, options_.inPlaceSuffix.has_value()}; }

    // The file one input's result replaces, unless it goes to standard output.
    std::unique_ptr<FileDestination> FileFor(size_t index) const {
        // -i replaces each input itself, keeping a backup when a suffix is given and making no
        // folders. --output-dir writes to the precomputed path and makes the folders below it.
        // CheckCombination lets only one of the two be given.
        if (options_.inPlaceSuffix) {
            return std::make_unique<FileDestination>(
                inputs_[index],
                FileDestination::How{
                    .others = OtherTargets::Refuse, .makeFolders = false, .backupSuffix = options_.inPlaceSuffix});
        }
        if (!options_.outputDir.empty()) {
            return std::make_unique<FileDestination>(
                outputDirPaths_[index],
                FileDestination::How{
                    .others = OtherTargets::WriteStraight, .makeFolders = true, .backupSuffix = std::nullopt});
        }
        // Null tells the caller to choose standard output or the -o file itself.
        return nullptr;
    }

    void Notice(const std::string& text) {
        if (options_.quiet) return;
        // Clears the progress line first so the notice does not land in the middle of it.
        line_.Clear();
        WriteMessage(errFd_, kProgram + text + "\n");
    }

    // One input, on this thread, with the steps on the progress line.
    int RunOne() {
        std::unique_ptr<Destination> destination = FileFor(0);
        if (!destination) {
            // Both "-o -" and a missing -o mean standard output; any other -o path gets a
            // FileDestination with default settings.
            if (!options_.outputPath.empty() && options_.outputPath != "-") {
                destination = std::make_unique<FileDestination>(options_.outputPath, FileDestination::How{});
            } else {
                destination = std::make_unique<StreamDestination>(outFd_, "standard output");
            }
        }
        try {
            // line_ is passed both as the progress and as the line pointer, so the steps of this
            // single input can show on the line.
            RunInput(options_, SourceOf(0), seeds_.For(0), line_, &line_, *destination,
                     [&](const std::string& text) { Notice(text); });
        } catch (...) {
            // The progress line is cleared so the message starts a fresh line. No input name goes
            // in front, since only one input runs.
            line_.Clear();
            WriteMessage(errFd_, kProgram + FailureMessage("") + "\n");
            return 1;
        }
        return 0;
    }

    // Several inputs, in parallel; their results and messages come out in the order of the inputs.
    int RunMany() {
        const size_t total = inputs_.size();
        // hardware_concurrency may return 0, so the default is at least one worker.
        const size_t workers = options_.jobs ? options_.jobs : std::max(1u, std::thread::hardware_concurrency());
        // The results for standard output (or one -o file) wait in memory for their turn: a few per
        // worker. The files of --output-dir and -i are written by the workers.
        const bool toStream = ToStandardOutput();
        std::optional<FileReplacement> outputFile;
        std::string outputName = "standard output";
        if (toStream && !options_.outputPath.empty() && options_.outputPath != "-") {
            // With -o and several inputs, one FileReplacement receives every result in turn and is
            // committed only at the end.
            outputFile.emplace(options_.outputPath, OtherTargets::WriteStraight);
            outputName = Quoted(options_.outputPath);
            if (outputFile->InPlace()) {
                Notice(outputName + " is rewritten in place, not replaced in one step (its folder may not be " +
                       "written): a failure part-way would leave it incomplete");
            }
        }
        // Updated by emit as each result is handed out in input order.
        size_t done = 0, failed = 0;
        bool writeFailed = false;
        line_.ShowInputsDone(0, total);

        auto run = [&](size_t index) {
            RunOutcome outcome;
            const Say say = [&](const std::string& text) {
                if (!options_.quiet) outcome.messages += kProgram + text + "\n";
            };
            try {
                // Workers use SilentProgress, so the line shows only the count of finished inputs,
                // not the steps of parallel runs.
                SilentProgress progress;
                std::unique_ptr<Destination> destination = FileFor(index);
                // When FileFor returns null, the result collects in outcome.bytes and emit writes
                // it in input order.
                BufferDestination buffer(outcome.bytes);
                RunInput(options_, SourceOf(index), seeds_.For(index), progress, nullptr,
                         destination ? *destination : static_cast<Destination&>(buffer), say);
            } catch (...) {
                // A failed input drops what it had buffered, so no partial result reaches the
                // output. Its message names it as "standard input" or by its quoted path.
                outcome.bytes.clear();
                outcome.ok = false;
                outcome.messages +=
                    kProgram + FailureMessage(SourceOf(index).path == "-" ? "standard input" : Quoted(inputs_[index])) +
                    "\n";
            }
            return outcome;
        };
        // The line is erased before anything is written where it shows.
        const bool outIsTerminal = TerminalColumns(outFd_).has_value();
        auto emit = [&](size_t, RunOutcome& outcome) {
            // Bytes call for clearing only when they go to standard output and that is a terminal
            // with no -o file; messages always go to standard error, where the line is.
            if (!outcome.messages.empty() || (!outcome.bytes.empty() && !outputFile && outIsTerminal)) line_.Clear();
            if (!outcome.messages.empty()) WriteMessage(errFd_, outcome.messages);
            if (!outcome.bytes.empty()) {
                try {
                    if (outputFile) {
                        outputFile->Write(outcome.bytes);
                    } else {
                        WriteAllBytes(outFd_, outcome.bytes, outputName);
                    }
                } catch (const FileError& error) {
                    WriteMessage(errFd_, kProgram + std::string(error.what()) + "\n");
                    writeFailed = true;
                    // After a failed write, the input is not counted as done and false goes back
                    // to RunInOrder; writeFailed later keeps the -o file from being committed.
                    return false;
                }
            }
            ++done;
            if (!outcome.ok) ++failed;
            line_.ShowInputsDone(done, total);
            return true;
        };
        // The fourth argument is larger when workers write their own files: with 4 workers it is 8
        // when results wait in memory and 32 otherwise.
        RunInOrder(total, workers, toStream ? 2 * workers : 8 * workers, run, emit);
        line_.Clear();

        // The -o file is committed only when every input succeeded and every write worked. After a
        // failed input it is left untouched with a message; after a failed write nothing more is
        // said.
        if (outputFile && !writeFailed) {
            if (failed == 0) {
                try {
                    outputFile->Commit();
                } catch (const FileError& error) {
                    WriteMessage(errFd_, kProgram + std::string(error.what()) + "\n");
                    return 1;
                }
            } else {
                WriteMessage(errFd_, kProgram + outputName + " is left as it was: an input failed\n");
            }
        }
        // 1 if any input or any write failed, else 0.
        return failed > 0 || writeFailed ? 1 : 0;
    }

    const Options& options_;
    int inFd_, outFd_, errFd_;
    ProgressLine line_;
    Seeds seeds_;
    std::vector<std::string> inputs_;
    std::vector<std::string> outputDirPaths_;
};

}  // namespace

// Exit status: 0 on success or a listing, 2 for a UsageError, and 1 for any other failure. The 1
// covers a FileError from the settings files or from the Runner's constructor.
int RunCommandLine(const std::vector<std::string>& args, int inFd, int outFd, int errFd, bool errIsTerminal) {
    try {
        Options options = ParseOptions(args);
        if (options.showHelp) {
            WriteAllBytes(outFd, HelpText(), "standard output");
        } else if (options.showVersion) {
            WriteAllBytes(outFd, std::string("vernalith-cli ") + VERNALITH_VERSION + "\n", "standard output");
        } else if (options.listProcedures) {
            ListProcedures(outFd);
        } else if (options.listSettings) {
            WriteAllBytes(outFd, SettingsListing(), "standard output");
        } else {
            // Settings files are read only for real runs, after parsing and before the Runner
            // starts. Their notices are printed unless --quiet is given.
            for (const std::string& notice : ReadSettingsFiles(options)) {
                if (!options.quiet) WriteMessage(errFd, kProgram + notice + "\n");
            }
            return Runner(options, inFd, outFd, errFd, errIsTerminal).Run();
        }
        return 0;
    } catch (const UsageError& error) {
        WriteMessage(errFd, kProgram + std::string(error.what()) + " (vernalith-cli --help shows the usage)\n");
        return 2;
    } catch (const FileError& error) {
        WriteMessage(errFd, kProgram + std::string(error.what()) + "\n");
        return 1;
    } catch (const std::bad_alloc&) {
        WriteMessage(errFd, std::string(kProgram) + "not enough memory for this text\n");
        return 1;
    } catch (const std::exception& error) {
        WriteMessage(errFd, kProgram + std::string(error.what()) + "\n");
        return 1;
    }
}

}  // namespace vernalith
