/*
 * Builds the import window by hand and moves settings between its controls and a bound importer.
 * The constructor creates the controls, then fills the pop-ups; setImporter must follow before an
 * import can run, and it loads the importer's values into the window. Selecting a format row fires
 * a change signal that refreshes the description and the field options. Edits stay in the controls
 * and mTarget until dismiss(true) writes them back and starts the import, so cancelling needs no
 * undo.
 */
#include "formats/gui/importwizard.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "base/qixassert.h"
#include "controls/gui/encodingspopup.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "formats/fieldbasedformat.h"
#include "formats/foreigndataformat.h"
#include "formats/gui/optionsdialogcontrols.h"
#include "formats/transcriptimporter.h"
#include "media/filetype.h"
#include "media/filetyperegistry.h"
#include "media/subtitlefiletypes.h"
#include "timecode/gui/timecoderatepopup.h"
#include "transcript/transcriptdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace Qix::OptionsDialogControls;

namespace Qix {

namespace {

// The empty check matters because QFileInfo would resolve an empty path against the current
// directory. "/a/b.txt" gives "/a".
QString folderOf(const QString &file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// The shared label helper aligns right, for the column at x 20; these captions stand in the
// options column at x 152 and need left alignment, centred on their row.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    QLabel *item = label(parent, name, text, geometry);
    item->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

ImportWizard::ImportWizard(DialogUtilities &dialogs, DialogRunner &runner, ImportedHook imported,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_runner(runner)
    , m_imported(std::move(imported))
{
    setObjectName(u"ImportWizard"_s);
    setWindowTitle(u"Import Settings"_s);
    setWindowModality(Qt::ApplicationModal);
    // The control positions are absolute and made for this size: the right-hand controls end at
    // 559 (469 + 90 for the Import button), which leaves a margin of 20.
    setFixedSize(579, 449);
    setSizeGripEnabled(false);
    // The three opening steps below work on the control pointers, so the controls have to exist
    // first.
    createControls();
    FormatPopup_Open();
    EncodingPop_Open();
    Event_Open();
}

ImportWizard::~ImportWizard() = default;

void ImportWizard::createControls()
{
    m_chooseFileButton = button(this, u"ChooseFileButton"_s, u"Choose File..."_s,
                                QRect(152, 314, 120, 20));
    m_chooseFileButton->setToolTip(u"Select the file to import."_s);
    m_chooseFileButton->setVerticalAlign(1);

    m_formatPopup = place(new QComboBox(this), u"FormatPopup"_s, QRect(152, 20, 220, 24));
    // This row is only there until FormatPopup_Open clears the list and fills it with the real
    // formats.
    m_formatPopup->addItem(u"Tab-delimited Text"_s);

    m_encodingPop = place(new EncodingsPopup(this), u"EncodingPop"_s, QRect(330, 148, 229, 24));
    m_encodingPop->setToolTip(u"The encoding of the imported file. If you're not sure, use UTF-8."_s);

    m_replaceModePopup
        = place(new QComboBox(this), u"ReplaceModePopup"_s, QRect(330, 212, 160, 24));
    m_replaceModePopup->addItems({u"Everything"_s, u"Selection Only"_s});
    m_replaceModePopup->setCurrentIndex(0);

    m_tcRatePopup = place(new TimeCodeRatePopup(this), u"TCRatePopup"_s, QRect(330, 180, 229, 24));
    m_tcRatePopup->setToolTip(u"Imported timecodes are interpreted using the given timecode frame "
                              u"rate, which may differ from your document's frame rate."_s);

    m_timeCodesOnSeparateLinesCheck
        = place(new QCheckBox(u"Place Timecodes on Separate Lines"_s, this),
                u"TimeCodesOnSeparateLinesCheck"_s, QRect(152, 276, 400, 20));
    m_timeCodesOnSeparateLinesCheck->setToolTip(
        u"If checked, IN and OUT times will appear on their own lines above and below the text. "
        u"Otherwise, those times appear at the start and end of the text."_s);

    m_staticText1 = label(this, u"StaticText1"_s, u"Format:"_s, QRect(20, 20, 120, 20));
    // The texts given to this note and to the file note below are placeholders; updateDataFormat
    // and setTarget replace them.
    m_formatLabel = note(this, u"FormatLabel"_s, u"Label:"_s, QRect(152, 64, 407, 72));
    m_staticText3 = label(this, u"StaticText3"_s, u"Options:"_s, QRect(20, 148, 120, 20));
    m_staticText4 = label(this, u"StaticText4"_s, u"Import File:"_s, QRect(20, 314, 120, 20));
    m_fileLabel = note(this, u"FileLabel"_s, u"Export File:"_s, QRect(152, 342, 407, 44));
    // Lets the user select and copy the path shown.
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_cancelButton = button(this, u"CancelButton"_s, u"Cancel"_s, QRect(369, 409, 90, 20));
    m_cancelButton->setCancelRole(true);
    m_cancelButton->setVerticalAlign(2);
    m_importButton = button(this, u"ImportButton"_s, u"Import"_s, QRect(469, 409, 90, 20));
    m_importButton->setDefaultRole(true);
    m_importButton->setVerticalAlign(2);

    m_staticText2 = caption(this, u"StaticText2"_s, u"Imported Text Replaces:"_s,
                            QRect(152, 212, 170, 20));
    m_staticText6 = caption(this, u"StaticText6"_s, u"Imported Text Encoding:"_s,
                            QRect(152, 148, 170, 20));
    m_staticText7 = caption(this, u"StaticText7"_s, u"Imported Frame Rate:"_s,
                            QRect(152, 180, 170, 20));
    m_separator1 = separator(this, u"Separator1"_s, QRect(0, 53, 579, 2));
    m_speakerDelimiterLabel = caption(this, u"SpeakerDelimiterLabel"_s, u"Speaker Delimiter:"_s,
                                      QRect(152, 244, 170, 20));
    m_speakerDelimiterField = place(new QixTextField(this), u"SpeakerDelimiterField"_s,
                                    QRect(330, 242, 60, 24));
    // A starting value only; importerToWindow overwrites it with the importer's delimiter.
    m_speakerDelimiterField->setText(u": "_s);
    m_speakerDelimiterField->setToolTip(u"When importing data with a separate speaker field, use "
                                        u"this value to separate the speaker from the text."_s);

    // The signals are connected before the pop-ups are filled, which is why FormatPopup_Open has
    // to block the format pop-up's signals while it rebuilds the list.
    connect(m_chooseFileButton, &QPushButton::clicked, this,
            &ImportWizard::ChooseFileButton_Action);
    connect(m_formatPopup, &QComboBox::currentIndexChanged, this,
            &ImportWizard::FormatPopup_Change);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportWizard::CancelButton_Action);
    connect(m_importButton, &QPushButton::clicked, this, &ImportWizard::ImportButton_Action);

    // The controls are created in another order than they appear, so the focus chain is set
    // explicitly from top to bottom. Each call starts with the control the previous one ended
    // with; a new control has to be linked in the same way.
    setTabOrder(m_formatPopup, m_encodingPop);
    setTabOrder(m_encodingPop, m_tcRatePopup);
    setTabOrder(m_tcRatePopup, m_replaceModePopup);
    setTabOrder(m_replaceModePopup, m_speakerDelimiterField);
    setTabOrder(m_speakerDelimiterField, m_timeCodesOnSeparateLinesCheck);
    setTabOrder(m_timeCodesOnSeparateLinesCheck, m_chooseFileButton);
    setTabOrder(m_chooseFileButton, m_importButton);
    setTabOrder(m_importButton, m_cancelButton);
}

// --- opening -----------------------------------------------------------------------------------

void ImportWizard::FormatPopup_Open()
{
    // No row is selected afterwards: the first description comes with the importer's format.
    const QSignalBlocker blocker(m_formatPopup);
    m_formatPopup->clear();
    // The id "-" marks a menu separator and gets no row. The id is stored as item data beside the
    // display name, because setFormatID and getFormatID work with ids and not with the visible
    // text.
    for (const QString &id : ForeignDataFormat::importMenuList()) {
        if (id != u"-"_s)
            m_formatPopup->addItem(ForeignDataFormat::displayName(id), id);
    }
    // Adding the first item to an empty combo box selects it. Clearing that selection makes a
    // later choice of row 0 count as a change, so that updateDataFormat runs for it too.
    m_formatPopup->setCurrentIndex(-1);
}

// Loads the list before importerToWindow selects the importer's encoding in it.
void ImportWizard::EncodingPop_Open()
{
    m_encodingPop->loadTextEncodings();
}

void ImportWizard::Event_Open()
{
    ZYL_Controls::swapButtons(m_importButton, m_cancelButton);
    // A preset until importerToWindow sets the importer's own frame rate.
    m_tcRatePopup->setRate(30);
    // Raises the pop-ups by 4 pixels against their captions; the format pop-up goes from y 20 to
    // 16. The shift is relative, so a second call would move them again.
    for (QWidget *popup : std::initializer_list<QWidget *>{m_encodingPop, m_formatPopup,
                                                           m_replaceModePopup, m_tcRatePopup})
        popup->move(popup->x(), popup->y() - 4);
}

// --- the importer ------------------------------------------------------------------------------

void ImportWizard::setImporter(TranscriptImporter &importer)
{
    // Has to be set before the controls are loaded: importerToWindow reads from it, and the format
    // change it causes looks up the format object through it.
    mImporter = &importer;
    importerToWindow();
}

// Blocks until dismiss or a rejection ends the dialog. The result code is dropped, so a caller
// learns of a successful import through the hook or the importer.
void ImportWizard::runModal()
{
    exec();
}

void ImportWizard::importerToWindow()
{
    QIX_ASSERT(mImporter, return);
    setTarget(mImporter->getFile());
    // When this changes the row, FormatPopup_Change runs at once, inside this call, and updates
    // the description and the visible options.
    setFormatID(mImporter->getFormatID());
    m_encodingPop->setEncoding(mImporter->getEncoding());
    m_timeCodesOnSeparateLinesCheck->setChecked(mImporter->getTimeCodesOnSeparateLines());
    m_tcRatePopup->setRate(mImporter->getImportedFrameRate());
    m_speakerDelimiterField->setText(mImporter->getSpeakerDelimiter());
    setReplaceMode(mImporter->getReplaceMode());
}

// Copies every setting, including the time-code and delimiter options while they are hidden for a
// format that is not field-based; they then keep the values last loaded or entered.
void ImportWizard::windowToImporter()
{
    QIX_ASSERT(mImporter, return);
    mImporter->setFile(mTarget);
    mImporter->setFormatID(getFormatID());
    mImporter->setEncoding(m_encodingPop->getEncoding());
    // Row 0 is "Everything" and any other index counts as the selection, the reverse of the
    // mapping in setReplaceMode.
    mImporter->setReplaceMode(m_replaceModePopup->currentIndex() != 0
                                  ? TranscriptImporter::ReplaceSelection
                                  : TranscriptImporter::ReplaceEverything);
    mImporter->setImportedFrameRate(m_tcRatePopup->getRate());
    mImporter->setTimeCodesOnSeparateLines(m_timeCodesOnSeparateLinesCheck->isChecked());
    mImporter->setSpeakerDelimiter(m_speakerDelimiterField->text());
}

void ImportWizard::setFormatID(const QString &formatId)
{
    // findData returns -1 for an unknown id, which falls back to row 0; the next windowToImporter
    // then writes that row's id into the importer instead of the unknown one.
    const int row = m_formatPopup->findData(formatId);
    m_formatPopup->setCurrentIndex(row >= 0 ? row : 0);
}

QString ImportWizard::getFormatID() const
{
    return m_formatPopup->currentData().toString();
}

// Callers have to handle null, which comes back as long as no importer is set.
ForeignDataFormat *ImportWizard::getFormatObject() const
{
    return mImporter ? mImporter->retrieveDataFormat(getFormatID()) : nullptr;
}

// Keeps the path, its display and the Import button in step, so the target should be changed only
// through here. mTarget keeps the path as given; only the label shows native separators.
void ImportWizard::setTarget(const QString &file)
{
    mTarget = file;
    ZYL_Controls::setText(m_fileLabel, file.isEmpty() ? u"Select an import file."_s
                                                      : QDir::toNativeSeparators(file));
    m_importButton->setEnabled(!file.isEmpty());
}

void ImportWizard::setReplaceMode(qint64 mode)
{
    if (mode == TranscriptImporter::ReplaceEverything)
        m_replaceModePopup->setCurrentIndex(0);
    else if (mode == TranscriptImporter::ReplaceSelection)
        m_replaceModePopup->setCurrentIndex(1);
}

void ImportWizard::updateDataFormat()
{
    // Without a format object the previous description and option visibility stay as they are.
    const ForeignDataFormat *format = getFormatObject();
    if (!format)
        return;
    // Shown as the format gives it: no access keys in it.
    m_formatLabel->setTextFormat(Qt::PlainText);
    m_formatLabel->setText(format->getImportDescription());
    // The class of the format object decides, not its id, so a new format derived from
    // FieldBasedFormat gets these options without a change here.
    const bool fields = dynamic_cast<const FieldBasedFormat *>(format) != nullptr;
    for (QWidget *option : std::initializer_list<QWidget *>{
             m_timeCodesOnSeparateLinesCheck, m_speakerDelimiterLabel, m_speakerDelimiterField})
        option->setVisible(fields);
}

void ImportWizard::dismiss(bool importNow)
{
    if (importNow) {
        QIX_ASSERT(mImporter, return);
        // The import works from the importer's settings, so the controls have to be written first.
        // They stay written when the import fails, and the open window lets the user correct them
        // and try again.
        windowToImporter();
        if (!mImporter->doImport())
            return;
        // Runs only after a successful import and before the window is closed; an empty hook is
        // skipped, since calling an empty std::function throws.
        if (m_imported)
            m_imported(getFormatID());
    }
    // Ends the exec loop in runModal. Escape and the close box reach the same rejected result
    // through QDialog, without passing through here.
    done(importNow ? QDialog::Accepted : QDialog::Rejected);
}

// --- control handlers ----------------------------------------------------------------------

void ImportWizard::ChooseFileButton_Action()
{
    const ForeignDataFormat *format = getFormatObject();
    // Without a format object the dialog offers text files.
    const FileType *type = format ? format->getFileType() : SubtitleFileTypes::TextFile();
    const FileType *any = SubtitleFileTypes::AnyFile();
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = u"Import a File"_s;
    request.actionCaption = u"Import"_s;
    request.parent = this;
    // Offers the format's own type first and any file after it. Qt expects the filters in one
    // string separated by ";;", as in "A (*.a);;B (*)". If either type is missing, no filter is
    // set.
    if (type && any)
        request.filter = FileTypeRegistry::instance().nameFilters(*type + *any).join(u";;"_s);
    const TranscriptDocument *document = mImporter ? mImporter->getDocument() : nullptr;
    // The start folder is that of the current target, else that of the importer's document, else
    // that of the last opened document. If that path is empty too, the folder stays empty.
    if (!mTarget.isEmpty())
        request.startFolder = folderOf(mTarget);
    else if (document && !document->file().isEmpty())
        request.startFolder = folderOf(document->file());
    else
        request.startFolder = folderOf(m_dialogs.mLastOpenedDocFile);
    // A cancelled dialog leaves the current target unchanged. A chosen file only becomes the
    // window's target; the importer gets it on Import.
    const std::optional<QString> chosen = m_runner.runFileDialog(request);
    if (chosen && !chosen->isEmpty())
        setTarget(QFileInfo(*chosen).absoluteFilePath());
}

void ImportWizard::FormatPopup_Change()
{
    updateDataFormat();
}

void ImportWizard::CancelButton_Action()
{
    dismiss(false);
}

void ImportWizard::ImportButton_Action()
{
    dismiss(true);
}

} // namespace Qix
