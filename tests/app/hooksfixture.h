#pragma once

// The program's start-up hooks on their own, without an application object, over a scripted
// dialog runner and a data folder of the test's own.
#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"

#include <QTemporaryDir>

namespace QixTest {

struct HooksFixture
{
    HooksFixture()
    {
        Qix::AppLocations::setApplicationDataFolder(dir.filePath(QStringLiteral("data")));
    }
    ~HooksFixture() { Qix::AppLocations::resetRoots(); }

    QTemporaryDir dir;
    Qix::ScriptedDialogRunner runner;
    Qix::DialogFactory noDialogs;
    Qix::BugReportSources none;
    Qix::DialogUtilities dialogs{runner, noDialogs, none};
    Qix::TranscriptDocumentSource documents{dialogs};
    Qix::PreferencesSettings settings{[] { return nullptr; }};
    Qix::ProgramStartupHooks hooks{[] { return nullptr; }, documents, settings, runner};
};

} // namespace QixTest
