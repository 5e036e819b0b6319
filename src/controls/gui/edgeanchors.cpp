#include "controls/gui/edgeanchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace Qix {

static const char *const kLocksProperty = "_qix_edge_locks";

namespace {

/// What the watcher last wrote into a stretched control: the extent it computed (possibly
/// below zero) and the extent the widget ended up with.
struct Extent
{
    int computedWidth = 0;
    int actualWidth = 0;
    int computedHeight = 0;
    int actualHeight = 0;
};

} // namespace

/// Watches one parent's size and moves its anchored children by each change of it.
class EdgeAnchorWatcher : public QObject
{
    Q_OBJECT

public:
    explicit EdgeAnchorWatcher(QWidget *parent)
        : QObject(parent)
        , m_parent(parent)
        , m_size(parent->size())
    {
        parent->installEventFilter(this);
    }

    static EdgeAnchorWatcher *of(const QWidget *parent)
    {
        return parent->findChild<EdgeAnchorWatcher *>(QString(), Qt::FindDirectChildrenOnly);
    }

    static EdgeAnchorWatcher *ensure(QWidget *parent)
    {
        EdgeAnchorWatcher *watcher = of(parent);
        return watcher ? watcher : new EdgeAnchorWatcher(parent);
    }

    void sync()
    {
        const QSize now = m_parent->size();
        const int dw = now.width() - m_size.width();
        const int dh = now.height() - m_size.height();
        m_size = now;
        if (dw == 0 && dh == 0)
            return;
        const QObjectList children = m_parent->children();
        for (QObject *object : children) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow())
                follow(child, dw, dh);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent) {
            if (event->type() == QEvent::Resize)
                sync();
            else if (event->type() == QEvent::ChildRemoved)
                m_extents.remove(static_cast<QChildEvent *>(event)->child());
        }
        return false;
    }

private:
    void follow(QWidget *child, int dw, int dh)
    {
        const AnchorEdges edges = EdgeAnchors::locks(child);
        const QRect old = child->geometry();
        int left = old.x();
        int top = old.y();
        int width = old.width();
        int height = old.height();
        // Qt keeps no negative extent; continue from the one computed last time when the
        // widget still has what was written then.
        const auto it = m_extents.constFind(child);
        if (it != m_extents.constEnd()) {
            if (width == it->actualWidth)
                width = it->computedWidth;
            if (height == it->actualHeight)
                height = it->computedHeight;
        }
        if (edges & AnchorEdge::Right) {
            if (edges & AnchorEdge::Left)
                width += dw;
            else
                left += dw;
        }
        if (edges & AnchorEdge::Bottom) {
            if (edges & AnchorEdge::Top)
                height += dh;
            else
                top += dh;
        }
        const QRect target(left, top, std::max(0, width), std::max(0, height));
        if (target != old)
            child->setGeometry(target);
        m_extents.insert(child, Extent{width, child->width(), height, child->height()});
        // A hidden child hears of its own resize only when it is shown; its children follow now.
        if (EdgeAnchorWatcher *inner = of(child))
            inner->sync();
    }

    QWidget *m_parent;
    QSize m_size;
    QHash<const QObject *, Extent> m_extents;
};

namespace EdgeAnchors {

void setLocks(QWidget *control, AnchorEdges edges)
{
    if (!control)
        return;
    QWidget *parent = control->parentWidget();
    if (parent && !control->isWindow()) {
        // A resize not yet applied happened under the old anchors.
        EdgeAnchorWatcher::ensure(parent)->sync();
    }
    control->setProperty(kLocksProperty, int(edges.toInt()));
}

AnchorEdges locks(const QWidget *control)
{
    if (!control)
        return AnchorEdge::None;
    const QVariant value = control->property(kLocksProperty);
    if (!value.isValid())
        return AnchorEdge::Left | AnchorEdge::Top;
    return AnchorEdges::fromInt(value.toInt());
}

void setLock(QWidget *control, AnchorEdge edge, bool locked)
{
    AnchorEdges edges = locks(control);
    edges.setFlag(edge, locked);
    setLocks(control, edges);
}

bool isLocked(const QWidget *control, AnchorEdge edge)
{
    return locks(control).testFlag(edge);
}

void applyParentResize(QWidget *parent)
{
    if (!parent)
        return;
    if (EdgeAnchorWatcher *watcher = EdgeAnchorWatcher::of(parent))
        watcher->sync();
    // Descendants come parent first, so each container is sized before its own children follow.
    const QList<EdgeAnchorWatcher *> inner = parent->findChildren<EdgeAnchorWatcher *>();
    for (EdgeAnchorWatcher *watcher : inner)
        watcher->sync();
}

} // namespace EdgeAnchors
} // namespace Qix

#include "edgeanchors.moc"
