#pragma once

#include <string>
#include <string_view>

namespace vernalith {

// A unified diff of two byte texts, headed by the two labels ("--- a/FILE", "+++ b/FILE"): hunks with
// three lines of context, lines ending at LF (a CR stays part of its line), "\ No newline at end of file"
// after a last line without one. `patch` applied to the old text with it gives the new text byte for
// byte. Empty when the texts are equal.
std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldLabel,
                        std::string_view newLabel);

}  // namespace vernalith
