/*
 * Answers each document preference by passing the question on to the application preferences.
 * Nothing is stored or checked here, so ranges and defaults are settled by AppPreferences.
 */
#include "transcript/appdocumentpreferences.h"

#include "storage/apppreferences.h"
#include "timecode/videoaspectratio.h"

namespace Qix {

QString AppDocumentPreferences::transcriptFont() const
{
    return m_preferences.transcriptFont();
}

qint64 AppDocumentPreferences::transcriptFontSize() const
{
    return m_preferences.transcriptFontSize();
}

qint64 AppDocumentPreferences::printUnits() const
{
    return m_preferences.printUnits();
}

QRectF AppDocumentPreferences::printMargins() const
{
    return m_preferences.printMargins();
}

qint64 AppDocumentPreferences::timecodeFPS() const
{
    return m_preferences.timecodeFPS();
}

QString AppDocumentPreferences::timecodeFormat() const
{
    return m_preferences.timecodeFormat();
}

bool AppDocumentPreferences::timecodeOmitFrames() const
{
    return m_preferences.timecodeOmitFrames();
}

bool AppDocumentPreferences::timecodeIncludeSource() const
{
    return m_preferences.timecodeIncludeSource();
}

bool AppDocumentPreferences::timecodeAllowUnbracketed() const
{
    return m_preferences.timecodeAllowUnbracketed();
}

double AppDocumentPreferences::mediaAspectRatio() const
{
    // Hands over just the number, since the interface deals in a plain double;
    // VideoAspectRatio::fromDouble turns it back into the listed entry, with 0 meaning the media's
    // own ratio.
    return m_preferences.mediaAspectRatio().ratio;
}

bool AppDocumentPreferences::autosaveEnabled() const
{
    return m_preferences.autosaveEnabled();
}

qint64 AppDocumentPreferences::autosaveInterval() const
{
    // Returned without regard to autosaveEnabled, so a caller has to ask for both.
    return m_preferences.autosaveInterval();
}

} // namespace Qix
