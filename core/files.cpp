#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>
#include <set>

#include "core/huge_pages.h"

namespace vernalith {
namespace {

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void Throw(const std::string& what, const std::string& name, const std::string& reason) {
    throw FileError("cannot " + what + " " + name + ": " + reason, reason);
}

[[noreturn]] void Throw(const std::string& what, const std::string& name, int error) {
    Throw(what, name, Reason(error));
}

// Closes a descriptor when it goes out of scope.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The descriptor a path names, when it is one of the names the system gives the process's own open
// descriptors: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N (also with the
// process's number or thread-self for self).
std::optional<int> DescriptorNamed(std::string_view path) {
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                    std::string_view("/proc/thread-self/fd/"), std::string_view(self)}) {
        if (!path.starts_with(prefix)) continue;
        const std::string_view digits = path.substr(prefix.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return fd;
    }
    return std::nullopt;
}

// Where writing to a path goes: the file it finally names once symbolic links are followed (which may
// not exist yet), or one of the process's own descriptors.
struct Destination {
    std::string path;
    std::optional<int> descriptor;
};

Destination Resolve(std::string path, const std::string& name) {
    for (int hops = 0; hops < 40; ++hops) {
        if (auto fd = DescriptorNamed(path)) return {path, fd};
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {path, std::nullopt};
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (length < 0) Throw("write", name, errno);
        std::string link(buffer, static_cast<size_t>(length));
        if (!link.starts_with('/')) link = FolderOf(path) + "/" + link;
        path = std::move(link);
    }
    Throw("write", name, ELOOP);
}

// The named temporary files being written, removed when the process is stopped by a signal (Ctrl+C,
// a kill), so that even then none is left behind. A handful of slots: one per file written at once.
std::array<std::atomic<const char*>, 64> pendingTemporaries;

extern "C" void RemoveTemporariesAndStop(int signal) {
    for (auto& slot : pendingTemporaries) {
        if (const char* path = slot.load()) ::unlink(path);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchTemporary(const char* path) {
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction action {};
            if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
            action.sa_handler = RemoveTemporariesAndStop;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
    for (auto& slot : pendingTemporaries) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path)) return;
    }
}

void ForgetTemporary(const char* path) {
    for (auto& slot : pendingTemporaries) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

// Temporary files are named ".vernalith-" and six letters or digits (an earlier naming put the
// target's name before it).
constexpr std::string_view kTemporaryMark = ".vernalith-";
constexpr size_t kTemporaryLetters = 6;

bool IsTemporaryName(std::string_view name) {
    if (name.size() < kTemporaryMark.size() + kTemporaryLetters) return false;
    const std::string_view tail = name.substr(name.size() - kTemporaryMark.size() - kTemporaryLetters);
    if (!tail.starts_with(kTemporaryMark)) return false;
    for (const char c : tail.substr(kTemporaryMark.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name(kTemporaryMark);
    for (size_t i = 0; i < kTemporaryLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Removes the temporary files a killed run left in `folder`: ours, regular, untouched for a minute.
// Each folder is looked at once per process.
void RemoveStaleTemporaries(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> cleaned;
    {
        std::lock_guard guard(lock);
        if (!cleaned.insert(folder).second) return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        struct stat info;
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > 60) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Gives the replacement the old file's owner and group where the system allows it (only the superuser
// may give a file away; a user may give it any group of theirs).
void KeepOwner(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // A file of one's own, as an editor writes it.
        }
    }
}

std::atomic<bool> unnamedFilesAllowed{true};

}  // namespace

void AllowUnnamedTemporaryFiles(bool allowed) { unnamedFilesAllowed = allowed; }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Reads a descriptor into a ByteBuffer: sized from `expected` (a regular file's size), doubled while
// more comes, and never beyond `cap` bytes (plus the one byte that shows a longer source).
class BufferReader {
public:
    static ByteBuffer Read(int fd, const std::string& name, size_t expected, size_t cap, bool cutAtCap) {
        const size_t limit = cutAtCap ? cap : (cap == SIZE_MAX ? cap : cap + 1);
        size_t capacity = std::min(expected == SIZE_MAX ? size_t{1} << 20 : expected + 1, limit);
        if (capacity == 0) capacity = 1;
        ByteBuffer buffer;
        buffer.data_.reset(static_cast<char*>(std::malloc(capacity)));
        if (!buffer.data_) Throw("read", name, ENOMEM);
        AdviseHugePages(buffer.data_.get(), capacity);
        while (buffer.size_ < limit) {
            if (buffer.size_ == capacity) {
                capacity = capacity > limit / 2 ? limit : capacity * 2;
                char* grown = static_cast<char*>(std::realloc(buffer.data_.get(), capacity));
                if (!grown) Throw("read", name, ENOMEM);
                buffer.data_.release();
                buffer.data_.reset(grown);
                AdviseHugePages(grown, capacity);
            }
            const ssize_t got = ::read(fd, buffer.data_.get() + buffer.size_, capacity - buffer.size_);
            if (got < 0) {
                if (errno == EINTR) continue;
                Throw("read", name, errno);
            }
            if (got == 0) break;
            buffer.size_ += static_cast<size_t>(got);
        }
        if (buffer.size_ > cap) Throw("read", name, EFBIG);
        return buffer;
    }
};

ByteBuffer ReadAllBytes(int fd, const std::string& name) {
    struct stat info;
    if (::fstat(fd, &info) != 0) Throw("read", name, errno);
    if (S_ISDIR(info.st_mode)) Throw("read", name, EISDIR);
    const size_t expected = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : SIZE_MAX;
    return BufferReader::Read(fd, name, expected, SIZE_MAX, false);
}

ByteBuffer ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Throw("read", Quoted(path), errno);
    FdCloser closer{fd};
    return ReadAllBytes(fd, Quoted(path));
}

ByteBuffer ReadRegularFile(const std::string& path, const RegularFileRead& how) {
    const std::string name = Quoted(path);
    // Looked at before it is opened: opening a FIFO waits for a writer, opening a device may do
    // anything the device does.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) Throw("read", name, errno);
    if (S_ISDIR(info.st_mode)) Throw("read", name, EISDIR);
    if (!S_ISREG(info.st_mode)) Throw("read", name, std::string(kNotRegularFile));
    const int flags = (how.openForWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) Throw("read", name, errno);
    FdCloser closer{fd};
    // It may have been swapped for something else in between.
    if (::fstat(fd, &info) != 0) Throw("read", name, errno);
    if (!S_ISREG(info.st_mode)) Throw("read", name, std::string(kNotRegularFile));
    const auto size = static_cast<size_t>(info.st_size);
    if (size > how.cap && !how.cutAtCap) Throw("read", name, EFBIG);
    return BufferReader::Read(fd, name, std::min(size, how.cap), how.cap, how.cutAtCap);
}

void WriteAllBytes(int fd, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            Throw("write", name, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
}

FileReplacement::FileReplacement(const std::string& path, OtherTargets others) : name_(Quoted(path)) {
    const Destination destination = Resolve(path, name_);
    target_ = destination.path;
    if (destination.descriptor) {
        if (others == OtherTargets::Refuse) Fail(std::string(kNotRegularFile));
        fd_ = ::fcntl(*destination.descriptor, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0) Fail(errno);
        return;
    }
    struct stat info;
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        if (others == OtherTargets::Refuse) Fail(std::string(kNotRegularFile));
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) Fail(errno);
        return;
    }
    // The target's own permission decides, as when the shell writes it, not only the folder's.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);

    const std::string folder = FolderOf(target_);
    RemoveStaleTemporaries(folder);
    // An unnamed file is given its name through /proc/self/fd at the end: without /proc, a named one.
    static const bool canNameUnnamed = ::access("/proc/self/fd", X_OK) == 0;
    mode_ = Mode::Unnamed;
    errno = EOPNOTSUPP;
    if (canNameUnnamed && unnamedFilesAllowed) fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named one, created exclusively.
        mode_ = Mode::Named;
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = folder + "/" + TemporaryName();
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) temporary_.clear();
    }
    if (fd_ < 0) {
        const int error = errno;
        if (!exists || (error != EACCES && error != EPERM)) Fail(error);
        // The folder may not be written but the file may: it is rewritten where it is.
        mode_ = Mode::InPlace;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) Fail(errno);
        return;
    }
    if (!temporary_.empty()) WatchTemporary(temporary_.c_str());
    if (exists) {
        KeepOwner(fd_, info);
        // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
        if (::fchmod(fd_, info.st_mode & 07777) != 0) Fail(errno);
    }
}

FileReplacement::~FileReplacement() {
    if (!committed_) Abandon();
}

void FileReplacement::Fail(int error) { Fail(Reason(error)); }

void FileReplacement::Fail(const std::string& reason) {
    Abandon();
    Throw("write", name_, reason);
}

void FileReplacement::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        ForgetTemporary(temporary_.c_str());
    }
    temporary_.clear();
}

void FileReplacement::Write(std::string_view bytes) {
    try {
        WriteAllBytes(fd_, bytes, name_);
    } catch (const FileError&) {
        Abandon();
        throw;
    }
    written_ += bytes.size();
}

void FileReplacement::Commit() {
    switch (mode_) {
        case Mode::Straight:
        case Mode::InPlace: {
            // A file rewritten in place ends where the new content ends.
            int failed = mode_ == Mode::InPlace && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0 ? errno : 0;
            if (::close(fd_) != 0 && failed == 0) failed = errno;
            fd_ = -1;
            committed_ = true;
            if (failed) Fail(failed);
            return;
        }
        case Mode::Unnamed:
        case Mode::Named:
            break;
    }
    // On disk before it takes the target's place, so that a crash leaves the old file or the new one,
    // never an empty one.
    if (::fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
    if (mode_ == Mode::Unnamed) {
        // The unnamed file gets a short name for the moment of the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        const std::string folder = FolderOf(target_);
        for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
            std::string name = folder + "/" + TemporaryName();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = std::move(name);
            } else if (errno != EEXIST) {
                Fail(errno);
            }
        }
        if (temporary_.empty()) Fail(EEXIST);
        WatchTemporary(temporary_.c_str());
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    ForgetTemporary(temporary_.c_str());
    temporary_.clear();
    committed_ = true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, OtherTargets others) {
    FileReplacement file(path, others);
    file.Write(bytes);
    file.Commit();
    return file.InPlace();
}

void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is taken, which is `fd`: every lower one is open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace vernalith
