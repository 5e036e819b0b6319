#pragma once

#include "controls/gui/textedittarget.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace Qix {

/// What a TextEditTarget over a Qt text widget (QTextEdit, QLineEdit) does whatever the widget:
/// it holds the widget weakly, reads its read-only state, selects all (or runs the
/// replacement it was given) and keeps one change connection at a time.
template<class Edit> class WidgetTextEditTarget : public TextEditTarget
{
public:
    QWidget *widget() const override { return m_edit; }
    bool isReadOnly() const override { return !m_edit || m_edit->isReadOnly(); }
    void selectAll() override
    {
        if (m_selectAll)
            m_selectAll();
        else if (m_edit)
            m_edit->selectAll();
    }

protected:
    /// selectAll replaces the control's own select-all when given.
    WidgetTextEditTarget(Edit *edit, std::function<void()> selectAll)
        : m_edit(edit)
        , m_selectAll(std::move(selectAll))
    {}

    /// Drops the connection that reported changes so far and keeps connection instead.
    void replaceChangeConnection(QMetaObject::Connection connection)
    {
        QObject::disconnect(m_changes);
        m_changes = connection;
    }

    QPointer<Edit> m_edit;

private:
    std::function<void()> m_selectAll;
    QMetaObject::Connection m_changes;
};

} // namespace Qix
