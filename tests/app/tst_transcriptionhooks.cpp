// The start-up installs the program's transcription service with the model catalogue, and the
// service finds the library once that is loaded.
#include "support/printers.h"

#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "transcription/transcriptionservice.h"
#include "transcription/whisperjob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;

// Walks the service through three stages: nothing available after construction, models once
// createModelManager() has run, and jobs once loadLibrary() has run. The checks between the calls
// pin down which step brings which ability, so their order is the point of the test.
TEST(TranscriptionHooks, the_service_comes_with_the_catalogue_and_finds_the_library_later)
{
    QTemporaryDir dir;
    AppLocations::setApplicationDataFolder(dir.filePath(QStringLiteral("data")));
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
    TranscriptDocumentSource source{dialogs};
    {
        PreferencesSettings settings([] { return nullptr; });
        ProgramStartupHooks hooks([] { return nullptr; }, source, settings, runner);
        EXPECT_FALSE(hooks.transcription().hasAvailableModels());
        EXPECT_FALSE(hooks.transcription().newJobForFile(QStringLiteral("/m/a.wav")).has_value());

        // The model is put in place after the hooks are built. QFile does not create folders, so
        // the open below succeeds only if the models folder is already there.
        QFile model(QDir(AppLocations::transcriptionModelsFolder().value_or(QString()))
                        .filePath(QStringLiteral("ggml-tiny.bin")));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write("model");
        model.close();
        // The file alone changes nothing: the service takes no notice of it until the model
        // manager has been made.
        EXPECT_FALSE(hooks.transcription().transcriptionAvailable());
        hooks.createModelManager();
        // Five bytes of text under a model's name are enough to count as available, so the
        // contents are not checked at this stage.
        EXPECT_TRUE(hooks.transcription().hasAvailableModels());
        // The service can make the windows' transcription panes.
        EXPECT_TRUE(hooks.transcription().transcriptionAvailable());
        // No job table before the library is loaded.
        EXPECT_FALSE(hooks.transcription().newJobForFile(QStringLiteral("/m/a.wav")).has_value());
        hooks.loadLibrary();
        const auto job = hooks.transcription().newJobForFile(QStringLiteral("/m/a.wav"));
        // Stops the test if there is no job, since the next line dereferences it. The job's name
        // is the last part of the path: "/m/a.wav" gives "a.wav".
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->name(), QStringLiteral("a.wav"));
    }
    // Runs after the inner block, so the hooks and settings are destroyed while the temporary data
    // folder is still in force.
    AppLocations::resetRoots();
}
