/*
 * Lays out the DFXP export options at fixed positions and records whether the user asked for the
 * export. The constructor builds the controls and the tab chain, and display() runs the dialog
 * modally for a job context. Closing goes through dismiss(), which stores the answer and ends the
 * dialog.
 */
#include "formats/gui/dfxpexportdialog.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "formats/gui/optionsdialogcontrols.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace Qix::OptionsDialogControls;

namespace Qix {

// CustomizeWindowHint switches off the default window decorations, so only the title bar is
// requested, without a close button.
DFXPExportDialog::DFXPExportDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"Export to DFXP"_s);
    // The control rectangles below are absolute and laid out for this size, so a change here means
    // moving them too.
    setFixedSize(600, 400);
    setSizeGripEnabled(false);

    // In the order of creation, which is also the tab order.
    m_cancelButton = button(this, u"CancelButton"_s, u"Cancel"_s, QRect(408, 360, 80, 20));
    m_cancelButton->setCancelRole(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &DFXPExportDialog::CancelButton_Action);

    m_exportButton = button(this, u"ExportButton"_s, u"Export"_s, QRect(500, 360, 80, 20));
    m_exportButton->setDefaultRole(true);
    connect(m_exportButton, &QPushButton::clicked, this, &DFXPExportDialog::ExportButton_Action);

    label(this, u"StaticText1"_s, u"Language"_s, QRect(20, 14, 140, 20));
    auto *language = place(new QComboBox(this), u"PopupMenu1"_s, QRect(172, 13, 120, 20));
    label(this, u"StaticText2"_s, u"Timecode Format"_s, QRect(20, 45, 140, 20));
    auto *timecode = place(new QComboBox(this), u"PopupMenu2"_s, QRect(172, 44, 160, 20));
    label(this, u"StaticText3"_s, u"Font"_s, QRect(20, 109, 140, 20));
    label(this, u"StaticText4"_s, u"Size"_s, QRect(20, 141, 140, 20));
    auto *font = place(new QComboBox(this), u"PopupMenu3"_s, QRect(172, 108, 160, 20));
    auto *size = place(new QComboBox(this), u"ComboBox1"_s, QRect(172, 140, 80, 20));
    size->setEditable(true);
    // Without a completer Qt does not complete a typed size to a list entry, and NoInsert keeps
    // typed values from being added to the list.
    size->setCompleter(nullptr);
    size->setInsertPolicy(QComboBox::NoInsert);
    label(this, u"StaticText5"_s, u"Text Color"_s, QRect(20, 172, 140, 20));
    label(this, u"StaticText6"_s, u"Background Color"_s, QRect(20, 204, 140, 20));
    // Placed at height 76, above the font row at 109, although its field is created last and so
    // comes after the size in the tab order.
    label(this, u"StaticText7"_s, u"Style Name"_s, QRect(20, 76, 140, 20));
    auto *styleName = place(new QixTextField(this), u"EditField1"_s, QRect(172, 74, 160, 22));
    styleName->setFrame(true);

    // Each call puts its second control right after its first, so the pairs have to follow the
    // chain from start to end.
    setTabOrder(m_cancelButton, m_exportButton);
    setTabOrder(m_exportButton, language);
    setTabOrder(language, timecode);
    setTabOrder(timecode, font);
    setTabOrder(font, size);
    setTabOrder(size, styleName);
    m_cancelButton->setFocus();
}

bool DFXPExportDialog::display(ForeignDataContext &context)
{
    return runModally<DFXPExportDialog>(context);
}

// The answer is stored before done(), so code that reacts to the dialog closing already finds it
// set.
void DFXPExportDialog::dismiss(bool exportRequested)
{
    m_exportRequested = exportRequested;
    done(exportRequested ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog calls this for the Escape key, which therefore acts like a click on Cancel. The handler
// must not call reject() itself, or the two would call each other endlessly.
void DFXPExportDialog::reject()
{
    CancelButton_Action();
}

} // namespace Qix
