#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

namespace Qix {

/// Writes log entries as lines "yyyy-MM-dd HH:mm:ss LEVEL [category] message" to one UTF-8 file,
/// opening and closing it per entry so each entry is on disk when log() returns. The constructor
/// trims a file longer than maxSize bytes to its last truncatedSize characters. I/O failures are
/// swallowed. Thread-safe.
class LoggerFile
{
public:
    static constexpr qint64 DefaultMaxSize = 10'000'000;
    static constexpr qint64 DefaultTruncatedSize = 500'000;

    /// An empty path gives a writer that writes nothing.
    explicit LoggerFile(QString path, qint64 maxSize = DefaultMaxSize,
                        qint64 truncatedSize = DefaultTruncatedSize);

    const QString &path() const { return m_path; }
    qint64 maxSize() const { return m_maxSize; }
    qint64 truncatedSize() const { return m_truncatedSize; }

    /// Appends one line. Returns false when the line did not reach the file.
    bool log(const QDateTime &time, const QString &levelName, const QString &category,
             const QString &message);

    /// Cuts the file to its last truncatedSize characters when it is over maxSize bytes. The new
    /// content replaces the old in one rename, so a failure leaves the old file whole.
    void truncate();

    /// The line for an entry, without its line end.
    static QString formatLine(const QDateTime &time, const QString &levelName,
                              const QString &category, const QString &message);

private:
    QString m_path;
    qint64 m_maxSize;
    qint64 m_truncatedSize;
    QMutex m_mutex;
};

} // namespace Qix
