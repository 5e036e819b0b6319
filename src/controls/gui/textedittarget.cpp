/*
 * Turns CR LF, lone CR, U+2029 and U+2028 into "\n"; CR LF goes first, or it would give two line
 * ends.
 */
#include "controls/gui/textedittarget.h"

using namespace Qt::StringLiterals;

namespace Qix {

QString TextEditTarget::withLinuxLineEnds(const QString &text)
{
    QString result = text;
    result.replace(u"\r\n"_s, u"\n"_s);
    result.replace(u'\r', u'\n');
    result.replace(QChar::ParagraphSeparator, u'\n');
    result.replace(QChar::LineSeparator, u'\n');
    return result;
}

} // namespace Qix
