#pragma once

#include "controls/stringcounter.h"

#include <QTextEdit>

#include <optional>

namespace Qix {

/// A multi-line text area whose callers read and set positions in either of the program's two
/// units, characters or points (see StringCounter), whatever unit the control counts in.
/// Positions are 64-bit; a selection is a start and a length. The control's own operations
/// (selectionStart(), characterPositionAt(), ...) count in its effective mode. Main thread.
class ModeAwareTextArea : public QTextEdit
{
    Q_OBJECT

public:
    /// 1 characters, 2 points; Default as the control's own mode means Points and is refused
    /// as an argument.
    enum class UnicodeMode : qint64 { Default = 0, Characters = 1, Points = 2 };

    explicit ModeAwareTextArea(QWidget *parent = nullptr);
    ~ModeAwareTextArea() override;

    UnicodeMode unicodeMode() const { return m_unicodeMode; }
    void setUnicodeMode(UnicodeMode mode) { m_unicodeMode = mode; }
    /// The control's own mode, Points for Default.
    UnicodeMode effectiveMode() const;

    /// index, given in mode, in the control's effective mode. Default is logged and gives 0,
    /// an unknown mode gives 0.
    qint64 convertExternalIndex(qint64 index, UnicodeMode mode);
    /// index, given in the effective mode, in mode; the same rules.
    qint64 convertInternalIndexTo(qint64 index, UnicodeMode mode);
    /// The start of visual line line (wrapped lines count), in mode.
    qint64 getCharacterPositionAtLine(qint64 line, UnicodeMode mode);
    /// The position of the character under (x, y) in viewport coordinates, in mode; 0 and 1
    /// are returned unconverted.
    qint64 getCharacterPositionAtXY(qint64 x, qint64 y, UnicodeMode mode);
    /// The map of the current text, built on first use after each change.
    const StringCounter &getCounter();
    qint64 getSelectionStart(UnicodeMode mode);
    /// Both ends converted, then subtracted.
    qint64 getSelectionLength(UnicodeMode mode);
    /// Selects length positions from start, both in mode. The ends are kept within the text and
    /// never split a surrogate pair (start moves back, end forward). Default changes nothing.
    void setSelection(qint64 start, qint64 length, UnicodeMode mode);

    // The control's own operations, in its effective mode.
    qint64 selectionStart() const;
    qint64 selectionLength() const;
    /// The position of the character at a point in viewport coordinates.
    qint64 characterPositionAt(const QPointF &point) const;
    /// The start of visual line line; the text's end beyond the last line.
    qint64 characterPositionOfLine(qint64 line) const;
    /// The first visible visual line.
    qint64 scrollPosition() const;
    void setScrollPosition(qint64 line);

signals:
    /// After every change of the text, once the map has been dropped.
    void subTextChange();

private:
    void onTextChanged();
    qint64 convertBetween(qint64 index, UnicodeMode from, UnicodeMode to);
    bool splitsSurrogatePair(qint64 position) const;

    UnicodeMode m_unicodeMode = UnicodeMode::Default;
    std::optional<StringCounter> m_counter;
};

} // namespace Qix
