#pragma once

#include "controls/gui/modeawaretextarea.h"
#include "plugin/qixpluginabi.h"

#include <QPointer>
#include <QTimer>

#include <memory>

QT_BEGIN_NAMESPACE
class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class MenuItemLookup;
class MillisecondClock;
class SpellChecker;

/// What a TranscriptField works with; none is owned, each may be null.
struct TranscriptFieldServices
{
    /// The menu bar's items by name, for the enabling pass.
    const MenuItemLookup *menuItems = nullptr;
    /// Spell checking starts from its "spell.enabled" (on without preferences).
    const AppPreferences *preferences = nullptr;
    /// Checks the visible words; none underlines nothing.
    SpellChecker *spelling = nullptr;
    /// Times the pauses that end a step of typing; none reads the steady clock.
    const MillisecondClock *clock = nullptr;
};

/// The control in which the user types the transcript: plain paragraphs, the control's own undo
/// and redo (colouring never enters them), an eight-item context menu (Alt-right-click gives
/// Qt's standard one with spelling suggestions), plain-text paste and spell checking as you
/// type (underlines drawn as extra selections, never in the document). Counts points (UTF-16
/// units). Undo goes by a word processor's steps: a run of typing (or of deleting) at one place
/// is one step, ended by a pause of TypingPauseMs, a new paragraph, the caret moving, or any
/// other edit; an insert (a stamp, a paste, a snippet) is a step of its own. Main thread.
class TranscriptField : public ModeAwareTextArea
{
    Q_OBJECT

public:
    /// Captions of the context menu, in order ("-" is a separator).
    static QStringList contextMenuCaptions();

    /// A pause of typing this long ends an undo step.
    static constexpr int TypingPauseMs = 1000;

    explicit TranscriptField(TranscriptFieldServices services = {}, QWidget *parent = nullptr);
    ~TranscriptField() override;

    // --- menus ------------------------------------------------------------------------------
    /// With Alt held adds nothing and answers false (Qt's own menu is shown instead);
    /// otherwise fills base and answers true.
    bool Event_ConstructContextualMenu(QMenu &base, qint64 x, qint64 y, bool altDown);
    bool Event_ContextualMenuAction(const QAction &item)
    {
        return handleContextualMenuAction(item);
    }
    /// Enables Undo and Redo when there is something to undo or redo, and enables and checks
    /// Check Spelling by the spell-checking flag. Disables nothing.
    void Event_EnableMenuItems();
    bool _EditPaste_Action();
    bool _EditRedo_Action();
    bool _EditSelectAll_Action();
    bool _EditUndo_Action();
    /// Turns spell checking over for this control only; the preference is not written.
    bool _TranscriptCheckSpelling_Action();
    /// Appends Cut, Copy, Paste, Delete, Select All and the spelling hint; each item's
    /// triggered() runs handleContextualMenuAction.
    void createContextualMenu(QMenu &base);
    /// Runs the command of an item of createContextualMenu by its caption; false for others.
    bool handleContextualMenuAction(const QAction &item);
    /// The menu a right-click at pos (viewport coordinates) opens; the caller owns it.
    std::unique_ptr<QMenu> contextMenuFor(const QPoint &pos, Qt::KeyboardModifiers modifiers);

    // --- editing ----------------------------------------------------------------------------
    /// Replaces the selection (or inserts at the caret) as one undoable edit; CR LF and a lone
    /// CR become one paragraph break each.
    void insert(const QString &text) { insertWithAction(text, QStringLiteral("Insert")); }
    /// insert(); the action name is not used.
    void insertWithAction(const QString &text, const QString &actionName);
    /// Inserts the clipboard's text, without styles; nothing without text or when read-only.
    void pastePlainText();
    void doSelectAll();

    /// Code points of a text (a surrogate pair counts once).
    qint64 countCodepoints(const QString &text) const;
    /// The shortest start of the text, in whole code points weighed by their UTF-16 length,
    /// that reaches position; the whole text beyond its end.
    QString closestTextMatchingTavuPosition(qint64 position) const;

    // --- spelling ---------------------------------------------------------------------------
    bool allowSpellChecking() const { return m_allowSpellChecking; }
    void setAllowSpellChecking(bool on);
    void setSpellChecker(SpellChecker *spelling);
    /// Re-checks the visible lines now instead of after the short pause that typing and
    /// scrolling wait for.
    void refreshSpelling();

    /// Sets the transcript text colour of the current appearance as the control's plain
    /// colour (its palette; the document holds no character formats).
    void applyTranscriptTextColor();

    // --- the plug-in's view -----------------------------------------------------------------
    /// Address of the record the text-area plug-in reads through the control's "Handle".
    quintptr nativeHandle() const { return reinterpret_cast<quintptr>(&m_handle); }
    /// Undo suspension as the plug-in drives it; the calls nest. Resuming the outermost
    /// suspension fails when the undo step count or the modified flag changed meanwhile, and
    /// a resume without a suspension fails.
    bool suspendUndoRecording();
    bool resumeUndoRecording();
    int undoSuspensionDepth() const { return m_undoSuspension.depth; }
    /// References the plug-in holds on the record now.
    int handleReferences() const { return m_handleReferences; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QString plainTextOf(const QMimeData &source);
    void addSpellingSuggestions(QMenu &menu, const QPoint &pos);
    void scheduleSpelling();

    TranscriptFieldServices m_services;
    QPointer<const AppPreferences> m_preferences;
    SpellChecker *m_spelling = nullptr;
    bool m_allowSpellChecking = true;
    QTimer m_spellingTimer;
    QixTextControlHandle m_handle;
    int m_handleReferences = 0;
    /// A press with Alt or the system key that carries a character: never typed.
    static bool isUntakenCommandKey(const QKeyEvent &event);
    /// The open step of typing: what it does, and the document and caret as it left them.
    enum class TypingKind { None, Typing, Deleting, NewParagraph };
    static TypingKind typingKindOf(const QKeyEvent &event);
    struct TypingStep
    {
        TypingKind kind = TypingKind::None;
        int revision = -1;
        int caret = -1;
        double lastKeyMs = 0;
    } m_typing;
    struct UndoSuspension
    {
        int depth = 0;
        int undoSteps = 0;
        bool modified = false;
    } m_undoSuspension;
};

} // namespace Qix
