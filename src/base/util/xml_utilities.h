#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>

namespace Qix {

/// Text-element helpers over Qt's DOM. Only direct children are looked at; element names
/// compare without regard to letter case. Main thread, like the tree.
namespace XML_Utilities {

/// The first direct child element with that name, or a null element.
QDomElement Child(const QDomNode &node, const QString &name);
/// getText of that child, or the empty text.
QString ChildText(const QDomNode &node, const QString &name);
/// The direct text children's values joined in order (CDATA, comments and grandchildren not).
QString getText(const QDomNode &node);
/// Replaces the first direct text child's value, or appends a text node.
void setText(QDomNode &node, const QString &text);
/// Appends <name>text</name> (always with a text node, even for the empty text).
QDomElement AppendChildWithText(QDomNode &node, const QString &name, const QString &text);
/// setText on the named child, appending it when it is missing.
void setChildText(QDomNode &node, const QString &name, const QString &text);

} // namespace XML_Utilities
} // namespace Qix
