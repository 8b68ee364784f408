/*
 * Builds lists of the lines that ForEachLine yields. SplitLineViews collects views into the text,
 * and SplitLines copies each view into an owned string.
 */
#include "core/line_list.h"

namespace vernalith {

std::vector<std::u16string_view> SplitLineViews(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    for (auto view : SplitLineViews(text)) lines.emplace_back(view);
    return lines;
}

}  // namespace vernalith
