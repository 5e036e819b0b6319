#pragma once

#include "controls/gui/textclipboard.h"

namespace Qix {

/// The system clipboard (QGuiApplication::clipboard()).
class SystemTextClipboard : public TextClipboard
{
public:
    QString text() const override;
    bool hasText() const override;
    void setText(const QString &text) override;
};

} // namespace Qix
