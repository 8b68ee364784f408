#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <string>

namespace vernalith {
namespace {

constexpr char kErase[] = "\r\x1b[K";
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The terminal the status line is shown on, -1 while none is; read by the signal handler.
std::atomic<int> shownOn{-1};
// What each stop signal did before the line's handler took it over, done after the line is erased.
std::array<struct sigaction, kStopSignals.size()> previousActions;

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        data += put;
        size -= static_cast<size_t>(put);
    }
}

extern "C" void EraseLineAndStop(int signal) {
    const int saved = errno;
    const int fd = shownOn.exchange(-1);
    if (fd >= 0) WriteAll(fd, kErase, sizeof kErase - 1);
    errno = saved;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        if (kStopSignals[i] != signal) continue;
        const struct sigaction& before = previousActions[i];
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
            return;
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Puts the handler in place for every stop signal the process does not ignore, keeping what was there
// to be done after it. Checked at every draw: a handler installed meanwhile (the file layer's, which
// removes temporary files) is then kept as the one to follow.
void WatchStopSignals() {
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction current {};
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0) continue;
        if (!(current.sa_flags & SA_SIGINFO) &&
            (current.sa_handler == EraseLineAndStop || current.sa_handler == SIG_IGN)) {
            continue;
        }
        previousActions[i] = current;
        struct sigaction action {};
        action.sa_handler = EraseLineAndStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(kStopSignals[i], &action, nullptr);
    }
}

}  // namespace

std::optional<int> TerminalColumns(int fd) {
    struct winsize size {};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
    return size.ws_col;
}

void DrawStatusLine(int fd, std::string_view line) {
    WatchStopSignals();
    const std::string text = "\r" + std::string(line) + "\x1b[K";
    shownOn.store(fd);
    WriteAll(fd, text.data(), text.size());
}

void EraseStatusLine(int fd) {
    shownOn.store(-1);
    WriteAll(fd, kErase, sizeof kErase - 1);
}

}  // namespace vernalith
