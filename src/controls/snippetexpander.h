#pragma once

#include <QString>
#include <QStringList>

namespace Qix {

/// Gives the value of one snippet variable. The document window is the provider.
class SnippetVariableProvider
{
public:
    virtual ~SnippetVariableProvider() = default;
    /// variable: the name as written (its case kept), then its arguments in order.
    virtual QString expandSnippetVariable(const QStringList &variable) = 0;
};

/// Fills in the variables of a snippet's text: "{$name}" or "{$name(arg, arg)}", each asked
/// of the provider in text order; a variable written with a backslash in front ("\{$name}")
/// stays as written, backslash included. Values are not scanned again. Keeps no state; an
/// exception from the provider reaches the caller. Main thread.
class SnippetExpander
{
public:
    /// The variable syntax, as a regular expression.
    static const QString &variablePattern();

    QString expand(const QString &text, SnippetVariableProvider &provider) const;

protected:
    /// One matched variable ("{$name(a, b)}") as its name followed by its arguments, each
    /// argument trimmed of white space; "()" gives one empty argument.
    QStringList parseVariableName(const QString &variable) const;
};

} // namespace Qix
