/*
 * Pure calculations on values passed in, with no state kept between calls. Margins go through
 * marginsInPoints and then marginsLeaveRoom, while findNextStart supplies a start position for
 * searchString. Bad input yields a bounded or refusing result.
 */
#include "window/windowcommands.h"

#include <algorithm>
#include <cmath>

namespace Qix::WindowCommands {

double pointsPerUnit(qint64 unit)
{
    switch (unit) {
    case Centimetres:
        return 72.0 / 2.54;
    case Millimetres:
        return 72.0 / 25.4;
    default:
        return 72.0;
    }
}

static qint64 toPoints(double value, double factor)
{
    // Truncation drops the fraction: 10 mm is 28.35 points and becomes 28.
    const double points = std::trunc(value * factor);
    // A damaged document may hold anything; such margins leave no room rather than overflow.
    if (!std::isfinite(points))
        return std::signbit(points) ? -(qint64(1) << 40) : (qint64(1) << 40);
    // Clamped while still a double, since converting one beyond the range of qint64 is undefined.
    constexpr double limit = double(qint64(1) << 40);
    return qint64(std::clamp(points, -limit, limit));
}

PointMargins marginsInPoints(const QRectF &margins, qint64 unit)
{
    const double factor = pointsPerUnit(unit);
    return PointMargins{toPoints(margins.top(), factor), toPoints(margins.left(), factor),
                        toPoints(margins.bottom(), factor), toPoints(margins.right(), factor)};
}

bool marginsLeaveRoom(const QSizeF &paperPoints, const PointMargins &margins)
{
    const double left = double(margins.left);
    const double right = paperPoints.width() - double(margins.right);
    const double top = double(margins.top);
    const double bottom = paperPoints.height() - double(margins.bottom);
    // Strict, so margins that just meet leave no room: on paper 612 wide, 306 on both sides gives
    // 306 > 306, which is false.
    return right > left && bottom > top;
}

WidthChange transcriptWidthChange(int current, const QVariant &requested)
{
    bool ok = false;
    const double value = requested.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {WidthChange::Kind::Refuse, 0};
    const double whole = std::trunc(value);
    // Compared before the range check, so confirming the present width is Unchanged even when it
    // lies outside the limits. With current 500, "620.9" becomes 620 and a delta of 120.
    if (whole == double(current))
        return {WidthChange::Kind::Unchanged, 0};
    if (whole < MinRequestedTextWidth || whole > MaxRequestedTextWidth)
        return {WidthChange::Kind::Refuse, 0};
    return {WidthChange::Kind::Resize, int(whole) - current};
}

qsizetype searchString(const QString &text, const QString &find, qsizetype start,
                       bool caseSensitive)
{
    if (find.isEmpty())
        return -1;
    // A negative start would make indexOf count from the end of the text.
    qsizetype from = std::max<qsizetype>(start, 0);
    while (from <= text.size()) {
        const qsizetype found = text.indexOf(find, from, Qt::CaseInsensitive);
        if (found < 0)
            return -1;
        if (!caseSensitive || QStringView(text).mid(found, find.size()) == find)
            return found;
        from = found + find.size();
    }
    return -1;
}

qsizetype findNextStart(qsizetype selectionStart, const QString &selectedText,
                        const QString &find)
{
    // With "The" selected at 10 and "the" sought, the search resumes at 13; otherwise it would
    // find the same place again.
    if (!find.isEmpty() && selectedText.compare(find, Qt::CaseInsensitive) == 0)
        return selectionStart + find.size();
    return selectionStart;
}

} // namespace Qix::WindowCommands
