/*
 * Builds a modal warning that explains why the library file could not be used. textsOf() holds the
 * wording for each reason, headerText() and messageText() assemble it, and displayReason() puts it
 * in the labels, so it has to run before the dialog is shown. Showing the dialog looks up the
 * database file, which decides whether the reveal button appears and what it later opens. The
 * dialog ends through accept(), because reject() does nothing.
 */
#include "library/gui/libraryloaderrordialog.h"

#include "base/applocations.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The wording of one reason: the bold header, then the paragraphs that open and close the message.
// messageText() may put further paragraphs between first and last.
struct ReasonTexts
{
    QString header;
    QString first;
    QString last;
};

// Gives no value for a number outside the enum, which the callers take as "no text". The switch
// has no default label, so a compiler that checks enum switches can point out a reason added
// without a text.
std::optional<ReasonTexts> textsOf(LibraryLoadReason reason)
{
    switch (reason) {
    case LibraryLoadReason::OpenFailed:
    case LibraryLoadReason::NotALibrary:
        return ReasonTexts{
            u"Library.db does not appear to be a QixNoterra Library file"_s,
            u"The library data file (Library.db) does not appear to be a valid QixNoterra "
            "library. I cannot read this file."_s,
            u"To resolve this issue, remove the current Library.db file from your settings "
            "folder and restart QixNoterra."_s};
    case LibraryLoadReason::OlderSchema:
        return ReasonTexts{
            u"Library.db is using an outdated schema"_s,
            u"The library data file (Library.db) appears to have been created by a older "
            "version of QixNoterra. I cannot safely read or modify this file."_s,
            u"To resolve this issue, consider using the older version of QixNoterra if "
            "possible. If that's not an option, remove the current Library.db file from your "
            "settings folder and restart QixNoterra."_s};
    case LibraryLoadReason::NewerSchema:
        return ReasonTexts{
            u"Library.db is using a newer schema"_s,
            u"The library data file (Library.db) appears to have been created by a newer "
            "version of QixNoterra. I cannot safely read or modify this file."_s,
            u"To resolve this issue, use the newer version of QixNoterra if possible. If not, "
            "remove the current Library.db file from your settings folder and restart "
            "QixNoterra."_s};
    // The only text with a placeholder: messageText() fills %1 with the name the damaged file was
    // given.
    case LibraryLoadReason::Damaged:
        return ReasonTexts{
            u"Library.db was damaged"_s,
            u"The library data file (Library.db) was damaged, so I moved it aside as %1 and "
            "started a new, empty library. Your documents and media files are not affected."_s,
            u"The moved file stays in your settings folder; remove it once you no longer need "
            "it."_s};
    case LibraryLoadReason::CannotCreate:
        return ReasonTexts{
            u"Library.db cannot be created"_s,
            u"The library data file (Library.db) does not exist, but I can't create a new one. "
            "It's possible the permissions on your QixNoterra settings folder are read-only."_s,
            u"To resolve this issue, make sure the permissions on your QixNoterra settings "
            "folder are read/write."_s};
    }
    return std::nullopt;
}

} // namespace

// An empty reveal is replaced by the desktop's own URL handler, so m_opener can be called without
// a check. Qt::CustomizeWindowHint switches off the default window decorations and only the title
// is asked for again, which leaves out the close box.
LibraryLoadErrorDialog::LibraryLoadErrorDialog(Opener reveal, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_opener(reveal ? std::move(reveal)
                      : Opener([](const QUrl &url) { QDesktopServices::openUrl(url); }))
{
    setWindowTitle(u"Library Warning"_s);
    setModal(true);
    setFixedSize(480, 300);

    m_header = new QLabel(this);
    m_header->setObjectName(u"HeaderLabel"_s);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);

    m_message = new QLabel(this);
    m_message->setObjectName(u"MessageLabel"_s);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    // Part of the text comes from outside, such as a file name or a system error. As plain text, a
    // "<" in it is shown as it is instead of being taken for markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_reveal = new QPushButton(u"Reveal Library.db"_s, this);
    m_reveal->setObjectName(u"RevealButton"_s);
    // Buttons in a QDialog are auto-default unless told otherwise, so without this Enter would
    // trigger the reveal button while it has the focus.
    m_reveal->setAutoDefault(false);
    m_reveal->setDefault(false);
    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"OKButton"_s);
    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_reveal);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_header);
    // The stretch of 1 gives the message all height left over, which keeps the buttons at the
    // bottom edge.
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);

    connect(m_reveal, &QPushButton::clicked, this, [this] { revealButtonAction(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
}

// exec() runs its own event loop, so the caller waits here while timers and queued calls of the
// program still run.
void LibraryLoadErrorDialog::notifyUser(Reasons reason, const QString &detail)
{
    LibraryLoadErrorDialog dialog;
    dialog.displayReason(reason, detail);
    dialog.exec();
}

QString LibraryLoadErrorDialog::headerText(Reasons reason)
{
    const std::optional<ReasonTexts> texts = textsOf(reason);
    return texts ? texts->header : QString();
}

// Joins the paragraphs with blank lines. With Damaged and the detail "Library.db.damaged" the name
// replaces %1 and the in-memory warning is left out. With CannotCreate and "Permission denied" the
// paragraph "The system says: Permission denied." follows the first one; an empty detail adds
// nothing.
QString LibraryLoadErrorDialog::messageText(Reasons reason, const QString &detail)
{
    const std::optional<ReasonTexts> texts = textsOf(reason);
    if (!texts)
        return {};
    // A damaged library was replaced by a new file: nothing is kept in memory only.
    if (reason == Reasons::Damaged)
        return texts->first.arg(detail) + u"\n\n"_s + texts->last;
    QString first = texts->first;
    if (reason == Reasons::CannotCreate && !detail.isEmpty())
        first += u"\n\nThe system says: "_s + detail + u"."_s;
    return first + u"\n\n"_s
           + u"For the time being, library data is being stored in memory and will be lost "
             "once the app quits."_s
           + u"\n\n"_s + texts->last;
}

void LibraryLoadErrorDialog::displayReason(Reasons reason, const QString &detail)
{
    if (!textsOf(reason))
        return;
    m_header->setText(headerText(reason));
    m_message->setText(messageText(reason, detail));
}

// QDialog leads both Escape and a close request here, and ignores the close when the dialog is
// still visible afterwards. OK is not affected, since accept() does not pass through reject().
void LibraryLoadErrorDialog::reject()
{
    // Escape and the window manager's close do not dismiss it: only OK does.
}

// Looks the file up at each showing, not at construction, so the button matches the disk at that
// moment. It stays hidden when there is no path or no file, as when the library could not be
// created.
void LibraryLoadErrorDialog::showEvent(QShowEvent *event)
{
    m_dbFile = AppLocations::libraryDatabaseFile();
    m_reveal->setVisible(m_dbFile && QFileInfo::exists(*m_dbFile));
    QDialog::showEvent(event);
}

// Checks the file again because it may have been removed while the dialog was open. The address is
// complete before m_opener is called, and disk outlives that call.
void LibraryLoadErrorDialog::revealButtonAction()
{
    if (!m_dbFile || !QFileInfo::exists(*m_dbFile))
        return;
    LocalFileSystem disk;
    m_opener(FileUtilities::revealUrl(FileItem(disk, *m_dbFile)));
}

} // namespace Qix
