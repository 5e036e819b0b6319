/*
 * Covers the XML format in both directions: export of a transcript as a prologue and scenes, and
 * import of XML files back into transcript text. Export results are parsed again with QDomDocument
 * and reduced to one line per scene, so the tests compare content and not layout. Import tests
 * hand XML bytes to the importer fixture and compare the text it inserts; for refused documents
 * they check the dialog message and that the field received no calls. The last test joins both
 * halves, exporting and importing with the same encoding.
 */
#include "formats/xmlformat.h"

#include "importtesting.h"

#include <QDomDocument>

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class XmlExport : public testing::Test, public FormatsTest
{
protected:
    // The document is rebuilt from the transcript on each call, while the format keeps its
    // switches, so a test can flip fields between two exports and compare them.
    QByteArray exported(XMLFormat &format, const QString &transcript)
    {
        format.setLineEnding(u"\n"_s);
        const auto doc = document(transcript);
        return exportBytes(format, *doc, u"export.xml"_s);
    }

    // The scenes' attributes as "name=value" lines and their texts.
    static QStringList scenes(const QByteArray &xml)
    {
        // Parsing the export here also proves that it is well formed, since a rejected document
        // fails the expectation before any scene is compared.
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(xml));
        QStringList out;
        const QDomNodeList list = doc.elementsByTagName(u"scene"_s);
        for (int i = 0; i < list.size(); ++i) {
            const QDomNamedNodeMap attributes = list.at(i).attributes();
            QStringList line;
            for (int a = 0; a < attributes.size(); ++a)
                line << attributes.item(a).nodeName() + u'=' + attributes.item(a).nodeValue();
            // QDomNamedNodeMap promises no order, so the pairs are sorted: id, in, out, speaker.
            line.sort();
            out << line.join(u' ') + u" | "_s + list.at(i).toElement().text();
        }
        return out;
    }
};

// The caption at 00:00:03.00 is empty on purpose, and Bob's text mixes characters that XML may
// hold, such as U+0085 and U+00A0, with control characters that have to go.
const QString kTranscript = u"  Prologue & <intro>\n"
                            u"[00:00:01.00] Ann: Hello\n"
                            u"[00:00:03.00]\n"
                            u"[00:00:04.00] Bob: ünïcödé 😀 \u000b\u0001x\u007f\u0085\u00a0y\n"_s;

class XmlImport : public Importer
{
};

} // namespace

TEST(XmlSanitize, removes_what_no_xml_text_may_hold)
{
    // Whitespace is trimmed at the ends only; tabs and line ends inside stay, and so does U+0085
    // although its neighbours U+0084 and U+0086 are removed.
    const QString kept = u"a\tb\nc\rd\u0085e\u00a0 😀 \uFFFD"_s;
    EXPECT_EQ(XMLFormat::sanitizeForTextNode(u"  "_s + kept + u" \n"_s), kept);
    // An x stands before each of the 16 forbidden characters and one follows the last, so 17 must
    // remain. The x between them also keeps D800 and DC00 from forming a valid surrogate pair.
    QString forbidden;
    for (const char16_t c : {0x00, 0x01, 0x08, 0x0B, 0x0C, 0x0E, 0x1F, 0x7F, 0x80, 0x84, 0x86, 0x9F,
                             0xFFFE, 0xFFFF, 0xD800, 0xDC00})
        forbidden += u'x' + QChar(c);
    EXPECT_EQ(XMLFormat::sanitizeForTextNode(forbidden + u'x'), QString(17, u'x'));
    // A high surrogate without its partner goes; a pair stays.
    EXPECT_EQ(XMLFormat::sanitizeForTextNode(u"a\xD83D"_s + u"b\xD83D\xDE00"_s), u"ab😀"_s);
}

TEST_F(XmlExport, scenes_carry_the_switched_attributes)
{
    XMLFormat format;
    const QByteArray xml = exported(format, kTranscript);
    ASSERT_TRUE(xml.startsWith(kUtf8Mark + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // An empty caption ends the one before it at its own time, so Ann's out point is 00:00:03.00
    // and not a frame earlier. It is then dropped itself, and ids are counted over the scenes that
    // are written, which makes Bob number 2.
    EXPECT_EQ(
        scenes(xml),
        (QStringList{u"id=1 in=00:00:01.00 out=00:00:03.00 | Ann: Hello"_s,
                     u"id=2 in=00:00:04.00 out=00:00:10.00 | Bob: ünïcödé 😀 x\u0085\u00a0y"_s}));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    EXPECT_EQ(doc.documentElement().tagName(), u"transcript"_s);
    EXPECT_EQ(doc.documentElement().firstChildElement().tagName(), u"prologue"_s);
    EXPECT_EQ(doc.documentElement().firstChildElement().text(), u"Prologue & <intro>"_s);

    format.setInField(false);
    format.setOutField(false);
    format.setSpeakerField(true);
    EXPECT_EQ(
        scenes(exported(format, kTranscript)),
        (QStringList{u"id=1 speaker=Ann | Hello"_s,
                     // Without out points the empty caption stays, with the last speaker.
                     u"id=2 speaker=Ann | "_s, u"id=3 speaker=Bob | ünïcödé 😀 x\u0085\u00a0y"_s}));
    format.setInField(true);
    format.setOutField(true);
    // With the speaker field on, the attribute is written even when nobody has been named yet, as
    // an empty value.
    EXPECT_EQ(scenes(exported(format, u"[00:00:01.00] no speaker"_s)),
              QStringList{u"id=1 in=00:00:01.00 out=00:00:10.00 speaker= | no speaker"_s});
}

TEST_F(XmlExport, without_time_codes_only_the_prologue)
{
    XMLFormat format;
    const QByteArray xml = exported(format, u"\n just text \n"_s);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    EXPECT_EQ(doc.documentElement().childNodes().size(), 1);
    EXPECT_EQ(doc.documentElement().firstChildElement(u"prologue"_s).text(), u"just text"_s);
    EXPECT_TRUE(scenes(xml).isEmpty());
    // An empty prologue is still written.
    EXPECT_EQ(QDomDocument().setContent(exported(format, u"[00:00:01.00] x"_s)), true);
    // The tag is matched without its closing bracket, so both a self-closing element and an open
    // and close pair would pass.
    EXPECT_TRUE(exported(format, u"[00:00:01.00] x"_s).contains("<prologue"));
}

TEST_F(XmlExport, the_declaration_names_the_written_encoding)
{
    XMLFormat format;
    format.setEncoding(TextEncoding(u"ISO-8859-1"_s));
    const QByteArray xml = exported(format, u"[00:00:01.00] café"_s);
    // The file starts directly with the declaration, as this encoding has no mark. A parser
    // therefore depends on the declared name to read the byte E9 as é.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(xml.contains("caf\xE9"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    EXPECT_EQ(doc.elementsByTagName(u"scene"_s).at(0).toElement().text(), u"café"_s);

    // A stand-in writes under the name of the encoding that writes it.
    format.setEncoding(BaseTextFormat::getEncodingByInternetName(u"x-mac-japanese"_s));
    EXPECT_TRUE(
        exported(format, u"x"_s).startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    // A declaration that already names the encoding is left as it stands, including its lower-case
    // spelling.
    EXPECT_EQ(XMLFormat::fixXMLencoding(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"_s,
                                        TextEncoding::utf8()),
              u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"_s);
}

TEST_F(XmlImport, scenes_at_any_depth_with_their_times_speakers_and_texts)
{
    // The first prologue is taken with its spaces and the second ignored. Times may be attributes
    // or a start child, but the end child yields no out point. A notes child wins over the scene's
    // own text. Otherwise the text is what precedes the first child element, so "before
    // <b>inner</b> after" gives "before", and the CDATA section beside "plain" is passed over. An
    // unreadable in value becomes zero, while a scene without one gets no time code.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n"
                           "<anything>\n"
                           " <prologue> Before </prologue>\n"
                           " <prologue>second prologue</prologue>\n"
                           " <scene id=\"9\" in=\"00:00:01.00\" out=\"00:00:02.00\" "
                           "speaker=\"Ann\"> Hello </scene>\n"
                           " <deeper><deepest>\n"
                           "  <scene><start>00:00:03.00</start><end>00:00:04.00</end>"
                           "<notes>from notes</notes>own text</scene>\n"
                           " </deepest></deeper>\n"
                           " <scene in=\"bogus\">before <b>inner</b> after</scene>\n"
                           " <scene><!-- c --><![CDATA[cdata]]>plain</scene>\n"
                           "</anything>\n";
    EXPECT_EQ(import(xml, u"xml"_s), u" Before \n"
                                     u"[00:00:01.00] Ann: Hello [00:00:02.00]\n\n"
                                     u"[00:00:03.00] from notes\n\n"
                                     u"[00:00:00.00] before\n\n"
                                     u"plain\n\n"_s);
    // A document with neither prologue nor scenes imports as empty text and is no error; an empty
    // prologue still adds its line end.
    EXPECT_EQ(import("<a><b/></a>", u"xml"_s), QString());
    EXPECT_EQ(import("<a><prologue/></a>", u"xml"_s), u"\n"_s);
}

TEST_F(XmlImport, broken_and_hostile_documents_fail_without_touching_the_transcript)
{
    EXPECT_EQ(import("<transcript><scene>unclosed</transcript>", u"xml"_s), std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.at(0).startsWith(
        u"Import Error: There was a problem loading the XML file. / Opening and ending tag mismatch."_s))
        << dialogs.messages.at(0).toStdString();

    // Entities that expand past the reader's limit.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity refers ten times to the one before it. From the ten characters of "a", the six
    // levels b to g multiply to 10 * 10^6, so "&g;" stands for ten million characters in a file of
    // well under a kilobyte.
    for (char level = 'b'; level <= 'g'; ++level)
        laughs += QByteArray("<!ENTITY ") + level + " \"" + QByteArray("&") + char(level - 1) + ";"
                  + QByteArray("&") + char(level - 1) + ";&" + char(level - 1) + ";&"
                  + char(level - 1) + ";&" + char(level - 1) + ";&" + char(level - 1) + ";&"
                  + char(level - 1) + ";&" + char(level - 1) + ";&" + char(level - 1) + ";&"
                  + char(level - 1) + ";\">";
    laughs += "]><t><prologue>&g;</prologue></t>";
    EXPECT_EQ(import(laughs, u"xml"_s), std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages.at(1).startsWith(
        u"Import Error: There was a problem loading the XML file. / "_s));
    EXPECT_TRUE(field.calls.isEmpty());

    // An external entity is never read; a plain document type is accepted.
    const QString secret = path(u"secret.txt"_s);
    ASSERT_TRUE(writeFile(secret, "SECRET"));
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY e SYSTEM \"file://"
                                + secret.toUtf8() + "\">]><t><prologue>a&e;b</prologue></t>";
    const auto imported = import(external, u"xml"_s);
    // The import itself has to succeed: the reference is passed over and does not make the
    // document fail.
    ASSERT_TRUE(imported);
    EXPECT_FALSE(imported->contains(u"SECRET"_s));
    EXPECT_EQ(import("<!DOCTYPE t><t><prologue>p</prologue></t>", u"xml"_s), u"p\n"_s);
}

TEST_F(XmlImport, nesting_ten_thousand_deep_is_refused_at_once_and_a_few_hundred_still_read)
{
    // Puts one scene inside the given number of plain elements, so the scene itself lies at depth
    // + 1.
    const auto nested = [](int depth) {
        QByteArray xml;
        for (int i = 0; i < depth; ++i)
            xml += "<n>";
        xml += "<scene in=\"00:00:01.00\">deep</scene>";
        for (int i = 0; i < depth; ++i)
            xml += "</n>";
        return xml;
    };
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(import(nested(10'000), u"xml"_s), std::nullopt);
    // A bound on time is needed because a reader could refuse the document and still spend long on
    // building or freeing the deep tree.
    EXPECT_LT(took.elapsed(), 1000);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.at(0).contains(u"nested more than 256 levels deep"_s))
        << dialogs.messages.at(0).toStdString();
    EXPECT_TRUE(field.calls.isEmpty());
    // Two less than the limit puts the scene at MaxElementDepth - 1, so a document just inside the
    // limit still has to import in full.
    EXPECT_EQ(import(nested(XMLFormat::MaxElementDepth - 2), u"xml"_s),
              u"[00:00:01.00] deep\n\n"_s);
}

TEST_F(XmlImport, export_then_import_at_one_rate_gives_the_transcript_back)
{
    doc->setTranscript(TranscriptContent::fromPlainText(
        u"Prologue\n[00:00:01.10] Ann: first\nline\n[00:00:05.00] Bob: second & <third>"_s));
    XMLFormat format;
    format.setSpeakerField(true);
    format.setEncoding(TextEncoding::utf16());
    // The 8 is the end of the export in seconds and closes the last scene at 00:00:08.00.
    const QByteArray xml = exportBytes(format, *doc, u"round.xml"_s, 8);
    importer.setEncoding(TextEncoding::utf16());
    // The codes after the captions were not in the original: they are the exported out points,
    // which import writes behind each text. Ann's scene ends one frame before Bob's begins, at
    // 00:00:04.29. The speaker travels as an attribute and is put back before the text with the
    // default delimiter ": ".
    EXPECT_EQ(import(xml, u"xml"_s), u"Prologue\n"
                                     u"[00:00:01.10] Ann: first\nline [00:00:04.29]\n\n"
                                     u"[00:00:05.00] Bob: second & <third> [00:00:08.00]\n\n"_s);
}
