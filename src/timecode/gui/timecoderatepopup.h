#pragma once

#include <QComboBox>
#include <QList>

namespace Qix {

/// Pop-up of the program's frame rates by name, giving back the rate code of the chosen row.
/// Filled with the eleven rates on construction, "30 fps" selected.
class TimeCodeRatePopup : public QComboBox
{
    Q_OBJECT

public:
    explicit TimeCodeRatePopup(QWidget *parent = nullptr);

    /// Adds a row for a rate code.
    void addItem(const QString &text, qint64 rate);
    /// Rate code of the selected row; 30 when none is selected.
    qint64 getRate() const;
    /// Selects the first row with that code; keeps the selection when no row has it.
    void setRate(qint64 rate);

private:
    void fill();

    QList<qint64> mRates;
};

} // namespace Qix
