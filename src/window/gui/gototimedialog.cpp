#include "window/gui/gototimedialog.h"

#include "timecode/gui/timecodefield.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

GoToTimeDialog::GoToTimeDialog(const TimeCodeFormatter &formatter, const TimeCode &start,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Set Current Media Time"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    mTimeField = new TimeCodeField(this);
    mTimeField->setObjectName(u"TimeField"_s);
    mTimeField->setFormatter(formatter);
    mTimeField->setTime(start);
    form->addRow(u"Go to Time:"_s, mTimeField);
    mScrollAsNeededCheck = new QCheckBox(u"Scroll Transcript If Necessary"_s, this);
    mScrollAsNeededCheck->setObjectName(u"ScrollAsNeededCheck"_s);
    mScrollAsNeededCheck->setToolTip(u"Ensure that any notes associated with the new time are "
                                     u"visible."_s);
    mScrollAsNeededCheck->setChecked(true);
    form->addRow(QString(), mScrollAsNeededCheck);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    mGoButton = buttons->addButton(u"Go"_s, QDialogButtonBox::AcceptRole);
    mGoButton->setDefault(true);
    buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

GoToTimeChoice GoToTimeDialog::choice()
{
    return {mTimeField->getTime(), mScrollAsNeededCheck->isChecked()};
}

std::optional<GoToTimeChoice> GoToTimeDialog::displayDialog(QWidget *parent,
                                                            const TimeCodeFormatter &formatter,
                                                            const TimeCode &start,
                                                            const TranscriptDOM &view)
{
    Q_UNUSED(view);
    GoToTimeDialog dialog(formatter, start, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace Qix
