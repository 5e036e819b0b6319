#pragma once

#include "controls/gui/canvassmartsplitterdebugger.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;

/// A bar between controls of a window that the user drags to share the space between them.
/// The window attaches the controls on both sides (normally in the bar's Open signal); each
/// step of the bar then moves, resizes or centres them, hides a control that would show too
/// little of itself and shows it again once there is room. The bar moves between MinLimit and
/// MaxLimit, which follow the outermost attached controls and the window's size; near a limit
/// it stops at an offset or snaps onto the limit. With DisableLiveDrag only the bar (drawn as an
/// outline) follows the mouse, and the controls are placed once when the mouse is released.
///
/// The bar is vertical (moves left and right) when it is narrower than tall. Positions are
/// whole pixels in window coordinates (WindowControls); the bar's position is its left edge
/// (vertical) or top edge. Its settings are plain fields, given before the bar is shown; its
/// one-time set-up runs when it is first shown or at the first operation that needs it.
/// Attached controls are held by QPointer: one that its window deletes drops out.
class SmartSplitter : public QWidget
{
    Q_OBJECT

public:
    /// What the bar records of one attached control.
    struct Attachment
    {
        QPointer<QWidget> control;
        bool behind = false;          ///< before the bar: its start is less than the bar's position
        qint64 minSizeVisible = 0;    ///< the smallest extent at which it is shown
        bool normallyVisible = false; ///< its visibility when attached; only then shown again
        bool shouldCenter = false;    ///< centred in the free space of its side
        bool shouldMove = false;      ///< its start moves with the bar
        bool shouldResize = false;    ///< its extent grows or shrinks with the bar
        qint64 size = 0;              ///< its extent when attached
        /// The extent the bar last computed, below zero too; Qt keeps no negative size.
        qint64 extent = 0;
    };

    explicit SmartSplitter(QWidget *parent = nullptr);
    ~SmartSplitter() override;

    /// Shows the developer warnings and the missing-debug-canvas message; not owned. Without
    /// one the messages are logged.
    void setDialogRunner(DialogRunner *dialogs) { m_dialogs = dialogs; }

    // Settings, as a window's layout gives them before the set-up. A limit or offset that is
    // not 0 at set-up counts as given and is never derived.
    qint64 MinLimit = 0;
    qint64 MaxLimit = 0;
    qint64 MinLimitOffset = 0;
    qint64 MaxLimitOffset = 0;
    bool StopAtMinOffset = false;
    bool StopAtMaxOffset = false;
    bool StayProportional = false;
    bool DisableLiveDrag = false;
    bool SwapOrientation = false;
    bool doNotAttachEmbeddedControls = false;
    bool showWarningsDialogs = false;
    bool Debug = false;
    qint64 HandleType = 0;
    qint64 handleCount = 0;
    bool handleDimple = false;
    bool handleLarge = false;
    bool backgroundDark = false;
    QColor colorLight;
    QColor colorLightDisabled;
    QColor colorMedium;
    QColor colorMediumDisabled;
    QColor colorDark;
    QColor colorDarkDisabled;

    /// The one-time set-up; does nothing once done or while running.
    void initializeSmartSplitter();

    /// Attaches a control, and the controls inside it when it is a container.
    void attach(QWidget *control);
    /// Attaches every control beside the bar (same parent, overlapping its length, within 5 px).
    void attachNearbyControls();
    void unAttach(QWidget *control, bool quiet);
    void unAttachAllControls();
    void setAttachedControlMinSizeVisible(QWidget *control, qint64 value);
    void setAttachedControlNormallyVisible(QWidget *control, bool value);
    void setAttachedControlShouldCenter(QWidget *control, bool value);
    void setAttachedControlShouldMove(QWidget *control, bool value);
    void setAttachedControlShouldResize(QWidget *control, bool value);
    void setMinAttachedControl(QWidget *control, bool keepFurthest);
    void setMaxAttachedControl(QWidget *control, bool keepFurthest);

    /// Re-derives the limits and puts the bar back within them; the window calls it after a
    /// resize.
    void behave();
    /// Moves the bar by up to distance pixels within its limits; programmatic for a re-layout.
    void moveDistance(qint64 distance, bool programmatic);
    qint64 position();
    double proportion();
    void setPosition(qint64 position);
    /// Puts the bar at a fraction of its limit range; numbers of any type are taken as a double.
    void setProportion(const QVariant &value);
    /// Back to the place the bar had at set-up.
    void resetPosition();
    void setMinLimit(qint64 limit);
    void setMaxLimit(qint64 limit);
    void setMinLimitOffset(qint64 offset);
    void setMaxLimitOffset(qint64 offset);
    /// The near stop just beyond the control.
    void setMinLimitOffset(const QWidget *control);
    /// The far stop just before the control.
    void setMaxLimitOffset(const QWidget *control);
    void setConceal(bool value);
    void setDebug(bool on);
    void setHandleType(qint64 type);

    /// Places every attached control after the bar moved by distance (0 re-applies centring and
    /// visibility); unless programmatic, attached bars of the same orientation re-lay out too.
    void adjustAttachedControls(qint64 distance, bool programmatic);
    void assignLimits();
    void assignCursor();

    bool controlCommonlyHasEmbeddedControls(const QWidget *control) const;
    qint64 suggestMinSizeControlShouldBeVisible(const QWidget *control) const;
    qint64 suggestOffsetSizeForControl(const QWidget *control) const;
    bool suggestWhetherControlShouldResize(const QWidget *control) const;

    /// The attached controls in attachment order; an entry whose control was deleted is null.
    QList<QWidget *> attachedControl() const;
    /// The record of an attached control, none for one that is not attached.
    std::optional<Attachment> attachment(const QWidget *control) const;

    bool isVertical() const;
    bool isInitialized() const { return m_initializedSmartSplitter; }
    bool conceal() const { return m_conceal; }
    bool atMinLimit() const { return m_atMinLimit; }
    bool atMaxLimit() const { return m_atMaxLimit; }
    bool minLimitPropSet() const { return m_minLimitPropSet; }
    bool maxLimitPropSet() const { return m_maxLimitPropSet; }
    QWidget *minAttachedControl() const { return m_minAttachedControl.data(); }
    QWidget *maxAttachedControl() const { return m_maxAttachedControl.data(); }
    qint64 proportionMin() const { return m_proportionMin; }
    qint64 proportionMax() const { return m_proportionMax; }
    qint64 windowSizeLast() const { return m_windowSizeLast; }
    qint64 positionAtOpen() const { return m_positionAtOpen; }
    bool mouseDownTriggered() const { return m_mouseDownTriggered; }
    CanvasSmartSplitterDebugger *debugCanvas() const { return m_debugCanvas.data(); }
    /// The shading of a large dimple at (column, row), 1 to 5; negative: no pixel.
    double dimplePixelValue(int column, int row, bool lit) const;

    /// Draws the drag outline and the grip marks (the bar's own paint, before Paint).
    void drawHandle(QPainter &painter);

signals:
    void Close();
    void MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void MouseEnter();
    void MouseUp(int x, int y);
    /// The distance moved, negative towards the start.
    void Moved(qint64 distance);
    /// During the set-up: the window attaches its controls here.
    void Open();
    /// After the bar drew its grip; the owner may draw over it.
    void Paint(QPainter *painter);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *windowRoot() const;
    qint64 windowExtent() const;
    qint64 thickness() const;
    qint64 startOf(const QWidget *control) const;
    qint64 extentOf(const QWidget *control) const;
    void setStartOf(QWidget *control, qint64 start);
    void setExtentOf(QWidget *control, qint64 extent);
    qsizetype indexOf(const QWidget *control) const;
    Attachment *entryFor(QWidget *control, const char *operation);
    void attachOne(QWidget *control);
    bool mayShow(const Attachment &entry, qint64 extent, const QList<QWidget *> &controls) const;
    void drawBar(QPainter &painter, int x, int y);
    void drawDimple(QPainter &painter, int x, int y);
    bool isLit() const;
    void refreshDebugCanvas(bool clear);
    void warningForControlNotAttached(const QWidget *control, const QString &operation);
    bool warningIfNonAttached(const QString &operation);
    void showMessage(const QString &text);
    void updateProportion(qint64 position);
    void windowClosed();
    void watchWindow();

    DialogRunner *m_dialogs = nullptr;
    QList<Attachment> m_attached;
    QPointer<QWidget> m_minAttachedControl;
    QPointer<QWidget> m_maxAttachedControl;
    QPointer<CanvasSmartSplitterDebugger> m_debugCanvas;
    QPointer<QWidget> m_watchedWindow;
    bool m_isVertical = false;
    bool m_conceal = false;
    bool m_initializingSmartSplitter = false;
    bool m_initializedSmartSplitter = false;
    bool m_minLimitPropSet = false;
    bool m_maxLimitPropSet = false;
    bool m_minLimitOffsetPropSet = false;
    bool m_maxLimitOffsetPropSet = false;
    bool m_atMinLimit = false;
    bool m_atMaxLimit = false;
    bool m_mouseDownTriggered = false;
    bool m_forwardingClose = false;
    qint64 m_proportionMin = 0;
    qint64 m_proportionMax = 0;
    double m_proportionValue = 0;
    qint64 m_windowSizeLast = 0;
    qint64 m_positionAtOpen = 0;
    double m_proportionAtOpen = 0;
    qint64 m_windowSizeAtOpen = 0;
    qint64 m_mouseDownX = 0;
    qint64 m_mouseDownY = 0;
    qint64 m_positionAtMouseDown = 0;
    using DimpleTable = std::array<std::array<double, 6>, 6>; ///< [column][row]
    DimpleTable m_dimplePixelValue{};
    DimpleTable m_dimplePixelValueDisabled{};
};

} // namespace Qix
