#include "controls/gui/lineendingpopup.h"

#include "formats/basetextformat.h"

using namespace Qt::StringLiterals;

namespace Qix {

LineEndingPopup::LineEndingPopup(QWidget *parent)
    : QComboBox(parent)
{
    Event_Open();
}

void LineEndingPopup::Event_Open()
{
    clear();
    addItem(u"Macintosh (CR)"_s, u"\r"_s);
    addItem(u"Windows (CR/LF)"_s, u"\r\n"_s);
    addItem(u"Unix (LF)"_s, u"\n"_s);
    // A combo box selects its first row by itself; this menu starts with none.
    setCurrentIndex(-1);
}

QString LineEndingPopup::getLineEnding() const
{
    if (currentIndex() < 0)
        return BaseTextFormat::nativeLineEnding();
    return currentData().toString();
}

void LineEndingPopup::setLineEnding(const QString &ending)
{
    int row = findData(ending);
    // Any other text, the empty one included, stands for the platform's own ending.
    if (row < 0)
        row = findData(BaseTextFormat::nativeLineEnding());
    setCurrentIndex(row);
}

} // namespace Qix
