#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "app/document/file_dialogs.h"

namespace vernalith {

// The biggest file the editor opens: a bigger one would hold the window for many seconds and take
// gigabytes of memory (the text is held as UTF-16 and again as UTF-8 in the control).
inline constexpr size_t kMaxDocumentFileBytes = 300'000'000;

// Reads a document file whole and decodes it as every text file is read (DetectTextEncoding: a
// byte-order mark decides; else UTF-8, also with a few bytes that are not, read as U+FFFD; else the
// ANSI code page). Only a regular file is read, so a FIFO or a device never holds the reading. Gives
// the text as UTF-8, as the editor holds it (a valid UTF-8 file as it is, without conversion). On
// failure returns nullopt and puts the system's description of the problem in `problem`. When bytes
// were read as U+FFFD, `notice` says so and where the first one is (else it is left empty).
std::optional<std::string> ReadDocumentFile(const QString& path, QString& problem, QString& notice);
std::optional<std::string> ReadDocumentFile(const QString& path, QString& problem);

// The system's description of running out of memory, as the file functions put it in `problem`.
QString OutOfMemoryProblem();

// Writes `utf8`, a text as the editor holds it (valid UTF-8), in `encoding` with no byte-order mark:
// UTF-8 as it is, ANSI converted. The file is replaced by the file layer's policy (FileReplacement):
// in one step, its permissions kept, a symbolic link kept pointing at the replaced file, a file the
// user may not write refused. A target that is not a regular file (a FIFO, a device) is refused, so
// that a save never waits on one. On failure the old file is left as it was, no temporary file stays
// behind, and `problem` holds the system's description.
bool WriteDocumentFile(const QString& path, std::string_view utf8, SaveEncoding encoding, QString& problem);

}  // namespace vernalith
