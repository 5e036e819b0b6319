#pragma once

// Shared pieces of the speech-model tests: a settings folder of their own, the tiny model's
// bytes, and fakes for the document windows, the importer and the trash.
#include "base/applocations.h"
#include "base/util/localfilesystem.h"
#include "transcription/modelservices.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace modeltesting {

/// The tiny test model as a download body.
inline const QByteArray &tinyModelBytes()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(TINY_MODEL));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

/// The tiny test model's SHA-1 in place of the published one of the real tiny model, whose
/// name the test servers give it.
inline QHash<QString, QByteArray> tinyModelSums()
{
    return {{QStringLiteral("ggml-tiny.bin"),
             QCryptographicHash::hash(tinyModelBytes(), QCryptographicHash::Sha1).toHex()}};
}

/// Deletes instead of trashing, so tests never fill the user's trash.
class NoTrashFileSystem : public Qix::LocalFileSystem
{
public:
    bool moveToTrash(const QString &) override { return false; }
};

/// Answers the transcription offer and records what was asked.
class FakeTranscribeWindows : public Qix::TranscribeWindows
{
public:
    std::optional<Qix::TranscribeCandidate> windowReadyToTranscribe() override
    {
        ++lookups;
        if (!hasWindow)
            return std::nullopt;
        return Qix::TranscribeCandidate{&document, mediaName, [this] { ++broughtToFront; }};
    }
    bool askTranscribeWithNewModel(const QString &name) override
    {
        questions.append(name);
        return answer;
    }

    QObject document;
    QString mediaName = QStringLiteral("interview.wav");
    bool hasWindow = true;
    bool answer = true;
    int lookups = 0;
    int broughtToFront = 0;
    QStringList questions;
};

/// Copies the file in (or answers false) without asking anyone.
class FakeImporter : public Qix::ModelImporter
{
public:
    bool importFile(const QString &source, const QString &destination) override
    {
        calls.append(source + QStringLiteral(" -> ") + destination);
        return answer && QFile::copy(source, destination);
    }
    bool answer = true;
    QStringList calls;
};

/// A settings folder of the test's own, so "Models" lies in a temporary folder.
class ModelsFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        Qix::AppLocations::setApplicationDataFolder(m_root.path());
    }
    void TearDown() override { Qix::AppLocations::setApplicationDataFolder(QString()); }

    QString modelsFolder() const
    {
        return Qix::AppLocations::transcriptionModelsFolder().value_or(QString());
    }
    QString modelPath(const QString &name) const { return QDir(modelsFolder()).filePath(name); }
    void writeFile(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    /// A file where the Models folder should be, so that no Models folder can be had.
    void blockModelsFolder() const
    {
        const QString models
            = QDir(Qix::AppLocations::settingsFolder()).filePath(QStringLiteral("Models"));
        QDir(models).removeRecursively();
        writeFile(models, "in the way");
    }
    QStringList modelsFolderEntries() const
    {
        return QDir(modelsFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    /// Services over the fakes; the test sets downloadBase when it downloads.
    Qix::ModelManagerServices services()
    {
        Qix::ModelManagerServices s;
        s.files = &trash;
        s.windows = &windows;
        s.importer = &importer;
        s.sha1Overrides = tinyModelSums();
        return s;
    }

    QTemporaryDir m_root;
    NoTrashFileSystem trash;
    FakeTranscribeWindows windows;
    FakeImporter importer;
};

} // namespace modeltesting
