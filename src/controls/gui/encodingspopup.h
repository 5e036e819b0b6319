#pragma once

#include "formats/textencoding.h"

#include <QComboBox>
#include <QMetaType>

#include <optional>

namespace Qix {

/// A pop-up menu of text encodings: each row shows a name for the user and carries its
/// encoding. It is empty until loadTextEncodings fills it. Main thread only.
class EncodingsPopup : public QComboBox
{
    Q_OBJECT

public:
    explicit EncodingsPopup(QWidget *parent = nullptr);

    /// Appends a row that shows name, or the encoding's internet name when name is empty.
    void addEncoding(const TextEncoding &encoding, const QString &name);
    /// The encoding of the selected row; UTF-8 while no row is selected.
    TextEncoding getEncoding() const;
    /// Appends the offered export encodings in menu order (existing rows stay) and selects the
    /// first row.
    void loadTextEncodings();
    /// Selects the first row holding that encoding; none, or one no row holds, selects the
    /// first row.
    void setEncoding(const std::optional<TextEncoding> &encoding);
};

} // namespace Qix

Q_DECLARE_METATYPE(Qix::TextEncoding)
