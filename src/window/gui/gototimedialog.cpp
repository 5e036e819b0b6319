/*
 * Runs a modal dialog in which the user types a media time or picks one from the transcript's
 * list, and hands back that time or nothing. displayDialog is the entry: it builds the dialog, has
 * setup load the formatter, the rows and the start time, and blocks in exec. Selecting a row
 * copies its time into the field, and both Go and a double click take the answer from the field.
 * The outcome is kept in mNewTime, which dismiss and closeEvent set or clear before they hide the
 * dialog and so end exec.
 */
#include "window/gui/gototimedialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcripttimespan.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Column 0 keeps the row's TimeCode under this role; setTimeList writes it and getTimeCode reads
// it, so the shown text is not parsed back.
constexpr int TimeRole = Qt::UserRole;

} // namespace

GoToTimeDialog::GoToTimeDialog(QWidget *parent, LinkOpener openLink)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_openLink(std::move(openLink))
{
    setWindowTitle(u"Set Current Media Time"_s);
    setModal(true);
    resize(640, 395);
    setMinimumSize(500, 200);
    setMaximumSize(1024, 32000);

    mTimeLabel = DialogControls::label(this, u"StaticLabel"_s, u"Go to Time:"_s,
                                       QRect(20, 14, 96, 20), Qt::AlignRight);

    mTimeField = new TimeCodeField(this);
    mTimeField->setObjectName(u"TimeField"_s);
    mTimeField->setGeometry(128, 13, 100, 22);
    // The handler looks up mGoButton when a status arrives, not when it is connected, so the
    // button can be made further down. The field must not report a status before that, which is
    // why times are set in setup and not here.
    connect(mTimeField, &TimeCodeField::ValidationStatus, this,
            [this](bool valid) { mGoButton->setEnabled(valid); });

    mTimeCodeFieldHelp1 = new TimeCodeFieldHelp(this);
    mTimeCodeFieldHelp1->setObjectName(u"TimeCodeFieldHelp1"_s);
    mTimeCodeFieldHelp1->setGeometry(234, 15, 16, 16);
    connect(mTimeCodeFieldHelp1, &TimeCodeFieldHelp::openLinkRequested, this,
            [this](const QString &name) {
                if (m_openLink)
                    m_openLink(name);
            });

    mScrollAsNeededCheck = new QCheckBox(u"Scroll Transcript If Necessary"_s, this);
    mScrollAsNeededCheck->setObjectName(u"ScrollAsNeededCheck"_s);
    mScrollAsNeededCheck->setToolTip(u"Ensure that any notes associated with the new time are "
                                     u"visible."_s);
    mScrollAsNeededCheck->setChecked(true);
    mScrollAsNeededCheck->setGeometry(128, 43, 240, 20);

    mKnownTimesLabel = DialogControls::label(this, u"StaticLabel"_s, u"Known Times:"_s,
                                             QRect(20, 75, 96, 20), Qt::AlignRight);

    mKnownTimesList = new QTreeWidget(this);
    mKnownTimesList->setObjectName(u"KnownTimesList"_s);
    mKnownTimesList->setToolTip(u"Double click to jump to a known time."_s);
    mKnownTimesList->setColumnCount(2);
    mKnownTimesList->setHeaderHidden(true);
    mKnownTimesList->setRootIsDecorated(false);
    mKnownTimesList->setUniformRowHeights(true);
    mKnownTimesList->setSelectionMode(QAbstractItemView::SingleSelection);
    mKnownTimesList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mKnownTimesList->setTextElideMode(Qt::ElideRight);
    mKnownTimesList->header()->setStretchLastSection(true);
    // The time column stays at 100 pixels and the stretched last section gives the rest of the
    // width to the transcript text.
    mKnownTimesList->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    mKnownTimesList->setColumnWidth(0, 100);
    mKnownTimesList->setGeometry(128, 75, 492, 264);
    EdgeAnchors::setLocks(mKnownTimesList, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                               | AnchorEdge::Bottom);
    connect(mKnownTimesList, &QTreeWidget::itemSelectionChanged, this,
            &GoToTimeDialog::KnownTimesList_Change);
    connect(mKnownTimesList, &QTreeWidget::itemDoubleClicked, this,
            &GoToTimeDialog::KnownTimesList_DoubleClick);

    const auto makeButton = [this](const QString &name, const QString &caption, const QRect &at) {
        KV_PushButton *button = DialogControls::button(this, name, caption, at);
        EdgeAnchors::setLocks(button, AnchorEdge::Right | AnchorEdge::Bottom);
        return button;
    };
    // Designed Cancel left of Go; the opening swaps them.
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, QRect(472, 355, 68, 20));
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mGoButton = makeButton(u"GoButton"_s, u"Go"_s, QRect(552, 355, 68, 20));
    mGoButton->setDefaultRole(true);
    connect(mGoButton, &QPushButton::clicked, this, [this] { dismiss(true); });

    setTabOrder(mTimeField, mScrollAsNeededCheck);
    setTabOrder(mScrollAsNeededCheck, mKnownTimesList);
    setTabOrder(mKnownTimesList, mCancelButton);
    setTabOrder(mCancelButton, mGoButton);

    Event_Open();
}

GoToTimeDialog::~GoToTimeDialog() = default;

void GoToTimeDialog::Event_Open()
{
    ZYL_Controls::swap(mGoButton, mCancelButton);
    mKnownTimesList->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

std::optional<TimeCode> GoToTimeDialog::displayDialog(QWidget *parent,
                                                      const TimeCodeFormatter &formatter,
                                                      const TimeCode &start,
                                                      const TranscriptDOM &view, bool &scroll,
                                                      LinkOpener openLink)
{
    GoToTimeDialog dialog(parent, std::move(openLink));
    dialog.setup(formatter, start, view);
    // The return value is of no use: dismiss hides the dialog without calling accept, so exec
    // reports Rejected for Go as well.
    dialog.exec();
    // Set even when the user cancels; the overload below drops it in that case.
    scroll = dialog.getScrollAsNeeded();
    return dialog.getResultTime();
}

std::optional<GoToTimeChoice> GoToTimeDialog::displayDialog(QWidget *parent,
                                                            const TimeCodeFormatter &formatter,
                                                            const TimeCode &start,
                                                            const TranscriptDOM &view,
                                                            LinkOpener openLink)
{
    bool scroll = true;
    const std::optional<TimeCode> time
        = displayDialog(parent, formatter, start, view, scroll, std::move(openLink));
    if (!time)
        return std::nullopt;
    return GoToTimeChoice{*time, scroll};
}

void GoToTimeDialog::setup(const TimeCodeFormatter &formatter, const TimeCode &start,
                           const TranscriptDOM &view)
{
    // Has to come before setTimeList, which formats the row times with mFormatter. The field's
    // text is selected last, once the start time is in, so that typing replaces it.
    mFormatter = formatter;
    mTimeField->setFormatter(formatter);
    setTimeList(view);
    mTimeField->setTime(start);
    mTimeField->selectAll();
}

QString GoToTimeDialog::rowText(QStringView content)
{
    QString text = content.toString();
    // The pair goes first so that "a\r\nb" gets one space and not two. Two line breaks in a row
    // still leave two spaces.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text = text.trimmed();
    // Lengths are in UTF-16 units, and the dots come on top, so a shortened row can be
    // MaxTextLength + 3 long.
    if (text.size() > MaxTextLength) {
        qsizetype cut = MaxTextLength;
        // Never half a character: a pair that the cut would split goes as a whole.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut) + u"..."_s;
    }
    return text;
}

void GoToTimeDialog::setTimeList(const TranscriptDOM &view)
{
    mKnownTimesList->clear();
    QList<QTreeWidgetItem *> rows;
    for (const TranscriptTimeSpan *span : view.spansByTime()) {
        auto *row = new QTreeWidgetItem;
        // Item texts are plain text: markup in the transcript shows as written.
        row->setText(0, mFormatter.format_raw(span->time()));
        row->setText(1, rowText(span->content()));
        row->setData(0, TimeRole, QVariant::fromValue(span->time()));
        rows.append(row);
    }
    // The tree takes ownership of the rows here, and clear deletes those of an earlier call.
    mKnownTimesList->addTopLevelItems(rows);
}

TimeCode GoToTimeDialog::getTimeCode(int row) const
{
    // topLevelItem gives null for a row out of range, -1 included, and the result is then a
    // default TimeCode.
    const QTreeWidgetItem *item = mKnownTimesList->topLevelItem(row);
    return item ? item->data(0, TimeRole).value<TimeCode>() : TimeCode();
}

bool GoToTimeDialog::getScrollAsNeeded() const
{
    return mScrollAsNeededCheck->isChecked();
}

void GoToTimeDialog::KnownTimesList_Change()
{
    const QList<QTreeWidgetItem *> selected = mKnownTimesList->selectedItems();
    // Losing the selection, as when the list is cleared, leaves the time in the field alone.
    if (selected.isEmpty())
        return;
    mTimeField->setTime(getTimeCode(mKnownTimesList->indexOfTopLevelItem(selected.first())));
}

void GoToTimeDialog::KnownTimesList_DoubleClick()
{
    if (mKnownTimesList->selectedItems().isEmpty())
        return;
    // A double click on a row that is already selected sends no selection change, so the time is
    // copied again. A user who selects the row for 10 seconds, types 20 seconds and then double
    // clicks the row gets 10.
    KnownTimesList_Change();
    dismiss(true);
}

void GoToTimeDialog::dismiss(bool ok)
{
    if (ok)
        mNewTime = mTimeField->getTime();
    else
        mNewTime.reset();
    hide();
}

void GoToTimeDialog::reject()
{
    // QDialog calls reject for Esc. Its own version is not run, so the dialog ends through dismiss
    // and does not emit rejected.
    dismiss(false);
}

void GoToTimeDialog::closeEvent(QCloseEvent *event)
{
    // Has the effect of dismiss(false) and then accepts the event; QDialog's handler, which would
    // call reject, is not used.
    mNewTime.reset();
    hide();
    event->accept();
}

} // namespace Qix
