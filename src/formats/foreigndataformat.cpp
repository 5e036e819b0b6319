/*
 * Provides the frame that the concrete formats fill in. An export clears the error state, sets up
 * caption records, lets configureDOM() adjust them, parses the transcript and hands the result to
 * exportDOM(). Options are kept as text under lower-case keys, and failures are recorded through
 * setError() for the caller to query afterwards.
 */
#include "formats/foreigndataformat.h"

#include "base/qixassert.h"
#include "formats/transcriptimporter.h"
#include "media/filetype.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace Qix {

ForeignDataFormat::~ForeignDataFormat() = default;

std::unique_ptr<DocumentDataFormat> ForeignDataFormat::clone() const
{
    return cloneFormat();
}

std::unique_ptr<ForeignDataFormat> ForeignDataFormat::cloneFormat() const
{
    // Cloning relies on the id that create() stored. A format constructed directly has an empty
    // id, which matches no registered format, so the assertion returns null.
    std::unique_ptr<ForeignDataFormat> copy = create(m_id);
    QIX_ASSERT(copy, return nullptr);
    copyOptions(*copy);
    return copy;
}

void ForeignDataFormat::exportTranscript(const TranscriptDocument &document, const TimeCode &end)
{
    clearError();
    mDocument = &document;
    // Resets the pointer on every way out, exceptions included, so that no format keeps a pointer
    // to a document that may be gone later.
    const auto release = qScopeGuard([this] { mDocument = nullptr; });

    CaptionsDOM dom;
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
    dom.setSpeakerDelimiter(u":"_s);
    dom.setSourceFPS(document.timecodeFPS());
    dom.setTargetFPS(document.timecodeFPS());
    // Runs after the defaults and before the parse, so an override can replace any of the settings
    // above and still affect the records.
    configureDOM(dom);
    dom.parse(document.transcript().toString(), document.timecodeAllowUnbracketed(), end);
    exportDOM(dom);
}

QString ForeignDataFormat::importTranscript(TranscriptImporter &)
{
    return {};
}

const FileType *ForeignDataFormat::getFileType() const
{
    return SubtitleFileTypes::TextFile();
}

QString ForeignDataFormat::getPreferredExtension() const
{
    const FileType *type = getFileType();
    if (!type)
        return u".txt"_s;
    // The dot comes from the list itself: ".htm;.html" gives ".htm".
    return type->Extensions.section(u';', 0, 0);
}

QString ForeignDataFormat::getImportDescription() const
{
    return {};
}

void ForeignDataFormat::clearError()
{
    mError = false;
    mErrorStr.clear();
}

void ForeignDataFormat::configureDOM(CaptionsDOM &) {}

void ForeignDataFormat::exportDOM(const CaptionsDOM &) {}

void ForeignDataFormat::copyOptions(ForeignDataFormat &target) const
{
    // QMap shares its data until one side changes it, so the copy is cheap and later changes to
    // either format stay separate.
    target.mOptions = mOptions;
    target.mExportFile = mExportFile;
}

bool ForeignDataFormat::getBooleanOption(const QString &key, bool def) const
{
    const auto it = mOptions.constFind(key.toLower());
    if (it == mOptions.constEnd())
        return def;
    // Text stored through setStringOption() counts as well: "true" reads as false, because only
    // "1" matches.
    return *it == u"1"_s;
}

void ForeignDataFormat::setBooleanOption(const QString &key, bool value)
{
    mOptions.insert(key.toLower(), value ? u"1"_s : u"0"_s);
}

QString ForeignDataFormat::getStringOption(const QString &key, const QString &def) const
{
    // The default applies to an absent key only; a stored empty text is returned as it is.
    return mOptions.value(key.toLower(), def);
}

void ForeignDataFormat::setStringOption(const QString &key, const QString &value)
{
    mOptions.insert(key.toLower(), value);
}

bool ForeignDataFormat::hasOption(const QString &key) const
{
    return mOptions.contains(key.toLower());
}

std::optional<QString> ForeignDataFormat::readImportText(TranscriptImporter &importer)
{
    bool failed = false;
    QString message;
    const QString text = importer.getEncodedText(failed, message);
    if (failed) {
        setError(message, QString());
        return std::nullopt;
    }
    // An empty text without a failure is still a value, so callers must test the optional and not
    // the text.
    return text;
}

void ForeignDataFormat::setError(const QString &message, const QString &explanation)
{
    mError = true;
    mErrorStr = message;
    mErrorExplanation = explanation;
}

} // namespace Qix
