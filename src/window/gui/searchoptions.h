#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Qix {

class MenuModel;
class TranscriptField;

/// What find and replace act on: a text with a selection. Positions and lengths are UTF-16
/// units of text().
class SearchTarget
{
public:
    virtual ~SearchTarget();
    virtual QString text() const = 0;
    virtual qsizetype selectionStart() const = 0;
    virtual QString selectedText() const = 0;
    virtual bool isReadOnly() const = 0;
    /// Selects length units from start.
    virtual void select(qsizetype start, qsizetype length) = 0;
    /// Scrolls the selection into view.
    virtual void showSelection() = 0;
    /// Puts text in place of the selection as one undoable edit.
    virtual void replaceSelection(const QString &text) = 0;
};

/// The program's one find-and-replace state: the find and replacement strings, the case,
/// start-at-top and wrap switches, and the text field the commands act on (the last window
/// that issued one). Nothing of it is saved. The commands do nothing while no field is set,
/// while the find string is empty, and (the replacing ones) on a read-only field. Main thread.
class SearchOptions
{
public:
    /// Shows a message: message, explanation, title.
    using Messenger = std::function<void(const QString &message, const QString &explanation,
                                          const QString &title)>;

    /// The occurrences of a Replace All, found in the text before any replacement and never
    /// overlapping, and the text with each replaced.
    struct Replacement
    {
        QString text;
        qsizetype count = 0;
    };

    explicit SearchOptions(Messenger messages = {});
    ~SearchOptions();
    SearchOptions(const SearchOptions &) = delete;
    SearchOptions &operator=(const SearchOptions &) = delete;

    bool getCaseSensitive() const { return mCaseSensitive; }
    /// The target of the commands; none when no field is set or the field is gone.
    SearchTarget *getField() const;
    const QString &getFindString() const { return mFind; }
    const QString &getReplaceString() const { return mReplace; }
    bool getStartAtTop() const { return mStartAtTop; }
    bool getWrap() const { return mWrap; }

    void setCaseSensitive(bool on) { mCaseSensitive = on; }
    /// The transcript text control to act on, held weakly; none clears it.
    void setField(TranscriptField *field);
    /// Any other target, not owned; it must outlive its use here or be replaced first.
    void setTarget(SearchTarget *target);
    void setFindString(const QString &find) { mFind = find; }
    void setReplaceString(const QString &replace) { mReplace = replace; }
    /// One-shot: the next Find Next starts at the top and clears it.
    void setStartAtTop(bool on) { mStartAtTop = on; }
    void setWrap(bool on) { mWrap = on; }

    /// Selects the next occurrence after the selection (a selected occurrence is stepped over),
    /// from the top once when start-at-top is set, wrapping when asked, and brings it into
    /// view; "Text Not Found" and false when there is none, the selection kept.
    bool doFindNext();
    /// Replaces the selection when it is the find string (in either case), else warns.
    void doReplace();
    /// doReplace, then doFindNext.
    void doReplaceAndFind();
    /// Replaces every occurrence as one edit of the field and reports the count.
    void doReplaceAll();
    /// Find Next while there is a find string; the replace items also need editable.
    void enableFindMenus(MenuModel &menus, bool editable) const;

    /// Replace All's scan and join. With caseSensitive only exact occurrences count; without
    /// it letters match in either case. The replacement goes in as given.
    static Replacement replaceAll(const QString &text, const QString &find,
                                  const QString &replacement, bool caseSensitive);

private:
    void message(const QString &message, const QString &title) const;

    Messenger m_messages;
    bool mCaseSensitive = false;
    QString mFind;
    QString mReplace;
    bool mStartAtTop = false;
    bool mWrap = false;
    std::unique_ptr<SearchTarget> m_fieldTarget;
    SearchTarget *m_target = nullptr;
};

} // namespace Qix
