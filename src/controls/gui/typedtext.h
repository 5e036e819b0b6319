#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
class QTextDocument;
QT_END_NAMESPACE

namespace Qix {

/// The whole text of a document as the user typed it. Every character is kept, a no-break
/// space included (QTextDocument::toPlainText() turns it into a plain space); paragraph and line
/// separators read "\n". One unit per document position, so an offset into the result is the
/// document position of the same character.
QString typedText(const QTextDocument &document);

/// The text the cursor selects, read the same way; empty without a selection.
QString typedText(const QTextCursor &cursor);

} // namespace Qix
