// The host's binding of the real plug-in library to a TranscriptField.
#include "controls/gui/textareaplugin.h"

#include "controls/gui/pluginhost.h"
#include "controls/gui/transcriptfield.h"
#include "storage/logcapture.h"

#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// QIX_EXTRAS_PATH is the full path of the library, while load() takes the folder and adds the file
// name itself.
QString extrasFolder()
{
    return QFileInfo(QStringLiteral(QIX_EXTRAS_PATH)).absolutePath();
}

// Looks for the path in the kernel's list of files mapped into this process, which includes loaded
// shared libraries. The answer is also false when that list cannot be opened.
bool mapped(const QString &path)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path.toUtf8());
}

std::unique_ptr<TextAreaPlugin> loadPlugin()
{
    Result<std::unique_ptr<TextAreaPlugin>> plugin = TextAreaPlugin::load(extrasFolder());
    // The streamed part is evaluated only on failure, so error() is not touched when a plug-in was
    // loaded. EXPECT lets the function go on and return null, which is why callers assert the
    // pointer.
    EXPECT_TRUE(plugin) << plugin.error().detail.toStdString();
    return plugin ? std::move(plugin).value() : nullptr;
}

} // namespace

TEST(TextAreaPlugin, suspends_and_resumes_a_fields_undo_with_balanced_references)
{
    const std::unique_ptr<TextAreaPlugin> plugin = loadPlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->libraryPath(), QStringLiteral(QIX_EXTRAS_PATH));
    TranscriptField field;
    field.setPlainText(u"[00:01] words"_s);
    // Taken after loading, so objects that already exist are not counted against the loop. With
    // 100 rounds, one object leaked per round would show as 100 too many.
    const qint64 objects = PluginHost::instance().liveObjects();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(plugin->suspendUndo(field));
        ASSERT_TRUE(plugin->suspendUndo(field)); // nested
        EXPECT_EQ(field.undoSuspensionDepth(), 2);
        ASSERT_TRUE(plugin->resumeUndo(field));
        ASSERT_TRUE(plugin->resumeUndo(field));
    }
    EXPECT_EQ(field.undoSuspensionDepth(), 0);
    EXPECT_EQ(field.handleReferences(), 0);
    EXPECT_EQ(PluginHost::instance().liveObjects(), objects);
    EXPECT_EQ(PluginHost::instance().liveStrings(), 0);
}

TEST(TextAreaPlugin, a_refused_resume_is_the_plugins_error)
{
    const std::unique_ptr<TextAreaPlugin> plugin = loadPlugin();
    ASSERT_TRUE(plugin);
    TranscriptField field;
    const Result<void> unpaired = plugin->resumeUndo(field);
    ASSERT_FALSE(unpaired);
    // Nothing was suspended, so there is nothing to resume.
    EXPECT_EQ(unpaired.error().detail, u"Can't resume undo"_s);

    ASSERT_TRUE(plugin->suspendUndo(field));
    field.setFocus();
    QTest::keyClicks(&field, u"typed"_s);
    // The suspension is paired this time, but the text changed while it was in force, and the
    // plug-in refuses that as well.
    const Result<void> changed = plugin->resumeUndo(field);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().detail, u"Can't resume undo"_s);
    EXPECT_EQ(PluginHost::instance().liveStrings(), 0);
}

TEST(TextAreaPlugin, a_missing_library_is_one_error_line_with_its_path)
{
    QTemporaryDir empty;
    // Must exist before load() to catch the line it logs.
    LogCapture log;
    const auto plugin = TextAreaPlugin::load(empty.path());
    ASSERT_FALSE(plugin);
    const QString path = QDir(empty.path()).filePath(u"libQixExtras.so"_s);
    EXPECT_TRUE(plugin.error().detail.contains(path));
    EXPECT_EQ(log.countContaining(u"ERROR [plugin]"_s), 1);
    EXPECT_EQ(log.countContaining(path), 1);
}

TEST(TextAreaPlugin, a_library_without_the_entry_point_is_refused)
{
    QTemporaryDir folder;
    // A real library under the expected file name, so load() gets past finding the file and fails
    // on the missing entry point, which the error names.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QIX_NO_ENTRY_PATH),
                            QDir(folder.path()).filePath(u"libQixExtras.so"_s)));
    LogCapture log;
    const auto plugin = TextAreaPlugin::load(folder.path());
    ASSERT_FALSE(plugin);
    EXPECT_TRUE(plugin.error().detail.contains(u"ROVAPluginMain"_s));
    EXPECT_EQ(log.countContaining(u"ERROR [plugin]"_s), 1);
}

TEST(TextAreaPlugin, a_decoy_in_the_working_folder_stays_unloaded)
{
    QTemporaryDir decoyFolder;
    QTemporaryDir programFolder;
    const QString decoy = QDir(decoyFolder.path()).filePath(u"libQixExtras.so"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QIX_EXTRAS_PATH), decoy));
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(decoyFolder.path()));
    // An existing folder without the library, an empty name and a relative one: none may lead to
    // the copy in the working folder.
    for (const QString &folder : {programFolder.path(), QString(), u"."_s}) {
        const auto plugin = TextAreaPlugin::load(folder);
        // EXPECT rather than ASSERT, since leaving the test here would skip restoring the working
        // folder.
        EXPECT_FALSE(plugin) << folder.toStdString();
    }
    QDir::setCurrent(saved);
    EXPECT_FALSE(mapped(decoy));
}
