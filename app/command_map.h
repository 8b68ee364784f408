#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "automatic/procedure_table.h"

namespace vernalith {

// Where a control lives.
enum class Place {
    FileMenu,       // main menu "Файл"
    HelpMenu,       // main menu "Справка"
    MainBar,        // the main tool bar `ToolBar4`, always visible
    MarkupBar,      // the HTML markup tool bar `ToolBar6`
    CorrectionBar,  // the text-correction tool bar `ToolBar7`
    LinesBar,       // the lines tool bar `ToolBar8`
    DropDown,       // an item of a tool button's drop-down menu (`parent` names the button)
    EditorMenu,     // the editor's context menu
    HotKey,         // a window-wide key
};

// What a control does. The window runs a control by a switch over this id, so that the compiler names
// an id that runs nothing.
enum class CommandId {
    OpenDocument,
    SaveDocument,
    Exit,
    About,
    ToggleToolBar,  // shows or hides the bar of `togglesBar`
    RunChain,
    EditChain,
    TextInformation,
    ToggleHighlighting,
    HighlightPhp,
    HighlightCss,
    HighlightHtml,
    HighlightSql,
    FunctionSettings,
    ReplaceSettings,
    RemoveSettings,
    ArticleSettings,
    LinePrefixSuffixSettings,
    FootnoteSettings,
    OpenWebSite,
    OpenForum,
    UndoLastCommand,  // the undo button
    UndoHotKey,       // F4
    UndoStep,         // Ctrl+Z
    RedoStep,         // Ctrl+Y, Ctrl+Shift+Z
    InsertHeading,
    HeadingLevel1,
    HeadingLevel2,
    HeadingLevel3,
    HeadingLevel4,
    HeadingLevel5,
    DuplicateHeading,
    ParagraphTags,
    TagHotkeySettings,
    CountTags,
    CustomCountTag,
    RunProcedure,  // runs `procedure` on the whole text
    WrapInTags,    // wraps the selection in the tag pair `tagPair` (0 to 3: F5 to F8)
    Cut,
    Copy,
    Paste,
    SelectAll,
    ClearText,
};

// The two pictures of a two-state button (tool-bar toggles, highlighting) with their image indexes.
struct StateImages {
    int offImage = -1;
    int onImage = -1;
    std::string_view offIcon = {};
    std::string_view onIcon = {};
    bool initiallyOn = false;

    constexpr bool used() const { return offImage >= 0; }
};

// One control of the main window. The window builds its menus, tool bars and hot keys from the
// table of these, in table order; tests walk the same table.
struct CommandSpec {
    std::string_view control;  // object name: "ToolButton22", "N23", "Action6"
    Place place;
    std::u16string_view text;  // hint of a tool button, caption of a menu item
    CommandId id;
    std::optional<ProcedureId> procedure = {};  // what RunProcedure runs
    std::optional<Place> togglesBar = {};       // the optional tool bar ToggleToolBar shows and hides
    int tagPair = -1;                           // the pair WrapInTags uses
    std::string_view icon = {};                 // icon theme name (tool buttons)
    std::string_view parent = {};               // the tool button whose drop-down menu holds this item
    std::string_view shortcut = {};             // "F4"; several separated by "; "
    bool separatorBefore = false;
    bool menuEndsWithClose = true;  // on a drop-down button: its menu ends with "закрыть меню"
    bool rightClickMenu = false;    // on a drop-down button: a right-click opens its menu too
    StateImages images = {};
};

// Every control, in the order it appears.
std::span<const CommandSpec> CommandMap();

// A control by its object name; nullptr when there is none.
const CommandSpec* FindCommand(std::string_view control);

// Whether the command reads or changes the editor text: such commands are disabled while one runs.
bool UsesText(CommandId id);

// The object name of a tool bar.
std::string_view ToolBarName(Place bar);

inline constexpr std::u16string_view kCloseMenuText = u"закрыть меню";
inline constexpr std::string_view kCheckIcon = "dialog-ok-apply";  // image 30: a chosen menu item
inline constexpr int kCheckImage = 30;

}  // namespace vernalith
