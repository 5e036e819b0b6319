#include "transcript/gui/transcripttextarea.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace Qix::TranscriptTextArea {

TranscriptContent fromTextArea(const QTextEdit &area)
{
    return TranscriptContent::fromPlainText(area.toPlainText());
}

TranscriptContent fromTextArea(const QPlainTextEdit &area)
{
    return TranscriptContent::fromPlainText(area.toPlainText());
}

void toTextArea(const TranscriptContent &content, QTextEdit &area)
{
    area.setPlainText(content.toString());
}

void toTextArea(const TranscriptContent &content, QPlainTextEdit &area)
{
    area.setPlainText(content.toString());
}

} // namespace Qix::TranscriptTextArea
