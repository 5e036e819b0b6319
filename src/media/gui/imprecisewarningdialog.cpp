/*
 * Builds a fixed-size modal notice and sends each way of closing it through dismiss: the OK button
 * is connected to it and reject calls it. dismiss writes the preference before accept ends the
 * exec loop in which notifyUser waits, so the new setting is in place when notifyUser returns. The
 * dialog stands on the stack of notifyUser, and its labels and buttons go with it.
 */
#include "media/gui/imprecisewarningdialog.h"

#include "base/logger.h"
#include "controls/gui/edgeanchors.h"
#include "storage/apppreferences.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

QString ImpreciseWarningDialog::explanation()
{
    return u"\"Imprecise timing\" means that inserted timecodes will not exactly match the media's "
           u"current time position. Clicking on transcript timecodes will result in the media "
           u"seeking to an approximate, but not exact, location in the media.\n\n"
           u"The media player cannot position certain kinds of media precisely, most notably "
           u"variable-bitrate (VBR) MP3 files. We recommend you convert these files to another "
           u"format such as .m4a (for example with ffmpeg) for use with QixNoterra."_s;
}

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
// title alone, which leaves OK and Escape as the plain ways out.
ImpreciseWarningDialog::ImpreciseWarningDialog(QWidget *parent, AppPreferences *preferences,
                                               std::function<void()> preferencesChanged)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_preferences(preferences)
    , m_preferencesChanged(std::move(preferencesChanged))
{
    setWindowTitle(u"Imprecise Timing"_s);
    setFixedSize(480, 280);
    setModal(true);

    mLabel1 = new QLabel(explanation(), this);
    mLabel1->setGeometry(20, 52, 440, 173);
    mLabel1->setWordWrap(true);
    // Fixed as plain text so that QLabel does not guess a format; the blank line between the two
    // paragraphs then stays a line break.
    mLabel1->setTextFormat(Qt::PlainText);
    mLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EdgeAnchors::setLocks(mLabel1, AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Top);

    mOKButton = new QPushButton(u"OK"_s, this);
    mOKButton->setGeometry(357, 240, 103, 20);
    mOKButton->setDefault(true);
    mOKButton->setAutoDefault(true);
    EdgeAnchors::setLocks(mOKButton, AnchorEdge::Right | AnchorEdge::Bottom);
    connect(mOKButton, &QPushButton::clicked, this, &ImpreciseWarningDialog::dismiss);

    mDontShowAgainCheck = new QCheckBox(u"Don't Show Again"_s, this);
    mDontShowAgainCheck->setGeometry(20, 240, 147, 20);
    EdgeAnchors::setLocks(mDontShowAgainCheck, AnchorEdge::Left | AnchorEdge::Bottom);

    mLabel2 = new QLabel(u"This media uses imprecise timing."_s, this);
    mLabel2->setGeometry(20, 20, 560, 20);
    QFont bold = mLabel2->font();
    bold.setBold(true);
    mLabel2->setFont(bold);
    EdgeAnchors::setLocks(mLabel2, AnchorEdge::Left | AnchorEdge::Top);
}

ImpreciseWarningDialog::~ImpreciseWarningDialog() = default;

void ImpreciseWarningDialog::notifyUser(QWidget *parent, bool showCheckbox,
                                        AppPreferences *preferences,
                                        std::function<void()> preferencesChanged)
{
    ImpreciseWarningDialog dialog(parent, preferences, std::move(preferencesChanged));
    dialog.showPreferenceSwitch(showCheckbox);
    dialog.exec();
}

void ImpreciseWarningDialog::showPreferenceSwitch(bool show)
{
    mDontShowAgainCheck->setVisible(show);
}

void ImpreciseWarningDialog::dismiss()
{
    // isHidden reads the switch's own flag, so a dialog shown without the switch leaves the
    // preference alone whatever the check box holds.
    if (!mDontShowAgainCheck->isHidden() && mDontShowAgainCheck->isChecked() && m_preferences) {
        m_preferences->setWarnImpreciseMedia(false);
        if (const Result<void> saved = m_preferences->save(); !saved)
            Logger::error(u"preferences"_s,
                          u"Could not save the preferences: "_s + saved.error().detail);
        // Runs after a failed save too, because the setter has already changed the preference.
        if (m_preferencesChanged)
            m_preferencesChanged();
    }
    // Hiding ends the modal run.
    accept();
}

// QDialog also calls this when the window is closed, so a checked switch counts then as well and
// exec returns Accepted.
void ImpreciseWarningDialog::reject()
{
    // Escape has no cancel to choose: it confirms, as OK does.
    dismiss();
}

} // namespace Qix
