// The processing protocol through the real main window: a whole-text command through the command
// pipeline, F4 and the undo button, the progress display, the failure path and the guard against commands
// overlapping.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/editor.h"
#include "app/main_window.h"
#include "app/support/gui_fixture.h"
#include "app/text_commands.h"
#include "core/procedure_error.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;

namespace {

QString Percent(MainWindow& w) { return w.statusPanel(2)->text(); }

// A procedure that goes on (letting a stop through) until `release` is set, then appends "!".
WholeTextProcedure HeldUntil(const std::atomic<bool>& release) {
    return [&release](const std::u16string& text, ProcedureContext& context) {
        while (!release) {
            context.progress.PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return text + u"!";
    };
}

}  // namespace

class CommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    void removeExtraSpacesThroughItsButton() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"   Это  текст ,  в котором  много пробелов .");
        f.window().action("ToolButton22")->trigger();
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"Это текст, в котором много пробелов."));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
        QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("статус"));
        QCOMPARE(Percent(f.window()), QString());
        f.window().action("ToolButton50")->trigger();
        QCOMPARE(f.editor().Text(), std::u16string(u"   Это  текст ,  в котором  много пробелов ."));
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
    }

    void removeEmptyLinesThroughItsButton() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"a\r\n\r\n  \r\nb");
        f.window().action("ToolButton33")->trigger();
        QVERIFY(f.WaitIdle());
        // The result ends with a break, so the editor shows an empty last line.
        QCOMPARE(f.editor().Text(), std::u16string(u"a\r\nb\r\n"));
        QCOMPARE(f.editor().LineCount(), size_t{3});
    }

    void undoRestoresExactlyTheTextFromBefore() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        const std::u16string original(u"a\r\nb\0c", 6);  // no final break, a U+0000 inside
        f.editor().ReplaceText(original);
        f.window().action("ToolButton33")->trigger();
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().UndoSnapshot(), original);
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), original);
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        // A second F4 does nothing.
        f.editor().ReplaceText(u"other");
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), std::u16string(u"other"));
    }

    void undoStates() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        // A command on an empty editor stores an empty snapshot; undo leaves the editor empty.
        f.window().action("ToolButton22")->trigger();
        QVERIFY(f.WaitIdle());
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        f.window().action("ToolButton50")->trigger();
        QCOMPARE(f.editor().Text(), std::u16string());
        // Typing after a command disables undo; F4 then changes nothing.
        f.editor().ReplaceText(u"x  y");
        f.window().action("ToolButton22")->trigger();
        QVERIFY(f.WaitIdle());
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        f.editor().setFocus();
        QTest::keyClick(&f.editor(), Qt::Key_End);
        QTest::keyClicks(&f.editor(), "z");
        QCOMPARE(f.editor().Text(), std::u16string(u"x yz"));
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        QCOMPARE(f.window().statusPanel(0)->text(), QStringLiteral(" всего строк: 1"));
        QCOMPARE(f.window().statusPanel(1)->text(), QStringLiteral(" всего символов: 4"));
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), std::u16string(u"x yz"));
        // Replacing the whole text where the history stands leaves undo enabled.
        f.window().action("ToolButton22")->trigger();
        QVERIFY(f.WaitIdle());
        f.editor().ReplaceText(u"opened file");
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), std::u16string(u"x yz"));
    }

    void f4WorksWhereverTheFocusIs() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        f.editor().ReplaceText(u"a  b");
        f.window().action("ToolButton22")->trigger();
        QVERIFY(f.WaitIdle());
        f.window().toolBar("ToolBar4")->setFocus();
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), std::u16string(u"a  b"));
    }

    // A failure changes nothing: the text, the history and the undo button stay as they were before the
    // command (here: F4 still gives back the text from before the command that ran before it).
    void aFailingProcedureLeavesTheTextAndShowsItsMessage() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"text  before");
        QVERIFY(f.Run("ToolButton22"));
        QCOMPARE(f.editor().Text(), std::u16string(u"text before"));
        const size_t steps = f.editor().HistorySize();
        f.window().pipeline().Run(
            ProcedureCommand([](const std::u16string&, ProcedureContext& context) -> std::u16string {
                context.progress.SetStatusCaption(u"разбивка на статьи");
                throw ProcedureError(u"''abc'' is not a valid integer value.");
            }));
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.ui.errors, QStringList({"''abc'' is not a valid integer value."}));
        QCOMPARE(f.editor().Text(), std::u16string(u"text before"));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(f.window().action("ToolButton35")->isEnabled());
        QVERIFY(!f.editor().isReadOnly());
        QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("разбивка на статьи"));
        QCOMPARE(f.editor().HistorySize(), steps);
        QCOMPARE(f.editor().UndoSnapshot(), std::u16string(u"text  before"));
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QCOMPARE(f.editor().Text(), std::u16string(u"text  before"));
    }

    void whileAProcedureRunsNothingElseTouchesTheText() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        f.editor().ReplaceText(u"a  b");
        std::atomic<bool> release = false;
        QVERIFY(f.window().pipeline().Run(ProcedureCommand(HeldUntil(release))));
        // The procedure works on the worker meanwhile; the window's thread looks at everything.
        QVERIFY(f.window().pipeline().Busy());
        QVERIFY(!f.window().action("ToolButton22")->isEnabled());
        QVERIFY(f.editor().isReadOnly());
        QVERIFY(!f.window().action("ToolButton33")->isEnabled());
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        QVERIFY(!f.window().action("Action6")->isEnabled());
        QVERIFY(!f.window().action("UndoStep")->isEnabled());
        QVERIFY(f.window().action("ToolButton15")->isEnabled());  // tool-bar toggles stay usable
        // Another text command, F4, Ctrl+Z and typing do nothing; nor does a second run.
        f.window().Trigger("ToolButton33");
        QTest::keyClick(&f.window(), Qt::Key_F4);
        QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        f.editor().setFocus();
        QTest::keyClicks(&f.editor(), "x");
        QVERIFY(!f.window().pipeline().Run(ProcedureCommand(HeldUntil(release))));
        QCOMPARE(f.editor().Text(), std::u16string(u"a  b"));
        release = true;
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"a  b!"));
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
        QVERIFY(f.window().action("ToolButton33")->isEnabled());
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(!f.editor().isReadOnly());
    }

    void progressTextsAndStop() {
        GuiFixture f;
        f.window().show();
        WindowProgress& progress = f.window().progress();
        progress.SetStatusCaption(u"удаление пробелов");
        QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("удаление пробелов"));
        progress.ReportPercent(42);
        QCOMPARE(Percent(f.window()), QStringLiteral("выполнено - 42%"));
        progress.ReportPercentSpaced(7);
        QCOMPARE(Percent(f.window()), QStringLiteral("выполнено 7 %"));
        progress.FinishReport();
        QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("статус"));
        QCOMPARE(Percent(f.window()), QString());
        progress.SetGauge(Gauge::Gauge2, 33);
        QCOMPARE(f.window().progressPanel()->gauge2()->value(), 33);
        progress.ShowProgressPanel();
        QVERIFY(f.window().progressPanel()->isVisible());
        progress.HideProgressPanel();
        QVERIFY(!f.window().progressPanel()->isVisible());

        // A stop request ends the run at its next pump; the editor keeps its text.
        f.editor().ReplaceText(u"keep me");
        const std::atomic<bool> never = false;
        f.window().pipeline().Run(ProcedureCommand(HeldUntil(never)));
        f.window().pipeline().Stop();
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"keep me"));
        QVERIFY(f.ui.errors.isEmpty());
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
    }

    // Events queued before a command are handled while its procedure works, before its result lands.
    void eventsAreHandledWhileTheProcedureWorks() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"before");
        std::atomic<bool> delivered = false;
        QMetaObject::invokeMethod(
            &f.window(), [&] { delivered = true; }, Qt::QueuedConnection);
        bool deliveredBeforeResult = false;
        QObject::connect(&f.editor(), &Editor::HistoryChanged, &f.window(), [&] { deliveredBeforeResult = delivered; });
        f.window().pipeline().Run(ProcedureCommand(HeldUntil(delivered)));
        QVERIFY(f.WaitIdle());
        QVERIFY(deliveredBeforeResult);
        QCOMPARE(f.editor().Text(), std::u16string(u"before!"));
    }
};

QTEST_MAIN(CommandTest)
#include "command_test.moc"
