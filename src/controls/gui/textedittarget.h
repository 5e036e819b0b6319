#pragma once

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QPoint;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// The text, selection and editing of one text control as the editing manager and its
/// actions see them, in the control's own positions (UTF-16 units). Both QTextEdit and
/// QLineEdit have one. Selections set here are kept within the text. Main thread.
class TextEditTarget
{
public:
    virtual ~TextEditTarget() = default;

    /// The control; null once it is gone.
    virtual QWidget *widget() const = 0;
    /// The whole text, as the positions count it (a text area ends its paragraphs with
    /// U+2029 here).
    virtual QString text() const = 0;
    virtual qint64 selectionStart() const = 0;
    virtual qint64 selectionLength() const = 0;
    QString selectedText() const { return text().mid(selectionStart(), selectionLength()); }
    qint64 selectionEnd() const { return selectionStart() + selectionLength(); }
    /// Selects length units from start; both ends are kept within the text.
    virtual void setSelection(qint64 start, qint64 length) = 0;
    /// Puts text in place of the selection; the caret ends after it.
    virtual void replaceSelection(const QString &text) = 0;
    /// text as the control keeps it once put in (line ends as it stores them).
    virtual QString storedForm(const QString &text) const { return text; }
    virtual bool isReadOnly() const = 0;
    virtual void selectAll() = 0;
    /// The position of the character under point, in the coordinates of the widget that gets
    /// the control's mouse and drop events.
    virtual qint64 positionAt(const QPoint &point) const = 0;
    /// handler runs after every change of the text, whoever made it.
    virtual void setChangeHandler(std::function<void()> handler) = 0;

    /// text with every line end as "\n", for the clipboard and drags.
    static QString withLinuxLineEnds(const QString &text);
};

} // namespace Qix
