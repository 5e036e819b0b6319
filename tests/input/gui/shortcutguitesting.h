#pragma once

// A shortcut set on its own bus for the shortcut windows and dialogs, and a document window as
// those windows see it.
#include "base/zyl_broadcaster.h"
#include "input/gui/shortcutlistbox.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "input/shortcutreceiver.h"

#include "input/inputtesting.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace QixTest {

/// A shortcut of an action with a name (empty: the automatic title), a parameter when given,
/// and a key trigger when one is named.
inline std::shared_ptr<Qix::QZ_Shortcut> shortcutOf(qint64 action, const QString &name,
                                                    const QVariant &param = {},
                                                    const QString &key = {}, qint64 modifiers = 0)
{
    auto shortcut = std::make_shared<Qix::QZ_Shortcut>();
    shortcut->action = action;
    shortcut->name = name;
    if (param.isValid())
        shortcut->setParam(param);
    if (!key.isEmpty())
        shortcut->trigger = keyNamed(key, modifiers);
    return shortcut;
}

/// An empty shortcut set that announces its changes on its own bus.
struct ShortcutSet
{
    ShortcutSet()
    {
        Qix::RemoteUtils::InitRemote();
        manager.setBroadcaster(&bus);
    }

    std::shared_ptr<Qix::QZ_Shortcut> add(std::shared_ptr<Qix::QZ_Shortcut> shortcut)
    {
        manager.add(shortcut);
        return shortcut;
    }

    Qix::ZYL_Broadcaster bus;
    Qix::ShortcutManager manager;
};

/// The front document window: records the shortcuts it ran and the snippets it took, and has a
/// text that takes the focus.
class FakeDocumentWindow : public QWidget, public Qix::ShortcutReceiver, public Qix::SnippetReceiver
{
public:
    FakeDocumentWindow()
        : text(new QLineEdit(this))
        , other(new QLineEdit(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(other);
        layout->addWidget(text);
        resize(300, 120);
    }

    void doShortcut(const std::shared_ptr<Qix::QZ_Shortcut> &shortcut) override
    {
        ran.append(shortcut);
    }
    void doShortcutRelease(const std::shared_ptr<Qix::QZ_Shortcut> &shortcut) override
    {
        released.append(shortcut);
    }
    void insertSnippet(const QString &snippet, const QString &name) override
    {
        inserted.append({snippet, name});
    }
    void focusTranscript() override
    {
        ++focused;
        text->setFocus(Qt::OtherFocusReason);
    }

    QLineEdit *text;
    QLineEdit *other;
    QList<std::shared_ptr<Qix::QZ_Shortcut>> ran;
    QList<std::shared_ptr<Qix::QZ_Shortcut>> released;
    QList<QStringList> inserted;
    int focused = 0;
};

/// The rows' texts, top to bottom.
inline QStringList titles(const Qix::ShortcutListBox &list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    return rows;
}

/// The font the tests measure and click in.
inline QFont testFont(int pixelSize = 12)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace QixTest
