/*
 * Lets the user edit a text format's encoding and line ending through two menus. The constructor
 * builds and arranges the controls, setBaseTextFormat() loads the current values and remembers the
 * format, and runModal() blocks until the dialog is dismissed. OK, Cancel and reject() all end in
 * dismiss(), the one place that writes to the format, so the format stays unchanged until OK is
 * chosen.
 */
#include "controls/gui/advancedencodingoptionsdialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/encodingspopup.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/lineendingpopup.h"
#include "controls/gui/zyl_controls.h"
#include "formats/basetextformat.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

AdvancedEncodingOptionsDialog::AdvancedEncodingOptionsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"Advanced Options"_s);
    setModal(true);
    setFixedSize(DialogWidth, DialogHeight);
    setSizeGripEnabled(false);

    // The menus are laid out 4 pixels low and lifted when the dialog opens, so that their
    // text lines up with the labels'.
    mStaticText1 = DialogControls::label(this, u"StaticText1"_s, u"Text Encoding:"_s,
                                         QRect(20, 14, 100, 20), Qt::AlignRight);
    mMyEncodingsPopup = new EncodingsPopup(this);
    mMyEncodingsPopup->setObjectName(u"MyEncodingsPopup"_s);
    mMyEncodingsPopup->setGeometry(132, 16, 261, 24);
    mMyEncodingsPopup->setToolTip(
        u"The encoding of the imported file. If you're not sure, use UTF-8."_s);
    mMyEncodingsPopup->loadTextEncodings();

    mStaticText2 = DialogControls::label(this, u"StaticText2"_s, u"Line Endings:"_s,
                                         QRect(20, 44, 100, 20), Qt::AlignRight);
    mMyLineEndingsPopup = new LineEndingPopup(this);
    mMyLineEndingsPopup->setObjectName(u"MyLineEndingsPopup"_s);
    mMyLineEndingsPopup->setGeometry(132, 46, 261, 24);

    // Laid out Cancel first; the open handler puts OK on the left.
    mOKButton = DialogControls::button(this, u"OKButton"_s, u"OK"_s, QRect(325, 77, 68, 20));
    mOKButton->setDefaultRole(true);
    connect(mOKButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    mCancelButton
        = DialogControls::button(this, u"CancelButton"_s, u"Cancel"_s, QRect(245, 77, 68, 20));
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });

    // The tab chain follows the widgets, not their positions, so OK still comes before Cancel
    // after the two buttons trade places.
    setTabOrder(mMyEncodingsPopup, mMyLineEndingsPopup);
    setTabOrder(mMyLineEndingsPopup, mOKButton);
    setTabOrder(mOKButton, mCancelButton);
    Event_Open();
    mMyEncodingsPopup->setFocus();
}

AdvancedEncodingOptionsDialog::~AdvancedEncodingOptionsDialog() = default;

// Must run exactly once, and the constructor does so after both menus and both buttons exist. A
// second run would swap the buttons back and lift the menus another 4 pixels; one run takes them
// from y 16 and 46 to 12 and 42.
void AdvancedEncodingOptionsDialog::Event_Open()
{
    ZYL_Controls::swap(mOKButton, mCancelButton);
    mMyEncodingsPopup->move(mMyEncodingsPopup->pos() - QPoint(0, 4));
    mMyLineEndingsPopup->move(mMyLineEndingsPopup->pos() - QPoint(0, 4));
}

void AdvancedEncodingOptionsDialog::setBaseTextFormat(BaseTextFormat &format)
{
    // Only the address is kept, and dismiss(true) writes through it later.
    mBaseTextFormat = &format;
    mMyEncodingsPopup->setEncoding(format.getEncoding());
    mMyLineEndingsPopup->setLineEnding(format.getLineEnding());
}

void AdvancedEncodingOptionsDialog::runModal()
{
    exec();
}

void AdvancedEncodingOptionsDialog::dismiss(bool apply)
{
    // Without a format, OK just closes the dialog with the Accepted result.
    if (apply && mBaseTextFormat) {
        mBaseTextFormat->setEncoding(mMyEncodingsPopup->getEncoding());
        mBaseTextFormat->setLineEnding(mMyLineEndingsPopup->getLineEnding());
    }
    done(apply ? Accepted : Rejected);
}

void AdvancedEncodingOptionsDialog::reject()
{
    // QDialog sends Escape and the close box here. dismiss() ends with done() and not reject(), so
    // this does not call itself again.
    dismiss(false);
}

} // namespace Qix
