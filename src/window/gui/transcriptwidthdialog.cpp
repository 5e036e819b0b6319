/*
 * Prompts for a width in pixels and passes the typed text back through a DialogResult that the
 * caller supplies. The caller sets the result and the width, then calls runModal(), which blocks
 * until the dialog is hidden. dismiss() fills the result for OK, Cancel and Escape, while
 * closeEvent() leaves it alone, so the caller can tell three outcomes apart.
 */
#include "window/gui/transcriptwidthdialog.h"

#include "base/gui/dialogresult.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"

#include <QCloseEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptWidthDialog::TranscriptWidthDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"Set Transcript Width"_s);
    setModal(true);
    setFixedSize(450, 174);

    mStaticText1 = DialogControls::label(this, u"StaticText1"_s, u"Transcript Width:"_s,
                                         QRect(20, 14, 140, 20));
    mTranscriptWidthField = new QixTextField(this);
    mTranscriptWidthField->setObjectName(u"TranscriptWidthField"_s);
    mTranscriptWidthField->setGeometry(166, 13, 80, 22);
    mStaticText2
        = DialogControls::label(this, u"StaticText2"_s, u"pixels"_s, QRect(258, 14, 100, 20));
    mStaticText3 = DialogControls::label(this, u"StaticText3"_s,
                             u"Set the width of the transcript edit field to a specific value. "
                             u"For example, if you plan to export subtitles, you can set the "
                             u"width (along with the font) to preview subtitle appearance."_s,
                             QRect(166, 46, 264, 76));
    mStaticText3->setWordWrap(true);
    mStaticText3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mCancelButton
        = DialogControls::button(this, u"CancelButton"_s, u"Cancel"_s, QRect(282, 134, 68, 20));
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mOKButton = DialogControls::button(this, u"OKButton"_s, u"OK"_s, QRect(362, 134, 68, 20));
    mOKButton->setDefaultRole(true);
    connect(mOKButton, &QPushButton::clicked, this, [this] { dismiss(true); });

    // Tab goes from the field to Cancel and then to OK, the order in which the two buttons stand
    // from left to right.
    setTabOrder(mTranscriptWidthField, mCancelButton);
    setTabOrder(mCancelButton, mOKButton);
}

TranscriptWidthDialog::~TranscriptWidthDialog() = default;

void TranscriptWidthDialog::setTranscriptWidth(int width)
{
    mTranscriptWidthField->setText(QString::number(width));
    // With the old number selected, the first digit typed replaces it.
    mTranscriptWidthField->selectAll();
    mTranscriptWidthField->setFocus();
}

void TranscriptWidthDialog::runModal()
{
    exec();
}

void TranscriptWidthDialog::dismiss(bool ok)
{
    // Without a result object the dialog still closes, but the choice is lost.
    if (mResult) {
        mResult->setCommandID(ok ? 1 : 2);
        // The text as typed: the window decides what number it is, if any.
        if (ok)
            mResult->mParams.insert(u"width"_s, mTranscriptWidthField->text());
    }
    // Hiding a modal dialog ends its exec() loop. No dialog code is set, so the outcome has to be
    // read from mResult.
    hide();
}

void TranscriptWidthDialog::reject()
{
    dismiss(false);
}

// Replaces QDialog's own handling, which would call reject() and so report command 2 for the close
// box as well.
void TranscriptWidthDialog::closeEvent(QCloseEvent *event)
{
    hide();
    event->accept();
}

} // namespace Qix
