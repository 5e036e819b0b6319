#pragma once

#include <QObject>

namespace Qix {

/// Reports when the application palette turns from light to dark or back, so that the
/// application can broadcast "darkmode.changed". Watches the application object it is given.
class DarkModeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DarkModeWatcher(QObject *application, QObject *parent = nullptr);

    bool isDarkMode() const { return m_dark; }

signals:
    void darkModeChanged(bool dark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_dark = false;
};

} // namespace Qix
