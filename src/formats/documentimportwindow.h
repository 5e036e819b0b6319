#pragma once

#include "formats/transcriptimportwindow.h"

namespace Qix {

class TranscriptDocument;

/// The time-code settings of a document as an import window: what a document window gives,
/// for imports that run without one.
class DocumentImportWindow : public TranscriptImportWindow
{
public:
    /// The document is not owned and must outlive this object.
    explicit DocumentImportWindow(const TranscriptDocument &document)
        : m_document(document)
    {}

    QString getTimeCodeFormat() const override;
    bool getIncludeSourceName() const override;
    bool getOmitFrames() const override;
    TranscriptParser createTranscriptParser() const override;

private:
    const TranscriptDocument &m_document;
};

} // namespace Qix
