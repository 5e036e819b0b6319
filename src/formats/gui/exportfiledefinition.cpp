/*
 * Keeps one target file as two parts, a folder in mParent and a name in the text field, and joins
 * them again when asked. setFile splits a path into the two, refreshes the label and signals the
 * change; getFile rebuilds the path from whatever the field holds by then. The button's save
 * dialog feeds its answer back through setFile, so a chosen file and a file set by code take the
 * same path.
 */
#include "formats/gui/exportfiledefinition.h"

#include "base/gui/dialogrunner.h"
#include "base/util/fileutilities.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "formats/gui/optionsdialogcontrols.h"
#include "media/filetyperegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Qix::OptionsDialogControls;

namespace Qix {

ExportFileDefinition::ExportFileDefinition(DialogRunner *runner, QWidget *parent)
    : QWidget(parent)
    , m_runner(runner)
{
    resize(368, 74);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);

    m_nameField = place(new QixTextField(this), u"NameField"_s, QRect(0, 0, 252, 24));
    m_nameField->setText(u"sample.stl"_s);
    EdgeAnchors::setLocks(m_nameField, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);

    m_pushButton1 = place(new QPushButton(u"Choose..."_s, this), u"PushButton1"_s,
                          QRect(268, 0, 100, 24));
    // Inside a QDialog a push button is auto-default, so Return could open the file dialog instead
    // of pressing the dialog's own default button.
    m_pushButton1->setAutoDefault(false);
    EdgeAnchors::setLocks(m_pushButton1, AnchorEdge::Top | AnchorEdge::Right);
    connect(m_pushButton1, &QPushButton::clicked, this, &ExportFileDefinition::PushButton1_Action);

    m_pathLabel = note(this, u"PathLabel"_s, u"/home/user/Documents/sample.stl"_s,
                       QRect(0, 32, 368, 40));
    m_pathLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    EdgeAnchors::setLocks(m_pathLabel, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                           | AnchorEdge::Bottom);
}

ExportFileDefinition::~ExportFileDefinition() = default;

void ExportFileDefinition::setFile(const QString &file)
{
    if (file.isEmpty()) {
        mParent.reset();
        m_nameField->setText(QString());
        m_nameField->setEnabled(false);
    } else {
        // "/home/a/talk.stl" becomes the folder "/home/a/" and the name "talk.stl".
        const QFileInfo info(file);
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        // The root folder already ends in a separator; adding another would show "//talk.stl".
        if (!folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        mParent = folder;
        m_nameField->setText(info.fileName());
        m_nameField->setEnabled(true);
    }
    // Runs after both parts are set and before the signal, so a listener finds folder, name and
    // label in agreement.
    updatePath();
    emit fileChanged();
}

std::optional<QString> ExportFileDefinition::getFile() const
{
    // Asked before any file was given, the control has no folder to name an entry in.
    const QString name = m_nameField->text();
    // The name is typed freely, so it is checked here at each request rather than while typing.
    if (!mParent || !FileUtilities::isEntryName(name))
        return std::nullopt;
    return QDir(*mParent).absoluteFilePath(name);
}

void ExportFileDefinition::updatePath()
{
    // Plain joining works because setFile leaves a separator at the end of mParent.
    ZYL_Controls::setText(m_pathLabel, mParent ? *mParent + m_nameField->text() : QString());
}

void ExportFileDefinition::PushButton1_Action()
{
    if (!m_runner)
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    // After setFile with an empty path the field is blank, and the default name steps in.
    request.suggestedName = m_nameField->text().isEmpty() ? mDefaultName : m_nameField->text();
    if (!mFileType.isEmpty())
        request.filter = FileTypeRegistry::instance().nameFilters(mFileType).join(u";;"_s);
    request.parent = window();
    const std::optional<QString> chosen = m_runner->runFileDialog(request);
    if (chosen && !chosen->isEmpty())
        setFile(*chosen);
}

} // namespace Qix
