#include "formats/captioncues.h"

#include "transcript/captionsdom.h"

using namespace Qt::StringLiterals;

namespace Qix::CaptionCues {

QString cueText(const QString &text, Markup markup)
{
    const QString trimmed = text.trimmed();
    QString out;
    out.reserve(trimmed.size() + 8);
    bool lineHasText = false; // the current output line holds more than white space
    qsizetype lineStart = 0;  // where the current output line begins in out
    for (const QChar c : trimmed) {
        if (c == u'\n' || c == u'\r') {
            if (lineHasText) {
                out.append(u'\n');
                lineStart = out.size();
                lineHasText = false;
            } else {
                out.truncate(lineStart); // a blank line, or the second half of CR LF
            }
            continue;
        }
        if (!c.isSpace())
            lineHasText = true;
        if (markup == Markup::Escaped && (c == u'&' || c == u'<' || c == u'>'))
            out.append(c == u'&' ? u"&amp;"_s : c == u'<' ? u"&lt;"_s : u"&gt;"_s);
        else
            out.append(c);
    }
    return out;
}

QString cues(const CaptionsDOM &dom, const QString &header, QString (*formatTime)(const TimeCode &),
             Markup markup)
{
    QString out = header;
    out.reserve(header.size() + dom.recordCount() * 64);
    qsizetype number = 0;
    for (const TimeRecord &record : dom.records()) {
        // A blank line between blocks; the file ends with the last text's line ending.
        if (number > 0 || !header.isEmpty())
            out += u'\n';
        out += QString::number(++number);
        out += u'\n';
        out += formatTime(record.timeIN);
        out += u" --> "_s;
        out += formatTime(record.timeOUT.value_or(record.timeIN));
        out += u'\n';
        out += cueText(record.text, markup);
        out += u'\n';
    }
    return out;
}

} // namespace Qix::CaptionCues
