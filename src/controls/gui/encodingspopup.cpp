/*
 * Stores each encoding as its row's item data, so choosing a row and reading it back go by the
 * encoding's value, not by the shown text.
 */
#include "controls/gui/encodingspopup.h"

#include "formats/basetextformat.h"

namespace Qix {

EncodingsPopup::EncodingsPopup(QWidget *parent)
    : QComboBox(parent)
{}

void EncodingsPopup::addEncoding(const TextEncoding &encoding, const QString &name)
{
    addItem(name.isEmpty() ? encoding.internetName() : name, QVariant::fromValue(encoding));
}

TextEncoding EncodingsPopup::getEncoding() const
{
    const QVariant tag = currentData();
    // Without a selected row the data is an invalid variant, which converts to nothing.
    return tag.canConvert<TextEncoding>() ? tag.value<TextEncoding>() : TextEncoding::utf8();
}

void EncodingsPopup::loadTextEncodings()
{
    for (const TextEncoding &encoding : BaseTextFormat::encodings())
        addEncoding(encoding, BaseTextFormat::getEncodingDisplayName(encoding));
    setCurrentIndex(0);
}

void EncodingsPopup::setEncoding(const std::optional<TextEncoding> &encoding)
{
    if (encoding) {
        for (int row = 0; row < count(); ++row) {
            if (itemData(row).value<TextEncoding>() == *encoding) {
                setCurrentIndex(row);
                return;
            }
        }
    }
    // In an empty list row 0 does not exist, so nothing becomes selected.
    setCurrentIndex(0);
}

} // namespace Qix
