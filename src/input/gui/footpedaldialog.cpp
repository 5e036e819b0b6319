/*
 * Leads the user through steps that choose a pedal device, hold each pedal to capture its trigger,
 * pick its command and save. goStep is the hub: it sets mStep, the buttons, the picture and the
 * page, while nextStep and prevStep move one step from there. A timer polls the selected device,
 * and mStep decides whether the result becomes a trigger or lights the picture. The three
 * shortcuts being edited live in mShortcuts, apart from the manager's set, until save adds them;
 * cancelling therefore leaves that set alone. The device list must be filled and a device selected
 * before triggers can be captured.
 */
#include "input/gui/footpedaldialog.h"

#include "base/gui/dialogutilities.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/kv_slider.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/gui/commandparametergroup.h"
#include "input/gui/countdownspinner.h"
#include "input/gui/footpedalicon.h"
#include "input/inputdevicemanager.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "input/ticksource.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Ten scans a second while the timer runs.
constexpr int ScanIntervalMs = 100;
// The order in which pedals are compared and saved; the steps run through the same three
// constants.
constexpr int Pedals[]
    = {FootPedalDialog::CenterPedal, FootPedalDialog::LeftPedal, FootPedalDialog::RightPedal};
// Inside a page: the page panel stands at 132, 7 of the window, and the pages' texts start at
// 152 across; the title at 14 down, the first text at 46.
constexpr int PageLeft = 20;
constexpr int TitleTop = 7;
constexpr int TextTop = 39;
// 20 + 459 = 479 of the panel's 499, so the right margin is 20 like the left one.
constexpr int PageWidth = 459;

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &at,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *label = new QLabel(parent);
    ZYL_Controls::setText(label, text);
    label->setAlignment(alignment);
    label->setGeometry(at);
    return label;
}

/// A page's title, underlined, at the top of the page.
QLabel *makeTitle(QWidget *parent, const QString &text)
{
    QLabel *title = makeLabel(parent, text, QRect(PageLeft, TitleTop, PageWidth, 22));
    QFont font = title->font();
    font.setUnderline(true);
    title->setFont(font);
    return title;
}

QLabel *makeParagraph(QWidget *parent, const QString &text, const QRect &at)
{
    QLabel *label = makeLabel(parent, text, at);
    label->setWordWrap(true);
    return label;
}

/// A little smaller than the window's own type.
void setSmallType(QWidget *control)
{
    // Starts from the parent's font rather than the control's own, so a second call doesn't shrink
    // the text further. The size must be given in points: 10 becomes 9.
    QFont font = control->parentWidget() ? control->parentWidget()->font() : control->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    control->setFont(font);
}

void setTextColour(QLabel *label, QRgb colour)
{
    // QColor made from a QRgb ignores the alpha bits, so 0x000000 is solid black and not
    // transparent.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}

/// Where a pedal lights on the picture.
qint64 highlightOf(int pedal)
{
    // The dialog's pedal numbers are also step numbers; the picture has its own constants, so the
    // two are mapped here. Other steps light nothing.
    switch (pedal) {
    case FootPedalDialog::CenterPedal:
        return FootPedalIcon::CenterPedal;
    case FootPedalDialog::LeftPedal:
        return FootPedalIcon::LeftPedal;
    case FootPedalDialog::RightPedal:
        return FootPedalIcon::RightPedal;
    default:
        return FootPedalIcon::NoPedal;
    }
}

bool sameTrigger(const InputCombo *a, const InputCombo *b)
{
    // A null first trigger matches nothing, not even another null, so two pedals without a trigger
    // are not in conflict. The first argument is the one that may be null without a comparison
    // taking place.
    return a && a->Operator_Compare(b) == 0;
}

} // namespace

QString FootPedalDialog::introduction()
{
    return u"This dialog will help you to configure your foot pedal for use with QixNoterra. You "
           u"will be able to assign typical foot pedal commands to each button.\n\n"
           u"Once you have configured your foot pedal, you can edit your settings using the "
           u"\"Edit Shortcuts...\" dialog.\n\n"
           u"Make sure your foot pedal is plugged in, and then click \"Next.\" (If your foot pedal "
           u"is not plugged in, please quit QixNoterra, plug in the footpedal, and start "
           u"QixNoterra again.)\n\n"
           u"If you decide you'd rather do this later, or would prefer to configure your foot "
           u"pedal via the \"Edit Shortcuts...\" dialog, just click \"Cancel.\""_s;
}

// The flags ask for a title bar without a close button, which leaves the buttons and Escape as the
// ways out.
FootPedalDialog::FootPedalDialog(FootPedalServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(std::move(services))
{
    setWindowTitle(u"Set Up Foot Pedal"_s);
    setModal(true);
    setFixedSize(640, 424);
    setSizeGripEnabled(false);

    mPedalGraphic = new FootPedalIcon(this);
    mPedalGraphic->setObjectName(u"PedalGraphic"_s);
    mPedalGraphic->setGeometry(20, 46, 100, 80);

    mStepPanel = new QStackedWidget(this);
    mStepPanel->setObjectName(u"StepPanel"_s);
    mStepPanel->setGeometry(132, 7, 499, 364);
    // The pages are added empty first, so that each one can be filled at its fixed index in
    // whatever order the builders run.
    for (int i = 0; i < 5; ++i)
        mStepPanel->addWidget(new QWidget(mStepPanel));
    buildIntroPage(mStepPanel->widget(IntroPage));
    buildPedalPage(mStepPanel->widget(PedalPage));
    buildSummaryPage(mStepPanel->widget(SummaryPage));
    buildDevicePage(mStepPanel->widget(DevicePage));
    buildExistingPage(mStepPanel->widget(ExistingPage));
    mStepPanel->setCurrentIndex(IntroPage);

    mSeparator1 = new QFrame(this);
    mSeparator1->setObjectName(u"Separator1"_s);
    mSeparator1->setFrameShape(QFrame::HLine);
    mSeparator1->setFrameShadow(QFrame::Sunken);
    mSeparator1->setGeometry(0, 369, 640, 3);

    // No default button: Return does nothing here.
    const auto makeButton = [this](const QString &name, const QString &caption, int left) {
        return DialogControls::button(this, name, caption, QRect(left, 387, 80, 20));
    };
    // Cancel starts 20 from the left edge and Next ends at 540 + 80 = 620, 20 from the right. Back
    // ends at 528, which leaves 12 between it and Next.
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, 20);
    mCancelButton->setCancelRole(true);
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mBackButton = makeButton(u"BackButton"_s, u"< Back"_s, 448);
    connect(mBackButton, &QPushButton::clicked, this, &FootPedalDialog::prevStep);
    mNextButton = makeButton(u"NextButton"_s, u"Next >"_s, 540);
    connect(mNextButton, &QPushButton::clicked, this, &FootPedalDialog::nextStep);

    mPedalScanner = new QTimer(this);
    mPedalScanner->setObjectName(u"PedalScanner"_s);
    mPedalScanner->setInterval(ScanIntervalMs);
    connect(mPedalScanner, &QTimer::timeout, this, &FootPedalDialog::scanSelectedDevice);
    // The timer can't fire until control is back in an event loop, so starting it before the list
    // is filled below is no problem.
    mPedalScanner->start();

    // The arrows and Escape reach the window whatever control has the focus.
    qApp->installEventFilter(this);

    // These come last because they need the finished pages: the list takes its rows, and
    // Event_Open writes the summary labels and shows the first step.
    PedalLIst_Open();
    mCountdown->Countdown_Open();
    Event_Open();
}

FootPedalDialog::~FootPedalDialog()
{
    // The filter sits on the whole application, so it is taken off before the controls it serves
    // are torn down.
    qApp->removeEventFilter(this);
}

void FootPedalDialog::buildIntroPage(QWidget *page)
{
    QLabel *title = makeTitle(page, u"Setting Up Your Foot Pedal"_s);
    mPageTitles.insert(0, title);
    mHelpTexts.insert(
        0, makeParagraph(page, introduction(), QRect(PageLeft, TextTop, PageWidth, 300)));
}

void FootPedalDialog::buildPedalPage(QWidget *page)
{
    // Left empty here: the three pedal steps share this page, and goStep writes the title for the
    // pedal in hand.
    mPageTitles.insert(1, makeTitle(page, QString()));
    mBasicLabels.insert(0, makeLabel(page, u"Trigger:"_s, QRect(PageLeft, TextTop, 80, 20),
                                     Qt::AlignRight | Qt::AlignVCenter));
    mTriggerName = makeLabel(page, QString(), QRect(108, TextTop, 371, 20),
                             Qt::AlignLeft | Qt::AlignVCenter);
    mTriggerName->setObjectName(u"TriggerName"_s);
    mCountdown = new CountdownSpinner(page);
    mCountdown->setObjectName(u"Countdown"_s);
    mCountdown->setGeometry(70, 68, 30, 30);
    mCountdown->hide();
    QLabel *help = makeParagraph(
        page,
        u"Press and hold the appropriate foot pedal for 1-2 seconds to set the trigger. Note that "
        u"the name of the pedal shown here may not match your pedal precisely."_s,
        QRect(108, 66, 371, 48));
    setSmallType(help);
    mHelpTexts.insert(1, help);
    mBasicLabels.insert(1, makeLabel(page, u"Command:"_s, QRect(PageLeft, 128, 80, 20),
                                     Qt::AlignRight | Qt::AlignVCenter));
    // The command pop-up with its help and the parameter row; the field and the slider share
    // one place.
    mCommandGroup = new CommandParameterGroup(CommandParameterGroup::Mode::Assistant, page);
    mCommandGroup->commandPopup()->setGeometry(108, 124, 250, 22);
    mCommandGroup->CommandHelp()->setGeometry(108, 154, 371, 56);
    setSmallType(mCommandGroup->CommandHelp());
    mCommandGroup->ParamTitle()->setGeometry(PageLeft, 222, 80, 20);
    mCommandGroup->ParamField()->setGeometry(108, 221, 60, 22);
    mCommandGroup->ParamSlider()->setGeometry(108, 220, 200, 22);
    mCommandGroup->ParamLabel()->setGeometry(316, 222, 150, 20);
    // A new command can swap the field for the slider, so the unit label is placed again.
    // updateSummary writes to labels that buildSummaryPage makes, so this signal must not come
    // before the constructor has built all pages.
    connect(mCommandGroup, &CommandParameterGroup::commandChanged, this, [this] {
        placeParamLabel();
        updateSummary();
    });
}

void FootPedalDialog::placeParamLabel()
{
    // isHidden asks whether the field itself was hidden. isVisible would also be false while the
    // page or window is not showing, and would then pick the slider wrongly.
    const QWidget *control = mCommandGroup->ParamField()->isHidden()
                                 ? static_cast<QWidget *>(mCommandGroup->ParamSlider())
                                 : mCommandGroup->ParamField();
    QLabel *label = mCommandGroup->ParamLabel();
    // right() is the last pixel inside, so + 9 leaves a gap of 8. The slider covers 108 to 307,
    // which puts the label at 316; the field ends at 167, which puts it at 176.
    label->move(control->geometry().right() + 9, label->y());
}

QComboBox *FootPedalDialog::CommandPopup() const
{
    return mCommandGroup->commandPopup();
}

QLabel *FootPedalDialog::CommandHelp() const
{
    return mCommandGroup->CommandHelp();
}

QLabel *FootPedalDialog::ParamTitle() const
{
    return mCommandGroup->ParamTitle();
}

QixTextField *FootPedalDialog::ParamField() const
{
    return mCommandGroup->ParamField();
}

KV_Slider *FootPedalDialog::ParamSlider() const
{
    return mCommandGroup->ParamSlider();
}

QLabel *FootPedalDialog::ParamLabel() const
{
    return mCommandGroup->ParamLabel();
}

void FootPedalDialog::buildSummaryPage(QWidget *page)
{
    mPageTitles.insert(2, makeTitle(page, u"Summary"_s));
    mHelpTexts.insert(
        2, makeParagraph(page,
                         u"Here are your foot pedal settings. You can check your settings by "
                         u"pressing your foot pedals now; the appropriate pedal should light up "
                         u"on the graphic to the left."_s,
                         QRect(PageLeft, TextTop, PageWidth, 48)));
    // One line of the summary: the key of its caption in mBasicLabels, the member that receives
    // the value label, and that label's object name.
    struct Row
    {
        int caption;
        QString text;
        QLabel **value;
        const char *name;
    };
    const Row rows[] = {
        {4, u"Center Trigger:"_s, &mCenterTrigger, "CenterTrigger"},
        {3, u"Command:"_s, &mCenterCommand, "CenterCommand"},
        {2, u"Left Trigger:"_s, &mLeftTrigger, "LeftTrigger"},
        {5, u"Command:"_s, &mLeftCommand, "LeftCommand"},
        {6, u"Right Trigger:"_s, &mRightTrigger, "RightTrigger"},
        {7, u"Command:"_s, &mRightCommand, "RightCommand"},
    };
    // With steps of 22 and 32 the rows stand at 100, 122, 154, 176, 208 and 230, and top ends at
    // 262. The note below them then covers 270 to 310 and stays clear of the closing text at 330.
    int top = 100;
    for (const Row &row : rows) {
        mBasicLabels.insert(row.caption, makeLabel(page, row.text, QRect(PageLeft, top, 120, 20),
                                                   Qt::AlignRight | Qt::AlignVCenter));
        *row.value = makeLabel(page, QString(), QRect(148, top, 331, 20),
                               Qt::AlignLeft | Qt::AlignVCenter);
        (*row.value)->setObjectName(QString::fromLatin1(row.name));
        // A trigger row, then its command; a gap before the next pedal.
        top += row.caption == 4 || row.caption == 2 || row.caption == 6 ? 22 : 32;
    }
    mReplaceOrKeepSummary = makeParagraph(page, QString(), QRect(PageLeft, top + 8, PageWidth, 40));
    mReplaceOrKeepSummary->setObjectName(u"ReplaceOrKeepSummary"_s);
    mHelpTexts.insert(3, makeLabel(page,
                                   u"To make changes, click \"Back\". To use these settings, click "
                                   u"\"Save.\""_s,
                                   QRect(PageLeft, 330, PageWidth, 20)));
}

void FootPedalDialog::buildDevicePage(QWidget *page)
{
    mPageTitles.insert(3, makeTitle(page, u"Select Your Foot Pedal"_s));
    mSelectDevicePrompt = makeParagraph(
        page,
        u"Select your foot pedal from the list. Note that the name of the pedal in the list may "
        u"not exactly match your model number."_s,
        QRect(PageLeft, TextTop, PageWidth, 40));
    // Row numbers here are the indexes into m_deviceRows, so the list must not be sorted or filled
    // apart from it.
    mPedalList = new QListWidget(page);
    mPedalList->setObjectName(u"PedalLIst"_s);
    mPedalList->setSelectionMode(QAbstractItemView::SingleSelection);
    mPedalList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mPedalList->setGeometry(PageLeft, 86, PageWidth, 170);
    connect(mPedalList, &QListWidget::itemSelectionChanged, this,
            &FootPedalDialog::PedalLIst_Change);
    mSelectDeviceNote = makeParagraph(
        page,
        u"If your foot pedal does not appear in the list, make sure it is plugged in. If you "
        u"plugged in the pedal after launching QixNoterra, you will need to quit QixNoterra and "
        u"re-start it for the pedal to appear."_s,
        QRect(PageLeft, 266, PageWidth, 64));
}

void FootPedalDialog::buildExistingPage(QWidget *page)
{
    mPageTitles.insert(6, makeTitle(page, u"Replace Existing Shortcuts?"_s));
    mExistingShortcutIntro
        = makeParagraph(page, QString(), QRect(PageLeft, TextTop, PageWidth, 20));
    mExistingShortcutList = new QTreeWidget(page);
    mExistingShortcutList->setObjectName(u"ExistingShortcutList"_s);
    mExistingShortcutList->setColumnCount(2);
    mExistingShortcutList->setHeaderLabels({u"Shortcut"_s, u"Trigger"_s});
    mExistingShortcutList->setRootIsDecorated(false);
    mExistingShortcutList->setSelectionMode(QAbstractItemView::NoSelection);
    mExistingShortcutList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mExistingShortcutList->header()->setStretchLastSection(true);
    mExistingShortcutList->setGeometry(PageLeft, 64, PageWidth, 150);
    // Six tenths of the width less 20: 439 * 6 / 10 = 263. The trigger column stretches over what
    // is left.
    mExistingShortcutList->setColumnWidth(0, (PageWidth - 20) * 6 / 10);
    mExistingShortcutPrompt = makeParagraph(
        page,
        u"Would you like to replace these shortcuts with new ones that you define now, or keep "
        u"these shortcuts as well as the new ones that you define now?"_s,
        QRect(PageLeft, 222, PageWidth, 48));
    mReplaceChoice = new QRadioButton(u"Replace Existing Shortcuts"_s, page);
    mReplaceChoice->setObjectName(u"ReplaceChoice"_s);
    mReplaceChoice->setGeometry(PageLeft, 276, 300, 20);
    // Radio buttons with the same parent exclude each other, so checking one is enough. Replace
    // also holds when this page is skipped; there are then no device shortcuts listed to replace.
    mReplaceChoice->setChecked(true);
    mKeepChoice = new QRadioButton(u"Keep Existing Shortcuts"_s, page);
    mKeepChoice->setObjectName(u"KeepChoice"_s);
    mKeepChoice->setGeometry(PageLeft, 300, 300, 20);
}

void FootPedalDialog::Event_Open()
{
    // The parameter keeps the type it is given: a whole number for the centre pedal, a
    // floating-point one for the other two.
    const auto pedal = [](qint64 action, const QVariant &parameter) {
        auto shortcut = std::make_shared<QZ_Shortcut>();
        shortcut->action = action;
        shortcut->setParam(parameter);
        return shortcut;
    };
    mShortcuts.insert(CenterPedal, pedal(7, QVariant(qint64(0))));
    mShortcuts.insert(LeftPedal, pedal(25, QVariant(2.0)));
    mShortcuts.insert(RightPedal, pedal(15, QVariant(2.0)));
    // The labels are filled before the first step shows; goStep refreshes them when the summary is
    // reached.
    updateSummary();
    goStep(1);
}

void FootPedalDialog::runModal()
{
    // Hiding a dialog ends its exec loop, so this returns after dismiss. A save runs inside that
    // same dismiss and is finished by then.
    exec();
}

// --- steps ------------------------------------------------------------------------------------

void FootPedalDialog::goStep(int step)
{
    // Kept because step 3 needs the direction of travel, which is lost once mStep is overwritten.
    const int oldStep = mStep;
    mStep = step;
    // Both buttons go back to their usual state first, so each case below sets only what differs
    // and nothing carries over from the step before.
    mBackButton->setVisible(true);
    mBackButton->setEnabled(true);
    mNextButton->setVisible(true);
    mNextButton->setEnabled(true);
    mNextButton->setText(u"Next >"_s);
    switch (step) {
    case 1:
        mBackButton->setVisible(false);
        mPedalGraphic->setHighlight(FootPedalIcon::NoPedal);
        mStepPanel->setCurrentIndex(IntroPage);
        break;
    case 2:
        // Coming back with a device still selected leaves Next usable; otherwise PedalLIst_Change
        // enables it on selection.
        mNextButton->setEnabled(!mPedalList->selectedItems().isEmpty());
        mStepPanel->setCurrentIndex(DevicePage);
        break;
    case 3:
        // Without existing shortcuts the step is passed over in the direction of travel. mStep is
        // already 3 here, so coming from 2 the nested call goes on to 4, and coming from 4 it goes
        // back to 2.
        if (hasExistingShortcuts())
            mStepPanel->setCurrentIndex(ExistingPage);
        else if (oldStep < 3)
            nextStep();
        else
            prevStep();
        break;
    case CenterPedal:
    case LeftPedal:
    case RightPedal: {
        static const QString titles[]
            = {u"Configure Your Center Pedal"_s, u"Configure Your Left Pedal"_s,
               u"Configure Your Right Pedal"_s};
        // The index relies on the three pedal constants being consecutive, in the order centre,
        // left, right.
        ZYL_Controls::setText(mPageTitles.value(1), titles[step - CenterPedal]);
        mPedalGraphic->setHighlight(highlightOf(step));
        updatePedalStep(step);
        mStepPanel->setCurrentIndex(PedalPage);
        break;
    }
    case SummaryStep:
        mNextButton->setText(u"Save"_s);
        mPedalGraphic->setHighlight(FootPedalIcon::NoPedal);
        // Triggers and the replace or keep choice can change without a summary update, so the
        // labels are written afresh.
        updateSummary();
        mStepPanel->setCurrentIndex(SummaryPage);
        break;
    default:
        break;
    }
}

void FootPedalDialog::nextStep()
{
    // On the summary the same button reads Save, so a further step forward means saving.
    if (mStep < SummaryStep)
        goStep(mStep + 1);
    else
        dismiss(true);
}

void FootPedalDialog::prevStep()
{
    if (mStep > 1)
        goStep(mStep - 1);
}

void FootPedalDialog::updatePedalStep(int pedal)
{
    const std::shared_ptr<QZ_Shortcut> shortcut = mShortcuts.value(pedal);
    displayTrigger(mTriggerName, shortcut ? shortcut->trigger.get() : nullptr);
    // The group gets the shared shortcut itself. Showing it can switch between field and slider,
    // which is why the label is placed afterwards.
    mCommandGroup->showPedal(pedal, shortcut);
    placeParamLabel();
}

void FootPedalDialog::dismiss(bool save)
{
    // Hidden before saving, so a failure message doesn't stand over this window. The hiding also
    // stops the scanner through hideEvent; the selected row survives it, and save still reads the
    // device from there.
    hide();
    if (save)
        this->save();
}

bool FootPedalDialog::Event_KeyDown(int key)
{
    // True means the key is used up, even when it only beeps, so the focused control doesn't see
    // it as well.
    switch (key) {
    case Qt::Key_Left:
        // On the first step Back is hidden, so Left beeps there.
        if (!mBackButton->isHidden() && mBackButton->isEnabled())
            prevStep();
        else
            beep();
        return true;
    case Qt::Key_Right:
        // Right never saves: on the summary only a click on Save does.
        if (!mNextButton->isHidden() && mNextButton->isEnabled()
            && mStepPanel->currentIndex() != SummaryPage)
            nextStep();
        else
            beep();
        return true;
    case Qt::Key_Escape:
        dismiss(false);
        return true;
    default:
        return false;
    }
}

void FootPedalDialog::beep()
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

// --- window events ----------------------------------------------------------------------------

void FootPedalDialog::Event_Activate()
{
    // Recorded even while a question is open, because askToReassign reads it afterwards to decide
    // whether scanning goes on.
    m_active = true;
    if (!m_asking)
        mPedalScanner->start();
}

void FootPedalDialog::Event_Deactivate()
{
    m_active = false;
    mPedalScanner->stop();
}

bool FootPedalDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    return QDialog::event(event);
}

bool FootPedalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(watched, event);
    // A key press passes through the filter for the native window object first; that is no
    // QWidget, so it goes by and is handled once, at the widget. An open pop-up list is a window
    // of its own and keeps its arrow keys.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // On macOS the arrow keys carry the keypad modifier, so that one is let through. Shift,
    // Control, Alt or Meta leaves the key to the focused control.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QDialog::eventFilter(watched, event);
    return Event_KeyDown(key->key()) || QDialog::eventFilter(watched, event);
}

void FootPedalDialog::keyPressEvent(QKeyEvent *event)
{
    // Return presses no button: there is no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FootPedalDialog::hideEvent(QHideEvent *event)
{
    // Hiding stops the scanner by itself, without relying on a deactivation event.
    Event_Deactivate();
    QDialog::hideEvent(event);
}

// --- choosing the device ----------------------------------------------------------------------

void FootPedalDialog::PedalLIst_Open()
{
    // The row and the list item are added together, and a skipped device adds neither, so row n of
    // the list stays record n.
    for (const auto &record : m_services.devices.connectedDeviceRecords()) {
        if (m_services.devices.isInvalidDevice(record.get()))
            continue;
        m_deviceRows << record;
        mPedalList->addItem(record->displayName);
    }
}

std::shared_ptr<GameDeviceRecord> FootPedalDialog::getSelectedDeviceRecord() const
{
    const QList<QListWidgetItem *> selected = mPedalList->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // Shared ownership keeps the record alive for the caller; without a selection the result is
    // null.
    return m_deviceRows.value(mPedalList->row(selected.first()));
}

void FootPedalDialog::PedalLIst_Change()
{
    const std::shared_ptr<GameDeviceRecord> record = getSelectedDeviceRecord();
    // Looked up once per selection. The tree filled from it is what hasExistingShortcuts counts,
    // so this also decides whether step 3 is shown.
    const QList<std::shared_ptr<QZ_Shortcut>> existing = getExistingShortcuts();
    mExistingShortcutList->clear();
    if (record) {
        setWindowTitle(u"Set Up "_s + record->displayName);
        ZYL_Controls::setText(mExistingShortcutIntro,
                              u"There are already shortcuts associated with $1."_s.replace(
                                  u"$1"_s, record->displayName));
    } else {
        setWindowTitle(u"Set Up Foot Pedal"_s);
    }
    // Constructing the item with the tree as its parent inserts it, and the tree owns it from then
    // on.
    for (const auto &shortcut : existing)
        new QTreeWidgetItem(mExistingShortcutList,
                            {shortcut->getTitle(), getShortcutButton(shortcut.get())});
    // Next depends on a selection on the device page alone; a change while another page shows must
    // leave its buttons as they are.
    if (mStepPanel->currentIndex() == DevicePage)
        mNextButton->setEnabled(bool(record));
    // Triggers taken on one device never carry over to another; the commands stay.
    for (const auto &shortcut : std::as_const(mShortcuts))
        shortcut->clearTrigger();
}

// --- capturing the pedals ---------------------------------------------------------------------

void FootPedalDialog::scanSelectedDevice()
{
    if (m_asking)
        return;
    // Before a device is chosen there is nothing to poll, so the early ticks of the timer end
    // here.
    const std::shared_ptr<GameDeviceRecord> record = getSelectedDeviceRecord();
    if (!record)
        return;
    std::shared_ptr<GameCombo> combo = m_services.devices.currentDeviceCombo(record.get());
    // A pedal trigger never depends on the modifier keys.
    if (combo)
        combo->setModifiers(InputCombo::IgnoreModifiersBit);
    // A null combo is passed on as well: the hold has to learn that nothing is pressed, and the
    // summary puts its light out. The other steps ignore the result.
    if (mStep >= CenterPedal && mStep <= RightPedal)
        scanTriggerForPedal(combo, mStep);
    else if (mStep == SummaryStep)
        displayPressedPedal(combo);
}

void FootPedalDialog::scanTriggerForPedal(const std::shared_ptr<GameCombo> &combo, int pedal)
{
    // Held as a shared pointer because a completed hold can replace the shortcut's trigger while
    // this function still runs.
    const std::shared_ptr<InputCombo> current = getPedalTrigger(pedal);
    // The spinner's maximum goes into the scan and the scan's result is drawn on the same spinner,
    // so both work on one scale.
    const DeviceHold::Scan scan
        = m_hold.scan(combo, current.get(), m_services.ticks.ticks(), mCountdown->maximum());
    if (scan.outcome == DeviceHold::Outcome::Complete)
        assignTrigger(combo, pedal);
    showHold(*mCountdown, scan);
}

std::shared_ptr<InputCombo> FootPedalDialog::getPedalTrigger(int pedal) const
{
    const std::shared_ptr<QZ_Shortcut> shortcut = mShortcuts.value(pedal);
    return shortcut ? shortcut->trigger : nullptr;
}

void FootPedalDialog::assignTrigger(const std::shared_ptr<GameCombo> &combo, int pedal)
{
    const std::shared_ptr<QZ_Shortcut> shortcut = mShortcuts.value(pedal);
    // Holding the pedal that is already set ends here, before any question about conflicts.
    if (!combo || !shortcut || sameTrigger(shortcut->trigger.get(), combo.get()))
        return;
    // True means the user refused to take the trigger over, and the pedal keeps what it had.
    if (alreadyAssigned(combo))
        return;
    shortcut->trigger = combo;
    // Only the page's own label is updated; the summary reads the trigger when it is next written.
    displayTrigger(mTriggerName, combo.get());
}

bool FootPedalDialog::alreadyAssigned(const std::shared_ptr<GameCombo> &combo)
{
    if (!combo)
        return false;
    std::shared_ptr<QZ_Shortcut> conflict;
    // The pedals are checked first, as their shortcuts are not in the manager's set yet. The step
    // in hand is left out: its old trigger is about to be replaced.
    for (const int pedal : Pedals) {
        const std::shared_ptr<QZ_Shortcut> other = mShortcuts.value(pedal);
        if (pedal != mStep && other && sameTrigger(other->trigger.get(), combo.get()))
            conflict = other;
    }
    if (conflict) {
        // If the centre pedal's button is held for the left one and the user agrees, the centre
        // trigger is cleared at once and shows as undefined until it is captured again.
        if (!askToReassign(*conflict))
            return true;
        conflict->clearTrigger();
    }
    // A shortcut that stays in the set with the same trigger: saving takes it over, so that
    // triggers stay unique.
    conflict.reset();
    // Nothing in the set is changed here, even with the user's consent; the trigger is taken away
    // in save, so Cancel still undoes it. Shortcuts about to be replaced are not asked about.
    for (const auto &shortcut : remainingShortcuts()) {
        if (sameTrigger(shortcut->trigger.get(), combo.get()))
            conflict = shortcut;
    }
    return conflict && !askToReassign(*conflict);
}

bool FootPedalDialog::askToReassign(const QZ_Shortcut &shortcut)
{
    // The question runs a nested event loop: a scan in it would see the same hold and ask
    // again.
    const bool scanning = mPedalScanner->isActive();
    mPedalScanner->stop();
    // Stopping the timer isn't enough: this window can be activated again while the question is
    // open, and Event_Activate would start it.
    m_asking = true;
    const bool reassign = m_services.dialogs.dlgOverrideConflictingShortcut(
        m_services.shortcuts.getShortcutName(&shortcut),
        m_services.shortcuts.getShortcutTriggerName(shortcut));
    m_asking = false;
    // Activation can come on either side of the question's return. If it came before, m_active is
    // true and scanning resumes here; if it is still to come, Event_Activate starts the timer.
    if (scanning && m_active)
        mPedalScanner->start();
    return reassign;
}

void FootPedalDialog::displayTrigger(QLabel *label, const InputCombo *trigger)
{
    // The cast gives null for a missing trigger and for one of another kind, so both read
    // "undefined" in red.
    if (const auto *game = dynamic_cast<const GameCombo *>(trigger)) {
        setTextColour(label, 0x000000);
        ZYL_Controls::setText(label, game->elementDescription());
    } else {
        setTextColour(label, 0xFF0000);
        ZYL_Controls::setText(label, u"undefined"_s);
    }
}

void FootPedalDialog::displayPressedPedal(const std::shared_ptr<GameCombo> &combo)
{
    // Nothing pressed puts the light out. A combo that matches no pedal leaves the picture as it
    // is.
    if (!combo) {
        mPedalGraphic->setHighlight(FootPedalIcon::NoPedal);
        return;
    }
    for (const int pedal : Pedals) {
        // The pressed combo goes first because it is known to be there; a pedal's own trigger may
        // be null.
        if (sameTrigger(combo.get(), getPedalTrigger(pedal).get()))
            mPedalGraphic->setHighlight(highlightOf(pedal));
    }
}

// --- existing shortcuts, summary, saving ------------------------------------------------------

QList<std::shared_ptr<QZ_Shortcut>> FootPedalDialog::getExistingShortcuts() const
{
    const std::shared_ptr<GameDeviceRecord> record = getSelectedDeviceRecord();
    if (!record)
        return {};
    // Devices are matched by the raw name, not by the display name shown in the list.
    return m_services.shortcuts.getDeviceShortcuts(record->rawName);
}

QString FootPedalDialog::getShortcutButton(const QZ_Shortcut *shortcut)
{
    // The cast of a null trigger is null too, so a shortcut without a device trigger gives an
    // empty text.
    const auto *game
        = shortcut ? dynamic_cast<const GameCombo *>(shortcut->trigger.get()) : nullptr;
    return game ? game->elementDescription() : QString();
}

bool FootPedalDialog::hasExistingShortcuts() const
{
    // Counts the rows filled in at the last selection instead of asking the manager again, so the
    // answer stays the same through the steps.
    return mExistingShortcutList->topLevelItemCount() > 0;
}

bool FootPedalDialog::replacingExistingShortcuts() const
{
    return mReplaceChoice->isChecked();
}

QList<std::shared_ptr<QZ_Shortcut>> FootPedalDialog::remainingShortcuts() const
{
    // A list of its own: taking entries out below leaves the manager's set as it is.
    QList<std::shared_ptr<QZ_Shortcut>> remaining = m_services.shortcuts.shortcuts();
    if (replacingExistingShortcuts()) {
        // Shared pointers compare by address, so this takes out the very same shortcuts and not
        // others with equal contents.
        for (const auto &replaced : getExistingShortcuts())
            remaining.removeOne(replaced);
    }
    return remaining;
}

void FootPedalDialog::updateSummary()
{
    const struct
    {
        int pedal;
        QLabel *trigger;
        QLabel *command;
    } rows[] = {{CenterPedal, mCenterTrigger, mCenterCommand},
                {LeftPedal, mLeftTrigger, mLeftCommand},
                {RightPedal, mRightTrigger, mRightCommand}};
    for (const auto &row : rows) {
        const std::shared_ptr<QZ_Shortcut> shortcut = mShortcuts.value(row.pedal);
        displayTrigger(row.trigger, shortcut ? shortcut->trigger.get() : nullptr);
        ZYL_Controls::setText(row.command, m_services.shortcuts.getShortcutName(shortcut.get()));
    }
    // The note speaks of existing shortcuts, so it is hidden when the device has none, whatever
    // the radio buttons say.
    if (hasExistingShortcuts()) {
        ZYL_Controls::setText(
            mReplaceOrKeepSummary,
            replacingExistingShortcuts()
                ? u"These commands will replace existing shortcuts for this device."_s
                : u"These commands will supplement existing shortcuts for this device."_s);
        mReplaceOrKeepSummary->show();
    } else {
        mReplaceOrKeepSummary->hide();
    }
}

bool FootPedalDialog::addIfValid(const std::shared_ptr<QZ_Shortcut> &shortcut)
{
    // A pedal the user skipped has no trigger and is left out; so is one whose action is 0. A
    // setup with one captured pedal therefore adds one shortcut.
    if (!shortcut || !shortcut->trigger || shortcut->action == 0)
        return false;
    m_services.shortcuts.add(shortcut);
    return true;
}

void FootPedalDialog::save()
{
    ShortcutManager &shortcuts = m_services.shortcuts;
    // Has to come before the adding: a lookup by device afterwards could return the new pedal
    // shortcuts too, and they would be removed again.
    if (replacingExistingShortcuts()) {
        for (const auto &replaced : getExistingShortcuts())
            shortcuts.remove(replaced.get());
    }
    // Remembers which shortcuts are new, for the conflict pass below.
    QList<std::shared_ptr<QZ_Shortcut>> added;
    for (const int pedal : Pedals) {
        if (addIfValid(mShortcuts.value(pedal)))
            added << mShortcuts.value(pedal);
    }
    // Triggers stay unique: a shortcut kept in the set gives up the trigger a pedal took (the
    // user agreed to that when the pedal was held).
    for (const auto &shortcut : shortcuts.shortcuts()) {
        // A new shortcut would match its own trigger and lose it, so the added ones are passed
        // over.
        if (added.contains(shortcut))
            continue;
        // Every trigger here is set, as addIfValid lets no other in. The older shortcut loses its
        // trigger but stays in the set with its command.
        for (const auto &pedal : std::as_const(added)) {
            if (sameTrigger(shortcut->trigger.get(), pedal->trigger.get()))
                shortcut->clearTrigger();
        }
    }
    // The two writes are tried independently, and their errors are gathered into one message
    // instead of stopping at the first.
    QStringList failures;
    if (const Result<void> written = shortcuts.save(); !written)
        failures << written.error().detail;
    // Sent after the conflicts are settled, so listeners see the finished set, and sent even when
    // the file could not be written.
    shortcuts.broadcastChange();
    if (const std::shared_ptr<GameDeviceRecord> record = getSelectedDeviceRecord()) {
        // Marked before the record is stored, so the stored copy carries the mark as well.
        record->active = true;
        if (const Result<void> stored = m_services.devices.updateDeviceRecord(*record); !stored)
            failures << stored.error().detail;
    }
    // The window is hidden already; the set stays in effect for this run.
    if (!failures.isEmpty())
        m_services.dialogs.dlgDisplayMessage(u"The foot pedal settings could not be saved."_s,
                                             failures.join(u"\n"_s), u"Set Up Foot Pedal"_s);
}

} // namespace Qix
