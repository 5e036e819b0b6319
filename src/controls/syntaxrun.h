#pragma once

#include <QVariant>

namespace Qix {

/// One coloured span of a line. Positions in points, counted from the start of the whole
/// text (not of the line).
struct SyntaxRun
{
    SyntaxRun(qint64 start, qint64 length, quint32 color)
        : startPoints(start)
        , lengthPoints(length)
        , runColor(color)
    {}

    qint64 startPoints = 0;
    qint64 lengthPoints = 0;
    /// ARGB.
    quint32 runColor = 0;
    /// A disabled run stays in its line but colours nothing.
    bool enabled = true;
    /// Free for the subclass that made the run; the manager never reads it.
    QVariant tag;
};

} // namespace Qix
