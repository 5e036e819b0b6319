#pragma once

#include <QString>
#include <QStringView>

namespace Qix {

/// Every line ending of text (CR LF, a lone CR or a lone LF) replaced by ending. Other
/// control characters, the vertical tab among them, stay.
QString replaceLineEndings(QStringView text, QStringView ending);

} // namespace Qix
