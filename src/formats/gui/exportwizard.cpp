/*
 * Runs a modal dialog that picks an export format, its options and a target file, then has the
 * format write the transcript. The opener calls setDocument, displayFormat, preflight and runModal
 * in that order, since formats come from the document and the target's extension from the format.
 * Each format shown is cloned into mFormats, and the option pages load from and store into that
 * clone. Apply and Export write clones and target back to the document; Cancel drops whatever was
 * not applied. The typed file name becomes part of mTarget only in updateCurrentFormat.
 */
#include "formats/gui/exportwizard.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "base/logger.h"
#include "base/qixassert.h"
#include "base/result.h"
#include "base/util/boundedfile.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "formats/basetextformat.h"
#include "formats/fieldbasedformat.h"
#include "formats/finalcutproformat.h"
#include "formats/foreigndatacontext.h"
#include "formats/gui/exportfiledefinition.h"
#include "formats/gui/optionsdialogcontrols.h"
#include "formats/plaintextformat.h"
#include "formats/stlformat.h"
#include "formats/subripformat.h"
#include "formats/webvttformat.h"
#include "media/filetype.h"
#include "media/subtitlefiletypes.h"
#include "transcript/transcriptdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
using namespace Qix::OptionsDialogControls;

namespace Qix {

namespace {

// Shared by all wizards for as long as the program runs: a new dialog starts from it, and
// applyCurrentSettings writes it back.
bool s_replaceWithoutAsking = false;

// A template is a few kilobytes; anything near this is no template.
constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;

constexpr int kWidth = 640;
// The height createControls places everything for. displayFormat then fits the window to the page
// shown, so this is seldom the height on screen.
constexpr int kLaidOutHeight = 600;

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text,
                    const QRect &geometry)
{
    return place(new QCheckBox(text, parent), name, geometry);
}

// A plain text editor for format commands and templates. Text wraps at the widget's width, which
// is why the horizontal scroll bar can stay off.
QixTextArea *textArea(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *area = place(new QixTextArea(parent), name, geometry);
    // Pasted text loses its styling, so the field shows just what toPlainText will store.
    area->setAcceptRichText(false);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control as setTabOrder lays it out. Tab characters still get in by
    // loading or pasting a template.
    area->setTabChangesFocus(true);
    return area;
}

// The template file's text, or why it could not be read.
Result<QString> readTemplate(const QString &path)
{
    const QFileInfo info(path);
    // Turns away folders and missing paths first, so that an InvalidInput from the reader below
    // can be put down to size.
    if (!info.isFile())
        return makeError(ErrorCode::InvalidInput, u"\"%1\" is not a file."_s.arg(info.fileName()));
    // A regular file, so what the shared reader refuses as input is its size.
    const Result<QByteArray> bytes = BoundedFile::read(path, kMaxTemplateBytes);
    if (!bytes && bytes.error().code == ErrorCode::InvalidInput)
        return makeError(ErrorCode::InvalidInput,
                         u"\"%1\" is larger than 16 MB."_s.arg(info.fileName()));
    // Other failures, such as a file that cannot be opened, keep the reader's own error; the
    // caller shows its detail.
    if (!bytes)
        return bytes.error();
    // Bytes that are not valid UTF-8 do not fail the load: Qt's decoder puts replacement
    // characters in their place.
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes.value());
    // A byte order mark still at the front would become part of the template text and stand before
    // the XML declaration.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

// The controls must exist before the _Open steps fill them. No format is shown yet: that needs a
// document and is left to displayFormat. CustomizeWindowHint with just the title hint leaves out
// the close button.
ExportWizard::ExportWizard(DialogUtilities &dialogs, DialogRunner &runner, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
    , m_runner(runner)
{
    setObjectName(u"ExportWizard"_s);
    setWindowTitle(u"Export Settings"_s);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kLaidOutHeight);
    setSizeGripEnabled(false);
    createControls();
    FormatPopup_Open();
    BlankLabel_Open();
    ReplaceWithoutAskingCheck_Open();
    Event_Open();
}

ExportWizard::~ExportWizard() = default;

// Builds every control once at fixed coordinates for a 640 x 600 window, then sets edge locks,
// connections and tab order. Pages are built even for formats that may not be shown, so handlers
// can use their controls without null checks.
void ExportWizard::createControls()
{
    // The pages' controls are placed in the page's own coordinates; the page lies at the
    // panel's top left, so the right column starts where the pop-up does.
    m_optionsPanel = place(new QStackedWidget(this), u"OptionsPanel"_s, QRect(20, 66, 600, 400));
    EdgeAnchors::setLocks(m_optionsPanel, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Bottom);
    // A page's index is its meaning: displayFormat selects 0 for plain text, 1 for field-based
    // formats, 2 for the label alone, 3 for STL and 4 for Final Cut Pro. Reordering them here
    // means changing the numbers there.
    QWidget *pages[5];
    for (int i = 0; i < 5; ++i) {
        // Created without a parent; addWidget hands the page to the stacked widget, which then
        // owns it.
        pages[i] = new QWidget;
        pages[i]->setObjectName(u"OptionsPanelPage%1"_s.arg(i));
        m_optionsPanel->addWidget(pages[i]);
    }
    QWidget *plainPage = pages[0];
    QWidget *fieldPage = pages[1];
    QWidget *blankPage = pages[2];
    QWidget *stlPage = pages[3];
    QWidget *fcpPage = pages[4];

    m_exportOutPointsCheck = checkBox(fieldPage, u"ExportOutPointsCheck"_s,
                                      u"Export Out Points"_s, QRect(112, 40, 400, 20));
    m_textHeader = label(plainPage, u"TextHeader"_s, u"Options:"_s, QRect(0, 10, 100, 20));
    m_textRemoveLabel = note(plainPage, u"TextRemoveLabel"_s,
                             u"If checked, timecodes will be stripped out. Only your "
                             u"annotations will be exported."_s,
                             QRect(130, 32, 450, 34));
    m_tabularOutLabel
        = note(fieldPage, u"TabularOutLabel"_s,
               u"If checked, both IN and OUT points will be exported. QixNoterra infers out "
               u"points by checking for timecodes that followed only by white space (e.g. at "
               u"the end of paragraphs)."_s,
               QRect(130, 62, 450, 46));
    m_textRemoveCodesCheck = checkBox(plainPage, u"TextRemoveCodesCheck"_s,
                                      u"Remove Timecodes"_s, QRect(112, 10, 400, 20));
    m_tabularOptionLabel
        = label(fieldPage, u"TabularOptionLabel"_s, u"Options:"_s, QRect(0, 10, 100, 20));
    m_exportSpeakerNamesCheck = checkBox(fieldPage, u"ExportSpeakerNamesCheck"_s,
                                         u"Export Speaker Names"_s, QRect(112, 162, 400, 20));
    m_tabularOutLabel1
        = note(fieldPage, u"TabularOutLabel1"_s,
               u"If checked, speaker names at the start of entries will be exported as a "
               u"separate field. Speaker names are normally separated from the rest of the text "
               u"with \":\", but this may be changed."_s,
               QRect(130, 184, 450, 46));
    m_staticText10 = label(fieldPage, u"StaticText10"_s, u"Speaker Name Delimiter:"_s,
                           QRect(112, 240, 170, 20));
    m_speakerDelimiterField
        = place(new QixTextField(fieldPage), u"SpeakerDelimiterField"_s, QRect(290, 238, 60, 24));
    m_fieldFormatWarning = label(fieldPage, u"FieldFormatWarning"_s,
                                 u"These settings are HTML-specific."_s, QRect(112, 10, 470, 20));
    m_fieldFormatWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textHeader1 = label(stlPage, u"TextHeader1"_s, u"Commands:"_s, QRect(0, 10, 100, 20));
    m_stlVariableField = textArea(stlPage, u"STLVariableField"_s, QRect(112, 10, 300, 160));
    m_textHeader11 = note(stlPage, u"TextHeader11"_s,
                          u"Use this field to define STL formatting commands, e.g. \"$FontName = "
                          u"Arial\", that should appear at the start of the exported file."_s,
                          QRect(422, 10, 170, 120));
    m_textHeader12 = label(fcpPage, u"TextHeader12"_s, u"XML Template:"_s, QRect(0, 10, 100, 20));
    m_fcpTemplateField = textArea(fcpPage, u"FCPTemplateField"_s, QRect(112, 10, 300, 290));
    // Set before the tab stops are measured below, because their width is four spaces in the
    // area's own font.
    m_fcpTemplateField->setFont(smallSystemFont());
    // Templates are indented by tabs, one per level: keep the levels narrow.
    for (QixTextArea *area : {m_stlVariableField, m_fcpTemplateField})
        area->setTabStopDistance(4 * area->fontMetrics().horizontalAdvance(u' '));
    m_textHeader111
        = note(fcpPage, u"TextHeader111"_s,
               u"QixNoterra needs an XML document that can serve as a template for the "
               u"exported subtitles. You can use the default template or load your own template "
               u"file that you export from Final Cut Pro 7.\r\n\r\nIn general, you'll want to "
               u"load your own template. See the QixNoterra User Guide to learn more about how "
               u"to create a template in Final Cut Pro 7."_s,
               QRect(422, 10, 170, 290));
    m_fcpUseDefault = button(fcpPage, u"FCPUseDefault"_s, u"Use Default"_s,
                             QRect(112, 310, 120, 20));
    m_fcpUseDefault->setToolTip(u"Use QixNoterra's default Final Cut Pro 7 template"_s);
    m_fcpLoadXMLFile = button(fcpPage, u"FCPLoadXMLFile"_s, u"Load from File..."_s,
                              QRect(242, 310, 130, 20));
    m_fcpLoadXMLFile->setToolTip(u"Use a custom Final Cut Pro 7 template of your choosing"_s);
    m_blankLabel = label(blankPage, u"BlankLabel"_s, u"Blank spacer"_s, QRect(112, 10, 470, 20));
    m_blankLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_exportDurations = checkBox(fieldPage, u"ExportDurations"_s, u"Export Durations"_s,
                                 QRect(130, 112, 380, 20));
    m_tabularOutLabel2 = note(fieldPage, u"TabularOutLabel2"_s,
                              u"If checked, also export the duration of each IN/OUT pair."_s,
                              QRect(148, 134, 432, 18));

    // The item added next is a placeholder that FormatPopup_Open clears. The change signal is
    // connected further down, so adding it does not call the handler.
    m_formatPopup = place(new QComboBox(this), u"FormatPopup"_s, QRect(132, 20, 240, 24));
    m_formatPopup->addItem(u"HTML"_s);
    m_replaceWithoutAskingCheck
        = checkBox(this, u"ReplaceWithoutAskingCheck"_s, u"Replace Existing File Without Asking"_s,
                   QRect(132, 510, 400, 20));
    m_staticText1 = label(this, u"StaticText1"_s, u"Format:"_s, QRect(20, 20, 100, 20));
    m_staticText3 = label(this, u"StaticText3"_s, u"Target:"_s, QRect(20, 480, 100, 20));
    m_cancelButton = button(this, u"CancelButton"_s, u"Cancel"_s, QRect(430, 560, 90, 20));
    m_cancelButton->setCancelRole(true);
    m_exportButton = button(this, u"ExportButton"_s, u"Export"_s, QRect(530, 560, 90, 20));
    m_exportButton->setDefaultRole(true);
    // The window's target goes in here too; it lies below the bottom edge, out of sight.
    m_targetDefinition = place(new ExportFileDefinition(&m_runner, this), u"TargetDefinition"_s,
                               QRect(20, kLaidOutHeight + 10, 368, 74));
    m_targetDefinition->setFocusPolicy(Qt::NoFocus);
    // Hidden as well as out of view, so Tab cannot land in its name field. setTargetFile keeps it
    // in step with the wizard's own target.
    m_targetDefinition->hide();
    m_separator1 = separator(this, u"Separator1"_s, QRect(0, 53, kWidth, 2));
    m_separator2 = separator(this, u"Separator2"_s, QRect(0, 540, kWidth, 2));
    m_applyButton = button(this, u"ApplyButton"_s, u"Apply"_s, QRect(330, 560, 90, 20));
    m_applyButton->setToolTip(u"Applies your changes so they will be remembered the next time "
                              u"you open this dialog, regardless of whether you actually export "
                              u"anything."_s);
    m_shortFileNameField
        = place(new QixTextField(this), u"ShortFileNameField"_s, QRect(132, 478, 370, 24));
    m_chooseFileButton = button(this, u"ChooseFileButton"_s, u"Choose..."_s,
                                QRect(512, 480, 108, 20));
    m_editAdvancedOptions = button(this, u"EditAdvancedOptions"_s, u"Advanced..."_s,
                                   QRect(20, 560, 100, 20));

    for (KV_PushButton *b : {m_fcpUseDefault, m_fcpLoadXMLFile, m_cancelButton, m_exportButton,
                             m_applyButton, m_editAdvancedOptions})
        b->setVerticalAlign(2);
    m_chooseFileButton->setVerticalAlign(1);

    // Everything under the panel keeps its distance from the bottom edge as the height is
    // fitted to the page.
    for (QWidget *below : std::initializer_list<QWidget *>{
             m_staticText3, m_shortFileNameField, m_chooseFileButton, m_replaceWithoutAskingCheck,
             m_separator2, m_editAdvancedOptions, m_applyButton, m_cancelButton, m_exportButton,
             m_targetDefinition})
        EdgeAnchors::setLocks(below, AnchorEdge::Left | AnchorEdge::Bottom);

    // toggled fires for changes made by code as well as by the user, but not when the value stays
    // the same; manageFieldBasedFormat covers that case with a direct call.
    connect(m_exportOutPointsCheck, &QCheckBox::toggled, this,
            &ExportWizard::ExportOutPointsCheck_Action);
    connect(m_fcpUseDefault, &QPushButton::clicked, this, &ExportWizard::FCPUseDefault_Action);
    connect(m_fcpLoadXMLFile, &QPushButton::clicked, this, &ExportWizard::FCPLoadXMLFile_Action);
    // This signal also fires when displayFormat selects the row itself, so the handler checks
    // fBlockEvents.
    connect(m_formatPopup, &QComboBox::currentIndexChanged, this,
            &ExportWizard::FormatPopup_Change);
    connect(m_cancelButton, &QPushButton::clicked, this, &ExportWizard::CancelButton_Action);
    connect(m_exportButton, &QPushButton::clicked, this, &ExportWizard::ExportButton_Action);
    connect(m_applyButton, &QPushButton::clicked, this, &ExportWizard::ApplyButton_Action);
    // textChanged covers setText too, so setTargetFile must set the folder before it sets the
    // name.
    connect(m_shortFileNameField, &QLineEdit::textChanged, this,
            &ExportWizard::ShortFileNameField_TextChange);
    connect(m_chooseFileButton, &QPushButton::clicked, this,
            &ExportWizard::ChooseFileButton_Action);
    connect(m_editAdvancedOptions, &QPushButton::clicked, this,
            &ExportWizard::EditAdvancedOptions_Action);

    // One chain runs through the controls of all pages. Those on hidden pages are skipped when
    // tabbing, so each page gets a sensible order from format to file name to buttons.
    setTabOrder(m_formatPopup, m_textRemoveCodesCheck);
    setTabOrder(m_textRemoveCodesCheck, m_exportOutPointsCheck);
    setTabOrder(m_exportOutPointsCheck, m_exportDurations);
    setTabOrder(m_exportDurations, m_exportSpeakerNamesCheck);
    setTabOrder(m_exportSpeakerNamesCheck, m_speakerDelimiterField);
    setTabOrder(m_speakerDelimiterField, m_stlVariableField);
    setTabOrder(m_stlVariableField, m_fcpTemplateField);
    setTabOrder(m_fcpTemplateField, m_fcpUseDefault);
    setTabOrder(m_fcpUseDefault, m_fcpLoadXMLFile);
    setTabOrder(m_fcpLoadXMLFile, m_shortFileNameField);
    setTabOrder(m_shortFileNameField, m_chooseFileButton);
    setTabOrder(m_chooseFileButton, m_replaceWithoutAskingCheck);
    setTabOrder(m_replaceWithoutAskingCheck, m_editAdvancedOptions);
    setTabOrder(m_editAdvancedOptions, m_applyButton);
    setTabOrder(m_applyButton, m_exportButton);
    setTabOrder(m_exportButton, m_cancelButton);
}

// --- opening -----------------------------------------------------------------------------------

void ExportWizard::FormatPopup_Open()
{
    // Filling the pop-up must not show a format: no document is bound yet.
    const QSignalBlocker blocker(m_formatPopup);
    m_formatPopup->clear();
    for (const QString &id : ForeignDataFormat::exportMenuList()) {
        // "-" marks a separator in the menu list and gets no row. The id is stored as the item's
        // data, since displayFormat finds the row by id and FormatPopup_Change reads it back.
        if (id != u"-"_s)
            m_formatPopup->addItem(ForeignDataFormat::displayName(id), id);
    }
}

// Removes the layout text "Blank spacer"; displayFormat writes the real line for SubRip and
// WebVTT.
void ExportWizard::BlankLabel_Open()
{
    m_blankLabel->clear();
}

void ExportWizard::ReplaceWithoutAskingCheck_Open()
{
    m_replaceWithoutAskingCheck->setChecked(s_replaceWithoutAsking);
}

void ExportWizard::Event_Open()
{
    // Formats are cloned later, as they are shown. mCurrentFormat points into this map, so
    // clearing it once a format is displayed would leave that pointer dangling.
    mFormats.clear();
    ZYL_Controls::swapButtons(m_exportButton, m_cancelButton);
    // Moves the pop-up from y 20 to y 16. The shift is relative, so a second run would move it
    // again.
    m_formatPopup->move(m_formatPopup->x(), m_formatPopup->y() - 4);
}

bool ExportWizard::replaceWithoutAsking()
{
    return s_replaceWithoutAsking;
}

void ExportWizard::setReplaceWithoutAsking(bool on)
{
    s_replaceWithoutAsking = on;
}

// --- as the opener runs it -----------------------------------------------------------------

void ExportWizard::setDocument(TranscriptDocument &document, const TimeCode &endTime)
{
    // Kept as a pointer, not copied: the document must outlive the dialog's use of it. getFormat
    // needs it set before the first displayFormat.
    mDocument = &document;
    mEndTime = endTime;
    // A document without an export file gives an empty target, which shows the hint text and
    // disables Export.
    setTargetFile(document.exportFile());
}

void ExportWizard::displayFormat(const QString &formatId)
{
    // Held to the end of the function and restored on every return. Without it, setCurrentIndex
    // would call FormatPopup_Change and enter this function again.
    const QScopedValueRollback<bool> blocking(fBlockEvents, true);
    // Must come before mCurrentFormat changes and before a page is loaded: the controls still hold
    // the outgoing format's values, and two field-based formats share the same page.
    updateCurrentFormat();
    ForeignDataFormat *format = getFormat(formatId);
    // An unknown id leaves the previous format and its page in place; its values have already been
    // stored, which does no more than bring its clone up to date.
    if (!format) {
        Logger::warning(u"export"_s, u"No export format \"%1\"."_s.arg(formatId));
        return;
    }
    mCurrentFormat = format;

    // Needed when the opener names the format; when the user picked it, the row is already
    // current. An id missing from the menu still shows its page.
    const int row = m_formatPopup->findData(formatId);
    if (row >= 0)
        m_formatPopup->setCurrentIndex(row);

    // The label page is the starting choice; formats with options select their own page below. In
    // each case the control passed to resizeToFit is the one the window's height is fitted to.
    m_optionsPanel->setCurrentIndex(2);
    if (auto *fields = dynamic_cast<FieldBasedFormat *>(format)) {
        manageFieldBasedFormat(*fields, LoadPage);
        resizeToFit(m_speakerDelimiterField);
        m_optionsPanel->setCurrentIndex(1);
    } else if (auto *plain = dynamic_cast<PlainTextFormat *>(format)) {
        managePlainTextFormat(*plain, LoadPage);
        resizeToFit(m_textRemoveLabel);
        m_optionsPanel->setCurrentIndex(0);
    } else if (dynamic_cast<SubripFormat *>(format)) {
        m_blankLabel->setText(u"Export to SubRip format."_s);
        resizeToFit(m_blankLabel);
    } else if (dynamic_cast<WebVTTFormat *>(format)) {
        m_blankLabel->setText(u"Export to WebVTT format."_s);
        resizeToFit(m_blankLabel);
    } else if (auto *stl = dynamic_cast<STLFormat *>(format)) {
        manageSTLFormat(*stl, LoadPage);
        resizeToFit(m_stlVariableField);
        m_optionsPanel->setCurrentIndex(3);
    } else if (auto *fcp = dynamic_cast<FinalCutProFormat *>(format)) {
        manageFCPFormat(*fcp, LoadPage);
        resizeToFit(m_fcpUseDefault);
        m_optionsPanel->setCurrentIndex(4);
    }

    // Gives the target the new format's extension, using the name that updateCurrentFormat has
    // just taken from the field.
    updateTargetFile();
    // A WebVTT format gets no advanced options even if it is a BaseTextFormat.
    m_editAdvancedOptions->setEnabled(dynamic_cast<BaseTextFormat *>(format)
                                      && !dynamic_cast<WebVTTFormat *>(format));
}

// Runs after displayFormat, because updateTargetFile needs a current format once a target is set.
// Selecting the whole name lets the user type a new one straight away; without a target the field
// is disabled and the focus is left alone.
void ExportWizard::preflight()
{
    updateTargetFile();
    if (!mTarget.isEmpty()) {
        m_shortFileNameField->setFocus();
        m_shortFileNameField->selectAll();
    }
}

void ExportWizard::runModal()
{
    exec();
}

// --- formats and target --------------------------------------------------------------------

ForeignDataFormat *ExportWizard::getFormat(const QString &formatId)
{
    // A format seen before returns the same clone, so options changed earlier in this dialog
    // survive switching to another format and back.
    const auto kept = mFormats.find(formatId);
    if (kept != mFormats.end())
        return kept->second.get();
    QIX_ASSERT(mDocument, return nullptr);
    auto *stored = dynamic_cast<ForeignDataFormat *>(mDocument->getDataFormat(formatId));
    // Covers both an id the document does not know and an object that is not a ForeignDataFormat.
    // Nothing is cached, so a later call asks again.
    if (!stored)
        return nullptr;
    // The map owns the clone, and the pointer returned stays good while the entry exists. Edits go
    // to the clone, so the document is untouched until applyCurrentSettings.
    return mFormats.emplace(formatId, stored->cloneFormat()).first->second.get();
}

// The one place where target, folder, name field, tooltip, hidden control and Export button are
// set together. An empty file resets them all.
void ExportWizard::setTargetFile(const QString &file)
{
    mTarget = file;
    // Set before the name, because setText runs the text handler, which builds the tooltip from
    // this folder.
    m_targetFolder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    if (file.isEmpty()) {
        m_shortFileNameField->setText(u"(click the Choose button to define a file)"_s);
        m_shortFileNameField->setEnabled(false);
    } else {
        m_shortFileNameField->setText(QFileInfo(file).fileName());
        m_shortFileNameField->setEnabled(true);
    }
    // Repeated here for the case where the same file name is chosen in another folder: the text
    // does not change, so its handler does not run.
    m_shortFileNameField->setToolTip(getFileNameHelpTag());
    m_targetDefinition->setFile(file);
    m_exportButton->setEnabled(!file.isEmpty());
}

void ExportWizard::updateTargetFile()
{
    // Comes before the assertion, so a wizard without a target may call this with no format bound.
    if (mTarget.isEmpty())
        return;
    QIX_ASSERT(mCurrentFormat, return);
    static LocalFileSystem disk;
    // The preferred extension starts with a dot, which is dropped here: ".srt" gives "srt", and
    // "talk.txt" is to become "talk.srt".
    const QString extension = mCurrentFormat->getPreferredExtension().mid(1);
    const Result<FileItem> renamed
        = FileUtilities::changeExtension(FileItem(disk, mTarget), extension);
    // If the new name cannot be formed, the target stays as it was.
    if (renamed)
        setTargetFile(renamed->nativePath());
}

// Takes what the user has entered into the working state: page controls into the current clone,
// typed name into mTarget. Callers run it before switching format and before saving. With no
// format shown yet there is nothing to take.
void ExportWizard::updateCurrentFormat()
{
    if (!mCurrentFormat)
        return;
    manageCurrentFormat(StorePage);
    // The name is taken as typed; only a name that can name a file of the folder is a target.
    if (!m_targetFolder.isEmpty()) {
        const QString name = m_shortFileNameField->text();
        mTarget = FileUtilities::isEntryName(name) ? QDir(m_targetFolder).absoluteFilePath(name)
                                                   : QString();
    }
}

QString ExportWizard::getFileNameHelpTag() const
{
    if (m_targetFolder.isEmpty())
        return u"Choose a file to export to."_s;
    return u"Export to '"_s + m_shortFileNameField->text() + u"' in "_s
           + QDir::toNativeSeparators(m_targetFolder);
}

// Writes back every format shown in this dialog, not just the current one, along with the target
// and the overwrite choice. The current page has to be stored first, or its latest edits would be
// missing from the clones.
void ExportWizard::applyCurrentSettings()
{
    updateCurrentFormat();
    QIX_ASSERT(mDocument, return);
    for (const auto &[id, format] : mFormats)
        mDocument->setDataFormat(*format);
    // May be empty, when no file was chosen or the typed name cannot name one.
    mDocument->setExportFile(mTarget);
    s_replaceWithoutAsking = m_replaceWithoutAskingCheck->isChecked();
}

// Returns true only when the format reports no error. On false the user has seen a message or
// declined to overwrite, and dismiss keeps the dialog open. Expects applyCurrentSettings to have
// run, so that mTarget matches the typed name.
bool ExportWizard::doExport()
{
    // Reached although Export is disabled without a file: the typed name may have turned out
    // unusable after the button was enabled.
    if (mTarget.isEmpty()) {
        m_dialogs.dlgDisplayMessage(u"Please select a target file to export to."_s, QString(),
                                    u"Select a File"_s);
        return false;
    }
    QIX_ASSERT(mDocument && mCurrentFormat, return false);
    // The user is asked only if the file exists and the box is not ticked. The box itself is read
    // here, not the shared setting.
    if (QFileInfo::exists(mTarget) && !m_replaceWithoutAskingCheck->isChecked()
        && !m_dialogs.dlgConfirmOverwrite(mTarget))
        return false;
    // The existing file is not deleted first: the format writes beside it and swaps the new
    // file in only once it is whole, so a failed export leaves the old one as it was.
    mCurrentFormat->setExportFIle(mTarget);
    mCurrentFormat->exportTranscript(*mDocument, mEndTime);
    // exportTranscript's outcome is read from the format's own error state, which also supplies
    // the message and its explanation.
    if (!mCurrentFormat->isError())
        return true;
    m_dialogs.dlgDisplayMessage(u"Export Error: "_s + mCurrentFormat->getErrorMessage(),
                                mCurrentFormat->getErrorExplanation(), u"Export Error"_s);
    return false;
}

// Settings are saved before the export is tried, so they stay in the document even if it fails. A
// failed export returns without closing, and the user can change the target or try again.
void ExportWizard::dismiss(bool exportNow)
{
    if (exportNow) {
        applyCurrentSettings();
        if (!doExport())
            return;
        m_successfulExport = true;
    }
    // Calls done and not reject, because reject is overridden to come back here and would recurse.
    done(exportNow ? QDialog::Accepted : QDialog::Rejected);
}

// Qt calls this for Escape and for a close request; both take the same way out as the Cancel
// button.
void ExportWizard::reject()
{
    CancelButton_Action();
}

// --- option pages ------------------------------------------------------------------------------

void ExportWizard::manageCurrentFormat(int mode)
{
    // The casts follow the same order as in displayFormat, so values are stored from the page they
    // were loaded into. With no current format every cast yields null and nothing happens, as for
    // formats without options.
    ForeignDataFormat *format = mCurrentFormat;
    if (auto *fields = dynamic_cast<FieldBasedFormat *>(format))
        manageFieldBasedFormat(*fields, mode);
    else if (auto *plain = dynamic_cast<PlainTextFormat *>(format))
        managePlainTextFormat(*plain, mode);
    else if (auto *stl = dynamic_cast<STLFormat *>(format))
        manageSTLFormat(*stl, mode);
    else if (auto *fcp = dynamic_cast<FinalCutProFormat *>(format))
        manageFCPFormat(*fcp, mode);
}

void ExportWizard::managePlainTextFormat(PlainTextFormat &format, int mode)
{
    if (mode == LoadPage)
        m_textRemoveCodesCheck->setChecked(format.getStripTimeCodes());
    else if (mode == StorePage)
        format.setStripTimeCodes(m_textRemoveCodesCheck->isChecked());
}

// LoadPage fills the controls from the format and StorePage does the reverse; any other mode does
// nothing. The plain text, STL and Final Cut Pro functions work the same way.
void ExportWizard::manageFieldBasedFormat(FieldBasedFormat &format, int mode)
{
    if (mode == LoadPage) {
        // Several formats share this page, so the line names the one whose options are being
        // edited.
        m_fieldFormatWarning->setText(u"These settings are specific to "_s
                                      + ForeignDataFormat::displayName(format.id()));
        m_exportOutPointsCheck->setChecked(format.getOutField());
        // The durations box follows the out-points box also when its value does not change.
        ExportOutPointsCheck_Action();
        m_exportSpeakerNamesCheck->setChecked(format.getSpeakerField());
        m_speakerDelimiterField->setText(format.getSpeakerDelimiter());
        m_exportDurations->setChecked(format.getDurationField());
    } else if (mode == StorePage) {
        format.setOutField(m_exportOutPointsCheck->isChecked());
        format.setSpeakerField(m_exportSpeakerNamesCheck->isChecked());
        format.setSpeakerDelimiter(m_speakerDelimiterField->text());
        format.setDurationField(m_exportDurations->isChecked());
    }
}

void ExportWizard::manageSTLFormat(STLFormat &format, int mode)
{
    if (mode == LoadPage)
        m_stlVariableField->setPlainText(format.getVariables());
    else if (mode == StorePage)
        format.setVariables(m_stlVariableField->toPlainText());
}

void ExportWizard::manageFCPFormat(FinalCutProFormat &format, int mode)
{
    if (mode == LoadPage)
        m_fcpTemplateField->setPlainText(format.getTemplate());
    else if (mode == StorePage)
        format.setTemplate(m_fcpTemplateField->toPlainText());
}

// Grows or shrinks the window so that the panel ends 32 pixels below the given control. For the
// speaker delimiter field on a fresh window: bottom at 66 + 238 + 24 = 328, wanted panel bottom
// 360, present one 466, so the change is -106 and the height goes from 600 to 494.
void ExportWizard::resizeToFit(const QWidget *control)
{
    QIX_ASSERT(control, return);
    // Mapped to window coordinates, since the control's own position is relative to its page. This
    // works before the page is made current, as displayFormat relies on.
    const int controlBottom = control->mapTo(this, QPoint(0, 0)).y() + control->height();
    const int panelBottom = m_optionsPanel->y() + m_optionsPanel->height();
    const int change = controlBottom + 32 - panelBottom;
    if (change == 0)
        return;
    setFixedSize(width(), height() + change);
    // Moves the bottom-locked controls and resizes the panel at once. The next call measures from
    // the panel's new bottom, so it must not be left for later.
    EdgeAnchors::applyParentResize(this);
}

// --- control handlers ----------------------------------------------------------------------

void ExportWizard::FormatPopup_Change()
{
    if (fBlockEvents)
        return;
    displayFormat(m_formatPopup->currentData().toString());
}

// Runs on each keystroke and refreshes the tooltip alone; mTarget follows in updateCurrentFormat.
void ExportWizard::ShortFileNameField_TextChange()
{
    m_shortFileNameField->setToolTip(getFileNameHelpTag());
}

void ExportWizard::ChooseFileButton_Action()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Select an Export Destination"_s;
    request.actionCaption = u"Export"_s;
    request.parent = this;
    // Before a format is shown, the plain text type and "export.txt" stand in.
    const FileType *type = mCurrentFormat ? mCurrentFormat->getFileType()
                                          : SubtitleFileTypes::TextFile();
    request.filter = ForeignDataContext::dialogFilter(type);
    request.suggestedName = mCurrentFormat
                                ? u"export"_s + mCurrentFormat->getPreferredExtension()
                                : u"export.txt"_s;
    // An existing target's name replaces the generic suggestion, for example "talk.srt" instead of
    // "export.srt".
    if (!mTarget.isEmpty())
        request.suggestedName = QFileInfo(mTarget).fileName();
    // Starts in the target's folder, else the document's, else that of the last saved document;
    // with none of them the request names no folder. The target folder is tested by itself because
    // it can outlast an unusable file name.
    if (!m_targetFolder.isEmpty())
        request.startFolder = m_targetFolder;
    else if (mDocument && !mDocument->file().isEmpty())
        request.startFolder = QFileInfo(mDocument->file()).absolutePath();
    else if (!m_dialogs.mLastSavedDocFile.isEmpty())
        request.startFolder = QFileInfo(m_dialogs.mLastSavedDocFile).absolutePath();
    const std::optional<QString> chosen = m_runner.runFileDialog(request);
    // A cancelled dialog leaves the target as it was.
    if (chosen && !chosen->isEmpty())
        setTargetFile(QFileInfo(*chosen).absoluteFilePath());
}

// Leaves the dialog open. What is applied here is in the document already, so a later Cancel does
// not take it back.
void ExportWizard::ApplyButton_Action()
{
    applyCurrentSettings();
}

void ExportWizard::ExportButton_Action()
{
    dismiss(true);
}

void ExportWizard::CancelButton_Action()
{
    dismiss(false);
}

void ExportWizard::ExportOutPointsCheck_Action()
{
    // Durations need an out point, so the box is greyed without one. Its tick is kept and still
    // stored.
    m_exportDurations->setEnabled(m_exportOutPointsCheck->isChecked());
}

void ExportWizard::FCPUseDefault_Action()
{
    // Replaces just the text in the field; the clone gets it at the next StorePage, and Cancel
    // before that discards it.
    m_fcpTemplateField->setPlainText(FinalCutProFormat::defaultTemplate());
}

void ExportWizard::FCPLoadXMLFile_Action()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = ForeignDataContext::dialogFilter(SubtitleFileTypes::XMLFile());
    request.parent = this;
    const std::optional<QString> chosen = m_runner.runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Read in full before the field is touched, so a failed load leaves the present template as it
    // was.
    const Result<QString> text = readTemplate(*chosen);
    if (!text) {
        m_dialogs.dlgDisplayMessage(u"The template file could not be read."_s,
                                    text.error().detail, u"Load Template"_s);
        return;
    }
    m_fcpTemplateField->setPlainText(*text);
}

void ExportWizard::EditAdvancedOptions_Action()
{
    // Hands over the working clone itself, not the document's format, so changes made there reach
    // the document through applyCurrentSettings. The cast also covers the case of no current
    // format.
    if (auto *text = dynamic_cast<BaseTextFormat *>(mCurrentFormat))
        m_dialogs.dlgExportAdvancedEncoding(*text);
}

} // namespace Qix
