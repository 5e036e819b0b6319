#pragma once

#include "base/gui/dialogfactory.h"
#include "timecode/timecode.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QStackedWidget;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class DialogUtilities;
class ExportFileDefinition;
class FieldBasedFormat;
class FinalCutProFormat;
class ForeignDataFormat;
class KV_PushButton;
class PlainTextFormat;
class QixTextArea;
class QixTextField;
class STLFormat;
class TranscriptDocument;

/// "Export Settings": exports one document in one of the built-in export formats. The user
/// picks the format, edits its options on the page that belongs to it, names the target file,
/// and exports, only applies, or cancels. The wizard edits copies of the document's formats
/// and hands copies back on Apply and Export; Cancel drops what was not applied. An export
/// never deletes an existing target first: the format replaces it only once the new file is
/// whole. Fixed 640 wide (the height follows the page shown), no close box; Return exports,
/// Escape cancels. Main thread only.
class ExportWizard : public QDialog, public ExportWizardDialog
{
    Q_OBJECT

public:
    /// The modes of the option pages' manage functions.
    static constexpr int LoadPage = 1;
    static constexpr int StorePage = 2;

    /// dialogs: messages, the replace question and the encoding options; runner: the save
    /// and open dialogs. Neither is owned; both must outlive the wizard.
    ExportWizard(DialogUtilities &dialogs, DialogRunner &runner, QWidget *parent = nullptr);
    ~ExportWizard() override;

    // --- as the opener runs it ----------------------------------------------------------
    /// Binds the document (held until the wizard is gone) and takes its export file as target.
    void setDocument(TranscriptDocument &document, const TimeCode &endTime) override;
    /// Stores the page being left into its format, then shows the format of that id with its
    /// page, its extension on the target and "Advanced..." as it allows. An id without a
    /// format changes nothing.
    void displayFormat(const QString &formatId) override;
    /// Gives the target the format's extension and the name field the focus, all selected.
    void preflight() override;
    bool successfulExport() const override { return m_successfulExport; }
    /// Runs the window application-modally until it hides itself.
    void runModal() override;

    // --- formats and target ---------------------------------------------------------------
    /// The wizard's working copy of the format, made from the document's on first use; none
    /// for an id the document has no format of.
    ForeignDataFormat *getFormat(const QString &formatId);
    /// The working copy whose page is shown; none before the first displayFormat.
    ForeignDataFormat *currentFormat() const { return mCurrentFormat; }
    /// The file an export writes (absolute path); empty for none, or while the typed name
    /// names no file of the target's folder.
    QString target() const { return mTarget; }
    /// Makes the file (absolute path; empty for none) the target and shows it.
    void setTargetFile(const QString &file);
    /// Gives the target the current format's preferred extension.
    void updateTargetFile();
    /// Stores the shown page into the current format and takes the typed target name, as typed.
    void updateCurrentFormat();
    QString getFileNameHelpTag() const;
    /// Stores every working copy and the target into the document, and the replace check box
    /// into the run's setting.
    void applyCurrentSettings();
    /// Exports the current format to the target; false, with its message shown, when there
    /// is no target, the replacement is declined or the format reports an error.
    bool doExport();
    /// Hides the window; with true only after the settings were applied and an export
    /// succeeded (a failed export keeps it open).
    void dismiss(bool exportNow);

    // --- option pages -----------------------------------------------------------------------
    void managePlainTextFormat(PlainTextFormat &format, int mode);
    void manageFieldBasedFormat(FieldBasedFormat &format, int mode);
    void manageSTLFormat(STLFormat &format, int mode);
    void manageFCPFormat(FinalCutProFormat &format, int mode);
    /// Fits the window's height so that the page ends 32 pixels below the control.
    void resizeToFit(const QWidget *control);

    /// "Replace Existing File Without Asking" as last applied in this run (false at start).
    static bool replaceWithoutAsking();
    static void setReplaceWithoutAsking(bool on);

    // --- control handlers -----------------------------------------------------------------
    void FormatPopup_Change();
    void ShortFileNameField_TextChange();
    void ChooseFileButton_Action();
    void ApplyButton_Action();
    void ExportButton_Action();
    void CancelButton_Action();
    void ExportOutPointsCheck_Action();
    void FCPUseDefault_Action();
    /// Reads a template file into the field; a file that cannot be read says why and leaves
    /// the field as it was.
    void FCPLoadXMLFile_Action();
    void EditAdvancedOptions_Action();

    // --- controls -----------------------------------------------------------------------------
    QStackedWidget *optionsPanel() const { return m_optionsPanel; }
    QComboBox *formatPopup() const { return m_formatPopup; }
    QCheckBox *textRemoveCodesCheck() const { return m_textRemoveCodesCheck; }
    QLabel *textRemoveLabel() const { return m_textRemoveLabel; }
    QLabel *fieldFormatWarning() const { return m_fieldFormatWarning; }
    QCheckBox *exportOutPointsCheck() const { return m_exportOutPointsCheck; }
    QCheckBox *exportDurations() const { return m_exportDurations; }
    QCheckBox *exportSpeakerNamesCheck() const { return m_exportSpeakerNamesCheck; }
    QixTextField *speakerDelimiterField() const { return m_speakerDelimiterField; }
    QLabel *blankLabel() const { return m_blankLabel; }
    QixTextArea *stlVariableField() const { return m_stlVariableField; }
    QixTextArea *fcpTemplateField() const { return m_fcpTemplateField; }
    KV_PushButton *fcpUseDefault() const { return m_fcpUseDefault; }
    KV_PushButton *fcpLoadXMLFile() const { return m_fcpLoadXMLFile; }
    QCheckBox *replaceWithoutAskingCheck() const { return m_replaceWithoutAskingCheck; }
    QixTextField *shortFileNameField() const { return m_shortFileNameField; }
    KV_PushButton *chooseFileButton() const { return m_chooseFileButton; }
    KV_PushButton *editAdvancedOptions() const { return m_editAdvancedOptions; }
    KV_PushButton *applyButton() const { return m_applyButton; }
    KV_PushButton *cancelButton() const { return m_cancelButton; }
    KV_PushButton *exportButton() const { return m_exportButton; }
    ExportFileDefinition *targetDefinition() const { return m_targetDefinition; }

    /// Escape and the window manager's close count as Cancel.
    void reject() override;

private:
    void createControls();
    void FormatPopup_Open();
    void BlankLabel_Open();
    void ReplaceWithoutAskingCheck_Open();
    void Event_Open();
    /// Stores (StorePage) or loads (LoadPage) the current format's page, by its class.
    void manageCurrentFormat(int mode);

    DialogUtilities &m_dialogs;
    DialogRunner &m_runner;
    TranscriptDocument *mDocument = nullptr;
    TimeCode mEndTime;
    std::map<QString, std::unique_ptr<ForeignDataFormat>> mFormats;
    ForeignDataFormat *mCurrentFormat = nullptr;
    QString mTarget;
    /// The folder of the last target given, kept while the typed name names no file.
    QString m_targetFolder;
    bool fBlockEvents = false;
    bool m_successfulExport = false;

    QStackedWidget *m_optionsPanel = nullptr;
    QCheckBox *m_exportOutPointsCheck = nullptr;
    QLabel *m_textHeader = nullptr;
    QLabel *m_textRemoveLabel = nullptr;
    QLabel *m_tabularOutLabel = nullptr;
    QCheckBox *m_textRemoveCodesCheck = nullptr;
    QLabel *m_tabularOptionLabel = nullptr;
    QCheckBox *m_exportSpeakerNamesCheck = nullptr;
    QLabel *m_tabularOutLabel1 = nullptr;
    QLabel *m_staticText10 = nullptr;
    QixTextField *m_speakerDelimiterField = nullptr;
    QLabel *m_fieldFormatWarning = nullptr;
    QLabel *m_textHeader1 = nullptr;
    QixTextArea *m_stlVariableField = nullptr;
    QLabel *m_textHeader11 = nullptr;
    QLabel *m_textHeader12 = nullptr;
    QixTextArea *m_fcpTemplateField = nullptr;
    QLabel *m_textHeader111 = nullptr;
    KV_PushButton *m_fcpUseDefault = nullptr;
    KV_PushButton *m_fcpLoadXMLFile = nullptr;
    QLabel *m_blankLabel = nullptr;
    QCheckBox *m_exportDurations = nullptr;
    QLabel *m_tabularOutLabel2 = nullptr;
    QComboBox *m_formatPopup = nullptr;
    QCheckBox *m_replaceWithoutAskingCheck = nullptr;
    QLabel *m_staticText1 = nullptr;
    QLabel *m_staticText3 = nullptr;
    KV_PushButton *m_cancelButton = nullptr;
    KV_PushButton *m_exportButton = nullptr;
    ExportFileDefinition *m_targetDefinition = nullptr;
    QFrame *m_separator1 = nullptr;
    QFrame *m_separator2 = nullptr;
    KV_PushButton *m_applyButton = nullptr;
    QixTextField *m_shortFileNameField = nullptr;
    KV_PushButton *m_chooseFileButton = nullptr;
    KV_PushButton *m_editAdvancedOptions = nullptr;
};

} // namespace Qix
