/*
 * Lets the user pick a transcript file and logs what its saved media reference contains. The
 * static entry point runs the file dialog, fills the report with openFile and then shows it
 * modally. openFile reads one element from the document, parses it and tries each stored location
 * by itself, so one that fails does not hide the results of the others. reportOnFile turns each
 * lookup into a single log line.
 */
#include "transcript/gui/debugmediafilereferencedialog.h"

#include "base/gui/dialogrunner.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/loggingtextarea.h"
#include "media/docfiletypes.h"
#include "media/filetyperegistry.h"
#include "transcript/qzdocument.h"
#include "transcript/savedfiledescription.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

void DebugMediaFileReferenceDialog::inspectFile(DialogRunner &runner,
                                                const DocumentPreferences &preferences,
                                                DocumentDialogs *dialogs)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    // Without a registered type the filter stays empty and the dialog is still shown.
    if (const FileType *type = DocFileTypes::Noterra2Transcript())
        request.filter = FileTypeRegistry::instance().nameFilters(type->toString()).join(u";;"_s);
    const std::optional<QString> chosen = runner.runFileDialog(request);
    if (!chosen)
        return;
    DebugMediaFileReferenceDialog dialog(preferences, dialogs);
    // The report has to be complete before exec, which blocks until the dialog is closed.
    dialog.openFile(*chosen);
    dialog.exec();
}

DebugMediaFileReferenceDialog::DebugMediaFileReferenceDialog(const DocumentPreferences &preferences,
                                                             DocumentDialogs *dialogs,
                                                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_preferences(preferences)
    , m_dialogs(dialogs)
{
    setObjectName(u"DebugMediaFileReferenceDialog"_s);
    setWindowTitle(u"Media File"_s);
    setModal(true);
    resize(600, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    mDoneButton = new QPushButton(u"Done"_s, this);
    mDoneButton->setObjectName(u"DoneButton"_s);
    // Positions are for the 600 by 400 size set above: the right edge is at 500 + 80 = 580 and the
    // bottom at 360 + 20 = 380, which leaves a margin of 20 on both sides. The anchors refer to
    // these edges.
    mDoneButton->setGeometry(500, 360, 80, 20);
    mDoneButton->setDefault(true);
    EdgeAnchors::setLocks(mDoneButton, AnchorEdge::Right | AnchorEdge::Bottom);
    connect(mDoneButton, &QPushButton::clicked, this,
            &DebugMediaFileReferenceDialog::DoneButton_Action);

    mLogField = new LoggingTextarea(this);
    mLogField->setObjectName(u"LogField"_s);
    mLogField->setGeometry(20, 20, 560, 320);
    mLogField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mLogField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of being typed into the log.
    mLogField->setTabChangesFocus(true);
    // Black on white, also under a dark palette.
    QPalette palette = mLogField->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    mLogField->setPalette(palette);
    EdgeAnchors::setLocks(mLogField, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                         | AnchorEdge::Bottom);

    setTabOrder(mDoneButton, mLogField);
    mDoneButton->setFocus();
}

DebugMediaFileReferenceDialog::~DebugMediaFileReferenceDialog() = default;

void DebugMediaFileReferenceDialog::DoneButton_Action()
{
    accept();
}

// Stops with one error line if there is no file, the document does not open or it has no saved
// reference. Otherwise the raw value of each path is logged, even when empty, followed by its
// lookup.
void DebugMediaFileReferenceDialog::openFile(const std::optional<QString> &file)
{
    // Used as the label, the second argument of log, for lines that end the report early.
    const QString error = u"Error"_s;
    if (!file) {
        mLogField->log(u"nil file reference"_s, error);
        return;
    }
    // The document reader takes only a regular file within MaximumFileBytes.
    QZDocument document(m_preferences, m_dialogs);
    if (!document.open(*file, false)) {
        mLogField->log(u"could not open the transcript file"_s, error);
        return;
    }
    const QString saved = document.getElement(u"file.data"_s);
    if (saved.isEmpty()) {
        mLogField->log(u"this transcript does not have a media file reference"_s, error);
        return;
    }
    const SavedFileDescription description = SavedFileDescription::fromString(saved);
    mLogField->log(description.platform, u"Platform"_s);
    mLogField->log(description.nativePath, u"Native Path"_s);
    // An empty path has nothing to convert or look up, so only its raw line appears.
    if (!description.nativePath.isEmpty()) {
        mLogField->log(description.convertedNativePath(), u"Native Path (converted)"_s);
        reportOnFile(description.getFileViaNativePath(), u"Native Path (find)"_s);
    }
    mLogField->log(description.relativePath, u"Relative Path"_s);
    // The relative path starts from the transcript's location, so this lookup needs the document
    // file as well.
    if (!description.relativePath.isEmpty())
        reportOnFile(description.getFileViaRelativePath(*file), u"Relative Path (find)"_s);
    if (description.encodedAlias.isEmpty())
        mLogField->log(u"No alias data"_s, u"SaveInfo"_s);
    else
        reportOnFile(description.getFileViaAlias(), u"SaveInfo (find)"_s);
}

// Tells three outcomes apart: the lookup gave no path, it gave a path that exists, or it gave a
// path where nothing exists.
void DebugMediaFileReferenceDialog::reportOnFile(const std::optional<QString> &file,
                                                 const QString &label)
{
    if (!file) {
        mLogField->log(u"Could not get a folderitem"_s, label);
        return;
    }
    // For display only; the existence test uses the path as it was returned.
    const QString path = QDir::toNativeSeparators(*file);
    if (QFileInfo::exists(*file))
        mLogField->log(u"Found "_s + path, label);
    else
        mLogField->log(u"Got ref to non-existent file "_s + path, label);
}

} // namespace Qix
