#pragma once

/* The C interface between the program and its text-area plug-in QixExtras. The plug-in links
   nothing of the program: this header holds only types and constants that both sides agree on.
   Every word of the records the plug-in registers is 8 bytes wide. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the address of the host function of that name, or null. */
typedef void *(*QixPluginResolver)(const char *name);

/* The plug-in's only export. */
typedef int64_t (*QixPluginMain)(QixPluginResolver resolver);
#define QIX_PLUGIN_MAIN_NAME "ROVAPluginMain"

#define QIX_PLUGIN_INTERFACE_VERSION 13
#define QIX_PLUGIN_UTF8 0x08000100u
#define QIX_PLUGIN_METHOD_FLAGS 0x210u
#define QIX_PLUGIN_PROPERTY_FLAGS 0x14u

enum {
    QixModuleRecordWords = 24,
    QixMethodEntryWords = 6,
    QixConstantEntryWords = 5,
    QixPropertyEntryWords = 8
};

/* What a text control offers the plug-in through its "Handle" property: the property holds the
   address of this record. The functions get context as their only argument; suspend and
   resume return 0 on success. take and release bracket every use of the record. */
typedef struct QixTextControlHandle
{
    uint32_t magic;
    uint32_t version;
    void *context;
    int32_t (*suspend)(void *context);
    int32_t (*resume)(void *context);
    void (*take)(void *context);
    void (*release)(void *context);
} QixTextControlHandle;

#define QIX_TEXT_CONTROL_MAGIC 0x51495854u /* "QIXT" */
#define QIX_TEXT_CONTROL_VERSION 1u

/* Host functions, as the plug-in calls them. Host objects and strings are opaque and counted. */
typedef void (*QixRegisterPluginVersion)(int32_t version);
typedef int64_t (*QixPluginRegisterModule)(const uint64_t *moduleRecord);
typedef bool (*QixGetPropValueInteger)(void *object, const char *name, int64_t *value);
typedef int32_t (*QixGetPropValuePtr)(void *object, const char *name, void **value);
typedef void *(*QixPluginObjectType)(const char *className);
typedef void *(*QixCreateInstance)(void *classRef);
typedef void *(*QixBuildStringWithEncoding)(const char *bytes, uint64_t length, uint32_t encoding);
typedef void (*QixSetPropValueString)(void *object, const char *name, void *string);
typedef void (*QixStringReference)(void *string);
typedef void (*QixRaiseException)(void *instance);
typedef void (*QixObjectReference)(void *object);

/* A registered method: the control is its only argument. */
typedef void (*QixControlMethod)(void *control);
typedef void *(*QixStringGetter)(void);
typedef void (*QixStringSetter)(void *string);

#ifdef __cplusplus
}
#endif
