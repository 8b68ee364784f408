#include "core/utf8_offsets.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vernalith {
namespace {

// UTF-16 units that the byte `b` adds where it starts a character: continuation bytes add none, the
// lead byte of a four-byte sequence adds two (a surrogate pair), every other byte one.
inline size_t UnitsOfByte(unsigned char b) { return (b & 0xC0) != 0x80 ? 1 + (b >= 0xF0) : 0; }

// The same for eight bytes at once: eight, less the continuation bytes (10xxxxxx), plus the four-byte
// lead bytes (11110xxx).
inline size_t UnitsOfWord(const unsigned char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t continuation = word & ~(word << 1) & kHigh;
    const uint64_t fourByteLead = word & (word << 1) & (word << 2) & (word << 3) & kHigh;
    return 8 - static_cast<size_t>(std::popcount(continuation)) + static_cast<size_t>(std::popcount(fourByteLead));
}

}  // namespace

size_t Utf16OffsetOf(std::string_view utf8, size_t byteOffset) {
    const size_t end = std::min(byteOffset, utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t units = 0;
    size_t i = 0;
    for (; i + 8 <= end; i += 8) units += UnitsOfWord(bytes + i);
    for (; i < end; ++i) units += UnitsOfByte(bytes[i]);
    return units;
}

size_t ByteOffsetOf(std::string_view utf8, size_t utf16Offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t units = 0;
    size_t i = 0;
    // Whole words whose characters all start before the offset; then character by character.
    for (; i + 8 <= utf8.size(); i += 8) {
        const size_t next = units + UnitsOfWord(bytes + i);
        if (next > utf16Offset) break;
        units = next;
    }
    while (i < utf8.size()) {
        const size_t next = units + UnitsOfByte(bytes[i]);
        if (next > utf16Offset) break;
        units = next;
        // Step over the character's continuation bytes.
        for (++i; i < utf8.size() && (bytes[i] & 0xC0) == 0x80; ++i) {
        }
    }
    return i;
}

}  // namespace vernalith
