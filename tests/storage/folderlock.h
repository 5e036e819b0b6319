/*
 * Makes a folder refuse new files for the lifetime of one object, in one of two ways chosen by the
 * effective user id. A lock that cannot be set raises no error, so callers have to ask locked
 * before relying on it. The destructor acts only on a lock that took effect.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps a folder from taking new names: read-only for a normal user, immutable for root (whom
// permissions do not stop). Undone in the destructor.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(m_folder.constData(), 0555) == 0;
            return;
        }
        m_immutable = setImmutable(true);
        m_locked = m_immutable;
    }
    ~FolderLock()
    {
        if (m_immutable)
            setImmutable(false);
        else if (m_locked)
            ::chmod(m_folder.constData(), 0755);
    }
    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            // Changes one bit of the flags just read, so the folder's other attributes survive.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_folder;
    bool m_locked = false;
    bool m_immutable = false;
};
