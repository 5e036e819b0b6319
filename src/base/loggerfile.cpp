#include "base/loggerfile.h"

#include "base/privatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The last `count` characters of text, counted as code points so a surrogate pair is never split.
QString lastCharacters(const QString &text, qint64 count)
{
    if (count <= 0)
        return {};
    qsizetype start = text.size();
    qint64 taken = 0;
    while (start > 0 && taken < count) {
        --start;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        ++taken;
    }
    return text.mid(start);
}

} // namespace

LoggerFile::LoggerFile(QString path, qint64 maxSize, qint64 truncatedSize)
    : m_path(std::move(path))
    , m_maxSize(maxSize)
    , m_truncatedSize(truncatedSize)
{
    truncate();
}

QString LoggerFile::formatLine(const QDateTime &time, const QString &levelName,
                               const QString &category, const QString &message)
{
    return u"%1 %2 [%3] %4"_s.arg(time.toString(u"yyyy-MM-dd HH:mm:ss"_s), levelName, category,
                                  message);
}

bool LoggerFile::log(const QDateTime &time, const QString &levelName, const QString &category,
                     const QString &message)
{
    if (m_path.isEmpty())
        return false;
    const QByteArray line = formatLine(time, levelName, category, message).toUtf8() + '\n';

    QMutexLocker lock(&m_mutex);
    QFile file(m_path);
    // A new log is for its owner alone, like the folder it lives in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, PrivateFiles::FilePermissions))
        return false;
    const bool written = file.write(line) == line.size() && file.flush();
    file.close();
    return written;
}

void LoggerFile::truncate()
{
    if (m_path.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    const QFileInfo info(m_path);
    if (!info.exists() || info.size() <= m_maxSize)
        return;
    // A file we may not write stays as it is, like every append to it.
    if (!info.isWritable())
        return;

    // Only the tail is read: the kept characters take at most four bytes each, so memory stays
    // bounded however large the log has grown.
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const qint64 size = in.size();
    const qint64 window = m_truncatedSize <= 0      ? 0
                          : m_truncatedSize >= size ? size
                                                    : qMin(size, m_truncatedSize * 4 + 3);
    if (!in.seek(size - window))
        return;
    QByteArray bytes = in.read(window);
    if (in.error() != QFileDevice::NoError || bytes.size() != window)
        return;
    in.close();
    // Start on a character boundary when the window begins inside one.
    if (window < size) {
        qsizetype skip = 0;
        while (skip < 3 && skip < bytes.size() && (uchar(bytes.at(skip)) & 0xC0) == 0x80)
            ++skip;
        bytes.remove(0, skip);
    }

    const QByteArray kept = lastCharacters(QString::fromUtf8(bytes), m_truncatedSize).toUtf8();

    // Written beside the log and renamed over it: the old log survives any failure on the way.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    if (out.write(kept) != kept.size()) {
        out.cancelWriting();
        return;
    }
    if (out.commit())
        PrivateFiles::followFolder(m_path);
}

} // namespace Qix
