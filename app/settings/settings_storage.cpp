/*
 * Loads the settings folder into the main window's settings and writes it back on close. Load
 * records what it read (loaded_) and every value right after loading (atLoad_); SaveOnClose passes
 * both to FilesToSave to choose the files it writes. So SaveOnClose depends on Load having run
 * first. Errors from either step go to the window's error box.
 */
#include "app/settings/settings_storage.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <utility>

#include "app/main_window.h"
#include "app/ui_services.h"
#include "settings/settings_files.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

// encodeName gives the local 8-bit file-name encoding that the settings file functions take as a
// std::string.
std::string LocalPath(const QString& folder) { return QFile::encodeName(folder).toStdString(); }

QString MessageText(const SettingsFileError& error) { return QString::fromLocal8Bit(error.Message()); }

}  // namespace

QString DefaultSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vernalith");
}

SettingsStorage::SettingsStorage(MainWindow& main, QString folder) : main_(main), folder_(std::move(folder)) {}

bool SettingsStorage::Load() {
    // A fresh installation starts with the default files rather than an error box.
    if (!QDir(folder_).exists() && QDir().mkpath(folder_)) SaveSettingsFolder(LocalPath(folder_), SettingValues());

    loaded_ = LoadSettingsFolder(LocalPath(folder_));
    for (const auto& [setting, value] : loaded_.values) main_.settings().Assign(setting, value);
    // Taken after the loaded values are assigned, so it also holds the defaults of settings that
    // the files lacked.
    atLoad_ = CopyOfSettings(main_.settings());
    // Values read before an error stay applied; the box only reports where loading stopped.
    if (loaded_.error) main_.ui().ShowError(&main_, MessageText(*loaded_.error));
    return loaded_.complete;
}

bool SettingsStorage::SaveOnClose() {
    QDir().mkpath(folder_);  // in case it was removed while the program ran
    const std::string folder = LocalPath(folder_);
    const std::optional<SettingsFileError> error =
        SaveSettingsFolder(folder, main_.settings(), FilesToSave(folder, loaded_, atLoad_, main_.settings()));
    if (!error) {
        lastSaveFailed_ = false;
        return true;
    }
    main_.ui().ShowError(&main_, MessageText(*error));
    // The first failed close returns false and arms the flag; a second failure in a row returns
    // true. Any success in between resets the flag.
    const bool closeAnyway = lastSaveFailed_;
    lastSaveFailed_ = true;
    return closeAnyway;
}

}  // namespace vernalith
