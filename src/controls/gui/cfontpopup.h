#pragma once

#include <QComboBox>
#include <QStringList>

namespace Qix {

/// A pop-up of the installed fonts, sorted by name, that reports the font of every row that
/// becomes selected. The list is built once, when the pop-up is made. Main thread only.
class cFontPopup : public QComboBox
{
    Q_OBJECT

public:
    /// Lists the families the font database knows.
    explicit cFontPopup(QWidget *parent = nullptr);
    /// Lists the given names (sorted, none merged).
    cFontPopup(const QStringList &families, QWidget *parent);

    /// The names in row order.
    const QStringList &fonts() const { return m_fonts; }
    /// The first row whose name equals name, letter case ignored; -1 when none does.
    qint64 fontIndex(const QString &name) const;
    bool fontAvailable(const QString &name) const;
    /// Selects the row of that font, which reports it; an unlisted name changes nothing.
    void setToFont(const QString &name);

signals:
    /// A row became selected, by the user or by code: its name as the list holds it.
    void FontSelected(const QString &name);

private:
    void BuildFontList(QStringList families);
    void Event_Change(int index);

    QStringList m_fonts;
};

} // namespace Qix
