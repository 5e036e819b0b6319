#pragma once

#include "formats/foreigndataformat.h"
#include "media/subtitlefiletypes.h"
#include "timecode/timecode.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include "support/printers.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Records the messages a document's dialogs were asked to show.
class RecordingDialogs : public Qix::DocumentDialogs
{
public:
    std::optional<QString> saveDocumentAs(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void displayMessage(const QString &message, const QString &explanation,
                        const QString &title) override
    {
        messages.append(
            title + QStringLiteral(": ") + message
            + (explanation.isEmpty() ? QString() : QStringLiteral(" / ") + explanation));
    }

    QStringList messages;
};

// Documents whose formats come from the format registry, and a folder for the files.
class FormatsTest
{
public:
    FormatsTest() { Qix::SubtitleFileTypes::initialize(); }

    std::unique_ptr<Qix::TranscriptDocument> document(const QString &text, qint64 fps = 30)
    {
        auto doc = std::make_unique<Qix::TranscriptDocument>(services);
        doc->setTimecodeFPS(fps);
        doc->setTranscript(Qix::TranscriptContent::fromPlainText(text));
        return doc;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Exports the document to a file of that name and gives the file's bytes.
    QByteArray exportBytes(Qix::ForeignDataFormat &format, const Qix::TranscriptDocument &doc,
                           const QString &name = QStringLiteral("export.txt"),
                           double endSeconds = 10)
    {
        format.setExportFIle(path(name));
        format.exportTranscript(doc, Qix::TimeCode::fromSeconds(endSeconds));
        return readFile(path(name));
    }

    static QByteArray readFile(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static bool writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && out.write(bytes) == bytes.size();
    }

    // A golden file of tests/formats/data.
    static QByteArray golden(const QString &name)
    {
        return readFile(QStringLiteral(TEST_DATA_DIR "/") + name);
    }

    QTemporaryDir dir;
    Qix::DefaultDocumentPreferences preferences;
    RecordingDialogs dialogs;
    Qix::DocumentServices services{
        preferences, &dialogs,
        nullptr,     nullptr,
        {},          [](const QString &id) { return Qix::ForeignDataFormat::create(id); }};
};

inline const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
