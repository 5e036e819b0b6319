#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace Qix {

/// The arithmetic behind a few of the document window's menu commands, apart from any widget:
/// print margins in points, the transcript-width request and the search of find and replace.
namespace WindowCommands {

// --- printing --------------------------------------------------------------------------------

/// Print-unit codes of the documents and the preferences.
constexpr qint64 Inches = 1;
constexpr qint64 Centimetres = 2;
constexpr qint64 Millimetres = 3;

/// Points (1/72 inch) per unit; an unknown unit counts as inches.
double pointsPerUnit(qint64 unit);

/// Four page margins in whole points, each from its own paper edge.
struct PointMargins
{
    qint64 top = 0;
    qint64 left = 0;
    qint64 bottom = 0;
    qint64 right = 0;
    bool operator==(const PointMargins &) const = default;
};

/// A document's margins (a rectangle whose edges are the four margins, as
/// TranscriptDocument::newPrintMargins makes it) in points, each truncated toward zero.
PointMargins marginsInPoints(const QRectF &margins, qint64 unit);

/// Whether the frame inside the margins keeps some width and some height on paper of that
/// size (points).
bool marginsLeaveRoom(const QSizeF &paperPoints, const PointMargins &margins);

// --- transcript width ------------------------------------------------------------------------

/// The narrowest and widest transcript a width request may ask for (the bounds themselves are
/// refused).
constexpr int MinRequestedTextWidth = 33;
constexpr int MaxRequestedTextWidth = 4999;

/// What a confirmed width request does to the window.
struct WidthChange
{
    enum class Kind { Unchanged, Resize, Refuse };
    Kind kind = Kind::Unchanged;
    /// The window widens (or, negative, narrows) by this for Resize.
    int delta = 0;
    bool operator==(const WidthChange &) const = default;
};

/// A request of `requested` (the dialog's value: a number or a text holding one) for a
/// transcript now `current` pixels wide. The value is read as a whole number (truncated); one
/// that is no number, or lies outside 33 to 4999, is refused.
WidthChange transcriptWidthChange(int current, const QVariant &requested);

// --- find ------------------------------------------------------------------------------------

/// The first occurrence of find in text at or after start, -1 when there is none (or find is
/// empty). Without caseSensitive letters match in either case; with it, occurrences that differ
/// in case only are passed over.
qsizetype searchString(const QString &text, const QString &find, qsizetype start,
                       bool caseSensitive);

/// Where Find Next starts: the selection's start, or just after the selection when it already
/// is the find string (in either case), so that repeating it walks through the occurrences.
qsizetype findNextStart(qsizetype selectionStart, const QString &selectedText,
                        const QString &find);

} // namespace WindowCommands
} // namespace Qix
