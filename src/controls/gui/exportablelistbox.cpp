/*
 * Passes copying and selecting on to the behaviour installed at construction, which is a child of
 * the list and so lives as long as it.
 */
#include "controls/gui/exportablelistbox.h"

#include "controls/gui/exportablelistbehaviour.h"

namespace Qix {

ExportableListBox::ExportableListBox(QWidget *parent)
    : QTreeWidget(parent)
    , m_behaviour(ExportableListBehaviour::install(this))
{}

QString ExportableListBox::copyText() const
{
    return m_behaviour->copyText();
}

bool ExportableListBox::doCopy()
{
    return m_behaviour->doCopy();
}

bool ExportableListBox::doSelectAll()
{
    return m_behaviour->doSelectAll();
}

} // namespace Qix
