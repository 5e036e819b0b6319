/*
 * Adds the spin limit to a copy of the given environment, unless that already holds either wait
 * variable.
 */
#include "transcription/recognizerenvironment.h"

using namespace Qt::StringLiterals;

namespace Qix::RecognizerEnvironment {

QProcessEnvironment forChild(QProcessEnvironment base)
{
    if (!base.contains(u"GOMP_SPINCOUNT"_s) && !base.contains(u"OMP_WAIT_POLICY"_s))
        base.insert(u"GOMP_SPINCOUNT"_s, QString::fromLatin1(SpinCount));
    return base;
}

} // namespace Qix::RecognizerEnvironment
