/*
 * Finds a model by comparing the wanted name with a listing of the models folder, so the name is
 * never built into a path.
 */
#include "transcription/speechmodellookup.h"

#include "base/applocations.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

SpeechModelLookup::~SpeechModelLookup() = default;

std::optional<QString> ModelsFolderLookup::modelFile(const QString &modelFilename) const
{
    if (modelFilename.isEmpty() || modelFilename == u"."_s || modelFilename == u".."_s
        || modelFilename.contains(u'/') || modelFilename.contains(u'\\'))
        return std::nullopt;
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    if (!folder)
        return std::nullopt;
    // Going through the listing ignores letter case on case-sensitive file systems too; of several
    // names differing in case, the first listed wins.
    const QFileInfoList files = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (file.fileName().compare(modelFilename, Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace Qix
