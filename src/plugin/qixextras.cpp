/*
 * Lets scripts of the host switch undo recording through a handle record that the text control
 * itself offers. ROVAPluginMain() stores the resolver, then registers static tables holding the
 * addresses of the functions the host calls later. The four methods lead into switchUndo(), which
 * reads the handle, checks the record and calls its suspend or resume function; failures go to
 * raiseInHost(). Host functions are looked up by name through host() and cached in atomics.
 */
#include "plugin/qixextras.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

// The text-area plug-in: registers the module "QixExtras" whose methods SuspendUndo and
// ResumeUndo switch a text control's undo recording off and on while the program recolours
// its text. Everything of the host is reached through the resolver given to the entry point.

namespace {

// Indexes both s_hostFunctionNames and s_hostFunctions, so a new entry needs its name at the same
// position in the table below, and HostFunctionCount must stay last.
enum HostFunction {
    RegisterPluginVersion,
    PluginRegisterModule,
    GetPropValueInteger,
    GetPropValuePtr,
    PluginObjectType,
    CreateInstance,
    BuildStringWithEncoding,
    SetPropValueString,
    UnlockString,
    LockString,
    RuntimeRaiseException,
    UnlockObject,
    HostFunctionCount
};

const char *const s_hostFunctionNames[HostFunctionCount] = {
    "RegisterPluginVersion",
    "PluginRegisterModule",
    "ROVAGetPropValueInteger",
    "ROVAGetPropValuePtr",
    "pluginObjectType",
    "CreateInstance",
    "ROVABuildStringWithEncoding",
    "ROVASetPropValueString",
    "ROVAUnlockString",
    "ROVALockString",
    "RuntimeRaiseException",
    "ROVAUnlockObject",
};

std::atomic<QixPluginResolver> s_resolver{nullptr};
std::atomic<void *> s_hostFunctions[HostFunctionCount];
std::once_flag s_exceptionClassOnce;
void *s_exceptionClass = nullptr;
std::atomic<void *> s_puppyName{nullptr};

// A host function by name, asked for on first use and kept once the host has it.
template<typename Function> Function host(HostFunction which)
{
    void *address = s_hostFunctions[which].load(std::memory_order_acquire);
    if (!address) {
        if (const QixPluginResolver resolver = s_resolver.load(std::memory_order_acquire)) {
            address = resolver(s_hostFunctionNames[which]);
            if (address)
                s_hostFunctions[which].store(address, std::memory_order_release);
        }
    }
    Function function = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    // The bits are copied because standard C++ does not guarantee a cast from an object pointer to
    // a function pointer. Callers test the result for null before using it.
    std::memcpy(&function, &address, sizeof(function));
    return function;
}

// Makes a runtime exception with the message pending in the host. A host that offers no means
// to make one gets none.
void raiseInHost(const char *message)
{
    std::call_once(s_exceptionClassOnce, [] {
        if (const auto objectType = host<QixPluginObjectType>(PluginObjectType))
            s_exceptionClass = objectType("RuntimeException");
    });
    const auto create = host<QixCreateInstance>(CreateInstance);
    if (!create || !s_exceptionClass)
        return;
    void *instance = create(s_exceptionClass);
    if (!instance)
        return;
    const auto unlockObject = host<QixObjectReference>(UnlockObject);
    const auto build = host<QixBuildStringWithEncoding>(BuildStringWithEncoding);
    void *text = build ? build(message, std::strlen(message), QIX_PLUGIN_UTF8) : nullptr;
    // Without a message text the instance is given back and nothing is raised.
    if (!text) {
        if (unlockObject)
            unlockObject(instance);
        return;
    }
    if (const auto setString = host<QixSetPropValueString>(SetPropValueString))
        setString(instance, "Message", text);
    // The reference to the text ends here, once the property has been set; the instance is kept
    // until after the raise.
    if (const auto unlockString = host<QixStringReference>(UnlockString))
        unlockString(text);
    if (const auto raise = host<QixRaiseException>(RuntimeRaiseException))
        raise(instance);
    if (unlockObject)
        unlockObject(instance);
}

enum class HandleAs { Integer, Pointer };
enum class UndoCall { Suspend, Resume };

// Calls the record's suspend or resume function between take and release. Each failure is passed
// to raiseInHost() and ends the call.
void switchUndo(void *control, HandleAs handleAs, UndoCall call)
{
    std::int64_t handleValue = 0;
    bool read = false;
    // The integer getter reports success as a bool, the pointer getter as a nonzero number; both
    // results end up in handleValue.
    if (handleAs == HandleAs::Integer) {
        if (const auto get = host<QixGetPropValueInteger>(GetPropValueInteger))
            read = get(control, "Handle", &handleValue);
    } else if (const auto get = host<QixGetPropValuePtr>(GetPropValuePtr)) {
        void *pointer = nullptr;
        read = get(control, "Handle", &pointer) != 0;
        handleValue = std::int64_t(reinterpret_cast<std::intptr_t>(pointer));
    }
    if (!read) {
        raiseInHost("Can't get handle");
        return;
    }
    if (handleValue == 0)
        return; // no native control yet
    const auto *handle
        = reinterpret_cast<const QixTextControlHandle *>(static_cast<std::intptr_t>(handleValue));
    // A record with another tag is refused before any of its function pointers is used.
    if (handle->magic != QIX_TEXT_CONTROL_MAGIC) {
        raiseInHost("Can't get RichTextOLE");
        return;
    }
    // Both functions are required: without the pair, neither suspend nor resume is called and an
    // exception is raised.
    const bool counted = handle->take && handle->release;
    if (counted)
        handle->take(handle->context);
    const auto function = call == UndoCall::Suspend ? handle->suspend : handle->resume;
    if (!function || !counted) {
        if (counted)
            handle->release(handle->context);
        raiseInHost("Can't get ITextDocument");
        return;
    }
    const std::int32_t status = function(handle->context);
    // Released before the status is examined, so success and failure both leave the count
    // balanced.
    handle->release(handle->context);
    if (status != 0)
        raiseInHost(call == UndoCall::Suspend ? "Can't suspend undo" : "Can't resume undo");
}

void suspendTextEdit(void *control)
{
    switchUndo(control, HandleAs::Integer, UndoCall::Suspend);
}

void resumeTextEdit(void *control)
{
    switchUndo(control, HandleAs::Integer, UndoCall::Resume);
}

void suspendDesktopTextControl(void *control)
{
    switchUndo(control, HandleAs::Pointer, UndoCall::Suspend);
}

void resumeDesktopTextControl(void *control)
{
    switchUndo(control, HandleAs::Pointer, UndoCall::Resume);
}

// The string is locked before it is returned, so the caller gets a reference of its own beside the
// one s_puppyName holds. Null when no name is set.
void *puppyNameGetter()
{
    void *name = s_puppyName.load(std::memory_order_acquire);
    if (name) {
        if (const auto lock = host<QixStringReference>(LockString))
            lock(name);
    }
    return name;
}

// The new string is locked before the old one is unlocked, so setting the string already held
// cannot drop its last reference in between. exchange() hands each old value to just one caller,
// the one that unlocks it.
void puppyNameSetter(void *name)
{
    if (name) {
        if (const auto lock = host<QixStringReference>(LockString))
            lock(name);
    }
    void *old = s_puppyName.exchange(name, std::memory_order_acq_rel);
    if (old) {
        if (const auto unlock = host<QixStringReference>(UnlockString))
            unlock(old);
    }
}

template<typename T> std::uint64_t word(T *address)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(address));
}

// Function addresses come here rather than to the template above, because this one is more
// specialised.
template<typename R, typename... A> std::uint64_t word(R (*function)(A...))
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(function));
}

// Static data, made when the library is loaded.
const char s_moduleName[] = "QixExtras";
const char s_versionText[] = "0.10.0";
// Yields version = "0.10.0". It has to be defined before s_constants, which stores the address of
// its characters and is initialised in order of definition.
const std::string s_versionDeclaration = std::string("version = \"") + s_versionText + "\"";
const char s_suspendTextEdit[] = "SuspendUndo(extends ctrl as TextEdit)";
const char s_resumeTextEdit[] = "ResumeUndo(extends ctrl as TextEdit)";
const char s_suspendDesktop[] = "SuspendUndo(extends ctrl as DesktopTextControl)";
const char s_resumeDesktop[] = "ResumeUndo(extends ctrl as DesktopTextControl)";
const char s_propertyGroup[] = "";
const char s_propertyName[] = "PuppyName";
const char s_propertyType[] = "String";

// One row of 6 words per method: function address, 0, signature text, flags, 0, 0. Both method
// names appear twice, once for each control class, because the two classes need different handle
// getters.
const std::uint64_t s_methods[4 * QixMethodEntryWords] = {
    word(&suspendTextEdit),
    0,
    word(s_suspendTextEdit),
    QIX_PLUGIN_METHOD_FLAGS,
    0,
    0,
    word(&resumeTextEdit),
    0,
    word(s_resumeTextEdit),
    QIX_PLUGIN_METHOD_FLAGS,
    0,
    0,
    word(&suspendDesktopTextControl),
    0,
    word(s_suspendDesktop),
    QIX_PLUGIN_METHOD_FLAGS,
    0,
    0,
    word(&resumeDesktopTextControl),
    0,
    word(s_resumeDesktop),
    QIX_PLUGIN_METHOD_FLAGS,
    0,
    0,
};

const std::uint64_t s_constants[QixConstantEntryWords]
    = {word(s_versionDeclaration.c_str()), 0, 0, 0, 0};

const std::uint64_t s_properties[QixPropertyEntryWords] = {
    word(s_propertyGroup),
    word(s_propertyName),
    word(s_propertyType),
    QIX_PLUGIN_PROPERTY_FLAGS,
    word(&puppyNameGetter),
    word(&puppyNameSetter),
    0,
    0,
};

// Each table address is followed by its number of entries: 4 methods, 1 constant, 1 property.
// Adding a row means raising the count too. The 16 words not listed are zero.
const std::uint64_t s_moduleRecord[QixModuleRecordWords] = {
    QIX_PLUGIN_INTERFACE_VERSION,
    word(s_moduleName),
    word(s_methods),
    4,
    word(s_constants),
    1,
    word(s_properties),
    1,
};

} // namespace

int64_t ROVAPluginMain(QixPluginResolver resolver)
{
    if (!resolver)
        return 0;
    s_resolver.store(resolver, std::memory_order_release);
    // Drops addresses obtained from an earlier resolver, so a repeated call does not mix the two;
    // host() refills the slots on demand.
    for (std::atomic<void *> &slot : s_hostFunctions)
        slot.store(nullptr, std::memory_order_release);
    // Optional: a host without this function still gets the module registered.
    if (const auto registerVersion = host<QixRegisterPluginVersion>(RegisterPluginVersion))
        registerVersion(QIX_PLUGIN_INTERFACE_VERSION);
    const auto registerModule = host<QixPluginRegisterModule>(PluginRegisterModule);
    if (!registerModule)
        return 0;
    return registerModule(s_moduleRecord);
}
