#include "app/document/document_files.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/encoding.h"
#include "core/fast_transcode.h"
#include "core/files.h"

namespace vernalith {
namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString Described(const FileError& error) { return QString::fromLocal8Bit(error.reason()); }

// The file's bytes as UTF-8 text, by the one decision; valid UTF-8 stays as it is. Sets `notice` when
// bytes that are not UTF-8 were read as U+FFFD.
std::string AsUtf8(std::string_view bytes, QString& notice) {
    const TextFileEncoding how = DetectTextEncoding(bytes);
    const std::string_view text = bytes.substr(how.markLength);
    switch (how.encoding) {
        case TextEncoding::Utf8: {
            // Without a mark the decision has checked the bytes; after one they are checked here.
            Utf8Check check{.invalidBytes = how.replacedBytes, .firstInvalid = how.firstReplaced};
            if (how.markLength > 0) check = CheckUtf8(text);
            if (check.invalidBytes == 0) return std::string(text);
            notice = QStringLiteral(
                         "Файл прочитан как UTF-8; байты, которые не являются UTF-8 (всего: %1, первый — на "
                         "смещении %2), заменены знаком \uFFFD.")
                         .arg(check.invalidBytes)
                         .arg(check.firstInvalid + how.markLength);
            return EncodeUtf8(*FastDecodeUtf8(text, /*strict=*/false, /*editorBreaks=*/false));
        }
        case TextEncoding::Cp1251:
            return EncodeUtf8(FastDecodeCp1251(text, /*editorBreaks=*/false));
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return EncodeUtf8(Decode(text, how.encoding));
    }
    return {};
}

}  // namespace

QString OutOfMemoryProblem() { return QString::fromLocal8Bit(std::strerror(ENOMEM)); }

std::optional<std::string> ReadDocumentFile(const QString& path, QString& problem, QString& notice) {
    try {
        const ByteBuffer bytes = ReadRegularFile(LocalPath(path), {.cap = kMaxDocumentFileBytes});
        return AsUtf8(bytes.View(), notice);
    } catch (const FileError& error) {
        problem = Described(error);
    } catch (const std::bad_alloc&) {
        problem = OutOfMemoryProblem();
    }
    return std::nullopt;
}

std::optional<std::string> ReadDocumentFile(const QString& path, QString& problem) {
    QString notice;
    return ReadDocumentFile(path, problem, notice);
}

bool WriteDocumentFile(const QString& path, std::string_view utf8, SaveEncoding encoding, QString& problem) {
    try {
        // A UTF-8 save writes the editor's own bytes; only ANSI needs a conversion.
        std::string converted;
        if (encoding == SaveEncoding::Ansi) {
            converted = EncodeCp1251(*FastDecodeUtf8(utf8, /*strict=*/false, /*editorBreaks=*/false));
        }
        const std::string_view bytes = encoding == SaveEncoding::Ansi ? std::string_view(converted) : utf8;
        ReplaceFile(LocalPath(path), bytes, OtherTargets::Refuse);
        return true;
    } catch (const FileError& error) {
        problem = Described(error);
    } catch (const std::bad_alloc&) {
        problem = OutOfMemoryProblem();
    }
    return false;
}

}  // namespace vernalith
