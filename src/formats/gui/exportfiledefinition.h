#pragma once

#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class QixTextField;

/// A small control that names one target file: the name field holds the file's name, the
/// control remembers its folder, "Choose..." picks another file in a save dialog, and the
/// label below shows the full path. Every setFile raises fileChanged, whatever it was given.
/// 368 x 74 pixels; transparent, takes no focus itself. Main thread only.
class ExportFileDefinition : public QWidget
{
    Q_OBJECT

public:
    /// runner: asks for the file when "Choose..." is pressed; none leaves the button without
    /// effect. Not owned; must outlive the control.
    explicit ExportFileDefinition(DialogRunner *runner, QWidget *parent = nullptr);
    ~ExportFileDefinition() override;

    QixTextField *nameField() const { return m_nameField; }
    QPushButton *pushButton1() const { return m_pushButton1; }
    QLabel *pathLabel() const { return m_pathLabel; }

    /// Takes the file (absolute path; empty for none): its folder is remembered, its name goes
    /// into the name field (enabled), the path label is rewritten and fileChanged raised. With
    /// none the folder is forgotten and the field emptied and disabled.
    void setFile(const QString &file);
    /// The entry named by the name field's current text inside the remembered folder, taken
    /// as typed; none without a folder, or when the text is not a single entry name.
    std::optional<QString> getFile() const;
    /// The name the save dialog suggests while the name field is empty.
    void setDefaultName(const QString &name) { mDefaultName = name; }
    /// The save dialog's filter: names of registered file types joined by ";"; empty offers
    /// every file.
    void setFileType(const QString &typeList) { mFileType = typeList; }
    /// The path label: the remembered folder followed by the name field's text; empty
    /// without a folder.
    void updatePath();

    /// "Choose...": the save dialog, suggesting the typed name (or the default name); a chosen
    /// file goes to setFile, a cancelled dialog changes nothing.
    void PushButton1_Action();

signals:
    void fileChanged();

private:
    DialogRunner *m_runner = nullptr;
    QString mDefaultName;
    QString mFileType;
    /// Ends in the path separator; empty for none.
    std::optional<QString> mParent;
    QixTextField *m_nameField = nullptr;
    QPushButton *m_pushButton1 = nullptr;
    QLabel *m_pathLabel = nullptr;
};

} // namespace Qix
