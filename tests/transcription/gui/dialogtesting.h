#pragma once

// The transcription dialogs' tests: a settings folder of their own with model files in
// "Models", a job table in memory, and a way to act on a modal dialog once it shows.
#include "base/applocations.h"
#include "base/gui/scripteddialogrunner.h"
#include "library/librarydatabase.h"
#include "transcription/modelmanager.h"
#include "transcription/whisperjob.h"

#include "support/modaldialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dialogtesting {

// Closes any modal dialog that comes up while it lives, counting them: for calls that must
// show none.
class ModalGuard
{
public:
    ModalGuard()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++shown;
                modal->close();
            }
        });
        m_timer.start();
    }
    int shown = 0;

private:
    QTimer m_timer;
};

class TranscriptionDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        Qix::AppLocations::setApplicationDataFolder(m_root.path());
    }
    void TearDown() override
    {
        m_models.reset();
        Qix::AppLocations::setApplicationDataFolder(QString());
    }

    QString modelPath(const QString &name) const
    {
        return QDir(Qix::AppLocations::transcriptionModelsFolder().value_or(QString()))
            .filePath(name);
    }
    /// A model file in "Models"; any bytes count as a model there.
    void addModel(const QString &name) const
    {
        QFile file(modelPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("model");
    }
    /// The catalogue over the folder as it is now.
    Qix::ModelManager &models()
    {
        if (!m_models)
            m_models = std::make_unique<Qix::ModelManager>(Qix::ModelManagerServices());
        return *m_models;
    }
    Qix::WhisperJob newJob(const QString &file = QStringLiteral("/media/Interview 3.mp4"))
    {
        return Qix::WhisperJob::newJobForFile(library.jobs(), file);
    }

    QTemporaryDir m_root;
    std::unique_ptr<Qix::ModelManager> m_models;
    Qix::LibraryDatabase library{std::nullopt, Qix::LibraryServices()};
    Qix::ScriptedDialogRunner runner;
};

} // namespace dialogtesting
