/*
 * Takes the place of the logger's window and keeps each line as text for a test to search. The
 * constructor saves the logger's level and window before replacing them and the destructor puts
 * both back, so nested captures must end in reverse order.
 */
#pragma once

#include "base/logger.h"
#include "base/logwindow.h"

#include <QList>
#include <QString>

// Collects the log lines written while it lives, whatever the threshold was.
class LogCapture : public Qix::LogWindow
{
public:
    LogCapture()
        : m_previousLevel(Qix::Logger::level())
        , m_previous(Qix::Logger::logWindow())
    {
        Qix::Logger::setLevel(Qix::LogLevel::Debug);
        Qix::Logger::setLogWindow(this);
    }
    ~LogCapture() override
    {
        Qix::Logger::setLogWindow(m_previous);
        Qix::Logger::setLevel(m_previousLevel);
    }
    // A copy would restore the old window and level a second time.
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    void log(const QDateTime &, const QString &levelName, const QString &category,
             const QString &message) override
    {
        m_lines.append(levelName + QStringLiteral(" [") + category + QStringLiteral("] ")
                       + message);
    }

    const QList<QString> &lines() const { return m_lines; }
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    qsizetype countContaining(const QString &text) const
    {
        qsizetype n = 0;
        for (const QString &line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    QList<QString> m_lines;
    qint64 m_previousLevel;
    Qix::LogWindow *m_previous;
};
