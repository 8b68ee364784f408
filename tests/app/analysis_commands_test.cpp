// The read-only analyses through the real main window: tag counting with its custom-tag window, and
// the text-information window.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/custom_tag_window.h"
#include "app/editor.h"
#include "app/main_window.h"
#include "app/support/gui_fixture.h"
#include "app/text_info_window.h"
#include "app/ui_services.h"
#include "markup/text_info.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;

namespace {

// Runs `trigger`, which should show `dialog` modally (at once, or when its command's result lands);
// `inspect` runs while it is open, then `close` closes it (rejecting it by default). Returns whether the
// dialog was seen open and modal, once it has closed again.
bool WhileModal(QDialog* dialog, const std::function<void()>& trigger, const std::function<void()>& inspect,
                const std::function<void()>& close = {}) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    // The slot runs inside the nested event loop that a modal dialog's exec() starts, so it can
    // inspect the dialog while trigger() has not yet returned. Tying it to the dialog as context
    // object drops the connection if the dialog is destroyed.
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
        // Ticks before the dialog is up are skipped. This covers a dialog shown only when its
        // command's result lands, and also a visible dialog that another modal widget still
        // covers.
        if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog) return;
        // Stop before inspecting, so that inspect and close, which may spin the event loop with
        // QTest clicks, cannot re-enter this slot and inspect a second time.
        poll.stop();
        seen = true;
        inspect();
        if (close) {
            close();
        } else {
            dialog->reject();
        }
    });
    poll.start();
    // A trigger that opens the dialog with exec() blocks here until the dialog closes. One that
    // opens it later returns at once, and the wait below then covers the rest.
    trigger();
    // False when 60 seconds pass without the dialog being seen, or with it still visible
    // afterwards.
    return QTest::qWaitFor([&] { return seen && !dialog->isVisible(); }, 60000);
}

// QString::split on empty text would give one empty line; an empty list stands for a box with no
// words instead.
QStringList WordLines(TextInfoWindow* window) {
    const QString text = window->wordBox()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// Repeat("z", 2) gives "z z": 2 × 2 − 1 = 3 characters, which the text-information rows count on.
QString Repeat(const QString& word, int times) {
    QStringList words;
    for (int i = 0; i < times; ++i) words << word;
    return words.join(' ');
}

}  // namespace

class AnalysisCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConfigureApplication(*qApp); }

    // Each expected message has the counts of <h1>, <h2> and <h3>, then the custom tag with its
    // count, each line ending in LF CR.
    void tagCounting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("customTag");  // as typed into the custom-tag window
        QTest::addColumn<QString>("message");

        QTest::addRow("headings in both cases") << "<H1>Раз</H1><h1>Два</h1><h2>x</h2>"
                                                << "<h4>"
                                                << "<h1> - 2\n\r<h2> - 1\n\r<h3> - 0\n\r<h4> - 0\n\r";
        QTest::addRow("custom tag typed in capitals") << "<h4>a</h4><H4>b</H4><h3>"
                                                      << "<H4>"
                                                      << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 1\n\r<h4> - 2\n\r";
        // Matching ignores case even inside words: "P", "p" and "p" make 3.
        QTest::addRow("single letter inside words and tags") << "Pp p"
                                                             << "p"
                                                             << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\rp - 3\n\r";
        // Only "<h1>" exactly counts as a heading, so "<h1 class=x>" is found by the custom tag
        // "<h1" alone.
        QTest::addRow("attributes hide a heading") << "<h1 class=x>a"
                                                   << "<h1"
                                                   << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r<h1 - 1\n\r";
        // Matches may overlap: "aa" starts at positions 0, 1 and 2 of "aaaa".
        QTest::addRow("overlapping matches") << "aaaa"
                                             << "aa"
                                             << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\raa - 3\n\r";
        // The counts show the text padded with a space on each side, so " x " finds the lone "x".
        // The same padding gives the empty text 2 positions and the six characters of "abc\r\nd" 8
        // in the last rows, where an empty tag matches at every position.
        QTest::addRow("across the added spaces") << "x"
                                                 << " x "
                                                 << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r x  - 1\n\r";
        QTest::addRow("line breaks") << "<h2>\r\n<h2>"
                                     << "\r\n"
                                     << "<h1> - 0\n\r<h2> - 2\n\r<h3> - 0\n\r\r\n - 1\n\r";
        QTest::addRow("empty text") << ""
                                    << "<h4>"
                                    << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r<h4> - 0\n\r";
        QTest::addRow("empty tag, empty text") << ""
                                               << ""
                                               << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r - 2\n\r";
        QTest::addRow("empty tag counts every position") << "abc\r\nd"
                                                         << ""
                                                         << "<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r - 8\n\r";
    }

    // Counting runs from ToolButton19 and must leave the text, its undo history and the typed tag
    // untouched.
    void tagCounting() {
        QFETCH(QString, text);
        QFETCH(QString, customTag);
        QFETCH(QString, message);
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(vernalith::testing::U(text));
        f.windows->customTag->edit1()->setText(customTag);
        QAction* button = f.window().action("ToolButton19");
        // A progress text is put in the status panel first, so that its clearing by the run can be
        // seen.
        f.window().statusPanel(2)->setText(QStringLiteral("выполнено 5 %"));
        bool disabledMeanwhile = false;
        // The message hook runs while the result is up, recording that the button stays disabled
        // until the run ends.
        f.ui.whileMessageShown = [&] { disabledMeanwhile = !button->isEnabled(); };

        QVERIFY(f.Run("ToolButton19"));

        QCOMPARE(f.ui.messages, QStringList({message}));
        QVERIFY(disabledMeanwhile);
        QVERIFY(button->isEnabled());
        QCOMPARE(f.window().statusPanel(2)->text(), QString());
        // Read-only: the text and the undo state stay as they were.
        QCOMPARE(Q(f.editor().Text()), text);
        QVERIFY(!f.editor().CanUndoLastCommand());
        // One history entry, as after ReplaceText alone: counting added no undo step.
        QCOMPARE(f.editor().HistorySize(), size_t{1});
        QCOMPARE(f.windows->customTag->edit1()->text(), customTag);
    }

    void theRealMessageBoxShowsTagsAsText() {
        DesktopUiServices ui;
        QString shownText;
        Qt::TextFormat format = Qt::AutoText;
        // A zero-delay timer fires inside the message box's own modal loop, where the box is the
        // active modal widget.
        QTimer::singleShot(0, qApp, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            format = box->textFormat();
            box->accept();
        });
        // Each LF CR pair shows as one line break, and the one that ends the message adds no line.
        ui.ShowMessage(nullptr, QStringLiteral("<h1> - 2\n\r<h2> - 1\n\r<h3> - 0\n\r<h4> - 0\n\r"));
        // The LF CR that ends the message is dropped rather than shown as an empty last line.
        QCOMPARE(shownText, QStringLiteral("<h1> - 2\n<h2> - 1\n<h3> - 0\n<h4> - 0"));
        // Plain text, so "<h1>" shows as typed instead of being read as markup.
        QCOMPARE(format, Qt::PlainText);
    }

    void customTagWindow() {
        GuiFixture f;
        f.window().show();
        CustomTagWindow* customTag = f.windows->customTag;
        // The setting is read straight from the window's field, which starts at the default
        // "<h4>".
        QCOMPARE(Q(f.window().settings().Value(Setting::CustomCountTag)), QStringLiteral("<h4>"));
        const bool shown = WhileModal(
            customTag, [&] { f.window().Trigger("N10"); },
            [&] {
                auto* label = customTag->findChild<QLabel*>("Label1");
                QVERIFY(label);
                QCOMPARE(label->text(), QStringLiteral("введите тег для подсчета"));
                QCOMPARE(label->pos(), QPoint(8, 8));
                QCOMPARE(customTag->edit1()->objectName(), QStringLiteral("Edit1"));
                QCOMPARE(customTag->edit1()->pos(), QPoint(8, 27));
                QCOMPARE(customTag->edit1()->width(), 121);
                QCOMPARE(customTag->edit1()->text(), QStringLiteral("<h4>"));
                QCOMPARE(customTag->button1()->text(), QStringLiteral("готово"));
                QCOMPARE(customTag->button1()->geometry(), QRect(144, 25, 75, 25));
                QCOMPARE(customTag->size(), QSize(233, 67));
                // Selecting all first makes the typed "<P>" replace the old tag instead of being
                // added to it.
                customTag->edit1()->selectAll();
                QTest::keyClicks(customTag->edit1(), "<P>");
            },
            [&] { QTest::mouseClick(customTag->button1(), Qt::LeftButton); });
        QVERIFY(shown);
        QVERIFY(!customTag->isVisible());
        // The field holds the tag the count reads when it starts; closing the window counted nothing.
        QVERIFY(f.ui.messages.isEmpty());
        // The setting keeps the tag as typed, capitals included.
        QCOMPARE(Q(f.window().settings().Value(Setting::CustomCountTag)), QStringLiteral("<P>"));
        f.editor().ReplaceText(u"<p>a</p><P>");
        QVERIFY(f.Run("ToolButton19"));
        // Both "<p>" and "<P>" count, and the message shows the tag in small letters, as the
        // "<H4>" row does too.
        QCOMPARE(f.ui.messages.last(), QStringLiteral("<h1> - 0\n\r<h2> - 0\n\r<h3> - 0\n\r<p> - 2\n\r"));

        // Closed any other way, the window keeps what the field holds.
        QVERIFY(WhileModal(
            customTag, [&] { f.window().Trigger("N10"); },
            [&] {
                customTag->edit1()->setText(QStringLiteral("<b>"));
                // Escape closes the dialog through its own key handling; the empty close callback
                // below leaves closing to it.
                QTest::keyClick(customTag, Qt::Key_Escape);
            },
            [] {}));
        QCOMPARE(Q(f.window().settings().Value(Setting::CustomCountTag)), QStringLiteral("<b>"));
        // Loading settings puts the value into the field.
        QVERIFY(f.window().settings().Assign(Setting::CustomCountTag, u"<h5>"));
        QCOMPARE(customTag->edit1()->text(), QStringLiteral("<h5>"));
    }

    void textInformation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("withoutSpaces");
        QTest::addColumn<QStringList>("words");

        // Totals count every character; the second label leaves out only spaces. The words are
        // listed in small letters, and the one-letter function words are left out.
        QTest::addRow("function words and yo") << "Кот и кот. Пёс"
                                               << "всего символов 14"
                                               << "символов без пробелов 11" << QStringList({"кот - 2", "п - 1"});
        QTest::addRow("capital and small yo") << "Ёлка ёлка"
                                              << "всего символов 9"
                                              << "символов без пробелов 8" << QStringList({"ёлка - 1", "лка - 1"});
        // CR LF counts as two characters: 3 + 2 + 1 = 6, and without the single space, 5.
        QTest::addRow("a line break counts two")
            << "a b\r\nc"
            << "всего символов 6"
            << "символов без пробелов 5" << QStringList({"a - 1", "b - 1", "c - 1"});
        // Counts are ordered as numbers, so 10 comes before 9 and 2, where text order would put
        // "10" last. Total: 3 + 17 + 19 + 2 spaces = 41; letters alone: 21.
        QTest::addRow("counts compared as numbers")
            << Repeat("z", 2) + " " + Repeat("y", 9) + " " + Repeat("x", 10) << "всего символов 41"
            << "символов без пробелов 21" << QStringList({"x - 10", "y - 9", "z - 2"});
        // Equal counts keep the order in which the words first appear.
        QTest::addRow("ties keep the first appearance")
            << "дом сад дом сад лес"
            << "всего символов 19"
            << "символов без пробелов 15" << QStringList({"дом - 2", "сад - 2", "лес - 1"});
        // With every word filtered out the list is empty, while the labels still count: 8
        // characters, 3 of them spaces.
        QTest::addRow("only function words") << "и в с на"
                                             << "всего символов 8"
                                             << "символов без пробелов 5" << QStringList();
        // The hyphen ends a word, so "кто" and "КТО" make 2, while "то" is not listed. The tab is
        // not a space: both counts are 10.
        QTest::addRow("hyphen splits, tab is no space") << "кто-то\tКТО"
                                                        << "всего символов 10"
                                                        << "символов без пробелов 10" << QStringList({"кто - 2"});
    }

    void textInformation() {
        QFETCH(QString, text);
        QFETCH(QString, total);
        QFETCH(QString, withoutSpaces);
        QFETCH(QStringList, words);
        GuiFixture f;
        f.window().show();
        f.editor().ReplaceText(vernalith::testing::U(text));
        TextInfoWindow* textInfo = f.windows->textInfo;
        const bool shown = WhileModal(
            textInfo, [&] { f.window().Trigger("ToolButton17"); },
            [&] {
                QCOMPARE(textInfo->label1()->text(), total);
                QCOMPARE(textInfo->label2()->text(), withoutSpaces);
                QCOMPARE(WordLines(textInfo), words);
                // The cursor at 0 keeps the list shown from its top.
                QCOMPARE(textInfo->wordBox()->textCursor().position(), 0);
                // The text-information run leaves the progress panel empty while its window is
                // open.
                QCOMPARE(f.window().statusPanel(2)->text(), QString());
            });
        QVERIFY(shown);
        QVERIFY(f.ui.messages.isEmpty());
        QVERIFY(!f.editor().CanUndoLastCommand());
        QCOMPARE(f.editor().HistorySize(), size_t{1});
        QCOMPARE(Q(f.editor().Text()), text);
    }

    // The layout is fixed when the window is built, before it is ever shown.
    void textInformationWindowLayout() {
        GuiFixture f;
        TextInfoWindow* textInfo = f.windows->textInfo;
        QCOMPARE(textInfo->label1()->objectName(), QStringLiteral("Label1"));
        QCOMPARE(textInfo->label1()->pos(), QPoint(8, 8));
        QCOMPARE(textInfo->label2()->objectName(), QStringLiteral("Label2"));
        QCOMPARE(textInfo->label2()->pos(), QPoint(8, 27));
        QCOMPARE(textInfo->wordBox()->objectName(), QStringLiteral("RichEdit1"));
        QCOMPARE(textInfo->wordBox()->geometry(), QRect(219, 8, 201, 121));
        QCOMPARE(textInfo->wordBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // An empty text shows the empty-text message instead of the window, clears the old word list
    // and keeps the labels.
    void emptyTextShowsTheMessageAndClearsOnlyTheWordList() {
        GuiFixture f;
        f.window().show();
        TextInfoWindow* textInfo = f.windows->textInfo;
        f.editor().ReplaceText(u"слово слово");
        QVERIFY(WhileModal(
            textInfo, [&] { f.window().Trigger("ToolButton17"); }, [] {}));
        QCOMPARE(WordLines(textInfo), QStringList({"слово - 2"}));

        f.editor().ReplaceText(u"");
        bool windowShown = false;
        // Records whether the window was open while the message was up.
        f.ui.whileMessageShown = [&] { windowShown = textInfo->isVisible(); };
        QVERIFY(f.Run("ToolButton17"));
        QCOMPARE(f.ui.messages, QStringList({"Поле для ввода текста пустое, пожалуйста вставьте текст."}));
        QVERIFY(!windowShown);
        QVERIFY(!textInfo->isVisible());
        QCOMPARE(WordLines(textInfo), QStringList());
        // The labels keep the last run's counts.
        QCOMPARE(textInfo->label1()->text(), QStringLiteral("всего символов 11"));
        QCOMPARE(textInfo->label2()->text(), QStringLiteral("символов без пробелов 10"));
    }

    void aClickDuringARunOfTextInformationIsIgnored() {
        GuiFixture f;
        f.window().show();
        TextInfoWindow* textInfo = f.windows->textInfo;
        f.editor().ReplaceText(u"первый");
        QVERIFY(WhileModal(
            textInfo, [&] { f.window().Trigger("ToolButton17"); },
            [&] {
                // Still inside the first run: a second request must neither refill nor reshow the window.
                f.editor().ReplaceText(u"второй");
                // A second trigger while the first run's window is still open must be ignored,
                // even though the text has changed.
                f.window().Trigger("ToolButton17");
                QCOMPARE(WordLines(textInfo), QStringList({"первый - 1"}));
            }));
        QVERIFY(f.ui.messages.isEmpty());
        // Once it is over, the next click runs again.
        QVERIFY(WhileModal(
            textInfo, [&] { f.window().Trigger("ToolButton17"); }, [] {}));
        QCOMPARE(WordLines(textInfo), QStringList({"второй - 1"}));
    }

    void aLongWordListIsCompleteAndStartsAtItsTop() {
        GuiFixture f;
        f.window().show();
        // Distinct words, the first one once more so the list has a clear head; the list is added
        // in chunks, so take more words than fit in two.
        const int distinct = 2 * TextInfoWindow::kLinesPerChunk + 500;
        QStringList words;
        for (int i = 0; i < distinct; ++i) {
            QString word;
            // Each word spells i + 1 in base 26, lowest digit first, with 'a' for 0. So i = 0
            // gives "b" and i = 25 (n = 26) gives "ab". The spellings differ for every i, and the
            // first word is "b".
            for (int n = i + 1; n > 0; n /= 26) word += QChar('a' + n % 26);
            words << word;
        }
        // The closing " b" repeats word 0, giving "b - 2" at the head and every other word once.
        f.editor().ReplaceText(vernalith::testing::U(words.join(' ') + " b"));
        QStringList expected = {"b - 2"};
        // Starting at 1 skips "b", which already heads the list.
        for (int i = 1; i < distinct; ++i) expected << words[i] + " - 1";
        TextInfoWindow* textInfo = f.windows->textInfo;
        QVERIFY(WhileModal(
            textInfo, [&] { f.window().Trigger("ToolButton17"); },
            [&] {
                QCOMPARE(WordLines(textInfo), expected);
                QCOMPARE(textInfo->wordBox()->textCursor().position(), 0);
                // The scroll bar must also sit at its top after the last piece is added.
                QCOMPARE(textInfo->wordBox()->verticalScrollBar()->value(), 0);
            }));

        // Filling adds one piece at a time, each in a turn of the event loop of its own.
        TextInformation information;
        information.text = u"w";
        // 2 × kLinesPerChunk + 500 entries need three chunks, the last one partly full.
        information.words.resize(distinct, WordCount{0, 1});
        TextInfoWindow::Contents contents = TextInfoWindow::Prepare(information);
        QCOMPARE(contents.chunks.size(), size_t{3});
        bool shown = false;
        textInfo->ShowInformation(std::move(contents), [&] { shown = true; });
        // Right after the call only the first chunk is in the box, and the callback has not run
        // yet.
        QCOMPARE(WordLines(textInfo).size(), qsizetype{TextInfoWindow::kLinesPerChunk});
        QVERIFY(!shown);
        // QTRY_VERIFY spins the event loop until the later chunks are added and the callback
        // reports the box complete.
        QTRY_VERIFY(shown);
        QCOMPARE(WordLines(textInfo).size(), distinct);
    }
};

// QTEST_MAIN creates the application object and runs each private slot in order, the data slots
// feeding their tests.
QTEST_MAIN(AnalysisCommandsTest)
#include "analysis_commands_test.moc"
