#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Qix {

class DocumentWindow;

/// The program's own front-to-back order of its windows: Qt keeps none that can be read. A
/// window moves to the front when it is shown, raised or activated. Main thread only.
class AppWindowList : public QObject
{
    Q_OBJECT

public:
    enum class Kind {
        Document,  ///< a document window
        AppWindow, ///< a window that counts for the last-window rule (status, library ...)
        Listed,    ///< listed in the Window menu only (media information, preferences, welcome)
        Tool,      ///< floating tool windows, dialogs: never keep the program alive
    };

    explicit AppWindowList(QObject *parent = nullptr);

    /// Tracks window until it is destroyed; it starts at the front.
    void add(QWidget *window, Kind kind);
    void bringToFront(QWidget *window);
    /// Every tracked window still alive, front-most first.
    QList<QWidget *> windows() const;
    QList<DocumentWindow *> documentWindows() const;
    /// Visible main windows (document and application windows), front-most first.
    QList<QWidget *> visibleAppWindows() const;
    /// Whether the Window menu lists the window: document, application and listed windows.
    bool isDocumentKind(const QWidget *window) const;
    Kind kindOf(const QWidget *window) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> window;
        Kind kind;
    };
    void prune() const;
    qsizetype indexOf(const QWidget *window) const;

    mutable QList<Entry> m_entries;
};

} // namespace Qix
