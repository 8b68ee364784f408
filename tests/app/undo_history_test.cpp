// The undo history's logic on its own, over documents that keep their own typing history as the editor
// control's do: sequences of typing, commands, clearing, Ctrl+Z, Ctrl+Y and F4, with the text and F4's
// availability after each step; the memory bound; the saved text.
#include "app/document/undo_history.h"

#include <QTest>
#include <string>
#include <vector>

using namespace vernalith;

namespace {

// A document with its own typing history: every text it has had, and where it stands.
struct FakeDocument {
    std::vector<std::string> states{""};
    size_t at = 0;
    size_t bytes = 1;

    const std::string& Text() const { return states[at]; }
    bool CanUndo() const { return at > 0; }
    bool CanRedo() const { return at + 1 < states.size(); }
    void Type(const std::string& typed) {
        states.resize(at + 1);
        states.push_back(states[at] + typed);
        ++at;
    }
};

FakeDocument Made(const std::string& text, size_t bytes = 1) {
    FakeDocument document;
    document.states = {text};
    document.bytes = bytes;
    return document;
}

// The editor's part: it shows the current step's document, types into it and carries out the moves.
class FakeEditor {
public:
    explicit FakeEditor(size_t limit = 1000) : history_(Made(""), limit) {}

    std::string Text() const { return history_.Current().document.Text(); }
    bool F4() const { return history_.UndoLastCommandAvailable(); }
    UndoHistory<FakeDocument>& history() { return history_; }

    // One action of a sequence: "t<x>" types x, "c<x>" runs a command whose result is x, "clear", "z"
    // (Ctrl+Z), "y" (Ctrl+Y), "f4", "save".
    void Do(const QString& action) {
        const std::string argument = action.mid(1).toStdString();
        if (action.startsWith('t')) {
            history_.Current().document.Type(argument);
            history_.Edited();
        } else if (action == "clear") {
            history_.Push(Made(""), StepOrigin::Clear, 1);
        } else if (action.startsWith('c')) {
            history_.Push(Made(argument), StepOrigin::Command, 1);
        } else if (action == "z") {
            Carry(history_.Back(history_.Current().document.CanUndo()));
        } else if (action == "y") {
            Carry(history_.Forward(history_.Current().document.CanRedo()));
        } else if (action == "f4") {
            Carry(history_.UndoLastCommand());
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
    }

private:
    void Carry(HistoryMove move) {
        FakeDocument& shown = history_.Current().document;
        if (move == HistoryMove::UndoTyping) --shown.at;
        if (move == HistoryMove::RedoTyping) ++shown.at;
    }

    UndoHistory<FakeDocument> history_;
};

}  // namespace

class UndoHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void sequences_data() {
        QTest::addColumn<QString>("actions");
        // After each action: the text shown and, after a slash, whether F4 has a text to give back.
        QTest::addColumn<QString>("after");

        QTest::addRow("typing walks back and forth") << "ta tb z z z y y y"
                                                     << "a/- ab/- a/- /- /- a/- ab/- ab/-";
        QTest::addRow("a command is one step") << "ta cA z y"
                                               << "a/- A/+ a/- A/+";
        QTest::addRow("F4 goes back once, Ctrl+Y comes again") << "ta cA f4 f4 y f4"
                                                               << "a/- A/+ a/- a/- A/+ a/-";
        QTest::addRow("two commands: F4 back to before the last") << "ta cA cB f4 z y y"
                                                                  << "a/- A/+ B/+ A/- a/- A/+ B/+";
        QTest::addRow("typing after a command gives F4 up") << "ta cA tx f4 z z y y"
                                                            << "a/- A/+ Ax/- Ax/- A/- a/- A/- Ax/-";
        QTest::addRow("typing drops the steps ahead") << "ta cA cB z z tq y"
                                                      << "a/- A/+ B/+ A/+ a/- aq/- aq/-";
        QTest::addRow("a command drops the steps ahead") << "ta cA cB z cC y z"
                                                         << "a/- A/+ B/+ A/+ C/+ C/+ A/+";
        QTest::addRow("a cleared text keeps F4 to before the command") << "ta cA clear f4 y y"
                                                                       << "a/- A/+ /+ a/- A/+ /+";
        QTest::addRow("clearing a typed text: nothing for F4") << "ta clear f4 z"
                                                               << "a/- /- /- a/-";
        QTest::addRow("typing undone before a command is not redone past it") << "ta tb z cX z y y"
                                                                              << "a/- ab/- a/- X/+ a/- X/+ X/+";
        QTest::addRow("typing undone after coming back is redone first")
            << "ta cA tx cB z z z y y y"
            << "a/- A/+ Ax/- B/+ Ax/- A/- a/- A/- Ax/- B/+";
        QTest::addRow("nothing to walk") << "z y f4"
                                         << "/- /- /-";
    }

    void sequences() {
        QFETCH(QString, actions);
        QFETCH(QString, after);
        const QStringList steps = actions.split(' ');
        const QStringList expected = after.split(' ');
        QCOMPARE(steps.size(), expected.size());
        FakeEditor editor;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            editor.Do(steps[i]);
            const QString shown = QString::fromStdString(editor.Text()) + (editor.F4() ? "/+" : "/-");
            QVERIFY2(
                shown == expected[i],
                qPrintable(QString("after %1 (action %2): %3, not %4").arg(steps[i]).arg(i).arg(shown, expected[i])));
        }
    }

    void theOldestStepsGoFirstOnceTheLimitIsPassed() {
        FakeEditor editor(100);
        UndoHistory<FakeDocument>& history = editor.history();
        history.Current().bytes = 10;
        history.Push(Made("A"), StepOrigin::Command, 40);
        history.Push(Made("B"), StepOrigin::Command, 40);
        QCOMPARE(history.Size(), size_t{3});
        QCOMPARE(history.TotalBytes(), size_t{90});
        // The first step goes; F4 on "C" still goes back to "B".
        const std::vector<FakeDocument> dropped = history.Push(Made("C"), StepOrigin::Command, 40);
        QCOMPARE(dropped.size(), size_t{2});
        QCOMPARE(dropped[0].Text(), std::string(""));
        QCOMPARE(dropped[1].Text(), std::string("A"));
        QCOMPARE(history.Size(), size_t{2});
        QVERIFY(history.UndoLastCommandAvailable());
        // A step larger than the limit on its own is kept, as the newest always is; F4's step is gone.
        history.Push(Made("D"), StepOrigin::Command, 500);
        QCOMPARE(history.Size(), size_t{1});
        QCOMPARE(editor.Text(), std::string("D"));
        QVERIFY(!history.UndoLastCommandAvailable());
        editor.Do("z");
        QCOMPARE(editor.Text(), std::string("D"));
        // The oldest step goes once the limit is passed again.
        history.SetLimit(1000);
        history.Push(Made("E"), StepOrigin::Command, 300);
        history.Push(Made("F"), StepOrigin::Command, 300);
        QCOMPARE(history.Size(), size_t{2});
        // Walked back to the oldest step, it and the step ahead stay whatever the limit.
        editor.Do("z");
        QCOMPARE(editor.Text(), std::string("E"));
        QVERIFY(history.SetLimit(10).empty());
        QCOMPARE(history.Size(), size_t{2});
    }

    void theSavedTextIsKnownByItsStepAndVersion() {
        FakeEditor editor;
        UndoHistory<FakeDocument>& history = editor.history();
        QVERIFY(!history.AtSavedVersion());
        history.MarkSaved();
        QVERIFY(history.AtSavedVersion());
        editor.Do("cA");
        QVERIFY(!history.AtSavedVersion());
        editor.Do("z");
        QVERIFY(history.AtSavedVersion());
        // A text replaced where the history stands is another text.
        history.ReplaceCurrent(Made("other"), 1);
        QVERIFY(!history.AtSavedVersion());
        // A new history starts unsaved until the owner marks it.
        history.Reset(Made("opened"));
        QVERIFY(!history.AtSavedVersion());
        QCOMPARE(history.Size(), size_t{1});
        QVERIFY(!history.UndoLastCommandAvailable());
    }
};

QTEST_MAIN(UndoHistoryTest)
#include "undo_history_test.moc"
