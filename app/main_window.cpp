/*
 * Builds the main window's menu bar, tool bars, drop-down menus, editor context menu and hot keys
 * from the command map. Each entry becomes a QAction that is filed by its control name, and a
 * triggered action is handed to the runner set later. The construction order matters: BuildPage
 * creates the editor and the progress panel that BuildStatusBar and the pipeline need, and
 * BuildDropDownMenus needs the tool buttons that already exist. RefreshControls keeps text
 * commands disabled while the pipeline is busy. closeEvent works with the pipeline, the
 * unsaved-text check and the close step, and closes again through queued calls once each of them
 * lets it.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/command_map.h"
#include "app/editor.h"
#include "app/literal_text.h"
#include "app/qt_text.h"
#include "app/ui_services.h"

namespace vernalith {
namespace {

// Uses the view's data and size because a string_view need not end in a terminating zero.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

MainWindow::MainWindow(UiServices& ui, RandomSource& random) : ui_(ui), random_(random) {
    setObjectName("TForm1");
    setWindowTitle(QStringLiteral("Vernalith"));
    resize(647, 496);
    setMinimumSize(600, 497);
    BuildMenus();
    BuildPage();
    BuildStatusBar();
    BuildDropDownMenus();
    BuildHotKeys();
    // The pipeline is made only after the Build steps because it takes the editor and the progress
    // object they create. RefreshControls below reads pipeline_, so it must come after this line.
    pipeline_ = std::make_unique<CommandPipeline>(*this, *editor_, ui_, settings_, *progress_, random_);
    connect(pipeline_.get(), &CommandPipeline::BusyChanged, this, [this] { RefreshControls(); });
    connect(pipeline_.get(), &CommandPipeline::Idle, this, [this] {
        // The flag is cleared here, so only a close that was asked for while a command ran is
        // resumed. The queued call runs the close after this signal's handling has returned.
        if (!std::exchange(closeWhenIdle_, false)) return;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    connect(editor_, &Editor::HistoryChanged, this, [this] { RefreshControls(); });
    RefreshControls();
}

MainWindow::~MainWindow() {
    // A command still running is stopped and waited for while the editor it reads still exists.
    pipeline_.reset();
}

// The transparent std::less<> comparator lets a string_view be looked up without building a
// std::string. An unknown control gives nullptr.
QAction* MainWindow::action(std::string_view control) const {
    auto it = actions_.find(control);
    return it == actions_.end() ? nullptr : it->second;
}

// Returns nullptr when no tool bar shows the action, for example for a menu item or a hot key.
QToolButton* MainWindow::toolButton(std::string_view control) const {
    QAction* a = action(control);
    if (!a) return nullptr;
    for (auto& [name, bar] : toolBars_) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) return button;
    }
    return nullptr;
}

QMenu* MainWindow::dropDownMenu(std::string_view control) const {
    auto it = menus_.find(control);
    return it == menus_.end() ? nullptr : it->second;
}

QToolBar* MainWindow::toolBar(std::string_view name) const {
    auto it = toolBars_.find(name);
    return it == toolBars_.end() ? nullptr : it->second;
}

// Valid indexes are 0 to 2, the three labels that BuildStatusBar makes; the index is not checked.
QLabel* MainWindow::statusPanel(int index) const { return statusPanels_[index]; }

// The lambda keeps a reference to `command`, so the spec must outlive the action; every caller
// passes an entry of CommandMap(). runCommand_ is read at trigger time, so actions built before
// SetCommandRunner work once it is set. A second spec with the same control replaces the map
// entry, and action() then no longer finds the first action.
QAction* MainWindow::MakeAction(const CommandSpec& command) {
    auto* a = new QAction(this);
    a->setObjectName(ToQString(command.control));
    a->setText(ToQString(command.text));
    a->setToolTip(ToQString(command.text));
    if (!command.icon.empty()) a->setIcon(QIcon::fromTheme(ToQString(command.icon)));
    connect(a, &QAction::triggered, this, [this, &command] {
        if (runCommand_) runCommand_(command);
    });
    actions_[std::string(command.control)] = a;
    return a;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName("FileMenu");
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
    help->setObjectName("HelpMenu");
    for (const CommandSpec& command : CommandMap()) {
        if (command.place != Place::FileMenu && command.place != Place::HelpMenu) continue;
        QMenu* menu = command.place == Place::FileMenu ? file : help;
        if (command.separatorBefore) menu->addSeparator();
        menu->addAction(MakeAction(command));
    }
}

void MainWindow::BuildToolBar(QToolBar* bar, Place place) {
    for (const CommandSpec& command : CommandMap()) {
        if (command.place != place) continue;
        if (command.separatorBefore) bar->addSeparator();
        QAction* a = MakeAction(command);
        bar->addAction(a);
        // Only a button made by addAction is renamed, given literal hints and, for headings, kept
        // out of focus.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
            button->setObjectName(ToQString(command.control));
            // Hints quote tags ("простановка <p> ..."): shown as written, never taken for markup.
            button->installEventFilter(new LiteralToolTips(button));
            // A click on the headings button leaves the keyboard focus where it was, so the command finds
            // the editor focused when the user was working in it.
            if (command.id == CommandId::InsertHeading) button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void MainWindow::BuildPage() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    auto* page = new QWidget(pages_);
    page->setObjectName("TabSheet1");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Optional bars start hidden and get a top border. The selector names the bar's object name,
    // so the border does not spread to its child buttons.
    auto addBar = [&](Place place, bool optional) {
        auto* bar = new QToolBar(page);
        bar->setObjectName(ToQString(ToolBarName(place)));
        bar->setIconSize(QSize(16, 16));
        bar->setFixedHeight(25);
        bar->setMovable(false);
        if (optional) {
            bar->setStyleSheet("QToolBar#" + bar->objectName() + " { border-top: 1px solid palette(mid); }");
            bar->hide();
        }
        BuildToolBar(bar, place);
        toolBars_[std::string(ToolBarName(place))] = bar;
        layout->addWidget(bar);
    };
    addBar(Place::MainBar, false);
    addBar(Place::MarkupBar, true);
    layout->addSpacing(3);
    addBar(Place::CorrectionBar, true);
    addBar(Place::LinesBar, true);
    editor_ = new Editor(page);
    layout->addWidget(editor_, 1);
    pages_->addTab(page, QStringLiteral("&Обработка вручную"));
    setCentralWidget(pages_);
    connect(editor_, &Editor::Changed, this, &MainWindow::OnEditorChanged);

    // Only actions built so far, those of the menu bar and the tool bars, are found here. For any
    // other control SetImageIndex does nothing.
    for (const CommandSpec& command : CommandMap()) {
        if (command.images.used()) {
            SetImageIndex(command.control,
                          command.images.initiallyOn ? command.images.onImage : command.images.offImage);
        }
    }

    // The editor's context menu.
    auto* contextMenu = new QMenu(editor_);
    contextMenu->setObjectName("PopupMenu1");
    for (const CommandSpec& command : CommandMap()) {
        if (command.place != Place::EditorMenu) continue;
        if (command.separatorBefore) contextMenu->addSeparator();
        contextMenu->addAction(MakeAction(command));
    }
    // Filed under "richedit1" so that dropDownMenu can find the editor's menu by that name.
    menus_["richedit1"] = contextMenu;
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this,
            [this, contextMenu](const QPoint& at) { contextMenu->popup(editor_->mapToGlobal(at)); });

    // The panel floats over the central widget, and PlaceProgressPanel positions it. It must exist
    // before BuildStatusBar, which hands it to WindowProgress.
    panel_ = new ProgressPanel(centralWidget());
}

void MainWindow::BuildStatusBar() {
    QLabel* percent = nullptr;
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(true);
    const int widths[3] = {177, 177, 50};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2) {
            label->setFixedWidth(widths[i]);
            statusBar()->addWidget(label);
        } else {
            // The percentage panel is at least 50 pixels and takes the rest, so its text is never cut.
            label->setMinimumWidth(widths[i]);
            statusBar()->addWidget(label, 1);
            percent = label;
        }
        statusPanels_[i] = label;
    }
    // WindowProgress shows the percentage in the third label, the one that stretches.
    progress_ = std::make_unique<WindowProgress>(*panel_, *percent);
}

void MainWindow::BuildDropDownMenus() {
    for (const CommandSpec& command : CommandMap()) {
        if (command.place != Place::DropDown) continue;
        // operator[] creates a null entry on a parent's first item, so each parent gets one menu
        // that collects its items in map order.
        QMenu*& menu = menus_[std::string(command.parent)];
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(ToQString(command.parent) + "Menu");
        }
        if (command.separatorBefore) menu->addSeparator();
        QAction* item = MakeAction(command);
        menu->addAction(item);
    }
    // Attaches each menu to the tool button whose control has the menu's key. A menu with no such
    // button, or a button with no menu, is skipped.
    for (const CommandSpec& owner : CommandMap()) {
        QMenu* menu = dropDownMenu(owner.control);
        QToolButton* button = toolButton(owner.control);
        if (!menu || !button) continue;
        if (owner.menuEndsWithClose) {
            // "закрыть меню" only closes the menu.
            menu->addSeparator();
            QAction* close = menu->addAction(ToQString(kCloseMenuText));
            // chopped(4) drops the "Menu" that BuildDropDownMenus appended to the name. The item
            // has no handler of its own, because choosing any menu item closes the menu.
            close->setObjectName(menu->objectName().chopped(4) + "CloseMenu");
        }
        button->setMenu(menu);
        // A click on the button runs its own action, and the arrow opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        if (owner.rightClickMenu) {
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this,
                    [menu, button](const QPoint& at) { menu->popup(button->mapToGlobal(at)); });
        }
    }
}

void MainWindow::BuildHotKeys() {
    for (const CommandSpec& command : CommandMap()) {
        if (command.place != Place::HotKey) continue;
        QAction* key = MakeAction(command);
        // One spec may list several key sequences in the string, and listFromString turns them
        // into a list. WindowShortcut lets the keys act wherever the focus is inside this window.
        key->setShortcuts(QKeySequence::listFromString(ToQString(command.shortcut)));
        key->setShortcutContext(Qt::WindowShortcut);
        addAction(key);
    }
}

void MainWindow::Trigger(std::string_view control) {
    // Goes through the enabled check, so a command started from code is blocked while busy just as
    // a click is.
    if (QAction* a = action(control); a && a->isEnabled()) a->trigger();
}

void MainWindow::OnEditorChanged() {
    statusPanels_[0]->setText(QStringLiteral(" всего строк: %1").arg(editor_->LineCount()));
    statusPanels_[1]->setText(QStringLiteral(" всего символов: %1").arg(editor_->TextLength()));
    emit EditorChanged();
}

// Only commands that use the text are touched, so the others stay usable while a command runs. For
// example, when idle with nothing to undo, every text action is on except the undo button; when
// busy, all of them are off.
void MainWindow::RefreshControls() {
    const bool busy = pipeline_->Busy();
    for (const CommandSpec& command : CommandMap()) {
        QAction* a = action(command.control);
        if (!a || !UsesText(command.id)) continue;
        // The undo button shows whether F4 has a text to give back; F4 itself works whenever no command
        // runs.
        const bool undoable = command.id != CommandId::UndoLastCommand || editor_->CanUndoLastCommand();
        a->setEnabled(!busy && undoable);
        // Nor can its drop-down menu change what the running command reads.
        if (QMenu* menu = dropDownMenu(command.control)) menu->setEnabled(!busy);
    }
}

int MainWindow::ImageIndex(std::string_view control) const {
    QAction* a = action(control);
    // An action that never got the property gives 0 from toInt. An unknown control gives -1.
    return a ? a->property("imageIndex").toInt() : -1;
}

void MainWindow::SetImageIndex(std::string_view control, int image) {
    QAction* a = action(control);
    if (!a) return;
    a->setProperty("imageIndex", image);
    if (const CommandSpec* command = FindCommand(control); command && command->images.used()) {
        const StateImages& images = command->images;
        // onIcon is used only when `image` equals onImage; any other value gets offIcon.
        a->setIcon(QIcon::fromTheme(ToQString(image == images.onImage ? images.onIcon : images.offIcon)));
    }
    emit ControlStateChanged(a->objectName());
}

bool MainWindow::IsMarked(std::string_view control) const { return ImageIndex(control) == kCheckImage; }

void MainWindow::SetMarked(std::string_view control, bool marked) {
    QAction* a = action(control);
    if (!a) return;
    // Marked items hold kCheckImage and unmarked ones -1, which is what IsMarked compares against.
    a->setProperty("imageIndex", marked ? kCheckImage : -1);
    a->setIcon(marked ? QIcon::fromTheme(ToQString(kCheckIcon)) : QIcon());
    emit ControlStateChanged(a->objectName());
}

void MainWindow::SetToolBarShown(std::string_view bar, bool shown) {
    // `bar` must be a known tool-bar name, because toolBar returns nullptr otherwise. Afterwards
    // every toggle of that bar shows the matching image.
    toolBar(bar)->setVisible(shown);
    for (const CommandSpec& command : CommandMap()) {
        if (command.togglesBar && ToolBarName(*command.togglesBar) == bar) {
            SetImageIndex(command.control, shown ? command.images.onImage : command.images.offImage);
        }
    }
}

void MainWindow::PlaceProgressPanel() {
    const QSize outer = frameGeometry().size();
    // Measured from the frame size, so the title bar and borders are included.
    panel_->move(ProgressPanelPosition(outer.width(), outer.height()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceProgressPanel();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as a restore after minimizing, skip the first-show step.
    if (shownOnce_) return;
    shownOnce_ = true;
    // The show step: the editor starts empty; the first page is active.
    editor_->Clear();
    pages_->setCurrentIndex(0);
    PlaceProgressPanel();
    if (showStep_) showStep_();
}

// A close while a command runs asks the command to stop (a file being read or written is finished first)
// and goes on once it has ended, as any close: an unsaved text is asked about, then the settings are
// written.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignored first, so every early return below leaves the window open; the close is accepted
    // only at the end.
    event->ignore();
    if (pipeline_->Busy()) {
        closeWhenIdle_ = true;
        pipeline_->Stop();
        return;
    }
    // After a save the user asked for has succeeded, afterSave sets the flag and queues a new
    // close. That close then skips the question once. A Wait or Keep decision keeps the window
    // open.
    if (!std::exchange(textMayGoOnClose_, false) && textMayGo_) {
        const TextDecision decision = textMayGo_([this] {
            textMayGoOnClose_ = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
        if (decision != TextDecision::GoOn) return;
    }
    // A false result from the close step keeps the window open.
    if (closeStep_ && !closeStep_()) return;
    event->accept();
    QMainWindow::closeEvent(event);
}

}  // namespace vernalith
