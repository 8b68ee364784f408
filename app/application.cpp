/*
 * Sets the program-wide look and builds the program's windows, then connects every control of the
 * main window to what it does. ConfigureApplication installs Qt's Russian texts when they are
 * found, the 8 pt font, the icon theme and a style with no tool-tip delay.
 * CreateApplicationWindows creates the main window first and the five secondary windows as its
 * children, binds the setting fields across all of them, hooks the settings storage into the main
 * window's show and close steps, and installs RunCommand as the command runner. RunCommand
 * switches on the command's id and either acts directly or hands a command to the main window's
 * pipeline.
 */
#include "app/application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QToolBar>
#include <QTranslator>

#include "app/automatic/chain_command.h"
#include "app/automatic/list_editor_window.h"
#include "app/command_map.h"
#include "app/custom_tag_window.h"
#include "app/document/document_commands.h"
#include "app/document/highlighting.h"
#include "app/editor.h"
#include "app/main_window.h"
#include "app/markup_commands.h"
#include "app/settings/function_settings_window.h"
#include "app/settings/setting_fields.h"
#include "app/settings/settings_storage.h"
#include "app/settings/tag_hotkey_window.h"
#include "app/text_commands.h"
#include "app/text_info_window.h"
#include "app/ui_services.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

// Tool tips appear at once.
class NoTooltipDelayStyle : public QProxyStyle {
public:
    // Both tool-tip delay hints answer 0, so a tip shows the moment the pointer rests on a
    // control; every other hint is left to the wrapped style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay || hint == QStyle::SH_ToolTip_FallAsleepDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void ConfigureApplication(QApplication& app) {
    // No display name: the platform would add it to every window title, and each title is exactly
    // its window's caption.
    app.setApplicationName(QStringLiteral("Vernalith"));
    // Qt's own texts (context menus of text fields, standard dialogs and buttons) in Russian, like
    // the rest of the interface, whatever the system's language.
    auto* qtTexts = new QTranslator(&app);
    // The translator is parented to the application, so a loaded one lives until exit. If the file
    // is not in Qt's translation folder, it is deleted instead of being installed, and Qt's texts
    // keep their built-in language.
    if (qtTexts->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts);
    } else {
        delete qtTexts;
    }
    // The sans-serif style hint lets font matching pick a similar family on systems that have no
    // Tahoma.
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // The button pictures come from the Oxygen icon theme, named explicitly so the desktop's own
    // theme (or none, on a bare machine) changes nothing.
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("oxygen"));
    // Icon names the Oxygen theme lacks are looked up in hicolor.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    // The application takes ownership of the style; with no base style given, the proxy wraps the
    // default style.
    app.setStyle(new NoTooltipDelayStyle);
}

// Defined here rather than in the header because there MainWindow and SettingsStorage are only
// forward-declared, and the unique_ptr members need the complete types to delete them.
ApplicationWindows::~ApplicationWindows() = default;

namespace {

constexpr const char* kWebSite = "https://vernalith.org/";
constexpr const char* kForum = "https://vernalith.org/forum/";
// The version is the project's, as the build gives it.
constexpr const char* kAboutText = "Vernalith ver " VERNALITH_VERSION " beta";

// What a control of the main window does.
void RunCommand(ApplicationWindows& windows, const CommandSpec& command) {
    MainWindow& main = *windows.mainWindow;
    Editor& editor = *main.editor();
    CommandPipeline& pipeline = main.pipeline();
    DocumentCommands& documents = *windows.documents;
    using Page = FunctionSettingsWindow::Page;
    // Stores one digit as a one-character string, for example u'3' becomes "3", because the
    // setting's value is a u16string.
    const auto headingLevel = [&main](char16_t level) {
        main.settings().Assign(Setting::HeadingLevel, std::u16string(1, level));
    };
    switch (command.id) {
        case CommandId::OpenDocument:
            documents.OpenDocument();
            return;
        case CommandId::SaveDocument:
            documents.SaveDocument();
            return;
        case CommandId::Exit:
            main.close();
            return;
        case CommandId::About:
            main.ui().ShowMessage(&main, QString::fromUtf8(kAboutText));
            return;
        case CommandId::ToggleToolBar: {
            // togglesBar is dereferenced without a check, so each ToggleToolBar row must name its
            // bar; for example ToolButton15 names MarkupBar, which is "ToolBar6".
            // isVisibleTo(&main) ignores whether the main window itself is shown, so the toggle
            // flips the bar's own state.
            const std::string_view bar = ToolBarName(*command.togglesBar);
            main.SetToolBarShown(bar, !main.toolBar(bar)->isVisibleTo(&main));
            return;
        }
        case CommandId::RunChain:
            pipeline.Run(ChainCommand(main));
            return;
        case CommandId::EditChain:
            windows.listEditor->ShowModal();
            return;
        case CommandId::TextInformation:
            pipeline.Run(TextInformationCommand(*windows.textInfo));
            return;
        case CommandId::ToggleHighlighting:
            documents.highlighting().Toggle();
            return;
        case CommandId::HighlightPhp:
            documents.highlighting().Choose(Highlighting::Php);
            return;
        case CommandId::HighlightCss:
            documents.highlighting().Choose(Highlighting::Css);
            return;
        case CommandId::HighlightHtml:
            documents.highlighting().Choose(Highlighting::Html);
            return;
        case CommandId::HighlightSql:
            documents.highlighting().Choose(Highlighting::Sql);
            return;
        // The function settings open at the page of the procedure they were asked from.
        case CommandId::FunctionSettings:
        case CommandId::ReplaceSettings:
            // The general settings button shares the replace page with its "параметры" item.
            windows.functionSettings->OpenAtPage(Page::ReplacePage);
            return;
        case CommandId::RemoveSettings:
            windows.functionSettings->OpenAtPage(Page::RemovePage);
            return;
        case CommandId::ArticleSettings:
            windows.functionSettings->OpenAtPage(Page::ArticlesPage);
            return;
        case CommandId::LinePrefixSuffixSettings:
            windows.functionSettings->OpenAtPage(Page::LinePrefixSuffixPage);
            return;
        case CommandId::FootnoteSettings:
            windows.functionSettings->OpenAtPage(Page::FootnotesPage);
            return;
        case CommandId::OpenWebSite:
            main.ui().OpenUrl(QString::fromLatin1(kWebSite));
            return;
        case CommandId::OpenForum:
            main.ui().OpenUrl(QString::fromLatin1(kForum));
            return;
        case CommandId::UndoLastCommand:
        case CommandId::UndoHotKey:
            // The tool button and the F4 hot key undo a whole command; Ctrl+Z and Ctrl+Y go step
            // by step. All three run through the pipeline like any other command.
            pipeline.Run(HistoryCommand([&editor] { editor.UndoLastCommand(); }));
            return;
        case CommandId::UndoStep:
            pipeline.Run(HistoryCommand([&editor] { editor.UndoStep(); }));
            return;
        case CommandId::RedoStep:
            pipeline.Run(HistoryCommand([&editor] { editor.RedoStep(); }));
            return;
        case CommandId::InsertHeading:
            pipeline.Run(HeadingCommand(editor));
            return;
        // The level items mark their level ("1" to "5") in the heading-level setting.
        case CommandId::HeadingLevel1:
            headingLevel(u'1');
            return;
        case CommandId::HeadingLevel2:
            headingLevel(u'2');
            return;
        case CommandId::HeadingLevel3:
            headingLevel(u'3');
            return;
        case CommandId::HeadingLevel4:
            headingLevel(u'4');
            return;
        case CommandId::HeadingLevel5:
            headingLevel(u'5');
            return;
        case CommandId::DuplicateHeading:
            // Only the item's check mark is flipped in the main window; no text is touched and the
            // pipeline is not used.
            main.SetMarked(command.control, !main.IsMarked(command.control));
            return;
        case CommandId::ParagraphTags:
            pipeline.Run(ParagraphCommand());
            return;
        case CommandId::TagHotkeySettings:
            windows.tagHotkeys->ShowModal();
            return;
        case CommandId::CountTags:
            pipeline.Run(CountTagsCommand(main));
            return;
        case CommandId::CustomCountTag:
            windows.customTag->ShowModal();
            return;
        case CommandId::RunProcedure:
            pipeline.Run(ProcedureCommand(*command.procedure));
            return;
        case CommandId::WrapInTags:
            // The hot keys F5 to F8 carry tagPair 0 to 3, which index HotkeyTagPairs() without a
            // bounds check.
            pipeline.Run(TagWrappingCommand(editor, HotkeyTagPairs()[static_cast<size_t>(command.tagPair)]));
            return;
        // The editor's own editing operations.
        case CommandId::Cut:
            // Cut, copy, paste and select-all go straight to the editor, not through the pipeline;
            // only ClearText below becomes a pipeline command.
            editor.cut();
            return;
        case CommandId::Copy:
            editor.copy();
            return;
        case CommandId::Paste:
            editor.paste();
            return;
        case CommandId::SelectAll:
            editor.selectAll(true);
            return;
        case CommandId::ClearText:
            pipeline.Run(ClearCommand(editor));
            return;
    }
}

}  // namespace

std::unique_ptr<ApplicationWindows> CreateApplicationWindows(UiServices& ui, RandomSource& random,
                                                             const QString& settingsFolder) {
    auto windows = std::make_unique<ApplicationWindows>();
    // The main window must exist first, since every secondary window is created with it as parent
    // and Qt deletes them along with it.
    windows->mainWindow = std::make_unique<MainWindow>(ui, random);
    MainWindow* main = windows->mainWindow.get();
    windows->tagHotkeys = new TagHotkeyWindow(main);
    windows->textInfo = new TextInfoWindow(main);
    windows->customTag = new CustomTagWindow(main);
    windows->functionSettings = new FunctionSettingsWindow(main);
    windows->listEditor = new ListEditorWindow(main);

    QWidget* const secondary[] = {windows->tagHotkeys, windows->textInfo, windows->customTag, windows->functionSettings,
                                  windows->listEditor};
    BindSettingFields(*main, secondary);

    // The settings files are loaded when the main window is first shown and written when it closes.
    windows->storage = std::make_unique<SettingsStorage>(*main, settingsFolder);
    // The tag window's hint goes to the tag button; it is rebuilt when that window closes and at the
    // end of the main window's show step, once the settings have loaded in full.
    QObject::connect(windows->tagHotkeys, &TagHotkeyWindow::TagHintBuilt, main,
                     [main](const QString& hint) { main->action("ToolButton16")->setToolTip(hint); });
    // The tag hint is rebuilt only when Load reports success.
    main->SetShowStep([storage = windows->storage.get(), tagHotkeys = windows->tagHotkeys] {
        if (storage->Load()) tagHotkeys->BuildTagHint();
    });
    main->SetCloseStep([storage = windows->storage.get()] { return storage->SaveOnClose(); });

    // The struct keeps only a pointer here and never deletes it.
    windows->documents = &AttachDocumentCommands(*main);
    main->SetUnsavedTextCheck([documents = windows->documents](std::function<void()> afterSave) {
        return documents->TextMayGo(std::move(afterSave));
    });
    // The list editor's settings button opens the page shown last, while the main window's
    // settings commands each choose a page.
    windows->listEditor->SetFunctionSettingsOpener(
        [functionSettings = windows->functionSettings] { functionSettings->OpenAtLastPage(); });
    // The runner holds a raw pointer to the returned struct, which also owns the main window that
    // calls the runner.
    main->SetCommandRunner([windows = windows.get()](const CommandSpec& command) { RunCommand(*windows, command); });
    return windows;
}

}  // namespace vernalith
