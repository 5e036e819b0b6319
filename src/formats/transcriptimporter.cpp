/*
 * Carries one import from the file to the transcript field. doImport fixes the output frame rate,
 * lets the chosen format build the text and inserts it only if the format reports no error. While
 * it runs, the format can call back into this object: getEncodedText supplies the decoded file,
 * parseTimeCode and parseTimeCodes read times at the imported rate, and exportArrayToString lays
 * out records. Times are written at the output rate, which is 0 until doImport sets it, so the
 * formatting services depend on that call coming first.
 */
#include "formats/transcriptimporter.h"

#include "base/qixassert.h"
#include "base/util/boundedfile.h"
#include "formats/basetextformat.h"
#include "formats/documentimportwindow.h"
#include "formats/foreigndataformat.h"
#include "formats/transcriptimporttarget.h"
#include "transcript/documentdialogs.h"
#include "transcript/timecodeadjuster.h"
#include "transcript/transcriptdocument.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The program's defaults, for an importer that has neither window nor document.
class DefaultImportWindow : public TranscriptImportWindow
{
public:
    QString getTimeCodeFormat() const override { return u"[x]"_s; }
    bool getIncludeSourceName() const override { return false; }
    bool getOmitFrames() const override { return false; }
    TranscriptParser createTranscriptParser() const override
    {
        TranscriptParser parser;
        parser.setRecognizeUnbracketedTimeCodes(false);
        return parser;
    }
};

} // namespace

TranscriptImporter::TranscriptImporter()
    : mSpeakerDelimiter(u": "_s)
{}

TranscriptImporter::~TranscriptImporter() = default;

const TranscriptImportWindow &TranscriptImporter::window() const
{
    if (mWindow)
        return *mWindow;
    static const DefaultImportWindow fallback;
    if (!mDocument)
        return fallback;
    // The adapter is kept between calls and rebuilt once setDocument has given another document.
    // Rebuilding destroys the old adapter, so a reference returned for the former document must
    // not be kept.
    if (!m_documentWindow || m_documentWindowFor != mDocument) {
        m_documentWindow = std::make_unique<DocumentImportWindow>(*mDocument);
        m_documentWindowFor = mDocument;
    }
    return *m_documentWindow;
}

bool TranscriptImporter::doImport()
{
    QIX_ASSERT(mDocument && mField, return false);
    mOutputFrameRate = mDocument->timecodeFPS();
    ForeignDataFormat *format = retrieveDataFormat(mFormatID);
    QIX_ASSERT(format, return false);

    // The format object comes from the document and may have served an earlier run, whose leftover
    // error would make this one fail.
    format->clearError();
    const QString text = format->importTranscript(*this);
    if (format->isError()) {
        if (DocumentDialogs *dialogs = mDocument->services().dialogs)
            dialogs->displayMessage(format->getErrorMessage(), format->getErrorExplanation(),
                                    u"Import Error"_s);
        return false;
    }
    // mReplaceMode starts at 0, which like ReplaceSelection leaves the selection as it is, so
    // insert replaces just what is selected.
    if (mReplaceMode == ReplaceEverything)
        mField->selectAll();
    mField->insert(text);
    return true;
}

ForeignDataFormat *TranscriptImporter::retrieveDataFormat(const QString &id) const
{
    QIX_ASSERT(mDocument, return nullptr);
    // The cast also gives null for an object that is not a ForeignDataFormat, so an unknown id and
    // an unsuitable format look the same to the caller.
    return dynamic_cast<ForeignDataFormat *>(mDocument->getDataFormat(id));
}

QString TranscriptImporter::getEncodedText(bool &failed, QString &message)
{
    failed = false;
    message.clear();
    if (!mEncoding)
        mEncoding = TextEncoding::utf8();

    QByteArray bytes;
    // An empty path ends in the same message as a missing file. A directory does exist, so it gets
    // as far as the read, and a failure there gives it the general message.
    if (!mFile.isEmpty() && QFileInfo::exists(mFile)) {
        const Result<QByteArray> read = BoundedFile::read(mFile, BoundedFile::DocumentMaxBytes);
        if (read) {
            bytes = read.value();
        } else if (read.error().code == ErrorCode::InvalidInput && !QFileInfo(mFile).isDir()) {
            // A pipe, a device or a file far beyond any transcript: said as it is.
            failed = true;
            message = read.error().detail;
        } else {
            failed = true;
            message = u"The import file could not be opened. It may be open in another "
                      u"application."_s;
        }
    } else {
        failed = true;
        message = u"The import file does not exist."_s;
    }

    // After a failure bytes is empty and so is the text; only failed tells this from an empty
    // file.
    QString text = *mEncoding == TextEncoding::utf16() ? fixUTF16(bytes) : mEncoding->decode(bytes);
    // A mark is no part of the transcript, in whichever encoding it came.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString TranscriptImporter::fixUTF16(const QByteArray &bytes) const
{
    const TextEncoding utf16 = TextEncoding::utf16();
    const QString text = utf16.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        return text;
    // Swapped on the bytes, not on decoded text: a unit read in the wrong order may be half a
    // surrogate pair, which decoding would already have replaced.
    return utf16.decode(flipBytes(bytes));
}

QByteArray TranscriptImporter::flipBytes(const QByteArray &bytes)
{
    QByteArray out = bytes;
    // The bound needs a full pair, so 41 00 42 becomes 00 41 42.
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

std::optional<TimeCode> TranscriptImporter::parseTimeCode(const QString &text) const
{
    if (text.isEmpty())
        return std::nullopt;
    TimeCode timeCode;
    timeCode.setTime(QStringView(text), mImportedFrameRate);
    return timeCode;
}

QString TranscriptImporter::parseTimeCodes(const QString &text) const
{
    const TranscriptImportWindow &source = window();
    TranscriptParser parser = source.createTranscriptParser();
    TimecodeAdjuster adjuster(source);
    // A zero adjustment shifts nothing: times are read at the imported rate by the parser and
    // written at the output rate by the adjuster. The adjuster collects the result as the parser's
    // target, so it must be connected before parse runs.
    adjuster.setAdjustment(TimeCode(0, TimeCode::DefaultBase));
    adjuster.setOutputFrameRate(mOutputFrameRate);
    parser.setFrameRate(mImportedFrameRate);
    parser.setTarget(&adjuster);
    parser.parse(text);
    return adjuster.getResult();
}

QString TranscriptImporter::formatTimeCode(const TimeCode &timeCode) const
{
    const TranscriptImportWindow &source = window();
    return timeCode.toFormattedString(source.getTimeCodeFormat(), mOutputFrameRate,
                                      source.getIncludeSourceName(), source.getOmitFrames());
}

QString TranscriptImporter::exportArrayToString(const QList<ImportRecord> &records) const
{
    const QString lineEnding = BaseTextFormat::nativeLineEnding();
    const QString separator = fTimeCodesOnSeparateLines ? lineEnding : u" "_s;
    QString out;
    for (const ImportRecord &record : records) {
        // With the default delimiter and separate lines off, a record with both times, speaker Ann
        // and text Hello becomes the in time, "Ann: Hello" and the out time, parted by single
        // spaces. A missing time leaves out its separator too.
        if (record.timeIN)
            out += formatTimeCode(*record.timeIN) + separator;
        if (!record.speaker.isEmpty())
            out += record.speaker + mSpeakerDelimiter;
        out += record.text;
        if (record.timeOUT)
            out += separator + formatTimeCode(*record.timeOUT);
        out += lineEnding + lineEnding;
    }
    return out;
}

QString TranscriptImporter::openTextFile(const QString &file) const
{
    // Opening a pipe would wait for a writer.
    if (!BoundedFile::checkRegularFile(file))
        return {};
    QFile in(file);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text))
        in.close();
    return {};
}

} // namespace Qix
