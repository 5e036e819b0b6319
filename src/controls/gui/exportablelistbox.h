#pragma once

#include <QTreeWidget>

namespace Qix {

class ExportableListBehaviour;

/// A multi-column list whose selected rows the user copies as tab-separated text, from its
/// contextual menu or with Ctrl+C, and selects all with Ctrl+A (ExportableListBehaviour).
/// It handles its contextual menu and those keys itself; other keys go to the list as usual.
class ExportableListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ExportableListBox(QWidget *parent = nullptr);

    /// The text Copy puts on the clipboard.
    QString copyText() const;
    /// Copies the selected rows; leaves the clipboard alone with none. Always true.
    bool doCopy();
    /// Selects every row where several may be selected; false in a single-selection list.
    bool doSelectAll();

    ExportableListBehaviour *behaviour() const { return m_behaviour; }

private:
    ExportableListBehaviour *m_behaviour = nullptr;
};

} // namespace Qix
