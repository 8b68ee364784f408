/*
 * Holds one constexpr table with a row for each control of the program: its object name, where it
 * sits, its caption, the command it runs and optional extras such as icons, a parent button, a
 * procedure, a tag pair or a shortcut. Several rows share a command id: OpenDocument is both a
 * menu item and a tool button, and InsertHeading is both ToolButton46 and the F9 action. Lookups
 * scan this table, UsesText sorts command ids into two groups, and ToolBarName turns a tool bar
 * place into the object name of that bar.
 */
#include "app/command_map.h"

namespace vernalith {
namespace {

using P = Place;
using Id = CommandId;
using Proc = ProcedureId;

// One control a row, in the order the user meets them.
// clang-format off
constexpr CommandSpec kCommands[] = {
    // Main menu.
    {.control = "N23", .place = P::FileMenu, .text = u"открыть как...", .id = Id::OpenDocument},
    {.control = "N24", .place = P::FileMenu, .text = u"сохранить как...", .id = Id::SaveDocument},
    {.control = "N2", .place = P::FileMenu, .text = u"выход", .id = Id::Exit, .separatorBefore = true},
    {.control = "N9", .place = P::HelpMenu, .text = u"о программе", .id = Id::About},

    // Main tool bar.
    {.control = "ToolButton39", .place = P::MainBar, .text = u"открыть как...", .id = Id::OpenDocument,
     .icon = "document-open"},
    {.control = "ToolButton38", .place = P::MainBar, .text = u"сохранить как...", .id = Id::SaveDocument,
     .icon = "document-save-as"},
    {.control = "ToolButton15", .place = P::MainBar, .text = u"html разметка", .id = Id::ToggleToolBar,
     .togglesBar = P::MarkupBar, .separatorBefore = true,
     .images = {.offImage = 6, .onImage = 7, .offIcon = "text-html", .onIcon = "applications-development-web"}},
    {.control = "ToolButton21", .place = P::MainBar, .text = u"корректировка текста", .id = Id::ToggleToolBar,
     .togglesBar = P::CorrectionBar,
     .images = {.offImage = 11, .onImage = 12, .offIcon = "tools-check-spelling", .onIcon = "document-edit"}},
    {.control = "ToolButton53", .place = P::MainBar,
     .text = u"функции для работы с дорвеями и ключевиками, прочие функции", .id = Id::ToggleToolBar,
     .togglesBar = P::LinesBar,
     .images = {.offImage = 35, .onImage = 36, .offIcon = "format-list-unordered", .onIcon = "format-list-ordered"}},
    {.control = "ToolButton36", .place = P::MainBar, .text = u"автоматическая обработка текста", .id = Id::RunChain,
     .icon = "media-playback-start", .separatorBefore = true},
    {.control = "N28", .place = P::DropDown, .text = u"параметры", .id = Id::EditChain, .parent = "ToolButton36"},
    {.control = "ToolButton17", .place = P::MainBar, .text = u"информация о тексте", .id = Id::TextInformation,
     .icon = "documentinfo"},
    {.control = "ToolButton37", .place = P::MainBar, .text = u"подсветка синтаксиса включить/отключить",
     .id = Id::ToggleHighlighting,
     .images = {.offImage = 25, .onImage = 34, .offIcon = "format-stroke-color", .onIcon = "format-text-color",
                .initiallyOn = true}},
    {.control = "N25", .place = P::DropDown, .text = u"подсветка синтаксиса php", .id = Id::HighlightPhp,
     .parent = "ToolButton37"},
    {.control = "css1", .place = P::DropDown, .text = u"подсветка синтаксиса css", .id = Id::HighlightCss,
     .parent = "ToolButton37"},
    {.control = "htm1", .place = P::DropDown, .text = u"подсветка синтаксиса htm", .id = Id::HighlightHtml,
     .parent = "ToolButton37"},
    {.control = "mysql1", .place = P::DropDown, .text = u"подсветка синтаксиса sql", .id = Id::HighlightSql,
     .parent = "ToolButton37"},
    {.control = "ToolButton34", .place = P::MainBar, .text = u"настройка функций", .id = Id::FunctionSettings,
     .icon = "configure", .separatorBefore = true},
    {.control = "ToolButton40", .place = P::MainBar, .text = u"проверить обновления на сайте программы",
     .id = Id::OpenWebSite, .icon = "system-upgrade", .separatorBefore = true},
    {.control = "ToolButton45", .place = P::MainBar, .text = u"обсудить на форуме, предложить новые функции",
     .id = Id::OpenForum, .icon = "view-conversation-balloon"},
    {.control = "ToolButton50", .place = P::MainBar, .text = u"отменить - F4", .id = Id::UndoLastCommand,
     .icon = "edit-undo", .separatorBefore = true},

    // HTML markup tool bar.
    {.control = "ToolButton46", .place = P::MarkupBar, .text = u"проставить заголовки - F9", .id = Id::InsertHeading,
     .icon = "format-font-size-more", .menuEndsWithClose = false},
    {.control = "H1", .place = P::DropDown, .text = u"h1", .id = Id::HeadingLevel1, .parent = "ToolButton46"},
    {.control = "H21", .place = P::DropDown, .text = u"h2", .id = Id::HeadingLevel2, .parent = "ToolButton46"},
    {.control = "H31", .place = P::DropDown, .text = u"h3", .id = Id::HeadingLevel3, .parent = "ToolButton46"},
    {.control = "H41", .place = P::DropDown, .text = u"h4", .id = Id::HeadingLevel4, .parent = "ToolButton46"},
    {.control = "H51", .place = P::DropDown, .text = u"h5", .id = Id::HeadingLevel5, .parent = "ToolButton46"},
    {.control = "N33", .place = P::DropDown, .text = u"дублировать заголовок", .id = Id::DuplicateHeading,
     .parent = "ToolButton46", .separatorBefore = true},
    {.control = "ToolButton18", .place = P::MarkupBar,
     .text = u"простановка <p> (так же можно проставить тег только в выделенном промежутке текста)",
     .id = Id::ParagraphTags, .icon = "format-justify-fill"},
    {.control = "ToolButton16", .place = P::MarkupBar,
     .text = u"вставка тегов, выделите нужный фрагмент текста и нажмите соответствующий хоткей",
     .id = Id::TagHotkeySettings, .icon = "configure-shortcuts"},
    {.control = "ToolButton19", .place = P::MarkupBar, .text = u"подсчет количества статей по тегу <Hx>, подсчет тегов",
     .id = Id::CountTags, .icon = "view-statistics"},
    {.control = "N10", .place = P::DropDown, .text = u"ввести свой тег", .id = Id::CustomCountTag,
     .parent = "ToolButton19"},
    {.control = "ToolButton35", .place = P::MarkupBar, .text = u"авторазбивка статей", .id = Id::RunProcedure,
     .procedure = Proc::SplitIntoArticles, .icon = "view-split-top-bottom"},
    {.control = "N19", .place = P::DropDown, .text = u"параметры", .id = Id::ArticleSettings, .parent = "ToolButton35"},
    {.control = "ToolButton48", .place = P::MarkupBar, .text = u"удалить все html теги", .id = Id::RunProcedure,
     .procedure = Proc::StripHtmlTags, .icon = "edit-clear", .separatorBefore = true},

    // Text-correction tool bar.
    {.control = "ToolButton22", .place = P::CorrectionBar, .text = u"удаление лишних пробелов", .id = Id::RunProcedure,
     .procedure = Proc::RemoveExtraSpaces, .icon = "format-indent-less"},
    {.control = "ToolButton29", .place = P::CorrectionBar,
     .text = u"удаление повторяющихся знаков препинания и знаков препинания вначале строк", .id = Id::RunProcedure,
     .procedure = Proc::RemoveRepeatedPunctuation, .icon = "edit-delete"},
    {.control = "ToolButton28", .place = P::CorrectionBar, .text = u"удаление символов из текста",
     .id = Id::RunProcedure, .procedure = Proc::RemoveListedCharacters, .icon = "draw-eraser"},
    {.control = "N13", .place = P::DropDown, .text = u"параметры", .id = Id::RemoveSettings, .parent = "ToolButton28"},
    {.control = "ToolButton63", .place = P::CorrectionBar, .text = u"удаление сносок", .id = Id::RunProcedure,
     .procedure = Proc::RemoveFootnotes, .icon = "format-text-superscript", .rightClickMenu = true},
    {.control = "N37", .place = P::DropDown, .text = u"параметры", .id = Id::FootnoteSettings,
     .parent = "ToolButton63"},
    {.control = "ToolButton33", .place = P::CorrectionBar, .text = u"удаление пустых строк", .id = Id::RunProcedure,
     .procedure = Proc::RemoveEmptyLines, .icon = "format-line-spacing-normal"},
    {.control = "ToolButton26", .place = P::CorrectionBar, .text = u"удаление лишних переходов на новую строку",
     .id = Id::RunProcedure, .procedure = Proc::RemoveExtraLineBreaks, .icon = "format-join-node"},
    {.control = "ToolButton27", .place = P::CorrectionBar, .text = u"удаление лишних переносов", .id = Id::RunProcedure,
     .procedure = Proc::RemoveHyphenation, .icon = "list-remove"},
    {.control = "ToolButton30", .place = P::CorrectionBar, .text = u"замена символов", .id = Id::RunProcedure,
     .procedure = Proc::ReplaceListedCharacters, .icon = "edit-find-replace", .separatorBefore = true},
    {.control = "N16", .place = P::DropDown, .text = u"параметры", .id = Id::ReplaceSettings, .parent = "ToolButton30"},
    {.control = "ToolButton62", .place = P::CorrectionBar, .text = u"вставлять символы в начало и в конец строк",
     .id = Id::RunProcedure, .procedure = Proc::AddLinePrefixSuffix, .icon = "insert-text"},
    {.control = "N34", .place = P::DropDown, .text = u"параметры", .id = Id::LinePrefixSuffixSettings,
     .parent = "ToolButton62"},
    {.control = "ToolButton31", .place = P::CorrectionBar, .text = u"опустить регистр", .id = Id::RunProcedure,
     .procedure = Proc::LowerCaseAll, .icon = "arrow-down"},
    {.control = "ToolButton32", .place = P::CorrectionBar, .text = u"поднять регистр после точек и других знаков",
     .id = Id::RunProcedure, .procedure = Proc::CapitalizeSentences, .icon = "arrow-up"},
    {.control = "ToolButton60", .place = P::CorrectionBar, .text = u"упорядочить строки в алфавитном порядке",
     .id = Id::RunProcedure, .procedure = Proc::SortLines, .icon = "view-sort-ascending", .separatorBefore = true},

    // Lines tool bar.
    {.control = "ToolButton57", .place = P::LinesBar, .text = u"удалить дубликаты строк (чувствительно к регистру)",
     .id = Id::RunProcedure, .procedure = Proc::RemoveDuplicateLines, .icon = "edit-clear-list"},

    // Editor context menu.
    {.control = "N3", .place = P::EditorMenu, .text = u"вырезать", .id = Id::Cut},
    {.control = "N4", .place = P::EditorMenu, .text = u"копировать", .id = Id::Copy},
    {.control = "N5", .place = P::EditorMenu, .text = u"вставить", .id = Id::Paste},
    {.control = "N7", .place = P::EditorMenu, .text = u"выделить все", .id = Id::SelectAll, .separatorBefore = true},
    {.control = "N31", .place = P::EditorMenu, .text = u"очистить поле", .id = Id::ClearText},

    // Hot keys.
    {.control = "Action6", .place = P::HotKey, .text = u"отменить", .id = Id::UndoHotKey, .shortcut = "F4"},
    {.control = "Action1", .place = P::HotKey, .text = u"тег F5", .id = Id::WrapInTags, .tagPair = 0, .shortcut = "F5"},
    {.control = "Action2", .place = P::HotKey, .text = u"тег F6", .id = Id::WrapInTags, .tagPair = 1, .shortcut = "F6"},
    {.control = "Action3", .place = P::HotKey, .text = u"тег F7", .id = Id::WrapInTags, .tagPair = 2, .shortcut = "F7"},
    {.control = "Action4", .place = P::HotKey, .text = u"тег F8", .id = Id::WrapInTags, .tagPair = 3, .shortcut = "F8"},
    {.control = "Action5", .place = P::HotKey, .text = u"заголовок F9", .id = Id::InsertHeading, .shortcut = "F9"},
    // The undo history, step by step.
    {.control = "UndoStep", .place = P::HotKey, .text = u"шаг назад", .id = Id::UndoStep, .shortcut = "Ctrl+Z"},
    {.control = "RedoStep", .place = P::HotKey, .text = u"шаг вперёд", .id = Id::RedoStep,
     .shortcut = "Ctrl+Y; Ctrl+Shift+Z"},
};
// clang-format on

}  // namespace

// The span covers the whole static table in declaration order and stays valid for the life of the
// program.
std::span<const CommandSpec> CommandMap() { return kCommands; }

// Linear search comparing the text of the control names, case-sensitively. No two rows share a
// control name, so the match found is the only one.
const CommandSpec* FindCommand(std::string_view control) {
    for (const auto& command : kCommands) {
        if (command.control == control) return &command;
    }
    // Names that have no row, such as a tool bar's own name "ToolBar4", give null.
    return nullptr;
}

// Answers true for the ids in the first group and false for those in the second. Copy and
// SelectAll are false while Cut and Paste are true; OpenDocument and SaveDocument are true, Exit
// and About are false. Every enumerator is listed and there is no default label, so a compiler's
// switch warning flags any new CommandId until it is placed in one group.
bool UsesText(CommandId id) {
    switch (id) {
        case CommandId::OpenDocument:
        case CommandId::SaveDocument:
        case CommandId::RunChain:
        case CommandId::TextInformation:
        case CommandId::UndoLastCommand:
        case CommandId::UndoHotKey:
        case CommandId::UndoStep:
        case CommandId::RedoStep:
        case CommandId::InsertHeading:
        case CommandId::ParagraphTags:
        case CommandId::CountTags:
        case CommandId::RunProcedure:
        case CommandId::WrapInTags:
        case CommandId::Cut:
        case CommandId::Paste:
        case CommandId::ClearText:
            return true;
        case CommandId::Exit:
        case CommandId::About:
        case CommandId::ToggleToolBar:
        case CommandId::EditChain:
        case CommandId::ToggleHighlighting:
        case CommandId::HighlightPhp:
        case CommandId::HighlightCss:
        case CommandId::HighlightHtml:
        case CommandId::HighlightSql:
        case CommandId::FunctionSettings:
        case CommandId::ReplaceSettings:
        case CommandId::RemoveSettings:
        case CommandId::ArticleSettings:
        case CommandId::LinePrefixSuffixSettings:
        case CommandId::FootnoteSettings:
        case CommandId::OpenWebSite:
        case CommandId::OpenForum:
        case CommandId::HeadingLevel1:
        case CommandId::HeadingLevel2:
        case CommandId::HeadingLevel3:
        case CommandId::HeadingLevel4:
        case CommandId::HeadingLevel5:
        case CommandId::DuplicateHeading:
        case CommandId::TagHotkeySettings:
        case CommandId::CustomCountTag:
        case CommandId::Copy:
        case CommandId::SelectAll:
            return false;
    }
    // Reached only for a value outside the enumerators, for example an integer cast to CommandId;
    // such a value answers false.
    return false;
}

// Only the four tool bar places have a bar name. RunCommand passes a row's togglesBar here: the
// three ToggleToolBar rows give MarkupBar, CorrectionBar and LinesBar, which become "ToolBar6",
// "ToolBar7" and "ToolBar8".
std::string_view ToolBarName(Place bar) {
    switch (bar) {
        case Place::MainBar:
            return "ToolBar4";
        case Place::MarkupBar:
            return "ToolBar6";
        case Place::CorrectionBar:
            return "ToolBar7";
        case Place::LinesBar:
            return "ToolBar8";
        // Menus, drop-downs and hot keys have no bar of their own and give an empty view.
        case Place::FileMenu:
        case Place::HelpMenu:
        case Place::DropDown:
        case Place::EditorMenu:
        case Place::HotKey:
            return {};
    }
    // Reached only for a value outside the enumerators, which also gives an empty view.
    return {};
}

}  // namespace vernalith
