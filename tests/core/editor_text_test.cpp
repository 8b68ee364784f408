/*
 * Checks the line-break rule of the editor text: ToEditorText turns every break, U+2028 included,
 * into CR LF and returns the same text when run on its own output, and WithCrLfBreaks does the
 * same for inserted text under a chosen BreakSet. The UTF-16 and UTF-8 forms of WithCrLfBreaks,
 * HasOnlyCrLfBreaks and LineBreakAt must agree with each other, and CrLfToLf changes only whole CR
 * LF pairs.
 */
#include "core/editor_text.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "support/recording_progress.h"

namespace vernalith {
namespace {

using testing::T;

TEST(EditorText, EveryBreakReadsBackAsCrLf) {
    struct Case {
        const char* input;
        const char* read;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a{CR}{LF}b", "a{CR}{LF}b"},
        {"a{CR}b{LF}c", "a{CR}{LF}b{CR}{LF}c"},
        {"a{CR}{LF}", "a{CR}{LF}"},  // a final break shows an empty last line
        {"{LF}", "{CR}{LF}"},
        {"a{LF}{CR}b", "a{CR}{LF}{CR}{LF}b"},
        {"a\u2028b", "a{CR}{LF}b"},
        {"a\u2028{CR}{LF}b", "a{CR}{LF}b"},  // CR LF right after U+2028 belong to its break
        {"a\u2028{LF}b", "a{CR}{LF}b"},
        {"a\u2028{CR}b", "a{CR}{LF}b"},
        {"a\u2028\u2028b", "a{CR}{LF}{CR}{LF}b"},
        {"a{TAB}\u2029b", "a{TAB}\u2029b"},  // the paragraph separator is an ordinary character
    };
    for (const auto& c : cases) {
        const std::u16string read = ToEditorText(T(c.input));
        EXPECT_EQ(read, T(c.read)) << c.input;
        EXPECT_EQ(ToEditorText(read), read) << "reading back is stable: " << c.input;
    }
}

TEST(EditorText, KeepsU0000) {
    // The explicit length keeps the embedded U+0000; built from the literal alone, the string
    // would end at it.
    const std::u16string text(u"a\0b\nc", 5);
    EXPECT_EQ(ToEditorText(text), std::u16string(u"a\0b\r\nc", 6));
}

TEST(EditorText, InsertedTextGetsCrLfBreaksOnly) {
    // Each lone CR or LF becomes CR LF, and LF followed by CR counts as two breaks, not one pair,
    // so that stretch gets two CR LF pairs.
    EXPECT_EQ(WithCrLfBreaks(u"a\r\nb\rc\nd\n\re\r\r"), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n");
    EXPECT_EQ(WithCrLfBreaks(std::u16string(u"x\u2028y\0", 4)), std::u16string(u"x\u2028y\0", 4));
    EXPECT_EQ(WithCrLfBreaks(u""), u"");
}

TEST(EditorText, TheRuleReadsUtf16AndUtf8Alike) {
    // Each text's breaks in both sets, once as UTF-16 units and once as UTF-8 bytes (U+2028 is E2 80 A8
    // there, and E2 alone is no break).
    for (const char* input : {"a{CR}{LF}b", "{CR}{LF}{LF}{CR}", "a\u2028{CR}{LF}b\u2028{LF}\u2028{CR}", "\u2028",
                              "x{CR}", "\u2029\u20AC\u2028\u2028", "\u00E2{LF}"}) {
        SCOPED_TRACE(input);
        const std::u16string text = T(input);
        const std::string bytes = EncodeUtf8(text);
        for (const BreakSet set : {BreakSet::WholeText, BreakSet::CrOrLf}) {
            const std::u16string units = WithCrLfBreaks(std::u16string_view(text), set);
            EXPECT_EQ(WithCrLfBreaks(std::string_view(bytes), set), EncodeUtf8(units));
            // The bytes count as having only CR LF breaks exactly when the conversion left the
            // text unchanged.
            EXPECT_EQ(HasOnlyCrLfBreaks(std::string_view(bytes), set), units == text);
            EXPECT_TRUE(HasOnlyCrLfBreaks(std::u16string_view(units), set));
        }
    }
    // From position 0 the result is where the break ends, or 0 for no break: U+2028's three bytes
    // plus the CR LF that belongs to it give 5. Under CrOrLf, or with the character cut short, no
    // break starts at 0.
    EXPECT_EQ(LineBreakAt(std::string_view("\xE2\x80\xA8\r\n"), 0, BreakSet::WholeText), 5u);
    EXPECT_EQ(LineBreakAt(std::string_view("\xE2\x80\xA8\r\n"), 0, BreakSet::CrOrLf), 0u);
    EXPECT_EQ(LineBreakAt(std::string_view("\xE2\x80"), 0, BreakSet::WholeText), 0u);
}

TEST(EditorText, CrLfToLf) {
    EXPECT_EQ(CrLfToLf(T("a{CR}{LF}b{CR}{LF}")), T("a{LF}b{LF}"));
    EXPECT_EQ(CrLfToLf(T("a{CR}b")), T("a{CR}b"));
}

}  // namespace
}  // namespace vernalith
