#include "ui/gui/savechangesdialog.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QLabel>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace Qix {

SaveChangesDialog::SaveChangesDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"Save Changes?"_s);
    setModal(true);
    resize(DesignWidth, DesignHeight);
    setMinimumSize(DesignWidth, DesignHeight);

    m_message = ZYL_Controls::createLabel(this, u"MessageLabel"_s, QString(),
                                          QRect(20, 20, 440, 90), Qt::AlignLeft | Qt::AlignTop);
    m_message->setWordWrap(true);
    EdgeAnchors::setLocks(m_message, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                         | AnchorEdge::Bottom);
    setDocumentName(std::nullopt);

    constexpr qint64 bottom = 2;
    m_dontSave = KV_PushButton::create(this, u"DontSaveButton"_s, u"&Don't Save"_s,
                                       QRect(20, 120, 110, 20), bottom);
    EdgeAnchors::setLocks(m_dontSave, AnchorEdge::Left | AnchorEdge::Bottom);
    // Laid out with Cancel left of Save; the default button goes to the left below.
    m_cancel = KV_PushButton::create(this, u"CancelButton"_s, u"Cancel"_s,
                                     QRect(288, 120, 80, 20), bottom);
    m_cancel->setCancelRole(true);
    m_save = KV_PushButton::create(this, u"SaveButton"_s, u"Save"_s, QRect(380, 120, 80, 20),
                                   bottom);
    m_save->setDefaultRole(true);
    for (KV_PushButton *button : {m_cancel, m_save})
        EdgeAnchors::setLocks(button, AnchorEdge::Right | AnchorEdge::Bottom);
    connect(m_save, &QPushButton::clicked, this, [this] { dismiss(Save); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(Cancel); });
    connect(m_dontSave, &QPushButton::clicked, this, [this] { dismiss(DontSave); });
    // The access key works without Alt as well, as nothing here takes typing.
    auto *plainKey = new QShortcut(QKeySequence(Qt::Key_D), this);
    connect(plainKey, &QShortcut::activated, m_dontSave, &QPushButton::click);

    // What the dialog does as it opens: Don't Save, Save, Cancel from left to right, the
    // buttons at their native height on the same bottom edge, the message clear of them.
    ZYL_Controls::swapButtons(m_save, m_cancel);
    ZYL_Controls::adjustButtonHeight(m_dontSave, ZYL_Controls::Alignments::Bottom);
    ZYL_Controls::adjustButtonHeight(m_cancel, ZYL_Controls::Alignments::Bottom);
    const qint64 growth = ZYL_Controls::adjustButtonHeight(m_save, ZYL_Controls::Alignments::Bottom);
    if (growth != 0)
        m_message->resize(m_message->width(), m_message->height() - int(growth));
    m_save->setFocus();
}

void SaveChangesDialog::setDocumentName(const std::optional<QString> &name)
{
    ZYL_Controls::setText(m_message, SaveChangesPrompt::message(name));
}

void SaveChangesDialog::runModal()
{
    m_option = Cancel;
    exec();
}

void SaveChangesDialog::dismiss(int option)
{
    m_option = option;
    // Hiding ends the modal run.
    done(option == Cancel ? QDialog::Rejected : QDialog::Accepted);
}

void SaveChangesDialog::reject()
{
    dismiss(Cancel);
}

} // namespace Qix
