#pragma once

#include <QtGlobal>

namespace Qix {

/// An inclusive range of line indexes; empty when endLine < startLine.
struct LineRange
{
    qint64 startLine = 0;
    qint64 endLine = -1;

    bool contains(qint64 line) const { return startLine <= line && line <= endLine; }
    qint64 count() const { return isEmpty() ? 0 : endLine - startLine + 1; }
    bool isEmpty() const { return endLine < startLine; }

    friend bool operator==(const LineRange &, const LineRange &) = default;
};

} // namespace Qix
