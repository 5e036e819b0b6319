#pragma once

#include "controls/gui/textedittarget.h"

#include <QPointer>
#include <QTextEdit>

namespace Qix {

/// A QTextEdit as a TextEditTarget. Its text is the document's raw text, so paragraphs end
/// with U+2029 and no-break spaces stay as they are.
class TextAreaTarget : public TextEditTarget
{
public:
    /// selectAll replaces the control's own select-all when given.
    explicit TextAreaTarget(QTextEdit *edit, std::function<void()> selectAll = {});

    QWidget *widget() const override { return m_edit; }
    QString text() const override;
    qint64 selectionStart() const override;
    qint64 selectionLength() const override;
    void setSelection(qint64 start, qint64 length) override;
    void replaceSelection(const QString &text) override;
    QString storedForm(const QString &text) const override;
    bool isReadOnly() const override;
    void selectAll() override;
    qint64 positionAt(const QPoint &point) const override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    QPointer<QTextEdit> m_edit;
    std::function<void()> m_selectAll;
    QMetaObject::Connection m_changes;
};

} // namespace Qix
