/*
 * Asks which model, language and translation setting a transcription job should use, in a modal
 * dialog whose choices live on in one static record. The constructor builds the controls and fills
 * them from that record; setJob then lays the job's own settings over them. Every way out passes
 * through dismiss, which updates the record and, for Transcribe alone, writes the choices into the
 * job. configureJob runs this whole sequence and reports the answer.
 */
#include "transcription/gui/whispersettingsdialog.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "transcription/modelmanager.h"
#include "transcription/whisperjob.h"
#include "transcription/whispermodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Shared by every instance of the dialog and kept without a lock, so it belongs to the main
// thread. dismiss writes the three choices, and the advanced options box writes showOptions at
// once.
WhisperSettingsDialog::Remembered s_remembered;

// Item data of the Auto-detect row. It has to equal the initial defaultLanguageCode in Remembered
// and must not occur as a code in the language table.
const QString s_autoCode = u"auto"_s;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place,
                  AnchorEdges anchors = AnchorEdge::Left | AnchorEdge::Top)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    ZYL_Controls::setText(label, text);
    label->setGeometry(place);
    EdgeAnchors::setLocks(label, anchors);
    return label;
}

QComboBox *makePopup(QWidget *parent, const QString &name, const QRect &place)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(name);
    popup->setGeometry(place);
    EdgeAnchors::setLocks(popup, AnchorEdge::Left | AnchorEdge::Top);
    return popup;
}

QCheckBox *makeCheck(QWidget *parent, const QString &name, const QString &caption,
                     const QRect &place)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setGeometry(place);
    EdgeAnchors::setLocks(check, AnchorEdge::Left | AnchorEdge::Top);
    return check;
}

KV_PushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                          const QRect &place, AnchorEdges anchors)
{
    auto *button = new KV_PushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so the focused one would take over the Enter
    // key. With that off, Enter is left to the dialog's default button.
    button->setAutoDefault(false);
    button->setGeometry(place);
    EdgeAnchors::setLocks(button, anchors);
    return button;
}

} // namespace

// The text has static storage, so callers may keep the pointer and must not free it. It must stay
// valid JSON: if parsing failed, populateLanguageMenu would get an empty array and offer
// Auto-detect only. That row is added there and is not part of this table.
const char *WhisperSettingsDialog::languageTable()
{
    return R"([
{"name":"Afrikaans","code":"af"},{"name":"Arabic","code":"ar"},{"name":"Armenian","code":"hy"},
{"name":"Azerbaijani","code":"az"},{"name":"Belarusian","code":"be"},{"name":"Bosnian","code":"bs"},
{"name":"Bulgarian","code":"bg"},{"name":"Catalan","code":"ca"},{"name":"Chinese","code":"zh"},
{"name":"Croatian","code":"hr"},{"name":"Czech","code":"cs"},{"name":"Danish","code":"da"},
{"name":"Dutch","code":"nl"},{"name":"English","code":"en"},{"name":"Estonian","code":"et"},
{"name":"Finnish","code":"fi"},{"name":"French","code":"fr"},{"name":"Galician","code":"gl"},
{"name":"German","code":"de"},{"name":"Greek","code":"el"},{"name":"Hebrew","code":"he"},
{"name":"Hindi","code":"hi"},{"name":"Hungarian","code":"hu"},{"name":"Icelandic","code":"is"},
{"name":"Indonesian","code":"id"},{"name":"Italian","code":"it"},{"name":"Japanese","code":"ja"},
{"name":"Kannada","code":"kn"},{"name":"Kazakh","code":"kk"},{"name":"Korean","code":"ko"},
{"name":"Latvian","code":"lv"},{"name":"Lithuanian","code":"lt"},{"name":"Macedonian","code":"mk"},
{"name":"Malay","code":"ms"},{"name":"Marathi","code":"mr"},{"name":"Maori","code":"mi"},
{"name":"Nepali","code":"ne"},{"name":"Norwegian","code":"no"},{"name":"Persian","code":"fa"},
{"name":"Polish","code":"pl"},{"name":"Portuguese","code":"pt"},{"name":"Romanian","code":"ro"},
{"name":"Russian","code":"ru"},{"name":"Serbian","code":"sr"},{"name":"Slovak","code":"sk"},
{"name":"Slovenian","code":"sl"},{"name":"Spanish","code":"es"},{"name":"Swahili","code":"sw"},
{"name":"Swedish","code":"sv"},{"name":"Tagalog","code":"tl"},{"name":"Tamil","code":"ta"},
{"name":"Thai","code":"th"},{"name":"Turkish","code":"tr"},{"name":"Ukrainian","code":"uk"},
{"name":"Urdu","code":"ur"},{"name":"Vietnamese","code":"vi"},{"name":"Welsh","code":"cy"}
])";
}

// This refers to the live record, not a snapshot: a later dismiss or reset shows through it. Copy
// the value to compare before and after.
const WhisperSettingsDialog::Remembered &WhisperSettingsDialog::remembered()
{
    return s_remembered;
}

void WhisperSettingsDialog::resetRemembered()
{
    s_remembered = Remembered();
}

bool WhisperSettingsDialog::configureJob(WhisperJob &job, const WhisperSettingsContext &context)
{
    // A missing catalogue and an empty one end the same way, before any dialog is built, so the
    // job and the remembered choices stay as they were.
    if (!context.models || !context.models->hasAvailableModels()) {
        const QString message = u"Please download at least one model file to enable transcription."_s;
        if (context.dialogs) {
            MessageRequest request;
            request.message = message;
            request.parent = context.parent;
            context.dialogs->runMessage(request);
        } else {
            Logger::warning(u"whisper"_s, message);
        }
        return false;
    }
    WhisperSettingsDialog dialog(context);
    // This must follow construction, which selects the remembered values; in the other order they
    // would replace the job's own settings.
    dialog.setJob(job);
    ZYL_Controls::centerOnScreen(&dialog);
    dialog.exec();
    // The answer comes from the flag that dismiss sets, not from the result of exec. It starts
    // false, so only the Transcribe button can make this true.
    return dialog.transcribeSelected();
}

WhisperSettingsDialog::WhisperSettingsDialog(const WhisperSettingsContext &context)
    : QDialog(context.parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_context(context)
{
    setWindowTitle(u"Transcribe File"_s);
    setModal(true);
    // The control positions in createControls are laid out for this full height, so it has to be
    // in force before they are created. Event_Open shrinks the window afterwards if the options
    // are hidden.
    setFixedSize(DialogWidth, HeightWithOptions);
    setSizeGripEnabled(false);
    createControls();
    Event_Open();
}

WhisperSettingsDialog::~WhisperSettingsDialog() = default;

// Creates each control as a child of the dialog, which therefore deletes it. No values are loaded
// here; that is left to Event_Open, which relies on all these pointers being set.
void WhisperSettingsDialog::createControls()
{
    const AnchorEdges leftTop = AnchorEdge::Left | AnchorEdge::Top;
    mAdvancedOptionsCheck = makeCheck(this, u"AdvancedOptionsCheck"_s, u"Show Advanced Options"_s,
                                      QRect(20, 116, 201, 20));
    // The clicked signal comes from the user alone, so restoring the box with setChecked in
    // Event_Open does not run this handler.
    connect(mAdvancedOptionsCheck, &QCheckBox::clicked, this,
            &WhisperSettingsDialog::AdvancedOptionsCheck_Action);

    // Escape belongs to Cancel alone: Manage Models also leaves the dialog, but opens a window.
    mCancelButton = makeButton(this, u"CancelButton"_s, u"Cancel"_s, QRect(268, 232, 80, 20),
                               AnchorEdge::Right | AnchorEdge::Bottom);
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, &WhisperSettingsDialog::CancelButton_Action);

    mLabel1 = makeLabel(this, u"Label1"_s, u"Using Model:"_s, QRect(20, 52, 120, 20));
    mLabel4 = makeLabel(this, u"Label4"_s, u"Transcribe:"_s, QRect(20, 20, 120, 20));
    mLanguageLabel
        = makeLabel(this, u"LanguageLabel"_s, u"Source Language:"_s, QRect(20, 148, 120, 20));
    mLanguagePopup = makePopup(this, u"LanguagePopup"_s, QRect(152, 150, 264, 20));
    // As laid out the name runs past the window's right edge; a long one is cut off there.
    mMediaName = makeLabel(this, u"MediaName"_s, QString(), QRect(152, 20, 440, 20),
                           leftTop | AnchorEdge::Right);
    mMediaName->setWordWrap(false);
    mModelPopup = makePopup(this, u"ModelPopup"_s, QRect(152, 54, 264, 20));

    mOKButton = makeButton(this, u"OKButton"_s, u"Transcribe"_s, QRect(360, 232, 100, 20),
                           AnchorEdge::Right | AnchorEdge::Bottom);
    mOKButton->setDefaultRole(true);
    connect(mOKButton, &QPushButton::clicked, this, &WhisperSettingsDialog::OKButton_Action);

    mTranslateCheck = makeCheck(this, u"TranslateCheck"_s,
                                u"Translate Source Language to English"_s, QRect(152, 180, 264, 20));

    mLabel5 = makeLabel(this, u"Label5"_s, u"To add or remove models, click Manage Models."_s,
                        QRect(152, 84, 308, 20));
    // Changing a copy of the label's own palette keeps its other colours as they are.
    QPalette grey = mLabel5->palette();
    grey.setColor(QPalette::WindowText, QColor(145, 145, 145));
    mLabel5->setPalette(grey);

    mManageModelsButton = makeButton(this, u"ManageModelsButton"_s, u"Manage Models"_s,
                                     QRect(20, 232, 138, 20), AnchorEdge::Left | AnchorEdge::Bottom);
    connect(mManageModelsButton, &QPushButton::clicked, this,
            &WhisperSettingsDialog::ManageModelsButton_Action);

    // Qt's default tab order is the order of creation, which differs here. Each call continues
    // from the control placed by the one before, so the calls must stay in this sequence.
    setTabOrder(mModelPopup, mAdvancedOptionsCheck);
    setTabOrder(mAdvancedOptionsCheck, mLanguagePopup);
    setTabOrder(mLanguagePopup, mTranslateCheck);
    setTabOrder(mTranslateCheck, mManageModelsButton);
    setTabOrder(mManageModelsButton, mOKButton);
    setTabOrder(mOKButton, mCancelButton);
    mModelPopup->setFocus();
}

void WhisperSettingsDialog::Event_Open()
{
    // Set before populateModelMenu reads it. The guarded pointer becomes null if the catalogue is
    // destroyed while the dialog exists.
    m_manager = m_context.models;
    populateLanguageMenu();
    populateModelMenu();
    for (KV_PushButton *button : {mManageModelsButton, mCancelButton, mOKButton})
        ZYL_Controls::adjustButtonHeight(button, ZYL_Controls::Alignments::Bottom);
    ZYL_Controls::swapButtons(mOKButton, mCancelButton);
    ZYL_Controls::adjustPopupMenuVerticalAlignment(mModelPopup);
    ZYL_Controls::adjustPopupMenuVerticalAlignment(mLanguagePopup);
    mAdvancedOptionsCheck->setChecked(s_remembered.showOptions);
    mTranslateCheck->setChecked(s_remembered.defaultTranslateToEnglish);
    // Needed because setChecked above sends no clicked signal; without this call the controls and
    // height would not follow the restored box.
    toggleAdvancedOptions();
}

void WhisperSettingsDialog::populateLanguageMenu()
{
    const QJsonArray table = QJsonDocument::fromJson(languageTable()).array();
    mLanguagePopup->clear();
    mLanguagePopup->addItem(u"Auto-detect"_s, s_autoCode);
    // Row 0, Auto-detect, stays selected when the remembered code is "auto" or matches no entry.
    int selected = 0;
    for (const QJsonValue &entry : table) {
        const QString code = entry[u"code"_s].toString();
        mLanguagePopup->addItem(entry[u"name"_s].toString(), code);
        // The row was just appended, so its index is the count less one. For "en", the 14th table
        // entry, the count is 15 with Auto-detect and row 14 is selected.
        if (code.compare(s_remembered.defaultLanguageCode, Qt::CaseInsensitive) == 0)
            selected = mLanguagePopup->count() - 1;
    }
    mLanguagePopup->setCurrentIndex(selected);
}

// Shows each model's label and keeps its file name as item data, which is what setJob compares and
// dismiss stores. Clearing first allows repeated calls. Without a catalogue the menu stays empty;
// a remembered file that is no longer available falls back to the first row.
void WhisperSettingsDialog::populateModelMenu()
{
    mModelPopup->clear();
    if (!m_manager)
        return;
    int selected = 0;
    for (const std::shared_ptr<WhisperModel> &model : m_manager->getAvailableModels()) {
        mModelPopup->addItem(model->label, model->filename);
        if (model->filename.compare(s_remembered.defaultModelFilename, Qt::CaseInsensitive) == 0)
            selected = mModelPopup->count() - 1;
    }
    mModelPopup->setCurrentIndex(selected);
}

void WhisperSettingsDialog::setJob(WhisperJob &job)
{
    // Only the address is kept, so the job must live until the dialog has been dismissed.
    m_job = &job;
    const QString name = job.name();
    setWindowTitle(u"Transcribe "_s + name);
    ZYL_Controls::setText(mMediaName, name);
    const QString model = job.modelFilename();
    for (int row = 0; row < mModelPopup->count(); ++row) {
        // File names match regardless of case and the first match wins. Without a match the row
        // chosen by populateModelMenu stays, so the remembered model serves as the fallback.
        if (mModelPopup->itemData(row).toString().compare(model, Qt::CaseInsensitive) == 0) {
            mModelPopup->setCurrentIndex(row);
            break;
        }
    }
    const QString language = job.language();
    for (int row = 0; row < mLanguagePopup->count(); ++row) {
        // An empty or unlisted language matches no row and leaves the remembered one selected.
        if (mLanguagePopup->itemData(row).toString().compare(language, Qt::CaseInsensitive) == 0) {
            mLanguagePopup->setCurrentIndex(row);
            break;
        }
    }
    // Unlike the two menus, this box has no unmatched case: the job's value replaces the
    // remembered one.
    mTranslateCheck->setChecked(job.translateToEnglish());
}

void WhisperSettingsDialog::dismiss(bool transcribe)
{
    hide();
    m_transcribeSelected = transcribe;
    const QString language = mLanguagePopup->currentData().toString();
    const QString model = mModelPopup->currentData().toString();
    const bool translate = mTranslateCheck->isChecked();
    // The choices are remembered on Cancel and Manage Models too; only the job is left untouched
    // then.
    s_remembered.defaultLanguageCode = language;
    s_remembered.defaultModelFilename = model;
    s_remembered.defaultTranslateToEnglish = translate;
    // A dialog that never received a job can still be dismissed with Transcribe; it then just
    // records the answer and the choices.
    if (transcribe && m_job) {
        m_job->setModelFilename(model);
        m_job->setLanguage(language);
        m_job->setTranslateToEnglish(translate);
    }
    // QDialog's done does not call reject, so the reject override, which leads here, cannot loop.
    done(transcribe ? QDialog::Accepted : QDialog::Rejected);
}

void WhisperSettingsDialog::toggleAdvancedOptions()
{
    // The remembered flag decides, not the check box, so a caller must update the flag first.
    const bool show = s_remembered.showOptions;
    // The casts give the list one element type, which the compiler could not deduce from three
    // different pointer types.
    for (QWidget *advanced : {static_cast<QWidget *>(mLanguageLabel),
                              static_cast<QWidget *>(mLanguagePopup),
                              static_cast<QWidget *>(mTranslateCheck)})
        advanced->setVisible(show);
    // Hiding the options takes 272 - 196 = 76 pixels off the height. A bottom-anchored button laid
    // out at y 232 thus belongs at y 156, still 20 pixels above the lower edge.
    setFixedSize(DialogWidth, show ? HeightWithOptions : HeightWithoutOptions);
    // The bottom-anchored buttons follow at once, also while the dialog is still hidden.
    EdgeAnchors::applyParentResize(this);
}

void WhisperSettingsDialog::AdvancedOptionsCheck_Action()
{
    s_remembered.showOptions = mAdvancedOptionsCheck->isChecked();
    toggleAdvancedOptions();
}

void WhisperSettingsDialog::OKButton_Action()
{
    dismiss(true);
}

void WhisperSettingsDialog::CancelButton_Action()
{
    dismiss(false);
}

void WhisperSettingsDialog::ManageModelsButton_Action()
{
    // Hiding this modal dialog first keeps it from blocking the window opened next. The job is
    // unchanged and configureJob returns false, so transcription has to be requested again.
    dismiss(false);
    // Calling an empty std::function would throw, so without a callback the button just dismisses
    // the dialog.
    if (m_context.showModelsWindow)
        m_context.showModelsWindow();
}

// The base version would close the dialog without going through dismiss, and the current choices
// would not be remembered.
void WhisperSettingsDialog::reject()
{
    CancelButton_Action();
}

} // namespace Qix
