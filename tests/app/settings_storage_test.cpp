// The settings files through the real windows: loading at the first show, writing at close, first
// start, and closing when the files cannot be written.
#include "app/settings/settings_storage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <map>

#include "app/settings/function_settings_window.h"
#include "app/support/gui_fixture.h"
#include "core/encoding.h"
#include "settings/settings_files.h"
#include "settings/settings_table.h"

namespace vernalith::testing {
namespace {

// Creates the folder if needed and writes the bytes exactly as given, replacing any old content.
// QVERIFY returns from this void helper when the open fails, so the failure is recorded and
// nothing is written.
void Put(const QString& folder, const char* name, const std::string& bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// the same in the checks below.
QByteArray Get(const QString& folder, const char* name) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes all three list files so that loading gets past them to the two ini files; options3.txt is
// present but empty.
void PutLists(const QString& folder) {
    Put(folder, "options1.txt", "one\r\n");
    Put(folder, "options2.txt", "a,b\r\n");
    Put(folder, "options3.txt", "");
}

// The tests read this before show and again after show; when the two match, loading never rebuilt
// the hint.
QString TagHint(GuiFixture& f) { return f.window().action("ToolButton16")->toolTip(); }

// Checks visibility relative to the main window, so the result depends on the bar's own state and
// not on whether the window is on screen yet.
bool Shown(GuiFixture& f, const char* bar) { return f.window().toolBar(bar)->isVisibleTo(&f.window()); }

}  // namespace

// Each slot builds its own GuiFixture, so every case starts from fresh windows and its own
// settings folder.
class SettingsStorageTest : public QObject {
    Q_OBJECT

private slots:
    // With no folder, showing the window creates it and writes all five files with defaults, and
    // nothing is reported as an error.
    void firstStartWritesTheDefaultsAndLoadsWithoutError() {
        GuiFixture f;
        QVERIFY(!QDir(f.SettingsFolder()).exists());
        f.window().show();
        QCOMPARE(f.ui.errors, QStringList());
        for (const char* name : {"options1.txt", "options2.txt", "options3.txt", "options.ini", "options2.ini"}) {
            QVERIFY2(QFile::exists(QDir(f.SettingsFolder()).filePath(name)), name);
        }
        QCOMPARE(Get(f.SettingsFolder(), "options1.txt"), QByteArray("Memo1\r\n"));
        QCOMPARE(Get(f.SettingsFolder(), "options.ini").size(), 28);
        // The full default file is 4864 bytes; the short-file test below writes one byte less than
        // this.
        QCOMPARE(Get(f.SettingsFolder(), "options2.ini").size(), 4864);
        QVERIFY(TagHint(f).contains(QStringLiteral("<h2></h2> - F5")));
    }

    // The folder exists but holds no files, so loading reports the first list file and stops. The
    // tool bar state, the tag hint and the lists keep their design values.
    void existingEmptyFolderReportsTheFirstListFileAndKeepsTheDefaults() {
        GuiFixture f;
        QVERIFY(QDir().mkpath(f.SettingsFolder()));
        const QString designHint = TagHint(f);
        f.window().show();
        const QString path = QDir(f.SettingsFolder()).filePath(QStringLiteral("options1.txt"));
        QCOMPARE(f.ui.errors,
                 QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path)});
        QCOMPARE(f.window().settings().Value(Setting::RemoveList), u"Memo1");
        QCOMPARE(f.window().settings().Value(Setting::HighlightingEnabled), u"1");
        QVERIFY(!Shown(f, "ToolBar6"));
        QCOMPARE(TagHint(f), designHint);  // not rebuilt

        // Closing writes all five files; the next start loads them without an error.
        QVERIFY(f.window().close());
        QCOMPARE(Get(f.SettingsFolder(), "options1.txt"), QByteArray("Memo1\r\n"));
        // A second set of windows on the same folder. The errors are cleared first, so only the
        // errors of the second load are counted.
        auto again = CreateApplicationWindows(f.ui, f.random, f.SettingsFolder());
        f.ui.errors.clear();
        again->mainWindow->show();
        QCOMPARE(f.ui.errors, QStringList());
    }

    // Only options1.txt exists, written as UTF-8 with a byte order mark. Its text loads, loading
    // stops at options2.txt, and the replace list stays empty.
    void missingReplaceListFileLeavesThatListEmpty() {
        GuiFixture f;
        Put(f.SettingsFolder(), "options1.txt", "\xEF\xBB\xBF\xD1\x91\xD0\xB6\r\n");  // UTF-8 with a mark
        f.window().show();
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(f.ui.errors[0].endsWith(QStringLiteral("options2.txt\". No such file or directory")));
        QCOMPARE(f.window().settings().Value(Setting::RemoveList), u"ёж\r\n");
        QCOMPARE(f.window().settings().Value(Setting::ReplaceList), u"");
        QVERIFY(f.window().close());
        QCOMPARE(Get(f.SettingsFolder(), "options1.txt"), QByteArray("\xb8\xe6\r\n"));  // back in the code page
    }

    // The seven records traced against the checks: 1, 0, 1 show ToolBar6, hide ToolBar7 and show
    // ToolBar8. The fourth record, 0, leaves N33 unmarked. The fifth, 3, marks only H31. The
    // sixth, 1, gives ToolButton37 image 34. The seventh, 2, marks css1.
    void optionsIniRecordsSetTheToolBarsMarksAndHighlighting() {
        GuiFixture f;
        PutLists(f.SettingsFolder());
        Put(f.SettingsFolder(), "options.ini", EncodeIntegerRecords({1, 0, 1, 0, 3, 1, 2}));
        const QString designHint = TagHint(f);
        f.window().show();
        QCOMPARE(f.ui.errors, QStringList());  // a missing options2.ini stops silently
        MainWindow& w = f.window();
        QVERIFY(Shown(f, "ToolBar6"));
        QVERIFY(!Shown(f, "ToolBar7"));
        QVERIFY(Shown(f, "ToolBar8"));
        QCOMPARE(w.ImageIndex("ToolButton15"), 7);
        QCOMPARE(w.ImageIndex("ToolButton53"), 36);
        QVERIFY(!w.IsMarked("N33"));
        QVERIFY(w.IsMarked("H31"));
        QVERIFY(!w.IsMarked("H21") && !w.IsMarked("H41"));
        QCOMPARE(w.ImageIndex("ToolButton37"), 34);
        QVERIFY(w.IsMarked("css1"));
        QVERIFY(!w.IsMarked("N25"));
        QCOMPARE(TagHint(f), designHint);
        QCOMPARE(w.settings().Value(Setting::RemoveList), u"one\r\n");
    }

    // With values such as 7, -1, 2, 9 and 6 in these places, all three bars stay hidden and no
    // heading level or listed item is marked.
    void outOfRangeRecordsSelectTheOtherValueEffect() {
        GuiFixture f;
        PutLists(f.SettingsFolder());
        Put(f.SettingsFolder(), "options.ini", EncodeIntegerRecords({7, -1, 2, 9, 6, 0, 5}));
        f.window().show();
        MainWindow& w = f.window();
        QVERIFY(!Shown(f, "ToolBar6") && !Shown(f, "ToolBar7") && !Shown(f, "ToolBar8"));
        QVERIFY(!w.IsMarked("N33"));
        for (const char* item : {"H1", "H21", "H31", "H41", "H51", "N25", "css1", "htm1", "mysql1"}) {
            QVERIFY2(!w.IsMarked(item), item);
        }
        QCOMPARE(w.ImageIndex("ToolButton37"), 25);  // record 6 = 0 turns highlighting off
    }

    // options2.ini is cut one byte short of the 4864 of a full file. texts[17] still loads, but
    // texts[18] is cut, so FootnoteEnd keeps its default ")". One error is reported, and the hint
    // is not rebuilt.
    void shortOptions2IniLoadsTheWholeRecordsAndReports() {
        GuiFixture f;
        PutLists(f.SettingsFolder());
        Put(f.SettingsFolder(), "options.ini", EncodeIntegerRecords({0, 0, 0, 0, 0, 1, 0}));
        std::vector<std::u16string> texts(kOptions2IniRecords, u"x");
        texts[17] = u"[сн";
        texts[18] = u"]";
        Put(f.SettingsFolder(), "options2.ini", EncodeTextRecords(texts).substr(0, 4863));
        const QString designHint = TagHint(f);
        f.window().show();
        QCOMPARE(f.ui.errors, QStringList{QStringLiteral("Read beyond end of file")});
        QCOMPARE(f.window().settings().Value(Setting::FootnoteStart), u"[сн");
        QCOMPARE(f.window().settings().Value(Setting::FootnoteEnd), u")");
        QCOMPARE(TagHint(f), designHint);
    }

    // Every change here is written at close, and a fresh set of windows on the same folder must
    // show it again.
    void changesComeBackAfterARestart() {
        GuiFixture f;
        QVERIFY(f.ShowActive());
        MainWindow& w = f.window();
        // A field typed into, a menu mark, a tool bar, a heading level and a list with a character
        // the code page lacks.
        auto* prefix = f.windows->functionSettings->findChild<QLineEdit*>("LinePrefix");
        QTest::keyClicks(prefix, "- ");
        w.action("N33")->trigger();
        w.action("ToolButton21")->trigger();
        w.settings().Assign(Setting::HeadingLevel, u"5");
        w.settings().Assign(Setting::ReplaceList, u"α,альфа\r\n");
        QVERIFY(w.close());
        QCOMPARE(f.ui.errors, QStringList());
        // Against the defaults, the second record turns to 1 from ToolButton21 and the fourth from
        // N33. The fifth holds the heading level, 5.
        QCOMPARE(DecodeIntegerRecords(Get(f.SettingsFolder(), "options.ini").toStdString()),
                 (std::vector<int32_t>{0, 1, 0, 1, 5, 1, 0}));

        // Building new windows and showing them loads the files just written; the replace list
        // must come back with the character the code page lacks.
        auto again = CreateApplicationWindows(f.ui, f.random, f.SettingsFolder());
        MainWindow& w2 = *again->mainWindow;
        w2.show();
        QCOMPARE(f.ui.errors, QStringList());
        QCOMPARE(again->functionSettings->findChild<QLineEdit*>("LinePrefix")->text(), QStringLiteral("- "));
        QVERIFY(w2.IsMarked("N33"));
        QVERIFY(w2.toolBar("ToolBar7")->isVisibleTo(&w2));
        QCOMPARE(w2.ImageIndex("ToolButton21"), 12);
        QVERIFY(w2.IsMarked("H51"));
        QCOMPARE(w2.settings().Value(Setting::ReplaceList), u"α,альфа\r\n");
    }

    // Files the loading never reached must keep their custom content, unless one of their settings
    // changes during the run.
    void filesLoadingNeverReachedAreNotReplacedByDefaults() {
        GuiFixture f;
        const QString folder = f.SettingsFolder();
        QVERIFY(QDir().mkpath(folder));
        SettingValues custom;
        custom.Set(Setting::ReplaceList, u"а,б");
        custom.Set(Setting::ToolBar7Shown, u"1");
        custom.Set(Setting::ReplaceSeparator, u";");
        custom.Set(Setting::LineSuffix, u"!");
        // Writes all five files from custom values, so each later file differs from what defaults
        // would give; the test expects a false result from this call.
        QVERIFY(!SaveSettingsFolder(QFile::encodeName(folder).toStdString(), custom));
        const char* const later[] = {"options2.txt", "options3.txt", "options.ini", "options2.ini"};
        std::map<std::string, QByteArray> before;
        // Snapshot of the later files, compared byte for byte after each close.
        for (const char* name : later) before[name] = Get(folder, name);
        QVERIFY(QFile::remove(QDir(folder).filePath("options1.txt")));

        // Loading stops at the missing file; closing writes it and leaves the files after it alone.
        f.window().show();
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(f.window().close());
        QCOMPARE(Get(folder, "options1.txt"), QByteArray("Memo1\r\n"));
        for (const char* name : later) QVERIFY2(Get(folder, name) == before[name], name);

        // Once a setting of such a file is changed during the run, that file is written.
        QVERIFY(QFile::remove(QDir(folder).filePath("options1.txt")));
        // The same missing file makes the second run stop loading at options1.txt too. Only
        // LineSuffix is changed here.
        auto again = CreateApplicationWindows(f.ui, f.random, folder);
        again->mainWindow->show();
        again->mainWindow->settings().Assign(Setting::LineSuffix, u"?");
        QVERIFY(again->mainWindow->close());
        // Record 16 of options2.ini holds LineSuffix, so the new "?" appears there. The other
        // later files keep their snapshot content.
        QCOMPARE(DecodeTextRecords(Get(folder, "options2.ini").toStdString())[16], u"?");
        for (const char* name : {"options2.txt", "options3.txt", "options.ini"}) {
            QVERIFY2(Get(folder, name) == before[name], name);
        }
    }

    // A directory named options1.txt makes the first write fail when the window closes.
    void anUnwritableFolderKeepsTheWindowOpenOnceOnly() {
        GuiFixture f;
        f.window().show();
        const QString folder = f.SettingsFolder();
        const QByteArray before = Get(folder, "options2.txt");
        // options1.txt cannot be written when a folder stands in its place.
        QVERIFY(QFile::remove(QDir(folder).filePath("options1.txt")));
        QVERIFY(QDir(folder).mkdir("options1.txt"));
        f.window().settings().Assign(Setting::ReplaceList, u"new\r\n");

        // The first close is refused and reports the failure. Writing stops there, so options2.txt
        // keeps the bytes it had after show.
        QVERIFY(!f.window().close());
        QVERIFY(f.window().isVisible());
        const QString path = QDir(folder).filePath(QStringLiteral("options1.txt"));
        QCOMPARE(f.ui.errors, QStringList{QStringLiteral("Cannot create file \"%1\". Is a directory").arg(path)});
        QCOMPARE(Get(folder, "options2.txt"), before);  // the files after it are not written

        // A second close right after a refused one goes through and reports the failure again,
        // which brings the count to two.
        QVERIFY(f.window().close());  // the second close in a row ends the program
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.ui.errors.size(), 2);
    }

    void defaultFolderFollowsTheConfigurationHome() {
        QTemporaryDir home;
        // qgetenv gives a null array when the variable is unset, which is how the end of the test
        // tells "unset" apart from "set but empty" when restoring it.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        QCOMPARE(DefaultSettingsFolder(), home.filePath(QStringLiteral("vernalith")));
        if (previous.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", previous);
        }
    }
};

}  // namespace vernalith::testing

// The Q_OBJECT class sits in this .cpp, so the moc output for it is included here; QTEST_MAIN
// creates the application and runs every private slot in order.
QTEST_MAIN(vernalith::testing::SettingsStorageTest)
#include "settings_storage_test.moc"
