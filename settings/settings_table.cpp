/*
 * Holds the constant table of every setting, one row per Setting in enum order, and answers
 * lookups on it, by enum value through a direct index and by name through a linear scan. Each row
 * carries the storage file and record number that the file code uses, the default value, the field
 * that shows the setting and its value rule. SettingValueProblem checks a text against that rule
 * and words a message. CheckedValue turns the same message into a ProcedureError for the typed
 * readers FlagSetting and WholeNumberSetting. SettingValues keeps overrides and otherwise falls
 * back to SettingDefault, which takes the procedure chain's default from the procedure table
 * instead of the row.
 */
#include "settings/settings_table.h"

#include <array>

#include "automatic/procedure_table.h"
#include "core/line_list.h"
#include "core/procedure_error.h"

namespace vernalith {
namespace {

using F = SettingsFile;
using K = FieldKind;
using S = Setting;
using V = SettingValueRule;

// These are the item names of the MenuChoice fields of HeadingLevel and HighlighterChoice.
constexpr std::string_view kHeadingLevelItems[] = {"H1", "H21", "H31", "H41", "H51"};
constexpr std::string_view kHighlighterItems[] = {"N25", "css1", "htm1", "mysql1"};

// One setting a row: its name, where it is stored, its default and the field that shows it. The
// function settings' fields are named after their settings.
// clang-format off
constexpr SettingInfo kSettings[] = {
    {S::RemoveList, "RemoveList", F::Options1Txt, 0, u"Memo1", {"TForm6", "RemoveList", K::ListField}},
    {S::ReplaceList, "ReplaceList", F::Options2Txt, 0, u"Memo2", {"TForm6", "ReplaceList", K::ListField}},
    // The default chain comes from the procedure table (SettingDefault).
    {S::ProcedureChain, "ProcedureChain", F::Options3Txt, 0, u"", {"TForm7", "ListBox2", K::ChainList}},
    {S::ToolBar6Shown, "ToolBar6Shown", F::OptionsIni, 1, u"0", {"TForm1", "ToolBar6", K::ToolBarState}},
    {S::ToolBar7Shown, "ToolBar7Shown", F::OptionsIni, 2, u"0", {"TForm1", "ToolBar7", K::ToolBarState}},
    {S::ToolBar8Shown, "ToolBar8Shown", F::OptionsIni, 3, u"0", {"TForm1", "ToolBar8", K::ToolBarState}},
    {S::DuplicateHeading, "DuplicateHeading", F::OptionsIni, 4, u"0", {"TForm1", "N33", K::MenuMark}},
    {S::HeadingLevel, "HeadingLevel", F::OptionsIni, 5, u"0",
     {"TForm1", "ToolButton46", K::MenuChoice, kHeadingLevelItems}},
    {S::HighlightingEnabled, "HighlightingEnabled", F::OptionsIni, 6, u"1", {"TForm1", "ToolButton37", K::ButtonState}},
    {S::HighlighterChoice, "HighlighterChoice", F::OptionsIni, 7, u"0",
     {"TForm1", "ToolButton37", K::MenuChoice, kHighlighterItems}},
    {S::HotkeyTagOpenF5, "HotkeyTagOpenF5", F::Options2Ini, 1, u"<h2>", {"TForm3", "Edit1", K::LineField}},
    {S::HotkeyTagOpenF6, "HotkeyTagOpenF6", F::Options2Ini, 2, u"<h3>", {"TForm3", "Edit2", K::LineField}},
    {S::HotkeyTagOpenF7, "HotkeyTagOpenF7", F::Options2Ini, 3, u"<a href=\"\">", {"TForm3", "Edit3", K::LineField}},
    {S::HotkeyTagOpenF8, "HotkeyTagOpenF8", F::Options2Ini, 4, u"<b>", {"TForm3", "Edit4", K::LineField}},
    {S::HotkeyTagCloseF5, "HotkeyTagCloseF5", F::Options2Ini, 5, u"</h2>", {"TForm3", "Edit5", K::LineField}},
    {S::HotkeyTagCloseF6, "HotkeyTagCloseF6", F::Options2Ini, 6, u"</h3>", {"TForm3", "Edit6", K::LineField}},
    {S::HotkeyTagCloseF7, "HotkeyTagCloseF7", F::Options2Ini, 7, u"</a>", {"TForm3", "Edit7", K::LineField}},
    {S::HotkeyTagCloseF8, "HotkeyTagCloseF8", F::Options2Ini, 8, u"</b>", {"TForm3", "Edit8", K::LineField}},
    {S::CustomCountTag, "CustomCountTag", F::Options2Ini, 9, u"<h4>", {"TForm5", "Edit1", K::LineField}},
    {S::ReplaceSeparator, "ReplaceSeparator", F::Options2Ini, 10, u",", {"TForm6", "ReplaceSeparator", K::LineField}},
    {S::ArticleMinChars, "ArticleMinChars", F::Options2Ini, 11, u"1400", {"TForm6", "ArticleMinChars", K::LineField},
     {V::Integer}},
    {S::ArticleMaxChars, "ArticleMaxChars", F::Options2Ini, 12, u"1700", {"TForm6", "ArticleMaxChars", K::LineField},
     {V::Integer}},
    {S::HeadingOpenTag, "HeadingOpenTag", F::Options2Ini, 13, u"<h1>", {"TForm6", "HeadingOpenTag", K::LineField}},
    {S::HeadingCloseTag, "HeadingCloseTag", F::Options2Ini, 14, u"</h1>", {"TForm6", "HeadingCloseTag", K::LineField}},
    {S::HeadingLength, "HeadingLength", F::Options2Ini, 15, u"37", {"TForm6", "HeadingLength", K::LineField},
     {V::Integer}},
    {S::LinePrefix, "LinePrefix", F::Options2Ini, 16, u"", {"TForm6", "LinePrefix", K::LineField}},
    {S::LineSuffix, "LineSuffix", F::Options2Ini, 17, u".", {"TForm6", "LineSuffix", K::LineField}},
    {S::FootnoteStart, "FootnoteStart", F::Options2Ini, 18, u"(см. рис", {"TForm6", "FootnoteStart", K::LineField}},
    {S::FootnoteEnd, "FootnoteEnd", F::Options2Ini, 19, u")", {"TForm6", "FootnoteEnd", K::LineField}},
    // The typographer's page of the function settings: a check box per rule group, the short-word
    // length and the entities' check box.
    {S::TypographyQuotes, "TypographyQuotes", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographyQuotes", K::CheckBox}, {V::Flag}},
    {S::TypographyDashes, "TypographyDashes", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographyDashes", K::CheckBox}, {V::Flag}},
    {S::TypographyNoBreakSpaces, "TypographyNoBreakSpaces", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographyNoBreakSpaces", K::CheckBox}, {V::Flag}},
    {S::TypographyEllipsis, "TypographyEllipsis", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographyEllipsis", K::CheckBox}, {V::Flag}},
    {S::TypographySymbols, "TypographySymbols", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographySymbols", K::CheckBox}, {V::Flag}},
    {S::TypographySpaces, "TypographySpaces", F::VernalithConf, 0, u"1",
     {"TForm6", "TypographySpaces", K::CheckBox}, {V::Flag}},
    {S::TypographyShortWordLength, "TypographyShortWordLength", F::VernalithConf, 0, u"2",
     {"TForm6", "TypographyShortWordLength", K::LineField}, {V::WholeNumber, 0, 10}},
    {S::TypographyEntities, "TypographyEntities", F::VernalithConf, 0, u"0",
     {"TForm6", "TypographyEntities", K::CheckBox}, {V::Flag}},
};
// clang-format on

constexpr HotkeyTagPair kHotkeyTagPairs[] = {
    {"F5", S::HotkeyTagOpenF5, S::HotkeyTagCloseF5},
    {"F6", S::HotkeyTagOpenF6, S::HotkeyTagCloseF6},
    {"F7", S::HotkeyTagOpenF7, S::HotkeyTagCloseF7},
    {"F8", S::HotkeyTagOpenF8, S::HotkeyTagCloseF8},
};

// Checked when the program is compiled: one row per setting, in the order of `Setting`.
constexpr bool CoversEverySetting() {
    // The row count must equal Setting::Count, and row i must hold the setting whose value is i.
    // This is what lets SettingInfoOf index the array directly and lets the settings files code
    // index vectors by setting.
    if (std::size(kSettings) != static_cast<size_t>(S::Count)) return false;
    for (size_t i = 0; i < std::size(kSettings); ++i) {
        if (kSettings[i].id != static_cast<S>(i)) return false;
    }
    return true;
}
static_assert(CoversEverySetting(), "the settings table needs exactly one row per Setting, in enum order");

}  // namespace

// Returns a span over the static array, which stays valid for the whole run.
std::span<const SettingInfo> SettingsTable() { return kSettings; }

// The direct index is valid because of the static_assert above; Setting::Count itself is not a
// row.
const SettingInfo& SettingInfoOf(Setting setting) { return kSettings[static_cast<size_t>(setting)]; }

const SettingInfo* FindSetting(std::string_view name) {
    // Matches the row's name exactly, case included, and gives nullptr when no row has it. The
    // whole table is searched, including rows stored in the five original files.
    for (const auto& info : kSettings) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

const char* SettingsFileName(SettingsFile file) {
    // Gives bare file names, which callers join to the folder. The empty return is reached only
    // for a value outside the six listed.
    switch (file) {
        case SettingsFile::Options1Txt:
            return "options1.txt";
        case SettingsFile::Options2Txt:
            return "options2.txt";
        case SettingsFile::Options3Txt:
            return "options3.txt";
        case SettingsFile::OptionsIni:
            return "options.ini";
        case SettingsFile::Options2Ini:
            return "options2.ini";
        case SettingsFile::VernalithConf:
            return "vernalith.conf";
    }
    return "";
}

std::u16string SettingDefault(Setting setting) {
    // The chain row's default is empty; the real default is the procedure table's default chain
    // with its lines joined into one text.
    if (setting == Setting::ProcedureChain) return JoinLines(DefaultProcedureChain());
    // Every other setting's default is the row's literal, e.g. u"37" for HeadingLength.
    return std::u16string(SettingInfoOf(setting).defaultValue);
}

std::string SettingValuesText(const SettingInfo& info) {
    // Gives the phrase that completes "is not ...". For WholeNumber the row's bounds are printed,
    // e.g. "a whole number from 0 to 10" for TypographyShortWordLength.
    switch (info.values.kind) {
        case SettingValueRule::AnyText:
            // AnyText accepts everything, so SettingValueProblem never puts this empty text into a
            // message.
            return "";
        case SettingValueRule::Flag:
            return "0 or 1";
        case SettingValueRule::WholeNumber:
            return "a whole number from " + std::to_string(info.values.minimum) + " to " +
                   std::to_string(info.values.maximum);
        case SettingValueRule::Integer:
            return "a whole number";
    }
    return "";
}

std::optional<std::u16string> SettingValueProblem(Setting setting, std::u16string_view value) {
    const SettingInfo& info = SettingInfoOf(setting);
    // The value starts out accepted, so AnyText needs no check.
    bool takes = true;
    switch (info.values.kind) {
        case SettingValueRule::AnyText:
            break;
        case SettingValueRule::Flag:
            // Only the exact texts "0" and "1" pass; " 1" or "true" are refused.
            takes = value == u"0" || value == u"1";
            break;
        case SettingValueRule::WholeNumber: {
            int number = 0;
            // Allowing at most nine digits keeps the running number below 1,000,000,000, which
            // fits in an int, so a tenth digit is refused before any overflow.
            bool digits = !value.empty() && value.size() <= 9;
            for (char16_t c : value) {
                // Once a non-digit is seen, `digits` stays false and `number` stops changing.
                // Leading zeros are allowed, so "05" reads as 5.
                digits = digits && c >= u'0' && c <= u'9';
                if (digits) number = number * 10 + (c - u'0');
            }
            // With bounds 0 to 10, "2" passes, while "12" and "" fail.
            takes = digits && number >= info.values.minimum && number <= info.values.maximum;
            break;
        }
        case SettingValueRule::Integer:
            try {
                // The value is accepted when ParseIntegerSetting returns; a ProcedureError from it
                // means the value is refused.
                ParseIntegerSetting(std::u16string(value));
            } catch (const ProcedureError&) {
                takes = false;
            }
            break;
    }
    if (takes) return std::nullopt;
    const std::string expected = SettingValuesText(info);
    // The '' marks are two ASCII apostrophes around the value, and the expected text is ASCII, so
    // it is widened char by char. "12" for TypographyShortWordLength gives "''12'' is not a whole
    // number from 0 to 10.".
    return u"''" + std::u16string(value) + u"'' is not " + std::u16string(expected.begin(), expected.end()) + u".";
}

namespace {

std::u16string CheckedValue(const SettingsSource& settings, Setting setting) {
    std::u16string value = settings.Value(setting);
    // A refused value becomes a ProcedureError prefixed by the setting's name, e.g.
    // "HeadingLength: ''x'' is not a whole number.".
    if (auto problem = SettingValueProblem(setting, value)) {
        const std::string_view name = SettingInfoOf(setting).name;
        throw ProcedureError(std::u16string(name.begin(), name.end()) + u": " + *problem);
    }
    return value;
}

}  // namespace

// The check leaves only "0" or "1" for a Flag setting, so comparing with "1" is enough.
bool FlagSetting(const SettingsSource& settings, Setting setting) { return CheckedValue(settings, setting) == u"1"; }

int WholeNumberSetting(const SettingsSource& settings, Setting setting) {
    int number = 0;
    // For a WholeNumber setting the check leaves only 1 to 9 ASCII digits, so this plain
    // accumulation cannot overflow; "10" gives 10.
    for (char16_t c : CheckedValue(settings, setting)) number = number * 10 + (c - u'0');
    return number;
}

// Returns the four F-key pairs, each naming its opening and closing tag settings.
std::span<const HotkeyTagPair> HotkeyTagPairs() { return kHotkeyTagPairs; }

std::u16string SettingValues::Value(Setting setting) const {
    // An override, when present, wins even if it equals the default. Otherwise SettingDefault
    // gives the value, so the chain's default still comes from the procedure table.
    if (auto it = overrides_.find(setting); it != overrides_.end()) return it->second;
    return SettingDefault(setting);
}

SettingValues CopyOfSettings(const SettingsSource& source) {
    SettingValues copy;
    // Every row is copied, so the copy has an override for each setting and no longer depends on
    // `source`; defaults are stored as values too.
    for (const SettingInfo& info : kSettings) copy.Set(info.id, source.Value(info.id));
    return copy;
}

}  // namespace vernalith
