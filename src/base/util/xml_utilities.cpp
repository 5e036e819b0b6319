/*
 * Reads and writes the text of elements in a DOM tree. Child does the lookup for ChildText and
 * setChildText, which then rely on getText, setText or AppendChildWithText. QDom nodes are handles
 * on shared data, so a change made through a returned element alters the document itself.
 */
#include "base/util/xml_utilities.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QDomText>
#include <QStringList>

namespace Qix::XML_Utilities {

QDomElement Child(const QDomNode &node, const QString &name)
{
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isElement() && c.nodeName().compare(name, Qt::CaseInsensitive) == 0)
            return c.toElement();
    }
    return {};
}

QString ChildText(const QDomNode &node, const QString &name)
{
    const QDomElement c = Child(node, name);
    // A missing child and an empty one look the same here; Child tells them apart.
    return c.isNull() ? QString() : getText(c);
}

QString getText(const QDomNode &node)
{
    QString out;
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.nodeType() == QDomNode::TextNode)
            out += c.nodeValue();
    }
    return out;
}

void setText(QDomNode &node, const QString &text)
{
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.nodeType() == QDomNode::TextNode) {
            // Later text nodes keep their values: with "a" and "b" present, setting "x" makes
            // getText return "xb".
            c.setNodeValue(text);
            return;
        }
    }
    node.appendChild(node.ownerDocument().createTextNode(text));
}

QDomElement AppendChildWithText(QDomNode &node, const QString &name, const QString &text)
{
    QDomDocument doc = node.ownerDocument();
    QDomElement element = doc.createElement(name);
    node.appendChild(element);
    element.appendChild(doc.createTextNode(text));
    return element;
}

void setChildText(QDomNode &node, const QString &name, const QString &text)
{
    QDomElement c = Child(node, name);
    if (c.isNull())
        AppendChildWithText(node, name, text);
    else
        setText(c, text);
}

} // namespace Qix::XML_Utilities
