#pragma once

#include "controls/stringcounter.h"
#include "controls/syntaxrun.h"

#include <QList>

namespace Qix {

/// One line of a syntax manager's line table: where it starts in the whole text, its length
/// (without the line separator), its runs and whether a parse has produced them. Made on the
/// thread that parses, read on the main thread once that parse has finished.
struct LineRecord
{
    LineRecord(const QString &text, qint64 offsetChars, qint64 offsetPoints);

    void addRun(const SyntaxRun &run) { runs.append(run); }

    StringCounter contents;
    qint64 lengthChars = 0;
    qint64 lengthPoints = 0;
    qint64 offsetChars = 0;
    qint64 offsetPoints = 0;
    bool parsed = false;
    /// In the order they were added.
    QList<SyntaxRun> runs;
};

} // namespace Qix
