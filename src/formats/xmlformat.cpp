/*
 * Writes captions as an XML transcript and reads scene elements back. Export is a chain whose
 * order matters: createXMLDocument builds Unicode text with a fixed declaration, fixXMLencoding
 * puts the chosen encoding's name into it, and referenceUnencodable replaces what that encoding
 * cannot write before the result is saved. Import parses the file through loadDocument, turns each
 * scene into a record with nodeToRecord and leaves the layout of times, speakers and text to the
 * importer. A failed parse is reported through setError, while the returned text is merely empty.
 */
#include "formats/xmlformat.h"

#include "base/util/xml_utilities.h"
#include "formats/transcriptimporter.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace Qix {

const FileType *XMLFormat::getFileType() const
{
    return SubtitleFileTypes::XMLFile();
}

QString XMLFormat::getImportDescription() const
{
    return u"The XML file will be scanned for elements called \"scene\". Each scene element should "
           u"contains an \"in\" and \"out\" attribute. These timecodes will be converted if the "
           u"imported frame rate differs from the document's frame rate. The text of the scene "
           u"element contains the associated transcript."_s;
}

QString XMLFormat::sanitizeForTextNode(const QString &text)
{
    return withoutForbiddenCharacters(text.trimmed());
}

QString XMLFormat::withoutForbiddenCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate is kept only with the low one after it, and ++i steps over that second
        // unit. A lone one is dropped without consuming its neighbour: D83D followed by "A" leaves
        // "A". A low surrogate that reaches the test below is therefore unpaired.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out.append(text.at(i));
                out.append(text.at(++i));
            }
            continue;
        }
        const bool forbidden = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                               || (c >= 0x7F && c <= 0x9F && c != 0x85) || c == 0xFFFE
                               || c == 0xFFFF || QChar::isLowSurrogate(c);
        if (!forbidden)
            out.append(QChar(c));
    }
    return out;
}

QString XMLFormat::fixXMLencoding(const QString &text, const TextEncoding &encoding)
{
    // The encoding's value lies between the third and the fourth double quote.
    qsizetype open = -1;
    // In the declaration that createXMLDocument writes, the double quotes stand at 14, 18, 29 and
    // 35, so open ends at 29 and close becomes 35. Text with fewer than four quotes is returned
    // unchanged.
    for (int quote = 0; quote < 3; ++quote) {
        open = text.indexOf(u'"', open + 1);
        if (open < 0)
            return text;
    }
    const qsizetype close = text.indexOf(u'"', open + 1);
    if (close < 0)
        return text;
    const QString name = encoding.charsetName();
    if (QStringView(text).mid(open + 1, close - open - 1).compare(name, Qt::CaseInsensitive) == 0)
        return text;
    return text.left(open + 1) + name + text.mid(close);
}

QString XMLFormat::referenceUnencodable(const QString &xml, const TextEncoding &encoding)
{
    if (encoding == TextEncoding::utf8() || encoding == TextEncoding::utf16())
        return xml;
    // Keeps the outcome for each code point, so a character that recurs is tried only once per
    // call.
    QHash<char32_t, bool> writable;
    QString out;
    out.reserve(xml.size());
    const qsizetype size = xml.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = xml.at(i);
        if (c.unicode() < 0x80) {
            out.append(c);
            continue;
        }
        // A surrogate pair is handled as one character, because a reference must name the whole
        // code point: U+1F600 takes two units here and, if not writable, becomes &#128512;.
        const qsizetype length = c.isHighSurrogate() && i + 1 < size ? 2 : 1;
        const QStringView character = QStringView(xml).mid(i, length);
        const char32_t point = character.toUcs4().value(0);
        auto known = writable.constFind(point);
        // A character counts as writable if it survives encoding and decoding unchanged; the
        // substitute for one the encoding lacks comes back as something else. In ISO-8859-1 the
        // euro sign, U+20AC, fails this and is written as &#8364;.
        if (known == writable.constEnd())
            known
                = writable.insert(point, encoding.decode(encoding.encode(character)) == character);
        if (*known)
            out.append(character);
        else
            out += u"&#"_s + QString::number(point) + u';';
        i += length - 1;
    }
    return out;
}

QString XMLFormat::createXMLDocument(const CaptionsDOM &dom) const
{
    const bool in = getInField();
    const bool out = getOutField();
    const bool speaker = getSpeakerField();

    // fixXMLencoding counts the double quotes of this declaration, so version must stay before
    // encoding, both in double quotes.
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartElement(u"transcript"_s);
    writer.writeTextElement(u"prologue"_s, sanitizeForTextNode(dom.getPrologue()));
    qsizetype id = 0;
    for (const TimeRecord &record : dom.records()) {
        writer.writeStartElement(u"scene"_s);
        writer.writeAttribute(u"id"_s, QString::number(++id));
        if (in)
            writer.writeAttribute(u"in"_s, mDocument->formatRawTimeCode(&record.timeIN));
        // A record without an out time still gets the attribute, but empty, which nodeToRecord
        // reads back as no out time.
        if (out)
            writer.writeAttribute(u"out"_s, record.timeOUT
                                                ? mDocument->formatRawTimeCode(&*record.timeOUT)
                                                : QString());
        // Cleaned like the text: a control character in a name would make the file unreadable.
        if (speaker)
            writer.writeAttribute(u"speaker"_s, sanitizeForTextNode(record.speaker));
        writer.writeCharacters(sanitizeForTextNode(record.text));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    xml += u'\n';
    return xml;
}

void XMLFormat::exportDOM(const CaptionsDOM &dom)
{
    const TextEncoding encoding = getEncoding();
    // References are put in after serialising; inside the record text the writer would escape
    // their ampersand and they would read back as literal text.
    saveAs(referenceUnencodable(fixXMLencoding(createXMLDocument(dom), encoding), encoding),
           mExportFile);
}

QString XMLFormat::getTextNode(const QDomNode &node) const
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The exact type is tested, so a CDATA section is passed over even though Qt derives its
        // class from QDomText.
        if (child.nodeType() == QDomNode::TextNode)
            return child.nodeValue();
    }
    return {};
}

QString XMLFormat::getChildTextNode(const QDomNode &node, const QString &name) const
{
    const QDomElement child = XML_Utilities::Child(node, name);
    return child.isNull() ? QString() : getTextNode(child);
}

ImportRecord XMLFormat::nodeToRecord(TranscriptImporter &importer, const QDomElement &node) const
{
    ImportRecord record;
    // An in attribute that is missing or empty falls back to a start child element. Without
    // either, timeIN stays unset and the importer writes no in time for the record.
    QString in = node.attribute(u"in"_s);
    if (in.isEmpty())
        in = getChildTextNode(node, u"start"_s);
    if (!in.isEmpty())
        record.timeIN = importer.parseTimeCode(in);
    const QString out = node.attribute(u"out"_s);
    if (!out.isEmpty())
        record.timeOUT = importer.parseTimeCode(out);
    record.speaker = node.attribute(u"speaker"_s);
    // A notes child with text takes precedence over the scene's own text.
    QString text = getChildTextNode(node, u"notes"_s);
    if (text.isEmpty())
        text = getTextNode(node);
    record.text = text.trimmed();
    return record;
}

bool XMLFormat::loadDocument(const QString &text, QDomDocument &document, QString &error, int &code)
{
    // Depth first, in one pass that builds nothing: the document tree takes time that grows
    // with the square of the depth, and no transcript nests more than a few levels.
    QXmlStreamReader scan(text);
    int depth = 0;
    // Malformed XML ends this loop without failing the call; the second parse below meets the
    // error and reports it.
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        // Depth grows only on a start element, as && stops before ++depth otherwise. The root is
        // level 1, so level 256 passes and level 257 is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > MaxElementDepth) {
            scan.raiseError(
                u"The elements are nested more than %1 levels deep"_s.arg(MaxElementDepth));
            error = u"%1 (line %2, column %3)"_s.arg(scan.errorString())
                        .arg(scan.lineNumber())
                        .arg(scan.columnNumber());
            code = int(scan.error());
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The stream reader never reads an external entity and stops an expansion past its limit.
    QXmlStreamReader reader(text);
    QString message;
    int line = 0;
    int column = 0;
    if (document.setContent(&reader, false, &message, &line, &column))
        return true;
    error = u"%1 (line %2, column %3)"_s.arg(message).arg(line).arg(column);
    code = int(reader.error());
    return false;
}

QString XMLFormat::importTranscript(TranscriptImporter &importer)
{
    const std::optional<QString> text = readImportText(importer);
    if (!text)
        return {};
    QDomDocument document;
    QString error;
    int code = 0;
    if (!loadDocument(*text, document, error, code)) {
        setError(u"There was a problem loading the XML file."_s, error);
        return {};
    }

    QString prologue;
    const QDomNodeList prologues = document.elementsByTagName(u"prologue"_s);
    if (!prologues.isEmpty())
        prologue = getTextNode(prologues.at(0)) + nativeLineEnding();

    QList<ImportRecord> records;
    // Scenes are found at any depth and in document order, so the root element's name does not
    // matter.
    const QDomNodeList scenes = document.elementsByTagName(u"scene"_s);
    records.reserve(scenes.size());
    for (int i = 0; i < scenes.size(); ++i)
        records.append(nodeToRecord(importer, scenes.at(i).toElement()));
    return prologue + importer.exportArrayToString(records);
}

} // namespace Qix
