#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QKeyEvent;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;
class NativeLayoutManager;
class QixTextArea;
class SearchOptions;

/// "Find and Replace": edits the program's one SearchOptions (find and replacement text, case,
/// start at top, wrap around) and runs Find Next, Replace and Replace All on the options'
/// field. Laid out in dialog units of the system font, 304 x 146 units; a movable modal dialog
/// without title-bar buttons that is made and shown by its constructor, loaded by setOptions
/// and hidden by each action but Replace (Find Next only when it found the text). Cancel, Esc
/// and a window manager's close keep the options as they were; Close saves them. Main thread.
class FindWindow : public QDialog, public FindOptionsDialog
{
    Q_OBJECT

public:
    /// Pixels per horizontal and vertical dialog unit.
    struct DialogUnits
    {
        double horizontal = 0;
        double vertical = 0;
    };

    /// units: lay out with these instead of the system font's (tests).
    explicit FindWindow(std::optional<DialogUnits> units = std::nullopt);
    ~FindWindow() override;

    // --- the opener's calls ------------------------------------------------------------------
    /// Keeps the options (shared, not owned) and loads the dialog from them; the find text is
    /// selected and focused.
    void setOptions(SearchOptions &options) override;
    void runModal() override;
    void setClosingHandler(std::function<void()> handler) override;

    QixTextArea *FindText() const { return mFindText; }
    QixTextArea *ReplaceText() const { return mReplaceText; }
    QCheckBox *CaseSensitive() const { return mCaseSensitive; }
    QCheckBox *StartAtTop() const { return mStartAtTop; }
    QCheckBox *WrapAround() const { return mWrapAround; }
    KV_PushButton *FindNextButton() const { return mFindNextButton; }
    KV_PushButton *ReplaceButton() const { return mReplaceButton; }
    KV_PushButton *ReplaceAllButton() const { return mReplaceAllButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    KV_PushButton *DontFindButton() const { return mDontFindButton; }
    QLabel *FindLabel() const { return mFindLabel; }
    QLabel *ReplaceLabel() const { return mReplaceLabel; }
    NativeLayoutManager &layoutManager() const { return *mLayoutManager; }

    /// Copies the dialog into the options; their field stays.
    void saveOptions();
    /// saveOptions, then the options' Find Next; hides on a hit.
    void doFindNext();
    /// Find Next needs a field and a find text; Replace and Replace All also an editable field.
    void enableFindButtons();

    void FindNextButton_Action();
    void ReplaceButton_Action();
    void ReplaceAllButton_Action();
    void CancelButton_Action();
    void DontFindButton_Action();
    /// Alt+N and Alt+P: the text gets the focus with all of it selected.
    void FindLabel_AcceleratorKey();
    void ReplaceLabel_AcceleratorKey();

public slots:
    /// Esc and a window manager's close: Cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QixTextArea *makeText(const QString &name, const QString &tooltip);
    KV_PushButton *makeButton(const QString &name, const QString &caption,
                              void (FindWindow::*action)());
    void Event_Open(std::optional<DialogUnits> units);
    /// Return runs Find Next, Alt+Return breaks the line; other keys go to the control.
    bool textKeyDown(QixTextArea *area, const QKeyEvent &key);
    static void focusAndSelect(QixTextArea *area);

    std::unique_ptr<NativeLayoutManager> mLayoutManager;
    SearchOptions *mOptions = nullptr;
    std::function<void()> m_closing;
    QixTextArea *mFindText = nullptr;
    QixTextArea *mReplaceText = nullptr;
    QCheckBox *mCaseSensitive = nullptr;
    QCheckBox *mStartAtTop = nullptr;
    QCheckBox *mWrapAround = nullptr;
    KV_PushButton *mFindNextButton = nullptr;
    KV_PushButton *mReplaceButton = nullptr;
    KV_PushButton *mReplaceAllButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mDontFindButton = nullptr;
    QLabel *mFindLabel = nullptr;
    QLabel *mReplaceLabel = nullptr;
};

} // namespace Qix
