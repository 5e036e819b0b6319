#pragma once

#include <QString>

namespace Qix {

/// The text of the clipboard, as the managed text controls use it.
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;
    /// The clipboard's text; empty when it holds none.
    virtual QString text() const = 0;
    virtual bool hasText() const = 0;
    virtual void setText(const QString &text) = 0;
};

} // namespace Qix
