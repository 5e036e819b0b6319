/*
 * Drives a text area or a text field through one interface, so that the same test can run on both.
 * Input is sent as Qt events to the widget, or to the area's viewport for mouse and drops, and the
 * results are read back from the control, its manager and its undo history. The clipboard, the
 * beep and the drag are replaced by members of the test object, which the control reaches through
 * the services given to it when it is built.
 */
#pragma once

#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/textclipboard.h"
#include "controls/gui/texteditaction.h"

#include <QApplication>
#include <QFont>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace QixTesting {

class FakeClipboard : public Qix::TextClipboard
{
public:
    QString text() const override { return m_text.value_or(QString()); }
    bool hasText() const override { return m_text.has_value(); }
    void setText(const QString &text) override { m_text = text; }
    void clear() { m_text.reset(); }

private:
    // No value means that the clipboard holds no text, while an empty string is text: after
    // setText with an empty string hasText is true, after clear it is false.
    std::optional<QString> m_text;
};

enum class ControlKind { Area, Field };

inline std::string kindName(ControlKind kind)
{
    return kind == ControlKind::Area ? "area" : "field";
}

/// A managed text control of either kind in a shown window, with a fake clipboard, a beep
/// counter and a drag that drops wherever dropTarget says.
class ManagedControl
{
public:
    explicit ManagedControl(ControlKind kind, QWidget *window = nullptr)
        : m_kind(kind)
    {
        if (!window) {
            m_window = std::make_unique<QWidget>();
            m_window->setLayout(new QVBoxLayout);
            window = m_window.get();
        }
        // The services must be complete before the control is created, since they are handed to
        // its constructor. They refer to members of this object.
        Qix::QixTextServices services;
        services.clipboard = &clipboard;
        services.beep = [this] { ++beeps; };
        services.drag = [this](QWidget *, std::unique_ptr<QMimeData> data) {
            // Without a drag function the drag ends as if it had been dropped nowhere.
            return drag ? drag(*data) : Qt::IgnoreAction;
        };
        if (kind == ControlKind::Area)
            m_area = new Qix::QixTextArea(window, services);
        else
            m_field = new Qix::QixTextField(window, services);
        // The tests' own font: clicks land on characters laid out the same everywhere.
        widget()->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        if (!window->layout())
            window->setLayout(new QVBoxLayout);
        window->layout()->addWidget(widget());
        // A window passed in by the caller is neither sized, shown nor activated here; that stays
        // with the caller. Our own one is activated so that the control can take the keyboard
        // focus.
        if (m_window) {
            m_window->resize(320, 200);
            m_window->show();
            QApplication::setActiveWindow(m_window.get());
        }
        widget()->setFocus();
    }
    // The lambdas hold this and the services hold the address of clipboard, so the object has to
    // stay where it was built. Deleting the move constructor rules out copying too.
    ManagedControl(ManagedControl &&) = delete;

    ControlKind kind() const { return m_kind; }
    QWidget *widget() const
    {
        return m_area ? static_cast<QWidget *>(m_area) : static_cast<QWidget *>(m_field);
    }
    /// The widget that gets the control's mouse and drop events.
    QWidget *mouseTarget() const { return m_area ? m_area->viewport() : m_field; }
    Qix::QixTextArea *area() const { return m_area; }
    Qix::QixTextField *field() const { return m_field; }
    Qix::QixTextManager &manager() const { return m_area ? m_area->manager() : m_field->manager(); }
    Qix::QixTextEvents &events() const { return m_area ? m_area->events() : m_field->events(); }
    Qix::UndoHistory &history() const { return manager().undoHistory(); }

    /// The text with "\n" line ends.
    QString text() const { return m_area ? m_area->toPlainText() : m_field->text(); }
    void setText(const QString &text) const
    {
        if (m_area)
            m_area->setPlainText(text);
        else
            m_field->setText(text);
    }
    qint64 selectionStart() const { return manager().field().selectionStart(); }
    qint64 selectionLength() const { return manager().field().selectionLength(); }
    QString selectedText() const { return manager().field().selectedText(); }
    void select(qint64 start, qint64 length) const
    {
        manager().field().setSelection(start, length);
    }
    void setReadOnly(bool on) const
    {
        if (m_area)
            m_area->setReadOnly(on);
        else
            m_field->setReadOnly(on);
    }
    void insert(const QString &text) const
    {
        if (m_area)
            m_area->insert(text);
        else
            m_field->insert(text);
    }

    /// One key per code point; keys beyond ASCII carry their text only.
    void type(const QString &text) const
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair has to travel in one key event, as half of it is no character. For
            // a letter followed by an emoji, i goes from 0 to 1 with one unit, then from 1 to 3
            // with two. A high surrogate at the very end is sent alone.
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString unit = text.mid(i, units);
            i += units - 1;
            // A line end is typed as the Return key, so the control decides what to do with it.
            if (unit == u"\n") {
                QTest::keyClick(widget(), Qt::Key_Return);
                continue;
            }
            if (unit.size() == 1 && unit[0].unicode() < 0x80) {
                QTest::keyClick(widget(), unit[0].toLatin1());
                continue;
            }
            // QTest's character overload takes a single Latin-1 char, so other characters are sent
            // as hand-made events whose text carries the character.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
            QApplication::sendEvent(widget(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, unit);
            QApplication::sendEvent(widget(), &release);
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(widget(), key, modifiers);
    }
    void commit(const QString &text, int replaceFrom = 0, int replaceLength = 0) const
    {
        // Text arrives here as from an input method, with no key event. With no composition open,
        // replaceFrom counts from the caret: -2 with a length of 2 replaces the two characters
        // before it.
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(widget(), &event);
    }
    /// The place of position in mouseTarget coordinates.
    QPoint pointOf(qint64 position) const
    {
        if (m_area) {
            QTextCursor cursor(m_area->document());
            cursor.setPosition(int(position));
            // The caret rectangle is in viewport coordinates, which is what mouseTarget expects
            // for an area.
            return m_area->cursorRect(cursor).center();
        }
        // The first x whose nearest caret position is position.
        const int y = m_field->height() / 2;
        // Goes through the field pixel by pixel at half height. The test is >= so that the scan
        // also stops if the caret position jumps past the wanted one; a position that is never
        // reached gives the right edge.
        for (int x = 0; x < m_field->width(); ++x) {
            if (m_field->cursorPositionAt(QPoint(x, y)) >= position)
                return QPoint(x, y);
        }
        return QPoint(m_field->width() - 1, y);
    }
    void click(qint64 position) const
    {
        QTest::mouseClick(mouseTarget(), Qt::LeftButton, {}, pointOf(position));
    }
    /// Presses on the selection and moves far enough to start a drag.
    void dragSelection() const
    {
        // The press must land inside the selection, or it would place the caret instead of taking
        // hold of the text. A selection from 4 with length 5 is pressed at 4 + 2 = 6. The 30
        // pixels to the right exceed Qt's default drag distance.
        const QPoint from = pointOf(selectionStart() + selectionLength() / 2);
        QTest::mousePress(mouseTarget(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 0), mouseTarget()->mapToGlobal(from),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        const QPointer<QWidget> target(mouseTarget());
        QApplication::sendEvent(target, &move);
        if (target) // the drop may have closed the control
            QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(30, 0));
    }
    /// Drops data at position as action; answers what the control took.
    Qt::DropAction dropAt(const QMimeData &data, qint64 position,
                          Qt::DropAction action = Qt::CopyAction) const
    {
        const QPoint at = pointOf(position);
        // Enter comes before the drop, as in a real drag. Both events offer copy and move;
        // setDropAction then picks the one the user is taken to have chosen, and the control may
        // change it.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(mouseTarget(), &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        drop.setDropAction(action);
        QApplication::sendEvent(mouseTarget(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction dropText(const QString &text, qint64 position,
                            Qt::DropAction action = Qt::CopyAction) const
    {
        QMimeData data;
        data.setText(text);
        return dropAt(data, position, action);
    }

    std::shared_ptr<Qix::TextEditAction> action(qint64 n) const
    {
        // Gives null if the recorded action is of some other type, so callers should check before
        // using it.
        return std::dynamic_pointer_cast<Qix::TextEditAction>(history().getNthAction(n));
    }
    std::shared_ptr<Qix::TextEditAction> lastAction() const
    {
        return action(history().getActionIndex());
    }
    /// The recorded kinds, oldest first.
    QStringList kinds() const
    {
        QStringList names;
        // Actions are numbered from 1 up to and including countActions().
        for (qint64 n = 1; n <= history().countActions(); ++n)
            names.append(history().getNthAction(n)->getActionString());
        return names;
    }
    void undo() const { manager().handleEditUndo(); }
    void redo() const { manager().handleEditRedo(); }

    FakeClipboard clipboard;
    int beeps = 0;
    /// What the control's drags do: the drop they end in.
    std::function<Qt::DropAction(const QMimeData &data)> drag;

private:
    ControlKind m_kind;
    std::unique_ptr<QWidget> m_window;
    // Exactly one of the two is set, as m_kind says; the accessors above choose by testing m_area.
    // The window they sit in owns them, so neither is deleted here.
    Qix::QixTextArea *m_area = nullptr;
    Qix::QixTextField *m_field = nullptr;
};

} // namespace QixTesting
