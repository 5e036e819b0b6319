#pragma once

#include <QColor>
#include <QString>

QT_BEGIN_NAMESPACE
class QFont;
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// A font description: name, size in whole points, bold, italic, underline and colour. The name
/// "System" stands for the application's general font. All fields are public; callers change
/// them in place.
class FontInfo
{
public:
    /// "System", 12 points, plain, black.
    FontInfo();
    /// The painter's current font and pen colour, as copyFrom takes them.
    explicit FontInfo(const QPainter &g);

    void copyFrom(const FontInfo &other);
    /// Takes the painter's font family, its size in points cut toward zero, bold, italic,
    /// underline and the pen's colour.
    void copyFrom(const QPainter &g);
    /// Sets the painter's font and pen colour from the fields.
    void copyTo(QPainter &g) const;
    /// The font the fields describe; a size of 0 or less keeps the general font's size.
    QFont toFont() const;

    bool operator==(const FontInfo &other) const = default;

    bool mBold = false;
    QColor mColor = Qt::black;
    bool mItalic = false;
    QString mName;
    qint64 mSize = 12;
    bool mUnderline = false;
};

} // namespace Qix
