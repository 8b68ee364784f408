/*
 * Entry point: ensures the standard descriptors are open, then hands the arguments after the
 * program name to RunCommandLine, with whether standard error is a terminal.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/files.h"

int main(int argc, char** argv) {
    vernalith::OpenStandardDescriptors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vernalith::RunCommandLine(args, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, isatty(STDERR_FILENO) != 0);
}
