#pragma once

#include <QtCore/qnamespace.h>

namespace Qix {

/// The Windows virtual-key code of a key that Qt reports, or -999 when the key has none.
/// Letters and digits go by their key, the keypad's digits and operators by the keypad flag,
/// punctuation by the key that carries it on the US layout: a symbol typed with Shift folds
/// back to its key ("{" is 219 "[", ")" is 48 "0"), so the trigger does not depend on the
/// character that Shift made.
qint64 virtualKeyForQtKey(int qtKey, bool keypad);

} // namespace Qix
