/*
 * Shows the left-over backups in a two-column list and lets the user recover or delete the
 * selected one. The list is the only record of the selection: each row carries its backup's file
 * path, and both actions read it from there. After a successful recovery or a confirmed deletion
 * refresh rebuilds the list from the backup store, which also sets the buttons. A recovered
 * document is handed on through a callback, and two further callbacks decide what closing the
 * window does.
 */
#include "transcript/gui/backupwindow.h"

#include "base/gui/dialogrunner.h"
#include "transcript/documentbackups.h"
#include "transcript/transcriptdocument.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

// Item data role, on column 0, that holds the backup's file path; the visible name alone does not
// identify a backup.
static constexpr int FileRole = Qt::UserRole + 1;

BackupWindow::BackupWindow(DocumentBackups &backups, DocumentServices &services,
                           DialogRunner &dialogs, OpenRecovered openRecovered, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_backups(backups)
    , m_services(services)
    , m_dialogs(dialogs)
    , m_openRecovered(std::move(openRecovered))
{
    setWindowTitle(tr("Backups"));
    setObjectName(u"BackupWindow"_s);

    auto *intro = new QLabel(tr("These documents had unsaved changes when QixNoterra last "
                                "quit. Recover a document to open it in a new window."),
                             this);
    intro->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"BackupList"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Document"), tr("Backed Up")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    m_recover = new QPushButton(tr("Recover"), this);
    m_recover->setObjectName(u"RecoverButton"_s);
    m_recover->setDefault(true);
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setObjectName(u"DeleteButton"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_recover);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(520, 320);

    connect(m_recover, &QPushButton::clicked, this, &BackupWindow::recoverSelected);
    connect(m_delete, &QPushButton::clicked, this, &BackupWindow::deleteSelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &BackupWindow::updateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &BackupWindow::recoverSelected);
    // Must come last: it fills the list and sets the state of both buttons, so all three widgets
    // have to exist.
    refresh();
}

BackupWindow::~BackupWindow() = default;

void BackupWindow::installMenuBar(QWidget *menuBar)
{
    if (!menuBar)
        return;
    // The new parent deletes the bar with the window. The layout then keeps the bar above its own
    // contents.
    menuBar->setParent(this);
    layout()->setMenuBar(menuBar);
}

bool BackupWindow::showIfBackupsPresent()
{
    // The count below is only as fresh as the list, so the backups are read again first.
    refresh();
    if (m_list->topLevelItemCount() == 0)
        return false;
    show();
    raise();
    return true;
}

// Rebuilds all rows, keeping the selection by file path. If the selected backup is gone, the first
// row is taken instead, so a list that is not empty ends up with a selection.
void BackupWindow::refresh()
{
    // Read before clear, which deletes the items that hold the path.
    const QString selected = selectedFile();
    m_list->clear();
    const QLocale locale;
    for (const DocumentBackups::Backup &backup : m_backups.describeBackups()) {
        auto *item = new QTreeWidgetItem(
            m_list, {backup.name, locale.toString(backup.modified, QLocale::ShortFormat)});
        item->setData(0, FileRole, backup.file);
        item->setToolTip(0, backup.file);
        if (backup.file == selected)
            item->setSelected(true);
    }
    // Makes the current item the selected one as well; the messages take the document name from
    // the current item, while the path comes from the selection.
    if (!m_list->selectedItems().isEmpty())
        m_list->setCurrentItem(m_list->selectedItems().first());
    else if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

QString BackupWindow::selectedFile() const
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(0, FileRole).toString();
}

void BackupWindow::updateButtons()
{
    const bool any = !selectedFile().isEmpty();
    m_recover->setEnabled(any);
    m_delete->setEnabled(any);
}

// On failure the list is left alone and a message tells where the problem lies. On success the
// callback takes ownership of the document, and the window hides once no backup is left.
void BackupWindow::recoverSelected()
{
    // A copy, since refresh deletes the item it came from.
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    Result<std::unique_ptr<TranscriptDocument>> recovered = m_backups.recover(file, m_services);
    if (!recovered) {
        MessageRequest request;
        request.title = tr("Recover Backup");
        request.message = tr("Could not recover the backup \"%1\".")
                              .arg(m_list->currentItem() ? m_list->currentItem()->text(0) : file);
        request.explanation = tr("The backup file may be damaged. It stays in the backups "
                                 "folder: %1")
                                  .arg(recovered.error().detail);
        request.icon = MessageIcon::Caution;
        request.parent = this;
        m_dialogs.runMessage(request);
        return;
    }
    if (m_openRecovered)
        m_openRecovered(std::move(recovered.value()));
    refresh();
    if (m_list->topLevelItemCount() == 0)
        hide();
}

// Nothing is discarded unless the user answers with the action button. Unlike after a recovery,
// the window stays open when the list becomes empty.
void BackupWindow::deleteSelected()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    const QString name = m_list->currentItem() ? m_list->currentItem()->text(0) : file;
    MessageRequest question;
    question.title = tr("Delete Backup");
    question.message = tr("Delete the backup of \"%1\"?").arg(name);
    question.explanation = tr("The unsaved changes it holds will be lost.");
    question.icon = MessageIcon::Caution;
    question.actionCaption = tr("Delete");
    question.cancelVisible = true;
    question.parent = this;
    if (m_dialogs.runMessage(question) != DialogAnswer::Action)
        return;
    const Result<void> discarded = m_backups.discard(file);
    if (!discarded) {
        MessageRequest failure;
        failure.title = tr("Delete Backup");
        failure.message = tr("Could not delete the backup of \"%1\".").arg(name);
        failure.explanation = discarded.error().detail;
        failure.parent = this;
        m_dialogs.runMessage(failure);
    }
    // Runs after a failed deletion too, so the list shows what the store really holds.
    refresh();
}

// Closes for real only while quitting. Otherwise the event is refused, and the window either stays
// visible, when the last-window check returns true, or is hidden. A check that was not set counts
// as false.
void BackupWindow::closeEvent(QCloseEvent *event)
{
    if (m_quitting && m_quitting()) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_lastWindow && m_lastWindow(this))
        return;
    hide();
}

} // namespace Qix
