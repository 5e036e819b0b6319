/*
 * Replaces a snippet's variables by cutting the text at each match, exchanging the matched pieces
 * for the provider's values and joining everything again. Because values enter the finished list
 * of pieces, a value that looks like a variable is not expanded.
 */
#include "controls/snippetexpander.h"

#include "base/util/stringutils.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Qix {

const QString &SnippetExpander::variablePattern()
{
    // A "{" that starts no repetition count stands for itself.
    static const QString pattern = uR"re(\\?{\$([\w]+)((\(([-:+,\.\w\s]*\)))?)})re"_s;
    return pattern;
}

QString SnippetExpander::expand(const QString &text, SnippetVariableProvider &provider) const
{
    static const QRegularExpression variable(variablePattern());
    QStringList pieces = StringUtils::SplitByRegExIncludingMatch(text, variable);
    // Odd indexes hold the matches, even ones the text between them.
    for (qsizetype i = 1; i < pieces.size(); i += 2) {
        if (!StringUtils::StartsWith(pieces[i], u"\\"_s))
            pieces[i] = provider.expandSnippetVariable(parseVariableName(pieces[i]));
    }
    return pieces.join(QString());
}

QStringList SnippetExpander::parseVariableName(const QString &variable) const
{
    const qsizetype open = variable.indexOf(u'(');
    if (open < 0)
        return {variable.mid(2, variable.size() - 3)};
    const qsizetype close = variable.indexOf(u')');
    QStringList parts{variable.mid(2, open - 2)};
    // For "{$date(a, b)}" open is 6 and close 11: the name is "date", the arguments "a, b".
    const QString arguments = close > open ? variable.mid(open + 1, close - open - 1) : QString();
    for (const QString &argument : arguments.split(u','))
        parts.append(argument.trimmed());
    return parts;
}

} // namespace Qix
