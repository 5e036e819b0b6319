#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <functional>

namespace Qix {

/// Replaces a file so that its name holds either the whole old or the whole new content at every
/// moment, also when the program dies half-way. The caller writes the new content completely to
/// target(), closes it, and calls swap() only when the writing succeeded; saveData() does all
/// three. One swapper serves one replacement. Main thread; nothing is reserved on disk until
/// target() is created.
class SafeFileSwapper
{
public:
    enum class Method {
        /// The new content goes to tempFile(); swap() renames it over targetFile() in one step.
        Swap = 1,
        /// The folder does not allow new files: the new content goes straight to targetFile()
        /// and swap() does nothing.
        Direct = 2,
    };

    /// Chooses the method and, for Method::Swap, a free temporary name beside the file; creates
    /// nothing on disk. A relative path is taken from the current folder; a symbolic link stands
    /// for the file it points to, which targetFile() then names.
    explicit SafeFileSwapper(const QString &targetFile);

    Method method() const { return m_method; }
    /// The file the caller writes: tempFile() under Method::Swap, targetFile() under
    /// Method::Direct.
    QString target() const { return m_method == Method::Swap ? m_tempFile : m_targetFile; }
    QString targetFile() const { return m_targetFile; }
    /// The temporary sibling (".<name>.temp", numbered ".<name>.temp-2" and on when taken; a
    /// hidden name of no document's type); empty under Method::Direct.
    QString tempFile() const { return m_tempFile; }
    /// The names of the temporary and swap files that replacements of a file named fileName
    /// use beside it, and leave there when they die half-way.
    static QRegularExpression intermediateNames(const QString &fileName);

    /// Puts the content written to target() in place of targetFile(). On failure targetFile()
    /// still holds its old content (or still does not exist), the written temporary file stays
    /// where it is, and the error names the failed step. On success the temporary and swap
    /// files that earlier replacements left beside the target (a killed save) are removed.
    Result<void> swap();

    /// Writes data to a fresh target(), flushes it to disk and swaps it into place. On failure
    /// the target is as it was and no temporary file is left beside it; under Method::Direct a
    /// write that fails part-way is undone by writing the old content back. A new file in an
    /// owner-only folder is made owner-only as well.
    static Result<void> saveData(const QString &file, const QByteArray &data);

    /// The system calls that make a replacement durable, in the order swap() runs them: the new
    /// content is synced to disk, renamed over the target, and the folder synced so that the
    /// new name lasts. Tests replace them to see that order (a test that kills the program
    /// cannot see a missing sync).
    struct DiskSteps
    {
        std::function<bool(const QString &file)> syncFile;
        std::function<bool(const QString &from, const QString &to)> rename;
        std::function<bool(const QString &folder)> syncFolder;
    };
    static DiskSteps systemDiskSteps();
    /// The steps every swapper uses from now on; a step left empty is the system's.
    static void setDiskSteps(DiskSteps steps);

private:
    QString getTemporaryFile(const QString &suffix) const;
    void removeStaleSiblings() const;

    QString m_targetFile;
    QString m_tempFile;
    Method m_method = Method::Direct;
    bool m_swapped = false;
};

} // namespace Qix
