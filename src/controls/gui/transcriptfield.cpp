/*
 * Runs a plain-text editor with its own menus, undo steps and spelling underlines. Pastes and
 * drops are reduced to plain text and inserted by insertWithAction as one undo step, while
 * keyPressEvent groups single keys into runs remembered in m_typing. Text changes, scrolling and
 * resizing restart a timer, and when it fires the visible paragraphs are checked again. The
 * context menu is either a fixed list of edit commands or, with Alt held, the standard menu with
 * spelling suggestions on top. A plug-in reaches the field through m_handle, whose callbacks get
 * the field back from the context pointer.
 */
#include "controls/gui/transcriptfield.h"

#include "base/gui/menuitemlookup.h"
#include "base/gui/mycolors.h"
#include "base/gui/winnative.h"
#include "base/gui/workarounds.h"
#include "controls/gui/typedtext.h"
#include "controls/millisecondclock.h"
#include "controls/spellchecker.h"
#include "storage/apppreferences.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace Qix {

// Typing and scrolling settle for this long before the visible words are checked again.
static constexpr int SpellingPauseMs = 150;
// Both margins, left and right, 10 pixels each.
static constexpr qint64 MarginsBoth = 3;
// The low word is the left margin and the high word the right one; 0x000A is 10 in each.
static constexpr qint64 MarginsTenPixels = 0x000A000A;

// One string serves both as the caption and as the test that keeps the item disabled, so the two
// cannot drift apart.
static const QString &spellingHint()
{
    static const QString hint = u"Alt-right-click for spelling options"_s;
    return hint;
}

// Line ends as the rich edit keeps them: CR LF and a lone CR are one paragraph break.
static QString withParagraphBreaks(const QString &text)
{
    // Text without a CR is returned as it is. Otherwise CR LF must be replaced before the lone CR,
    // or a pair would make two paragraphs: "a\r\nb\rc" becomes "a\nb\nc".
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    result.replace(u"\r\n"_s, u"\n"_s);
    result.replace(u'\r', u'\n');
    return result;
}

// The plug-in gets 0 for success and 1 for failure, the reverse of the bool returned by the
// method.
static int32_t suspendFromPlugin(void *context)
{
    return static_cast<TranscriptField *>(context)->suspendUndoRecording() ? 0 : 1;
}

static int32_t resumeFromPlugin(void *context)
{
    return static_cast<TranscriptField *>(context)->resumeUndoRecording() ? 0 : 1;
}

// The captions also identify the commands: createContextualMenu enables items by them and
// handleContextualMenuAction compares them again, so a changed caption must be changed there too.
// "-" stands for a separator.
QStringList TranscriptField::contextMenuCaptions()
{
    return {u"Cut"_s, u"Copy"_s,       u"Paste"_s, u"Delete"_s,
            u"-"_s,   u"Select All"_s, u"-"_s,     spellingHint()};
}

TranscriptField::TranscriptField(TranscriptFieldServices services, QWidget *parent)
    : ModeAwareTextArea(parent)
    , m_services(services)
    , m_preferences(services.preferences)
    , m_spelling(services.spelling)
{
    m_handle.magic = QIX_TEXT_CONTROL_MAGIC;
    m_handle.version = QIX_TEXT_CONTROL_VERSION;
    m_handle.context = this;
    m_handle.suspend = &suspendFromPlugin;
    m_handle.resume = &resumeFromPlugin;
    // take and release only move a counter; reaching 0 deletes nothing.
    m_handle.take
        = [](void *context) { ++static_cast<TranscriptField *>(context)->m_handleReferences; };
    m_handle.release
        = [](void *context) { --static_cast<TranscriptField *>(context)->m_handleReferences; };

    setAcceptRichText(false);
    setUnicodeMode(UnicodeMode::Points);
    // Without preferences spell checking starts switched on.
    m_allowSpellChecking = m_preferences ? m_preferences->autoSpellCheck() : true;
    applyTranscriptTextColor();
    WinNative::SendMessage(this, WinNative::EM_SETMARGINS, MarginsBoth, MarginsTenPixels);
    // The margins lie outside the viewport; they take the text's background, as in the native
    // control, instead of the window's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    // Single shot, and started anew by each change, so a burst of typing or scrolling ends in one
    // check.
    m_spellingTimer.setSingleShot(true);
    m_spellingTimer.setInterval(SpellingPauseMs);
    connect(&m_spellingTimer, &QTimer::timeout, this, &TranscriptField::refreshSpelling);
    connect(this, &ModeAwareTextArea::subTextChange, this, &TranscriptField::scheduleSpelling);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TranscriptField::scheduleSpelling);
}

TranscriptField::~TranscriptField() = default;

void TranscriptField::applyTranscriptTextColor()
{
    const QColor color = MyColors::transcriptText().resolved();
    // An unchanged colour causes no palette update. The brush must also be set on this palette
    // itself: an inherited colour that merely happens to be equal could change with the parent's
    // palette.
    if (palette().color(QPalette::Text) == color
        && palette().isBrushSet(QPalette::Active, QPalette::Text))
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

// --- menus -----------------------------------------------------------------------------------

bool TranscriptField::Event_ConstructContextualMenu(QMenu &base, qint64, qint64, bool altDown)
{
    // With Alt held the menu stays empty and false is returned, which makes contextMenuFor build
    // the spelling menu instead.
    if (altDown)
        return false;
    createContextualMenu(base);
    return true;
}

void TranscriptField::createContextualMenu(QMenu &base)
{
    const bool selection = selectionLength() > 0;
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    const bool clipboardText = clipboard && clipboard->hasText();
    for (const QString &caption : contextMenuCaptions()) {
        if (caption == u"-"_s) {
            base.addSeparator();
            continue;
        }
        QAction *item = base.addAction(caption);
        if (caption == u"Paste"_s)
            item->setEnabled(clipboardText);
        else if (caption == u"Select All"_s)
            item->setEnabled(true);
        else if (caption == spellingHint())
            item->setEnabled(false);
        else
            item->setEnabled(selection);
        // The action sends the signal itself, so the captured pointer is valid whenever the lambda
        // runs; the field as context ends the connection when the field goes.
        connect(item, &QAction::triggered, this,
                [this, item] { handleContextualMenuAction(*item); });
    }
}

// Returns whether the caption was one of the five commands. Select All is done directly and the
// others are sent to the field as window messages; the spelling hint gives false.
bool TranscriptField::handleContextualMenuAction(const QAction &item)
{
    const QString caption = item.text();
    quint64 message = 0;
    if (caption == u"Cut"_s)
        message = WinNative::WM_CUT;
    else if (caption == u"Copy"_s)
        message = WinNative::WM_COPY;
    else if (caption == u"Paste"_s)
        message = WinNative::WM_PASTE;
    else if (caption == u"Delete"_s)
        message = WinNative::WM_CLEAR;
    else if (caption == u"Select All"_s) {
        doSelectAll();
        return true;
    } else {
        return false;
    }
    WinNative::SendMessage(this, message, 0, 0);
    return true;
}

std::unique_ptr<QMenu> TranscriptField::contextMenuFor(const QPoint &pos,
                                                       Qt::KeyboardModifiers modifiers)
{
    auto menu = std::make_unique<QMenu>(this);
    if (Event_ConstructContextualMenu(*menu, pos.x(), pos.y(), modifiers.testFlag(Qt::AltModifier)))
        return menu;
    // The standard menu belongs to the caller, so the unique_ptr takes it over and deletes the
    // unused empty one.
    menu.reset(createStandardContextMenu(pos));
    addSpellingSuggestions(*menu, pos);
    return menu;
}

void TranscriptField::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu = contextMenuFor(event->pos(), event->modifiers());
    // exec returns once the menu is closed, so the menu and its actions live until the choice is
    // made and are deleted afterwards.
    menu->exec(event->globalPos());
}

// Puts suggestions above the standard items when the word under pos is misspelt. With no word
// there, a correct word, no checker or checking switched off, the menu stays as it was.
void TranscriptField::addSpellingSuggestions(QMenu &menu, const QPoint &pos)
{
    if (!m_spelling || !m_allowSpellChecking)
        return;
    const QTextCursor hit = cursorForPosition(pos);
    const QTextBlock block = hit.block();
    const QString line = block.text();
    const std::optional<WordRange> word = SpellChecker::wordAt(line, hit.positionInBlock());
    if (!word)
        return;
    const QString misspelt = line.mid(word->start, word->length);
    if (m_spelling->isCorrect(misspelt))
        return;
    // The item that was on top before. Inserting each new item in front of this same one keeps the
    // suggestions in their order; in an empty menu it is null and insertAction appends.
    QAction *first = menu.actions().value(0);
    const QStringList suggestions = m_spelling->suggestions(misspelt);
    // wordAt counts within the paragraph, a cursor within the document: a word at 4 with length 3
    // in a block at 100 spans 104 to 107.
    const int start = block.position() + int(word->start);
    const int end = start + int(word->length);
    for (const QString &suggestion : suggestions.mid(0, 8)) {
        auto *item = new QAction(suggestion, &menu);
        // start and end are fixed when the menu is built, so the text before and in the word must
        // stay unchanged until an item is chosen.
        connect(item, &QAction::triggered, this, [this, start, end, suggestion] {
            QTextCursor cursor(document());
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            // The edit block makes removing the word and inserting the suggestion a single undo
            // step.
            cursor.beginEditBlock();
            cursor.insertText(suggestion);
            cursor.endEditBlock();
            setTextCursor(cursor);
        });
        menu.insertAction(first, item);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(u"No spelling suggestions"_s, &menu);
        none->setEnabled(false);
        menu.insertAction(first, none);
    }
    menu.insertSeparator(first);
}

// Undo and Redo are only ever switched on here, never off, so they must be disabled beforehand for
// their state to be right. An item the lookup does not find is skipped.
void TranscriptField::Event_EnableMenuItems()
{
    const MenuItemLookup *items = m_services.menuItems;
    if (!items)
        return;
    if (WinNative::SendMessage(this, WinNative::EM_CANUNDO, 0, 0) != 0) {
        if (QAction *undo = items->menuItem(u"EditUndo"_s))
            undo->setEnabled(true);
    }
    if (WinNative::SendMessage(this, WinNative::EM_CANREDO, 0, 0) != 0) {
        if (QAction *redo = items->menuItem(u"EditRedo"_s))
            redo->setEnabled(true);
    }
    if (QAction *spelling = items->menuItem(u"TranscriptCheckSpelling"_s)) {
        spelling->setEnabled(true);
        spelling->setCheckable(true);
        spelling->setChecked(m_allowSpellChecking);
    }
}

bool TranscriptField::_EditPaste_Action()
{
    pastePlainText();
    return true;
}

bool TranscriptField::_EditRedo_Action()
{
    WinNative::SendMessage(this, WinNative::EM_REDO, 0, 0);
    return true;
}

bool TranscriptField::_EditSelectAll_Action()
{
    doSelectAll();
    return true;
}

bool TranscriptField::_EditUndo_Action()
{
    WinNative::SendMessage(this, WinNative::EM_UNDO, 0, 0);
    return true;
}

bool TranscriptField::_TranscriptCheckSpelling_Action()
{
    setAllowSpellChecking(!m_allowSpellChecking);
    return true;
}

// --- editing ---------------------------------------------------------------------------------

void TranscriptField::insertWithAction(const QString &text, const QString &)
{
    // An edit block of its own: Qt joins no later edit block to it, so the typing that
    // follows is a step of its own.
    m_typing = {};
    // textCursor returns a copy that carries the selection, so insertText replaces the selected
    // text. The copy must be set again at the end to put the control's caret after the insertion.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(withParagraphBreaks(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Sorts a key by the undo run it may belong to. Backspace and Delete count as Deleting with any
// modifiers, so deleting by word joins deleting by character. Shift is not among the command
// modifiers, so capitals and Shift+Enter stay in the typing run.
TranscriptField::TypingKind TranscriptField::typingKindOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers commands
        = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return TypingKind::Deleting;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return commands ? TypingKind::None : TypingKind::NewParagraph;
    default:
        break;
    }
    // Characters made with Ctrl+Alt also give None. keyPressEvent then passes them on without a
    // block of its own, and the changed revision ends the current run. The empty test must come
    // before at(0).
    if (commands || event.text().isEmpty() || !event.text().at(0).isPrint())
        return TypingKind::None;
    return TypingKind::Typing;
}

// Alt+F gives true; Ctrl+Alt+E gives false; Alt+Left gives false because it has no text and still
// reaches the editor.
bool TranscriptField::isUntakenCommandKey(const QKeyEvent &event)
{
    // Ctrl+Alt stays text: some keyboards make their third-level characters with it.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (modifiers & (Qt::AltModifier | Qt::MetaModifier))
           && !(modifiers & Qt::ControlModifier) && !event.text().isEmpty()
           && event.text().at(0).isPrint();
}

void TranscriptField::keyPressEvent(QKeyEvent *event)
{
    // A key held with Alt (a menu's access key) or the system key is a command. When no menu
    // or shortcut took it, Qt's text control would type its letter over the selection.
    if (isUntakenCommandKey(*event)) {
        // An ignored key event is passed on to the parent widget.
        event->ignore();
        return;
    }
    const TypingKind kind = typingKindOf(*event);
    if (kind == TypingKind::None || isReadOnly()) {
        ModeAwareTextArea::keyPressEvent(event);
        return;
    }
    // Each key's edit goes in an edit block, joined to the one before while the step lasts:
    // Qt would otherwise merge all adjacent typing, and the typing after an insert, into one.
    const MillisecondClock &clock
        = m_services.clock ? *m_services.clock : SteadyMillisecondClock::instance();
    const double now = clock.milliseconds();
    const QTextCursor caret = textCursor();
    // A new paragraph closes the typing before it.
    const bool sameRun = m_typing.kind == kind
                         || (kind == TypingKind::NewParagraph && m_typing.kind == TypingKind::Typing);
    // The run goes on only if nothing else has changed the text since its last key, the caret is
    // still where that key left it, nothing is selected and the pause was short enough. An undo
    // changes the revision and a click elsewhere moves the caret, so the next key starts a new
    // step. So does Backspace after letters, as the kind differs.
    const bool continues = sameRun && m_typing.revision == document()->revision()
                           && m_typing.caret == caret.position() && !caret.hasSelection()
                           && now - m_typing.lastKeyMs < TypingPauseMs;
    // Compared after the key to see whether it changed the text at all.
    const int before = document()->revision();
    // This cursor only opens and closes the block. Edit blocks belong to the document, so what the
    // base class does through the control's own cursor falls into it.
    QTextCursor step(document());
    if (continues)
        step.joinPreviousEditBlock();
    else
        step.beginEditBlock();
    ModeAwareTextArea::keyPressEvent(event);
    step.endEditBlock();
    // A new paragraph ends the step it belongs to; a key that changed nothing (Delete at the
    // end) leaves no step to join.
    if (kind == TypingKind::NewParagraph || document()->revision() == before)
        m_typing = {};
    else
        m_typing = {kind, document()->revision(), textCursor().position(), now};
}

// Plain text is preferred; HTML is used only when there is none, with its formatting dropped.
// Other content gives an empty string, which insertFromMimeData does not insert.
QString TranscriptField::plainTextOf(const QMimeData &source)
{
    if (source.hasText())
        return source.text();
    if (source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html()).toPlainText();
    return {};
}

// Serves the Edit menu's Paste and needs plain text on the clipboard; HTML alone is taken only by
// insertFromMimeData.
void TranscriptField::pastePlainText()
{
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    if (isReadOnly() || !clipboard || !clipboard->hasText())
        return;
    insertWithAction(clipboard->text(), u"Paste"_s);
}

// QTextEdit calls this for its own paste and for drops, so both end up as plain text in one undo
// step.
void TranscriptField::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const QString text = plainTextOf(*source);
    if (!text.isEmpty())
        insertWithAction(text, u"Paste"_s);
}

void TranscriptField::doSelectAll()
{
    // Length and mode must use the same unit, here points.
    setSelection(0, getCounter().lengthPoints(), UnicodeMode::Points);
}

qint64 TranscriptField::countCodepoints(const QString &text) const
{
    return Workarounds::countCharacters(text);
}

// Returns the text up to position, counted in UTF-16 units, without splitting a surrogate pair.
// For "a", a pair and "b", position 2 falls inside the pair, so the sum goes from 1 to 3 and three
// units are returned. A position beyond the end gives the whole text; 0 still gives the first
// character, as the test comes after the step.
QString TranscriptField::closestTextMatchingTavuPosition(qint64 position) const
{
    const QString text = typedText(*document());
    qint64 sum = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                          && text.at(end + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        sum += units;
        end += units;
        if (sum >= position)
            break;
    }
    return text.left(end);
}

// --- spelling --------------------------------------------------------------------------------

void TranscriptField::setAllowSpellChecking(bool on)
{
    if (m_allowSpellChecking == on)
        return;
    m_allowSpellChecking = on;
    refreshSpelling();
}

// A null checker is allowed: the refresh then removes the underlines.
void TranscriptField::setSpellChecker(SpellChecker *spelling)
{
    m_spelling = spelling;
    refreshSpelling();
}

void TranscriptField::scheduleSpelling()
{
    // Starting a running timer begins the pause again, so the check waits for the last change.
    if (m_allowSpellChecking && m_spelling)
        m_spellingTimer.start();
}

void TranscriptField::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so the check is planned after it has handled the new size.
    ModeAwareTextArea::resizeEvent(event);
    scheduleSpelling();
}

// Builds the underlines anew for the paragraphs in view. They are extra selections, not formats in
// the document, so they add no undo step and leave the modified flag alone.
void TranscriptField::refreshSpelling()
{
    // A direct call does the work a pending timer was waiting for.
    m_spellingTimer.stop();
    QList<QTextEdit::ExtraSelection> underlines;
    if (m_allowSpellChecking && m_spelling) {
        QTextCharFormat misspelt;
        misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        misspelt.setUnderlineColor(Qt::red);
        const QRect visible = viewport()->rect();
        // Whole paragraphs are checked, even where only a part of the first or last one is in
        // view.
        const QTextBlock first = cursorForPosition(visible.topLeft()).block();
        const QTextBlock last = cursorForPosition(visible.bottomRight()).block();
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            for (const WordRange &word : m_spelling->misspelledWords(block.text())) {
                QTextCursor cursor(document());
                cursor.setPosition(block.position() + int(word.start));
                cursor.setPosition(block.position() + int(word.start + word.length),
                                   QTextCursor::KeepAnchor);
                underlines.append(QTextEdit::ExtraSelection{cursor, misspelt});
            }
            // Tested after the words are collected, so the last visible paragraph is included.
            if (block == last)
                break;
        }
    }
    // Also reached with an empty list, which clears the old underlines when checking is off or
    // there is no checker.
    setExtraSelections(underlines);
}

// --- the plug-in's view ----------------------------------------------------------------------

bool TranscriptField::suspendUndoRecording()
{
    // Qt's undo recording is not switched off; the undo step count and the modified flag are noted
    // for resumeUndoRecording to compare. Calls may nest, and only the outermost one takes the
    // note.
    if (m_undoSuspension.depth++ == 0) {
        m_undoSuspension.undoSteps = document()->availableUndoSteps();
        m_undoSuspension.modified = document()->isModified();
    }
    return true;
}

bool TranscriptField::resumeUndoRecording()
{
    // A resume without a matching suspend fails and leaves the depth at 0.
    if (m_undoSuspension.depth == 0)
        return false;
    // Inner resumes succeed without a comparison; only the one that brings the depth to 0
    // compares.
    if (--m_undoSuspension.depth > 0)
        return true;
    // False tells the plug-in that its changes left a trace: 5 undo steps at the suspend and 6 now
    // give false, and so does a changed modified flag.
    return document()->availableUndoSteps() == m_undoSuspension.undoSteps
           && document()->isModified() == m_undoSuspension.modified;
}

} // namespace Qix
