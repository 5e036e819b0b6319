#pragma once

#include <QPushButton>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace Qix {

class QixTextArea;

/// "Insert Snippet Variable...": a button whose menu, shown at its lower left corner, lists
/// one "{$name}" per snippet variable; the chosen one replaces the selection of the snippet
/// text, or goes in at its caret.
class SnippetVariableSelector : public QPushButton
{
    Q_OBJECT

public:
    /// names in menu order; target outlives the button.
    SnippetVariableSelector(const QStringList &names, QixTextArea &target,
                            QWidget *parent = nullptr);

    QMenu *variableMenu() const { return mSnippetVariableMenu; }

private:
    QMenu *mSnippetVariableMenu = nullptr;
};

} // namespace Qix
