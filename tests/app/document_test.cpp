// The editor document with real files in a temporary folder: opening in every encoding, saving in
// ANSI and UTF-8, the error boxes, the atomic save, the counts, the highlighting and dropped files.
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexersql.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>

#include "app/document/document_commands.h"
#include "app/document/highlighting.h"
#include "app/editor.h"
#include "app/main_window.h"
#include "support/gui_fixture.h"
#include "support/recording_progress.h"

using namespace vernalith;
using namespace vernalith::testing;

namespace {

QByteArray Bytes(std::initializer_list<unsigned> values) {
    QByteArray out;
    // Each value is cut to one byte by the cast, so only values up to 255 keep their meaning.
    for (unsigned v : values) out.append(static_cast<char>(v));
    return out;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable file gives marker bytes no expected content holds, so a comparison fails
    // instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY here returns from this helper only; the test goes on and fails later at the
    // comparison of what was read.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "привет" in UTF-8 and in code page 1251.
const QByteArray kPrivetUtf8 = QByteArray("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
const QByteArray kPrivet1251 = QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2");

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT

private:
    // Opens `bytes` from a file through "открыть как..." and returns the editor's text.
    static std::u16string Open(GuiFixture& f, const QByteArray& bytes) {
        const QString path = f.folder.filePath("in.txt");
        WriteAll(path, bytes);
        f.ui.files.nextFile = path;
        f.window().Trigger("N23");
        // QVERIFY returns without a value, which a function returning text can't do, so it sits in
        // a void lambda; on failure Open still returns whatever the editor holds.
        [&] { QVERIFY(f.WaitIdle()); }();
        return f.editor().Text();
    }

    // Saves the editor's text through "сохранить как..." in `encoding` and returns the file's bytes.
    static QByteArray Save(GuiFixture& f, SaveEncoding encoding, const QString& name = "out.txt") {
        const QString path = f.folder.filePath(name);
        f.ui.files.nextFile = path;
        f.ui.files.selectEncoding = encoding;
        // Setting only nextFile and selectEncoding beforehand lets the fixture answer the dialog,
        // so the save runs without a person.
        f.window().Trigger("N24");
        [&] { QVERIFY(f.WaitIdle()); }();
        return ReadAll(path);
    }

private slots:
    void opensByMarkOrContent() {
        struct Case {
            const char* name;
            QByteArray bytes;
            std::u16string text;
            size_t lines;
        } cases[] = {
            {"UTF-8 with mark", Bytes({0xEF, 0xBB, 0xBF}) + kPrivetUtf8, u"привет", 1},
            {"UTF-8 without mark", kPrivetUtf8, u"привет", 1},
            {"code page 1251", kPrivet1251, u"привет", 1},
            // Not UTF-8 (an overlong form, a surrogate): code page 1251.
            {"overlong", Bytes({0xC0, 0x80}), u"А\u0402", 1},
            {"surrogate", Bytes({0xED, 0xA0, 0x80}), u"н\u00A0\u0402", 1},
            // UTF-8 cut inside its last character (a file split at any byte): UTF-8, the cut byte as
            // U+FFFD, with a notice.
            {"cut sequence", kPrivetUtf8.left(11), u"приве\uFFFD", 1},
            {"UTF-8 with U+0000 and U+2028",
             QByteArray("a\0b\xE2\x80\xA8"
                        "c",
                        7),
             std::u16string(u"a\0b\r\nc", 6), 2},
            // A mark decides even when the rest would read otherwise.
            {"UTF-16 LE mark", Bytes({0xFF, 0xFE, 0x3F, 0x04, 0x0D, 0x00, 0x0A, 0x00, 0x61, 0x00}), u"п\r\na", 2},
            {"UTF-16 BE mark", Bytes({0xFE, 0xFF, 0x04, 0x3F}), u"п", 1},
            {"final CR LF gives an empty last line", "a\r\nb\r\n", u"a\r\nb\r\n", 3},
            {"lone breaks become CR LF", "a\nb\rc", u"a\r\nb\r\nc", 3},
            {"pure ASCII", "plain", u"plain", 1},
            {"empty file", "", u"", 0},
        };
        GuiFixture f;
        for (const Case& c : cases) {
            // Each case starts from other text, so a case passes only if the open really replaced
            // it.
            f.editor().ReplaceText(u"old text");
            QCOMPARE(Open(f, c.bytes), c.text);
            // The case name is given so a failing line count says which file it was.
            QVERIFY2(f.editor().LineCount() == c.lines, c.name);
        }
        QVERIFY(f.ui.errors.isEmpty());
        // Only the cut case gives a notice: 11 of the 12 bytes leave the last character's first
        // byte alone at offset 10, one bad byte in all.
        QCOMPARE(f.ui.messages, QStringList{QStringLiteral("Файл прочитан как UTF-8; байты, которые не являются UTF-8 "
                                                           "(всего: 1, первый — на смещении 10), заменены знаком "
                                                           "\uFFFD.")});
    }

    void savedBytesRoundTripInBothEncodings() {
        struct Case {
            const char* name;
            QByteArray file;
            SaveEncoding encoding;
        } cases[] = {
            {"UTF-8, final CR LF", kPrivetUtf8 + "\r\nb\r\n", SaveEncoding::Utf8},
            {"ANSI, final CR LF", kPrivet1251 + "\r\nb\r\n", SaveEncoding::Ansi},
            {"UTF-8, no final break", kPrivetUtf8 + "\r\n\r\nz", SaveEncoding::Utf8},
            {"ANSI, empty", "", SaveEncoding::Ansi},
        };
        GuiFixture f;
        for (const Case& c : cases) {
            Open(f, c.file);
            // Opening and saving back in the encoding the file came in must give the same bytes,
            // final CR LF and empty file included.
            QVERIFY2(Save(f, c.encoding) == c.file, c.name);
        }
        // The two lines "a" and "b": no mark, no final break.
        f.editor().ReplaceText(u"a\r\nb");
        // Four bytes: UTF-8 is saved with no mark, and the text's missing final break isn't added.
        QCOMPARE(Save(f, SaveEncoding::Utf8), Bytes({0x61, 0x0D, 0x0A, 0x62}));
        // What code page 1251 lacks is written as '?'.
        f.editor().ReplaceText(u"я€\U0001F600中");
        // Four characters give five bytes: the two the code page has, then three '?' for the two
        // it lacks, the emoji being two UTF-16 units.
        QCOMPARE(Save(f, SaveEncoding::Ansi), Bytes({0xFF, 0x88, '?', '?', '?'}));
        QVERIFY(f.ui.errors.isEmpty() && f.ui.messages.isEmpty());
    }

    void savingReplacesAnExistingFileWithoutAQuestion() {
        GuiFixture f;
        const QString path = f.folder.filePath("old.txt");
        // The old file is far longer than the 3 bytes saved, so any old bytes left after "new"
        // would show in the comparison.
        WriteAll(path, QByteArray(10000, 'x'));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto permissions = QFile::permissions(path);
        f.editor().ReplaceText(u"new");
        QCOMPARE(Save(f, SaveEncoding::Utf8, "old.txt"), QByteArray("new"));
        QVERIFY(f.ui.messages.isEmpty() && f.ui.errors.isEmpty());
        // Its permissions stay; no temporary file is left beside it.
        QCOMPARE(QFile::permissions(path), permissions);
        // Only old.txt is in the folder afterwards, so whatever the save wrote beside it to
        // replace the file is gone.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList({"old.txt"}));
        // Through a symbolic link: the file it points to is replaced, the link stays.
        const QString link = f.folder.filePath("link.txt");
        QVERIFY(QFile::link(path, link));
        f.editor().ReplaceText(u"через ссылку");
        Save(f, SaveEncoding::Ansi, "link.txt");
        // The link itself must still be a link, and the bytes land in the file it points to.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(path), QByteArray("\xF7\xE5\xF0\xE5\xE7 \xF1\xF1\xFB\xEB\xEA\xF3"));
    }

    void saveDialogKeepsTheEncodingAndTheFolder() {
        GuiFixture f;
        const QString start = QDir::currentPath();
        QTemporaryDir elsewhere;
        // The callback moves the current folder while a dialog is open, so the checks below show
        // the window puts it back afterwards.
        f.ui.files.whileShown = [&] { QDir::setCurrent(elsewhere.path()); };
        f.window().Trigger("N24");  // cancelled, with UTF-8 selected
        f.ui.files.selectEncoding = SaveEncoding::Utf8;
        f.window().Trigger("N24");
        QCOMPARE(f.ui.files.shownEncoding, std::optional(SaveEncoding::Ansi));
        QCOMPARE(QDir::currentPath(), start);
        f.window().Trigger("ToolButton38");
        // Three save dialogs were shown: two through N24 and one through ToolButton38, which
        // starts from the encoding last chosen.
        QCOMPARE(f.ui.files.shownEncoding, std::optional(SaveEncoding::Utf8));  // remembered, also after a cancel
        QCOMPARE(f.ui.files.saveShown, 3);
        f.window().Trigger("ToolButton39");  // the open dialog, cancelled
        QCOMPARE(f.ui.files.openShown, 1);
        // The open dialog also leaves the process's current folder where it was.
        QCOMPARE(QDir::currentPath(), start);
    }

    void errorBoxesNameTheFileAndTheProblem() {
        GuiFixture f;
        f.editor().ReplaceText(u"kept");
        const QString missing = f.folder.filePath("missing.txt");
        f.ui.files.nextFile = missing;
        QVERIFY(f.Run("N23"));
        QDir(f.folder.path()).mkdir("folder");
        const QString folder = f.folder.filePath("folder");
        f.ui.files.nextFile = folder;
        // Opening a missing file and opening a folder each add an error box, and the editor text
        // stays.
        QVERIFY(f.Run("N23"));
        QCOMPARE(f.ui.errors, QStringList({QString("Cannot open file \"%1\". No such file or directory").arg(missing),
                                           QString("Cannot open file \"%1\". Is a directory").arg(folder)}));
        QCOMPARE(f.editor().Text(), std::u16string(u"kept"));

        // A folder nobody may write in (as the superuser: one the system refuses to create files in).
        QString unwritable = f.folder.filePath("readonly");
        QString problem = "Permission denied";
        // The superuser may write into a folder without write permission, so the test uses /proc,
        // where the system refuses new files anyway.
        if (geteuid() == 0) {
            unwritable = "/proc";
        } else {
            QDir(f.folder.path()).mkdir("readonly");
            QFile::setPermissions(unwritable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        f.ui.errors.clear();
        f.ui.files.nextFile = unwritable + "/out.txt";
        f.ui.files.selectEncoding = SaveEncoding::Ansi;
        QVERIFY(f.Run("N24"));
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY2(f.ui.errors[0].startsWith(QString("Cannot create file \"%1/out.txt\". ").arg(unwritable)),
                 qPrintable(f.ui.errors[0]));
        // The reason text is checked only for the ordinary user, since /proc refuses with a reason
        // of its own.
        if (geteuid() != 0) QVERIFY(f.ui.errors[0].endsWith(problem));
        f.ui.files.nextFile = unwritable + "/out.txt";
        f.ui.files.selectEncoding = SaveEncoding::Utf8;
        QVERIFY(f.Run("N24"));
        // A UTF-8 save that fails shows a fixed message in place of an error box, so the error
        // list still holds just the ANSI failure.
        QCOMPARE(f.ui.messages, QStringList({"Неудалось создать файл"}));
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(!QFile::exists(unwritable + "/out.txt"));
    }

    void aSaveThatFailsWhileWritingLeavesTheOldFile() {
        GuiFixture f;
        const QString path = f.folder.filePath("keep.txt");
        const QByteArray old = "the old content";
        WriteAll(path, old);
        // Files this process writes may not grow beyond 1000 bytes: the write fails half-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // 1000 bytes is below both saves: 5000 'ж' are 10000 bytes in UTF-8 and 5000 in code page
        // 1251.
        small.rlim_cur = 1000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        f.editor().ReplaceText(std::u16string(5000, u'ж'));
        Save(f, SaveEncoding::Utf8, "keep.txt");
        Save(f, SaveEncoding::Ansi, "keep.txt");
        // The limit is restored before any check, since a failing QCOMPARE returns at once and
        // would leave it in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(f.ui.messages, QStringList({"Неудалось создать файл"}));
        QCOMPARE(f.ui.errors, QStringList({QString("Cannot create file \"%1\". File too large").arg(path)}));
        // After both failed saves the file still holds its old content, and no other file is left
        // in the folder.
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList({"keep.txt"}));
    }

    void aSaveIntoAFifoOrADeviceIsRefusedAtOnce() {
        GuiFixture f;
        const QString fifo = f.folder.filePath("pipe");
        // With no reader, opening a FIFO to write would block, so the save has to refuse before it
        // opens the path.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);  // no reader: a write would wait
        const QString device = f.folder.filePath("device.txt");
        // A link to /dev/null with a text name checks that a device is refused even when it is
        // reached through a link.
        QVERIFY(QFile::link("/dev/null", device));
        f.editor().ReplaceText(u"text");
        for (const QString& path : {fifo, device}) {
            f.ui.errors.clear();
            f.ui.messages.clear();
            f.ui.files.nextFile = path;
            f.ui.files.selectEncoding = SaveEncoding::Ansi;
            QVERIFY(f.Run("N24"));
            QCOMPARE(f.ui.errors, QStringList{QString("Cannot create file \"%1\". Not a regular file").arg(path)});
            f.ui.files.nextFile = path;
            f.ui.files.selectEncoding = SaveEncoding::Utf8;
            QVERIFY(f.Run("N24"));
            QCOMPARE(f.ui.messages, QStringList{"Неудалось создать файл"});
        }
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        // The refused saves replaced neither the FIFO nor the link.
        QVERIFY(S_ISFIFO(info.st_mode));
        QVERIFY(QFileInfo(device).isSymLink());
        // Opening one is refused the same way, without waiting for a writer.
        f.ui.errors.clear();
        f.ui.files.nextFile = fifo;
        // Opening the FIFO to read would wait for a writer, so this shows the open is refused from
        // the file's type alone.
        QVERIFY(f.Run("N23"));
        QCOMPARE(f.ui.errors, QStringList{QString("Cannot open file \"%1\". Not a regular file").arg(fifo)});
        QCOMPARE(f.editor().Text(), std::u16string(u"text"));
    }

    void aHugeFileIsRefused() {
        GuiFixture f;
        const QString path = f.folder.filePath("huge.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Resizing without writing makes a 400,000,000-byte sparse file, so the refusal by
            // size is tested without filling the disk.
            QVERIFY(file.resize(400'000'000));  // sparse: takes no room
        }
        f.editor().ReplaceText(u"kept");
        f.ui.files.nextFile = path;
        QVERIFY(f.Run("N23"));
        QCOMPARE(f.ui.errors, QStringList({QString("Cannot open file \"%1\". File too large").arg(path)}));
        QCOMPARE(f.editor().Text(), std::u16string(u"kept"));
    }

    void countsFollowEditsOnly() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        f.editor().setFocus();
        // Before any edit the line count panel is empty.
        QCOMPARE(f.window().statusPanel(0)->text(), QString());
        QTest::keyClicks(&f.editor(), "x");
        QCOMPARE(f.window().statusPanel(0)->text(), QString(" всего строк: 1"));
        QCOMPARE(f.window().statusPanel(1)->text(), QString(" всего символов: 1"));
        // Neither clearing, nor a load, nor a command changes them.
        QVERIFY(f.Run("N31"));
        // N31 empties the editor but leaves the counts as they were.
        QCOMPARE(f.editor().Text(), std::u16string());
        QVERIFY(!f.editor().isUndoAvailable());  // the editor's own typing history is gone too
        Open(f, "a\r\nbb\r\nccc");
        QVERIFY(f.Run("ToolButton22"));
        // After a clear, a load and a command the panels still show the count from the single
        // typed "x".
        QCOMPARE(f.window().statusPanel(0)->text(), QString(" всего строк: 1"));
        QCOMPARE(f.window().statusPanel(1)->text(), QString(" всего символов: 1"));
        QTest::keyClick(&f.editor(), Qt::Key_End);
        QTest::keyClick(&f.editor(), Qt::Key_Return);
        // The load's 10 units and the new CR LF give 12 characters and 4 lines, so the count
        // includes both CR and LF.
        QCOMPARE(f.window().statusPanel(0)->text(), QString(" всего строк: 4"));
        QCOMPARE(f.window().statusPanel(1)->text(), QString(" всего символов: 12"));
    }

    void textSetThroughAccessibilityHoldsLines() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&f.editor());
        QVERIFY(access && access->editableTextInterface());
        access->editableTextInterface()->insertText(0, QString::fromUtf8("ab\r\ncd\ne\xD1\x84\rgh"));
        // The 12 characters inserted become 14 because the lone LF and the lone CR each become CR
        // LF; QTRY_COMPARE waits until the count shows up.
        QTRY_COMPARE(f.window().statusPanel(1)->text(), QString(" всего символов: 14"));
        QCOMPARE(f.window().statusPanel(0)->text(), QString(" всего строк: 4"));
        f.editor().Clear();
        access->editableTextInterface()->insertText(0, QString::fromUtf8("пере-\rнос"));
        // The lone CR after the hyphen became CR LF, and ToolButton27 then joins the split word.
        QVERIFY(f.Run("ToolButton27"));  // "удаление лишних переносов"
        QCOMPARE(f.editor().Text(), std::u16string(u"перенос"));
    }

    void highlightingFollowsItsControls() {
        GuiFixture f;
        Editor& editor = f.editor();
        editor.ReplaceText(u"SELECT name FROM t;");
        // The whole text is styled (end -1) before reading the style at position 1, which lies
        // inside the first word.
        auto styleOfFirstWord = [&] {
            editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
            return editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1UL);
        };
        // At start: on, HTML, no item marked.
        QCOMPARE(f.window().ImageIndex("ToolButton37"), 34);
        QVERIFY(qobject_cast<QsciLexerHTML*>(editor.lexer()));
        for (auto item : Highlighting::kItems) QVERIFY(!f.window().IsMarked(item));

        f.window().Trigger("ToolButton37");
        QCOMPARE(f.window().ImageIndex("ToolButton37"), 25);
        f.window().Trigger("mysql1");
        QVERIFY(f.window().IsMarked("mysql1"));
        QVERIFY(!f.window().IsMarked("htm1") && !f.window().IsMarked("N25") && !f.window().IsMarked("css1"));
        // Choosing a highlighter while highlighting is off marks the item but sets no lexer.
        QCOMPARE(editor.lexer(), nullptr);
        QCOMPARE(styleOfFirstWord(), 0L);  // uncoloured
        f.window().Trigger("ToolButton37");
        QCOMPARE(f.window().ImageIndex("ToolButton37"), 34);
        QVERIFY(qobject_cast<QsciLexerSQL*>(editor.lexer()));
        QCOMPARE(styleOfFirstWord(), long{QsciLexerSQL::Keyword});
        f.window().Trigger("N25");
        QVERIFY(f.window().IsMarked("N25") && !f.window().IsMarked("mysql1"));
        // N25 selects the lexer whose name is "phpscript".
        QCOMPARE(QString(editor.lexer()->lexer()), QString("phpscript"));

        // Loaded settings have the full effect: image and highlighters, mark and highlighter.
        WindowSettings& settings = f.window().settings();
        // Assigning a setting takes effect at once, as the menu does: the button image and the
        // lexer change together.
        QVERIFY(settings.Assign(Setting::HighlightingEnabled, u"0"));
        QCOMPARE(f.window().ImageIndex("ToolButton37"), 25);
        QCOMPARE(editor.lexer(), nullptr);
        QVERIFY(settings.Assign(Setting::HighlighterChoice, u"2"));
        QVERIFY(f.window().IsMarked("css1"));
        // With highlighting off, a highlighter choice only marks its item.
        QCOMPARE(editor.lexer(), nullptr);
        QVERIFY(settings.Assign(Setting::HighlightingEnabled, u"1"));
        QVERIFY(qobject_cast<QsciLexerCSS*>(editor.lexer()));
        QCOMPARE(settings.Value(Setting::HighlighterChoice), std::u16string(u"2"));
        // "0" unmarks every item; the highlighter in use stays.
        QVERIFY(settings.Assign(Setting::HighlighterChoice, u"0"));
        QVERIFY(qobject_cast<QsciLexerCSS*>(editor.lexer()));
        // The editor keeps its font whatever the highlighter.
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 10L);
    }

    // A large file is read and converted away from the window's thread: the window goes on handling
    // events meanwhile, with the editor and the text commands locked; saving it back does the same.
    void largeFilesOpenAndSaveWithTheWindowAnswering() {
        GuiFixture f;
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        // Lone LF breaks: every byte goes through the conversion to the editor's CR LF.
        const QByteArray line = "<p>" + kPrivetUtf8 + " line of a large file</p>\n";
        // Each line is 41 bytes, so the file holds 41,000,000 bytes, each of which passes through
        // the conversion of breaks.
        const int lineCount = 1'000'000;
        WriteAll(f.folder.filePath("large.htm"), line.repeated(lineCount));
        int ticks = 0;
        bool lockedMeanwhile = true;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            ++ticks;
            // The flag stays true only if every tick saw the editor read-only, the pipeline busy
            // and the text command disabled.
            lockedMeanwhile = lockedMeanwhile && f.editor().isReadOnly() && f.window().pipeline().Busy() &&
                              !f.window().action("ToolButton22")->isEnabled();
        });
        // The timer stops when the pipeline goes idle, so ticks are counted only while the file is
        // loading or saving.
        QObject::connect(&f.window().pipeline(), &CommandPipeline::Idle, &ticker, &QTimer::stop);
        ticker.start(0);
        f.ui.files.nextFile = f.folder.filePath("large.htm");
        QVERIFY(f.Run("N23"));
        const int ticksWhileOpening = ticks;
        // At least one tick while opening shows the window's event loop ran during the load.
        QVERIFY(ticksWhileOpening > 0);
        f.ui.files.nextFile = f.folder.filePath("saved.htm");
        f.ui.files.selectEncoding = SaveEncoding::Utf8;
        ticker.start(0);
        QVERIFY(f.Run("N24"));
        ticker.stop();
        QVERIFY(ticks > ticksWhileOpening);
        QVERIFY(lockedMeanwhile);
        QVERIFY(f.ui.errors.isEmpty());
        // The final LF leaves an empty last line, giving 1,000,001 lines.
        QCOMPARE(f.editor().LineCount(), size_t{lineCount + 1});
        QVERIFY(!f.editor().isReadOnly());
        QVERIFY(f.window().action("ToolButton22")->isEnabled());
        QByteArray expected = line;
        expected.replace("\n", "\r\n");
        // Every LF is saved as CR LF, so the saved file is 42,000,000 bytes.
        QCOMPARE(ReadAll(f.folder.filePath("saved.htm")), expected.repeated(lineCount));
    }

    void droppedAndNamedFilesOpen() {
        GuiFixture f;
        f.window().show();
        const QString path = f.folder.filePath("dropped.htm");
        WriteAll(path, "<p>" + kPrivetUtf8 + "</p>\n");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* target = f.editor().viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The drag has to be accepted on entering the viewport, or the drop that follows would not
        // be delivered.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The drop starts the open through the pipeline; waiting for Busy first keeps WaitIdle
        // from returning before it begins.
        QTRY_VERIFY(f.window().pipeline().Busy());
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"<p>привет</p>\r\n"));

        // A name passed in directly takes the same path as a dialog choice, so a missing file
        // gives the same error box.
        OpenDocumentFile(f.window(), f.folder.filePath("nothing.txt"));
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(f.ui.errors[0].startsWith("Cannot open file"));
        WriteAll(path, "named");
        OpenDocumentFile(f.window(), path);
        QVERIFY(f.WaitIdle());
        QCOMPARE(f.editor().Text(), std::u16string(u"named"));
    }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
