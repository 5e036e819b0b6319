// The plug-in library on its own, with a host of the test's making behind the resolver.
#include "plugin/qixpluginabi.h"

#include "support/printers.h"

#include <QByteArray>
#include <QLibrary>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Starts with one reference, which belongs to whoever built it; release deletes it when the last
// one goes.
struct FakeString
{
    std::string bytes;
    int references = 1;
};

struct FakeObject
{
    std::string className;
    int references = 1;
    FakeString *message = nullptr;
    // A control: its "Handle" property.
    bool handleReadable = true;
    int64_t handle = 0;
};

// The host as the plug-in sees it: counted objects and strings, the last registration and the
// exceptions raised.
struct FakeHost
{
    // Names that resolve answers with null, to play a host that lacks those functions. It is
    // consulted at each lookup, so a test can change it between calls.
    QSet<QByteArray> withheld;
    int registeredVersion = 0;
    const uint64_t *record = nullptr;
    int64_t registerResult = 7;
    // Raised on creation and lowered on deletion, so a value above 0 after a call means that a
    // reference was not given back.
    int liveObjects = 0;
    int liveStrings = 0;
    std::vector<std::string> raised;
};

// The callbacks are plain functions without a context argument, so they find the current test's
// host here. It is null outside a test, when the callbacks that use it must not run.
FakeHost *s_host = nullptr;
// The plug-in asks for the exception class once per process, so its address outlives hosts.
char s_exceptionClass = 0;

void release(FakeString *s)
{
    if (s && --s->references == 0) {
        --s_host->liveStrings;
        delete s;
    }
}

void release(FakeObject *o)
{
    if (o && --o->references == 0) {
        release(o->message);
        --s_host->liveObjects;
        delete o;
    }
}

FakeObject *newObject(const std::string &className)
{
    ++s_host->liveObjects;
    return new FakeObject{className};
}

void registerPluginVersion(int32_t version)
{
    s_host->registeredVersion = version;
}

int64_t pluginRegisterModule(const uint64_t *record)
{
    s_host->record = record;
    return s_host->registerResult;
}

// Leaves value untouched when it returns false, both for an unreadable control and for a name
// other than Handle.
bool getPropValueInteger(void *object, const char *name, int64_t *value)
{
    auto *o = static_cast<FakeObject *>(object);
    if (std::strcmp(name, "Handle") != 0 || !o->handleReadable)
        return false;
    *value = o->handle;
    return true;
}

int32_t getPropValuePtr(void *object, const char *name, void **value)
{
    int64_t handle = 0;
    if (!getPropValueInteger(object, name, &handle))
        return 0;
    *value = reinterpret_cast<void *>(static_cast<intptr_t>(handle));
    return 1;
}

void *pluginObjectType(const char *name)
{
    return std::strcmp(name, "RuntimeException") == 0 ? &s_exceptionClass : nullptr;
}

void *createInstance(void *classRef)
{
    return classRef == &s_exceptionClass ? newObject("RuntimeException") : nullptr;
}

void *buildString(const char *bytes, uint64_t length, uint32_t encoding)
{
    if (encoding != QIX_PLUGIN_UTF8)
        return nullptr;
    ++s_host->liveStrings;
    return new FakeString{std::string(bytes, length)};
}

void setPropValueString(void *object, const char *name, void *string)
{
    auto *o = static_cast<FakeObject *>(object);
    ASSERT_STREQ(name, "Message");
    auto *s = static_cast<FakeString *>(string);
    // The new reference is taken before the old message is released; otherwise setting the same
    // string again could delete it in between.
    ++s->references;
    release(o->message);
    o->message = s;
}

void unlockString(void *string)
{
    release(static_cast<FakeString *>(string));
}

void lockString(void *string)
{
    ++static_cast<FakeString *>(string)->references;
}

// Copies the text and takes no reference: the instance still belongs to the caller, who has to
// unlock it.
void raiseException(void *instance)
{
    auto *o = static_cast<FakeObject *>(instance);
    s_host->raised.push_back(o->message ? o->message->bytes : std::string());
}

void unlockObject(void *object)
{
    release(static_cast<FakeObject *>(object));
}

template<typename F> void *address(F function)
{
    void *result = nullptr;
    // A function pointer cannot be turned into void * with static_cast, so its bytes are copied;
    // both must have the same size.
    std::memcpy(&result, &function, sizeof(result));
    return result;
}

void *resolve(const char *name)
{
    static const std::map<std::string, void *> functions = {
        {"RegisterPluginVersion", address(&registerPluginVersion)},
        {"PluginRegisterModule", address(&pluginRegisterModule)},
        {"ROVAGetPropValueInteger", address(&getPropValueInteger)},
        {"ROVAGetPropValuePtr", address(&getPropValuePtr)},
        {"pluginObjectType", address(&pluginObjectType)},
        {"CreateInstance", address(&createInstance)},
        {"ROVABuildStringWithEncoding", address(&buildString)},
        {"ROVASetPropValueString", address(&setPropValueString)},
        {"ROVAUnlockString", address(&unlockString)},
        {"ROVALockString", address(&lockString)},
        {"RuntimeRaiseException", address(&raiseException)},
        {"ROVAUnlockObject", address(&unlockObject)},
    };
    if (s_host->withheld.contains(QByteArray(name)))
        return nullptr;
    const auto it = functions.find(name);
    return it == functions.end() ? nullptr : it->second;
}

// A text control's record behind its handle, counting what the plug-in does with it.
struct FakeControl
{
    static int32_t suspend(void *c) { return static_cast<FakeControl *>(c)->call(+1); }
    static int32_t resume(void *c) { return static_cast<FakeControl *>(c)->call(-1); }
    static void take(void *c) { ++static_cast<FakeControl *>(c)->references; }
    static void release(void *c) { --static_cast<FakeControl *>(c)->references; }

    // Counts the step even when status reports a refusal, so suspended shows the calls made, not
    // those that worked.
    int32_t call(int step)
    {
        suspended += step;
        return status;
    }

    // The context is this object's own address, so a FakeControl must stay where it was built; a
    // copy's handle would still count on the original.
    QixTextControlHandle handle{
        QIX_TEXT_CONTROL_MAGIC, QIX_TEXT_CONTROL_VERSION, this,
        &FakeControl::suspend,  &FakeControl::resume,     &FakeControl::take,
        &FakeControl::release};
    int suspended = 0;
    // A balance and not a lifetime: 0 after a call means that take and release were called equally
    // often.
    int references = 0;
    int32_t status = 0;
};

const char *text(uint64_t word)
{
    return reinterpret_cast<const char *>(static_cast<uintptr_t>(word));
}

// Gives each test a fresh host and the loaded plug-in. QLibrary does not unload in its destructor,
// so the plug-in's own static state can carry over from one test to the next in the same process.
class QixExtras : public testing::Test
{
protected:
    void SetUp() override
    {
        s_host = &host;
        library.setFileName(QStringLiteral(QIX_EXTRAS_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        entry = reinterpret_cast<QixPluginMain>(library.resolve(QIX_PLUGIN_MAIN_NAME));
        ASSERT_TRUE(entry);
    }
    void TearDown() override { s_host = nullptr; }

    // Registers with the fake host and returns the method table.
    const uint64_t *registerModule()
    {
        EXPECT_EQ(entry(&resolve), host.registerResult);
        // Word 2 of the record points to the method table; without a registration there is no
        // record and the result is null.
        return host.record ? reinterpret_cast<const uint64_t *>(host.record[2]) : nullptr;
    }
    // Registers again on each call, then copies the function address out of word 0 of the entry.
    // Index 0 and 1 suspend and resume for TextEdit, 2 and 3 do so for DesktopTextControl.
    QixControlMethod method(int index)
    {
        const uint64_t *methods = registerModule();
        QixControlMethod function = nullptr;
        std::memcpy(&function, &methods[index * QixMethodEntryWords], sizeof(function));
        return function;
    }
    // Calls a method on a control object whose handle is the control's record, as the program
    // would: the object lives for the call.
    void callOn(QixControlMethod function, FakeControl &control)
    {
        FakeObject *object = newObject("TextEdit");
        object->handle = int64_t(reinterpret_cast<intptr_t>(&control.handle));
        function(object);
        release(object);
    }

    FakeHost host;
    QLibrary library;
    QixPluginMain entry = nullptr;
};

} // namespace

// The record is a flat array of words: version, name, then pairs of table address and entry count
// for methods (2, 3), constants (4, 5) and properties (6, 7). The words after these must be zero.
TEST_F(QixExtras, registers_interface_13_and_one_module_record)
{
    const uint64_t *methods = registerModule();
    EXPECT_EQ(host.registeredVersion, 13);
    const uint64_t *record = host.record;
    ASSERT_TRUE(record);
    EXPECT_EQ(record[0], 13u);
    EXPECT_STREQ(text(record[1]), "QixExtras");
    EXPECT_EQ(record[3], 4u);
    EXPECT_EQ(record[5], 1u);
    EXPECT_EQ(record[7], 1u);
    for (int word = 8; word < QixModuleRecordWords; ++word)
        EXPECT_EQ(record[word], 0u) << "word " << word;

    const char *declarations[]
        = {"SuspendUndo(extends ctrl as TextEdit)", "ResumeUndo(extends ctrl as TextEdit)",
           "SuspendUndo(extends ctrl as DesktopTextControl)",
           "ResumeUndo(extends ctrl as DesktopTextControl)"};
    for (int i = 0; i < 4; ++i) {
        const uint64_t *entry = methods + i * QixMethodEntryWords;
        EXPECT_NE(entry[0], 0u);
        EXPECT_EQ(entry[1], 0u);
        EXPECT_STREQ(text(entry[2]), declarations[i]);
        EXPECT_EQ(entry[3], 0x210u);
        EXPECT_EQ(entry[4], 0u);
        EXPECT_EQ(entry[5], 0u);
    }

    const auto *constant = reinterpret_cast<const uint64_t *>(record[4]);
    EXPECT_STREQ(text(constant[0]), "version = \"0.10.0\"");
    for (int word = 1; word < QixConstantEntryWords; ++word)
        EXPECT_EQ(constant[word], 0u);

    const auto *property = reinterpret_cast<const uint64_t *>(record[6]);
    EXPECT_STREQ(text(property[0]), "");
    EXPECT_STREQ(text(property[1]), "PuppyName");
    EXPECT_STREQ(text(property[2]), "String");
    EXPECT_EQ(property[3], 0x14u);
    EXPECT_NE(property[4], 0u);
    EXPECT_NE(property[5], 0u);
}

// The version is announced even though the module cannot be, and the result is then 0 instead of
// registerResult. A null resolver also gives 0.
TEST_F(QixExtras, without_module_registration_the_entry_answers_zero)
{
    host.withheld = {"PluginRegisterModule"};
    EXPECT_EQ(entry(&resolve), 0);
    EXPECT_EQ(host.registeredVersion, 13);
    EXPECT_FALSE(host.record);
    EXPECT_EQ(entry(nullptr), 0);
}

TEST_F(QixExtras, a_control_without_native_window_is_left_alone)
{
    FakeControl control;
    FakeObject *object = newObject("TextEdit");
    // Reading this handle works and yields 0, which is accepted in silence, unlike a handle that
    // cannot be read.
    object->handle = 0;
    method(0)(object);
    release(object);
    EXPECT_TRUE(host.raised.empty());
    EXPECT_EQ(control.suspended, 0);
}

// The two suspend methods bring the count to 2 and the two resume methods bring it back to 0; the
// references have to balance as well.
TEST_F(QixExtras, suspend_and_resume_reach_the_control_through_either_handle_form)
{
    FakeControl control;
    for (int index : {0, 2})
        callOn(method(index), control);
    EXPECT_EQ(control.suspended, 2);
    for (int index : {1, 3})
        callOn(method(index), control);
    EXPECT_EQ(control.suspended, 0);
    EXPECT_TRUE(host.raised.empty());
    EXPECT_EQ(control.references, 0);
}

namespace {

struct FailureCase
{
    const char *name;
    int method;
    std::function<void(FakeHost &, FakeControl &, FakeObject &)> spoil;
    const char *message;
};

class QixExtrasFailures : public QixExtras, public testing::WithParamInterface<FailureCase>
{
};

} // namespace

TEST_P(QixExtrasFailures, raise_their_message_in_the_host)
{
    const FailureCase &c = GetParam();
    // Fetched before spoil runs, so registration still sees a complete host and the failure arises
    // in the call itself.
    const QixControlMethod function = method(c.method);
    FakeControl control;
    FakeObject *object = newObject("TextEdit");
    object->handle = int64_t(reinterpret_cast<intptr_t>(&control.handle));
    c.spoil(host, control, *object);
    function(object);
    release(object);
    ASSERT_EQ(host.raised.size(), 1u);
    EXPECT_EQ(host.raised.front(), c.message);
    EXPECT_EQ(control.references, 0);
    // Counts the exception object as well as the control's, so the plug-in must unlock the
    // instance it created.
    EXPECT_EQ(host.liveObjects, 0);
    EXPECT_EQ(host.liveStrings, 0);
}

// A refusal is a status other than 0, shown with 5 and with -1. Without a release function the
// control must be turned down before it is taken, since that reference could not be given back and
// the count would end at 1.
INSTANTIATE_TEST_SUITE_P(
    QixExtras, QixExtrasFailures,
    testing::Values(
        FailureCase{"unreadable_handle", 0,
                    [](FakeHost &, FakeControl &, FakeObject &o) { o.handleReadable = false; },
                    "Can't get handle"},
        FailureCase{"no_integer_reader", 1,
                    [](FakeHost &h, FakeControl &, FakeObject &) {
                        // Withheld after registration, so the case passes only if the plug-in
                        // looks the name up when the method is called.
                        h.withheld = {"ROVAGetPropValueInteger"};
                    },
                    "Can't get handle"},
        FailureCase{
            "no_pointer_reader", 2,
            [](FakeHost &h, FakeControl &, FakeObject &) { h.withheld = {"ROVAGetPropValuePtr"}; },
            "Can't get handle"},
        FailureCase{"wrong_magic", 0,
                    [](FakeHost &, FakeControl &c, FakeObject &) { c.handle.magic = 0x1234; },
                    "Can't get RichTextOLE"},
        FailureCase{"no_suspend_function", 0,
                    [](FakeHost &, FakeControl &c, FakeObject &) { c.handle.suspend = nullptr; },
                    "Can't get ITextDocument"},
        FailureCase{"no_release_function", 1,
                    [](FakeHost &, FakeControl &c, FakeObject &) { c.handle.release = nullptr; },
                    "Can't get ITextDocument"},
        FailureCase{"suspend_refused", 0,
                    [](FakeHost &, FakeControl &c, FakeObject &) { c.status = 5; },
                    "Can't suspend undo"},
        FailureCase{"resume_refused", 3,
                    [](FakeHost &, FakeControl &c, FakeObject &) { c.status = -1; },
                    "Can't resume undo"}),
    [](const auto &info) { return std::string(info.param.name); });

// A magic of 0 makes the call fail, but the host lacks one of the functions needed to report it.
// An object created before the gap was met has to be unlocked again.
TEST_F(QixExtras, a_host_that_cannot_make_the_exception_gets_none)
{
    FakeControl control;
    control.handle.magic = 0;
    for (const char *missing : {"CreateInstance", "ROVABuildStringWithEncoding"}) {
        host.withheld = {missing};
        callOn(method(0), control);
        EXPECT_TRUE(host.raised.empty()) << missing;
        EXPECT_EQ(host.liveObjects, 0) << missing;
    }
}

TEST_F(QixExtras, references_balance_over_a_thousand_calls)
{
    const uint64_t *methods = registerModule();
    // Reads the table already fetched; method would register anew for each of the thousand calls.
    auto at = [&](int index) {
        QixControlMethod function = nullptr;
        std::memcpy(&function, &methods[index * QixMethodEntryWords], sizeof(function));
        return function;
    };
    FakeControl control;
    for (int i = 0; i < 1000; ++i) {
        // Fails for i = 0, 7 and so on up to 994, which is 143 calls. As 7 and 4 share no factor,
        // the failures fall on all four methods.
        control.status = i % 7 == 0 ? 1 : 0; // some calls fail and raise
        callOn(at(i % 4), control);
    }
    EXPECT_EQ(control.references, 0);
    EXPECT_EQ(host.liveObjects, 0);
    EXPECT_EQ(host.liveStrings, 0);
    EXPECT_EQ(host.raised.size(), 143u);
}

// Rex's count runs as follows: 1 when built, 2 after set, 1 after the caller unlocks it, 2 after
// get, 1 after that is unlocked, and 0 after set(nullptr), which deletes it.
TEST_F(QixExtras, puppy_name_keeps_one_reference_of_the_string_it_holds)
{
    registerModule();
    const auto *property = reinterpret_cast<const uint64_t *>(host.record[6]);
    QixStringGetter get = nullptr;
    QixStringSetter set = nullptr;
    std::memcpy(&get, &property[4], sizeof(get));
    std::memcpy(&set, &property[5], sizeof(set));

    // The property lives in the plug-in, so a name left set by one test would be seen here by
    // another in the same process.
    EXPECT_EQ(get(), nullptr);
    auto *rex = static_cast<FakeString *>(buildString("Rex", 3, QIX_PLUGIN_UTF8));
    set(rex);
    unlockString(rex); // the caller's own reference
    auto *got = static_cast<FakeString *>(get());
    ASSERT_EQ(got, rex);
    EXPECT_EQ(got->references, 2); // the property's and the getter's caller's
    unlockString(got);

    set(nullptr); // gives up Rex
    EXPECT_EQ(host.liveStrings, 0);
    EXPECT_EQ(get(), nullptr);
}
