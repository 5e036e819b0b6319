/*
 * Builds the message by filling all places in one pass, so a "%2" inside the feature's name is not
 * taken for a placeholder.
 */
#include "base/util/outsidetools.h"

using namespace Qt::StringLiterals;

namespace Qix::OutsideTools {

QString missingAudioToolMessage(const QString &feature, const QString &program)
{
    const QString package = QString::fromLatin1(AudioToolPackage);
    return u"%1 needs %2, which is not installed. Install the package \"%3\" (on Debian: sudo "
           u"apt install %3) and try again."_s.arg(feature, program, package);
}

} // namespace Qix::OutsideTools
