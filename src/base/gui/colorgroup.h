#pragma once

#include <QColor>

QT_BEGIN_NAMESPACE
class QPalette;
QT_END_NAMESPACE

namespace Qix {

/// A colour for each appearance: the light member, or the dark one while the program shows
/// the dark appearance.
class ColorGroup
{
public:
    ColorGroup() = default;
    ColorGroup(QColor light, QColor dark)
        : m_light(light)
        , m_dark(dark)
    {}

    QColor light() const { return m_light; }
    QColor dark() const { return m_dark; }
    QColor resolved(bool darkMode) const { return darkMode ? m_dark : m_light; }
    /// The member for the application palette's appearance (see isDarkMode()).
    QColor resolved() const;

    /// Dark when the window background of the palette is darker than its text
    /// (Qt 6.4 has no colour-scheme hint).
    static bool isDarkMode(const QPalette &palette);
    /// isDarkMode of the application palette.
    static bool isDarkMode();

    friend bool operator==(const ColorGroup &, const ColorGroup &) = default;

private:
    QColor m_light;
    QColor m_dark;
};

} // namespace Qix
