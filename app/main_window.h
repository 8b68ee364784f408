#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_map.h"
#include "app/pipeline/command_pipeline.h"
#include "app/progress_panel.h"
#include "app/window_settings.h"
#include "core/procedure_context.h"

class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace vernalith {

class Editor;
class UiServices;

// The main window `TForm1`: menus, the page "Обработка вручную" with the four tool bars and the
// editor, the status bar and the floating progress panel. Menus, tool bars and hot keys are built
// from the command map; a triggered control goes to the runner set at start-up, which switches over its
// command id.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(UiServices& ui, RandomSource& random);
    ~MainWindow() override;

    Editor* editor() const { return editor_; }
    QAction* action(std::string_view control) const;
    QToolButton* toolButton(std::string_view control) const;
    QMenu* dropDownMenu(std::string_view control) const;
    QToolBar* toolBar(std::string_view name) const;
    ProgressPanel* progressPanel() const { return panel_; }
    QLabel* statusPanel(int index) const;
    WindowSettings& settings() { return settings_; }
    WindowProgress& progress() { return *progress_; }
    UiServices& ui() { return ui_; }
    RandomSource& random() { return random_; }
    // Every command that reads or changes the text runs through it.
    CommandPipeline& pipeline() { return *pipeline_; }

    // What a triggered control runs (set up at start-up).
    void SetCommandRunner(std::function<void(const CommandSpec&)> run) { runCommand_ = std::move(run); }
    // Triggers a control as a click or key press does (nothing when it is disabled).
    void Trigger(std::string_view control);

    // A two-state button's state image (tool-bar toggles, highlighting) and a drop-down item's mark.
    int ImageIndex(std::string_view control) const;
    void SetImageIndex(std::string_view control, int image);
    bool IsMarked(std::string_view control) const;
    void SetMarked(std::string_view control, bool marked);

    // Shows or hides an optional tool bar (by its object name) with its button's image, as its toggle does.
    void SetToolBarShown(std::string_view toolBar, bool shown);

    // What the show step does after the window's own part, the first time the window is shown: it
    // fills the other windows' fields and whatever depends on them (set up at start-up).
    void SetShowStep(std::function<void()> step) { showStep_ = std::move(step); }
    // What the close step does (set up at start-up); the window stays open when it returns false.
    void SetCloseStep(std::function<bool()> step) { closeStep_ = std::move(step); }

    // Whether the text may go (closing, opening another file): GoOn when it may at once (no unsaved text,
    // or the user said "Нет"), Wait while the save the user asked for runs (`afterSave` is called when it
    // has succeeded), Keep when the user cancelled or the save did not start.
    enum class TextDecision { GoOn, Wait, Keep };
    using TextMayGo = std::function<TextDecision(std::function<void()> afterSave)>;
    void SetUnsavedTextCheck(TextMayGo check) { textMayGo_ = std::move(check); }

signals:
    // After the editor's change notification has been handled.
    void EditorChanged();
    // After a control's state image or menu mark was set (by a command or a loaded setting).
    void ControlStateChanged(const QString& control);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPage();
    void BuildToolBar(QToolBar* bar, Place place);
    QAction* MakeAction(const CommandSpec& command);
    void BuildDropDownMenus();
    void BuildHotKeys();
    void BuildStatusBar();
    void OnEditorChanged();
    // Enables the controls as the busy state and F4's availability say.
    void RefreshControls();
    void PlaceProgressPanel();

    UiServices& ui_;
    RandomSource& random_;
    Editor* editor_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ProgressPanel* panel_ = nullptr;
    QLabel* statusPanels_[3] = {};
    std::map<std::string, QToolBar*, std::less<>> toolBars_;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::function<void(const CommandSpec&)> runCommand_;
    std::function<void()> showStep_;
    std::function<bool()> closeStep_;
    TextMayGo textMayGo_;
    WindowSettings settings_;
    std::unique_ptr<WindowProgress> progress_;
    std::unique_ptr<CommandPipeline> pipeline_;
    bool shownOnce_ = false;
    // A close asked for while a command ran: it goes on once the command has ended.
    bool closeWhenIdle_ = false;
    // The unsaved text may go: the next close goes through without asking again.
    bool textMayGoOnClose_ = false;
};

}  // namespace vernalith
