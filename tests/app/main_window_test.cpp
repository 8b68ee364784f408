// The main window as the user meets it: the command map's controls in their places, tool bars and
// their toggles, drop-down menus, the progress panel's position, the secondary windows.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/automatic/list_editor_window.h"
#include "app/command_map.h"
#include "app/custom_tag_window.h"
#include "app/progress_panel.h"
#include "app/settings/function_settings_window.h"
#include "app/settings/tag_hotkey_window.h"
#include "app/support/gui_fixture.h"
#include "app/text_info_window.h"

using namespace vernalith;
using vernalith::testing::GuiFixture;
using vernalith::testing::Q;

namespace {

// The tool bars' contents as the user sees them: control names in order, "|" for a separator.
QStringList Layout(QToolBar* bar) {
    // Each entry is the action's object name, or "|" for a separator, so the comparisons below
    // check where the separators fall as well as which controls there are and in what order.
    QStringList items;
    for (QAction* a : bar->actions()) items << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return items;
}

// Works like Layout but reads each action's visible text, ampersand included, instead of its
// object name, so menus are compared by the words the user reads.
QStringList MenuTexts(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return items;
}

}  // namespace

// Each private slot is a separate Qt Test case, run in the order declared; initTestCase runs once
// before all of them.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first case, so every window a fixture builds starts from the application as
    // ConfigureApplication leaves it.
    void initTestCase() { ConfigureApplication(*qApp); }

    void toolBarsHoldEveryButtonInOrder() {
        // Each case builds its own local fixture, which is destroyed when the slot returns, so no
        // window state carries over from one case to the next.
        GuiFixture f;
        // The whole list is compared, so an added, missing or moved button or separator fails the
        // case.
        QCOMPARE(Layout(f.window().toolBar("ToolBar4")),
                 QStringList({"ToolButton39", "ToolButton38", "|", "ToolButton15", "ToolButton21", "ToolButton53", "|",
                              "ToolButton36", "ToolButton17", "ToolButton37", "|", "ToolButton34", "|", "ToolButton40",
                              "ToolButton45", "|", "ToolButton50"}));
        QCOMPARE(Layout(f.window().toolBar("ToolBar6")),
                 QStringList({"ToolButton46", "ToolButton18", "ToolButton16", "ToolButton19", "ToolButton35", "|",
                              "ToolButton48"}));
        QCOMPARE(Layout(f.window().toolBar("ToolBar7")),
                 QStringList({"ToolButton22", "ToolButton29", "ToolButton28", "ToolButton63", "ToolButton33",
                              "ToolButton26", "ToolButton27", "|", "ToolButton30", "ToolButton62", "ToolButton31",
                              "ToolButton32", "|", "ToolButton60"}));
        // This bar holds exactly one control and no separator.
        QCOMPARE(Layout(f.window().toolBar("ToolBar8")), QStringList({"ToolButton57"}));
    }

    void everyControlHasItsExactTextAndADistinctIcon() {
        GuiFixture f;
        const QStringList hints = {
            "ToolButton22=удаление лишних пробелов",
            "ToolButton33=удаление пустых строк",
            "ToolButton29=удаление повторяющихся знаков препинания и знаков препинания вначале строк",
            "ToolButton53=функции для работы с дорвеями и ключевиками, прочие функции",
            "ToolButton18=простановка <p> (так же можно проставить тег только в выделенном промежутке текста)",
            "ToolButton16=вставка тегов, выделите нужный фрагмент текста и нажмите соответствующий хоткей",
            "ToolButton19=подсчет количества статей по тегу <Hx>, подсчет тегов",
            "ToolButton57=удалить дубликаты строк (чувствительно к регистру)",
            "ToolButton50=отменить - F4",
            "ToolButton37=подсветка синтаксиса включить/отключить",
            "ToolButton40=проверить обновления на сайте программы",
            "ToolButton45=обсудить на форуме, предложить новые функции",
            "ToolButton46=проставить заголовки - F9",
        };
        // Each entry is split at its first '='; section('=', 1) takes everything after it, so
        // "ToolButton50=отменить - F4" gives the control "ToolButton50" and the tooltip "отменить
        // - F4".
        for (const QString& pair : hints) {
            const QString control = pair.section('=', 0, 0);
            QToolButton* button = f.window().toolButton(control.toStdString());
            // Fails with the control's name when the lookup finds nothing, before the null button
            // would be used on the next line.
            QVERIFY2(button, qPrintable(control));
            QCOMPARE(button->toolTip(), pair.section('=', 1));
        }
        QSet<qint64> icons;
        int buttons = 0;
        // Every command in the map must have an action with exactly its text; commands with an
        // empty icon field are counted out of the icon checks that follow.
        for (const CommandSpec& command : CommandMap()) {
            QAction* a = f.window().action(command.control);
            QVERIFY2(a, command.control.data());
            QCOMPARE(a->text(), Q(command.text));
            if (command.icon.empty()) continue;
            ++buttons;
            // The icon must exist and render at the tool bars' 16 x 16 in both normal and disabled
            // mode, because a disabled button still has to show a picture.
            QVERIFY2(!a->icon().isNull(), command.control.data());
            QVERIFY2(!a->icon().pixmap(16, 16).isNull(), command.control.data());
            QVERIFY2(!a->icon().pixmap(16, 16, QIcon::Disabled).isNull(), command.control.data());
            icons.insert(a->icon().pixmap(16, 16).toImage().cacheKey() ^ qHash(a->icon().name()));
        }
        // Distinctness is judged by icon name: a name two buttons share is stored once, so for
        // example three buttons with two names give a set of 2 against a count of 3.
        QSet<QString> names;
        for (const CommandSpec& command : CommandMap()) {
            if (!command.icon.empty()) names.insert(f.window().action(command.control)->icon().name());
        }
        QCOMPARE(names.size(), buttons);  // every button a picture of its own
    }

    void menusAndDropDowns() {
        GuiFixture f;
        // Exactly two top-level menus; the "&" in each text marks the mnemonic letter.
        const QList<QAction*> top = f.window().menuBar()->actions();
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0]->text(), QStringLiteral("&Файл"));
        QCOMPARE(top[1]->text(), QStringLiteral("&Справка"));
        QCOMPARE(MenuTexts(top[0]->menu()), QStringList({"открыть как...", "сохранить как...", "|", "выход"}));
        QCOMPARE(MenuTexts(top[1]->menu()), QStringList({"о программе"}));
        QCOMPARE(MenuTexts(f.window().dropDownMenu("ToolButton46")),
                 QStringList({"h1", "h2", "h3", "h4", "h5", "|", "дублировать заголовок"}));
        QCOMPARE(MenuTexts(f.window().dropDownMenu("ToolButton37")),
                 QStringList({"подсветка синтаксиса php", "подсветка синтаксиса css", "подсветка синтаксиса htm",
                              "подсветка синтаксиса sql", "|", "закрыть меню"}));
        // These six split buttons share one three-entry menu. MenuButtonPopup makes a click on the
        // face run the command, while the arrow opens the menu.
        for (const char* button :
             {"ToolButton36", "ToolButton35", "ToolButton28", "ToolButton63", "ToolButton30", "ToolButton62"}) {
            QCOMPARE(MenuTexts(f.window().dropDownMenu(button)), QStringList({"параметры", "|", "закрыть меню"}));
            QCOMPARE(f.window().toolButton(button)->popupMode(), QToolButton::MenuButtonPopup);
        }
        QCOMPARE(MenuTexts(f.window().dropDownMenu("ToolButton19")),
                 QStringList({"ввести свой тег", "|", "закрыть меню"}));
        // With Qt::CustomContextMenu the button emits customContextMenuRequested instead of
        // showing Qt's default context menu.
        QCOMPARE(f.window().toolButton("ToolButton63")->contextMenuPolicy(), Qt::CustomContextMenu);
        // dropDownMenu is looked up by the name "richedit1" as well, not only by tool button
        // names.
        QCOMPARE(MenuTexts(f.window().dropDownMenu("richedit1")),
                 QStringList({"вырезать", "копировать", "вставить", "|", "выделить все", "очистить поле"}));
        // These shortcuts match the tooltips checked earlier, "отменить - F4" and "проставить
        // заголовки - F9".
        QCOMPARE(f.window().action("Action6")->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(f.window().action("Action5")->shortcut(), QKeySequence(Qt::Key_F9));
    }

    void startStateAndLayout() {
        GuiFixture f;
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Vernalith"));
        QCOMPARE(f.window().minimumSize(), QSize(600, 497));
        auto* pages = f.window().findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->tabText(0), QStringLiteral("&Обработка вручную"));
        // The window is shown before any visibility check, because Qt reports a widget that has
        // never been shown as not visible even when it was never hidden.
        f.window().show();
        QVERIFY(f.window().toolBar("ToolBar4")->isVisible());
        // At start only ToolBar4 is visible; the other three bars wait for their toggles.
        for (const char* bar : {"ToolBar6", "ToolBar7", "ToolBar8"}) QVERIFY(!f.window().toolBar(bar)->isVisible());
        QVERIFY(!f.window().action("ToolButton50")->isEnabled());
        QCOMPARE(f.window().toolBar("ToolBar4")->height(), 25);
        QCOMPARE(f.window().toolBar("ToolBar4")->iconSize(), QSize(16, 16));
        QCOMPARE(f.window().statusPanel(0)->width(), 177);
        QCOMPARE(f.window().statusPanel(1)->width(), 177);
        // The first two panels have a fixed width; the third only has a lower bound, since it
        // takes what is left of the width.
        QVERIFY(f.window().statusPanel(2)->width() >= 50);
        for (int i = 0; i < 3; ++i) QVERIFY(f.window().statusPanel(i)->text().isEmpty());
        ProgressPanel* panel = f.window().progressPanel();
        // The progress panel stays hidden after the window is shown; only a running command brings
        // it up.
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->size(), QSize(279, 77));
        QCOMPARE(panel->caption()->text(), QStringLiteral("статус"));
        // Both gauges start 8 pixels in and are 265 wide; gauge2 lies above gauge1 (y 8 against
        // 32).
        QCOMPARE(panel->gauge2()->geometry(), QRect(8, 8, 265, 18));
        QCOMPARE(panel->gauge1()->geometry(), QRect(8, 32, 265, 17));
        QCOMPARE(panel->stopButton()->text(), QStringLiteral("остановить"));
        QVERIFY(!panel->stopButton()->isVisible());
        QCOMPARE(f.window().ImageIndex("ToolButton37"), 34);
    }

    void progressPanelStaysCentred() {
        // The rule is checked as a pure function first. One pixel more in each dimension moves the
        // panel one pixel in each, as 1000 x 700 giving (360, 284) and 1001 x 701 giving (361,
        // 285) show.
        QCOMPARE(ProgressPanelPosition(1000, 700), QPoint(360, 284));
        QCOMPARE(ProgressPanelPosition(1001, 701), QPoint(361, 285));
        QCOMPARE(ProgressPanelPosition(600, 497), QPoint(160, 183));
        GuiFixture f;
        f.window().show();
        // The rule takes the outer size: size the client so that the frame is 1000 x 700.
        const QSize frame = f.window().frameGeometry().size() - f.window().size();
        f.window().resize(QSize(1000, 700) - frame);
        // QTRY_COMPARE waits because a resize reaches the window asynchronously.
        QTRY_COMPARE(f.window().frameGeometry().size(), QSize(1000, 700));
        QCOMPARE(f.window().progressPanel()->pos(), QPoint(360, 284));
        f.window().resize(QSize(801, 600) - frame);
        // The second size is checked against the function itself, so the live panel follows the
        // same rule on every resize, not only the first one.
        QTRY_COMPARE(f.window().progressPanel()->pos(), ProgressPanelPosition(801, 600));
    }

    void toolBarTogglesSwitchBarAndImage() {
        GuiFixture f;
        f.window().show();
        // Each row pairs a toggle button with its bar and the image index the button shows while
        // that bar is hidden and while it is shown.
        struct {
            const char* button;
            const char* bar;
            int hidden, shown;
        } toggles[] = {{"ToolButton15", "ToolBar6", 6, 7},
                       {"ToolButton21", "ToolBar7", 11, 12},
                       {"ToolButton53", "ToolBar8", 35, 36}};
        for (const auto& t : toggles) {
            QCOMPARE(f.window().ImageIndex(t.button), t.hidden);
            const QString hiddenIcon = f.window().action(t.button)->icon().name();
            // The first trigger shows the bar and switches the image. The second puts both back,
            // so each row ends in the start state the next row expects.
            f.window().action(t.button)->trigger();
            QVERIFY(f.window().toolBar(t.bar)->isVisible());
            QCOMPARE(f.window().ImageIndex(t.button), t.shown);
            QVERIFY(f.window().action(t.button)->icon().name() != hiddenIcon);
            f.window().action(t.button)->trigger();
            QVERIFY(!f.window().toolBar(t.bar)->isVisible());
            QCOMPARE(f.window().ImageIndex(t.button), t.hidden);
        }
    }

    void aboutLinksAndExit() {
        GuiFixture f;
        f.window().show();
        // The fixture's ui lists record what the window reports: the About item adds exactly one
        // message, and the two link buttons must add two different URLs.
        f.window().action("N9")->trigger();
        QCOMPARE(f.ui.messages, QStringList({"Vernalith ver 3.05 beta"}));
        f.window().action("ToolButton40")->trigger();
        f.window().action("ToolButton45")->trigger();
        QCOMPARE(f.ui.urls.size(), 2);
        QVERIFY(f.ui.urls[0] != f.ui.urls[1]);
        // The exit item hides the window.
        f.window().action("N2")->trigger();
        QVERIFY(!f.window().isVisible());
    }

    void secondaryWindowsExistFromStartUp() {
        GuiFixture f;
        struct {
            QDialog* window;
            const char* name;
            const char* caption;
            QSize size;
        } windows[] = {
            {f.windows->tagHotkeys, "TForm3", " Настройка", {316, 177}},
            {f.windows->textInfo, "TForm4", " Информация о тексте", {431, 142}},
            {f.windows->customTag, "TForm5", " Подсчет своего тега", {233, 67}},
            {f.windows->functionSettings, "TForm6", " Настройка функций", {336, 304}},
            {f.windows->listEditor, "TForm7", " Автоматическая обработка текста", {428, 359}},
        };
        // Holds the dialog checked in the previous row, so the start-up order can be compared pair
        // by pair.
        QObject* previous = nullptr;
        for (const auto& w : windows) {
            QVERIFY(w.window);
            QCOMPARE(w.window->objectName(), QString(w.name));
            QCOMPARE(w.window->windowTitle(), QString::fromUtf8(w.caption));
            // The least client size; the function settings are wider, so that all their tabs show.
            QVERIFY(w.window->width() >= w.size.width());
            // Only the function settings window is allowed to be wider than its listed width;
            // every dialog's height must match exactly.
            if (w.window != f.windows->functionSettings) QCOMPARE(w.window->width(), w.size.width());
            QCOMPARE(w.window->height(), w.size.height());
            // Every dialog exists from start-up as a modal tool window that stays hidden until it
            // is called for.
            QVERIFY(w.window->isModal());
            QVERIFY(w.window->windowFlags() & Qt::Tool);
            QVERIFY(!w.window->isVisible());
            // Created in start-up order: each after the one before it among the main window's children.
            const QObjectList children = f.window().children();
            if (previous) QVERIFY(children.indexOf(previous) < children.indexOf(w.window));
            previous = w.window;
        }
    }
};

// Generates main(), which creates the application object and runs every slot of the class; the moc
// include below is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
