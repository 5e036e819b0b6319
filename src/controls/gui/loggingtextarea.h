#pragma once

#include <QTextEdit>

namespace Qix {

/// A styled text area that collects log lines, each optionally led by a bold label: the log
/// of the media-reference inspector. Main thread.
class LoggingTextarea : public QTextEdit
{
    Q_OBJECT

public:
    explicit LoggingTextarea(QWidget *parent = nullptr);

    /// Appends one line at the end, whatever is selected: label and ": " in bold when label
    /// is not empty, then text in plain style and "\n". Line ends inside text are kept (as
    /// paragraph breaks).
    void log(const QString &text, const QString &label);
};

} // namespace Qix
