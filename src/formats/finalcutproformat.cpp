/*
 * Builds a Final Cut Pro 7 document by parsing the user's template, finding its first text
 * generator clip and replacing that clip with one timed copy per caption. exportDOM drives the
 * work: it derives the frame rate and start frame from the clip and the media, checks all records,
 * and only then edits the tree. The rate and start frame are members that the checking and timing
 * helpers read, so they must be set first. Line breaks inside captions travel as a placeholder
 * until the tree has been turned into text.
 */
#include "formats/finalcutproformat.h"

#include "base/util/xml_utilities.h"
#include "formats/lineendings.h"
#include "formats/xmlformat.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QDomNodeList>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside Qix. The
// call makes sure the resource is registered even when the code is linked from a static library.
static void initTemplateResource()
{
    Q_INIT_RESOURCE(formats_resources);
}

namespace Qix {

namespace {

// Stands for a line break while the text is in the DOM. A character reference put there directly
// would have its "&" escaped on output, so filterXMLString swaps it in afterwards.
const QString kCarriageReturn = u"__cr__"_s;

// Exact names, as a path query would compare them.
bool isElementNamed(const QDomNode &node, QStringView name)
{
    return node.isElement() && node.toElement().tagName() == name;
}

// The parameter has a "name" child whose text is exactly "Text".
bool isTextParameter(const QDomNode &parameter)
{
    for (QDomNode c = parameter.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (isElementNamed(c, u"name") && c.toElement().text() == u"Text"_s)
            return true;
    }
    return false;
}

} // namespace

const FileType *FinalCutProFormat::getFileType() const
{
    return SubtitleFileTypes::XMLFile();
}

QString FinalCutProFormat::getTemplate() const
{
    return getStringOption(u"template"_s, QString());
}

void FinalCutProFormat::setTemplate(const QString &templ)
{
    setStringOption(u"template"_s, templ);
}

QString FinalCutProFormat::defaultTemplate()
{
    // Loaded on the first call and kept. If the resource cannot be opened, the result is an empty
    // string from then on.
    static const QString text = [] {
        initTemplateResource();
        QFile file(u":/qix/formats/fcptemplate.xml"_s);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Kept with LF in the source tree; Final Cut Pro's own files end their lines with CR.
        return QString::fromLatin1(file.readAll()).replace(u'\n', u'\r');
    }();
    return text;
}

void FinalCutProFormat::configureDOM(CaptionsDOM &dom)
{
    // Set regardless of any option, since each clip needs an end frame.
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
}

QString FinalCutProFormat::filterXMLString(const QString &text) const
{
    QString out = text;
    return out.replace(kCarriageReturn, u"&#13;"_s);
}

QString FinalCutProFormat::encodeText(const QString &text)
{
    // Trimming comes first so that outer line breaks leave no placeholders: "Hello\nWorld\n"
    // becomes "Hello__cr__World".
    return XMLFormat::sanitizeForTextNode(replaceLineEndings(text.trimmed(), kCarriageReturn));
}

// Maps "timebase" and "ntsc" to a rate code: 30 with TRUE gives Rate2997Drop, 24 with TRUE gives
// Rate23976. For 25, 48 and 50 the flag makes no difference. A missing or unlisted timebase gives
// Rate30.
qint64 FinalCutProFormat::fcpRateToFPS(const QDomElement &rate)
{
    if (rate.isNull())
        return TimeCode::Rate30;
    const bool ntsc
        = XML_Utilities::ChildText(rate, u"ntsc"_s).compare(u"TRUE"_s, Qt::CaseInsensitive) == 0;
    // Reads only the number at the start, so "25 fps" counts as 25. A fraction is cut off below:
    // "24.9" selects 24, and "29.97" becomes 29, which falls to the default.
    static const QRegularExpression leadingNumber(
        u"^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"_s);
    const QRegularExpressionMatch match
        = leadingNumber.match(XML_Utilities::ChildText(rate, u"timebase"_s));
    const double number = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
    // The bounds come before the cast because converting a non-finite or out-of-range double to an
    // integer is undefined.
    const qint64 timebase = std::isfinite(number) && std::abs(number) < 1e9 ? qint64(number) : 0;
    switch (timebase) {
    case 24:
        return ntsc ? TimeCode::Rate23976 : TimeCode::Rate24;
    case 25:
        return TimeCode::Rate25;
    case 30:
        return ntsc ? TimeCode::Rate2997Drop : TimeCode::Rate30;
    case 48:
        return TimeCode::Rate48;
    case 50:
        return TimeCode::Rate50;
    case 60:
        return ntsc ? TimeCode::Rate5994 : TimeCode::Rate60;
    default:
        return TimeCode::Rate30;
    }
}

QDomElement FinalCutProFormat::findTextNode(const QDomDocument &document)
{
    // By hand, the path //sequence/media/video/track/generatoritem/effect/parameter[name='Text'].
    static const QStringView path[]
        = {u"effect", u"generatoritem", u"track", u"video", u"media", u"sequence"};
    const QDomNodeList parameters = document.elementsByTagName(u"parameter"_s);
    for (int i = 0; i < parameters.size(); ++i) {
        const QDomNode parameter = parameters.at(i);
        if (!isTextParameter(parameter))
            continue;
        QDomNode up = parameter;
        bool matches = true;
        // Climbs one parent per name, innermost first. Past the top of the tree parentNode() gives
        // a null node, which fails the name test and ends the climb. What encloses the sequence
        // does not matter.
        for (const QStringView name : path) {
            up = up.parentNode();
            if (!isElementNamed(up, name)) {
                matches = false;
                break;
            }
        }
        // Two levels above the parameter is the "generatoritem", the clip itself.
        if (matches)
            return parameter.parentNode().parentNode().toElement();
    }
    return {};
}

QDomElement FinalCutProFormat::findSequenceElement(const QDomElement &clip)
{
    QDomNode up = clip;
    // Four steps lead from the clip through track, video and media to the sequence, the layout
    // findTextNode has already matched.
    for (int i = 0; i < 4 && !up.isNull(); ++i)
        up = up.parentNode();
    return up.isElement() ? up.toElement() : QDomElement();
}

QDomNode FinalCutProFormat::findTrackNode(const QDomElement &clip)
{
    return clip.parentNode();
}

QDomElement FinalCutProFormat::getTextParameterNode(const QDomElement &clip)
{
    for (QDomNode effect = clip.firstChild(); !effect.isNull(); effect = effect.nextSibling()) {
        if (!isElementNamed(effect, u"effect"))
            continue;
        for (QDomNode p = effect.firstChild(); !p.isNull(); p = p.nextSibling()) {
            if (isElementNamed(p, u"parameter") && isTextParameter(p))
                return p.toElement();
        }
    }
    return {};
}

void FinalCutProFormat::modifySequenceElement(QDomElement &sequence) const
{
    // A sequence without an id yields just the suffix, so the id and name are never empty.
    const QString id = sequence.attribute(u"id"_s) + u"_QixNoterra"_s;
    sequence.setAttribute(u"id"_s, id);
    XML_Utilities::setChildText(sequence, u"name"_s, id);
}

QString FinalCutProFormat::timeText(const TimeCode &time) const
{
    return time.toString(mExportFPS, false, false, u'.');
}

// Compares whole frames at mExportFPS, the unit the clips are written in, so times that differ by
// less than a frame may count as equal. A record without an out point is treated as ending at its
// in point.
bool FinalCutProFormat::validateDOM(const CaptionsDOM &dom)
{
    const TimeRecord *previous = nullptr;
    qint64 previousOut = 0;
    for (const TimeRecord &record : dom.records()) {
        const TimeCode out = record.timeOUT.value_or(record.timeIN);
        const qint64 inFrames = record.timeIN.getFrames(mExportFPS);
        const qint64 outFrames = out.getFrames(mExportFPS);
        // Equal frames pass: the written end is one frame later, so such a caption still lasts one
        // frame.
        if (outFrames < inFrames) {
            setError(
                u"OUT (%1) is earlier than IN (%2)"_s.arg(timeText(out), timeText(record.timeIN)),
                u"Note that the OUT time may be inferred from the next subtitle's IN time."_s);
            return false;
        }
        // 43200 seconds is 12 hours, and exactly 12:00:00 is already refused. Testing the out
        // point is enough, as the in point is not later in frames.
        if (out.getSeconds() >= 43200) {
            setError(u"Final Cut Pro 7 cannot import timecodes greater than 12 hours"_s, QString());
            return false;
        }
        // Looking one record back suffices: every earlier record has passed both tests, so none of
        // them ends after the previous one.
        if (previous && inFrames < previousOut) {
            setError(u"Final Cut Pro 7 cannot import subtitles that overlap"_s,
                     u"IN time of %1 is earlier than OUT time of previous subtitle (%2)"_s.arg(
                         timeText(record.timeIN),
                         timeText(previous->timeOUT.value_or(previous->timeIN))));
            return false;
        }
        previous = &record;
        previousOut = outFrames;
    }
    return true;
}

void FinalCutProFormat::modifyTemplateNode(QDomElement &copy, const TimeRecord &record) const
{
    // Positions are relative to the media start, and the end is exclusive. At 25 fps with media
    // starting at one hour, mStartFrame is 90000; a caption from frame 90050 to 90099 gets start
    // 50 and end 100, which is 50 frames.
    const qint64 inFrames = record.timeIN.getFrames(mExportFPS);
    const qint64 outFrames = record.timeOUT.value_or(record.timeIN).getFrames(mExportFPS);
    XML_Utilities::setChildText(copy, u"duration"_s, u"3600"_s);
    XML_Utilities::setChildText(copy, u"in"_s, u"100"_s);
    XML_Utilities::setChildText(copy, u"out"_s, u"3600"_s);
    XML_Utilities::setChildText(copy, u"start"_s, QString::number(inFrames - mStartFrame));
    XML_Utilities::setChildText(copy, u"end"_s, QString::number(outFrames + 1 - mStartFrame));
    // Looked up inside the copy, so the text changes there and the template clip stays as it was
    // for the next caption.
    QDomElement parameter = getTextParameterNode(copy);
    if (parameter.isNull())
        return;
    XML_Utilities::setChildText(parameter, u"value"_s, encodeText(record.text));
}

void FinalCutProFormat::exportDOM(const CaptionsDOM &dom)
{
    const QString templ = getTemplate().trimmed();
    if (templ.isEmpty()) {
        setError(u"Please provide an XML template."_s, QString());
        return;
    }

    QDomDocument document;
    QString error;
    int code = 0;
    if (!XMLFormat::loadDocument(templ, document, error, code)) {
        setError(u"XML parsing error: %1 (%2)"_s.arg(error).arg(code), QString());
        return;
    }

    QDomElement clip = findTextNode(document);
    if (clip.isNull()) {
        setError(u"Could not find a valid template node."_s, QString());
        return;
    }
    const TimeCode mediaStart = TimeCode::fromSeconds(mDocument->media().start);
    // The rate must be known before the start frame is computed and before validateDOM runs, since
    // both count in its frames.
    mExportFPS = fcpRateToFPS(XML_Utilities::Child(clip, u"rate"_s));
    mStartFrame = mediaStart.getFrames(mExportFPS);
    if (!validateDOM(dom))
        return;

    QDomElement sequence = findSequenceElement(clip);
    if (sequence.isNull()) {
        setError(u"Could not find valid sequence element."_s, QString());
        return;
    }
    modifySequenceElement(sequence);
    QDomNode track = findTrackNode(clip);
    if (track.isNull()) {
        setError(u"Could not find valid track node."_s, QString());
        return;
    }
    for (const TimeRecord &record : dom.records()) {
        // A deep clone, so each caption keeps the clip's effects and other settings. Copies go to
        // the end of the track, in record order.
        QDomElement copy = clip.cloneNode(true).toElement();
        modifyTemplateNode(copy, record);
        track.appendChild(copy);
    }
    // Removed only after the loop, because every copy is cloned from it. With no records the track
    // just loses the clip.
    track.removeChild(clip);

    // The declaration names the encoding the file is written in, whatever the template said.
    const QDomNode first = document.firstChild();
    // QDom holds the XML declaration as a processing instruction with target "xml"; leaving it in
    // would give the file two declarations.
    if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == u"xml"_s)
        document.removeChild(first);
    const TextEncoding encoding = getEncoding();
    const QString declaration
        = u"<?xml version=\"1.0\" encoding=\"%1\"?>\n"_s.arg(encoding.charsetName());
    // The order matters: the tree becomes text, placeholders become "&#13;", then characters the
    // encoding lacks become references. As a reference, a caption's CR is not touched by the line
    // ending replacement in saveAs.
    saveAs(XMLFormat::referenceUnencodable(filterXMLString(declaration + document.toString(2)),
                                           encoding),
           mExportFile);
}

} // namespace Qix
