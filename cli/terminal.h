#pragma once

// The few calls of the progress line that depend on the system: asking a terminal its width, and
// drawing and erasing the one status line on it. Everything else about the line (what it says, how it
// is cut, when it is redrawn) is in cli/progress_line.h.

#include <optional>
#include <string_view>

namespace vernalith {

// The width of the terminal behind `fd`, in columns; nullopt when it tells none.
std::optional<int> TerminalColumns(int fd);

// Draws `line` (already cut to the width) as the status line of the terminal behind `fd`: from the
// first column, the rest of the row erased. Until EraseStatusLine, the line is also erased when the
// process is stopped by Ctrl+C or by SIGTERM or SIGHUP (before what else the signal does).
void DrawStatusLine(int fd, std::string_view line);

// Erases the status line: the row emptied and the cursor back at its first column.
void EraseStatusLine(int fd);

}  // namespace vernalith
