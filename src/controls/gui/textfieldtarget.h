#pragma once

#include "controls/gui/textedittarget.h"

#include <QLineEdit>
#include <QPointer>

namespace Qix {

/// A QLineEdit as a TextEditTarget.
class TextFieldTarget : public TextEditTarget
{
public:
    /// selectAll replaces the control's own select-all when given.
    explicit TextFieldTarget(QLineEdit *edit, std::function<void()> selectAll = {});

    QWidget *widget() const override { return m_edit; }
    QString text() const override;
    qint64 selectionStart() const override;
    qint64 selectionLength() const override;
    void setSelection(qint64 start, qint64 length) override;
    void replaceSelection(const QString &text) override;
    bool isReadOnly() const override;
    void selectAll() override;
    qint64 positionAt(const QPoint &point) const override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    QPointer<QLineEdit> m_edit;
    std::function<void()> m_selectAll;
    QMetaObject::Connection m_changes;
};

} // namespace Qix
