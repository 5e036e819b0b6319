/*
 * Edits shortcuts and snippets in one modal window, with a filtered list on the left and an edit
 * area for the selected item on the right. Selecting a row leads through ShortcutList_Change to
 * setCurrentItem, which fills the command or the snippet page. Edits go straight into the shared
 * shortcut object, mark the set dirty and are broadcast by the manager; the set is saved when the
 * window is dismissed. fBlockUpdates tells the handlers that a control is being filled by the code
 * and not by the user.
 */
#include "input/gui/editshortcuts2dialog.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/kv_slider.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/qixtextmanager.h"
#include "input/gui/commandparametergroup.h"
#include "input/gui/shortcutlistbox.h"
#include "input/gui/smalltype.h"
#include "input/gui/snippetvariableselector.h"
#include "input/inputcombo.h"
#include "input/inputdevicemanager.h"
#include "input/keyboardstate.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "storage/version2to3migrator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// These indices match the order in which createControls adds the pages to mEditPanel; change both
// together.
constexpr int CommandPage = 0;
constexpr int SnippetPage = 1;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

KV_PushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new KV_PushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // whichever has the focus instead of Done.
    button->setAutoDefault(false);
    return button;
}

// A field's history belongs to the item it showed: undo must not carry it to the next one.
template<typename Field> void forgetEdits(Field *field)
{
    QixTextManager &manager = field->manager();
    manager.finishTyping();
    // The depth is set to the value it already has, so the limit stays as it was; the call is made
    // for its effect on the stored steps.
    manager.undoHistory().setUndoDepth(manager.undoHistory().depth());
}

} // namespace

// mManager is bound through m_services because the parameter has been moved from by then. Members
// are initialised in declaration order, so m_services has to be declared before mManager.
EditShortcuts2Dialog::EditShortcuts2Dialog(ShortcutEditorServices services, QWidget *parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , mManager(m_services.shortcuts)
{
    setObjectName(u"EditShortcuts2Dialog"_s);
    setWindowTitle(u"Edit Shortcuts and Snippets"_s);
    // Movable and resizable, without a close box: Done is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(DesignWidth, DesignHeight);
    setMinimumSize(DesignWidth, MinimumHeight);
    setMaximumSize(32000, 32000);
    setSizeGripEnabled(true);
    createControls();

    // The field takes the slider's place; the pop-ups sit a little higher than laid out.
    mCommand->ParamField()->move(mCommand->ParamSlider()->x(), mCommand->ParamTitle()->y() - 1);
    for (QWidget *popup :
         {static_cast<QWidget *>(mCommand->commandPopup()), static_cast<QWidget *>(mFilterPopup)})
        popup->move(popup->pos() - QPoint(0, 4));
    if (m_services.devices)
        m_services.devices->reset();
    // Needs the controls from createControls. It passes a null item through setCurrentItem, which
    // hides the edit controls until a row is selected.
    displaySet(ShortcutList);
    xableListButtons();
}

EditShortcuts2Dialog::~EditShortcuts2Dialog() = default;

// Takes window coordinates and converts them to the parent's. With the edit box at (332, 40), the
// name field given as (436, 69) lands at (104, 29) inside it. The parent must already be in its
// final place and be this dialog or a descendant of it, since mapTo adds up the positions on the
// way.
void EditShortcuts2Dialog::place(QWidget *control, int left, int top, int width, int height)
{
    const QPoint origin = control->parentWidget()->mapTo(this, QPoint(0, 0));
    control->setGeometry(QRect(left, top, width, height).translated(-origin));
}

void EditShortcuts2Dialog::createControls()
{
    // Made in the order of the tab chain.
    mEditBox = new QGroupBox(this);
    mEditBox->setObjectName(u"EditBox"_s);
    place(mEditBox, 332, 40, 408, 428);
    EdgeAnchors::setLocks(mEditBox, AnchorEdge::Top | AnchorEdge::Right | AnchorEdge::Bottom);
    mEditPanel = new QStackedWidget(mEditBox);
    mEditPanel->setObjectName(u"EditPanel"_s);
    place(mEditPanel, 332, 183, 397, 280);
    // The pages start without a parent and get one from addWidget. That has to happen before a
    // control on them is placed, because place maps from the page up to this dialog.
    mCommandPage = new QWidget;
    mSnippetPage = new QWidget;
    mEditPanel->addWidget(mCommandPage);
    mEditPanel->addWidget(mSnippetPage);
    mEditPanel->setCurrentIndex(CommandPage);

    mSnippetField = new QixTextArea(mSnippetPage);
    mSnippetField->setObjectName(u"SnippetField"_s);
    // Pasted text loses its formatting, in line with the plain text that is stored in the snippet.
    mSnippetField->setAcceptRichText(false);
    mSnippetField->setTabChangesFocus(true);
    mSnippetField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(mSnippetField, 430, 185, 288, 204);
    mStaticText3
        = makeLabel(mCommandPage, "StaticText3", u"Command:"_s, Qt::AlignRight | Qt::AlignVCenter);
    place(mStaticText3, 342, 186, 81, 20);
    mCommand = new CommandParameterGroup(CommandParameterGroup::Mode::Editor, mCommandPage);
    place(mCommand->commandPopup(), 430, 188, 288, 20);
    mStaticText4
        = makeLabel(mSnippetPage, "StaticText4", u"Snippet:"_s, Qt::AlignRight | Qt::AlignVCenter);
    place(mStaticText4, 342, 183, 81, 20);
    mStaticText2 = makeLabel(mSnippetPage, "StaticText2",
                             u"Use {$time} to enter the current timecode. Other variables may be "
                             u"found in the popup menu."_s,
                             Qt::AlignLeft | Qt::AlignTop);
    mStaticText2->setWordWrap(true);
    useSmallType(mStaticText2);
    place(mStaticText2, 430, 400, 287, 28);
    place(mCommand->CommandHelp(), 430, 249, 288, 171);
    place(mCommand->ParamTitle(), 342, 217, 81, 20);
    place(mCommand->ParamSlider(), 431, 218, 101, 24);
    // Only the size given here lasts: the constructor moves the field to the slider's left edge
    // once both are placed.
    place(mCommand->ParamField(), 617, 432, 101, 22);
    place(mCommand->ParamLabel(), 543, 217, 81, 20);
    mVariables
        = new SnippetVariableSelector(m_services.snippetVariables, *mSnippetField, mSnippetPage);
    place(mVariables, 430, 436, 200, 22);

    mNameField = new QixTextField(mEditBox);
    mNameField->setObjectName(u"NameField"_s);
    place(mNameField, 436, 69, 288, 21);
    mDefineTrigger = makeButton(mEditBox, "DefineTriggerButton", u"Define Trigger"_s);
    place(mDefineTrigger, 436, 151, 120, 20);
    mClearTrigger = makeButton(mEditBox, "ClearTriggerButton", u"Clear Trigger"_s);
    place(mClearTrigger, 604, 151, 120, 20);
    mNameLabel = makeLabel(mEditBox, "NameLabel", u"Title:"_s, Qt::AlignRight | Qt::AlignVCenter);
    place(mNameLabel, 348, 70, 81, 20);
    mTriggerLabel
        = makeLabel(mEditBox, "TriggerLabel", u"Trigger:"_s, Qt::AlignRight | Qt::AlignVCenter);
    place(mTriggerLabel, 348, 125, 81, 20);
    mTriggerDescription = makeLabel(mEditBox, "TriggerDescription", QString());
    place(mTriggerDescription, 436, 125, 288, 20);
    mNameHint = makeLabel(mEditBox, "NameHint", u"Leave blank to use a default title"_s);
    useSmallType(mNameHint);
    place(mNameHint, 437, 93, 223, 20);

    mFilterPopup = new QComboBox(this);
    mFilterPopup->setObjectName(u"ShortcutFilterPopup"_s);
    // Row 0 is shortcuts and row 1 snippets; displaySet, isCommandDisplay and
    // ShortcutFilterPopup_Change rely on this order. Adding the rows selects the first one, which
    // goes unnoticed because the signals are connected later.
    mFilterPopup->addItems({u"Shortcuts"_s, u"Snippets"_s});
    place(mFilterPopup, 20, 14, 300, 20);
    EdgeAnchors::setLocks(mFilterPopup, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);
    mList = new ShortcutListBox(mManager, this);
    mList->setObjectName(u"ShortcutList"_s);
    useSmallType(mList);
    mList->setShowTrigger(true);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(mList, 20, 40, 300, 423);
    EdgeAnchors::setLocks(mList, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                     | AnchorEdge::Bottom);
    mAddButton = makeButton(this, "AddButton", u"Add"_s);
    place(mAddButton, 20, 480, 70, 20);
    mRemoveButton = makeButton(this, "RemoveButton", u"Remove"_s);
    place(mRemoveButton, 102, 480, 70, 20);
    mUseDefaultsButton = makeButton(this, "UseDefaultsButton", u"Reset to Defaults"_s);
    place(mUseDefaultsButton, 200, 480, 120, 20);
    mDoneButton = makeButton(this, "DoneButton", u"Done"_s);
    place(mDoneButton, 671, 480, 69, 20);
    // Done takes both roles because there is nothing to cancel: edits are already in the shortcut
    // objects.
    mDoneButton->setDefaultRole(true);
    mDoneButton->setCancelRole(true);
    for (QWidget *button : {mAddButton, mRemoveButton})
        EdgeAnchors::setLocks(button, AnchorEdge::Left | AnchorEdge::Bottom);
    for (QWidget *button : {mUseDefaultsButton, mDoneButton})
        EdgeAnchors::setLocks(button, AnchorEdge::Right | AnchorEdge::Bottom);

    // Connected after all controls exist, so that filling them during construction cannot call a
    // handler that uses a control not yet made.
    connect(mNameField, &QLineEdit::textChanged, this, &EditShortcuts2Dialog::NameField_TextChange);
    connect(mSnippetField, &QTextEdit::textChanged, this,
            &EditShortcuts2Dialog::SnippetField_subTextChange);
    connect(mCommand, &CommandParameterGroup::shortcutChanged, this,
            &EditShortcuts2Dialog::currentItemUpdated);
    connect(mDefineTrigger, &QPushButton::clicked, this,
            &EditShortcuts2Dialog::DefineTriggerButton_Action);
    connect(mClearTrigger, &QPushButton::clicked, this,
            &EditShortcuts2Dialog::ClearTriggerButton_Action);
    connect(mFilterPopup, &QComboBox::currentIndexChanged, this,
            &EditShortcuts2Dialog::ShortcutFilterPopup_Change);
    connect(mList, &QListWidget::itemSelectionChanged, this,
            &EditShortcuts2Dialog::ShortcutList_Change);
    connect(mAddButton, &QPushButton::clicked, this, &EditShortcuts2Dialog::addNewShortcut);
    connect(mRemoveButton, &QPushButton::clicked, this, &EditShortcuts2Dialog::RemoveButton_Action);
    connect(mUseDefaultsButton, &QPushButton::clicked, this,
            &EditShortcuts2Dialog::resetToDefaults);
    connect(mDoneButton, &QPushButton::clicked, this, &EditShortcuts2Dialog::dismiss);
}

// --- the role ----------------------------------------------------------------------------------

void EditShortcuts2Dialog::runModal()
{
    // Returns once dismiss has called accept.
    exec();
}

void EditShortcuts2Dialog::displaySet(int set)
{
    // Empties the edit area first, so that it does not go on editing an item that the new filter
    // leaves out.
    setCurrentItem(nullptr);
    {
        // Without the block, setting the index would call displaySet again through
        // ShortcutFilterPopup_Change. It ends before the filter is set, so a selection change in
        // the list still reaches ShortcutList_Change.
        const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
        mFilterPopup->setCurrentIndex(set == SnippetList ? 1 : 0);
    }
    mList->setFilter(set == SnippetList ? ShortcutListBox::Snippets : ShortcutListBox::Commands);
    xableListButtons();
}

void EditShortcuts2Dialog::selectShortcut(QZ_Shortcut *shortcut)
{
    // The edit area is not filled here: it follows when the list signals that its selection
    // changed.
    if (shortcut)
        mList->selectShortcut(shortcut);
}

bool EditShortcuts2Dialog::isCommandDisplay() const
{
    return mFilterPopup->currentIndex() == 0;
}

// --- the edit area -----------------------------------------------------------------------------

void EditShortcuts2Dialog::setCurrentItem(std::shared_ptr<QZ_Shortcut> item)
{
    // Showing the same item again would reset the cursor and the undo history. A null item is let
    // through even when none is current, because the first displaySet relies on it to hide the
    // controls.
    if (item && item == mCurrentItem)
        return;
    // Covers the rest of the method: setText and setPlainText emit textChanged, and without the
    // block the handlers would write the text back and mark an untouched set dirty.
    const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
    mCurrentItem = std::move(item);
    if (!mCurrentItem) {
        mEditBox->setTitle(u"No Item Selected"_s);
        setEditControlVisibility(false);
        // The parameter group keeps its own pointer to the shortcut, so it has to be released too,
        // or its controls would go on editing the old item.
        mCommand->setShortcut(nullptr);
        updateTriggerDescription();
        return;
    }
    const bool command = mCurrentItem->isCommand();
    mEditBox->setTitle(command ? u"Edit Shortcut"_s : u"Edit Snippet"_s);
    mEditPanel->setCurrentIndex(command ? CommandPage : SnippetPage);
    setEditControlVisibility(true);
    mNameField->setText(mCurrentItem->name);
    forgetEdits(mNameField);
    updateTriggerDescription();
    if (command) {
        mCommand->setShortcut(mCurrentItem);
    } else {
        // A snippet is edited through the text area, so the group must let go of the command shown
        // before.
        mCommand->setShortcut(nullptr);
        // A snippet's text is its parameter 0, the same value that SnippetField_subTextChange
        // writes.
        mSnippetField->setPlainText(mCurrentItem->getParam(0).toString());
        forgetEdits(mSnippetField);
    }
}

// The edit box itself stays visible, so its title can still say that no item is selected.
void EditShortcuts2Dialog::setEditControlVisibility(bool visible)
{
    for (QWidget *control :
         {static_cast<QWidget *>(mNameLabel), static_cast<QWidget *>(mNameField),
          static_cast<QWidget *>(mNameHint), static_cast<QWidget *>(mTriggerLabel),
          static_cast<QWidget *>(mTriggerDescription), static_cast<QWidget *>(mDefineTrigger),
          static_cast<QWidget *>(mClearTrigger), static_cast<QWidget *>(mEditPanel)})
        control->setVisible(visible);
}

void EditShortcuts2Dialog::updateTriggerDescription()
{
    mTriggerDescription->setText(mCurrentItem ? mManager.getShortcutTriggerName(*mCurrentItem)
                                              : QString());
}

// For a change inside the current item, where the selection should stay. Use setChanged when items
// were added, removed or replaced.
void EditShortcuts2Dialog::currentItemUpdated()
{
    mDirty = true;
    // The lists rebuild; this one keeps the item selected, and the field being typed in
    // stays as it is.
    const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
    mManager.broadcastChange();
}

// Unlike currentItemUpdated, this leaves the handlers unblocked, so a selection that changes while
// the list rebuilds reaches ShortcutList_Change and the edit area follows it.
void EditShortcuts2Dialog::setChanged()
{
    mDirty = true;
    mManager.broadcastChange();
}

void EditShortcuts2Dialog::xableListButtons()
{
    // Follows the list's selection and not mCurrentItem, because the selection is what
    // deleteSelection removes.
    mRemoveButton->setEnabled(mList->getSelectedShortcut() != nullptr);
}

// --- handlers ----------------------------------------------------------------------------------

void EditShortcuts2Dialog::NameField_TextChange()
{
    // Returns while setCurrentItem fills the field, and when there is no item to write to.
    if (fBlockUpdates || !mCurrentItem)
        return;
    mCurrentItem->name = mNameField->text();
    currentItemUpdated();
}

void EditShortcuts2Dialog::SnippetField_subTextChange()
{
    if (fBlockUpdates || !mCurrentItem)
        return;
    mCurrentItem->setParam(QVariant(mSnippetField->toPlainText()));
    currentItemUpdated();
}

void EditShortcuts2Dialog::DefineTriggerButton_Action()
{
    // The local copy keeps the item alive while the capture dialog runs, whatever happens to
    // mCurrentItem in the meantime.
    const std::shared_ptr<QZ_Shortcut> item = mCurrentItem;
    if (!item)
        return;
    // Taking the trigger from another shortcut changes the set even when the capture is
    // cancelled afterwards.
    const qint64 reassignments = mManager.reassignments();
    std::shared_ptr<InputCombo> trigger
        = m_services.dialogs.dlgGetShortcutDefinition(item->trigger, item.get());
    // Compares the manager's count from before and after the dialog: 2 before and 3 after means
    // that another shortcut lost its trigger, even if the dialog returned none.
    const bool reassigned = mManager.reassignments() != reassignments;
    if (trigger) {
        item->trigger = trigger;
        updateTriggerDescription();
    }
    // A null trigger means a cancelled capture and leaves the item's own trigger alone, but a
    // reassignment still has to be broadcast and saved.
    if (trigger || reassigned)
        currentItemUpdated();
}

void EditShortcuts2Dialog::ClearTriggerButton_Action()
{
    if (!mCurrentItem)
        return;
    // No trigger at all: a key without a key would still clash with the next one cleared.
    mCurrentItem->clearTrigger();
    updateTriggerDescription();
    currentItemUpdated();
}

void EditShortcuts2Dialog::ShortcutFilterPopup_Change()
{
    if (fBlockUpdates)
        return;
    displaySet(mFilterPopup->currentIndex() == 1 ? SnippetList : ShortcutList);
}

void EditShortcuts2Dialog::ShortcutList_Change()
{
    if (fBlockUpdates)
        return;
    // Without a selected row this passes null, which empties the edit area.
    setCurrentItem(mList->getSelectedShortcut());
    xableListButtons();
}

void EditShortcuts2Dialog::addNewShortcut()
{
    // The new item is of the kind the filter pop-up shows, so that it belongs in the list on
    // display.
    auto shortcut = std::make_shared<QZ_Shortcut>();
    // The command first: the parameter is checked against its type.
    if (isCommandDisplay()) {
        shortcut->action = 3;
        shortcut->setParam(QVariant(qint64(0)));
    } else {
        shortcut->action = QZ_Shortcut::SnippetAction;
        shortcut->setParam(QVariant(u"Inserted Text"_s));
    }
    // The order matters: the manager must hold the item before the broadcast rebuilds the list,
    // and the list needs its row before it can be selected. The selection then loads the item into
    // the edit area.
    mManager.add(shortcut);
    setChanged();
    mList->selectShortcut(shortcut.get());
}

void EditShortcuts2Dialog::RemoveButton_Action()
{
    const std::shared_ptr<QZ_Shortcut> selected = mList->getSelectedShortcut();
    if (!selected)
        return;
    // Holding Alt skips the question. Without a keyboard service altHeld is false, and the
    // question is asked.
    const bool altHeld
        = m_services.keyboard && m_services.keyboard->modifiers().testFlag(Qt::AltModifier);
    const QString title = (mCurrentItem ? mCurrentItem : selected)->getTitle();
    if (!altHeld
        && !m_services.dialogs.dlgConfirmAction(
            u"Remove"_s, u"Are you sure you want to remove '"_s + title + u"'?"_s,
            u"This action is not undoable."_s))
        return;
    deleteSelection();
}

void EditShortcuts2Dialog::deleteSelection()
{
    // Taken before anything is cleared; the shared pointer also keeps the item alive until the
    // manager has removed it.
    const std::shared_ptr<QZ_Shortcut> selected = mList->getSelectedShortcut();
    // The edit area lets go of the item before it leaves the set, so no later typing can change a
    // removed shortcut.
    setCurrentItem(nullptr);
    if (!selected)
        return;
    mManager.remove(selected.get());
    setChanged();
}

void EditShortcuts2Dialog::resetToDefaults()
{
    // The service's own test takes precedence if one was supplied; otherwise the migrator is
    // asked.
    const bool older = m_services.olderPreferencesExist
                           ? m_services.olderPreferencesExist()
                           : Version2to3Migrator::version2PreferencesExist();
    const MessageRequest request = DialogUtilities::resetQuestion(
        u"shortcuts and snippets"_s, u"Older Shortcuts"_s, older, this);
    const DialogAnswer answer = m_services.runner.runMessage(request);
    // Action restores the defaults, and Alternate takes the version 2 set, but only if older
    // preferences were found. Any other answer returns without touching the set or the edit area.
    if (answer == DialogAnswer::Action)
        mManager.reset();
    else if (answer == DialogAnswer::Alternate && older)
        mManager.resetToVersion2();
    else
        return;
    // The old shortcuts are gone: every list shows the new set now, none selected.
    setCurrentItem(nullptr);
    setChanged();
}

// The Done button, reject and closeEvent all end here, so whichever way the window closes, a dirty
// set is saved.
void EditShortcuts2Dialog::dismiss()
{
    if (m_dismissed)
        return;
    // Set before saving because the failure message below runs its own dialog, and a second
    // request to close could arrive meanwhile.
    m_dismissed = true;
    // A set that was not edited is neither written nor broadcast.
    if (mDirty) {
        const Result<void> saved = mManager.save();
        mManager.broadcastChange();
        if (!saved) {
            // The set stays in effect; only the file is behind.
            MessageRequest request;
            request.icon = MessageIcon::Caution;
            request.message = u"The shortcuts could not be saved."_s;
            request.explanation = saved.error().detail;
            request.parent = this;
            m_services.runner.runMessage(request);
        }
    }
    // Reached after a failed save as well, so the window closes in either case.
    accept();
}

// QDialog calls this for Escape. Sending it to dismiss keeps Escape from closing the window
// without saving.
void EditShortcuts2Dialog::reject()
{
    dismiss();
}

void EditShortcuts2Dialog::showEvent(QShowEvent *event)
{
    // The fitting is done once, at the first show, before the window appears.
    if (!m_shown) {
        m_shown = true;
        fitSnippetHelp();
    }
    QDialog::showEvent(event);
}

// Makes room when the wrapped help text is taller than its label, as with a larger font. If it
// needs 42 and has 28, 14 are missing: the snippet field shrinks from 204 to 190 and the label's
// top moves up by 14. The label's bottom and the gap between the two stay the same, so the
// variable pop-up below is not covered.
void EditShortcuts2Dialog::fitSnippetHelp()
{
    const int needed = mStaticText2->heightForWidth(mStaticText2->width());
    const int missing = needed - mStaticText2->height();
    // Only growth is handled; a shorter text keeps the laid-out sizes.
    if (missing <= 0)
        return;
    mSnippetField->resize(mSnippetField->width(), mSnippetField->height() - missing);
    mStaticText2->setGeometry(mStaticText2->geometry().adjusted(0, -missing, 0, 0));
}

void EditShortcuts2Dialog::closeEvent(QCloseEvent *event)
{
    // The base class is not called, since its close handling would go through reject; dismiss has
    // already saved and accepted.
    dismiss();
    event->accept();
}

} // namespace Qix
