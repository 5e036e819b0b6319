/*
 * Runs find and replace on the current text through the SearchTarget interface, so the commands
 * never touch a widget directly. A transcript field is wrapped in a target owned here, while a
 * target from elsewhere is only pointed to; the commands fetch either through getField, which
 * withholds a field that has been destroyed. Finding works out a start from the selection,
 * searches the target's text and selects the hit. Replace All builds the new text in memory and
 * writes it back whole.
 */
#include "window/gui/searchoptions.h"

#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "controls/gui/zyl_controls.h"
#include "ui/menumodel.h"
#include "window/windowcommands.h"

#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace Qix {

SearchTarget::~SearchTarget() = default;

namespace {

using Mode = ModeAwareTextArea::UnicodeMode;

// A transcript field as a search target, held weakly: a closed window leaves no target.
class TranscriptFieldTarget : public SearchTarget
{
public:
    explicit TranscriptFieldTarget(TranscriptField *field)
        : m_field(field)
    {}
    // The other methods dereference m_field unchecked, so this has to be asked before them;
    // getField does so.
    bool isGone() const { return !m_field; }

    QString text() const override { return typedText(*m_field->document()); }
    qsizetype selectionStart() const override
    {
        return qsizetype(m_field->getSelectionStart(Mode::Characters));
    }
    QString selectedText() const override { return typedText(m_field->textCursor()); }
    bool isReadOnly() const override { return m_field->isReadOnly(); }
    void select(qsizetype start, qsizetype length) override
    {
        m_field->setSelection(start, length, Mode::Characters);
    }
    void showSelection() override { ZYL_Controls::makeSelectionVisible(m_field.data()); }
    void replaceSelection(const QString &text) override { m_field->insert(text); }

private:
    QPointer<TranscriptField> m_field;
};

} // namespace

SearchOptions::SearchOptions(Messenger messages)
    : m_messages(std::move(messages))
{}

SearchOptions::~SearchOptions() = default;

SearchTarget *SearchOptions::getField() const
{
    // The cast holds because m_target is first compared with the owned wrapper; a target given to
    // setTarget fails that comparison and is returned as it stands.
    if (m_target && m_target == m_fieldTarget.get()
        && static_cast<TranscriptFieldTarget *>(m_target)->isGone())
        return nullptr;
    return m_target;
}

void SearchOptions::setField(TranscriptField *field)
{
    m_fieldTarget = field ? std::make_unique<TranscriptFieldTarget>(field) : nullptr;
    m_target = m_fieldTarget.get();
}

void SearchOptions::setTarget(SearchTarget *target)
{
    m_fieldTarget.reset();
    m_target = target;
}

void SearchOptions::message(const QString &message, const QString &title) const
{
    if (m_messages)
        m_messages(message, QString(), title);
}

bool SearchOptions::doFindNext()
{
    SearchTarget *target = getField();
    if (!target || mFind.isEmpty())
        return false;
    qsizetype start = 0;
    // The switch is cleared before the search, so a search that finds nothing uses it up too; the
    // early return above leaves it set.
    if (mStartAtTop)
        mStartAtTop = false;
    else
        start = WindowCommands::findNextStart(target->selectionStart(), target->selectedText(),
                                              mFind);
    const QString text = target->text();
    qsizetype found = WindowCommands::searchString(text, mFind, start, mCaseSensitive);
    // The second pass covers the whole text, so it can land again on the occurrence already
    // selected when that is the only one, and this counts as found.
    if (found < 0 && mWrap)
        found = WindowCommands::searchString(text, mFind, 0, mCaseSensitive);
    if (found < 0) {
        message(u"The text \""_s + mFind + u"\" was not found."_s, u"Text Not Found"_s);
        return false;
    }
    target->select(found, mFind.size());
    target->showSelection();
    return true;
}

void SearchOptions::doReplace()
{
    SearchTarget *target = getField();
    if (!target || mFind.isEmpty() || target->isReadOnly())
        return;
    // Case is ignored here even when mCaseSensitive is set: with "cat" to find, a selected "Cat"
    // is replaced. An empty selection fails the test, since mFind is not empty at this point.
    if (target->selectedText().compare(mFind, Qt::CaseInsensitive) != 0) {
        message(u"The selected text does not match the text to be replaced."_s,
                u"Replace Text Warning"_s);
        return;
    }
    target->replaceSelection(mReplace);
}

void SearchOptions::doReplaceAndFind()
{
    // The search follows even when doReplace warned or did nothing, so on a read-only field this
    // acts as a plain Find Next.
    doReplace();
    doFindNext();
}

void SearchOptions::doReplaceAll()
{
    SearchTarget *target = getField();
    if (!target || mFind.isEmpty() || target->isReadOnly())
        return;
    const QString text = target->text();
    const Replacement result = replaceAll(text, mFind, mReplace, mCaseSensitive);
    // With no hits result.text is empty, and writing it back would wipe the field.
    if (result.count > 0) {
        // The whole text in one edit, so one undo brings it all back.
        target->select(0, text.size());
        target->replaceSelection(result.text);
    }
    message(u"Replaced "_s + QString::number(result.count) + u" instances."_s,
            u"Replace All Results"_s);
}

SearchOptions::Replacement SearchOptions::replaceAll(const QString &text, const QString &find,
                                                     const QString &replacement,
                                                     bool caseSensitive)
{
    Replacement result;
    if (find.isEmpty())
        return result;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<qsizetype> found;
    // Resuming past the end of each hit keeps hits from overlapping: "aa" in "aaaaa" is found at 0
    // and 2, and the last "a" stays.
    for (qsizetype at = text.indexOf(find, 0, cs); at >= 0;
         at = text.indexOf(find, at + find.size(), cs))
        found.append(at);
    result.count = found.size();
    if (found.isEmpty())
        return result;
    // This is the exact final length: "aXbX" with "X" replaced by "yy" gives 4 + 2 * (2 - 1) = 6.
    // A shorter replacement makes the product negative, which works because the sizes are signed.
    result.text.reserve(text.size() + found.size() * (replacement.size() - find.size()));
    qsizetype from = 0;
    for (const qsizetype at : std::as_const(found)) {
        result.text.append(QStringView(text).mid(from, at - from));
        result.text.append(replacement);
        from = at + find.size();
    }
    result.text.append(QStringView(text).mid(from));
    return result;
}

void SearchOptions::enableFindMenus(MenuModel &menus, bool editable) const
{
    const bool finding = !mFind.isEmpty();
    menus.setEnabled(u"FindNext"_s, finding);
    for (const QString &name : {u"FindReplace"_s, u"FindReplaceFind"_s, u"FindReplaceAll"_s})
        menus.setEnabled(name, finding && editable);
}

} // namespace Qix
