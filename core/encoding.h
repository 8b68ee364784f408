#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vernalith {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Cp1251 };

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
// Strict UTF-8 to UTF-16; nullopt when the bytes are not valid UTF-8.
std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes);
// Lenient UTF-8 to UTF-16: each invalid byte becomes U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);
std::string EncodeUtf16LE(std::u16string_view text);

// Code page 1251, the program's ANSI code page. A character the code page lacks is written as '?'.
std::u16string DecodeCp1251(std::string_view bytes);
std::string EncodeCp1251(std::u16string_view text);

std::u16string Decode(std::string_view bytes, TextEncoding encoding);
std::string Encode(std::u16string_view text, TextEncoding encoding);

// The encoding a byte-order mark names, and the mark's length; nullopt without a mark.
struct ByteOrderMark {
    TextEncoding encoding;
    size_t length;
};
std::optional<ByteOrderMark> DetectByteOrderMark(std::string_view bytes);

// What the UTF-8 validator found in some bytes.
struct Utf8Check {
    size_t sequences = 0;     // valid sequences of two to four bytes
    size_t invalidBytes = 0;  // bytes that start no valid sequence: each reads as U+FFFD
    // Of those, the ones a cut of the bytes explains: continuation bytes at the very start, and a
    // sequence that the end cuts short.
    size_t cutBytes = 0;
    size_t firstInvalid = 0;  // the offset of the first invalid byte, when there is one
};
// The one UTF-8 validator: strict UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
Utf8Check CheckUtf8(std::string_view bytes);

// How a text file's bytes are read: the one decision for the command-line tool, the window and the
// settings files. A byte-order mark decides (UTF-8, UTF-16 LE or BE) and is not part of the text.
// Without one, the bytes are UTF-8 when they are valid UTF-8, and also when they are UTF-8 except for
// a few bytes: a cut at either end (a file split at any byte) and under one in a thousand of its
// sequences invalid besides (a stray byte); those bytes then read as U+FFFD. Any other bytes are read
// in code page 1251.
struct TextFileEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    size_t markLength = 0;  // the byte-order mark's length, 0 without one
    // Read as UTF-8 though not valid: how many bytes read as U+FFFD, and where the first one is.
    size_t replacedBytes = 0;
    size_t firstReplaced = 0;
    // Read as cp1251 because the bytes are not UTF-8: the offset of the first byte that is not.
    std::optional<size_t> notUtf8At;
};
TextFileEncoding DetectTextEncoding(std::string_view bytes);
// The part of that decision for bytes without a mark that are not valid UTF-8: whether they are read
// as UTF-8 all the same.
bool ReadAsUtf8Anyway(const Utf8Check& check);

// A text file's bytes decoded by that decision.
std::u16string DecodeTextFile(std::string_view bytes);

}  // namespace vernalith
