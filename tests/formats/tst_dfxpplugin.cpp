// DFXP: the options dialog decides, then a small Timed Text file is written.
#include "formats/dfxpplugin.h"

#include "plugintesting.h"
#include "readertesting.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Each test starts with an unsaved document of two captions at 30 fps and 5 s of media, which
// gives the second caption its end.
class DFXP : public testing::Test, public PluginTest
{
protected:
    DFXP()
    {
        TranscriptDocument &d = useDocument(
            u"[00:00:01.00]  One\n\ntwo & <three> [00:00:02.15] \u00E9t\u00E9 \U0001F600"_s, 30);
        MediaReference media(QString(), preferences);
        media.duration = 5;
        d.setMedia(media);
        // Reads confirm when the dialog runs, so a test can still change it after construction.
        pluginDialogs.dfxp = [this](ForeignDataContext &) { return confirm; };
    }

    DFXPPlugin plugin;
    bool confirm = true;
};

// The options dialog comes before the file chooser. An unanswered chooser would count as cancelled
// too, so the empty request list is what proves that it was not opened.
TEST_F(DFXP, cancel_asks_for_no_file)
{
    confirm = false;
    plugin.exportTranscript(context);
    EXPECT_EQ(pluginDialogs.dfxpRuns, 1);
    EXPECT_TRUE(files.requests.isEmpty());
    EXPECT_FALSE(context.hasErrors());
}

TEST_F(DFXP, export_writes_one_paragraph_per_caption)
{
    files.answers = {path(u"ours.xml"_s)};
    plugin.exportTranscript(context);
    EXPECT_FALSE(context.hasErrors());
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests.first().filter, u"XML Files (*.xml)"_s);
    EXPECT_EQ(files.requests.first().actionCaption, u"Export"_s);
    // The chosen path is kept in the plugin's settings under this key.
    EXPECT_EQ(context.pluginSettings().getString(u"dfxp.export_file"_s, {}), path(u"ours.xml"_s));

    QDomDocument xml;
    // The second argument turns on namespace processing; without it localName and the search by
    // namespace find nothing.
    ASSERT_TRUE(xml.setContent(readFile(path(u"ours.xml"_s)), true));
    const QDomElement tt = xml.documentElement();
    EXPECT_EQ(tt.localName(), u"tt"_s);
    EXPECT_EQ(tt.namespaceURI(), u"http://www.w3.org/ns/ttml"_s);
    const QDomNodeList paragraphs = xml.elementsByTagNameNS(u"http://www.w3.org/ns/ttml"_s, u"p"_s);
    ASSERT_EQ(paragraphs.size(), 2);
    const QDomElement first = paragraphs.at(0).toElement();
    EXPECT_EQ(first.attribute(u"begin"_s), u"1000ms"_s);
    EXPECT_EQ(first.attribute(u"end"_s), u"2467ms"_s); // a frame at 30 before 2.5 s
    QStringList parts;
    // Flattens the paragraph into text and element names. The expected parts show that a blank
    // line gives a single br, that outer spaces are trimmed, and that "<three>" comes back as
    // text, not as an element.
    for (QDomNode n = first.firstChild(); !n.isNull(); n = n.nextSibling())
        parts << (n.isElement() ? u"<"_s + n.toElement().localName() + u">"_s : n.nodeValue());
    EXPECT_EQ(parts, (QStringList{u"One"_s, u"<br>"_s, u"two & <three>"_s}));
    const QDomElement second = paragraphs.at(1).toElement();
    EXPECT_EQ(second.attribute(u"begin"_s), u"2500ms"_s);
    EXPECT_EQ(second.attribute(u"end"_s), u"5000ms"_s);
    EXPECT_EQ(second.text(), u"\u00E9t\u00E9 \U0001F600"_s);

    const ToolRun r = run(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, path(u"ours.xml"_s)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(DFXP, cancelled_file_chooser_writes_nothing)
{
    files.answers = {std::nullopt};
    plugin.exportTranscript(context);
    EXPECT_FALSE(context.hasErrors());
    // Has to be checked before the next step puts a file into the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A regular file cannot hold other files, so opening a path below it fails whatever the user's
    // permissions. The list then has exactly one error, as the cancelled export before it added
    // none.
    ASSERT_TRUE(writeFile(path(u"plain"_s), "not a folder"));
    files.answers = {path(u"plain/ours.xml"_s)};
    plugin.exportTranscript(context);
    EXPECT_EQ(context.errorList(), QStringList{u"Could not create the export file."_s});
}

} // namespace
