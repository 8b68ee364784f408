// Text commands through the real main window: the paragraph command in both modes and the article
// split's failure paths.
#include <QLabel>
#include <QTest>

#include "app/editor.h"
#include "app/main_window.h"
#include "app/support/gui_fixture.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;

class TextCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    // ToolButton18 runs the paragraph command on the whole text: "один" becomes "<p>один</p>", the
    // blank line and the line already wrapped in <p> stay as they are, and the last line "три"
    // gains a CRLF after its closing tag.
    void paragraphsOnTheWholeTextKeepUndo() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"один\r\n\r\n<p>два</p>\r\nтри");
        f.window().action("ToolButton18")->trigger();
        // The command's work runs on a worker, so the text is read only after WaitIdle reports
        // that the pipeline is no longer busy.
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"<p>один</p>\r\n\r\n<p>два</p>\r\n<p>три</p>\r\n"));
        QVERIFY(f.window().action("ToolButton50")->isEnabled());
        QVERIFY(f.window().action("ToolButton18")->isEnabled());
        QCOMPARE(f.window().statusPanel(2)->text(), QString());
        // Triggering ToolButton50 brings back the exact input, CRLFs included, with no need to
        // wait.
        f.window().action("ToolButton50")->trigger();
        QCOMPARE(f.editor().Text(), std::u16string(u"один\r\n\r\n<p>два</p>\r\nтри"));
    }

    void paragraphsOnASelectionEndWithABreakAndDisableUndo() {
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(u"x abc y");
        // Offsets 2 to 4 cover "abc", so only those three characters are wrapped, and a CRLF is
        // put between "</p>" and " y".
        f.editor().SetSelectionStart(2);
        f.editor().SetSelectionLength(3);
        f.window().action("ToolButton18")->trigger();
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"x <p>abc</p>\r\n y"));
        // The edit through the selection leaves F4 nothing to give back; Ctrl+Z takes it back in one step.
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        // UndoStep returns true once it has taken a step back.
        QVERIFY(f.editor().UndoStep());
        QCOMPARE(f.editor().Text(), std::u16string(u"x abc y"));
        // A selection that already ends with a break keeps just one.
        f.editor().ReplaceText(u"a\r\nb\r\nc");
        // The six characters "a\r\nb\r\n" already end with a break, so "<p>b</p>" is followed by
        // that single CRLF and "c", outside the selection, is untouched.
        f.editor().SetSelectionStart(0);
        f.editor().SetSelectionLength(6);
        f.window().action("ToolButton18")->trigger();
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"<p>a</p>\r\n<p>b</p>\r\nc"));
    }

    void aSplitThatCannotRunLeavesTheTextAndTellsWhy() {
        // The first two cases are values that are not integers and expect the conversion message
        // in full; the last three only expect the setting's name to appear in the error.
        struct Case {
            Setting setting;
            std::u16string value;
            QString message;
        } cases[] = {
            {Setting::ArticleMinChars, u"14оо", QStringLiteral("''14оо'' is not a valid integer value.")},
            {Setting::HeadingLength, u"", QStringLiteral("'''' is not a valid integer value.")},
            {Setting::ArticleMinChars, u"0", QStringLiteral("ArticleMinChars")},
            {Setting::ArticleMaxChars, u"10", QStringLiteral("ArticleMaxChars")},
            {Setting::HeadingLength, u"-1", QStringLiteral("HeadingLength")},
        };
        for (const Case& c : cases) {
            GuiFixture f;
            f.window().show();
            const std::u16string value = c.value;
            // The lambda holds its own copy of the string and gives it as the setting's value.
            f.window().settings().Bind(
                c.setting, [value] { return value; }, nullptr);
            f.editor().ReplaceText(u"text that stays\r\nas it was");
            f.window().action("ToolButton35")->trigger();
            QVERIFY(f.WaitIdle());
            QCOMPARE(f.ui.errors.size(), 1);
            // On failure, the actual error text is printed.
            QVERIFY2(f.ui.errors[0].contains(c.message), qPrintable(f.ui.errors[0]));
            QCOMPARE(f.editor().Text(), std::u16string(u"text that stays\r\nas it was"));
            // Nothing changed: the undo button is as it was before the command.
            QVERIFY(!f.window().action("ToolButton50")->isEnabled());
            QVERIFY(f.window().action("ToolButton35")->isEnabled());
            // The progress caption still names the split after it fails.
            QCOMPARE(f.window().progressPanel()->caption()->text(), QStringLiteral("разбивка на статьи"));
        }
    }
};

QTEST_MAIN(TextCommandsTest)
#include "text_commands_test.moc"
