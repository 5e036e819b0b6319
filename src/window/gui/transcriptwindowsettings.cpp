// The document's settings in its window: the font on the text and the time codes rewritten
// for a new frame rate.
#include "window/gui/transcriptwindow.h"

#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "media/gui/mediacontainer.h"
#include "timecode/timecode.h"
#include "transcript/timecodeadjuster.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptparser.h"
#include "transcription/transcriptionservice.h"
#include "window/gui/sourcekeepingformat.h"

using namespace Qt::StringLiterals;

namespace Qix {

void TranscriptWindow::updateTranscriptSettings()
{
    // The text holds plain text only, so the document's font as the control's own is the font
    // of all of it: no edit, no undo step, no dirty mark, the selection as it was.
    mMyTranscript->setFont(QFont(mDocument.transcriptFont(), int(mDocument.transcriptFontSize())));
    transcriptModified();
    if (mMediaContainer)
        mMediaContainer->transcriptSettingsChanged();
    if (mWhisperPane)
        mWhisperPane->transcriptSettingsChanged();
}

void TranscriptWindow::convertExistingTimeCodes(qint64 oldRate, qint64 newRate)
{
    if (oldRate == newRate)
        return;
    const SourceKeepingFormat format(*this);
    TimecodeAdjuster adjuster(format);
    adjuster.setAdjustment(TimeCode(0, 600));
    adjuster.setOutputFrameRate(newRate);
    TranscriptParser parser = createTranscriptParser();
    parser.setTarget(&adjuster);
    parser.setFrameRate(oldRate);
    const QString text = typedText(*mMyTranscript->document());
    parser.parse(text.split(u'\n'), u"\n"_s);
    const QString converted = adjuster.getResult();
    // Text without codes stays as it is, without an edit to undo.
    if (converted == text)
        return;
    mMyTranscript->doSelectAll();
    mMyTranscript->insert(converted);
}

} // namespace Qix
