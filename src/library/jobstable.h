#pragma once

#include "library/jobobject.h"
#include "library/librarytable.h"

#include <QJsonArray>

namespace Qix {

/// The table "job": one row per automatic transcription that ended, keyed by rowid.
class JobsTable : public LibraryTable
{
public:
    JobsTable(QString name, LibraryDatabase &library);

    /// id -1 with the defaults; name, media_url, tool and completed_at unset.
    LibraryObject newObject() override;
    JobObject newJob();

    /// Every row with every column, trashed ones included.
    Result<QList<JobObject>> getAll();
    /// The row of the id; none when no single row has it.
    Result<std::optional<JobObject>> getByID(qint64 id);
    Result<void> emptyTrash() { return deleteTrash(); }

    /// exportToLibrary of every row, reading only the exported columns: the transcripts and
    /// logs, by far the largest texts, stay in the file.
    Result<QJsonArray> exportAllToLibrary();

private:
    void defineFields();
};

} // namespace Qix
