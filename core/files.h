#pragma once

// The file layer: every whole file the programs read or write goes through here (the command-line
// tool's inputs and results, the settings files, the window's documents), and every call to the
// system's file interface is made here. One policy each for reading and for replacing a file.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vernalith {

// A failure of the file system, worded for the user in one line with the system's reason:
// "cannot read 'notes.txt': Is a directory".
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}
    // The reason alone ("Is a directory"), for messages that name the file in their own words.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// The reason a file that is not a regular file (a FIFO, a device, a socket) is refused.
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

// The user's name for a file in messages: 'path' in single quotes.
std::string Quoted(const std::string& path);

// The whole content of a file or a stream, read with large reads into one buffer that is never
// zero-filled (sized from the file's size, or doubled while a pipe gives more).
class ByteBuffer {
public:
    std::string_view View() const { return {data_.get(), size_}; }
    // Gives the memory back (the text decoded from it is all that is needed afterwards).
    void Release() {
        data_.reset();
        size_ = 0;
    }

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    size_t size_ = 0;
    friend class BufferReader;
};

// Reads everything from `fd` (a file, a pipe, a terminal); `name` is how errors call the source
// ("'x'" or "standard input").
ByteBuffer ReadAllBytes(int fd, const std::string& name);
// Opens and reads whatever can be read at `path`: the command-line tool's input, which may be a pipe
// or a device as well as a file.
ByteBuffer ReadFileBytes(const std::string& path);

// How a regular file is read whole: at most `cap` bytes; a longer file is refused ("File too large"),
// or with `cutAtCap` read as far as its first `cap` bytes (a format that uses no more). With
// `openForWriting` it is opened for reading and writing, so that a file the user may not write fails.
struct RegularFileRead {
    size_t cap;
    bool cutAtCap = false;
    bool openForWriting = false;
};
// Reads a regular file; anything else (a FIFO, a device, a folder) is refused without waiting on it.
ByteBuffer ReadRegularFile(const std::string& path, const RegularFileRead& how);

// Writes all of `bytes` to `fd` (large writes, retried when interrupted or partial).
void WriteAllBytes(int fd, std::string_view bytes, const std::string& name);

// What replacing a file does with a target that is not a regular file.
enum class OtherTargets {
    // Written straight into, as the shell writes: a FIFO, a device, or one of the process's own open
    // descriptors named as /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N (a file behind the
    // shell's ">>" is appended to, a pipe is written into).
    WriteStraight,
    // Refused with kNotRegularFile, without opening it: a FIFO with no reader would wait for ever.
    Refuse,
};

// A file replaced so that a failure never damages what was there, the one policy for every writer:
// - symbolic links are followed: the file a link names is replaced and the link stays;
// - a file the user may not write is refused ("Permission denied"), as the shell refuses it, even
//   where the folder would let it be replaced;
// - a regular file (or a new one) is written as an unnamed file in its folder (O_TMPFILE), or where the
//   file system has none, as a file with a short name of its own (".vernalith-" and six letters, so
//   that a name of any allowed length can be replaced), and takes the target's place by a rename
//   only once everything is written and on disk; it keeps the old file's permissions and, where the
//   system allows, its owner and group; a new file gets 0666 less the umask;
// - a writable file in a folder that may not be written is rewritten in place (InPlace() tells, so
//   the caller can say that a failure part-way would leave it incomplete);
// - other targets as `others` says.
// Without Commit() (a failure, an exception, or the process stopped by SIGINT, SIGTERM or SIGHUP) no
// temporary file is left and the target is as it was. Named temporary files left by a killed run are
// removed by the next replacement in that folder once they are a minute old.
class FileReplacement {
public:
    FileReplacement(const std::string& path, OtherTargets others);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void Write(std::string_view bytes);
    void Commit();
    bool InPlace() const { return mode_ == Mode::InPlace; }

private:
    enum class Mode { Straight, InPlace, Unnamed, Named };
    void Abandon();
    // Leaves no temporary file and throws the FileError of writing the file.
    [[noreturn]] void Fail(int error);
    [[noreturn]] void Fail(const std::string& reason);

    std::string name_;       // the path as the user named it, quoted for messages
    std::string target_;     // the file replaced: the path with symbolic links followed
    std::string temporary_;  // the named temporary file, while it exists
    int fd_ = -1;
    Mode mode_ = Mode::Straight;
    size_t written_ = 0;
    bool committed_ = false;
};

// Where the file system has unnamed files, FileReplacement uses them; tests turn them off to check
// the named temporary files of other file systems too.
void AllowUnnamedTemporaryFiles(bool allowed);

// Replaces the file at `path` by `bytes` with the policy of FileReplacement; returns whether it was
// rewritten in place.
bool ReplaceFile(const std::string& path, std::string_view bytes, OtherTargets others);

// Makes sure descriptors 0, 1 and 2 are open (to /dev/null where they are not), so that a file opened
// later cannot take the number of standard error and receive the program's messages. Called first
// thing in main.
void OpenStandardDescriptors();

}  // namespace vernalith
