// An unsaved text is never lost silently: closing the window or opening another file with a changed text
// asks "Текст изменён. Сохранить изменения?", and each answer does what it says, checked on disk; a text
// that is as it was opened or saved, or an empty one never saved, is not asked about.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/document/document_commands.h"
#include "app/editor.h"
#include "app/main_window.h"
#include "app/support/gui_fixture.h"
#include "app/ui_services.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the user picks in the save dialog after "Да": the opened file, or nothing (the dialog cancelled).
enum class SaveDialog { OverTheFile, Cancelled };

}  // namespace

Q_DECLARE_METATYPE(vernalith::SaveAnswer)
Q_DECLARE_METATYPE(SaveDialog)

class UnsavedTextTest : public QObject {
    Q_OBJECT

private:
    // The window with "doc.txt" opened and typed over.
    static void OpenAndEdit(GuiFixture& f, const QString& document) {
        WriteAll(document, "original");
        f.ui.files.nextFile = document;
        QVERIFY(f.Run("N23"));
        QCOMPARE(f.ui.saveQuestions, 0);  // the empty editor had nothing to lose
        f.editor().setFocus();
        QTest::keyClick(&f.editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&f.editor(), " edited");
        QVERIFY(f.editor().HasUnsavedChanges());
    }

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    void closing_data() {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<SaveDialog>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("onDisk");

        QTest::addRow("Да saves, then closes")
            << SaveAnswer::Save << SaveDialog::OverTheFile << true << QByteArray("original edited");
        QTest::addRow("Да, then a cancelled save dialog, keeps the window")
            << SaveAnswer::Save << SaveDialog::Cancelled << false << QByteArray("original");
        QTest::addRow("Нет closes without saving")
            << SaveAnswer::Discard << SaveDialog::Cancelled << true << QByteArray("original");
        QTest::addRow("Отмена keeps the window and the text")
            << SaveAnswer::Cancel << SaveDialog::Cancelled << false << QByteArray("original");
    }

    void closing() {
        QFETCH(SaveAnswer, answer);
        QFETCH(SaveDialog, dialog);
        QFETCH(bool, closes);
        QFETCH(QByteArray, onDisk);
        GuiFixture f;
        QVERIFY(f.ShowActive());
        const QString document = f.folder.filePath("doc.txt");
        OpenAndEdit(f, document);
        f.ui.answers = {answer};
        f.ui.files.selectEncoding = SaveEncoding::Utf8;
        if (dialog == SaveDialog::OverTheFile) f.ui.files.nextFile = document;

        f.window().close();
        QVERIFY(f.WaitIdle());
        // A close after a save comes in a turn of the event loop of its own.
        if (closes) {
            QTRY_VERIFY(!f.window().isVisible());
        } else {
            QTest::qWait(50);
            QVERIFY(f.window().isVisible());
        }
        QCOMPARE(f.ui.saveQuestions, 1);
        QCOMPARE(f.ui.files.saveShown, answer == SaveAnswer::Save ? 1 : 0);
        QCOMPARE(ReadAll(document), onDisk);
        QCOMPARE(Q(f.editor().Text()), QStringLiteral("original edited"));
        QVERIFY(f.ui.errors.isEmpty());
        // Once saved, nothing more is asked.
        if (closes && answer == SaveAnswer::Save) QVERIFY(!f.editor().HasUnsavedChanges());
    }

    void openingAnother_data() {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<SaveDialog>("dialog");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QByteArray>("onDisk");

        QTest::addRow("Да saves, then opens")
            << SaveAnswer::Save << SaveDialog::OverTheFile << true << QByteArray("original edited");
        QTest::addRow("Да, then a cancelled save dialog, opens nothing")
            << SaveAnswer::Save << SaveDialog::Cancelled << false << QByteArray("original");
        QTest::addRow("Нет opens without saving")
            << SaveAnswer::Discard << SaveDialog::Cancelled << true << QByteArray("original");
        QTest::addRow("Отмена opens nothing and keeps the text")
            << SaveAnswer::Cancel << SaveDialog::Cancelled << false << QByteArray("original");
    }

    void openingAnother() {
        QFETCH(SaveAnswer, answer);
        QFETCH(SaveDialog, dialog);
        QFETCH(bool, opens);
        QFETCH(QByteArray, onDisk);
        GuiFixture f;
        QVERIFY(f.ShowActive());
        const QString document = f.folder.filePath("doc.txt");
        const QString other = f.folder.filePath("other.txt");
        WriteAll(other, "other file");
        OpenAndEdit(f, document);
        f.ui.answers = {answer};
        f.ui.files.selectEncoding = SaveEncoding::Utf8;
        // The save dialog (after "Да") comes before the open dialog.
        if (answer == SaveAnswer::Save) {
            f.ui.files.chosenInTurn = {dialog == SaveDialog::OverTheFile ? document : QString(), other};
        } else {
            f.ui.files.nextFile = other;
        }

        QVERIFY(f.Run("N23"));
        QCOMPARE(f.ui.saveQuestions, 1);
        QCOMPARE(ReadAll(document), onDisk);
        QCOMPARE(Q(f.editor().Text()), opens ? QStringLiteral("other file") : QStringLiteral("original edited"));
        QCOMPARE(f.ui.files.openShown, opens ? 2 : 1);
        QVERIFY(f.ui.errors.isEmpty());
        // A file just opened is not unsaved; a dropped or named file asks the same way.
        if (opens) {
            QVERIFY(!f.editor().HasUnsavedChanges());
        } else {
            f.ui.answers = {SaveAnswer::Cancel};
            OpenDocumentFile(f.window(), other);
            QVERIFY(f.WaitIdle());
            QCOMPARE(f.ui.saveQuestions, 2);
            QCOMPARE(Q(f.editor().Text()), QStringLiteral("original edited"));
        }
    }

    void aTextAsItWasOpenedOrSavedIsNotAskedAbout() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        // An empty editor never saved has nothing to lose; nor has one typed in and emptied again.
        QVERIFY(!f.editor().HasUnsavedChanges());
        f.editor().setFocus();
        QTest::keyClicks(&f.editor(), "ab");
        QVERIFY(f.editor().HasUnsavedChanges());
        QTest::keyClick(&f.editor(), Qt::Key_Backspace);
        QTest::keyClick(&f.editor(), Qt::Key_Backspace);
        QVERIFY(!f.editor().HasUnsavedChanges());
        // Opened, edited, and walked back to the opened text: as it was.
        const QString document = f.folder.filePath("doc.txt");
        OpenAndEdit(f, document);
        QVERIFY(f.Run("ToolButton31"));
        QVERIFY(f.editor().HasUnsavedChanges());
        QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Q(f.editor().Text()), QStringLiteral("original"));
        QVERIFY(!f.editor().HasUnsavedChanges());
        // Saved, then closed: no question.
        QTest::keyClick(&f.window(), Qt::Key_Y, Qt::ControlModifier);
        f.ui.files.nextFile = f.folder.filePath("saved.txt");
        QVERIFY(f.Run("N24"));
        QVERIFY(!f.editor().HasUnsavedChanges());
        f.window().close();
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.ui.saveQuestions, 0);
    }

    void theQuestionBoxOffersItsThreeAnswers() {
        struct Case {
            const char* button;
            SaveAnswer answer;
        } cases[] = {{"Да", SaveAnswer::Save}, {"Нет", SaveAnswer::Discard}, {"Отмена", SaveAnswer::Cancel}};
        for (const Case& c : cases) {
            DesktopUiServices ui;
            QString text;
            QStringList buttons;
            QTimer::singleShot(0, qApp, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                text = box->text();
                for (QAbstractButton* button : box->buttons()) buttons << button->text();
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == QString::fromUtf8(c.button)) button->click();
                }
            });
            QCOMPARE(ui.AskSaveChanges(nullptr), c.answer);
            QCOMPARE(text, QStringLiteral("Текст изменён. Сохранить изменения?"));
            buttons.sort();
            QCOMPARE(buttons, QStringList({"Да", "Нет", "Отмена"}));
        }
        // Escape is "Отмена".
        DesktopUiServices ui;
        QTimer::singleShot(0, qApp, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QCOMPARE(ui.AskSaveChanges(nullptr), SaveAnswer::Cancel);
    }
};

QTEST_MAIN(UnsavedTextTest)
#include "unsaved_text_test.moc"
