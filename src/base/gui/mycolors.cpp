/*
 * Keeps the light and dark values of the fixed colours in function-local statics, so each is built
 * on its first call and then shared by reference. A lookup by name goes through the same table
 * that callers can read whole.
 */
#include "base/gui/mycolors.h"

using namespace Qt::StringLiterals;

namespace Qix {

static ColorGroup pair(QRgb light, QRgb dark)
{
    // QColor::fromRgb ignores the alpha byte, so plain 0xRRGGBB values come out opaque.
    return ColorGroup(QColor::fromRgb(light), QColor::fromRgb(dark));
}

const QHash<QString, ColorGroup> &MyColors::textColors()
{
    static const QHash<QString, ColorGroup> colors = {
        {u"red"_s, pair(0xB00000, 0xF54828)},   {u"yellow"_s, pair(0xA0A000, 0xE9E51C)},
        {u"green"_s, pair(0x00B000, 0x29F128)}, {u"teal"_s, pair(0x00B0B0, 0x3AFFFF)},
        {u"blue"_s, pair(0x0000B0, 0x8BA2FF)},  {u"gray"_s, pair(0x808080, 0xC0C0C0)},
        {u"black"_s, pair(0x000000, 0xFFFFFF)},
    };
    return colors;
}

std::optional<ColorGroup> MyColors::textColor(const QString &name)
{
    const QHash<QString, ColorGroup> &colors = textColors();
    // The keys are lower case, which a new entry must keep to be found.
    const auto it = colors.constFind(name.toLower());
    if (it == colors.constEnd())
        return std::nullopt;
    return *it;
}

QStringList MyColors::textColorNames()
{
    // Written out because QHash has no defined order; a new colour belongs in both places.
    return {u"red"_s, u"yellow"_s, u"green"_s, u"teal"_s, u"blue"_s, u"black"_s, u"gray"_s};
}

const ColorGroup &MyColors::toolbarGreen()
{
    static const ColorGroup color = pair(0xC4F746, 0x83A13C);
    return color;
}

const ColorGroup &MyColors::toolbarLabel()
{
    static const ColorGroup color = pair(0x525252, 0x202020);
    return color;
}

const ColorGroup &MyColors::transcriptText()
{
    static const ColorGroup color = pair(0x000000, 0xDDDDDD);
    return color;
}

} // namespace Qix
