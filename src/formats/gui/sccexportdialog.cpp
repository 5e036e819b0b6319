/*
 * Shows the values an SCC export needs and carries them between the widgets and the context's
 * plug-in settings. display runs a fresh dialog through runModally: setContext fills the widgets,
 * exec waits for the user, and exportRequested gives the answer. Both buttons and reject end in
 * dismiss, where the settings are written and the window closes. The export file is asked for
 * before that, so channel and prefix are stored only once a file is chosen. The context is held by
 * pointer and must outlive the dialog's use of it.
 */
#include "formats/gui/sccexportdialog.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/zyl_controls.h"
#include "formats/foreigndatacontext.h"
#include "formats/gui/optionsdialogcontrols.h"
#include "media/subtitlefiletypes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace Qix::OptionsDialogControls;

namespace Qix {

namespace {

// SCCPlugin::exportToFile reads these settings under the same names, spelled out there as
// literals, so a changed key must change in both places.
const QString kChannelKey = u"scc.channel"_s;
const QString kPrefixKey = u"scc.prefix"_s;

// The prefix is one logical line: Return presses the default button instead of breaking it.
class PrefixArea : public QixTextArea
{
public:
    using QixTextArea::QixTextArea;

protected:
    bool event(QEvent *event) override
    {
        // Leaving the override unaccepted lets the window's Return shortcut have the key.
        if (event->type() == QEvent::ShortcutOverride && isReturn(static_cast<QKeyEvent *>(event)))
            return false;
        return QixTextArea::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isReturn(event)) {
            // An ignored key press travels on to the parent widget, so the dialog can act on it,
            // while the text area's own handler is skipped and types no line break.
            event->ignore();
            return;
        }
        QixTextArea::keyPressEvent(event);
    }

private:
    static bool isReturn(const QKeyEvent *event)
    {
        // Enter on the number pad carries KeypadModifier, so that bit is masked out before the
        // test. Return with Shift, Ctrl or Alt does not match and is handled by the text area as
        // usual.
        return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
               && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }
};

} // namespace

SCCExportDialog::SCCExportDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"Export to SCC"_s);
    setFixedSize(432, 166);
    setSizeGripEnabled(false);

    m_staticText1 = label(this, u"StaticText1"_s, u"Channel:"_s, QRect(20, 14, 100, 20));

    m_channelPopup = place(new QComboBox(this), u"ChannelPopup"_s, QRect(132, 16, 100, 20));
    m_channelPopup->addItems({u"CC1"_s, u"CC2"_s, u"CC3"_s, u"CC4"_s});
    m_channelPopup->setCurrentIndex(0);
    m_channelPopup->setToolTip(
        u"QixNoterra will convert codes to match this closed caption channel"_s);

    m_staticText2 = label(this, u"StaticText2"_s, u"Prefix:"_s, QRect(20, 45, 100, 20));

    m_prefixField = place(new PrefixArea(this), u"PrefixField"_s, QRect(132, 44, 280, 53));
    m_prefixField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_prefixField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_prefixField->setAcceptRichText(false);
    m_prefixField->setLineWrapMode(QTextEdit::WidgetWidth);
    m_prefixField->setTabChangesFocus(true);
    m_prefixField->setToolTip(
        u"Codes (or text) that will be placed at the start of every SCC line. You can suppress "
        u"the prefix for a given caption by including \"{NOP}\" on that line."_s);

    // Without a display code in the prefix or the captions, players show nothing.
    m_prefixHint = note(this, u"PrefixHint"_s, u"e.g. {RCL}{ENM}{1500}; captions end with {EOC}"_s,
                        QRect(132, 100, 280, 16));

    m_cancelButton = button(this, u"CancelButton"_s, u"Cancel"_s, QRect(240, 126, 80, 20));
    m_cancelButton->setCancelRole(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &SCCExportDialog::CancelButton_Action);

    m_exportButton = button(this, u"ExportButton"_s, u"Export..."_s, QRect(332, 126, 80, 20));
    m_exportButton->setDefaultRole(true);
    connect(m_exportButton, &QPushButton::clicked, this, &SCCExportDialog::ExportButton_Action);

    setTabOrder(m_channelPopup, m_prefixField);
    setTabOrder(m_prefixField, m_cancelButton);
    setTabOrder(m_cancelButton, m_exportButton);
    m_channelPopup->setFocus();

    // Comes last because it shifts controls from the places given above. Tab order belongs to the
    // widgets, not their positions, so it still runs from Cancel to Export after the swap.
    StaticText2_Open();
}

void SCCExportDialog::StaticText2_Open()
{
    // The move is relative (y goes from 16 to 12), and a second swap would undo the first, so this
    // must run just once per dialog.
    m_channelPopup->move(m_channelPopup->x(), m_channelPopup->y() - 4);
    ZYL_Controls::swap(m_cancelButton, m_exportButton);
}

bool SCCExportDialog::display(ForeignDataContext &context)
{
    return runModally<SCCExportDialog>(context);
}

void SCCExportDialog::setContext(ForeignDataContext &context)
{
    m_context = &context;
    const qint64 channel = context.pluginSettings().getInteger(kChannelKey, 1);
    // The range is tested on the 64-bit value before it is narrowed to int. Channel 3 selects
    // index 2; 0 or 5 falls back to index 0.
    m_channelPopup->setCurrentIndex(channel >= 1 && channel <= 4 ? static_cast<int>(channel - 1)
                                                                 : 0);
    m_prefixField->setPlainText(context.pluginSettings().getString(kPrefixKey, QString()));
}

void SCCExportDialog::saveContext()
{
    if (!m_context)
        return;
    PluginSettings &settings = m_context->pluginSettings();
    settings.put(kChannelKey, qint64(m_channelPopup->currentIndex() + 1));
    settings.put(kPrefixKey, m_prefixField->toPlainText());
}

void SCCExportDialog::dismiss(bool exportRequested)
{
    m_exportRequested = exportRequested;
    // The values are saved before done ends the exec loop, so the caller of display finds them in
    // the settings as soon as it returns.
    if (exportRequested)
        saveContext();
    done(exportRequested ? QDialog::Accepted : QDialog::Rejected);
}

void SCCExportDialog::ExportButton_Action()
{
    if (!m_context)
        return;
    // A cancelled file chooser leaves the dialog open with its entries intact and
    // m_exportRequested still false.
    if (m_context->selectExportFile(u"scc.export_file"_s, SubtitleFileTypes::SCCFile()))
        dismiss(true);
}

void SCCExportDialog::CancelButton_Action()
{
    dismiss(false);
}

// QDialog calls this for Escape and for a window close. Going through dismiss records the refusal
// the same way as the Cancel button does.
void SCCExportDialog::reject()
{
    CancelButton_Action();
}

} // namespace Qix
