/*
 * Declares the columns of the job table and turns its rows into JobObject values or page JSON.
 */
#include "library/jobstable.h"

#include "library/libraryfields.h"

using namespace Qt::StringLiterals;

namespace Qix {

JobsTable::JobsTable(QString name, LibraryDatabase &library)
    : LibraryTable(std::move(name), library)
{
    defineFields();
}

// Fields without a default here must be set before a new job is saved, as their columns are NOT
// NULL.
void JobsTable::defineFields()
{
    addField<LibraryTextField>(JobObject::Name);
    addField<LibraryTextField>(JobObject::MediaUrl);
    addField<LibraryTextField>(JobObject::Tool);
    addField<LibraryJSONField>(JobObject::Params).defaultTavuValue = u"{}"_s;
    addField<LibraryDateTimeField>(JobObject::CompletedAt);
    addField<LibraryFloatField>(JobObject::MediaDuration).defaultTavuValue = 0;
    addField<LibraryFloatField>(JobObject::ProcessingTime).defaultTavuValue = 0;
    addField<LibraryTextField>(JobObject::Transcript).defaultTavuValue = QString();
    addField<LibraryTextField>(JobObject::Log).defaultTavuValue = QString();
    addField<LibraryBooleanField>(JobObject::Trash).defaultTavuValue = false;
    addField<LibraryBooleanField>(JobObject::Error).defaultTavuValue = false;
}

// JobObject adds no data members, so cutting it down to LibraryObject loses nothing and newJob()
// can wrap it again.
LibraryObject JobsTable::newObject()
{
    return JobObject(LibraryObject(*this));
}

JobObject JobsTable::newJob()
{
    return JobObject(newObject());
}

Result<QList<JobObject>> JobsTable::getAll()
{
    return rowsAs<JobObject>(select());
}

Result<std::optional<JobObject>> JobsTable::getByID(qint64 id)
{
    return rowAs<JobObject>(selectOne(u"rowid = ?"_s, {id}));
}

Result<QJsonArray> JobsTable::exportAllToLibrary()
{
    // Built from fields(), so a column added in defineFields() is exported without a change here.
    // Another long text would have to be excluded both here and in JobObject::exportToLibrary().
    QStringList columns;
    for (const auto &field : fields()) {
        if (field->name() != JobObject::Transcript && field->name() != JobObject::Log)
            columns.append(field->name());
    }
    Result<QList<LibraryObject>> rows = select({}, {}, -1, columns);
    if (!rows)
        return rows.error();
    QJsonArray list;
    for (LibraryObject &row : *rows)
        list.append(JobObject(std::move(row)).exportToLibrary());
    return list;
}

} // namespace Qix
