/*
 * Runs the modal settings dialog around one settings pane, and adapts a TranscriptWindow to the
 * host interface that the pane works against. A displayDialog() call covers the whole cycle: it
 * constructs the dialog, binds the pane to a host, runs exec() and returns saveChanges. The OK and
 * Cancel buttons and reject() all end in dismiss(), which decides whether the pane saves.
 * setWindow() must come before exec(), because that is where the pane receives its host.
 */
#include "window/gui/transcriptsettingsdialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "window/gui/transcriptsettingscontainer.h"
#include "window/gui/transcriptsettingshost.h"
#include "window/gui/transcriptwindow.h"

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The document window as the pane sees it.
class WindowSettingsHost : public TranscriptSettingsHost
{
public:
    explicit WindowSettingsHost(TranscriptWindow &window)
        : m_window(window)
    {}
    TranscriptDocument &document() override { return m_window.transcriptDocument(); }
    qint64 frameRate() const override { return m_window.getFPS(); }
    qsizetype timeCodeCount() override
    {
        // Codes typed since the last colouring count too.
        m_window.updateDOM();
        return m_window.timeCodeCount();
    }
    void convertExistingTimeCodes(qint64 oldRate, qint64 newRate) override
    {
        m_window.convertExistingTimeCodes(oldRate, newRate);
    }

private:
    TranscriptWindow &m_window;
};

} // namespace

TranscriptSettingsDialog::TranscriptSettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"Document Settings"_s);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(DialogWidth, DialogHeight);
    setSizeGripEnabled(false);

    // Created in tab order: the pane, OK, Cancel, Use Defaults.
    mSettingsPane = new TranscriptSettingsContainer(this);
    mSettingsPane->setObjectName(u"SettingsPane"_s);
    mSettingsPane->setGeometry(0, 0, TranscriptSettingsContainer::PaneWidth,
                               TranscriptSettingsContainer::PaneHeight);
    // The buttons share a margin of 20 pixels: OK ends at 392 + 68 = 460 of 480 across and at 492
    // + 20 = 512 of 532 down. A change of DialogWidth or DialogHeight has to move these rectangles
    // too.
    mOKButton = DialogControls::button(this, u"OKButton"_s, u"OK"_s, QRect(392, 492, 68, 20));
    mOKButton->setDefaultRole(true);
    connect(mOKButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    mCancelButton
        = DialogControls::button(this, u"CancelButton"_s, u"Cancel"_s, QRect(312, 492, 68, 20));
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mUseDefaultsButton = DialogControls::button(this, u"UseDefaultsButton"_s, u"Use Defaults"_s,
                                                QRect(20, 492, 120, 20));
    mUseDefaultsButton->setToolTip(u"Use default values defined in the New Document section of "
                                   u"the Preferences/Options dialog."_s);
    connect(mUseDefaultsButton, &QPushButton::clicked, this,
            &TranscriptSettingsDialog::UseDefaultsButton_Action);
    for (QWidget *button : {mOKButton, mCancelButton})
        EdgeAnchors::setLocks(button, AnchorEdge::Right | AnchorEdge::Bottom);
    EdgeAnchors::setLocks(mUseDefaultsButton, AnchorEdge::Left | AnchorEdge::Bottom);
}

TranscriptSettingsDialog::~TranscriptSettingsDialog() = default;

bool TranscriptSettingsDialog::displayDialog(TranscriptWindow &window)
{
    // The adapter lives on the stack. That is enough because the nested call returns only after
    // exec() has ended and its dialog is gone.
    WindowSettingsHost host(window);
    return displayDialog(host, &window);
}

bool TranscriptSettingsDialog::displayDialog(TranscriptSettingsHost &host, QWidget *parent)
{
    TranscriptSettingsDialog dialog(parent);
    dialog.setWindow(host);
    // The return value of exec() is not needed: saveChanges starts as false and becomes true only
    // through dismiss(true).
    dialog.exec();
    return dialog.settingsChanged();
}

void TranscriptSettingsDialog::setWindow(TranscriptSettingsHost &host)
{
    mWindow = &host;
    mSettingsPane->initializeForTranscript(host);
}

void TranscriptSettingsDialog::dismiss(bool save)
{
    // Both the flag and the saved settings are in place before done() ends exec(), so the caller
    // finds them complete.
    saveChanges = save;
    if (save)
        mSettingsPane->saveNewTranscriptSettings();
    done(save ? Accepted : Rejected);
}

// QDialog calls this for Escape and for the close box. dismiss() ends in done(), not in reject(),
// so the override does not call itself.
void TranscriptSettingsDialog::reject()
{
    dismiss(false);
}

// Leaves the dialog open and saveChanges as it was; OK or Cancel still has to follow.
void TranscriptSettingsDialog::UseDefaultsButton_Action()
{
    mSettingsPane->resetToDefaults();
}

} // namespace Qix
