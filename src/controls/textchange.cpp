#include "controls/textchange.h"

#include <algorithm>

namespace Qix {

namespace {

bool splitsPair(const QString &text, qint64 at)
{
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate()
           && text[at].isLowSurrogate();
}

} // namespace

TextChange TextChange::between(const QString &before, const QString &after, qint64 anchorEnd)
{
    const qint64 shorter = std::min(before.size(), after.size());
    // The text after the anchor is the one part known to be untouched, so the common end
    // may not reach before it: that picks the natural change among equal ones (a letter
    // typed beside the same letter, a selection replaced by its own last letter).
    const qint64 suffixLimit = std::clamp<qint64>(after.size() - anchorEnd, 0, shorter);
    qint64 suffix = 0;
    while (suffix < suffixLimit
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    qint64 prefix = 0;
    while (prefix < shorter - suffix && before[prefix] == after[prefix])
        ++prefix;
    // Never split a surrogate pair.
    while (prefix > 0 && (splitsPair(before, prefix) || splitsPair(after, prefix)))
        --prefix;
    while (
        suffix > 0
        && (splitsPair(before, before.size() - suffix) || splitsPair(after, after.size() - suffix)))
        --suffix;
    TextChange change;
    change.position = prefix;
    change.removed = before.mid(prefix, before.size() - suffix - prefix);
    change.added = after.mid(prefix, after.size() - suffix - prefix);
    return change;
}

} // namespace Qix
