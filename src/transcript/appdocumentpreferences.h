/*
 * Connects code that knows only DocumentPreferences to the application-wide settings.
 */
#pragma once

#include "transcript/documentpreferences.h"

namespace Qix {

// A declaration is enough here because the class holds just a reference; the getters are defined
// where the full type is included.
class AppPreferences;

/// The document's preferences read live from the application preferences.
class AppDocumentPreferences : public DocumentPreferences
{
public:
    explicit AppDocumentPreferences(const AppPreferences &preferences)
        : m_preferences(preferences)
    {}

    QString transcriptFont() const override;
    qint64 transcriptFontSize() const override;
    qint64 printUnits() const override;
    QRectF printMargins() const override;
    qint64 timecodeFPS() const override;
    QString timecodeFormat() const override;
    bool timecodeOmitFrames() const override;
    bool timecodeIncludeSource() const override;
    bool timecodeAllowUnbracketed() const override;
    double mediaAspectRatio() const override;
    bool autosaveEnabled() const override;
    qint64 autosaveInterval() const override;

private:
    // Not owned: the preferences must outlive this object. Being const, it gives read access only.
    const AppPreferences &m_preferences;
};

} // namespace Qix
