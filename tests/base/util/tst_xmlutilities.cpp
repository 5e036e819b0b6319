/*
 * Checks the XML helpers that read and write the text of child elements, on a small tree built
 * anew for each test. A lookup by name ignores case and takes the first match. Text here means an
 * element's own text nodes: what nested elements and CDATA sections hold is left out. The later
 * tests change the tree and read it back through the same helpers.
 */
#include "base/util/xml_utilities.h"

#include "support/printers.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix::XML_Utilities;

namespace {

class XmlTree : public testing::Test
{
protected:
    XmlTree()
    {
        // Rate and rate differ only in case and hold different numbers, so the 25 that a lookup
        // returns shows that it took the first.
        doc.setContent(u"<seq><Rate>25</Rate><rate>30</rate><name>a<b>inner</b>c</name>"
                       "<empty/><cdata><![CDATA[raw]]>t</cdata></seq>"_s);
        root = doc.documentElement();
    }
    QDomDocument doc;
    QDomElement root;
};

TEST_F(XmlTree, finds_the_first_child_ignoring_case)
{
    EXPECT_EQ(ChildText(root, u"rate"_s), u"25"_s);
    EXPECT_TRUE(Child(root, u"missing"_s).isNull());
    EXPECT_EQ(ChildText(root, u"missing"_s), QString());
    EXPECT_EQ(ChildText(root, u"name"_s), u"ac"_s);
    EXPECT_EQ(getText(root), QString());
    EXPECT_EQ(ChildText(root, u"empty"_s), QString());
    EXPECT_EQ(ChildText(root, u"cdata"_s), u"t"_s);
}

TEST_F(XmlTree, set_text_replaces_the_first_piece_only)
{
    QDomElement name = Child(root, u"name"_s);
    setText(name, u"X"_s);
    EXPECT_EQ(getText(name), u"Xc"_s);
    QDomElement empty = Child(root, u"empty"_s);
    setText(empty, u"now"_s);
    EXPECT_EQ(getText(empty), u"now"_s);
    EXPECT_EQ(empty.childNodes().size(), 1);
}

TEST_F(XmlTree, set_child_text_changes_or_appends_one_child)
{
    setChildText(root, u"RATE"_s, u"50"_s);
    setChildText(root, u"RATE"_s, u"60"_s);
    EXPECT_EQ(ChildText(root, u"rate"_s), u"60"_s);
    // elementsByTagName respects case, so finding one Rate shows that the element kept its own
    // spelling when it was addressed as RATE.
    EXPECT_EQ(root.elementsByTagName(u"Rate"_s).size(), 1);
    setChildText(root, u"marker"_s, u"m1"_s);
    setChildText(root, u"marker"_s, u"m2"_s);
    EXPECT_EQ(root.elementsByTagName(u"marker"_s).size(), 1);
    EXPECT_EQ(root.lastChild().toElement().text(), u"m2"_s);

    const QDomElement blank = AppendChildWithText(root, u"note"_s, QString());
    // Empty text still makes a text node, so the element differs from one without children.
    ASSERT_EQ(blank.childNodes().size(), 1);
    EXPECT_TRUE(blank.firstChild().isText());
    EXPECT_EQ(blank.firstChild().nodeValue(), QString());
}

} // namespace
