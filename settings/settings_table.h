#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/settings_source.h"

namespace vernalith {

// Where a setting is kept between runs: a text-lines file, a record of one of the record files, or a
// "key=value" line of vernalith.conf (the settings the five original files do not hold).
enum class SettingsFile { Options1Txt, Options2Txt, Options3Txt, OptionsIni, Options2Ini, VernalithConf };

// How the window shows a setting.
enum class FieldKind {
    LineField,     // a one-line text field: its text
    ListField,     // a multi-line text field: its lines joined by CR LF
    ChainList,     // a list box: its entries joined by CR LF
    MenuMark,      // a drop-down item's check mark: "1" marked, "0" not
    MenuChoice,    // one of several drop-down items marked: "1" to "n" for the marked one, "0" for none
    ToolBarState,  // an optional tool bar: "1" shown, "0" hidden
    ButtonState,   // a two-state button: "1" on, "0" off
    CheckBox,      // a check box: "1" checked, "0" not
};

// The field that shows a setting while the program runs: the window's object name ("TForm6"), the
// control's object name in it, and, for a menu choice, the items in value order ("1" is the first).
struct SettingField {
    std::string_view window;
    std::string_view object;
    FieldKind kind;
    std::span<const std::string_view> choices = {};
};

// The values a setting takes. The settings of the five original files take any text (their numbers are
// kept as typed and checked by the procedure that reads them); the newer ones say more, and a value
// outside it is refused where it comes in (vernalith.conf) and where a procedure reads it. The
// original files' numbers that a procedure reads are marked Integer: still kept as typed and checked
// by that procedure, and refused at once where a value is given for one run (the command line).
struct SettingValueRule {
    enum Kind {
        AnyText,
        Flag,         // "0" or "1"
        WholeNumber,  // decimal digits, from `minimum` to `maximum`
        Integer,      // a whole number as the procedures read one (ParseIntegerSetting)
    } kind = AnyText;
    int minimum = 0, maximum = 0;  // for a whole number
};

struct SettingInfo {
    Setting id;
    std::string_view name;  // as the command-line tool's --set names it (and vernalith.conf's key)
    SettingsFile file;
    int record;  // 1-based record in a record file; 0 for a text-lines file and vernalith.conf
    // The default; read it through SettingDefault, which also knows the default procedure chain.
    std::u16string_view defaultValue;
    SettingField field;
    SettingValueRule values = {};
};

// Every setting, in the order of the files and their records (which is also the order of `Setting`).
std::span<const SettingInfo> SettingsTable();

const SettingInfo& SettingInfoOf(Setting setting);
const SettingInfo* FindSetting(std::string_view name);
const char* SettingsFileName(SettingsFile file);
// The value a setting has before its file is read.
std::u16string SettingDefault(Setting setting);
// Why `value` is not a value of `setting` ("''yes'' is not 0 or 1."), or nothing when it is one.
std::optional<std::u16string> SettingValueProblem(Setting setting, std::u16string_view value);
// What the values of a setting are, as SettingValueProblem names them: "0 or 1", "a whole number",
// "a whole number from 0 to 10"; "" for any text.
std::string SettingValuesText(const SettingInfo& info);
// A flag setting's value; a whole-number setting's value. Fail with ProcedureError, with the problem as
// its message, when the value is not one the setting takes.
bool FlagSetting(const SettingsSource& settings, Setting setting);
int WholeNumberSetting(const SettingsSource& settings, Setting setting);

// The tag pairs of the hot keys F5 to F8.
struct HotkeyTagPair {
    std::string_view key;  // "F5"
    Setting open, close;
};
std::span<const HotkeyTagPair> HotkeyTagPairs();

// The defaults, with values set by name on top: the settings of a batch run.
class SettingValues : public SettingsSource {
public:
    std::u16string Value(Setting setting) const override;
    void Set(Setting setting, std::u16string value) { overrides_[setting] = std::move(value); }

private:
    std::map<Setting, std::u16string> overrides_;
};

// Every setting's current value in `source`, copied: what a procedure running away from the fields
// that hold the settings reads.
SettingValues CopyOfSettings(const SettingsSource& source);

}  // namespace vernalith
