#pragma once

#include "controls/gui/widgettextedittarget.h"

#include <QLineEdit>

namespace Qix {

/// A QLineEdit as a TextEditTarget.
class TextFieldTarget : public WidgetTextEditTarget<QLineEdit>
{
public:
    /// selectAll replaces the control's own select-all when given.
    explicit TextFieldTarget(QLineEdit *edit, std::function<void()> selectAll = {});

    QString text() const override;
    qint64 selectionStart() const override;
    qint64 selectionLength() const override;
    void setSelection(qint64 start, qint64 length) override;
    void replaceSelection(const QString &text) override;
    qint64 positionAt(const QPoint &point) const override;
    void setChangeHandler(std::function<void()> handler) override;
};

} // namespace Qix
