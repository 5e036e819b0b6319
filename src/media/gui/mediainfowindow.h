#pragma once

#include "controls/gui/exportablelistbox.h"
#include "media/mediainformation.h"

#include <QPointer>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QCloseEvent;
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Qix {

class MediaProvider;

/// Shows the media information of one provider as a two-column list with one bold,
/// expandable row per section. The window does not own the provider: when the provider is
/// destroyed the window keeps its last snapshot. Deletes itself when closed.
class MediaInfoWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MediaInfoWindow(QWidget *parent = nullptr);

    /// The open window of this very provider object, else a new hidden one set to it.
    static MediaInfoWindow *getWindow(MediaProvider *provider);
    /// The open window of this very provider object (not another of the same media); none
    /// when there is none or no provider. Makes nothing.
    static MediaInfoWindow *findWindow(const MediaProvider *provider);

    /// Stores the provider, takes a new snapshot and rebuilds the list.
    void setProvider(MediaProvider *provider);
    MediaProvider *getProvider() const { return mProvider.data(); }
    /// Forgets the provider; title and list stay.
    void mediaProviderClosed(MediaProvider *provider);
    void updateMediaInfo();

    ExportableListBox *attributeList() const { return m_list; }
    /// The selected rows as the list copies them: cells separated by tabs, rows by "\n".
    QString selectedRowsText() const;

protected:
    /// Lets go of the provider and the snapshot, so a closing window is not found again.
    void closeEvent(QCloseEvent *event) override;

private:
    void addAttributeCategory(const QString &label, const QString &sectionName);
    void addAttributePair(QTreeWidgetItem *category, const QString &name, const QString &value);
    void expandRow(QTreeWidgetItem *item);
    void collapseRow(QTreeWidgetItem *item);

    QPointer<MediaProvider> mProvider;
    QString m_mediaName;
    std::optional<MediaInformation> mInformation;
    ExportableListBox *m_list = nullptr;
};

} // namespace Qix
