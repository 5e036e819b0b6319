/*
 * Exports captions as a Timed Text document. The options dialog comes first, then the file choice,
 * and only then are the caption records built, turned into XML in memory by timedText and handed
 * to the context for writing. A cancel at either prompt ends the export with nothing written.
 */
#include "formats/dfxpplugin.h"

#include "base/qixassert.h"
#include "formats/captioncues.h"
#include "formats/foreigndatacontext.h"
#include "formats/plugindialogs.h"
#include "formats/xmlformat.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"

#include <QXmlStreamWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

// Rounds to the nearest millisecond: a product just below 1001, as floating point can give for
// 1.001 seconds, yields "1001ms" where truncation would yield "1000ms".
static QString milliseconds(const TimeCode &time)
{
    return QString::number(std::llround(time.getSeconds() * 1000.0)) + u"ms"_s;
}

void DFXPPlugin::exportTranscript(ForeignDataContext &context)
{
    if (context.dialogs().runDFXPExportDialog(context))
        exportToFile(context);
}

QString DFXPPlugin::getID() const
{
    return u"dfxp"_s;
}

QString DFXPPlugin::getName() const
{
    return u"Timed Text (DFXP)"_s;
}

void DFXPPlugin::exportToFile(ForeignDataContext &context)
{
    QIX_ASSERT(context.document(), return );
    const std::optional<QString> file
        = context.selectExportFile(u"dfxp.export_file"_s, SubtitleFileTypes::XMLFile());
    if (!file)
        return;
    CaptionsDOM dom = context.createExportDOM();
    context.populateExportDOM(dom);
    context.writeExportFile(*file, timedText(dom));
}

QByteArray DFXPPlugin::timedText(const CaptionsDOM &dom)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Written before any element is open, the declaration attaches to the next one started, "tt",
    // and so covers the whole document.
    xml.writeDefaultNamespace(u"http://www.w3.org/ns/ttml"_s);
    xml.writeStartElement(u"tt"_s);
    // The language is not chosen yet; an empty value says so.
    xml.writeAttribute(u"http://www.w3.org/XML/1998/namespace"_s, u"lang"_s, QString());
    xml.writeStartElement(u"body"_s);
    xml.writeStartElement(u"div"_s);
    for (const TimeRecord &record : dom.records()) {
        xml.writeStartElement(u"p"_s);
        xml.writeAttribute(u"begin"_s, milliseconds(record.timeIN));
        // A record without an out point gets no "end" attribute rather than an invented time.
        if (record.timeOUT)
            xml.writeAttribute(u"end"_s, milliseconds(*record.timeOUT));
        // Plain, because writeCharacters escapes markup itself; Escaped would turn "&" into
        // "&amp;amp;". cueText also leaves single "\n" breaks, which the split below relies on.
        const QString text = XMLFormat::sanitizeForTextNode(
            CaptionCues::cueText(record.text, CaptionCues::Markup::Plain));
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The break goes before every line but the first, so "A\nB" becomes A, br, B with none
            // trailing.
            if (i > 0)
                xml.writeEmptyElement(u"br"_s);
            xml.writeCharacters(lines[i]);
        }
        xml.writeEndElement(); // p
    }
    xml.writeEndElement(); // div
    xml.writeEndElement(); // body
    xml.writeEndElement(); // tt
    xml.writeEndDocument();
    return bytes;
}

} // namespace Qix
