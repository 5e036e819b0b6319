#pragma once

#include "plugin/qixpluginabi.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace Qix {

/// The program's side of the plug-in interface: the host functions a plug-in resolves by name,
/// the objects and strings they hand over (each with a reference count), the modules that
/// plug-ins register and the exception a plug-in call leaves pending. One per process, as the
/// resolver has no context of its own. Main thread.
class PluginHost
{
public:
    /// A method a module registered: its declaration and function.
    struct Method
    {
        QByteArray declaration;
        QixControlMethod function = nullptr;
        quint64 flags = 0;
    };
    struct Module
    {
        QByteArray name;
        qint64 interfaceVersion = 0;
        QList<Method> methods;
    };

    static PluginHost &instance();
    /// The resolver handed to a plug-in's entry point.
    static void *resolve(const char *name);

    /// The registered modules, the latest registration of a name replacing the earlier one.
    const QList<Module> &modules() const { return m_modules; }
    /// The function of "Module.declaration", or null.
    QixControlMethod method(const QByteArray &qualifiedDeclaration) const;

    /// Calls function with a new host object standing for a text control whose "Handle" is
    /// handle, holding a reference for the call. The message of an exception the call left
    /// pending; none when it raised nothing.
    std::optional<QString> callWithControl(QixControlMethod function, quintptr handle);

    /// Host objects and strings alive now, for checking that calls balance their references.
    qint64 liveObjects() const { return m_liveObjects; }
    qint64 liveStrings() const { return m_liveStrings; }

private:
    struct HostString;
    struct HostObject;
    friend struct HostFunctions;

    PluginHost() = default;
    qint64 registerModule(const uint64_t *record);
    HostObject *createObject(const QByteArray &className);
    void lock(HostObject *object);
    void unlock(HostObject *object);
    HostString *createString(QByteArray utf8);
    void lock(HostString *string);
    void unlock(HostString *string);

    QList<Module> m_modules;
    HostObject *m_pending = nullptr;
    qint64 m_liveObjects = 0;
    qint64 m_liveStrings = 0;
};

} // namespace Qix
