/*
 * Translates a document to and from a flat set of named elements held by a QZDocument, which does
 * the file access when reading. read() opens the elements first and only then lets
 * copyFromElements() fill the document; write() hands over to the document's writeVersion2(), and
 * copyToElements() is the mirror image of the reading side. The two copy functions must agree on
 * element names, on the media type words and on the frame rate, because times are stored as time
 * code text.
 */
#include "transcript/filebackendversion2.h"

#include "timecode/timecode.h"
#include "timecode/videoaspectratio.h"
#include "transcript/qzdocument.h"
#include "transcript/transcriptdocument.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

static QString secondsToText(double seconds, qint64 rate)
{
    return TimeCode::fromSeconds(seconds).toString(rate);
}

// Inverse of secondsToText() only at the same rate: frame 15 is 0.5 s at 30 frames a second but
// 0.6 s at 25.
static double textToSeconds(const QString &text, qint64 rate)
{
    TimeCode code;
    code.setTime(text, rate);
    return code.getSeconds();
}

QString FileBackendVersion2::extension() const
{
    return u"qixntr"_s;
}

Result<void> FileBackendVersion2::read(TranscriptDocument &document, const QString &file)
{
    // A scratch set of elements: the document stays untouched until the file has opened.
    QZDocument elements(document.services().preferences, document.services().dialogs,
                        document.services().broadcaster);
    // Quiet: the caller tells the user once, with this reason.
    const Result<void> opened = elements.open(file, true);
    // The error code is passed on unchanged, so callers can still tell the kinds of failure apart;
    // only the text is wrapped.
    if (!opened)
        return makeError(opened.error().code,
                         u"Could not open the file: %1"_s.arg(opened.error().detail));
    // An absolute path keeps the media reference built from it independent of the working
    // directory.
    copyFromElements(elements, document, QFileInfo(file).absoluteFilePath());
    return {};
}

Result<void> FileBackendVersion2::write(TranscriptDocument &document, const QString &file)
{
    // False marks an ordinary save; DocumentBackups takes the same route with true, which adds the
    // backup's name.
    return document.writeVersion2(file, false);
}

void FileBackendVersion2::copyToElements(TranscriptDocument &document, QZDocument &elements,
                                         const QString &file, bool asBackup)
{
    // Stored as an element and also used for the media times below, so the reader can decode them
    // at the rate they were written with.
    const qint64 rate = document.timecodeFPS();
    elements.setElement(u"text"_s, document.transcript().toString());
    elements.setElementInteger(u"timecode.fps"_s, rate);
    elements.setElementBoolean(u"tc.unbracketed"_s, document.timecodeAllowUnbracketed());
    elements.setElement(u"tc.format"_s, document.timecodeFormat());
    elements.setElementBoolean(u"tc.includesourcename"_s, document.timecodeIncludeSource());
    elements.setElementBoolean(u"tc.omitframes"_s, document.timecodeOmitFrames());
    elements.setElement(u"font.name"_s, document.transcriptFont());
    elements.setElementInteger(u"font.size"_s, document.transcriptFontSize());
    elements.setElementInteger(u"print.units"_s, document.printUnits());
    // The rectangle holds differences as width and height, and right() and bottom() add them back.
    // Left 1 and right 1.5 are kept as x 1, width 0.5, and right() gives 1.5 again.
    const QRectF margins = document.printMargins();
    elements.setElementDouble(u"print.left"_s, margins.left());
    elements.setElementDouble(u"print.top"_s, margins.top());
    elements.setElementDouble(u"print.right"_s, margins.right());
    elements.setElementDouble(u"print.bottom"_s, margins.bottom());
    elements.setElementBoolean(u"warned.fpsconflict"_s, document.alreadyWarnedFPSConflict());
    if (asBackup) {
        // A recovered document is untitled; its backup keeps the name it was recovered under.
        const QString name = document.file().isEmpty() && !document.backupName().isEmpty()
                                 ? document.backupName()
                                 : document.title();
        // DocumentBackups::describeBackups() reads this element to label a left-over backup.
        elements.setElement(u"backup.name"_s, name);
    }

    // A copy: the path changes below serve the file being written and leave the document's own
    // media alone.
    MediaReference media = document.media();
    elements.setElementDouble(u"state.aspectratio"_s,
                              media.aspectRatio ? media.aspectRatio->ratio : 0.0);
    // Files and web addresses share the timing elements under their own prefix.
    auto writeTiming = [&](const QString &prefix) {
        elements.setElement(u"type"_s, prefix);
        elements.setElementBoolean(prefix + u".embedded_tc"_s, media.useEmbeddedTimecode);
        elements.setElement(prefix + u".description"_s, media.description);
        elements.setElement(prefix + u".start"_s, secondsToText(media.start, rate));
    };
    if (media.isKind("file")) {
        // Describe the media relative to the file being written, so that the pair can move.
        const std::optional<QString> mediaFile = media.getFile();
        // When the media cannot be located, the description it already had is saved instead of
        // being lost.
        if (mediaFile)
            media.mediaFileDescription = SavedFileDescription(*mediaFile, file);
        media.documentFile = file;
        elements.setElement(u"file.data"_s, media.getFullSaveInfo());
        writeTiming(u"file"_s);
    } else if (media.isKind("url")) {
        elements.setElement(u"url"_s, media.url);
        writeTiming(u"url"_s);
    } else if (media.isKind("offline")) {
        elements.setElement(u"type"_s, u"offline"_s);
        elements.setElement(u"offline.title"_s, media.title);
        elements.setElement(u"offline.description"_s, media.description);
        elements.setElement(u"offline.timermethod"_s, media.method);
        elements.setElement(u"offline.start"_s, secondsToText(media.start, rate));
        elements.setElement(u"offline.end"_s, secondsToText(media.finish(), rate));
    } else {
        // The reader has no branch for this word; it falls through to "undefined" there, as would
        // an unknown type.
        elements.setElement(u"type"_s, u"none"_s);
    }
}

void FileBackendVersion2::copyFromElements(const QZDocument &elements, TranscriptDocument &document,
                                           const QString &file)
{
    // Needed before any media time is read, since textToSeconds() depends on it.
    const qint64 rate = elements.getFrameRate();
    document.setTranscript(TranscriptContent::fromPlainText(elements.getElement(u"text"_s)));
    document.setTimecodeFPS(rate);
    document.setTimecodeAllowUnbracketed(elements.getElementBoolean(u"tc.unbracketed"_s));
    document.setTimecodeFormat(elements.getElement(u"tc.format"_s));
    document.setTimecodeIncludeSource(elements.getElementBoolean(u"tc.includesourcename"_s));
    document.setTimecodeOmitFrames(elements.getElementBoolean(u"tc.omitframes"_s));
    document.setTranscriptFont(elements.getElement(u"font.name"_s));
    document.setTranscriptFontSize(elements.getElementInteger(u"font.size"_s));
    document.setPrintUnits(elements.getElementInteger(u"print.units"_s));
    // The arguments run top, left, bottom, right, unlike the left-first order of QRectF. All are
    // doubles, so a swap would compile unnoticed.
    document.setPrintMargins(TranscriptDocument::newPrintMargins(
        elements.getElementDouble(u"print.top"_s), elements.getElementDouble(u"print.left"_s),
        elements.getElementDouble(u"print.bottom"_s), elements.getElementDouble(u"print.right"_s)));
    // Ordinary saves carry no such element, so the backup name is set only when one was stored.
    if (!elements.missingElement(u"backup.name"_s))
        document.setBackupName(elements.getElementSafe(u"backup.name"_s));

    MediaReference media(file, document.services().preferences);
    const QString type = elements.getElement(u"type"_s);
    auto is = [&type](const char *kind) {
        return type.compare(QLatin1StringView(kind), Qt::CaseInsensitive) == 0;
    };
    // Shared by files and web addresses; it also sets the media type, so the prefix must equal the
    // type word.
    auto readTiming = [&](const QString &prefix) {
        media.type = prefix;
        media.useEmbeddedTimecode = elements.getElementBoolean(prefix + u".embedded_tc"_s);
        media.description = elements.getElement(prefix + u".description"_s);
        media.start = textToSeconds(elements.getElement(prefix + u".start"_s), rate);
    };
    if (is("file")) {
        media.mediaFileDescription
            = SavedFileDescription::fromString(elements.getElement(u"file.data"_s));
        readTiming(u"file"_s);
    } else if (is("url")) {
        media.url = elements.getElement(u"url"_s);
        readTiming(u"url"_s);
    } else if (is("offline")) {
        media.type = u"offline"_s;
        media.title = elements.getElement(u"offline.title"_s);
        media.description = elements.getElement(u"offline.description"_s);
        media.method = elements.getElement(u"offline.timermethod"_s);
        media.start = textToSeconds(elements.getElement(u"offline.start"_s), rate);
        media.setFinish(textToSeconds(elements.getElement(u"offline.end"_s), rate));
    } else {
        media.type = u"undefined"_s;
    }
    // The address of a returned reference: after reading, the pointer is set even when the stored
    // ratio is 0, which the writer uses for no ratio.
    media.aspectRatio
        = &VideoAspectRatio::fromDouble(elements.getElementDouble(u"state.aspectratio"_s));
    // Stored as it stands: reading is no change of media to announce.
    document.setDictArray(u"media"_s, {media.toDict()});
    // Kept in the file, so the flag survives closing and reopening the document.
    document.setAlreadyWarnedFPSConflict(elements.getElementBoolean(u"warned.fpsconflict"_s));
}

} // namespace Qix
