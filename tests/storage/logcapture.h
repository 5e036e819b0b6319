#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Collects the log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QList<QString> &lines() const { return s_lines; }
    qsizetype countContaining(const QString &text) const
    {
        qsizetype n = 0;
        for (const QString &line : s_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines.append(message);
    }

    static inline QList<QString> s_lines;
    QtMessageHandler m_previous = nullptr;
};
