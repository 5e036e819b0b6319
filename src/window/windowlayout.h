#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace Qix {

/// The arithmetic of the document window's layout, apart from any widget: the autosave
/// period, the size of a new window, the width the media column may take and the fixed
/// column grid of the older layout helpers. All values are whole pixels.
namespace WindowLayout {

/// The media column ends this far left of the splitter bar.
constexpr int LeftColumnGap = 5;
/// The smallest media column a width request aims at.
constexpr int MinMediaWidth = 240;
/// The smallest transcript a width request leaves.
constexpr int MinTranscriptWidth = 320;
/// The splitter bar's leftmost place: the media column keeps MinMediaWidth.
constexpr int SplitterMinimum = MinMediaWidth + LeftColumnGap;
/// How far the bar stays from the window's right edge: its own width and the smallest text.
constexpr int SplitterRightReserve = MinTranscriptWidth + 10;

constexpr int MinAutosaveMinutes = 1;
constexpr int MaxAutosaveMinutes = 24 * 60;

/// The autosave timer's period in milliseconds: none while autosave is off; otherwise the
/// interval in minutes, kept within 1 minute and 24 hours.
std::optional<int> autosavePeriodMs(bool enabled, qint64 minutes);

/// The size a new window takes from the preference: each side truncated, a side that is no
/// number or not positive falls back to the default, then kept at least the minimum and, when
/// the screen is known, at most its available size (the minimum winning on a tiny screen).
QSize newWindowSize(const QSizeF &preference, const QSize &minimum,
                    const std::optional<QSize> &screen);

/// What a request for a media column width does.
struct LeftColumnPlan
{
    int windowWidth = 0; ///< the window's new width
    int target = 0;      ///< the media column's width to aim at
};

/// A media column of `requested` pixels for a pane `paneWidth` wide beside a transcript
/// `textWidth` wide, in a window `windowWidth` wide. Without growWindow the window keeps its
/// width and the transcript keeps MinTranscriptWidth. With it the window widens by the change
/// as far as `room` (the distance from its right edge to the screen's, 0 when no screen holds
/// that edge) allows, and the column gives up what neither room nor the transcript can take.
LeftColumnPlan planLeftColumn(int requested, int paneWidth, int textWidth, int windowWidth,
                              bool growWindow, int room);

/// Columns of the older remote layout: (width + 4) / 244, at most 1.
int calcRemoteColumns(int width);
/// The left of a column (from 1) of `columns` columns 244 apart, centred in `width`.
int remoteColumnStart(int width, int column, int columns);
/// The left edge of a control in a grid of 240-pixel columns, 244 apart, centred in an area.
int columnControlLeft(int column, int areaLeft, int areaWidth);
/// The left edge of a control of `width` in a column: alignment 1 centres it, 2 puts it at the
/// right, 0 keeps `left`, any other value gives 0.
int alignedControlLeft(int left, int columnWidth, int width, int alignment);

/// A character that ends a click's word: code 32 or below (an empty text counts as 0), or one
/// of "<>()[]{}".
bool isClickDelimiter(const QString &text);
/// A line feed, a carriage return or one blank.
bool isWhiteSpace(const QString &text);

/// The three marks of the splitter's grip for a bar of the given height: the tops of the
/// groups at the top, in the middle and at the bottom; each mark is 12 pixels long.
struct GripMarks
{
    int top = 0;
    int middle = 0;
    int bottom = 0;
};
GripMarks gripMarks(double height);

} // namespace WindowLayout
} // namespace Qix
