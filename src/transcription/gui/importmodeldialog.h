#pragma once

#include "transcription/modelservices.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace Qix {

class DialogRunner;

/// The modal "Import Model File" dialog: asks whether a model file chosen outside the Models
/// folder is to be moved there (the default) or copied, and does it.
class ImportModelDialog : public QDialog
{
    Q_OBJECT

public:
    enum class InstallMethod : qint64 { Move = 0, Copy = 1, None = 2 };

    /// Hands the Models folder to the desktop; QDesktopServices when empty.
    using Opener = std::function<bool(const QUrl &)>;

    /// Asks how to install source, then moves or copies it to destination (a free name in the
    /// Models folder) on a worker under a modal progress. True when the file is there now. A
    /// failure is shown through dialogs and leaves nothing at destination.
    static bool importFile(const QString &source, const QString &destination, DialogRunner &dialogs,
                           Opener openFolder = {});

    /// The question names the file (its name only).
    explicit ImportModelDialog(const QString &file, Opener openFolder = {},
                               QWidget *parent = nullptr);

    /// None unless the dialog ended with Install Model.
    InstallMethod method() const { return m_method; }
    /// Records the choice (or none) and ends the modal run.
    void dismiss(bool install);

    QRadioButton *copyRadio() const { return m_copy; }
    QRadioButton *moveRadio() const { return m_move; }
    QLabel *promptLabel() const { return m_prompt; }
    QPushButton *installButton() const { return m_install; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *openFolderButton() const { return m_openFolder; }

protected:
    void reject() override;

private:
    void OpenFolderButton_Action();

    QRadioButton *m_copy = nullptr;
    QRadioButton *m_move = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_openFolder = nullptr;
    Opener m_openFolderUrl;
    InstallMethod m_method = InstallMethod::None;
};

/// The catalogue's importer in the program: the dialog above.
class DialogModelImporter : public ModelImporter
{
public:
    explicit DialogModelImporter(DialogRunner &dialogs, ImportModelDialog::Opener openFolder = {})
        : m_dialogs(dialogs)
        , m_openFolder(std::move(openFolder))
    {}
    bool importFile(const QString &source, const QString &destination) override
    {
        return ImportModelDialog::importFile(source, destination, m_dialogs, m_openFolder);
    }

private:
    DialogRunner &m_dialogs;
    ImportModelDialog::Opener m_openFolder;
};

} // namespace Qix
