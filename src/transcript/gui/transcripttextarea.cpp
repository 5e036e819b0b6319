/*
 * Converts between transcript content and the two Qt text controls by way of plain text, so
 * character formatting is not carried over in either direction.
 */
#include "transcript/gui/transcripttextarea.h"

#include "controls/gui/typedtext.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace Qix::TranscriptTextArea {

TranscriptContent fromTextArea(const QTextEdit &area)
{
    return TranscriptContent::fromPlainText(typedText(*area.document()));
}

TranscriptContent fromTextArea(const QPlainTextEdit &area)
{
    return TranscriptContent::fromPlainText(typedText(*area.document()));
}

// As setPlainText does, this also clears the control's undo history.
void toTextArea(const TranscriptContent &content, QTextEdit &area)
{
    area.setPlainText(content.toString());
}

void toTextArea(const TranscriptContent &content, QPlainTextEdit &area)
{
    area.setPlainText(content.toString());
}

} // namespace Qix::TranscriptTextArea
