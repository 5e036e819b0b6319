/*
 * Builds the whole HTML page in memory from nested templates and writes it once. exportDOM renders
 * each caption into a row, joins the rows, and passes them with the file name and prologue as
 * values to the page template. Text from the document is escaped before it becomes a value,
 * because renderTemplate inserts values as they are. The speaker option picks the page template,
 * the row template and the row's values together; they must agree, or the columns would not line
 * up.
 */
#include "formats/htmlformat.h"

#include "formats/lineendings.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The two pages differ in more than the speaker column: only the page without it has the
// document-type line and its style block inside the head.
const QString kStyle = u"<style>\n"
                       u"  th, td {\n"
                       u"  \tpadding-right: 1em;\n"
                       u"  \ttext-align: left;\n"
                       u"  \tvertical-align: top;\n"
                       u"  }\n"
                       u"  .prologue, td {\n"
                       u"  \twhite-space: pre-line;\n"
                       u"  }\n"
                       u"</style>\n"_s;

// The part of the page after the opening body tag, shared by both layouts. The speaker heading
// stands between OUT and TEXT, the same place as the speaker cell in rowTemplate.
QString body(bool speaker)
{
    return u"\n"
           u"<h1>__$FILENAME</h1>\n"
           u"\n"
           u"__$PROLOGUE\n"
           u"\n"
           u"<table>\n"
           u"  <thead>\n"
           u"\t<tr>\n"
           u"\t\t<th>IN</th>\n"
           u"\t\t<th>OUT</th>\n"_s
           + (speaker ? u"\t\t<th>SPEAKER</th>\n"_s : QString())
           + u"\t\t<th>TEXT</th>\n"
             u"\t</tr>\n"
             u"  </thead>\n"
             u"  <tbody>\n"
             u"\t\t__$ROWS\n"
             u"  </tbody>\n"
             u"</table>\n"
             u"\n"
             u"</body>\n"
             u"</html>"_s;
}

const QString &pageTemplate(bool speaker)
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QString withSpeaker
        = u"<html>\n\n"_s + kStyle + u"\n<head>\n<title>__$FILENAME</title>\n</head>\n\n<body>\n"_s
          + body(true);
    static const QString plain
        = u"<!DOCTYPE html>\n<html>\n\n<head>\n<title>__$FILENAME</title>\n\n"_s + kStyle
          + u"\n</head>\n<body>\n"_s + body(false);
    return speaker ? withSpeaker : plain;
}

const QString &rowTemplate(bool speaker)
{
    static const QString start = u"<tr>\n<td>__$IN</td>\n<td>__$OUT</td>\n"_s;
    static const QString end = u"<td>__$TEXT</td>\n</tr>"_s;
    static const QString withSpeaker = start + u"<td>__$SPEAKER</td>\n"_s + end;
    static const QString plain = start + end;
    return speaker ? withSpeaker : plain;
}

const QString kPrologue = u"<p class=\"prologue\">__$TEXT</p>"_s;

QString escaped(QString text)
{
    // The ampersand must go first: replaced last, it would turn the "&lt;" just made from "<" into
    // "&amp;lt;". In this order "a<b&c" gives "a&lt;b&amp;c".
    return text.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

} // namespace

const FileType *HTMLFormat::getFileType() const
{
    return SubtitleFileTypes::HTMLFile();
}

// Copies the template up to each marker, then the value, and goes on behind the name. In
// "<td>__$IN</td>" the marker is at 4; "<td>" and the value are copied and the search resumes at 4
// + 3 + 2 = 9.
QString HTMLFormat::renderTemplate(QStringView templ, const Values &values)
{
    static const QString marker = u"__$"_s;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = templ.indexOf(marker, from);
        if (at < 0)
            break;
        const QStringView rest = templ.mid(at + marker.size());
        // The first name in list order that the text after the marker starts with wins, so a name
        // that begins another name would have to be listed after it.
        const auto value = std::find_if(values.cbegin(), values.cend(),
                                        [rest](const auto &v) { return rest.startsWith(v.first); });
        out += templ.mid(from, at - from);
        if (value == values.cend()) {
            // An unknown name keeps its marker in the output, and the search moves past the marker
            // so that it cannot find the same one again.
            out += marker;
            from = at + marker.size();
        } else {
            out += value->second;
            from = at + marker.size() + value->first.size();
        }
    }
    out += templ.mid(from);
    return out;
}

QString HTMLFormat::textToHTML(const QString &text) const
{
    const QString lineEnding = nativeLineEnding();
    QStringList paragraphs;
    // Endings are made uniform first, so one split finds every line. The trimmed copy only decides
    // whether a line is blank; the paragraph keeps the line's own spaces.
    for (const QString &line : replaceLineEndings(text, lineEnding).split(lineEnding)) {
        if (!line.trimmed().isEmpty())
            paragraphs << u"<p>"_s + escaped(line) + u"</p>"_s;
    }
    return paragraphs.join(lineEnding);
}

void HTMLFormat::exportDOM(const CaptionsDOM &dom)
{
    const bool speaker = getSpeakerField();
    const QString &row = rowTemplate(speaker);

    // Needs mDocument to be set while the export runs. A record without an out point is passed on
    // as null.
    const auto raw = [this](const TimeCode *timeCode) {
        return escaped(mDocument->formatRawTimeCode(timeCode));
    };
    QStringList rows;
    rows.reserve(dom.recordCount());
    for (const TimeRecord &record : dom.records()) {
        Values values{{u"IN"_s, raw(&record.timeIN)},
                      {u"OUT"_s, raw(record.timeOUT ? &*record.timeOUT : nullptr)}};
        // Added only when the row template has a speaker cell to receive it.
        if (speaker)
            values.append({u"SPEAKER"_s, escaped(record.speaker)});
        // Line breaks inside the text stay as they are; the page's "pre-line" style shows them
        // within the cell.
        values.append({u"TEXT"_s, escaped(record.text.trimmed())});
        rows << renderTemplate(row, values);
    }

    const QString prologue = dom.getPrologue();
    const Values page{
        {u"FILENAME"_s, escaped(QFileInfo(mExportFile).fileName())},
        {u"PROLOGUE"_s, prologue.isEmpty()
                            ? QString()
                            : renderTemplate(kPrologue, {{u"TEXT"_s, escaped(prologue)}})},
        {u"ROWS"_s, rows.join(nativeLineEnding())},
    };
    saveAs(renderTemplate(pageTemplate(speaker), page), mExportFile);
}

} // namespace Qix
