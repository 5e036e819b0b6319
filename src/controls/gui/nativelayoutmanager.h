#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QFont;
class QPaintDevice;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// Lays out one window in dialog units, the font-relative unit of native dialogs: one
/// horizontal unit is a quarter of the dialog font's average letter width, one vertical unit an
/// eighth of its line height. It keeps the dialog-unit rectangle of every control it places,
/// places controls absolutely or relative to one placed before, spaces rows and columns with the
/// native gaps (4 units between related controls, 7 between unrelated ones), fits the window
/// around its controls with a 7-unit margin and shows it, and can give a group of buttons a Tab
/// order of their own.
///
/// Create it once the window's controls exist and before the window is shown; the controls it
/// can place are the window's controls at that moment (WindowControls). Place the controls,
/// then call adjustWindow last. The window owns the manager; the manager does not own the
/// window. Positions are window coordinates. The font "System" is the general system font.
class NativeLayoutManager : public QObject
{
    Q_OBJECT

public:
    /// A rectangle in dialog units.
    struct DluRect
    {
        qint64 left = 0;
        qint64 top = 0;
        qint64 width = 0;
        qint64 height = 0;
        friend bool operator==(const DluRect &, const DluRect &) = default;
    };

    /// Direction codes of the spacing operations; any other code moves nothing.
    enum Direction : int {
        Leftward = 1,
        Upward = 2,
        Rightward = 3,
        Downward = 4,
    };

    explicit NativeLayoutManager(QWidget *window);
    ~NativeLayoutManager() override;

    /// Takes the dialog font (size 0: the font's own size) and measures the dialog units anew;
    /// moves no control.
    void setWindowFont(const QString &name, qint64 size);
    /// Uses these pixels per unit instead of measured ones, until setWindowFont measures again.
    void setRatios(double hDLU, double vDLU);
    double hDLU() const { return m_hDLU; }
    double vDLU() const { return m_vDLU; }
    /// The units of a font whose 57-character sample is sampleWidth pixels wide (cut to whole
    /// pixels, then / 57 / 4) and whose line is lineHeight pixels high (/ 8).
    static double horizontalUnit(double sampleWidth);
    static double verticalUnit(double lineHeight);

    /// Stores the dialog-unit rectangle of a control and places it there, each value converted
    /// to the nearest whole pixel. A control the manager did not capture is logged and left
    /// alone.
    void setControlDLU(QWidget *control, qint64 left, qint64 top, qint64 width, qint64 height);
    /// The stored rectangle; zeros for a control never placed (or not captured).
    DluRect getControlDLU(const QWidget *control) const;
    /// Places control with the stored size of reference, at its stored place moved by (dx, dy).
    void placeRelativeTo(QWidget *control, const QWidget *reference, qint64 dx, qint64 dy);
    void placeRelativeToWithSize(QWidget *control, const QWidget *reference, qint64 dx, qint64 dy,
                                 qint64 width, qint64 height);

    /// Sizes the window around its controls with a margin of 7 units (cut to whole pixels),
    /// moves the controls that sit directly in the window by the same amount and shows the
    /// window. The edge anchors are off while the window changes size. A window without
    /// controls keeps its size.
    void adjustWindow();

    /// Chains controls one after another in a direction with a gap of pixels: the first stays.
    void spaceControls(int direction, qint64 gap, const QList<QWidget *> &controls);
    /// The gap between related controls: 4 units, rounded to whole pixels.
    void spaceRelatedControls(int direction, const QList<QWidget *> &controls);
    /// The gap between unrelated controls: 7 units, cut to whole pixels.
    void spaceUnrelatedControls(int direction, const QList<QWidget *> &controls);

    /// Gives controls still in the default font the dialog font and native heights.
    void adjustControlsDEPRECATED();
    void adjustControl(QWidget *control);
    /// Sets a control's height to units vertical units, keeping its vertical centre.
    void resizeControlHeight(QWidget *control, qint64 units);

    /// Adds a Tab ring: the control before the buttons, the buttons, the control after. Tab and
    /// Shift+Tab in a control of the ring move along it (handleKeyDown).
    void commandButtonOrder(const QList<QWidget *> &buttons);
    /// Tab ("\t") in a control of the ring gives the next (Shift: previous) entry the focus and
    /// answers true; at an end of the ring, at its empty front entry, for another key and for
    /// a control outside the ring it answers false and leaves the key to normal handling.
    bool handleKeyDown(const QString &key, bool shift);
    /// Every ring's entries, rings in the order they were added; null for an empty front.
    QList<QWidget *> customTabOrder() const;

    double XtoDLU(qint64 pixels) const;
    double YtoDLU(qint64 pixels) const;

    /// Converts a top, left, width and height in dialog units to pixels with the general font
    /// as measured on surface, independent of the dialog font.
    static void DialogUnitsToPixels(const QPaintDevice *surface, qint64 &top, qint64 &left,
                                    qint64 &width, qint64 &height);
    /// The same with the font's measures given: the width of the 52 letters and the height.
    static void DialogUnitsToPixels(qint64 extentWidth, qint64 fontHeight, qint64 &top,
                                    qint64 &left, qint64 &width, qint64 &height);

    /// The screen's horizontal resolution, asked once; -1 when there is no screen.
    qint64 getDPI();

protected:
    /// Asks the system for the resolution; -1 without a screen. Tests replace it.
    virtual qint64 screenDPI() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void calculateDLU_Ratio();
    void fixEditFieldSizes();
    QFont dialogFont(qint64 size) const;
    qsizetype indexOf(const QWidget *control, const char *operation) const;

    double m_hDLU = 0;
    double m_vDLU = 0;
    QPointer<QWidget> mWindow;
    QList<QPointer<QWidget>> mWindowControls;
    QList<qint64> mControlDLU;
    QList<QPointer<QWidget>> mCustomTabOrder; ///< a null entry is the empty front of a ring
    QString mDialogFont;
    qint64 mDialogFontSize = 0;
    qint64 mDPI = 0;
};

} // namespace Qix
