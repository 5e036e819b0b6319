#pragma once

#include "formats/fieldbasedformat.h"

#include <QList>
#include <QPair>

namespace Qix {

/// "html": one self-contained page titled with the export file's name, the prologue as a
/// paragraph and a table row per caption record (in, out, optional speaker, text). Export
/// only; never sets the error state except when the file cannot be written.
class HTMLFormat : public FieldBasedFormat
{
public:
    const FileType *getFileType() const override;

protected:
    void exportDOM(const CaptionsDOM &dom) override;
    /// Each non-blank line of text as an escaped "<p>" paragraph.
    QString textToHTML(const QString &text) const;

private:
    /// Placeholder name (upper case, without "__$") and its value.
    using Values = QList<QPair<QString, QString>>;
    /// The template with each "__$NAME" of values replaced, in one pass over the template:
    /// text inside a value is never taken for a placeholder.
    static QString renderTemplate(QStringView templ, const Values &values);
};

} // namespace Qix
