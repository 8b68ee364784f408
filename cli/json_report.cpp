/*
 * Builds the one-line JSON report that --json writes. JsonReport runs either the tag count or the
 * text information on the decoded text and appends each count as an object through AppendCount,
 * whose strings pass through AppendJsonString. Strings are first encoded to UTF-8 and escaped byte
 * by byte. Multibyte characters therefore pass through unchanged, and only quotes, backslashes and
 * control characters are escaped.
 */
#include "cli/json_report.h"

#include <cstdio>

#include "core/encoding.h"
#include "markup/tag_count.h"
#include "markup/text_info.h"

namespace vernalith {
namespace {

void AppendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    for (const char c : EncodeUtf8(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendCount(std::string& out, std::string_view key, std::u16string_view value, int64_t count) {
    out += "{\"";
    out += key;
    out += "\":";
    AppendJsonString(out, value);
    out += ",\"count\":" + std::to_string(count) + "}";
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out;
    // Decodes the UTF-8 bytes to UTF-16 and lets AppendJsonString encode them again.
    AppendJsonString(out, DecodeUtf8(text));
    return out;
}

std::string JsonReport(ProcedureId id, const std::u16string& text, ProcedureContext& context,
                       std::string_view inputName) {
    std::string out = "{\"input\":" + JsonString(inputName);
    if (id == ProcedureId::CountTags) {
        // The custom tag comes from the CustomCountTag setting and is listed last, after <h1>,
        // <h2> and <h3>. The progress percent is cleared once counting is done.
        const TagCounts counts = CountTags(text, context.settings.Value(Setting::CustomCountTag), context.progress);
        context.progress.ClearPercent();
        out += ",\"tags\":[";
        AppendCount(out, "tag", u"<h1>", counts.h1);
        out += ',';
        AppendCount(out, "tag", u"<h2>", counts.h2);
        out += ',';
        AppendCount(out, "tag", u"<h3>", counts.h3);
        out += ',';
        AppendCount(out, "tag", counts.customTag, counts.custom);
        out += "]";
    } else {
        // Any id other than CountTags gets the text information. When CollectTextInformation
        // returns nothing, both character counts are 0 and the words array stays empty.
        const std::optional<TextInformation> info = CollectTextInformation(text, context.progress);
        out += ",\"characters\":" + std::to_string(info ? info->characters : 0) +
               ",\"charactersWithoutSpaces\":" + std::to_string(info ? info->nonSpaceCharacters : 0) + ",\"words\":[";
        if (info) {
            // first puts commas only between the word objects.
            bool first = true;
            for (const WordCount& word : info->words) {
                if (!first) out += ',';
                first = false;
                AppendCount(out, "word", info->Word(word), word.count);
            }
        }
        out += "]";
    }
    out += "}\n";
    return out;
}

}  // namespace vernalith
