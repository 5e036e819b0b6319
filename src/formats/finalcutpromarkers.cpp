/*
 * Writes the captions as markers of a Final Cut Pro 7 sequence. buildMarkerXML puts the whole
 * document into m_xml before a file is asked for, and exportTranscript then saves those bytes. It
 * also sets m_rate and m_startFrame, which setRate and setMarker read, so these helpers are usable
 * only after that point. Times are whole frames counted from the start of the media.
 */
#include "formats/finalcutpromarkers.h"

#include "base/gui/dialogrunner.h"
#include "base/qixassert.h"
#include "formats/foreigndatacontext.h"
#include "formats/xmlformat.h"
#include "timecode/timecode.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace Qix {

void FinalCutProMarkers::exportTranscript(ForeignDataContext &context)
{
    buildMarkerXML(context);
    // The text stays empty when there is no document, and then no file dialog appears.
    if (m_xml.isEmpty())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Save marker file as:"_s;
    request.suggestedName = u"Markers.xml"_s;
    const std::optional<QString> file = context.fileDialogs().runFileDialog(request);
    if (!file || file->isEmpty())
        return;

    context.writeExportFile(*file, m_xml);
}

QString FinalCutProMarkers::getID() const
{
    return u"fcpmarker"_s;
}

QString FinalCutProMarkers::getName() const
{
    return u"Final Cut Pro 7 Markers"_s;
}

// Splits a rate code into the nominal whole rate and the NTSC flag: Rate23976 becomes TRUE with
// 24. Both 29.97 codes give TRUE with 30, so the drop-frame distinction is not carried over. An
// unlisted code counts as plain 30.
FinalCutProMarkers::Rate FinalCutProMarkers::rateOf(qint64 rate)
{
    switch (rate) {
    case TimeCode::Rate23976:
        return {true, 24};
    case TimeCode::Rate24:
        return {false, 24};
    case TimeCode::Rate25:
        return {false, 25};
    case TimeCode::Rate2997:
    case TimeCode::Rate2997Drop:
        return {true, 30};
    case TimeCode::Rate48:
        return {false, 48};
    case TimeCode::Rate50:
        return {false, 50};
    case TimeCode::Rate60:
        return {false, 60};
    case TimeCode::Rate5994:
        return {true, 60};
    default:
        return {false, 30};
    }
}

void FinalCutProMarkers::buildMarkerXML(ForeignDataContext &context)
{
    // Cleared before the document check, so an early return cannot leave the XML of a previous
    // export to be saved again.
    m_xml.clear();
    const TranscriptDocument *document = context.document();
    QIX_ASSERT(document, return );
    m_rate = document->timecodeFPS();
    const MediaReference media = document->media();
    // The duration is the difference of two frame positions: media from 3600 to 3660 seconds at 25
    // fps gives 91500 - 90000 = 1500.
    const qint64 endFrames = TimeCode::fromSeconds(media.finish()).getFrames(m_rate);
    const qint64 startFrames = TimeCode::fromSeconds(media.start).getFrames(m_rate);
    m_startFrame = startFrames;
    // The writer escapes markup characters, but characters that XML forbids have no escaped form
    // and must be taken out beforehand. Marker names get the same treatment.
    const QString title = XMLFormat::withoutForbiddenCharacters(document->title());

    QXmlStreamWriter xml(&m_xml);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"xmeml"_s);
    xml.writeAttribute(u"version"_s, u"1"_s);
    xml.writeStartElement(u"sequence"_s);
    xml.writeAttribute(u"id"_s, title);
    xml.writeTextElement(u"name"_s, title);
    xml.writeTextElement(u"duration"_s, QString::number(endFrames - startFrames));
    // Written inside the sequence and ahead of the markers, whose frame numbers are counted at
    // this rate.
    setRate(xml);

    CaptionsDOM dom = context.createExportDOM();
    context.populateExportDOM(dom);
    for (const TimeRecord &record : dom.records())
        setMarker(xml, record);

    xml.writeEndElement(); // sequence
    xml.writeEndElement(); // xmeml
    xml.writeEndDocument();
}

void FinalCutProMarkers::setMarker(QXmlStreamWriter &xml, const TimeRecord &record) const
{
    xml.writeStartElement(u"marker"_s);
    xml.writeTextElement(u"name"_s, XMLFormat::withoutForbiddenCharacters(record.text));
    // With m_startFrame at 90000, an in point at frame 90050 is written as 50.
    xml.writeTextElement(u"in"_s, QString::number(record.timeIN.getFrames(m_rate) - m_startFrame));
    // The last record always ends at the media's end, so every record has an out point.
    const qint64 out = record.timeOUT ? record.timeOUT->getFrames(m_rate) : 0;
    xml.writeTextElement(u"out"_s, QString::number(out - m_startFrame));
    xml.writeEndElement();
}

void FinalCutProMarkers::setRate(QXmlStreamWriter &xml) const
{
    // The flag and timebase are both derived from m_rate, the rate used for the frame counts, so
    // the declared rate and the marker positions agree.
    const Rate rate = rateOf(m_rate);
    xml.writeStartElement(u"rate"_s);
    xml.writeTextElement(u"ntsc"_s, rate.ntsc ? u"TRUE"_s : u"FALSE"_s);
    xml.writeTextElement(u"timebase"_s, QString::number(rate.timebase));
    xml.writeEndElement();
}

} // namespace Qix
