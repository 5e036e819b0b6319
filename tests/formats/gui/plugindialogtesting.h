#pragma once

#include "formats/gui/formatplugindialogs.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "formats/foreigndatacontext.h"
#include "formats/formatstesting.h"
#include "support/focusorder.h"
#include "support/modaldialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// A window's job context with the program's plug-in dialogs; files and messages answered by
// script.
class DialogContext : public FormatsTest
{
public:
    DialogContext() { context.setDocument(doc.get()); }

    Qix::PluginSettings &settings() { return context.pluginSettings(); }

    std::unique_ptr<Qix::TranscriptDocument> doc
        = document(QStringLiteral("[00:00:00.00] Hi\u00F7"), 30);
    Qix::ScriptedDialogRunner runner;
    Qix::DialogFactory factory;
    Qix::BugReportSources sources;
    Qix::DialogUtilities utilities{runner, factory, sources};
    Qix::FormatPluginDialogs pluginDialogs{utilities};
    Qix::ForeignDataContext context{runner, pluginDialogs};
};
