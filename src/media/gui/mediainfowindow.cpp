/*
 * Shows a snapshot of a provider's media information as section rows that fill when opened.
 * setProvider replaces the snapshot and calls updateMediaInfo, which lays out bare section rows;
 * expandRow adds a section's attributes when it opens and collapseRow deletes them when it closes.
 * Rows are read from mInformation and not from the provider, so sections still open after the
 * provider has gone. mProvider serves as the key by which findWindow, and through it getWindow,
 * recognises a window.
 */
#include "media/gui/mediainfowindow.h"

#include "controls/gui/exportablelistbox.h"
#include "media/mediaprovider.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

// Carries the section name on a category row, because the visible label can differ from it:
// "Miscellaneous" stands for "misc".
static constexpr int kSectionRole = Qt::UserRole + 1;

MediaInfoWindow::MediaInfoWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Media: Info"_s);
    resize(540, 320);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_list = new ExportableListBox(this);
    m_list->setObjectName(u"AttributeList"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setItemsExpandable(true);
    QFont font = m_list->font();
    font.setPointSize(12);
    m_list->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    connect(m_list, &QTreeWidget::itemExpanded, this, &MediaInfoWindow::expandRow);
    connect(m_list, &QTreeWidget::itemCollapsed, this, &MediaInfoWindow::collapseRow);

    // Added to the window itself, so the shortcut works without a menu.
    auto *close = new QAction(u"Close"_s, this);
    close->setObjectName(u"FileClose"_s);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

MediaInfoWindow *MediaInfoWindow::findWindow(const MediaProvider *provider)
{
    // A window whose provider has gone holds null too, so without this test a null search would
    // match it.
    if (!provider)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        // The cast gives null for top-level widgets of other classes, which are then skipped.
        auto *window = qobject_cast<MediaInfoWindow *>(windows.at(i));
        if (window && window->getProvider() == provider)
            return window;
    }
    return nullptr;
}

MediaInfoWindow *MediaInfoWindow::getWindow(MediaProvider *provider)
{
    if (MediaInfoWindow *open = findWindow(provider))
        return open;
    // Has no parent, so nothing but its delete-on-close attribute frees it. A null provider
    // matches no window and gets a new, empty one on each call.
    auto *window = new MediaInfoWindow;
    window->setProvider(provider);
    return window;
}

void MediaInfoWindow::setProvider(MediaProvider *provider)
{
    mProvider = provider;
    if (!provider) {
        mInformation.reset();
        m_mediaName.clear();
    } else {
        // The snapshot and the name must both be in place before updateMediaInfo, which builds the
        // rows and the title from them.
        mInformation.emplace(*provider);
        m_mediaName = provider->getMedia().name();
    }
    updateMediaInfo();
}

void MediaInfoWindow::mediaProviderClosed(MediaProvider *)
{
    // The snapshot stays, so expandRow goes on working, while findWindow no longer matches this
    // window.
    mProvider = nullptr;
}

void MediaInfoWindow::closeEvent(QCloseEvent *event)
{
    // The window is deleted only later; until then getWindow must not hand it out again.
    mProvider = nullptr;
    // From here on expandRow adds nothing to a window that is waiting to be deleted.
    mInformation.reset();
    QWidget::closeEvent(event);
}

void MediaInfoWindow::updateMediaInfo()
{
    // Comes before the test, so that a null provider leaves an empty list; the title then stays as
    // it was.
    m_list->clear();
    if (!mInformation)
        return;
    setWindowTitle(u"About "_s + m_mediaName);
    addAttributeCategory(u"General"_s, u"general"_s);
    addAttributeCategory(u"Features"_s, u"features"_s);
    // General and Features get a row even if the snapshot lacks them; these three appear just when
    // it has them.
    const std::pair<const char16_t *, const char16_t *> optional[]
        = {{u"Audio", u"audio"}, {u"Video", u"video"}, {u"Miscellaneous", u"misc"}};
    for (const auto &[label, section] : optional) {
        if (mInformation->hasSection(QString::fromUtf16(section)))
            addAttributeCategory(QString::fromUtf16(label), QString::fromUtf16(section));
    }
    // Row 0 is General because it was added first. Expanding it emits itemExpanded, so it is
    // filled by expandRow like a section the user opens.
    if (QTreeWidgetItem *general = m_list->topLevelItem(0))
        general->setExpanded(true);
}

void MediaInfoWindow::addAttributeCategory(const QString &label, const QString &sectionName)
{
    auto *item = new QTreeWidgetItem(m_list, QStringList{label});
    item->setData(0, kSectionRole, sectionName);
    // A section has no children until it is opened; without this policy it would show no arrow to
    // open it with.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
}

void MediaInfoWindow::addAttributePair(QTreeWidgetItem *category, const QString &name,
                                       const QString &value)
{
    auto *item = new QTreeWidgetItem(category, QStringList{name + u':', value});
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setForeground(0, QColor(153, 153, 153));
}

void MediaInfoWindow::expandRow(QTreeWidgetItem *item)
{
    // Attribute rows have a parent and are passed over. A section that already has children is
    // left alone, so its attributes are not added twice.
    if (!item || item->parent() || !mInformation || item->childCount() > 0)
        return;
    const QString section = item->data(0, kSectionRole).toString();
    // Needed for General and Features, whose rows exist whether or not the snapshot has the
    // section.
    if (!mInformation->hasSection(section))
        return;
    for (const MediaInformation::Pair &pair : mInformation->getSection(section))
        addAttributePair(item, pair.first, pair.second);
}

void MediaInfoWindow::collapseRow(QTreeWidgetItem *item)
{
    if (!item || item->parent())
        return;
    // takeChildren hands ownership to the caller, so the rows must be deleted here. The empty
    // section lets the next expandRow fill it again.
    qDeleteAll(item->takeChildren());
}

QString MediaInfoWindow::selectedRowsText() const
{
    return m_list->copyText();
}

} // namespace Qix
