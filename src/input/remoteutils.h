#pragma once

#include "input/remotedefinition.h"

#include <QList>
#include <QVariant>

#include <memory>

namespace Qix {

class QZ_Shortcut;

/// The command table: the 32 actions in the order the shortcut editor lists them. Built once
/// at start-up (InitRemote), read without locks afterwards; main thread.
class RemoteUtils
{
public:
    static void InitRemote();
    /// Empties the table and registers the 32 actions again.
    static void defineRemoteActions();
    static void addRemoteDefinition(qint64 id, const QString &description, bool backgroundSafe,
                                    const QString &paramType, const QVariant &paramDefault,
                                    const QString &helpText);
    static qint64 countRemoteDefinitions();
    /// Counted from 1 in registration order; none (logged) outside 1 to the count.
    static std::shared_ptr<const RemoteDefinition> nthRemoteDefinition(qint64 position);
    /// The first definition with the id; none when the table lacks it.
    static std::shared_ptr<const RemoteDefinition> getRemoteDefinition(qint64 id);
    /// The shortcut's automatic name, or "(Unknown shortcut)" when the table lacks its action.
    static QString getRemoteDefinitionDescription(const QZ_Shortcut &shortcut,
                                                  const QLocale &locale = QLocale());

private:
    static QList<std::shared_ptr<const RemoteDefinition>> &gRemoteDefinitions();
};

} // namespace Qix
