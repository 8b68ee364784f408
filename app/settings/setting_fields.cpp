/*
 * For each row of the settings table, finds the window holding the setting's field by object name
 * (the main window itself or one of `windows`) and binds a getter and setter for the field's kind
 * into the main window's WindowSettings. It then assigns the setting's default through that
 * binding. A setting whose window or field is not found is logged and skipped. Values pass as
 * UTF-16 text: flags as "1" or "0", a choice as its 1-based index, a list as joined lines. The
 * bindings hold widget pointers and a reference to the main window taken at binding time.
 */
#include "app/settings/setting_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QtGlobal>
#include <string>
#include <vector>

#include "app/command_map.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/settings/memo_field.h"
#include "core/line_list.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

// Table names are 8-bit views, so every comparison with a widget's objectName goes through this
// conversion.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Logs the setting, field and window names; Q_ASSERT_X stops only debug builds, so a release build
// carries on with the setting unbound.
void ReportMissing(const SettingInfo& info) {
    qCritical("setting %.*s: no field %.*s in %.*s", int(info.name.size()), info.name.data(),
              int(info.field.object.size()), info.field.object.data(), int(info.field.window.size()),
              info.field.window.data());
    Q_ASSERT_X(false, "BindSettingFields", "a setting names a field that does not exist");
}

std::u16string Flag(bool on) { return on ? u"1" : u"0"; }

// "1" to "n" for the marked choice (the last one when several are), "0" when none is.
std::u16string MarkedChoice(const MainWindow& main, std::span<const std::string_view> choices) {
    // Starts at "0" so that no mark gives "0"; the loop never breaks, so with marks on choices 2
    // and 3 of three the result is "3".
    std::u16string value = u"0";
    for (size_t i = 0; i < choices.size(); ++i) {
        if (main.IsMarked(choices[i])) value = ToU16(QString::number(i + 1));
    }
    return value;
}

// Marks the choice "1" to "n" and unmarks the others; any other value unmarks all.
void MarkChoice(MainWindow& main, std::span<const std::string_view> choices, const std::u16string& value) {
    bool ok = false;
    // A value that is no number (such as "x" or an empty text) leaves ok false and unmarks every
    // choice; "0" or "5" with three choices matches no index and does the same.
    const int chosen = ToQString(value).toInt(&ok);
    for (size_t i = 0; i < choices.size(); ++i) main.SetMarked(choices[i], ok && chosen == static_cast<int>(i + 1));
}

// The main window is checked before the listed windows, and the first window with the name wins
// when names repeat; nullptr makes the caller report the setting as missing.
QWidget* FindWindow(MainWindow& main, std::span<QWidget* const> windows, std::string_view name) {
    if (main.objectName() == Latin1(name)) return &main;
    for (QWidget* window : windows) {
        if (window->objectName() == Latin1(name)) return window;
    }
    return nullptr;
}

// Binds one setting; false when its field does not exist.
bool Bind(MainWindow& main, QWidget& window, const SettingInfo& info) {
    WindowSettings& settings = main.settings();
    const SettingField& field = info.field;
    const QString object = Latin1(field.object);
    switch (field.kind) {
        case FieldKind::LineField: {
            // findChild searches all descendants by object name, so the field may sit inside
            // nested widgets.
            auto* edit = window.findChild<QLineEdit*>(object);
            if (!edit) return false;
            settings.Bind(
                info.id, [edit] { return ToU16(edit->text()); },
                [edit](const std::u16string& value) { edit->setText(ToQString(value)); });
            return true;
        }
        case FieldKind::ListField: {
            auto* memo = window.findChild<MemoField*>(object);
            if (!memo) return false;
            settings.Bind(
                info.id, [memo] { return memo->Text(); },
                [memo](const std::u16string& value) { memo->SetText(value); });
            return true;
        }
        case FieldKind::ChainList: {
            auto* list = window.findChild<QListWidget*>(object);
            if (!list) return false;
            settings.Bind(
                info.id,
                [list] {
                    std::vector<std::u16string> entries;
                    for (int i = 0; i < list->count(); ++i) entries.push_back(ToU16(list->item(i)->text()));
                    return JoinLines(entries);
                },
                [list](const std::u16string& value) {
                    list->clear();
                    for (const std::u16string& entry : SplitLines(value)) list->addItem(ToQString(entry));
                });
            return true;
        }
        case FieldKind::MenuMark: {
            // A menu mark needs only its action to exist; the name is copied into a std::string
            // that the lambdas own, and any value other than "1" unmarks.
            if (!main.action(field.object)) return false;
            const std::string item(field.object);
            settings.Bind(
                info.id, [&main, item] { return Flag(main.IsMarked(item)); },
                [&main, item](const std::u16string& value) { main.SetMarked(item, value == u"1"); });
            return true;
        }
        case FieldKind::MenuChoice: {
            // Every choice must have an action; one missing choice fails the whole setting, and
            // nothing is bound.
            for (std::string_view choice : field.choices) {
                if (!main.action(choice)) return false;
            }
            const auto choices = field.choices;
            settings.Bind(
                info.id, [&main, choices] { return MarkedChoice(main, choices); },
                [&main, choices](const std::u16string& value) { MarkChoice(main, choices, value); });
            return true;
        }
        case FieldKind::ToolBarState: {
            if (!main.toolBar(field.object)) return false;
            const std::string bar(field.object);
            settings.Bind(
                info.id, [&main, bar] { return Flag(main.toolBar(bar)->isVisibleTo(&main)); },
                [&main, bar](const std::u16string& value) { main.SetToolBarShown(bar, value == u"1"); });
            return true;
        }
        case FieldKind::CheckBox: {
            auto* box = window.findChild<QCheckBox*>(object);
            if (!box) return false;
            settings.Bind(
                info.id, [box] { return Flag(box->isChecked()); },
                [box](const std::u16string& value) { box->setChecked(value == u"1"); });
            return true;
        }
        case FieldKind::ButtonState: {
            const CommandSpec* button = FindCommand(field.object);
            // The button must have a command entry, images in use and an action. The getter gives
            // "1" only when the current image is the on image; any other index reads as "0".
            if (!button || !button->images.used() || !main.action(field.object)) return false;
            settings.Bind(
                info.id, [&main, button] { return Flag(main.ImageIndex(button->control) == button->images.onImage); },
                [&main, button](const std::u16string& value) {
                    main.SetImageIndex(button->control,
                                       value == u"1" ? button->images.onImage : button->images.offImage);
                });
            return true;
        }
    }
    // Reached only for a kind that no case handles, which the caller reports like a missing field.
    return false;
}

}  // namespace

void BindSettingFields(MainWindow& main, std::span<QWidget* const> windows) {
    // A setting that fails to bind gets no Assign here; WindowSettings::Value still answers it
    // with the default.
    for (const SettingInfo& info : SettingsTable()) {
        QWidget* window = FindWindow(main, windows, info.field.window);
        if (!window || !Bind(main, *window, info)) {
            ReportMissing(info);
            continue;
        }
        // The bound field starts out showing the default, so a later load only overwrites the
        // settings it actually reads.
        main.settings().Assign(info.id, SettingDefault(info.id));
    }
}

}  // namespace vernalith
