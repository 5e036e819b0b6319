#pragma once

#include <QRectF>
#include <QString>

namespace Qix {

/// What a transcript document takes from the application preferences: the document defaults
/// that its own settings fall back to, the media's default aspect ratio and the backup
/// settings. The application passes its preferences in through this; tests use
/// DefaultDocumentPreferences. Main thread only.
class DocumentPreferences
{
public:
    virtual ~DocumentPreferences();

    virtual QString transcriptFont() const = 0;
    virtual qint64 transcriptFontSize() const = 0;
    /// 1 inches, 2 centimetres, 3 millimetres.
    virtual qint64 printUnits() const = 0;
    /// Margins as made by TranscriptDocument::newPrintMargins (left, top, right - left,
    /// bottom - top).
    virtual QRectF printMargins() const = 0;
    /// A frame-rate code of TimeCode.
    virtual qint64 timecodeFPS() const = 0;
    virtual QString timecodeFormat() const = 0;
    virtual bool timecodeOmitFrames() const = 0;
    virtual bool timecodeIncludeSource() const = 0;
    virtual bool timecodeAllowUnbracketed() const = 0;
    /// Width over height, 0 for the media's own ratio.
    virtual double mediaAspectRatio() const = 0;
    virtual bool autosaveEnabled() const = 0;
    /// Minutes between automatic backups.
    virtual qint64 autosaveInterval() const = 0;
};

/// The preferences' own defaults, each of which a test may change.
class DefaultDocumentPreferences : public DocumentPreferences
{
public:
    QString transcriptFont() const override { return font; }
    qint64 transcriptFontSize() const override { return fontSize; }
    qint64 printUnits() const override { return units; }
    QRectF printMargins() const override { return margins; }
    qint64 timecodeFPS() const override { return fps; }
    QString timecodeFormat() const override { return format; }
    bool timecodeOmitFrames() const override { return omitFrames; }
    bool timecodeIncludeSource() const override { return includeSource; }
    bool timecodeAllowUnbracketed() const override { return allowUnbracketed; }
    double mediaAspectRatio() const override { return aspectRatio; }
    bool autosaveEnabled() const override { return autosave; }
    qint64 autosaveInterval() const override { return autosaveMinutes; }

    QString font = QStringLiteral("Arial");
    qint64 fontSize = 16;
    qint64 units = 1;
    QRectF margins = QRectF(1, 1, 0, 0);
    qint64 fps = 30;
    QString format = QStringLiteral("[x]");
    bool omitFrames = false;
    bool includeSource = false;
    bool allowUnbracketed = false;
    double aspectRatio = 0;
    bool autosave = true;
    qint64 autosaveMinutes = 10;
};

} // namespace Qix
