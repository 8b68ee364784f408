/*
 * Converts between the editor's UTF-16 text and file bytes in UTF-8, UTF-16 LE or BE, and cp1251,
 * and picks the encoding of a file's bytes. A byte order mark decides when present. Otherwise
 * CheckUtf8 counts valid multi-byte sequences, invalid bytes, and invalid bytes explained by a
 * character cut at either end, and ReadAsUtf8Anyway weighs these to choose UTF-8 with replacements
 * or cp1251. DecodeTextFile strips the mark and decodes through Decode.
 */
#include "core/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/transcode_support.h"

namespace vernalith {
namespace {

using transcode::Cp1251EncodeTable;
using transcode::kCp1251High;

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is not valid.
size_t DecodeOne(std::string_view bytes, size_t i, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    return transcode::DecodeUtf8Sequence(data + i, data + bytes.size(), cp);
}

// Bytes below 0x80 are copied inline; every other position goes to DecodeOne. A zero length there
// either ends a strict decode with nullopt or writes one U+FFFD and advances a single byte, so the
// next byte is tried as a fresh start.
std::optional<std::u16string> DecodeUtf8Impl(std::string_view bytes, bool strict) {
    // Never more code units than bytes: decode into a buffer of that size, then trim.
    std::u16string out(bytes.size(), u'\0');
    char16_t* o = out.data();
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t len = DecodeOne(bytes, i, cp);
        if (len == 0) {
            if (strict) return std::nullopt;
            *o++ = u'\uFFFD';
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            *o++ = static_cast<char16_t>(cp);
        } else {
            // Code points past U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, giving
            // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += len;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// True when the invalid byte at `p` is one of the continuation bytes a cut left at the start.
bool IsCutAtStart(const unsigned char* begin, const unsigned char* p) {
    // Only the first three bytes qualify, and every byte up to `p` must be a continuation byte:
    // text starting 80 80 41 counts its first two bytes as cut, text starting 41 80 counts none.
    if (p - begin >= 3) return false;
    for (const unsigned char* q = begin; q <= p; ++q) {
        if (!IsContinuation(*q)) return false;
    }
    return true;
}

// True when the invalid byte at `p` is the lead byte of a sequence that the end cuts short, or one of
// the continuation bytes after such a lead.
bool IsCutAtEnd(const unsigned char* begin, const unsigned char* p, const unsigned char* end) {
    // Walks back over at most three continuation bytes to a lead and takes the length that lead
    // announces. For text ending E2 80, both bytes count as cut: E2 needs three bytes, only two
    // remain, and the rest are continuation bytes.
    if (end - p >= 4) return false;
    const unsigned char* lead = p;
    while (lead > begin && p - lead < 3 && IsContinuation(*lead)) --lead;
    const unsigned b = *lead;
    const size_t needed = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (needed == 0 || static_cast<size_t>(end - lead) >= needed) return false;
    for (const unsigned char* q = lead + 1; q < end; ++q) {
        if (!IsContinuation(*q)) return false;
    }
    return true;
}

}  // namespace

std::string EncodeUtf8(std::u16string_view text) {
    // The exact size first, so a big text is allocated (and its pages touched) only once. A
    // surrogate pair counts 2 + 2 bytes; an unpaired surrogate becomes U+FFFD, three bytes.
    size_t size = 0;
    for (const char16_t c : text) size += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c <= 0xDFFF) ? 2 : 3;
    // Steps over each valid pair as one unit so its low half is not judged unpaired; a lone D800
    // ends at 2 + 1 = 3 bytes.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        const bool paired = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (paired) {
            ++i;
        } else {
            ++size;  // 2 counted, 3 needed
        }
    }
    std::string out(size, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = text[i];
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // an unpaired surrogate
            *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes) { return DecodeUtf8Impl(bytes, true); }

std::u16string DecodeUtf8(std::string_view bytes) { return *DecodeUtf8Impl(bytes, false); }

// Pairs bytes in the order given; a trailing odd byte becomes U+FFFD, which the extra unit in the
// reservation covers. Surrogates pass through unchecked.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    if (i < bytes.size()) out.push_back(u'\uFFFD');  // a dangling odd byte
    return out;
}

std::string EncodeUtf16LE(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::u16string DecodeCp1251(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? static_cast<char16_t>(b) : kCp1251High[b - 0x80];
    }
    return out;
}

// One byte per UTF-16 unit, looked up in a table indexed by the unit, so the result has as many
// bytes as `text` has units.
std::string EncodeCp1251(std::u16string_view text) {
    const std::array<unsigned char, 0x10000>& table = Cp1251EncodeTable();
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(table[text[i]]);
    return out;
}

std::u16string Decode(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return DecodeUtf8(bytes);
        case TextEncoding::Utf16LE:
            return DecodeUtf16(bytes, false);
        case TextEncoding::Utf16BE:
            return DecodeUtf16(bytes, true);
        case TextEncoding::Cp1251:
            return DecodeCp1251(bytes);
    }
    return {};
}

std::string Encode(std::u16string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return EncodeUtf8(text);
        case TextEncoding::Utf16LE:
            return EncodeUtf16LE(text);
        case TextEncoding::Utf16BE: {
            // UTF-16 BE is the LE encoding with each byte pair swapped.
            std::string le = EncodeUtf16LE(text);
            for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
            return le;
        }
        case TextEncoding::Cp1251:
            return EncodeCp1251(text);
    }
    return {};
}

std::optional<ByteOrderMark> DetectByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{TextEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{TextEncoding::Utf16LE, 2};
    if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{TextEncoding::Utf16BE, 2};
    return std::nullopt;
}

Utf8Check CheckUtf8(std::string_view bytes) {
    Utf8Check check;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = begin + bytes.size();
    const unsigned char* p = begin;
    while (p < end) {
        // Eight ASCII bytes at a time.
        while (end - p >= 8) {
            // memcpy reads the eight bytes without any alignment demand; any byte with its top bit
            // set breaks out to the byte-by-byte path.
            uint64_t block;
            std::memcpy(&block, p, 8);
            if (block & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        uint32_t cp = 0;
        // Only valid multi-byte sequences are counted; ASCII bytes add nothing to `sequences`.
        if (const size_t length = transcode::DecodeUtf8Sequence(p, end, cp)) {
            ++check.sequences;
            p += length;
            continue;
        }
        // Each invalid byte is counted on its own and only the first one's offset is kept; cut
        // bytes are a subset of the invalid ones.
        if (check.invalidBytes++ == 0) check.firstInvalid = static_cast<size_t>(p - begin);
        if (IsCutAtStart(begin, p) || IsCutAtEnd(begin, p, end)) ++check.cutBytes;
        ++p;
    }
    return check;
}

bool ReadAsUtf8Anyway(const Utf8Check& check) {
    if (check.sequences == 0) return false;  // nothing says UTF-8: a text with a stray letter of cp1251
    // Invalid bytes not explained by a cut must number under one per thousand sequences. With 2000
    // sequences, one stray byte gives 1000 < 2000 and reads as UTF-8; two give 2000 < 2000 and
    // fall to cp1251.
    return (check.invalidBytes - check.cutBytes) * 1000 < check.sequences;
}

// A byte order mark decides outright, and fully valid bytes keep the result's defaults. Otherwise
// either the replaced-byte count and first offset are reported for UTF-8, or cp1251 is chosen with
// the offset that ruled UTF-8 out.
TextFileEncoding DetectTextEncoding(std::string_view bytes) {
    TextFileEncoding result;
    if (auto mark = DetectByteOrderMark(bytes)) {
        result.encoding = mark->encoding;
        result.markLength = mark->length;
        return result;
    }
    const Utf8Check check = CheckUtf8(bytes);
    if (check.invalidBytes == 0) return result;
    if (ReadAsUtf8Anyway(check)) {
        result.replacedBytes = check.invalidBytes;
        result.firstReplaced = check.firstInvalid;
    } else {
        result.encoding = TextEncoding::Cp1251;
        result.notUtf8At = check.firstInvalid;
    }
    return result;
}

// Decodes past the mark, so the text never begins with the mark's U+FEFF.
std::u16string DecodeTextFile(std::string_view bytes) {
    const TextFileEncoding how = DetectTextEncoding(bytes);
    return Decode(bytes.substr(how.markLength), how.encoding);
}

}  // namespace vernalith
