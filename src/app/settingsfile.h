#pragma once

#include "app/appsettings.h"

#include <QJsonObject>

namespace Qix {

/// The start-up's view of "settings.json", read and written as JSON, until the application
/// preferences join. A file of another type or schema is ignored and never overwritten.
class SettingsFile : public AppSettings
{
public:
    void setFile(const std::optional<QString> &file) override { m_file = file; }
    void load() override;
    bool save() override;

    bool firstRun() const override { return m_firstRun; }
    QString logLevel() const override;
    bool autoUpdateEnabled() const override;
    bool shortcutsEnabled() const override;
    bool firstTimeLibrary() const override;
    void setFirstTimeLibrary(bool value) override;
    bool showWelcomeSetup() const override;
    void notifyHiddenPreferences() override;

    const QJsonObject &values() const { return m_values; }

private:
    bool boolValue(const QString &key, bool fallback) const;

    std::optional<QString> m_file;
    QJsonObject m_values;
    bool m_firstRun = true;
    bool m_rejected = false;
};

} // namespace Qix
