#pragma once

#include "formatstesting.h"

#include "formats/transcriptimporter.h"
#include "formats/transcriptimporttarget.h"
#include "formats/transcriptimportwindow.h"

#include <gtest/gtest.h>

// The window's time-code form, as the user set it.
class FakeImportWindow : public Qix::TranscriptImportWindow
{
public:
    QString getTimeCodeFormat() const override { return format; }
    bool getIncludeSourceName() const override { return false; }
    bool getOmitFrames() const override { return false; }
    Qix::TranscriptParser createTranscriptParser() const override
    {
        Qix::TranscriptParser parser;
        parser.setRecognizeUnbracketedTimeCodes(false);
        return parser;
    }

    QString format = QStringLiteral("[x]");
};

// Records what the import did to the transcript field.
class FakeImportTarget : public Qix::TranscriptImportTarget
{
public:
    void selectAll() override { calls << QStringLiteral("selectAll"); }
    void insert(const QString &text) override
    {
        calls << QStringLiteral("insert");
        inserted = text;
    }

    QStringList calls;
    QString inserted;
};

// An importer bound to a fake window and field over a 30 fps document.
class Importer : public testing::Test, public FormatsTest
{
protected:
    Importer()
    {
        importer.setWindow(&window);
        importer.setField(&field);
        importer.setDocument(doc.get());
    }

    // Imports the bytes as a file in the given format; the inserted text, or none on failure.
    std::optional<QString> import(const QByteArray &bytes,
                                  const QString &formatId = QStringLiteral("text"))
    {
        const QString file = path(QStringLiteral("import.txt"));
        EXPECT_TRUE(writeFile(file, bytes));
        importer.setFile(file);
        return run(formatId);
    }

    std::optional<QString> run(const QString &formatId)
    {
        importer.setFormatID(formatId);
        field.inserted.clear();
        if (!importer.doImport())
            return std::nullopt;
        return field.inserted;
    }

    std::unique_ptr<Qix::TranscriptDocument> doc = document(QStringLiteral("old text"), 30);
    FakeImportWindow window;
    FakeImportTarget field;
    Qix::TranscriptImporter importer;
};
