#pragma once

#include "base/zyl_listener.h"

#include <QListWidget>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QFontMetrics;
QT_END_NAMESPACE

namespace Qix {

class QZ_Shortcut;
class ShortcutManager;

/// The list of a shortcut set filtered to commands or snippets, sorted by title, each row the
/// shortcut's title with, when asked, its trigger label flush right. Rows hold the manager's
/// own shortcut objects, never copies, and are matched by identity. The list rebuilds itself on
/// every "shortcut.change" of its manager and keeps the same shortcut selected. It only shows and
/// selects; it never changes a shortcut. One column, single selection. Main thread only.
class ShortcutListBox : public QListWidget, public ZYL_Listener
{
    Q_OBJECT
    Q_PROPERTY(bool fShowTrigger READ showTrigger WRITE setShowTrigger)
    Q_PROPERTY(bool fStripes READ stripes WRITE setStripes)

public:
    /// What setFilter lists; any other code lists nothing.
    enum Filter : qint64 {
        NoShortcuts = 0,
        Commands = 1,    ///< every shortcut but the snippets ("Select Snippet" is a command)
        Snippets = 2,    ///< action 50
        WithTrigger = 3, ///< every shortcut that has a trigger
    };
    /// Pixels after the trigger label and between the two texts of a row.
    static constexpr int RightMargin = 6;
    static constexpr int Gap = 8;
    /// The background of odd rows when stripes are on (opaque RGB).
    static constexpr unsigned StripeColor = 0xEEEEEE;

    /// Subscribes to the manager's broadcaster; starts empty with filter 0. The manager
    /// outlives the list.
    explicit ShortcutListBox(ShortcutManager &manager, QWidget *parent = nullptr);
    ~ShortcutListBox() override;

    ShortcutManager &manager() const { return mManager; }
    bool showTrigger() const { return fShowTrigger; }
    void setShowTrigger(bool show);
    bool stripes() const { return fStripes; }
    void setStripes(bool stripes);

    qint64 filter() const { return mFilter; }
    /// Rebuilds only when the code differs from the one in force.
    void setFilter(qint64 filter);
    /// Rebuilds every row from the manager, in title order; the shortcut selected before stays
    /// selected when it is still listed, else no row is selected.
    void rebuild();
    /// The row's text becomes its shortcut's title again.
    void updateRow(int row);
    /// None outside the rows.
    std::shared_ptr<QZ_Shortcut> getShortcut(int row) const;
    /// None when no row is selected.
    std::shared_ptr<QZ_Shortcut> getSelectedShortcut() const;
    /// Selects the first row holding that very object; clears the selection when none does.
    void selectShortcut(const QZ_Shortcut *shortcut);
    bool includeShortcut(const QZ_Shortcut &shortcut) const;
    /// The row's trigger label as the manager gives it.
    QString triggerLabel(int row) const;

    void handleMessage(const ZYL_Message &message) override;

    /// A title shortened to fit maxWidth pixels: whole characters (a letter with its marks,
    /// both halves of a pair) are taken off the end while the rest with "..." is at least
    /// maxWidth wide and more than 4 characters long; "..." goes after a shortened title.
    static QString trimStringToFit(const QString &text, const QFontMetrics &metrics, int maxWidth);

    /// The two texts of a row as drawn in room pixels (the cell's width less the title's left
    /// edge and the margins): unchanged when both fit; else, as far as needed, a device trigger
    /// cut at its first " on " with "...", then the title shortened, then the trigger "...".
    struct RowTexts
    {
        QString title;
        QString trigger;
    };
    static RowTexts fitRowTexts(RowTexts texts, const QFontMetrics &metrics, int room);

private:
    ShortcutManager &mManager;
    qint64 mFilter = NoShortcuts;
    bool fShowTrigger = false;
    bool fStripes = false;
};

} // namespace Qix
