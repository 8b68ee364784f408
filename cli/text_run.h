#pragma once

// One input through the tool: read, decoded, run through the steps, and what the tool writes for it
// (the result, its unified diff or its JSON report) encoded and handed to a destination.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "cli/progress_line.h"
#include "core/files.h"

namespace vernalith {

// A notice for standard error, without the program's name and the line feed.
using Say = std::function<void(const std::string&)>;

// Where the bytes written for one input go.
class Destination {
public:
    virtual ~Destination() = default;
    // Called before the steps run: a file to be replaced is opened here, so that a folder that does not
    // exist is found before the work.
    virtual void Open(const Say&) {}
    virtual void Write(std::string_view bytes) = 0;
    // Everything is written: a file takes its place now.
    virtual void Finish() {}
    // How messages name it: "standard output", "'out.txt'".
    virtual std::string Name() const = 0;
};

// A descriptor written as the bytes come (standard output).
class StreamDestination : public Destination {
public:
    StreamDestination(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void Write(std::string_view bytes) override { WriteAllBytes(fd_, bytes, name_); }
    std::string Name() const override { return name_; }

private:
    int fd_;
    std::string name_;
};

// Bytes kept in memory, to be written later in the order of the inputs.
class BufferDestination : public Destination {
public:
    explicit BufferDestination(std::string& bytes) : bytes_(bytes) {}
    void Write(std::string_view bytes) override { bytes_.append(bytes); }
    std::string Name() const override { return "standard output"; }

private:
    std::string& bytes_;
};

// A file replaced by the file layer's one policy once everything is written; its folders are made
// first when `makeFolders`. With a backup suffix (-i) the old file is kept under the backup's name.
class FileDestination : public Destination {
public:
    struct How {
        OtherTargets others = OtherTargets::WriteStraight;
        bool makeFolders = false;
        std::optional<std::string> backupSuffix;  // empty or unset: no backup
    };
    FileDestination(std::string path, How how) : path_(std::move(path)), how_(std::move(how)) {}
    void Open(const Say& say) override;
    void Write(std::string_view bytes) override { file_->Write(bytes); }
    void Finish() override;
    std::string Name() const override { return Quoted(path_); }

private:
    std::string path_;
    How how_;
    std::optional<FileReplacement> file_;
};

// Where one input comes from: a file, or ("-") the descriptor `fd`.
struct InputSource {
    std::string path;
    int fd = -1;
    // Read as a regular file only (the input of -i): a FIFO or a device is refused unread.
    bool regularOnly = false;
};

// Runs one input through the steps of `options` and writes what the tool writes for it to
// `destination`. `progress` is what the procedures report to; `line`, when given, is told the steps.
// Notices go to `say` as they come; failures are thrown (FileError, ProcedureError, std::bad_alloc).
void RunInput(const Options& options, const InputSource& source, uint64_t seed, ProgressReporter& progress,
              ProgressLine* line, Destination& destination, const Say& say);

// The backup name for `path` with `suffix` (as -i takes it): a "*" in the suffix stands for the file's
// name, and such a name is in the file's folder; otherwise the suffix is added to the path.
std::string BackupPath(const std::string& path, const std::string& suffix);

}  // namespace vernalith
