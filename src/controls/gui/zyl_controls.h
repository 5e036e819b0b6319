#pragma once

#include <QtGlobal>
#include <QString>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QTextEdit;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;

/// Stateless helpers that windows call while they open and lay themselves out. Positions and
/// sizes are pixels.
class ZYL_Controls
{
public:
    /// The edge that stays in place when a height changes. Any other code keeps the top.
    enum class Alignments : int {
        Center = 1,
        Top = 3,
        Bottom = 4,
    };

    /// Sets the control's height, keeping its top, vertical centre or bottom edge; the centre
    /// moves the top by half the change, truncated toward zero. Returns the change.
    static qint64 adjustControlHeight(QWidget *control, qint64 newHeight, Alignments alignment);
    /// adjustControlHeight with the native button height of 23 pixels.
    static qint64 adjustButtonHeight(QPushButton *button, Alignments alignment);
    /// Moves a pop-up menu up by 3 pixels, to line it up with the labels beside it.
    static void adjustPopupMenuVerticalAlignment(QComboBox *menu);
    /// Scrolls the text area by whole lines until its selection shows: a selection that starts
    /// above the view scrolls up to its first line, else one that ends below it scrolls down
    /// to its last line.
    static void makeSelectionVisible(QTextEdit *area);
    static void makeSelectionVisible(QPlainTextEdit *area);
    /// The small system font of notes and paths under a control: the application font two
    /// points smaller (never below 7 points).
    static QFont smallSystemFont();
    /// A label of a dialog's layout showing text as plain text: named, placed at (window
    /// coordinates of parent), aligned.
    static QLabel *createLabel(QWidget *parent, const QString &name, const QString &text,
                               const QRect &at, Qt::Alignment alignment);
    /// Shows text on the label as it is: no markup and no access key, ampersands included.
    static void setText(QLabel *label, const QString &text);
    /// Moves the window so that its middle is the middle of the primary screen's usable area;
    /// without a screen it stays where it is.
    static void centerOnScreen(QWidget *window);
    /// Exchanges the places (window coordinates) of two controls; sizes stay.
    static void swap(QWidget *a, QWidget *b);
    /// Exchanges a default and a cancel button: the default button's left edge goes where the
    /// cancel button's was, the cancel button's right edge where the default button's was.
    /// Any other pair logs "button types do not match params", moves nothing and answers false.
    static bool swapButtons(KV_PushButton *defaultButton, KV_PushButton *cancelButton);
};

} // namespace Qix
