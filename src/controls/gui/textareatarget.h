#pragma once

#include "controls/gui/widgettextedittarget.h"

#include <QTextEdit>

namespace Qix {

/// A QTextEdit as a TextEditTarget. Its text is the document's raw text, so paragraphs end
/// with U+2029 and no-break spaces stay as they are.
class TextAreaTarget : public WidgetTextEditTarget<QTextEdit>
{
public:
    /// selectAll replaces the control's own select-all when given.
    explicit TextAreaTarget(QTextEdit *edit, std::function<void()> selectAll = {});

    QString text() const override;
    qint64 selectionStart() const override;
    qint64 selectionLength() const override;
    void setSelection(qint64 start, qint64 length) override;
    void replaceSelection(const QString &text) override;
    QString storedForm(const QString &text) const override;
    qint64 positionAt(const QPoint &point) const override;
    void setChangeHandler(std::function<void()> handler) override;
};

} // namespace Qix
