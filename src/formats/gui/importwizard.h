#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class DialogUtilities;
class EncodingsPopup;
class ForeignDataFormat;
class KV_PushButton;
class QixTextField;
class TimeCodeRatePopup;

/// "Import Settings": shows a document window's importer, lets the user choose the format,
/// the file, its encoding, the frame rate of its time codes, what the text replaces and, for
/// field-based formats, the time-code lines and the speaker delimiter; Import writes the
/// choices into the importer and runs it. A failed import keeps the window open, with the
/// choices written; Cancel, Escape and the close box write nothing. Fixed 579 x 449. Main
/// thread only.
class ImportWizard : public QDialog, public ImportWizardDialog
{
    Q_OBJECT

public:
    /// Told the format id after every successful import (the "import" usage event).
    using ImportedHook = std::function<void(const QString &formatId)>;

    /// dialogs: the program's remembered folders; runner: the open dialog. Neither is owned;
    /// both must outlive the wizard. imported: none sends no event.
    ImportWizard(DialogUtilities &dialogs, DialogRunner &runner, ImportedHook imported = {},
                 QWidget *parent = nullptr);
    ~ImportWizard() override;

    /// Shows the importer's settings; the importer must be bound to its document and field
    /// and outlive the wizard.
    void setImporter(TranscriptImporter &importer) override;
    /// Selects the format of that id; row 0 for an id that is not listed.
    void setFormatID(const QString &formatId) override;
    /// Runs the window application-modally until it hides itself.
    void runModal() override;

    QString getFormatID() const;
    /// The document's format object for the selected id; none without an importer.
    ForeignDataFormat *getFormatObject() const;
    /// Fills the controls from the importer.
    void importerToWindow();
    /// Writes the controls into the importer.
    void windowToImporter();
    /// The file to import (absolute path; empty for none); Import is enabled only with one.
    void setTarget(const QString &file);
    QString target() const { return mTarget; }
    /// 1 selects "Everything", 2 "Selection Only"; any other value changes nothing.
    void setReplaceMode(qint64 mode);
    /// Shows the selected format's description and, for field-based formats, their options.
    void updateDataFormat();
    /// true: write the choices and import, hiding the window only when that succeeded;
    /// false: hide it and write nothing.
    void dismiss(bool importNow);

    void ChooseFileButton_Action();
    void FormatPopup_Change();
    void CancelButton_Action();
    void ImportButton_Action();

    KV_PushButton *chooseFileButton() const { return m_chooseFileButton; }
    QComboBox *formatPopup() const { return m_formatPopup; }
    EncodingsPopup *encodingPop() const { return m_encodingPop; }
    QComboBox *replaceModePopup() const { return m_replaceModePopup; }
    TimeCodeRatePopup *tcRatePopup() const { return m_tcRatePopup; }
    QCheckBox *timeCodesOnSeparateLinesCheck() const { return m_timeCodesOnSeparateLinesCheck; }
    QLabel *formatLabel() const { return m_formatLabel; }
    QLabel *fileLabel() const { return m_fileLabel; }
    KV_PushButton *cancelButton() const { return m_cancelButton; }
    KV_PushButton *importButton() const { return m_importButton; }
    QLabel *speakerDelimiterLabel() const { return m_speakerDelimiterLabel; }
    QixTextField *speakerDelimiterField() const { return m_speakerDelimiterField; }

private:
    void createControls();
    void FormatPopup_Open();
    void EncodingPop_Open();
    void Event_Open();

    DialogUtilities &m_dialogs;
    DialogRunner &m_runner;
    ImportedHook m_imported;
    TranscriptImporter *mImporter = nullptr;
    QString mTarget;

    KV_PushButton *m_chooseFileButton = nullptr;
    QComboBox *m_formatPopup = nullptr;
    EncodingsPopup *m_encodingPop = nullptr;
    QComboBox *m_replaceModePopup = nullptr;
    TimeCodeRatePopup *m_tcRatePopup = nullptr;
    QCheckBox *m_timeCodesOnSeparateLinesCheck = nullptr;
    QLabel *m_staticText1 = nullptr;
    QLabel *m_formatLabel = nullptr;
    QLabel *m_staticText3 = nullptr;
    QLabel *m_staticText4 = nullptr;
    QLabel *m_fileLabel = nullptr;
    KV_PushButton *m_cancelButton = nullptr;
    KV_PushButton *m_importButton = nullptr;
    QLabel *m_staticText2 = nullptr;
    QLabel *m_staticText6 = nullptr;
    QLabel *m_staticText7 = nullptr;
    QFrame *m_separator1 = nullptr;
    QLabel *m_speakerDelimiterLabel = nullptr;
    QixTextField *m_speakerDelimiterField = nullptr;
};

} // namespace Qix
