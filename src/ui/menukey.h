#pragma once

#include <QString>

namespace Qix {

/// A menu item's key text read as modifiers and a key. The bar writes "Ctrl+Shift+N"; two
/// texts of the start-up adjustment read differently and mean Control all the same: a key with
/// no modifier word ("H") and words joined by hyphens ("Ctrl-Shift-H").
struct MenuKey
{
    bool control = false;
    bool shift = false;
    bool alt = false;
    /// One character (upper case for letters) or a key name such as "F5"; empty for none.
    QString key;

    bool isEmpty() const { return key.isEmpty(); }
    /// "Ctrl+Shift+H": Qt's portable key text.
    QString portableText() const;

    static MenuKey parse(const QString &text);
};

} // namespace Qix
