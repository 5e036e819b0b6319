#pragma once

#include "base/gui/colorgroup.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

/// The program's fixed colours, each a light/dark pair: the named time-code colours and three
/// colours of the document window. Built on first use, main thread.
class MyColors
{
public:
    /// Colour name ("red", "yellow", "green", "teal", "blue", "gray", "black") to its pair;
    /// the same dictionary on every call.
    static const QHash<QString, ColorGroup> &textColors();
    /// The pair for a name, ignoring letter case; none for an unknown name.
    static std::optional<ColorGroup> textColor(const QString &name);
    /// The names in pick-list order ("black" before "gray"); a new list on every call.
    static QStringList textColorNames();

    static const ColorGroup &toolbarGreen();
    static const ColorGroup &toolbarLabel();
    static const ColorGroup &transcriptText();

    /// The colour to set so that exactly this colour shows on screen: the colour itself.
    static QColor colorThatResultsIn(const QColor &color) { return color; }
};

} // namespace Qix
