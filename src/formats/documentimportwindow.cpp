/*
 * Answers each query from the document at the moment of the call, so a changed setting shows in
 * the next answer, while createTranscriptParser passes its setting on once, at creation.
 */
#include "formats/documentimportwindow.h"

#include "transcript/transcriptdocument.h"

namespace Qix {

QString DocumentImportWindow::getTimeCodeFormat() const
{
    return m_document.timecodeFormat();
}

bool DocumentImportWindow::getIncludeSourceName() const
{
    return m_document.timecodeIncludeSource();
}

bool DocumentImportWindow::getOmitFrames() const
{
    return m_document.timecodeOmitFrames();
}

TranscriptParser DocumentImportWindow::createTranscriptParser() const
{
    TranscriptParser parser;
    parser.setRecognizeUnbracketedTimeCodes(m_document.timecodeAllowUnbracketed());
    return parser;
}

} // namespace Qix
