#pragma once

#include "formats/foreigndataplugin.h"

#include <QByteArray>

QT_BEGIN_NAMESPACE
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace Qix {

class TimeRecord;

/// "fcpmarker": a Final Cut Pro 7 XML ("xmeml") document with one sequence named after the
/// transcript document, whose markers are the caption records (name, in and out frames at the
/// document's rate, counted from the media's start). Asks for the file with its own save
/// dialog ("Save marker file as:", "Markers.xml"); no import. Main thread only.
class FinalCutProMarkers : public ForeignDataPlugin
{
public:
    void exportTranscript(ForeignDataContext &context) override;
    QString getID() const override;
    QString getName() const override;

    /// Builds the document of the context's transcript into markerXML().
    void buildMarkerXML(ForeignDataContext &context);
    /// The document the last buildMarkerXML made (UTF-8).
    const QByteArray &markerXML() const { return m_xml; }

    /// "ntsc" and "timebase" of a frame-rate code.
    struct Rate
    {
        bool ntsc = false;
        int timebase = 30;
    };
    static Rate rateOf(qint64 rate);

protected:
    /// Writes one marker element of a record.
    void setMarker(QXmlStreamWriter &xml, const TimeRecord &record) const;
    /// Writes the sequence's rate element.
    void setRate(QXmlStreamWriter &xml) const;

private:
    QByteArray m_xml;
    qint64 m_rate = 30;
    qint64 m_startFrame = 0;
};

} // namespace Qix
