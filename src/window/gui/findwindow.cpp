/*
 * A modal find and replace dialog that edits a SearchOptions object and runs the searches through
 * it. setOptions must come first: it loads the controls from the object, and until then searching
 * and saving do nothing. Find Next, Replace, Replace All and Close write the controls back through
 * saveOptions before going on, while Cancel only hides the window and drops edits not yet saved.
 * Edits to either text pass through enableFindButtons, which decides which buttons can be used.
 */
#include "window/gui/findwindow.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/nativelayoutmanager.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/typedtext.h"
#include "controls/gui/zyl_controls.h"
#include "window/gui/searchoptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

FindWindow::FindWindow(std::optional<DialogUnits> units)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"Find and Replace"_s);
    // Modal from its first showing, which the layout does.
    setModal(true);
    resize(480, 240);

    // Creation order is the window's control order and the order of the layout's capture.
    mFindText = makeText(u"FindText"_s, u"The text to search for. Press alt-return to enter a "
                                        u"new line character."_s);
    mReplaceText = makeText(u"ReplaceText"_s, u"The text that will replace the found phrase. "
                                              u"Press alt-return to enter a new line character."_s);
    const auto makeBox = [this](const QString &name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    mCaseSensitive = makeBox(u"CaseSensitive"_s, u"&Case Sensitive"_s);
    mStartAtTop = makeBox(u"StartAtTop"_s, u"&Start at Top"_s);
    mWrapAround = makeBox(u"WrapAround"_s, u"&Wrap Around"_s);
    mFindNextButton
        = makeButton(u"FindNextButton"_s, u"&Find Next"_s, &FindWindow::FindNextButton_Action);
    mFindNextButton->setDefaultRole(true);
    mReplaceButton
        = makeButton(u"ReplaceButton"_s, u"&Replace"_s, &FindWindow::ReplaceButton_Action);
    mReplaceAllButton = makeButton(u"ReplaceAllButton"_s, u"Replace &All"_s,
                                   &FindWindow::ReplaceAllButton_Action);
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, &FindWindow::CancelButton_Action);
    mCancelButton->setCancelRole(true);
    mCancelButton->setToolTip(u"Closes the dialog without preserving the current search "
                              u"settings"_s);
    mDontFindButton
        = makeButton(u"DontFindButton"_s, u"Close"_s, &FindWindow::DontFindButton_Action);
    mDontFindButton->setToolTip(u"Closes the dialog and preserves the current search settings"_s);
    // No options are set yet, so there is nothing to search; setOptions refreshes these states.
    for (KV_PushButton *button : {mFindNextButton, mReplaceButton, mReplaceAllButton})
        button->setEnabled(false);

    const auto makeLabel = [this](const QString &name, const QString &caption, QWidget *buddy) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(buddy);
        // Its accelerator selects the text as well as focusing it.
        label->installEventFilter(this);
        return label;
    };
    mFindLabel = makeLabel(u"FindLabel"_s, u"Fi&nd:"_s, mFindText);
    mReplaceLabel = makeLabel(u"ReplaceLabel"_s, u"Re&place:"_s, mReplaceText);

    // Each pass links a neighbouring pair, so the ten controls take nine calls and the loop starts
    // at 1. The labels are left out because they only lead to their buddies.
    QWidget *order[] = {mFindText,       mReplaceText,   mCaseSensitive,    mStartAtTop,
                        mWrapAround,     mFindNextButton, mReplaceButton,   mReplaceAllButton,
                        mCancelButton,   mDontFindButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // This comes last because the layout places every control made above.
    Event_Open(units);
}

FindWindow::~FindWindow() = default;

QixTextArea *FindWindow::makeText(const QString &name, const QString &tooltip)
{
    auto *area = new QixTextArea(this);
    area->setObjectName(name);
    area->setToolTip(tooltip);
    area->setAcceptRichText(false);
    // Tab moves on to the next control instead of being typed into the text.
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection shows only while the text has the focus.
    QPalette palette = area->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    area->setPalette(palette);
    area->events().keyDown = [this, area](const QKeyEvent &key) { return textKeyDown(area, key); };
    // Both text areas report here, though only the find text affects the buttons.
    connect(area, &ModeAwareTextArea::subTextChange, this, &FindWindow::enableFindButtons);
    return area;
}

KV_PushButton *FindWindow::makeButton(const QString &name, const QString &caption,
                                      void (FindWindow::*action)())
{
    auto *button = new KV_PushButton(caption, this);
    button->setObjectName(name);
    // The default and cancel roles answer Return and Esc; focus alone makes no button default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void FindWindow::Event_Open(std::optional<DialogUnits> units)
{
    mLayoutManager = std::make_unique<NativeLayoutManager>(this);
    NativeLayoutManager &layout = *mLayoutManager;
    // Given units replace the layout's ratios before the first control is placed, so that one set
    // of ratios serves them all.
    if (units)
        layout.setRatios(units->horizontal, units->vertical);
    mFindLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setControlDLU(mFindLabel, 7, 10, 50, 8);
    layout.setControlDLU(mFindText, 60, 7, 180, 36);
    layout.setControlDLU(mFindNextButton, 247, 7, 50, 14);
    mReplaceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The remaining controls are placed from ones already placed, so the order of these calls
    // matters. Label and text move down by the same 43: the find text starts at 7 and is 36 high,
    // ending at 43, so the replace text starts at 50 and leaves a gap of 7.
    layout.placeRelativeTo(mReplaceLabel, mFindLabel, 0, 43);
    layout.placeRelativeTo(mReplaceText, mFindText, 0, 43);
    layout.placeRelativeToWithSize(mCaseSensitive, mReplaceText, 0, 43, 80, 10);
    layout.placeRelativeTo(mStartAtTop, mCaseSensitive, 0, 17);
    layout.placeRelativeTo(mWrapAround, mStartAtTop, 0, 17);
    layout.placeRelativeTo(mReplaceButton, mFindNextButton, 0, 18);
    layout.placeRelativeTo(mReplaceAllButton, mReplaceButton, 0, 18);
    layout.placeRelativeTo(mCancelButton, mReplaceAllButton, 0, 64);
    layout.placeRelativeTo(mDontFindButton, mCancelButton, 0, 18);
    layout.adjustWindow();
    // The size is frozen only after the layout has adjusted the window; earlier, this would fix
    // the provisional 480 by 240. Centring follows because it depends on the final size.
    setFixedSize(size());
    ZYL_Controls::centerOnScreen(this);
}

// Keeps a pointer, not a copy, so the options must outlive their use by this window. The pointer
// is set before the texts are filled, since text changes lead to enableFindButtons, which reads
// it. The explicit refresh afterwards also covers a new target whose texts happen to equal the old
// ones.
void FindWindow::setOptions(SearchOptions &options)
{
    mOptions = &options;
    mFindText->setPlainText(options.getFindString());
    mReplaceText->setPlainText(options.getReplaceString());
    mCaseSensitive->setChecked(options.getCaseSensitive());
    mStartAtTop->setChecked(options.getStartAtTop());
    mWrapAround->setChecked(options.getWrap());
    enableFindButtons();
    mFindText->SelectAll();
    mFindText->setFocus();
}

void FindWindow::runModal()
{
    // Blocks until the dialog is hidden; the button actions end it simply by calling hide.
    exec();
}

void FindWindow::setClosingHandler(std::function<void()> handler)
{
    m_closing = std::move(handler);
}

// Writes all five settings together, so a search never runs on a mix of old and new ones.
void FindWindow::saveOptions()
{
    if (!mOptions)
        return;
    mOptions->setFindString(typedText(*mFindText->document()));
    mOptions->setReplaceString(typedText(*mReplaceText->document()));
    mOptions->setCaseSensitive(mCaseSensitive->isChecked());
    mOptions->setStartAtTop(mStartAtTop->isChecked());
    mOptions->setWrap(mWrapAround->isChecked());
}

void FindWindow::doFindNext()
{
    if (!mOptions)
        return;
    // The options do the searching, so they need the current controls first. The window hides only
    // when the search reports success; otherwise it stays open for another try.
    saveOptions();
    if (mOptions->doFindNext())
        hide();
}

// Each condition builds on the one before: with no target or an empty find text all three buttons
// are off, with a read-only target only Find Next is on, and with an editable one all three are.
// The null check on the target comes first, which keeps the isReadOnly call from reaching a null
// pointer.
void FindWindow::enableFindButtons()
{
    const SearchTarget *field = mOptions ? mOptions->getField() : nullptr;
    const bool finding = field && !mFindText->document()->isEmpty();
    const bool replacing = finding && !field->isReadOnly();
    mFindNextButton->setEnabled(finding);
    mReplaceButton->setEnabled(replacing);
    mReplaceAllButton->setEnabled(replacing);
}

void FindWindow::FindNextButton_Action()
{
    doFindNext();
}

void FindWindow::ReplaceButton_Action()
{
    if (!mOptions)
        return;
    // Unlike Replace All, this leaves the window open, so replacing can go on step by step.
    saveOptions();
    mOptions->doReplace();
}

void FindWindow::ReplaceAllButton_Action()
{
    if (mOptions) {
        saveOptions();
        mOptions->doReplaceAll();
    }
    // Hides whatever the outcome, even when no options are set.
    hide();
}

void FindWindow::CancelButton_Action()
{
    hide();
}

void FindWindow::DontFindButton_Action()
{
    saveOptions();
    hide();
}

// QDialog calls this for Esc and for a close of the visible window, so both act as Cancel and save
// nothing.
void FindWindow::reject()
{
    CancelButton_Action();
}

void FindWindow::focusAndSelect(QixTextArea *area)
{
    area->setFocus(Qt::ShortcutFocusReason);
    area->SelectAll();
}

void FindWindow::FindLabel_AcceleratorKey()
{
    focusAndSelect(mFindText);
}

void FindWindow::ReplaceLabel_AcceleratorKey()
{
    focusAndSelect(mReplaceText);
}

// Returns true for the keys dealt with here and false for the rest, which are left to the text
// area. Return and the keypad's Enter behave alike: with Alt they insert a line break, otherwise
// they start the search, whatever other modifiers are held.
bool FindWindow::textKeyDown(QixTextArea *area, const QKeyEvent &key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    if (key.modifiers().testFlag(Qt::AltModifier))
        area->insert(u"\n"_s);
    else
        doFindNext();
    return true;
}

bool FindWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A label's own handling of its accelerator would only focus the buddy. Returning true stops
    // the event before the label sees it, so focusing and selecting happen here; all other events
    // go on to the base class.
    if (event->type() == QEvent::Shortcut) {
        if (watched == mFindLabel) {
            FindLabel_AcceleratorKey();
            return true;
        }
        if (watched == mReplaceLabel) {
            ReplaceLabel_AcceleratorKey();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindWindow::closeEvent(QCloseEvent *event)
{
    // The base class goes first because it decides whether the close is accepted, and the handler
    // runs only if it is. The buttons merely hide the window, which sends no close event, so they
    // don't run the handler.
    QDialog::closeEvent(event);
    // A copy, since the handler may replace itself.
    if (const std::function<void()> closing = m_closing; event->isAccepted() && closing)
        closing();
}

} // namespace Qix
