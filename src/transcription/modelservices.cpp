/*
 * Gives the service interfaces their destructors and builds the base addresses for model
 * downloads.
 */
#include "transcription/modelservices.h"

using namespace Qt::StringLiterals;

namespace Qix {

ModelImporter::~ModelImporter() = default;
TranscribeWindows::~TranscribeWindows() = default;

QUrl ModelManagerServices::publicModelSource()
{
    // As whisper.cpp's own models/download-ggml-model.sh fetches them.
    return QUrl(u"https://huggingface.co/ggerganov/whisper.cpp/resolve/main/"_s);
}

QUrl ModelManagerServices::defaultDownloadBase(const QString &serverUrl)
{
    // Trailing slashes are cut first, so none, one or several all yield a single slash before
    // "whisper-models".
    QString base = serverUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + u"/whisper-models/"_s);
}

} // namespace Qix
