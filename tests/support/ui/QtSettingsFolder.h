#pragma once

#include "base/Paths.h"
#include "platform/ui/QtBridge.h"

#include <QSettings>
#include <QStandardPaths>

#include <filesystem>

namespace tt::test {

/// Puts the settings file that Qt's own dialogs write (its file chooser, as it is destroyed) into a folder of the
/// test's while one lives, where the test sees whether anything wrote one.
class QtSettingsFolder {
public:
    explicit QtSettingsFolder(const Path& folder) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, platform::PathToQString(folder));
    }
    ~QtSettingsFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QtSettingsFolder(const QtSettingsFolder&) = delete;
    QtSettingsFolder& operator=(const QtSettingsFolder&) = delete;

    bool Written() const { return !std::filesystem::is_empty(m_folder); }

private:
    Path m_folder;
};

}  // namespace tt::test
