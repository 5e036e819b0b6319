#pragma once

#include "formatstesting.h"

#include "base/gui/dialogrunner.h"
#include "formats/basetextformat.h"
#include "formats/foreigndatacontext.h"
#include "formats/foreigndataplugin.h"
#include "formats/plugindialogs.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// File dialogs answered from a list (none: cancelled); every request is kept.
class ScriptedFileDialogs : public Qix::DialogRunner
{
public:
    Qix::DialogAnswer runMessage(const Qix::MessageRequest &) override
    {
        return Qix::DialogAnswer::Dismissed;
    }
    std::optional<QString> runFileDialog(const Qix::FileDialogRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QList<Qix::FileDialogRequest> requests;
};

// The options dialogs as scripts, and the messages shown as "title: message / explanation".
class ScriptedPluginDialogs : public Qix::PluginDialogs
{
public:
    bool runSCCExportDialog(Qix::ForeignDataContext &context) override
    {
        ++sccRuns;
        return scc ? scc(context) : false;
    }
    bool runDFXPExportDialog(Qix::ForeignDataContext &context) override
    {
        ++dfxpRuns;
        return dfxp ? dfxp(context) : false;
    }
    void displayMessage(const QString &message, const QString &explanation,
                        const QString &title) override
    {
        messages.append(title + QStringLiteral(": ") + message + QStringLiteral(" / ")
                        + explanation);
    }

    std::function<bool(Qix::ForeignDataContext &)> scc;
    std::function<bool(Qix::ForeignDataContext &)> dfxp;
    int sccRuns = 0;
    int dfxpRuns = 0;
    QStringList messages;
};

// A window's job context over a document of the test's making.
class PluginTest : public FormatsTest
{
public:
    // Makes the document of the context.
    Qix::TranscriptDocument &useDocument(const QString &text, qint64 fps)
    {
        doc = document(text, fps);
        context.setDocument(doc.get());
        return *doc;
    }

    // Makes the document of the context, bound to a file of that name in the test folder.
    Qix::TranscriptDocument &useSavedDocument(const QString &name, const QString &text, qint64 fps)
    {
        const auto source = document(text, fps);
        const QString file = path(name);
        EXPECT_TRUE(source->writeVersion2(file, false));
        auto opened = Qix::TranscriptDocument::openFile(file, services);
        EXPECT_TRUE(opened) << file.toStdString();
        doc = opened ? std::move(*opened) : document(text, fps);
        context.setDocument(doc.get());
        return *doc;
    }

    ScriptedFileDialogs files;
    ScriptedPluginDialogs pluginDialogs;
    Qix::ForeignDataContext context{files, pluginDialogs};
    std::unique_ptr<Qix::TranscriptDocument> doc;
};
