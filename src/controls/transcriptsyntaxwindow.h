#pragma once

namespace Qix {

class TranscriptDocument;

/// What the transcript colouring asks of its document window.
class TranscriptSyntaxWindow
{
public:
    virtual ~TranscriptSyntaxWindow();
    /// The window's document; null when it has none.
    virtual const TranscriptDocument *getDocument() const = 0;
};

} // namespace Qix
