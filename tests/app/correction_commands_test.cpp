// The function settings and tag pairs as typed into their windows, read by the commands at the moment
// they start.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/editor.h"
#include "app/main_window.h"
#include "app/settings/function_settings_window.h"
#include "app/settings/tag_hotkey_window.h"
#include "app/support/gui_fixture.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;
using vernalith::testing::TypeInto;

class CorrectionCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    // The command reads each list and the separator when it starts, so text typed into the
    // settings window just before a run is already in effect, with no save step in between.
    void anEditedFieldIsUsedByTheNextCommandAtOnce() {
        GuiFixture f;
        f.window().show();
        auto* removeList = f.windows->functionSettings->findChild<QPlainTextEdit*>("RemoveList");
        auto* replaceList = f.windows->functionSettings->findChild<QPlainTextEdit*>("ReplaceList");
        auto* separator = f.windows->functionSettings->findChild<QLineEdit*>("ReplaceSeparator");
        // Checking all three before typing makes a renamed field fail here rather than as a null
        // dereference inside TypeInto.
        QVERIFY(removeList && replaceList && separator);

        TypeInto(removeList, QStringLiteral("и\nМ"));
        f.editor().ReplaceText(u"Привет, мир!");
        QVERIFY(f.Run("ToolButton28"));
        // Both "и" and the lower-case "м" of "мир" go although the list holds a capital "М", so
        // removal ignores case.
        QCOMPARE(f.editor().Text(), std::u16string(u"Првет, р!"));

        TypeInto(replaceList, QStringLiteral("ё=>е"));
        TypeInto(separator, QStringLiteral("=>"));
        f.editor().ReplaceText(u"ёлка");
        // The replacement line is split at the separator typed into its own field, "=>", into what
        // to find and what to put in its place.
        QVERIFY(f.Run("ToolButton30"));
        QCOMPARE(f.editor().Text(), std::u16string(u"елка"));

        // The default replacement list "Memo2" has no separator: it is passed over, nothing loops.
        TypeInto(replaceList, QStringLiteral("Memo2"));
        TypeInto(separator, QStringLiteral(","));
        f.editor().ReplaceText(u"текст");
        QVERIFY(f.Run("ToolButton30"));
        QCOMPARE(f.editor().Text(), std::u16string(u"текст"));
    }

    void aHotKeyWrapsInThePairTypedIntoTheTagWindow() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        // Edit1 holds the opening tag and Edit5 the closing one that F5 puts around the selection.
        TypeInto(f.windows->tagHotkeys->findChild<QLineEdit*>("Edit1"), QStringLiteral("<em>"));
        TypeInto(f.windows->tagHotkeys->findChild<QLineEdit*>("Edit5"), QStringLiteral("</em>"));
        f.editor().ReplaceText(u"одно слово");
        f.editor().setFocus();
        // Start 5 and length 5 select the second word exactly.
        f.editor().SetSelectionStart(5);
        f.editor().SetSelectionLength(5);
        QTest::keyClick(&f.window(), Qt::Key_F5);
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"одно <em>слово</em>"));
        // 14 is the old start 5 plus the 4 characters of "<em>" plus the 5 of the word.
        QCOMPARE(f.editor().SelectionStart(), size_t{14});  // the caret before the closing tag
    }
};

QTEST_MAIN(CorrectionCommandsTest)
#include "correction_commands_test.moc"
