/*
 * Turns key text into modifier flags plus a key, and back into text with the modifiers in fixed
 * order.
 */
#include "ui/menukey.h"

using namespace Qt::StringLiterals;

namespace Qix {

MenuKey MenuKey::parse(const QString &text)
{
    MenuKey result;
    QString rest = text.trimmed();
    bool anyModifier = false;
    for (;;) {
        bool matched = false;
        for (const QString &word : {u"Ctrl"_s, u"Control"_s, u"Shift"_s, u"Alt"_s}) {
            // Needs at least one character after the joiner, so "Ctrl+-" leaves "-" as the key.
            // "Ctrl-Shift-H" loses "Ctrl-", then "Shift-", and ends with "H".
            if (rest.size() > word.size() + 1 && rest.startsWith(word, Qt::CaseInsensitive)
                && (rest.at(word.size()) == u'+' || rest.at(word.size()) == u'-')) {
                if (word == u"Shift"_s)
                    result.shift = true;
                else if (word == u"Alt"_s)
                    result.alt = true;
                else
                    result.control = true;
                rest = rest.mid(word.size() + 1);
                anyModifier = true;
                matched = true;
                break;
            }
        }
        if (!matched)
            break;
    }
    if (rest.isEmpty())
        return {};
    // A bare key is a Control key, as the platform menus took it.
    if (!anyModifier)
        result.control = true;
    // Only a single character is upper-cased; a name such as "F5" stays as written.
    result.key = rest.size() == 1 ? rest.toUpper() : rest;
    return result;
}

QString MenuKey::portableText() const
{
    if (key.isEmpty())
        return {};
    QString text;
    if (control)
        text += u"Ctrl+"_s;
    // Alt goes before Shift, so "Shift+Alt+N" comes back as "Alt+Shift+N".
    if (alt)
        text += u"Alt+"_s;
    if (shift)
        text += u"Shift+"_s;
    return text + key;
}

} // namespace Qix
