#pragma once

#include "transcript/transcriptcontent.h"

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QTextEdit;
QT_END_NAMESPACE

namespace Qix {

/// Transcript content to and from the program's text controls, as plain text.
namespace TranscriptTextArea {

/// One run holding the control's whole text.
TranscriptContent fromTextArea(const QTextEdit &area);
TranscriptContent fromTextArea(const QPlainTextEdit &area);
/// Replaces the control's whole text with the content.
void toTextArea(const TranscriptContent &content, QTextEdit &area);
void toTextArea(const TranscriptContent &content, QPlainTextEdit &area);

} // namespace TranscriptTextArea
} // namespace Qix
