// The speech-model catalogue over a temporary Models folder: scans, lookups, removal, import.
#include "modeltesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "support/printers.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/whispermodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace Qix;
using modeltesting::ModelsFolderTest;

namespace {

/// "label[file]" per entry in catalogue order, "=size" when installed.
QString describe(const ModelManager &manager)
{
    // Folds label, file name, size and support into one string, so a single comparison also checks
    // the order. An installed but unsupported model of 7 bytes reads
    // "ggml-medium.en[ggml-medium.en.bin]=7?".
    QStringList parts;
    for (const auto &model : manager.getModels()) {
        QString part = model->label + u'[' + model->filename + u']';
        if (model->installed())
            part += u'=' + QString::number(model->size);
        if (!model->supported)
            part += u'?';
        parts.append(part);
    }
    return parts.join(u", "_s);
}

QStringList labels(const QList<std::shared_ptr<WhisperModel>> &models)
{
    // Keeps the order of the input, so comparing the result also checks how the list is sorted.
    QStringList out;
    for (const auto &model : models)
        out.append(model->label);
    return out;
}

// The catalogue when no model file is found: the three entries exist without a file, and they are
// not in alphabetical order.
const QString Builtins = u"Base[ggml-base.bin], Tiny[ggml-tiny.bin], Small[ggml-small.bin]"_s;

struct FolderEntry
{
    QString name;
    int bytes; ///< -1: a folder
};

// One folder content with everything expected from scanning it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores, and must be unique in the
// suite.
struct CatalogueCase
{
    const char *name;
    QList<FolderEntry> entries;
    QString catalogue;
    QStringList available;
    QStringList leftInFolder;
};

class Catalogue : public ModelsFolderTest, public testing::WithParamInterface<CatalogueCase>
{
};

TEST_P(Catalogue, scans_the_models_folder)
{
    const CatalogueCase &c = GetParam();
    for (const FolderEntry &entry : c.entries) {
        if (entry.bytes < 0)
            ASSERT_TRUE(QDir(modelsFolder()).mkpath(entry.name));
        else
            writeFile(modelPath(entry.name), QByteArray(entry.bytes, 'x'));
    }
    // The folder has to be filled before this line: no scan is requested below, so the catalogue
    // must already be complete once the constructor returns.
    ModelManager manager(services());
    EXPECT_EQ(describe(manager), c.catalogue);
    EXPECT_EQ(labels(manager.getAvailableModels()), c.available);
    EXPECT_EQ(manager.countAvailableModels(), c.available.size());
    EXPECT_EQ(manager.hasAvailableModels(), !c.available.isEmpty());
    // Checked after the scan because scanning itself changes the folder: an unfinished ".part"
    // file is deleted, while unrelated files and folders stay.
    EXPECT_EQ(modelsFolderEntries(), c.leftInFolder);
}

// File names match the built-in entries regardless of letter case, and the entry keeps its own
// spelling. A label for an unknown file drops only the last suffix, so "ggml-medium.en.bin" gives
// "ggml-medium.en". The label "base" equals "Base" apart from case, so that file takes over the
// first place instead of adding a fourth entry. Available models have an order of their own:
// "ggml-medium.en" comes before "Small" there but after it in the catalogue. Unsupported models
// still count as available.
INSTANTIATE_TEST_SUITE_P(
    Models, Catalogue,
    testing::Values(
        CatalogueCase{"empty", {}, Builtins, {}, {}},
        CatalogueCase{"base_file_of_any_length",
                      {{u"ggml-base.bin"_s, 10}},
                      u"Base[ggml-base.bin]=10, Tiny[ggml-tiny.bin], Small[ggml-small.bin]"_s,
                      {u"Base"_s},
                      {u"ggml-base.bin"_s}},
        CatalogueCase{"capital_letters",
                      {{u"GGML-TINY.BIN"_s, 3}},
                      u"Base[ggml-base.bin], Tiny[ggml-tiny.bin]=3, Small[ggml-small.bin]"_s,
                      {u"Tiny"_s},
                      {u"GGML-TINY.BIN"_s}},
        CatalogueCase{"two_dots_sort_among_the_builtins",
                      {{u"ggml-medium.en.bin"_s, 7}, {u"ggml-small.bin"_s, 2}},
                      u"Base[ggml-base.bin], Tiny[ggml-tiny.bin], Small[ggml-small.bin]=2, "
                      u"ggml-medium.en[ggml-medium.en.bin]=7?"_s,
                      {u"ggml-medium.en"_s, u"Small"_s},
                      {u"ggml-medium.en.bin"_s, u"ggml-small.bin"_s}},
        CatalogueCase{"base_bin_replaces_the_builtin_base",
                      {{u"base.bin"_s, 5}},
                      u"base[base.bin]=5?, Tiny[ggml-tiny.bin], Small[ggml-small.bin]"_s,
                      {u"base"_s},
                      {u"base.bin"_s}},
        CatalogueCase{
            "a_folder_named_bin_is_no_model", {{u"x.bin"_s, -1}}, Builtins, {}, {u"x.bin"_s}},
        CatalogueCase{"unfinished_files_are_no_models_and_go",
                      {{u"ggml-tiny.bin.part"_s, 9}, {u"notes.txt"_s, 1}, {u"bin"_s, 1}},
                      Builtins,
                      {},
                      {u"bin"_s, u"notes.txt"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

class ModelCatalogue : public ModelsFolderTest
{
};

TEST_F(ModelCatalogue, no_models_folder_installs_nothing_and_import_says_why)
{
    // A file where the folder should be: the folder cannot be had.
    blockModelsFolder();
    // Holds no scripted answer, since the import has to give up before it asks for a file. It is
    // declared before the manager, which gets a pointer to it, and so outlives it.
    ScriptedDialogRunner dialogs;
    ModelManagerServices s = services();
    s.dialogs = &dialogs;
    ModelManager manager(s);
    EXPECT_EQ(describe(manager), Builtins);
    EXPECT_FALSE(manager.importModel());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].message, u"The models folder is missing. Import cancelled."_s);
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
}

TEST_F(ModelCatalogue, lookups_ignore_letter_case_and_entries_stay_after_their_file_went)
{
    writeFile(modelPath(u"custom.bin"_s), "abc");
    ModelManager manager(services());
    EXPECT_EQ(manager.getModelByLabel(u"BASE"_s), manager.getModels()[0]);
    EXPECT_EQ(manager.getModelByFilename(u"GGML-SMALL.bin"_s)->label, u"Small"_s);
    EXPECT_EQ(manager.getModelByLabel(u"nothing"_s), nullptr);
    // A file name lookup needs the suffix; the bare "custom" is only a label.
    EXPECT_EQ(manager.getModelByFilename(u"custom"_s), nullptr);
    // What a transcription job asks.
    const SpeechModelLookup &lookup = manager;
    EXPECT_EQ(lookup.modelFile(u"CUSTOM.BIN"_s),
              std::optional<QString>(modelPath(u"custom.bin"_s)));
    // The lookup has three outcomes: a full path for an installed model, an empty string for a
    // known model without a file, and no value for an unknown name. Callers must tell the last two
    // apart.
    EXPECT_EQ(lookup.modelFile(u"ggml-base.bin"_s), std::optional<QString>(QString()));
    EXPECT_EQ(lookup.modelFile(u"other.bin"_s), std::nullopt);
    const auto custom = manager.getModelByLabel(u"Custom"_s);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->installed());

    // Deleted outside the program: still installed until the next scan, and nothing to remove.
    ASSERT_TRUE(QFile::remove(modelPath(u"custom.bin"_s)));
    // installed() reports what the last scan or removal recorded and does not look at the disk, so
    // it stays true here although the file is gone.
    EXPECT_TRUE(custom->installed());
    EXPECT_FALSE(manager.removeModelFile(custom));
    manager.scanModelFolder();
    EXPECT_FALSE(custom->installed());
    // The rescan updates the existing object instead of replacing it, so a pointer taken earlier
    // still refers to the catalogue's entry.
    EXPECT_EQ(manager.getModelByLabel(u"custom"_s), custom);
}

TEST_F(ModelCatalogue, removal_deletes_the_file_when_the_trash_refuses_and_keeps_the_entry)
{
    writeFile(modelPath(u"ggml-base.bin"_s), "model");
    ModelManager manager(services());
    const auto base = manager.getModelByLabel(u"Base"_s);
    ASSERT_TRUE(base->installed());
    EXPECT_TRUE(manager.removeModelFile(base));
    // No scan is requested in between: the removal itself has to bring the entry up to date.
    EXPECT_FALSE(base->installed());
    EXPECT_FALSE(QFileInfo::exists(modelPath(u"ggml-base.bin"_s)));
    EXPECT_EQ(manager.getModels().size(), 3);
    EXPECT_FALSE(manager.hasAvailableModels());
    // The entry is still in the catalogue but no longer installed, so a second removal answers
    // false, just as a null model does.
    EXPECT_FALSE(manager.removeModelFile(base)) << "nothing left to remove";
    EXPECT_FALSE(manager.removeModelFile(nullptr));
}

TEST_F(ModelCatalogue, import_brings_a_chosen_file_in_and_rescans)
{
    QTemporaryDir elsewhere;
    const QString source = QDir(elsewhere.path()).filePath(u"ggml-tiny.bin"_s);
    // The content matters: import inspects the file and refuses one that is not a usable model, so
    // arbitrary bytes would not get through.
    writeFile(source, modeltesting::tinyModelBytes());
    ScriptedDialogRunner dialogs{ChosenFile{source}};
    ModelManagerServices s = services();
    s.dialogs = &dialogs;
    ModelManager manager(s);
    ASSERT_TRUE(manager.importModel());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, u"Whisper Model File (*.bin)"_s);
    // The importer records each call as "source -> target". The target is the chosen file's own
    // name inside the Models folder.
    EXPECT_EQ(importer.calls, QStringList{source + u" -> "_s + modelPath(u"ggml-tiny.bin"_s)});
    // True without a scan requested here, so a successful import must refresh the catalogue before
    // it returns.
    EXPECT_TRUE(manager.getModelByLabel(u"Tiny"_s)->installed());
    EXPECT_EQ(manager.getModelByLabel(u"Tiny"_s)->size, modeltesting::tinyModelBytes().size());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// One import that must fail. An empty choice stands for a cancelled file dialog, and an empty
// message means that the user is shown nothing.
struct RefusedImport
{
    const char *name;
    QString chosen; ///< "@" stands for the Models folder, "~" for the other folder
    bool importerAnswers;
    QString message;
};

class ImportRefused : public ModelsFolderTest, public testing::WithParamInterface<RefusedImport>
{
};

TEST_P(ImportRefused, answers_false_and_changes_nothing)
{
    const RefusedImport &c = GetParam();
    QTemporaryDir elsewhere;
    writeFile(QDir(elsewhere.path()).filePath(u"ggml-base.bin"_s), "elsewhere");
    writeFile(QDir(elsewhere.path()).filePath(u"notes.bin"_s), "some notes, no model");
    // The first 1000 bytes keep the valid start of the model but end inside the mel filters, so
    // this file fails at a later check than the notes, which already lack the magic.
    writeFile(QDir(elsewhere.path()).filePath(u"cut.bin"_s),
              modeltesting::tinyModelBytes().left(1000));
    QDir(elsewhere.path()).mkpath(u"folder.bin"_s);
    // Differs from "ggml-base.bin" only in letter case, which is enough to count as already
    // present. It is also the one entry the folder may hold at the end.
    writeFile(modelPath(u"GGML-BASE.bin"_s), "inside");
    QString chosen = c.chosen;
    chosen.replace(u'@', modelsFolder()).replace(u'~', elsewhere.path());
    ScriptedDialogRunner dialogs;
    // Tests the raw case value: an empty choice scripts a cancelled dialog instead of a chosen
    // file with an empty path.
    if (c.chosen.isEmpty())
        dialogs.addAnswer(DialogAnswer::Cancel);
    else
        dialogs.addAnswer(ChosenFile{chosen});
    importer.answer = c.importerAnswers;
    ModelManagerServices s = services();
    s.dialogs = &dialogs;
    ModelManager manager(s);
    EXPECT_FALSE(manager.importModel());
    QStringList shown;
    for (const MessageRequest &m : dialogs.messages())
        shown.append(m.message);
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(modelsFolderEntries(), QStringList{u"GGML-BASE.bin"_s});
}

// The name check comes before the content check: the outside "ggml-base.bin" holds plain text, yet
// the message says it is already there. That message spells the name as chosen, not as stored. A
// cancelled choice, a missing file and a folder are refused silently, while unusable content is
// reported with the reason in brackets.
INSTANTIATE_TEST_SUITE_P(
    Models, ImportRefused,
    testing::Values(
        RefusedImport{"cancelled_choice", {}, true, {}},
        RefusedImport{"missing_file", u"~/gone.bin"_s, true, {}},
        RefusedImport{"a_folder", u"~/folder.bin"_s, true, {}},
        RefusedImport{"already_there_in_other_letter_case", u"~/ggml-base.bin"_s, true,
                      u"ggml-base.bin is already in the models folder. No need to import."_s},
        RefusedImport{"the_file_itself", u"@/GGML-BASE.bin"_s, true,
                      u"GGML-BASE.bin is already in the models folder. No need to import."_s},
        RefusedImport{"importer_cancelled", u"~/other.bin"_s, false, {}},
        RefusedImport{"not_a_model", u"~/notes.bin"_s, true,
                      u"notes.bin is not a Whisper model file that can be used (not a usable "
                      u"model (no ggml magic)). Nothing was imported."_s},
        RefusedImport{"a_model_cut_short", u"~/cut.bin"_s, true,
                      u"cut.bin is not a Whisper model file that can be used (not a usable "
                      u"model (mel filters cut short)). Nothing was imported."_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModelCatalogue, download_requests_that_cannot_start_do_nothing)
{
    writeFile(modelPath(u"ggml-base.bin"_s), "model");
    ModelManagerServices s = services();
    // Points at the local machine, so a request started by mistake would not reach a real server.
    s.downloadBase = QUrl(u"https://127.0.0.1:1/whisper-models/"_s);
    ModelManager manager(s);
    // The lower-case label still finds the installed Base entry, so there is nothing to fetch; the
    // next label is unknown. Neither may leave a download object behind.
    manager.downloadModel(u"base"_s);
    manager.downloadModel(u"nothing"_s);
    EXPECT_EQ(manager.getDownload(u"Base"_s), nullptr);
    EXPECT_EQ(manager.getDownload(u"nothing"_s), nullptr);
    EXPECT_FALSE(manager.hasActiveDownloads());
    // Cancelling with no download running has to be harmless. Nothing is asserted afterwards; the
    // calls only need to return.
    manager.cancelDownload(u"Base"_s);
    manager.cancelAllDownloads();
}

} // namespace
