/*
 * Shows a modal dialog that shifts the time codes in a transcript field by a typed amount.
 * adjustTimesInField hands over the field, formatter and scanner, then blocks in exec(); both
 * buttons, Esc and a window close end in hide(), which ends that loop. Just the Adjust path goes
 * through apply(), where the scanner feeds the selected text to a TimecodeAdjuster whose result is
 * inserted in the field. The setters have to run first, since apply() does nothing without a field
 * and a format.
 */
#include "window/gui/adjusttimesdialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "controls/gui/zyl_controls.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"
#include "transcript/timecodeadjuster.h"
#include "window/gui/sourcekeepingformat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

AdjustTimesDialog::AdjustTimesDialog(QWidget *parent, LinkOpener openLink)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_openLink(std::move(openLink))
{
    setWindowTitle(u"Adjust Timecodes"_s);
    setModal(true);
    setFixedSize(480, 223);

    // In the order of the Tab chain's end: the pop-up comes last.
    mAdjustField = new TimeCodeField(this);
    mAdjustField->setObjectName(u"AdjustField"_s);
    mAdjustField->setGeometry(142, 14, 120, 22);

    mTimeCodeFieldHelp1 = new TimeCodeFieldHelp(this);
    mTimeCodeFieldHelp1->setObjectName(u"TimeCodeFieldHelp1"_s);
    mTimeCodeFieldHelp1->setGeometry(268, 17, 16, 16);
    // The opener is empty by default, and calling an empty std::function throws, hence the test
    // before the call.
    connect(mTimeCodeFieldHelp1, &TimeCodeFieldHelp::openLinkRequested, this,
            [this](const QString &name) {
                if (m_openLink)
                    m_openLink(name);
            });

    mLabel1 = DialogControls::label(this, u"Label1"_s, u"to each timecode."_s,
                                    QRect(304, 14, 144, 20));

    const auto makeNote = [this](const QString &name, const QString &text, const QRect &at) {
        QLabel *note = DialogControls::label(this, name, text, at);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setFont(ZYL_Controls::smallSystemFont());
        return note;
    };
    mStaticText1 = makeNote(u"StaticText1"_s,
                            u"Enter an adjustment amount. This action is undoable."_s,
                            QRect(142, 48, 318, 39));

    mSelectionOnly = new QCheckBox(u"Adjust Selection Only"_s, this);
    mSelectionOnly->setObjectName(u"SelectionOnly"_s);
    mSelectionOnly->setGeometry(142, 89, 208, 20);

    mStaticText3 = makeNote(u"StaticText3"_s,
                            u"Normally all timecodes in the document will be adjusted. Check this "
                            u"box to adjust only those timecodes within the current selection."_s,
                            QRect(142, 121, 318, 46));

    mCancelButton
        = DialogControls::button(this, u"CancelButton"_s, u"Cancel"_s, QRect(288, 183, 80, 20));
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mAdjustButton
        = DialogControls::button(this, u"AdjustButton"_s, u"Adjust"_s, QRect(380, 183, 80, 20));
    mAdjustButton->setDefaultRole(true);
    connect(mAdjustButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    // The field's own validation switches the button, so an amount it reports as invalid cannot be
    // applied by a click.
    connect(mAdjustField, &TimeCodeField::ValidationStatus, mAdjustButton,
            &QWidget::setEnabled);

    mAddSubtractPopupMenu = new QComboBox(this);
    mAddSubtractPopupMenu->setObjectName(u"AddSubtractPopupMenu"_s);
    mAddSubtractPopupMenu->addItems({u"Add"_s, u"Subtract"_s});
    mAddSubtractPopupMenu->setCurrentIndex(0);
    mAddSubtractPopupMenu->setGeometry(20, 16, 110, 20);

    setTabOrder(mAdjustField, mSelectionOnly);
    setTabOrder(mSelectionOnly, mCancelButton);
    setTabOrder(mCancelButton, mAdjustButton);
    setTabOrder(mAdjustButton, mAddSubtractPopupMenu);

    // Has to come last, because it moves controls that must exist by then.
    Event_Open();
}

AdjustTimesDialog::~AdjustTimesDialog() = default;

void AdjustTimesDialog::Event_Open()
{
    ZYL_Controls::swap(mAdjustButton, mCancelButton);
    // These shifts apply on top of the geometry set in the constructor: the pop-up goes from 16 to
    // 12 and the field from 14 to 13.
    mAddSubtractPopupMenu->move(mAddSubtractPopupMenu->x(), mAddSubtractPopupMenu->y() - 4);
    mAdjustField->move(mAdjustField->x(), mAdjustField->y() - 1);
}

void AdjustTimesDialog::adjustTimesInField(TranscriptField &field,
                                           const TimeCodeFormatter &formatter,
                                           TranscriptParser parser,
                                           const TimecodeFormatSource &format, LinkOpener openLink)
{
    AdjustTimesDialog dialog(field.window(), std::move(openLink));
    dialog.setField(&field);
    dialog.setFormatter(formatter);
    dialog.setScanner(std::move(parser), format);
    // Selected once the formatter is set, so the first typed character replaces the initial
    // amount.
    dialog.mAdjustField->selectAll();
    dialog.exec();
}

void AdjustTimesDialog::setField(TranscriptField *field)
{
    mField = field;
}

void AdjustTimesDialog::setFormatter(const TimeCodeFormatter &formatter)
{
    mFormatter = formatter;
    // The formatter is used twice: here for typing the amount, and in apply() for the rate of the
    // scan.
    mAdjustField->setFormatter(formatter);
}

void AdjustTimesDialog::setScanner(TranscriptParser parser, const TimecodeFormatSource &format)
{
    m_parser = std::move(parser);
    // Just the address is kept, so the format must live as long as the dialog can still apply.
    m_format = &format;
}

TimeCode AdjustTimesDialog::getAdjustmentTime()
{
    TimeCode amount = mAdjustField->getTime();
    if (mAddSubtractPopupMenu->currentIndex() == 1)
        amount.toggleNegative();
    return amount;
}

void AdjustTimesDialog::dismiss(bool ok)
{
    // hide() sets no result code, so exec() does not tell whether the text was changed;
    // adjustTimesInField ignores its value.
    if (ok)
        apply();
    hide();
}

void AdjustTimesDialog::apply()
{
    // mField is a QPointer and becomes null if the field is destroyed while the dialog is open.
    if (!mField || !m_format)
        return;
    const TimeCode amount = getAdjustmentTime();
    // Taken before the selection and the insert, either of which may scroll the field, and put
    // back at the end.
    const qint64 firstLine = mField->scrollPosition();
    // Every code keeps its source name, as a rate conversion keeps it.
    const SourceKeepingFormat format(*m_format);
    TimecodeAdjuster adjuster(format);
    adjuster.setAdjustment(amount);
    m_parser.setFrameRate(mFormatter.rate());
    m_parser.setTarget(&adjuster);
    // Selecting everything lets both scopes share the code below, which works on the cursor's
    // selection.
    if (!mSelectionOnly->isChecked())
        mField->doSelectAll();
    const QString selected = typedText(mField->textCursor());
    if (selected.isEmpty())
        return;
    m_parser.parse(selected);
    m_parser.setTarget(nullptr);
    // A single insert for the whole rewritten text is what makes one undo enough.
    mField->insert(adjuster.getResult());
    mField->setScrollPosition(firstLine);
}

void AdjustTimesDialog::reject()
{
    // Replaces QDialog's handling of Esc, so it leaves by the same way as Cancel.
    dismiss(false);
}

void AdjustTimesDialog::closeEvent(QCloseEvent *event)
{
    hide();
    event->accept();
}

} // namespace Qix
