// The automatic processing through the real windows: the list editor's operations on the chain, the
// chain command with its message, undo and failure paths, and stopping a run.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <thread>

#include "app/automatic/chain_command.h"
#include "app/automatic/chain_list.h"
#include "app/automatic/list_editor_window.h"
#include "app/editor.h"
#include "app/main_window.h"
#include "app/settings/function_settings_window.h"
#include "app/support/gui_fixture.h"
#include "app/text_commands.h"
#include "automatic/chain.h"
#include "automatic/procedure_table.h"
#include "core/line_list.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;
using vernalith::testing::U;

namespace {

// Dereferences the fixture's list editor without a check, so every test that calls this relies on
// the fixture having built it.
ListEditorWindow& ListEditor(GuiFixture& f) { return *f.windows->listEditor; }

// Reads the chain back from the stored setting rather than from the list widget, so each assertion
// checks what the editor actually wrote into the settings.
QStringList Entries(GuiFixture& f) {
    QStringList out;
    for (const auto& entry : ParseProcedureChain(f.window().settings().Value(Setting::ProcedureChain))) out << Q(entry);
    return out;
}

// Writes through the settings' Assign, the same route a settings load takes; the list editor's
// widget is expected to follow this change, as the check at the end of the operations test shows.
void SetChain(GuiFixture& f, const QStringList& entries) {
    ProcedureChain chain;
    for (const QString& entry : entries) chain.push_back(U(entry));
    f.window().settings().Assign(Setting::ProcedureChain, FormatProcedureChain(chain));
}

// A text of many lines with the pieces the default chain works on, about `size` code units long.
std::u16string LargeText(size_t size) {
    // The line has doubled spaces, a space before a comma, a hyphenated break across a CRLF,
    // repeated exclamation marks, a parenthesis, HTML tags and a blank line.
    const std::u16string line = u"<p>Это  текст ,  в котором  много пробе-\r\nлов и знаков!!! (пример)</p>\r\n\r\n";
    std::u16string text;
    // The loop appends whole lines until the target is reached, so it overshoots by less than one
    // line; reserving size plus one line avoids regrowth. For size 2000 the result is at least
    // 2000 and under 2000 plus the line's length.
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}

// Runs a check when a widget is shown.
class OnShow : public QObject {
public:
    // The filter is installed on construction and removed in the destructor, so the watched widget
    // must outlive this object; each test declares it after the fixture that owns the widget.
    OnShow(QWidget* widget, std::function<void()> check) : widget_(widget), check_(std::move(check)) {
        widget_->installEventFilter(this);
    }
    ~OnShow() override { widget_->removeEventFilter(this); }
    // Returning false lets the Show event reach the widget as usual; the check runs synchronously
    // while the widget is being shown, so it sees the state at that exact moment.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) check_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> check_;
};

}  // namespace

class AutomaticProcessingTest : public QObject {
    Q_OBJECT

private slots:
    // Applies the application-wide configuration once, before any test case builds its fixture.
    void initTestCase() { ConfigureApplication(*qApp); }

    void theListEditorAsBuilt() {
        GuiFixture f;
        ListEditorWindow& w = ListEditor(f);
        // The expected title begins with a space, and the comparison is exact.
        QCOMPARE(w.windowTitle(), QStringLiteral(" Автоматическая обработка текста"));
        QCOMPARE(w.size(), QSize(428, 359));
        // The catalogue list must mirror ProcedureCatalogue entry by entry, in the same order.
        QCOMPARE(w.catalogueList()->count(), 17);
        for (int i = 0; i < 17; ++i) QCOMPARE(w.catalogueList()->item(i)->text(), Q(ProcedureCatalogue()[i]->caption));
        QStringList shape;
        // Separators become "|" and every other action becomes its object name plus tooltip; the
        // first tooltip ends with a space, which must match.
        for (QAction* a : w.toolBar()->actions())
            shape << (a->isSeparator() ? "|" : a->objectName() + " " + a->toolTip());
        QCOMPARE(shape, QStringList({"ToolButton2 добавить выделенный элемент (двойной клик по элементу) ",
                                     "ToolButton1 добавить все элементы", "|", "ToolButton3 очистить список процедур",
                                     "|", "ToolButton5 настройка функций"}));
        QStringList labels;
        // The expected list relies on findChildren returning the labels in their child order.
        for (QLabel* label : w.findChildren<QLabel*>()) labels << label->text();
        QCOMPARE(labels, QStringList({"все процедуры выполняются попорядку",
                                      "для изменения порядка перетаскивайте элементы списка"}));
        QCOMPARE(w.findChild<QPushButton*>("Button1")->text(), QStringLiteral("готово"));
        // The chain starts as the default one, in ListBox2.
        QCOMPARE(w.chainList()->objectName(), QStringLiteral("ListBox2"));
        QCOMPARE(w.chainList()->count(), 13);
        QCOMPARE(U(w.chainList()->item(12)->text()), std::u16string(u"удаление сносок"));
    }

    void listEditorOperationsActOnTheChainAtOnce() {
        GuiFixture f;
        ListEditorWindow& w = ListEditor(f);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Adding all on the default chain gives 13 + 17 entries, the old ones kept.
        w.findChild<QAction*>("ToolButton1")->trigger();
        QCOMPARE(Entries(f).size(), 30);
        QCOMPARE(Entries(f)[13], Q(ProcedureCatalogue()[0]->caption));
        // Clearing removes every entry, without asking.
        w.findChild<QAction*>("ToolButton3")->trigger();
        QVERIFY(Entries(f).isEmpty());
        // No confirmation message is recorded for the clear.
        QVERIFY(f.ui.messages.isEmpty());
        // Adding the selected entry with nothing selected changes nothing; then by button and by double-click.
        w.catalogueList()->clearSelection();
        // With no current row, both the toolbar action and the direct AddSelectedEntry call must
        // be no-ops.
        w.catalogueList()->setCurrentRow(-1);
        w.findChild<QAction*>("ToolButton2")->trigger();
        w.AddSelectedEntry();
        QVERIFY(Entries(f).isEmpty());
        w.catalogueList()->setCurrentRow(3);
        w.findChild<QAction*>("ToolButton2")->trigger();
        QListWidgetItem* item = w.catalogueList()->item(13);
        w.catalogueList()->scrollToItem(item);
        const QPoint at = w.catalogueList()->visualItemRect(item).center();
        // The single click only selects item 13; the double-click then adds it once, so exactly
        // two entries result.
        QTest::mouseClick(w.catalogueList()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.catalogueList()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Entries(f), QStringList({"удаление лишних пробелов", "удалить дубликаты строк"}));
        // The Delete key removes the selected entry, and nothing when none is selected.
        ChainList* chain = w.chainList();
        chain->setFocus();
        // With no current row, Delete removes nothing, and a letter key is ignored even with a row
        // selected.
        chain->setCurrentRow(-1);
        QTest::keyClick(chain, Qt::Key_Delete);
        QCOMPARE(Entries(f).size(), 2);
        chain->setCurrentRow(0);
        QTest::keyClick(chain, Qt::Key_A);
        QCOMPARE(Entries(f).size(), 2);
        QTest::keyClick(chain, Qt::Key_Delete);
        QCOMPARE(Entries(f), QStringList({"удалить дубликаты строк"}));
        // A chain the settings loader assigns shows in the list.
        SetChain(f, {"x", "y"});
        // The count updates immediately from the setting, without reopening the window.
        QCOMPARE(chain->count(), 2);
    }

    void dragsFollowTheDropRule() {
        GuiFixture f;
        ListEditorWindow& w = ListEditor(f);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChainList* chain = w.chainList();
        struct Case {
            int dragged;
            int target;  // -1: below the last entry
            QStringList expected;
        };
        // A drop onto an item puts the dragged entry at that item's index, shifting the entries in
        // between (0 onto 3 gives 2,3,4,1,5; 3 onto 0 gives 4,1,2,3,5). A drop below the last
        // entry moves it to the end, and a drop onto itself leaves the order unchanged.
        const Case cases[] = {
            {0, 3, {"2", "3", "4", "1", "5"}},
            {3, 0, {"4", "1", "2", "3", "5"}},
            {1, -1, {"1", "3", "4", "5", "2"}},
            {2, 2, {"1", "2", "3", "4", "5"}},
        };
        for (const Case& c : cases) {
            SetChain(f, {"1", "2", "3", "4", "5"});
            chain->setCurrentRow(c.dragged);
            const QPoint drop = c.target >= 0 ? chain->visualItemRect(chain->item(c.target)).center()
                                              : QPoint(5, chain->viewport()->height() - 2);
            // Confirms the point chosen for "below the last entry" hits no item, so that case
            // really drops on empty space.
            QVERIFY(c.target >= 0 || !chain->itemAt(drop));
            chain->DropSelectedAt(drop);
            QCOMPARE(Entries(f), c.expected);
        }
        // With nothing selected a drop changes nothing; drags from elsewhere are refused.
        SetChain(f, {"1", "2", "3"});
        chain->setCurrentRow(-1);
        chain->DropSelectedAt(chain->visualItemRect(chain->item(0)).center());
        QCOMPARE(Entries(f), QStringList({"1", "2", "3"}));
        // Only the chain itself is accepted as a drag source; the catalogue and a null source are
        // refused.
        QVERIFY(chain->AcceptsDragFrom(chain));
        QVERIFY(!chain->AcceptsDragFrom(w.catalogueList()));
        QVERIFY(!chain->AcceptsDragFrom(nullptr));
    }

    void settingsButtonOpensTheFunctionSettingsAtTheLastPage() {
        GuiFixture f;
        FunctionSettingsWindow& settings = *f.windows->functionSettings;
        // The page is set beforehand; the check confirms the dialog comes up with that page still
        // current.
        settings.pages()->setCurrentIndex(FunctionSettingsWindow::FootnotesPage);
        int shownPage = -1;
        // The trigger blocks in the modal dialog's loop, so this zero-delay timer fires inside it;
        // it records the page only if the dialog is the active modal widget, then closes it so the
        // trigger returns. If the dialog were not modal, shownPage would stay -1.
        QTimer::singleShot(0, &settings, [&] {
            if (QApplication::activeModalWidget() == &settings) shownPage = settings.pages()->currentIndex();
            settings.close();
        });
        ListEditor(f).findChild<QAction*>("ToolButton5")->trigger();
        QCOMPARE(shownPage, int(FunctionSettingsWindow::FootnotesPage));
        // Opening the function settings leaves the chain at its 13 default entries.
        QCOMPARE(Entries(f).size(), 13);
    }

    void parametersOpensTheListEditorModally() {
        GuiFixture f;
        f.window().show();
        QToolButton* button = f.window().toolButton("ToolButton36");
        QVERIFY(button->menu());
        QStringList items;
        for (QAction* a : button->menu()->actions()) items << (a->isSeparator() ? "|" : a->text());
        QCOMPARE(items, QStringList({"параметры", "|", "закрыть меню"}));
        bool modal = false;
        // Same pattern: the timer fires inside the editor's modal loop, and clicking Button1 hides
        // the editor and ends that loop, so the N28 trigger returns.
        QTimer::singleShot(0, &f.window(), [&] {
            modal = QApplication::activeModalWidget() == &ListEditor(f);
            ListEditor(f).findChild<QPushButton*>("Button1")->click();
        });
        f.window().action("N28")->trigger();
        QVERIFY(modal);
        QVERIFY(!ListEditor(f).isVisible());
    }

    void theDefaultChainRunsOverTheEditorText() {
        GuiFixture f;
        f.window().show();
        const std::u16string text = LargeText(2000);
        f.editor().ReplaceText(text);
        // The same chain outside the window, with the window's settings and a generator seeded alike.
        SilentProgress silent;
        SeededRandom sameRandom(42);
        ProcedureContext context{f.window().settings(), silent, sameRandom};
        // The reference result comes from running the chain directly, with progress reports
        // discarded.
        const std::u16string expected = automatic(text, FixedChain(DefaultProcedureChain()), context);
        // Guards against a vacuous pass if the chain left this text unchanged.
        QVERIFY(expected != text);
        QVERIFY(f.Run("ToolButton36"));
        QVERIFY(f.editor().Text() == expected);
        // After the run, the chain control and the undo control are enabled again, the progress
        // panel is hidden and gauge1 stays hidden.
        QVERIFY(f.window().action("ToolButton36")->isEnabled());
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(!f.window().progressPanel()->isVisible());
        QVERIFY(f.window().progressPanel()->gauge1()->isHidden());
        QVERIFY(f.ui.errors.isEmpty());
    }

    void anEmptyChainShowsOnlyItsMessage() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"текст");
        QVERIFY(f.Run("ToolButton22"));  // a step, and undo enabled
        f.editor().ReplaceText(u"другой текст");
        // Clears the chain through the list editor's own action rather than the setting.
        ListEditor(f).findChild<QAction*>("ToolButton3")->trigger();
        bool panelShown = true;
        // panelShown starts true, so the assertion below also fails if the hook never runs, that
        // is, if no message was shown.
        f.ui.whileMessageShown = [&] { panelShown = f.window().progressPanel()->isVisible(); };
        QVERIFY(f.Run("ToolButton36"));
        QCOMPARE(f.ui.messages, QStringList({Q(kEmptyChainMessage)}));
        QVERIFY(!panelShown);
        QCOMPARE(f.editor().Text(), std::u16string(u"другой текст"));
        // The empty chain takes no snapshot: the undo snapshot is still the text from before the
        // earlier step.
        QCOMPARE(f.editor().UndoSnapshot(), std::u16string(u"текст"));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(f.window().action("ToolButton36")->isEnabled());
    }

    void unknownEntriesChangeNothingButTakeTheSnapshot() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"A  b\r\n");
        // The first two entries differ from a catalogue caption only by a capital letter and a
        // trailing space, so matching is exact and all three entries are unknown; the doubled
        // space surviving below proves it.
        SetChain(f, {"Удаление лишних пробелов", "удаление лишних пробелов ", "нечто"});
        QVERIFY(f.Run("ToolButton36"));
        QCOMPARE(f.editor().Text(), std::u16string(u"A  b\r\n"));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        // A snapshot of the unchanged text is still taken, and undo is enabled.
        QCOMPARE(f.editor().UndoSnapshot(), std::u16string(u"A  b\r\n"));
        QCOMPARE(f.window().progressPanel()->gauge2()->value(), 67);
        QVERIFY(f.ui.messages.isEmpty());
    }

    void aFailingEntryLeavesTheEditorAsItWas() {
        GuiFixture f;
        f.window().show();
        const std::u16string text = u"Первый  абзац.\r\n\r\nВторой  абзац.";
        f.editor().ReplaceText(text);
        // A non-numeric article length makes the second entry fail after the first has already
        // run.
        f.window().settings().Assign(Setting::ArticleMaxChars, u"много");
        SetChain(f,
                 {"удаление лишних пробелов", "авторазбивка статей (простановка тегов заголовка)", "опустить регистр"});
        QVERIFY(f.Run("ToolButton36"));
        // The editor keeps the original text even though the first entry had already processed it.
        QCOMPARE(f.editor().Text(), text);
        QCOMPARE(f.ui.errors, QStringList({"''много'' is not a valid integer value."}));
        QVERIFY(!f.window().progressPanel()->isVisible());
        QVERIFY(f.window().action("ToolButton36")->isEnabled());
        QVERIFY(f.window().dropDownMenu("ToolButton36")->isEnabled());
        // Nothing changed: no step, and the undo button as it was before the command.
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        // The history keeps its single entry, so the failed run recorded no step.
        QCOMPARE(f.editor().HistorySize(), size_t{1});
    }

    void whileTheChainRunsTheEditorAndTextCommandsAreLocked() {
        GuiFixture f;
        f.window().show();
        // The text is large so the run is still in progress when the panel first shows.
        f.editor().ReplaceText(LargeText(400000));
        SetChain(f, {"удаление лишних пробелов", "опустить регистр"});
        bool checked = false;
        // The procedures run on a worker; the panel shows when the window takes their first reports,
        // while the command still runs. The state is looked at that moment.
        OnShow panelShown(f.window().progressPanel(), [&] {
            // The panel may show more than once; the flag keeps the checks to the first time only.
            if (checked) return;
            checked = true;
            QVERIFY(f.window().pipeline().Busy());
            QVERIFY(f.window().progressPanel()->stopButton()->isVisible());
            QVERIFY(f.window().progressPanel()->gauge1()->isHidden());
            QVERIFY(!f.window().action("ToolButton36")->isEnabled());
            QVERIFY(!f.window().dropDownMenu("ToolButton36")->isEnabled());
            QVERIFY(!f.window().action("ToolButton22")->isEnabled());
            QVERIFY(f.editor().isReadOnly());
        });
        QVERIFY(f.Run("ToolButton36"));
        // Proves the panel did show during the run, so the checks in the callback actually ran.
        QVERIFY(checked);
        QVERIFY(!f.window().progressPanel()->stopButton()->isVisible());
        QVERIFY(!f.editor().isReadOnly());
    }

    void stopEndsTheChainWithTheTextAsBefore() {
        GuiFixture f;
        f.window().show();
        // Four million code units keep the chain running long enough for the stop to land before
        // it finishes.
        const std::u16string text = LargeText(4'000'000);
        f.editor().ReplaceText(text);
        const std::u16string before = f.editor().Text();
        // The window paints once before the run (its first paint loads fonts and lays everything out), as
        // it has long done when a user clicks.
        QCoreApplication::processEvents();
        bool pressed = false;
        // "остановить" is pressed as soon as the panel with it shows, early in the run.
        OnShow panelShown(f.window().progressPanel(), [&] {
            QPushButton* stop = f.window().progressPanel()->stopButton();
            // Clicks only once, and only when the stop button is visible at the time the panel
            // shows.
            if (!pressed && stop->isVisible()) {
                pressed = true;
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        QVERIFY(f.Run("ToolButton36"));
        QVERIFY(pressed);
        // Stopping discards the partial result, with no error and no undo step.
        QVERIFY(f.editor().Text() == before);
        QVERIFY(f.ui.errors.isEmpty());
        QVERIFY(f.window().action("ToolButton36")->isEnabled());
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
        // Nothing changed: no step, and the undo button as it was before the command.
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        QCOMPARE(f.editor().HistorySize(), size_t{1});
        QVERIFY(!f.window().progressPanel()->isVisible());
        QVERIFY(!f.editor().isReadOnly());
        // The caption returns to "статус" and the third status panel is emptied.
        QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("статус"));
        QCOMPARE(f.window().statusPanel(2)->text(), QString());
    }

    // A single command is offered the stop button once it has run about half a second, on the panel
    // without gauges; Escape stops it too.
    void aLongSingleCommandCanBeStoppedWithEscape() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        f.editor().ReplaceText(u"keep me");
        bool shownEarly = false, shownLate = false, gaugesHidden = false;
        QElapsedTimer clock;
        clock.start();
        // The procedure works until it is stopped; the window's thread watches for the stop button.
        ProgressPanel& panel = *f.window().progressPanel();
        // The timer runs on the window's thread every 5 ms, so the waits that follow must keep
        // processing events for it to fire.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            // The stop button must not appear before 400 ms; shownEarly records any such early
            // appearance.
            if (clock.elapsed() < 400 && panel.stopButton()->isVisible()) shownEarly = true;
            if (!shownLate && panel.stopButton()->isVisible()) {
                shownLate = true;
                gaugesHidden = panel.gauge1()->isHidden() && panel.gauge2()->isHidden();
                // Escape is sent to the editor's viewport as soon as the button is first seen, and
                // only once.
                QTest::keyClick(f.editor().viewport(), Qt::Key_Escape);
            }
        });
        watch.start(5);
        f.window().pipeline().Run(
            ProcedureCommand([&clock](const std::u16string&, ProcedureContext& context) -> std::u16string {
                while (clock.elapsed() < 5000) {
                    context.progress.PumpEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return u"lost";
            }));
        QVERIFY(f.WaitIdle());
        watch.stop();
        QVERIFY(!shownEarly);
        QVERIFY(shownLate);
        QVERIFY(gaugesHidden);
        // Finishing in under 3 seconds shows the stop ended the run well before the procedure's
        // 5-second loop.
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(f.editor().Text(), std::u16string(u"keep me"));
        QVERIFY(f.ui.errors.isEmpty());
        QVERIFY(!f.window().progressPanel()->isVisible());
        // After the gaugeless panel closes, gauge2 is no longer hidden.
        QVERIFY(!f.window().progressPanel()->gauge2()->isHidden());
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
    }
};

// Generates the test's main. The moc include is required because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(AutomaticProcessingTest)
#include "automatic_processing_test.moc"
