#pragma once

#include <QComboBox>

namespace Qix {

/// A pop-up menu of the three line endings; each row carries the ending's text. It starts
/// with the three rows and none selected. Main thread only.
class LineEndingPopup : public QComboBox
{
    Q_OBJECT

public:
    explicit LineEndingPopup(QWidget *parent = nullptr);

    /// The selected row's ending; the platform's own while no row is selected.
    QString getLineEnding() const;
    /// Selects the row of CR, CR LF or LF; any other text selects the platform's own ending.
    void setLineEnding(const QString &ending);

private:
    /// Puts in the three rows with their endings, selecting none.
    void Event_Open();
};

} // namespace Qix
