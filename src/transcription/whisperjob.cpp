/*
 * Maps a job row to typed values and back. Settings are keys of the row's params, the output and
 * preview are keys of its JSON log, and the result is its JSON transcript. Both JSON texts are
 * parsed on first use and kept in m_data and m_logObject, which const getters fill. The same
 * settings then build the recognizer's argument list and the readable line for the log.
 */
#include "transcription/whisperjob.h"

#include "base/logger.h"
#include "base/util/dateutilities.h"
#include "base/util/fileutilities.h"
#include "library/jobstable.h"
#include "library/libraryurl.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Qix {

WhisperJob::WhisperJob(JobObject row)
    : m_row(std::move(row))
{}

WhisperJob WhisperJob::newJobForFile(JobsTable &jobs, const QString &mediaFile,
                                     const QDateTime &now)
{
    const QFileInfo info(mediaFile);
    JobObject row = jobs.newJob();
    row.setName(info.fileName());
    // The absolute path keeps the stored address independent of the current folder.
    row.setMediaURL(libraryURL(info.absoluteFilePath()));
    row.setTool(u"whisper"_s);
    row.setCompletedAt(now);
    return WhisperJob(std::move(row));
}

Result<std::optional<WhisperJob>> WhisperJob::getJobByID(JobsTable &jobs, qint64 id)
{
    Result<std::optional<JobObject>> row = jobs.getByID(id);
    // A failed query, a missing row and a found row stay three distinct results: an error, an
    // empty optional and a job.
    if (!row)
        return row.error();
    if (!*row)
        return std::optional<WhisperJob>();
    return std::optional<WhisperJob>(WhisperJob(std::move(**row)));
}

QString WhisperJob::mediaName() const
{
    const QString url = mediaURL();
    return QUrl::fromPercentEncoding(url.mid(url.lastIndexOf(u'/') + 1).toUtf8());
}

Result<QString> WhisperJob::mediaFile() const
{
    const std::optional<QString> file = libraryFile(mediaURL());
    if (!file)
        return makeError(ErrorCode::InvalidInput, u"not a local file address: "_s + mediaURL());
    return *file;
}

void WhisperJob::setTranscript(const QString &text)
{
    m_row.setTranscript(text);
    // Without this, data() would go on returning the result parsed from the previous text.
    m_data.reset();
}

QJsonObject WhisperJob::parsedColumn(const QString &text, const char *column) const
{
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON that is an array is refused as well, since the callers look up keys of an object.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Logger::error(u"whisperjob"_s, u"Could not parse job."_s + QString::fromLatin1(column)
                                           + u" for id "_s + QString::number(m_row.id()));
        return {};
    }
    return document.object();
}

QJsonObject WhisperJob::data() const
{
    // The empty object of a failed parse is cached too, so a bad text is logged once and not at
    // every call.
    if (!m_data)
        m_data = parsedColumn(transcript(), "transcript");
    return *m_data;
}

QString WhisperJob::modelFilename() const
{
    return m_row.params().value(u"model"_s).toString();
}

void WhisperJob::setModelFilename(const QString &file)
{
    setParam(u"model"_s, file);
}

QString WhisperJob::language() const
{
    // A missing or non-text value reads as "auto", but a stored empty text is returned as it is.
    return m_row.params().value(u"language"_s).toString(u"auto"_s);
}

void WhisperJob::setLanguage(const QString &code)
{
    setParam(u"language"_s, code);
}

bool WhisperJob::translateToEnglish() const
{
    // Only a JSON true counts; the number 1 or the text "true" reads as false.
    return m_row.params().value(u"translate_en"_s).toBool(false);
}

void WhisperJob::setTranslateToEnglish(bool translate)
{
    setParam(u"translate_en"_s, translate);
}

QString WhisperJob::extraArguments() const
{
    return m_row.params().value(u"extra_args"_s).toString();
}

void WhisperJob::setExtraArguments(const QString &arguments)
{
    setParam(u"extra_args"_s, arguments);
}

void WhisperJob::setParam(const QString &key, const QJsonValue &value)
{
    // Starts from the present object, so the other parameters survive the change of one key.
    QJsonObject params = m_row.params();
    params.insert(key, value);
    m_row.setParams(params);
}

QJsonObject WhisperJob::logObject() const
{
    if (!m_logObject)
        m_logObject = parsedColumn(m_row.log(), "log");
    return *m_logObject;
}

QString WhisperJob::logOutput() const
{
    return logObject().value(u"output"_s).toString();
}

void WhisperJob::setLogOutput(const QString &text)
{
    setLogKey(u"output"_s, text);
}

QString WhisperJob::preview() const
{
    return logObject().value(u"preview"_s).toString();
}

void WhisperJob::setPreview(const QString &text)
{
    setLogKey(u"preview"_s, text);
}

// Changes one key of the whole object and sets cache and row from the same result, so
// setLogOutput() followed by setPreview() keeps both texts. When the log column was unreadable,
// logObject() is empty and this write replaces the old text.
void WhisperJob::setLogKey(const QString &key, const QString &text)
{
    QJsonObject log = logObject();
    log.insert(key, text);
    m_logObject = log;
    m_row.setLog(QString::fromUtf8(QJsonDocument(log).toJson(QJsonDocument::Compact)));
}

WhisperJob::Command WhisperJob::transcribeArguments(const QString &tool, const QString &model,
                                                    const QString &wav, const QString &output) const
{
    // Each path is one list item, so a path with spaces needs no quotes here.
    Command command{QDir::toNativeSeparators(tool),
                    {u"-m"_s, QDir::toNativeSeparators(model), u"-l"_s, language()}};
    if (translateToEnglish())
        command.arguments.append(u"-tr"_s);
    command.arguments << u"-o"_s << QDir::toNativeSeparators(output) << u"-f"_s
                      << QDir::toNativeSeparators(wav);
    // Double quotes group words: -x "a b" becomes the two arguments -x and a b. An empty text adds
    // nothing.
    command.arguments.append(QProcess::splitCommand(extraArguments()));
    return command;
}

QString WhisperJob::transcribeCommand(const QString &tool, const QString &model, const QString &wav,
                                      const QString &output) const
{
    // The options and their order must match transcribeArguments(), or the log would show another
    // command than the one that ran. The extra arguments appear unsplit, just as they were
    // entered.
    QStringList parts{FileUtilities::quoted(QDir::toNativeSeparators(tool)),
                      u"-m "_s + FileUtilities::quoted(QDir::toNativeSeparators(model)),
                      u"-l "_s + language()};
    if (translateToEnglish())
        parts.append(u"-tr"_s);
    parts.append(u"-o "_s + FileUtilities::quoted(QDir::toNativeSeparators(output)));
    parts.append(u"-f "_s + FileUtilities::quoted(QDir::toNativeSeparators(wav)));
    if (!extraArguments().isEmpty())
        parts.append(extraArguments());
    return parts.join(u' ');
}

QJsonObject WhisperJob::exportToWhisper() const
{
    // The transcript goes in as a parsed object, not as text, and is {} when it is blank or
    // unreadable.
    QJsonObject record{{u"name"_s, name()},
                       {u"mediaName"_s, mediaName()},
                       {u"modelName"_s, modelFilename()},
                       {u"mediaDuration"_s, mediaDuration()},
                       {u"processingTime"_s, processingTime()},
                       {u"transcriptData"_s, data()},
                       {u"transcriptPreview"_s, preview()},
                       {u"logOutput"_s, logOutput()}};
    // The key is left out, not set to null, when the row has no completion time.
    if (const std::optional<QDateTime> when = completedAt())
        record.insert(u"completedAt"_s, DateUtilities::toJavascriptString(*when));
    return record;
}

} // namespace Qix
