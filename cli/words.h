#pragma once

// The words of the command line that name things (procedures, settings, options), and the
// suggestions for words that nearly name one.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automatic/procedure_table.h"
#include "settings/settings_table.h"

namespace vernalith {

// The word that runs the procedure chain.
inline constexpr std::string_view kAutomaticWord = "automatic";

// What a procedure word names: a procedure, or (nullptr) the chain. Names and `automatic` are taken in
// any letter case, captions exactly as the procedure list shows them. nullopt: the word names none.
std::optional<const ProcedureRow*> FindProcedureWord(std::string_view word);

// A setting by its name, in any letter case; nullptr when none has it.
const SettingInfo* FindSettingByName(std::string_view name);

// The candidate that `word` most nearly names when it is near enough to be a slip of the keyboard: at
// most a third of the word's characters to add, remove or change (letter case ignored). "" when none is.
std::string NearestName(std::string_view word, std::span<const std::string_view> candidates);

// Among the procedure names, their captions and `automatic`.
std::string NearestProcedureWord(std::string_view word);
// Among the procedure captions only (what a chain's entries are).
std::string NearestCaption(std::string_view word);
// Among the setting names.
std::string NearestSettingName(std::string_view word);

// " (did you mean X?)" for a suggestion, "" for none.
std::string DidYouMean(const std::string& suggestion);

}  // namespace vernalith
