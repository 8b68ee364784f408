#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings_source.h"

namespace vernalith {

// vernalith.conf: the settings the five original files do not hold (the settings table's rows of
// SettingsFile::VernalithConf), as UTF-8 "key=value" lines, the key being the setting's name.
//
// Around the key and the value spaces and tabs are dropped; in the value "\\", "\n", "\r" and "\t" stand
// for a backslash, CR, LF and TAB. Blank lines and lines starting with "#" or ";" are comments. A line
// with a key the table does not keep here (a setting of a later version, a typing error) is kept in the
// file and otherwise ignored; when a key comes twice the last line wins.

struct ConfContents {
    // The settings the file gives good values for, in file order.
    std::vector<std::pair<Setting, std::u16string>> values;
    // Why lines were refused, one entry a line ("line 3: ''yes'' is not 0 or 1. (TypographyQuotes=yes)").
    // The settings they name keep their values.
    std::vector<std::string> problems;
};

ConfContents ParseConf(std::string_view bytes);

// The file's new bytes, from the file as it is (`existing`, empty when there is none) and the current
// values: each kept setting's line is rewritten where it stands (a second line for it goes), the
// settings without a line get one at the end, and everything else stays as it was. A new file starts
// with a comment saying what it is.
std::string EncodeConf(std::string_view existing, const SettingsSource& settings);

}  // namespace vernalith
