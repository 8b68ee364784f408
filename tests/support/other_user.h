#pragma once

// Runs part of a test as an ordinary user: file permissions do not bind the superuser, and the test
// suite runs as root in CI. The part runs in a child process (as the user and group 65534, "nobody",
// when the test runs as root; as the test's own user otherwise) and hands back a text for the test
// to check.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace vernalith::testing {

inline constexpr uid_t kTestUser = 65534;

// What InChildAsUser gives back when the child could not become the test user: the test skips.
inline constexpr const char* kCannotSwitchUser = "<cannot switch to user 65534>";

// Gives `path` and everything under it to the test user, when the test runs as root.
inline void GiveToTestUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    std::error_code ignored;
    if (::lchown(path.c_str(), kTestUser, kTestUser) != 0) return;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
        if (::lchown(entry.path().c_str(), kTestUser, kTestUser) != 0) return;
    }
}

// Runs `body` in a child process as the test user and returns what it returned; an exception comes
// back as "<exception: what>", a child that died as "<child died>".
inline std::string InChildAsUser(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "<no pipe>";
    const pid_t child = ::fork();
    if (child < 0) return "<no fork>";
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kTestUser) != 0 || ::setuid(kTestUser) != 0)) {
            result = kCannotSwitchUser;
        } else {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("<exception: ") + error.what() + ">";
            }
        }
        for (size_t done = 0; done < result.size();) {
            const ssize_t put = ::write(channel[1], result.data() + done, result.size() - done);
            if (put <= 0) break;
            done += static_cast<size_t>(put);
        }
        ::_exit(0);  // no exit handlers: they belong to the parent
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "<child died>";
    return result;
}

}  // namespace vernalith::testing

// Skips the test, saying why, when the child could not become the test user.
#define VERNALITH_SKIP_IF_NO_TEST_USER(result)                                                 \
    if ((result) == ::vernalith::testing::kCannotSwitchUser) {                                 \
        GTEST_SKIP() << "cannot run as user 65534 here, so file permissions cannot be tested"; \
    }
