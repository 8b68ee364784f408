#include "core/encoding.h"

#include <gtest/gtest.h>

namespace vernalith {
namespace {

TEST(Encoding, Utf8RoundTripsEveryPlane) {
    const std::u16string text = u"abc Это ё — \U0001F600 \u2028";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(DecodeUtf8Strict(EncodeUtf8(text)), text);
}

TEST(Encoding, StrictUtf8RejectsInvalidBytes) {
    for (const char* bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xFF", "\xD0", "abc\xCF"}) {
        EXPECT_FALSE(DecodeUtf8Strict(bad).has_value()) << bad;
    }
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              u"a\uFFFDb");
}

TEST(Encoding, Cp1251) {
    EXPECT_EQ(DecodeCp1251("\xC0\xFF\xA8\xB8\x98\x88"), u"АяЁё\u0098€");
    EXPECT_EQ(EncodeCp1251(u"АяЁё€ a"), "\xC0\xFF\xA8\xB8\x88 a");
    EXPECT_EQ(EncodeCp1251(u"漢\u2028"), "??");  // characters the code page lacks become '?'
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(EncodeCp1251(DecodeCp1251(all)), all);
}

TEST(Encoding, DecodeUtf16KeepsADanglingByte) {
    EXPECT_EQ(DecodeUtf16("\x41", false), u"\uFFFD");  // a dangling byte is not lost silently
}

// `count` copies of `piece`.
std::string Repeat(std::string_view piece, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(TextFileEncoding, MarkElseUtf8WithAFewBadBytesElseCp1251) {
    const std::string ya = "\xD1\x8F";  // "я" in UTF-8
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        size_t replaced;  // bytes read as U+FFFD
        size_t first;     // the first of them, or the first byte that is not UTF-8
        std::u16string text;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF\xD0\xAD", TextEncoding::Utf8, 0, 0, u"Э"},
        {"UTF-16 LE mark", "\xFF\xFE\x2D\x04", TextEncoding::Utf16LE, 0, 0, u"Э"},
        {"UTF-16 BE mark", "\xFE\xFF\x04\x2D", TextEncoding::Utf16BE, 0, 0, u"Э"},
        {"valid UTF-8", "\xD0\xAD", TextEncoding::Utf8, 0, 0, u"Э"},
        {"pure ASCII", "plain", TextEncoding::Utf8, 0, 0, u"plain"},
        {"cp1251", "\xDD\xF2\xEE", TextEncoding::Cp1251, 0, 0, u"Это"},
        {"cp1251 Cyrillic", "\xD0\xE0\xE1\xEE\xF7\xE8\xE9", TextEncoding::Cp1251, 0, 0, u"Рабочий"},
        // A file cut at any byte: a character cut in two at either end.
        {"cut at the start", "\x8F" + ya + ya, TextEncoding::Utf8, 1, 0, u"\uFFFDяя"},
        {"cut at the end", ya + ya + "\xD1", TextEncoding::Utf8, 1, 4, u"яя\uFFFD"},
        {"cut in a three-byte character at both ends", "\x82\xAC" + ya + "\xE2\x82", TextEncoding::Utf8, 4, 0,
         u"\uFFFD\uFFFDя\uFFFD\uFFFD"},
        // A stray byte: under one in a thousand of the sequences.
        {"one stray byte in 1001 characters", Repeat(ya, 500) + "\xFF" + Repeat(ya, 501), TextEncoding::Utf8, 1, 1000,
         std::u16string(500, u'я') + u"\uFFFD" + std::u16string(501, u'я')},
        {"one stray byte in 1000 characters",
         Repeat(ya, 500) + "\xFF" + Repeat(ya, 500),
         TextEncoding::Cp1251,
         0,
         1000,
         {}},
        // Nothing but the cut: an ASCII text with one cp1251 letter at its end is cp1251.
        {"ASCII and a cp1251 capital at the end", "Hello \xDF", TextEncoding::Cp1251, 0, 6, u"Hello Я"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileEncoding how = DetectTextEncoding(c.bytes);
        EXPECT_EQ(how.encoding, c.encoding);
        EXPECT_EQ(how.replacedBytes, c.replaced);
        if (c.replaced > 0) {
            EXPECT_EQ(how.firstReplaced, c.first);
        }
        EXPECT_EQ(how.notUtf8At, how.encoding == TextEncoding::Cp1251 ? std::optional(c.first) : std::nullopt);
        if (!c.text.empty()) {
            EXPECT_EQ(DecodeTextFile(c.bytes), c.text);
        }
    }
}

TEST(TextFileEncoding, ValidatorCountsSequencesAndInvalidBytes) {
    const Utf8Check check = CheckUtf8("a\xD0\xAD\xE2\x82\xAC\xF0\x9F\x98\x80 \xC0\x80\xED\xA0\x80");
    EXPECT_EQ(check.sequences, 3u);
    EXPECT_EQ(check.invalidBytes, 5u);  // an overlong form and a surrogate, byte by byte
    EXPECT_EQ(check.firstInvalid, 11u);
    EXPECT_EQ(check.cutBytes, 0u);
    EXPECT_EQ(CheckUtf8("").invalidBytes, 0u);
}

}  // namespace
}  // namespace vernalith
