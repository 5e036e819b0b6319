/*
 * Works out periods, sizes and positions from the arguments alone; no function keeps state, so
 * they may be called in any order. In the grid functions a column is 240 wide and starts 244 after
 * the one before, so n columns span n * 244 - 4.
 */
#include "window/windowlayout.h"

#include <algorithm>
#include <cmath>

namespace Qix::WindowLayout {

std::optional<int> autosavePeriodMs(bool enabled, qint64 minutes)
{
    if (!enabled)
        return std::nullopt;
    // Clamped while still 64 bits wide, so the largest product, 1440 * 60000 = 86400000, fits an
    // int.
    const qint64 kept = std::clamp<qint64>(minutes, MinAutosaveMinutes, MaxAutosaveMinutes);
    return int(kept * 60000);
}

QSize newWindowSize(const QSizeF &preference, const QSize &minimum,
                    const std::optional<QSize> &screen)
{
    const auto side = [](double value, int fallback) {
        // Converting NaN or a huge double to int is undefined, so both are turned away first; 0.5
        // falls back, 1.9 becomes 1.
        if (!std::isfinite(value) || value < 1.0 || value > 1e6)
            return fallback;
        return int(std::trunc(value));
    };
    int width = side(preference.width(), 1024);
    int height = side(preference.height(), 800);
    if (screen && screen->isValid()) {
        width = std::min(width, screen->width());
        height = std::min(height, screen->height());
    }
    return QSize(std::max(width, minimum.width()), std::max(height, minimum.height()));
}

LeftColumnPlan planLeftColumn(int requested, int paneWidth, int textWidth, int windowWidth,
                              bool growWindow, int room)
{
    LeftColumnPlan plan{windowWidth, std::max(requested, MinMediaWidth)};
    const int delta = plan.target - paneWidth;
    const int spare = textWidth - MinTranscriptWidth;
    room = std::max(room, 0);
    if (!growWindow) {
        // Pane 300, request 500, text 400: delta 200, spare 80, so the target drops by 120 to 380
        // and the transcript ends at 320.
        if (delta > spare)
            plan.target -= delta - spare;
    } else if (delta < room) {
        plan.windowWidth = windowWidth + delta;
    } else {
        plan.windowWidth = windowWidth + room;
        // With the same widths and room 50, excess is 70: the window gains 50, the transcript
        // gives 80 and the target is 430.
        const int excess = delta - room - spare;
        if (excess > 0)
            plan.target -= excess;
    }
    return plan;
}

int calcRemoteColumns(int width)
{
    return std::min((width + 4) / 244, 1);
}

int remoteColumnStart(int width, int column, int columns)
{
    return (width - columns * 244 + 4) / 2 + (column - 1) * 244;
}

int columnControlLeft(int column, int areaLeft, int areaWidth)
{
    // 484 is two columns, 728 three.
    if (areaWidth < 484)
        return areaLeft + (areaWidth - 240) / 2;
    if (areaWidth < 728)
        return areaLeft + (areaWidth - 484) / 2 + (column >= 2 ? 244 : 0);
    const int start = areaLeft + (areaWidth - 728) / 2;
    if (column >= 3)
        return start + 2 * 244;
    return start + (column == 2 ? 244 : 0);
}

int alignedControlLeft(int left, int columnWidth, int width, int alignment)
{
    switch (alignment) {
    case 0:
        return left;
    case 1:
        return left + (columnWidth - width) / 2;
    case 2:
        return left + (columnWidth - width);
    default:
        return 0;
    }
}

bool isClickDelimiter(const QString &text)
{
    const int code = text.isEmpty() ? 0 : text.at(0).unicode();
    return code <= 32 || QStringLiteral("<>()[]{}").contains(text);
}

bool isWhiteSpace(const QString &text)
{
    return text == QStringLiteral("\n") || text == QStringLiteral("\r")
           || text == QStringLiteral(" ");
}

GripMarks gripMarks(double height)
{
    GripMarks marks;
    marks.top = 4;
    // Height 100 gives bottom 84 and middle 44.
    marks.bottom = int(height - 4 - 12);
    marks.middle = int((marks.bottom - 4) / 2.0 + 4);
    return marks;
}

} // namespace Qix::WindowLayout
