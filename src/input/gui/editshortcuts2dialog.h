#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
QT_END_NAMESPACE

namespace Qix {

class CommandParameterGroup;
class DialogRunner;
class DialogUtilities;
class InputDeviceManager;
class KV_PushButton;
class KeyboardState;
class QZ_Shortcut;
class QixTextArea;
class QixTextField;
class ShortcutListBox;
class ShortcutManager;
class SnippetVariableSelector;

/// What the shortcut editor works through; everything must outlive the editor.
struct ShortcutEditorServices
{
    ShortcutManager &shortcuts;
    /// The removal question and the trigger capture.
    DialogUtilities &dialogs;
    /// The reset question and the report of a failed save.
    DialogRunner &runner;
    /// Alt held as Remove is pressed skips the question. None: no key is held.
    const KeyboardState *keyboard = nullptr;
    /// Made ready for device triggers as the editor opens. None: nothing to make ready.
    InputDeviceManager *devices = nullptr;
    /// The names of the snippet variables, in menu order.
    QStringList snippetVariables = {};
    /// Whether the older version's preferences are there to reset to. Unset: asks the
    /// migrator.
    std::function<bool()> olderPreferencesExist = {};
};

/// "Edit Shortcuts and Snippets": the shortcuts or the snippets of the set in a list, and the
/// selected one's title, trigger and command with its parameter, or snippet text, to edit.
/// Edits go straight into the manager's own shortcuts and are announced at once
/// ("shortcut.change"), so every list and the key handling follow; Add, Remove and Reset change
/// the set and announce it too. There is no cancel: Done (also Return, Escape and the window
/// manager's close) writes the shortcuts file when anything changed, and reports a failed
/// write. Modal; main thread only.
class EditShortcuts2Dialog : public QDialog, public ShortcutEditorDialog
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 760;
    static constexpr int DesignHeight = 520;
    static constexpr int MinimumHeight = 480;

    explicit EditShortcuts2Dialog(ShortcutEditorServices services, QWidget *parent = nullptr);
    ~EditShortcuts2Dialog() override;

    // ShortcutEditorDialog
    void runModal() override;
    /// 1 the shortcuts, 2 the snippets; the edit area empties.
    void displaySet(int set) override;
    /// Selects the shortcut's row, which loads it; none, or one not listed, selects nothing.
    void selectShortcut(QZ_Shortcut *shortcut) override;

    /// Loads the item, or nothing, into the edit area; the current item again changes nothing.
    void setCurrentItem(std::shared_ptr<QZ_Shortcut> item);
    std::shared_ptr<QZ_Shortcut> currentItem() const { return mCurrentItem; }
    /// Marks the set changed and announces it; the edit area is not reloaded.
    void currentItemUpdated();
    bool isDirty() const { return mDirty; }
    bool isCommandDisplay() const;
    void addNewShortcut();
    void deleteSelection();
    void resetToDefaults();
    /// Done: saves and announces when something changed, then hides.
    void dismiss();

    // --- controls ---------------------------------------------------------------------------
    QGroupBox *EditBox() const { return mEditBox; }
    QStackedWidget *EditPanel() const { return mEditPanel; }
    QixTextArea *SnippetField() const { return mSnippetField; }
    CommandParameterGroup *commandControls() const { return mCommand; }
    SnippetVariableSelector *SnippetVariableSelectorButton() const { return mVariables; }
    QixTextField *NameField() const { return mNameField; }
    KV_PushButton *DefineTriggerButton() const { return mDefineTrigger; }
    KV_PushButton *ClearTriggerButton() const { return mClearTrigger; }
    QLabel *TriggerDescription() const { return mTriggerDescription; }
    QComboBox *ShortcutFilterPopup() const { return mFilterPopup; }
    ShortcutListBox *shortcutList() const { return mList; }
    KV_PushButton *AddButton() const { return mAddButton; }
    KV_PushButton *RemoveButton() const { return mRemoveButton; }
    KV_PushButton *UseDefaultsButton() const { return mUseDefaultsButton; }
    KV_PushButton *DoneButton() const { return mDoneButton; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// Escape is Done.
    void reject() override;

private:
    void createControls();
    /// Places a control by its rectangle in the window, whatever its parent.
    void place(QWidget *control, int left, int top, int width, int height);
    void setEditControlVisibility(bool visible);
    void updateTriggerDescription();
    void xableListButtons();
    void NameField_TextChange();
    void SnippetField_subTextChange();
    void DefineTriggerButton_Action();
    void ClearTriggerButton_Action();
    void ShortcutFilterPopup_Change();
    void ShortcutList_Change();
    void RemoveButton_Action();
    /// Announces without blocking, so the edit area follows the list's new selection.
    void setChanged();
    /// The help under the snippet text in as many lines as its type needs, taken from the text.
    void fitSnippetHelp();

    ShortcutEditorServices m_services;
    ShortcutManager &mManager;
    std::shared_ptr<QZ_Shortcut> mCurrentItem;
    bool mDirty = false;
    bool fBlockUpdates = false;
    bool m_dismissed = false;
    bool m_shown = false;

    QGroupBox *mEditBox = nullptr;
    QStackedWidget *mEditPanel = nullptr;
    QWidget *mCommandPage = nullptr;
    QWidget *mSnippetPage = nullptr;
    QixTextArea *mSnippetField = nullptr;
    QLabel *mStaticText3 = nullptr;
    QLabel *mStaticText4 = nullptr;
    QLabel *mStaticText2 = nullptr;
    CommandParameterGroup *mCommand = nullptr;
    SnippetVariableSelector *mVariables = nullptr;
    QixTextField *mNameField = nullptr;
    KV_PushButton *mDefineTrigger = nullptr;
    KV_PushButton *mClearTrigger = nullptr;
    QLabel *mNameLabel = nullptr;
    QLabel *mTriggerLabel = nullptr;
    QLabel *mTriggerDescription = nullptr;
    QLabel *mNameHint = nullptr;
    QComboBox *mFilterPopup = nullptr;
    ShortcutListBox *mList = nullptr;
    KV_PushButton *mAddButton = nullptr;
    KV_PushButton *mRemoveButton = nullptr;
    KV_PushButton *mUseDefaultsButton = nullptr;
    KV_PushButton *mDoneButton = nullptr;
};

} // namespace Qix
