#pragma once

#include <QStringView>
#include <QtGlobal>

namespace Qix {

/// Finds the first time code in a text exactly as the shared expression
/// "((\w+)\s+)?([-])?((\d+):)?(\d+):(\d+)([;\.](\d+))?" would (ASCII classes, leftmost match,
/// the same groups), without a regular-expression engine: no allocation and no shared state,
/// so the syntax-colouring thread and the main thread can scan at once.
class TimeCodeScanner
{
public:
    struct Span
    {
        qsizetype start = -1;
        qsizetype end = -1;
        qsizetype size() const { return end - start; }
    };

    struct Match
    {
        bool found = false;
        qsizetype start = -1; ///< whole match, source word included
        qsizetype end = -1;
        Span source; ///< empty span when there is no source word
        bool negative = false;
        Span hours; ///< empty span when only minutes and seconds were given
        Span minutes;
        Span seconds;
        Span frames; ///< empty span when there are no frames
    };

    static Match find(QStringView text, qsizetype from = 0);
};

} // namespace Qix
