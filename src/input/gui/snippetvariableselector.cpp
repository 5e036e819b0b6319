/*
 * Offers the snippet variables in a button's menu and inserts the chosen entry into the text area.
 */
#include "input/gui/snippetvariableselector.h"

#include "controls/gui/qixtextarea.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace Qix {

SnippetVariableSelector::SnippetVariableSelector(const QStringList &names, QixTextArea &target,
                                                 QWidget *parent)
    : QPushButton(u"Insert Snippet Variable..."_s, parent)
    , mSnippetVariableMenu(new QMenu(this))
{
    setObjectName(u"SnippetVariableSelector"_s);
    setAutoDefault(false);
    // The name "date" gives the entry "{$date}", and that text is inserted unchanged.
    for (const QString &name : names)
        mSnippetVariableMenu->addAction(u"{$"_s + name + u"}"_s);
    // Captures target by reference, so it must live as long as the button, whose destruction ends
    // the connection.
    connect(mSnippetVariableMenu, &QMenu::triggered, this, [&target](QAction *item) {
        target.setFocus(Qt::OtherFocusReason);
        target.insert(item->text());
    });
    // A push button shows its menu below itself, from its left edge.
    setMenu(mSnippetVariableMenu);
}

} // namespace Qix
