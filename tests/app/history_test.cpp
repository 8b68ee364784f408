// The undo history through the real main window: sequences of procedures, typing, F4, the undo button,
// Ctrl+Z, Ctrl+Y, a stopped and a failing command, selection commands, clearing and opening a file, each
// step with the text the editor then shows and the undo button's state; and the large-text case of a stop
// that must not take the undo away.
#include <QAction>
#include <QFile>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/editor.h"
#include "app/main_window.h"
#include "app/support/gui_fixture.h"
#include "app/text_commands.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;
using vernalith::testing::U;

namespace {

// A procedure that reports and lets a stop through until it is stopped (or ten seconds have passed).
std::u16string UntilStopped(const std::u16string& text, ProcedureContext& context) {
    const auto start = std::chrono::steady_clock::now();
    context.progress.SetStatusCaption(u"медленная процедура");
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        context.progress.ReportPercent(1);
        context.progress.PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return text + u" (not stopped)";
}

// Presses Escape, as the user does to stop a run, once the window shows the run's first report.
class EscapeAtFirstReport {
public:
    explicit EscapeAtFirstReport(GuiFixture& f) {
        connection_ =
            QObject::connect(&f.window().pipeline(), &CommandPipeline::ProgressShown, &f.window(), [&f, this] {
                QObject::disconnect(connection_);
                pressed = true;
                QTest::keyClick(f.editor().viewport(), Qt::Key_Escape);
            });
    }
    ~EscapeAtFirstReport() { QObject::disconnect(connection_); }

    bool pressed = false;

private:
    QMetaObject::Connection connection_;
};

// One action of a sequence, as the user takes it:
//   "text:T"       the editor's text set to T (where the history stands, as at the start of a test)
//   "run:Control"  a click on a command's control (or its key), the command run to its end
//   "type:abc"     typed at the end of the text
//   "select:S,L"   S to S + L selected
//   "f4", "undo"   F4, the undo button
//   "z", "y", "Z"  Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z
//   "stop"         a procedure stopped with Escape at its first report
//   "fail"         "авторизбивка статей" with a length setting that is not a number
//   "open:T"       "открыть как..." on a file holding T (UTF-8)
void Do(GuiFixture& f, const QString& action) {
    const QString argument = action.section(':', 1);
    MainWindow& w = f.window();
    if (action.startsWith("text:")) {
        f.editor().ReplaceText(U(argument));
    } else if (action.startsWith("run:")) {
        QVERIFY(f.Run(argument.toStdString()));
    } else if (action.startsWith("type:")) {
        f.editor().setFocus();
        QTest::keyClick(&f.editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&f.editor(), argument);
    } else if (action.startsWith("select:")) {
        f.editor().setFocus();
        f.editor().SetSelectionStart(argument.section(',', 0, 0).toULongLong());
        f.editor().SetSelectionLength(argument.section(',', 1).toULongLong());
    } else if (action == "f4") {
        QTest::keyClick(&w, Qt::Key_F4);
    } else if (action == "undo") {
        w.Trigger("ToolButton50");
    } else if (action == "z") {
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    } else if (action == "y") {
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    } else if (action == "Z") {
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (action == "stop") {
        EscapeAtFirstReport escape(f);
        QVERIFY(w.pipeline().Run(ProcedureCommand(UntilStopped)));
        QVERIFY(f.WaitIdle());
        QVERIFY(escape.pressed);
        QVERIFY(f.ui.errors.isEmpty());
    } else if (action == "fail") {
        const std::u16string kept = w.settings().Value(Setting::ArticleMinChars);
        w.settings().Assign(Setting::ArticleMinChars, u"много");
        QVERIFY(f.Run("ToolButton35"));
        w.settings().Assign(Setting::ArticleMinChars, kept);
        QCOMPARE(f.ui.errors.size(), 1);
        f.ui.errors.clear();
    } else if (action.startsWith("open:")) {
        const QString path = f.folder.filePath("opened.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(argument.toUtf8());
        file.close();
        f.ui.files.nextFile = path;
        QVERIFY(f.Run("N23"));
    } else {
        QFAIL(qPrintable("unknown action " + action));
    }
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    void sequences_data() {
        QTest::addColumn<QStringList>("actions");
        // After each action: the editor's text, then "+" when the undo button is enabled, "-" when not.
        QTest::addColumn<QStringList>("after");

        QTest::addRow("procedures one step each, F4, the undo button, and the walk")
            << QStringList{"text:A  B",
                           "run:ToolButton22",
                           "run:ToolButton31",
                           "f4",
                           "y",
                           "undo",
                           "Z",
                           "z",
                           "z",
                           "z",
                           "y",
                           "y",
                           "Z",
                           "y"}
            << QStringList{"A  B-", "A B+",  "a b+",  "A B-", "a b+", "A B-", "a b+",
                           "A B+",  "A  B-", "A  B-", "A B+", "a b+", "a b+", "a b+"};
        QTest::addRow("typing gives the undo button up; its steps are walked too")
            << QStringList{"text:x  y", "run:ToolButton22", "type:z", "f4", "z", "z", "y", "y", "type:!", "y"}
            << QStringList{"x  y-", "x y+", "x yz-", "x yz-", "x y-", "x  y-", "x y-", "x yz-", "x yz!-", "x yz!-"};
        QTest::addRow("a stopped and a failing command change nothing")
            << QStringList{"text:A  B", "run:ToolButton22", "stop", "fail", "f4", "stop", "y", "z"}
            << QStringList{"A  B-", "A B+", "A B+", "A B+", "A  B-", "A  B-", "A B+", "A  B-"};
        QTest::addRow("the paragraph command on a selection is an edit, on the whole text a step")
            << QStringList{"text:x abc y",
                           "select:2,3",
                           "run:ToolButton18",
                           "f4",
                           "z",
                           "y",
                           "select:0,0",
                           "run:ToolButton18",
                           "f4",
                           "y",
                           "z",
                           "z"}
            << QStringList{"x abc y-",
                           "x abc y-",
                           "x <p>abc</p>\r\n y-",
                           "x <p>abc</p>\r\n y-",
                           "x abc y-",
                           "x <p>abc</p>\r\n y-",
                           "x <p>abc</p>\r\n y-",
                           "x <p>abc</p>\r\n<p> y</p>\r\n+",
                           "x <p>abc</p>\r\n y-",
                           "x <p>abc</p>\r\n<p> y</p>\r\n+",
                           "x <p>abc</p>\r\n y-",
                           "x abc y-"};
        QTest::addRow("a tag key is an edit of its own")
            << QStringList{"text:one word", "run:ToolButton22", "select:4,4", "run:Action4", "z", "z", "y", "y"}
            << QStringList{"one word-", "one word+", "one word+", "one <b>word</b>-",
                           "one word-", "one word-", "one word-", "one <b>word</b>-"};
        QTest::addRow("clearing is a step; F4 still goes back to before the procedure")
            << QStringList{"text:A  B", "run:ToolButton22", "run:N31", "f4", "y", "y", "z", "z"}
            << QStringList{"A  B-", "A B+", "+", "A  B-", "A B+", "+", "A B+", "A  B-"};
        QTest::addRow("clearing a typed text is a step F4 leaves alone")
            << QStringList{"text:t", "type:x", "run:N31", "f4", "z", "y"}
            << QStringList{"t-", "tx-", "-", "-", "tx-", "-"};
        QTest::addRow("opening a file starts a new history")
            << QStringList{"text:A  B", "run:ToolButton22", "open:opened", "f4", "z", "y", "run:ToolButton31", "z"}
            << QStringList{"A  B-", "A B+", "opened-", "opened-", "opened-", "opened-", "opened+", "opened-"};
    }

    void sequences() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, after);
        QCOMPARE(actions.size(), after.size());
        GuiFixture f;
        QVERIFY(f.ShowActive());
        f.window().Trigger("ToolButton15");  // the markup bar, for the paragraph button
        for (qsizetype i = 0; i < actions.size(); ++i) {
            Do(f, actions[i]);
            if (QTest::currentTestFailed()) return;
            const QString shown = Q(f.editor().Text()) + (f.window().action("ToolButton50")->isEnabled() ? "+" : "-");
            QVERIFY2(shown == after[i], qPrintable(QStringLiteral("after \"%1\" (action %2): \"%3\", not \"%4\"")
                                                       .arg(actions[i])
                                                       .arg(i)
                                                       .arg(shown, after[i])));
        }
    }

    // On a large text, "удаление лишних пробелов" and then the procedure list stopped with Escape: the
    // text is the space cleanup's result, and F4 still gives back the text from before it; Ctrl+Y and
    // Ctrl+Z walk between the two.
    void aStoppedListOnALargeTextKeepsTheUndo() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        std::u16string text;
        const std::u16string line = u"Это  строка   текста ,  с  пробелами и  знаками!! (пример)\r\n";
        text.reserve(20'000'000 + line.size());
        while (text.size() < 20'000'000) text += line;  // 40 MB of UTF-16
        f.editor().ReplaceText(text);
        QVERIFY(f.Run("ToolButton22"));
        const std::u16string cleaned = f.editor().Text();
        QVERIFY(cleaned.starts_with(u"Это строка текста, с пробелами и знаками!! (пример)\r\nЭто"));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());

        EscapeAtFirstReport escape(f);
        f.window().Trigger("ToolButton36");
        QVERIFY(f.WaitIdle());
        QVERIFY(escape.pressed);
        QVERIFY(f.ui.errors.isEmpty());
        QVERIFY(f.editor().Text() == cleaned);
        QVERIFY(f.window().action("ToolButton50")->isEnabled());

        QTest::keyClick(&f.window(), Qt::Key_F4);
        QVERIFY(f.editor().Text() == text);
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        QTest::keyClick(&f.window(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.editor().Text() == cleaned);
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.editor().Text() == text);
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
