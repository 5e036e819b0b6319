/*
 * Answers a plug-in's calls: resolve hands out plain functions by name, and these work on the one
 * PluginHost, which keeps the registered modules, the counted objects and strings, and at most one
 * pending exception. A plug-in's module record makes its functions findable through method();
 * callWithControl then runs such a function on a new control object and turns an exception raised
 * meanwhile into a message. Objects and strings start with one reference that belongs to whoever
 * created them, and are deleted when the count reaches 0.
 */
#include "controls/gui/pluginhost.h"

#include "base/logger.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace Qix {

struct PluginHost::HostString
{
    QByteArray utf8;
    int references = 1;
};

// Holds one reference on each string in its table until the object goes. A string entry may be
// null, as a plug-in can set a property to no string.
struct PluginHost::HostObject
{
    QByteArray className;
    int references = 1;
    QHash<QByteArray, qint64> integers;
    QHash<QByteArray, HostString *> strings;
};

// A module record's words; every count is checked against this before a table is read.
static constexpr quint64 MaxTableEntries = 1024;
// The class reference pluginObjectType gives for "RuntimeException".
static const char s_runtimeExceptionClass = 0;

// Copies the bits of a function pointer, because a static_cast between function and data pointers
// does not exist. The assertion stops the build where the two differ in size.
template<typename Function> static void *address(Function function)
{
    void *result = nullptr;
    static_assert(sizeof(function) == sizeof(result));
    std::memcpy(&result, &function, sizeof(result));
    return result;
}

// Record words are 64 bits wide whatever the platform, so the address passes through quintptr. The
// result still points into the plug-in's memory; callers copy it into a QByteArray.
static const char *text(uint64_t word)
{
    return reinterpret_cast<const char *>(static_cast<quintptr>(word));
}

// The host functions, with the signatures of plugin/qixpluginabi.h.
struct HostFunctions
{
    using Object = PluginHost::HostObject;
    using String = PluginHost::HostString;

    static void registerPluginVersion(int32_t) {}
    static int64_t pluginRegisterModule(const uint64_t *record)
    {
        return PluginHost::instance().registerModule(record);
    }
    static bool getPropValueInteger(void *object, const char *name, int64_t *value)
    {
        if (!object || !name || !value)
            return false;
        const auto *o = static_cast<Object *>(object);
        const auto it = o->integers.constFind(QByteArray(name));
        if (it == o->integers.constEnd())
            return false;
        *value = *it;
        return true;
    }
    // Looks in the same table as getPropValueInteger, so a number such as "Handle" can be fetched
    // as an integer or as a pointer. On failure *value stays as it was.
    static int32_t getPropValuePtr(void *object, const char *name, void **value)
    {
        int64_t integer = 0;
        if (!value || !getPropValueInteger(object, name, &integer))
            return 0;
        *value = reinterpret_cast<void *>(static_cast<quintptr>(integer));
        return 1;
    }
    // The address of a static byte serves as the class reference and its content is never read. An
    // unknown name gives null, which createInstance refuses.
    static void *pluginObjectType(const char *className)
    {
        if (className && std::strcmp(className, "RuntimeException") == 0)
            return const_cast<char *>(&s_runtimeExceptionClass);
        return nullptr;
    }
    static void *createInstance(void *classRef)
    {
        if (classRef != &s_runtimeExceptionClass)
            return nullptr;
        return PluginHost::instance().createObject("RuntimeException"_ba);
    }
    static void *buildStringWithEncoding(const char *bytes, uint64_t length, uint32_t encoding)
    {
        // The length is limited to 1u << 30 = 1073741824 before it is narrowed to qsizetype. Null
        // bytes are accepted with length 0 and give an empty string.
        if (encoding != QIX_PLUGIN_UTF8 || (!bytes && length > 0) || length > (1u << 30))
            return nullptr;
        return PluginHost::instance().createString(QByteArray(bytes, qsizetype(length)));
    }
    // The object takes a reference of its own, so the plug-in still has to drop the one it got
    // when it built the string.
    static void setPropValueString(void *object, const char *name, void *string)
    {
        if (!object || !name)
            return;
        auto *o = static_cast<Object *>(object);
        auto *s = static_cast<String *>(string);
        PluginHost &host = PluginHost::instance();
        // The new string is locked before the old one is unlocked. If both are the same string
        // with one reference, the count goes 1, 2, 1; the other order would delete it while it is
        // being stored.
        if (s)
            host.lock(s);
        String *old = o->strings.value(QByteArray(name));
        o->strings.insert(QByteArray(name), s);
        if (old)
            host.unlock(old);
    }
    static void unlockString(void *string)
    {
        if (string)
            PluginHost::instance().unlock(static_cast<String *>(string));
    }
    static void lockString(void *string)
    {
        if (string)
            PluginHost::instance().lock(static_cast<String *>(string));
    }
    static void runtimeRaiseException(void *instance)
    {
        if (!instance)
            return;
        PluginHost &host = PluginHost::instance();
        auto *o = static_cast<Object *>(instance);
        // Locked before the earlier exception is dropped, since both may be the same object. A
        // second exception in one call replaces the first.
        host.lock(o);
        if (host.m_pending)
            host.unlock(host.m_pending);
        host.m_pending = o;
    }
    static void unlockObject(void *object)
    {
        if (object)
            PluginHost::instance().unlock(static_cast<Object *>(object));
    }
};

PluginHost &PluginHost::instance()
{
    static PluginHost host;
    return host;
}

void *PluginHost::resolve(const char *name)
{
    if (!name)
        return nullptr;
    // Built on the first call; a name that is not listed gives null.
    static const QHash<QByteArray, void *> functions = {
        {"RegisterPluginVersion"_ba, address(&HostFunctions::registerPluginVersion)},
        {"PluginRegisterModule"_ba, address(&HostFunctions::pluginRegisterModule)},
        {"ROVAGetPropValueInteger"_ba, address(&HostFunctions::getPropValueInteger)},
        {"ROVAGetPropValuePtr"_ba, address(&HostFunctions::getPropValuePtr)},
        {"pluginObjectType"_ba, address(&HostFunctions::pluginObjectType)},
        {"CreateInstance"_ba, address(&HostFunctions::createInstance)},
        {"ROVABuildStringWithEncoding"_ba, address(&HostFunctions::buildStringWithEncoding)},
        {"ROVASetPropValueString"_ba, address(&HostFunctions::setPropValueString)},
        {"ROVAUnlockString"_ba, address(&HostFunctions::unlockString)},
        {"ROVALockString"_ba, address(&HostFunctions::lockString)},
        {"RuntimeRaiseException"_ba, address(&HostFunctions::runtimeRaiseException)},
        {"ROVAUnlockObject"_ba, address(&HostFunctions::unlockObject)},
    };
    return functions.value(QByteArray(name));
}

// Word 0 of the record is the interface version, word 1 the name, word 2 the method table and word
// 3 its count. Gives 1 when the module was taken and 0 when it was refused.
qint64 PluginHost::registerModule(const uint64_t *record)
{
    if (!record || record[0] != QIX_PLUGIN_INTERFACE_VERSION || !record[1]) {
        Logger::error(u"plugin"_s, u"A plug-in registered a module record this program cannot "
                                   u"read"_s);
        return 0;
    }
    Module module;
    module.interfaceVersion = qint64(record[0]);
    module.name = QByteArray(text(record[1]));
    const auto *methods = reinterpret_cast<const uint64_t *>(static_cast<quintptr>(record[2]));
    const uint64_t count = record[3];
    // Checked before the table is touched: 1024 entries pass, 1025 are refused. A count of 0 may
    // come with a null table and registers a module without methods.
    if (count > MaxTableEntries || (count > 0 && !methods)) {
        Logger::error(
            u"plugin"_s,
            u"The module \"%1\" lists %2 methods"_s.arg(QString::fromUtf8(module.name)).arg(count));
        return 0;
    }
    for (uint64_t i = 0; i < count; ++i) {
        // Word 0 of an entry is the function, word 2 the declaration and word 3 the flags. An
        // entry lacking function or declaration is skipped and does not end the table.
        const uint64_t *entry = methods + i * QixMethodEntryWords;
        if (!entry[0] || !entry[2])
            continue;
        Method method;
        std::memcpy(&method.function, &entry[0], sizeof(method.function));
        method.declaration = QByteArray(text(entry[2]));
        method.flags = entry[3];
        module.methods.append(method);
    }
    // Done only after the whole record was read, so a refused record leaves an earlier
    // registration of the same name in place.
    m_modules.removeIf([&](const Module &m) { return m.name == module.name; });
    m_modules.append(module);
    return 1;
}

QixControlMethod PluginHost::method(const QByteArray &qualifiedDeclaration) const
{
    for (const Module &module : m_modules) {
        for (const Method &method : module.methods) {
            if (module.name + '.' + method.declaration == qualifiedDeclaration)
                return method.function;
        }
    }
    return nullptr;
}

// function must not be null, as it is called without a test.
std::optional<QString> PluginHost::callWithControl(QixControlMethod function, quintptr handle)
{
    // An exception raised before this call must not be reported as its result.
    if (m_pending) {
        unlock(m_pending);
        m_pending = nullptr;
    }
    HostObject *control = createObject("TextEdit"_ba);
    control->integers.insert("Handle"_ba, qint64(handle));
    function(control);
    // Drops only the host's own reference. If the function raised the control object itself, the
    // pending slot still keeps it alive.
    unlock(control);
    if (!m_pending)
        return std::nullopt;
    HostObject *raised = m_pending;
    // The slot's reference passes to raised and is dropped once the message has been copied. An
    // exception without "Message" gives an empty string, which still differs from no exception.
    m_pending = nullptr;
    const HostString *message = raised->strings.value("Message"_ba);
    QString result = message ? QString::fromUtf8(message->utf8) : QString();
    unlock(raised);
    return result;
}

PluginHost::HostObject *PluginHost::createObject(const QByteArray &className)
{
    ++m_liveObjects;
    return new HostObject{className, 1, {}, {}};
}

void PluginHost::lock(HostObject *object)
{
    ++object->references;
}

void PluginHost::unlock(HostObject *object)
{
    if (--object->references > 0)
        return;
    for (HostString *string : std::as_const(object->strings)) {
        if (string)
            unlock(string);
    }
    delete object;
    --m_liveObjects;
}

PluginHost::HostString *PluginHost::createString(QByteArray utf8)
{
    ++m_liveStrings;
    return new HostString{std::move(utf8), 1};
}

void PluginHost::lock(HostString *string)
{
    ++string->references;
}

void PluginHost::unlock(HostString *string)
{
    if (--string->references > 0)
        return;
    delete string;
    --m_liveStrings;
}

} // namespace Qix
