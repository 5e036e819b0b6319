/*
 * Fills the combo box once with sorted font names and keeps the same names in m_fonts, so a row
 * number is also an index into that list. Lookups by name scan the list, and every change of row,
 * by the user or through setToFont, ends in Event_Change, which turns the index back into a name.
 */
#include "controls/gui/cfontpopup.h"

#include <QFontDatabase>
#include <QSignalBlocker>

#include <algorithm>

namespace Qix {

cFontPopup::cFontPopup(QWidget *parent)
    : cFontPopup(QFontDatabase::families(), parent)
{}

cFontPopup::cFontPopup(const QStringList &families, QWidget *parent)
    : QComboBox(parent)
{
    BuildFontList(families);
    connect(this, &QComboBox::currentIndexChanged, this, &cFontPopup::Event_Change);
}

void cFontPopup::BuildFontList(QStringList families)
{
    // Names that differ only in letter case keep their given order, and fontIndex finds the first
    // of them.
    std::stable_sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_fonts = families;
    const QSignalBlocker blocker(this);
    clear();
    addItems(m_fonts);
    // Nothing is chosen until the owner names a font.
    setCurrentIndex(-1);
}

void cFontPopup::Event_Change(int index)
{
    if (index >= 0 && index < m_fonts.size())
        emit FontSelected(m_fonts.at(index));
}

qint64 cFontPopup::fontIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool cFontPopup::fontAvailable(const QString &name) const
{
    return fontIndex(name) != -1;
}

void cFontPopup::setToFont(const QString &name)
{
    const qint64 index = fontIndex(name);
    // Choosing the row that is already current emits nothing, as the index does not change.
    if (index != -1)
        setCurrentIndex(int(index));
}

} // namespace Qix
