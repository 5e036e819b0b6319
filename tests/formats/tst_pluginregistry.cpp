// The plug-in registry and the job context a window runs the plug-ins on.
#include "plugintesting.h"

#include "formats/formatplugins.h"
#include "transcript/captionsdom.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <type_traits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One registered plug-in: the id it is found by and the name it must report.
struct PluginCase
{
    const char *name;
    QString id;
    QString pluginName;
};

class PluginRegistry : public testing::TestWithParam<PluginCase>
{
};

TEST_P(PluginRegistry, gives_one_object_per_id_for_the_run)
{
    const PluginCase &c = GetParam();
    ForeignDataPlugin *plugin = ForeignDataPlugin::getPlugin(c.id);
    // Stops here on null, because the next checks go through the pointer.
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getID(), c.id);
    EXPECT_EQ(plugin->getName(), c.pluginName);
    // Compares addresses: a second call, even with the id in upper case, must return the same
    // object and not an equal one.
    EXPECT_EQ(ForeignDataPlugin::getPlugin(c.id), plugin);
    EXPECT_EQ(ForeignDataPlugin::getPlugin(c.id.toUpper()), plugin);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PluginRegistry,
    testing::Values(PluginCase{"scc", u"scc"_s, u"Scenarist Closed Caption (SCC)"_s},
                    PluginCase{"fcpmarker", u"fcpmarker"_s, u"Final Cut Pro 7 Markers"_s},
                    PluginCase{"dfxp", u"dfxp"_s, u"Timed Text (DFXP)"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PluginRegistryIds, built_in_formats_and_separators_are_no_plugins)
{
    // The ids html and fcp are formats that ForeignDataFormat makes; asking for them here must
    // give null and not a wrong object.
    for (const QString &id : {u"html"_s, u"-"_s, u""_s, u"fcp"_s, u"labs"_s})
        EXPECT_EQ(ForeignDataPlugin::getPlugin(id), nullptr) << id.toStdString();
}

// PluginTest supplies the context, the preferences and the dialogs, which record each request and
// return the answers a test has queued.
class JobContext : public testing::Test, public PluginTest
{
};

TEST_F(JobContext, errors_belong_to_the_last_job)
{
    EXPECT_EQ(context.errors(), QString());
    EXPECT_FALSE(context.hasErrors());
    context.reportError(u"a"_s);
    context.reportError(u"b"_s);
    EXPECT_TRUE(context.hasErrors());
    // Errors are joined in the order they were reported, with the platform's line ending between
    // them and none at the end.
    EXPECT_EQ(context.errors(), u"a"_s + BaseTextFormat::nativeLineEnding() + u"b"_s);

    context.setImportContent(u"[00:00:01.00] text"_s);
    context.setImportReplacesEverything(true);
    // Starting an export drops the errors of the job before it and nothing else.
    context.prepareForExport();
    EXPECT_FALSE(context.hasErrors());
    EXPECT_TRUE(context.hasImportContent()); // an export leaves the import's text alone
    EXPECT_TRUE(context.importReplacesEverything());

    context.reportError(u"c"_s);
    // Starting an import also drops the text and the replace flag, so a cancelled import can't
    // hand over what an earlier one read.
    context.prepareForImport();
    EXPECT_FALSE(context.hasErrors());
    EXPECT_FALSE(context.hasImportContent());
    EXPECT_FALSE(context.importReplacesEverything());
}

TEST_F(JobContext, settings_stay_the_object_made_with_the_context)
{
    // Checked at compile time: the settings can't be assigned as a whole, so a reference to them
    // goes on meaning the same object for the life of the context.
    static_assert(!std::is_copy_assignable_v<PluginSettings>);
    static_assert(!std::is_assignable_v<PluginSettings &, TypedDictionary>);
    context.pluginSettings().put(u"scc.channel"_s, qint64(3));
    context.prepareForExport();
    context.prepareForImport();
    // The default of 1 differs from the stored 3, so the result shows that the value survived both
    // prepare calls and that keys are matched without regard to case.
    EXPECT_EQ(context.pluginSettings().getInteger(u"SCC.Channel"_s, 1), 3);

    // A setting of the wrong kind is replaced, not kept.
    context.pluginSettings().put(u"scc.channel"_s, u"two"_s);
    // Were the string kept, the integer getter would find no integer and return its default of 1
    // instead of 2.
    context.pluginSettings().put(u"scc.channel"_s, qint64(2));
    EXPECT_EQ(context.pluginSettings().getInteger(u"scc.channel"_s, 1), 2);
}

TEST_F(JobContext, caption_records_come_from_the_document_and_end_with_its_media)
{
    TranscriptDocument &d = useDocument(u"[00:00:01.00] one [00:00:03.00] two"_s, 25);
    MediaReference media(QString(), preferences);
    // The media begins at 5 s and lasts 10 s, so it ends at 15 s on the transcript's clock, not at
    // 10.
    media.start = 5;
    media.duration = 10;
    d.setMedia(media);

    // The new DOM has its options and frame rates but no records yet; populateExportDOM() adds
    // those.
    CaptionsDOM dom = context.createExportDOM();
    EXPECT_TRUE(dom.parseOutPointsEnabled());
    EXPECT_FALSE(dom.parseSpeakersEnabled());
    EXPECT_EQ(dom.speakerDelimiter(), u":"_s);
    EXPECT_EQ(dom.sourceFPS(), 25);
    EXPECT_EQ(dom.targetFPS(), 25);

    context.populateExportDOM(dom);
    ASSERT_EQ(dom.recordCount(), 2);
    // Records are counted from 1. The blanks around the text are kept, so trimming is left to
    // whoever writes the file.
    EXPECT_EQ(dom.getNthRecord(1)->text, u" one "_s);
    // The last record has no time code after it, so its OUT must come from the end of the media.
    // It is checked for presence before the next line reads it.
    ASSERT_TRUE(dom.getNthRecord(2)->timeOUT);
    EXPECT_DOUBLE_EQ(dom.getNthRecord(2)->timeOUT->getSeconds(), 15.0); // start + duration
}

TEST_F(JobContext, export_file_is_proposed_beside_a_saved_document_whatever_its_extension)
{
    useSavedDocument(u"talk.final.qixntr"_s, u"[00:00:01.00] one"_s, 30);
    // An answer without a value means that the user cancelled the dialog.
    files.answers = {std::nullopt};
    EXPECT_EQ(context.selectExportFile(u"scc.export_file"_s, SubtitleFileTypes::SCCFile()),
              std::nullopt);
    ASSERT_EQ(files.requests.size(), 1);
    const FileDialogRequest &request = files.requests.first();
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.actionCaption, u"Export"_s);
    EXPECT_EQ(request.title, QString());
    EXPECT_EQ(request.filter, u"SCC Files (*.scc)"_s);
    EXPECT_EQ(request.startFolder, QDir(dir.path()).absolutePath());
    // Only the last extension is exchanged, so the "final" in talk.final stays part of the name.
    EXPECT_EQ(request.suggestedName, u"talk.final.scc"_s);
    // The proposed name is not stored: after a cancel the setting is still missing.
    EXPECT_FALSE(context.pluginSettings().hasKey(u"scc.export_file"_s));
}

TEST_F(JobContext, export_file_of_an_unsaved_document_is_proposed_on_the_desktop)
{
    useDocument(u"text"_s, 30);
    files.answers = {std::nullopt};
    context.selectExportFile(u"dfxp.export_file"_s, SubtitleFileTypes::XMLFile());
    ASSERT_EQ(files.requests.size(), 1);
    // The desktop's location is asked for at run time, because it differs between platforms and
    // users.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    EXPECT_EQ(files.requests.first().startFolder, QDir(desktop).absolutePath());
    EXPECT_EQ(files.requests.first().suggestedName, u"export.xml"_s);
    EXPECT_EQ(files.requests.first().filter, u"XML Files (*.xml)"_s);
}

TEST_F(JobContext, chosen_export_file_is_remembered_and_a_cancel_keeps_it)
{
    useDocument(u"text"_s, 30);
    const QString chosen = path(u"captions/final.scc"_s);
    // One answer is used up per dialog, in this order: a choice and two cancels.
    files.answers = {chosen, std::nullopt, std::nullopt};
    EXPECT_EQ(context.selectExportFile(u"scc.export_file"_s, SubtitleFileTypes::SCCFile()), chosen);
    EXPECT_EQ(context.pluginSettings().getString(u"scc.export_file"_s, {}), chosen);

    // Two rounds, because the second shows that the cancel in the first didn't disturb what is
    // remembered.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(context.selectExportFile(u"scc.export_file"_s, SubtitleFileTypes::SCCFile()),
                  std::nullopt);
        // Once a file is remembered, its folder and name are proposed in place of the desktop and
        // "export".
        EXPECT_EQ(files.requests.last().startFolder, path(u"captions"_s));
        EXPECT_EQ(files.requests.last().suggestedName, u"final.scc"_s);
    }
    EXPECT_EQ(context.pluginSettings().getString(u"scc.export_file"_s, {}), chosen);
}

} // namespace

// The windows' role over the registry.
class RegisteredPlugins : public testing::Test, public PluginTest
{
protected:
    // Built on the fixture's dialogs, so whatever a plug-in asks through a context made here shows
    // up in files.requests.
    RegisteredFormatPlugins plugins{files, pluginDialogs};
};

TEST_F(RegisteredPlugins, knows_the_registered_ids_only)
{
    for (const QString &id : {u"scc"_s, u"SCC"_s, u"fcpmarker"_s, u"dfxp"_s})
        EXPECT_TRUE(plugins.hasPlugin(id)) << id.toStdString();
    for (const QString &id : {u"html"_s, u"-"_s, u""_s, u"labs"_s})
        EXPECT_FALSE(plugins.hasPlugin(id)) << id.toStdString();
    // The base class is usable by itself as a set without plug-ins: it knows no id and gives a
    // null context, so callers have to check for null.
    FormatPlugins none;
    EXPECT_FALSE(none.hasPlugin(u"scc"_s));
    EXPECT_EQ(none.createContext(useDocument(u"x"_s, 30)), nullptr);
}

TEST_F(RegisteredPlugins, runs_a_plugin_on_a_context_with_the_given_dialogs)
{
    TranscriptDocument &d = useDocument(u"[00:00:01.00] one"_s, 30);
    std::unique_ptr<ForeignDataContext> made = plugins.createContext(d);
    ASSERT_NE(made, nullptr);
    // The context refers to the document it was given and doesn't work on a copy.
    EXPECT_EQ(made->document(), &d);

    // The import's file dialog is the one given; a file that cannot be read is its error.
    files.answers = {path(u"missing.scc"_s)};
    made->prepareForImport();
    // True means that a plug-in was found and run, not that the import worked. The missing file
    // shows up in the context's errors.
    EXPECT_TRUE(plugins.importTranscript(u"scc"_s, *made));
    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_EQ(made->errors(), u"Could not open missing.scc for importing."_s);

    // An id without a plug-in runs nothing.
    made->prepareForExport();
    // False means that no plug-in has this id. It is not reported as an error, and no dialog
    // opens: the count of requests stays at the 1 from the import above.
    EXPECT_FALSE(plugins.exportTranscript(u"html"_s, *made));
    EXPECT_FALSE(plugins.importTranscript(u"text"_s, *made));
    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_FALSE(made->hasErrors());
}
