#pragma once

// Running the command-line tool in tests: in the test's own process through RunCommandLine, with its
// standard descriptors on temporary files, or as the program itself in a child process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace vernalith::cli_test {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// An unnamed temporary file holding `content`, read from its start.
inline int TemporaryFd(const std::string& content = "") {
    FILE* file = std::tmpfile();
    const int fd = ::dup(fileno(file));
    std::fclose(file);
    EXPECT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string ReadBack(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return text;
}

inline Result RunCli(std::vector<std::string> args, const std::string& input = "", bool terminal = false) {
    const int in = TemporaryFd(input), out = TemporaryFd(), err = TemporaryFd();
    const int code = RunCommandLine(args, in, out, err, terminal);
    ::close(in);
    return {code, ReadBack(out), ReadBack(err)};
}

inline std::string FileContent(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A fresh folder for the files of one test, removed afterwards.
class CliFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vernalith_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// A fresh folder that is also the current folder while the test runs, so that it names files as a
// user types them.
class CliInFolder : public CliFiles {
protected:
    void SetUp() override {
        CliFiles::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        CliFiles::TearDown();
    }

private:
    std::filesystem::path previous_;
};

// Runs the tool itself with `args`; `prepare` arranges its descriptors in the child before it starts
// (standard input is /dev/null). Returns its exit status, -1 when it did not exit.
inline int RunTool(const std::vector<std::string>& args, const std::function<void()>& prepare) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        prepare();
        std::vector<char*> argv{const_cast<char*>(VERNALITH_CLI_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(VERNALITH_CLI_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Opens `path` for appending as descriptor `fd` (in the child, before the tool starts).
inline void AppendAs(int fd, const std::string& path) {
    const int opened = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

}  // namespace vernalith::cli_test
