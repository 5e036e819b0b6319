/*
 * Tests the transcript document as a whole: settings and their fallbacks, signals and broadcast
 * messages, media references, saving, opening and damaged input. Typically a test edits a
 * document, queues a dialog answer, saves, and opens the result as a second document whose getters
 * are compared with what was set. Both file forms are covered: key=value text in .qixntr and JSON
 * in .qixnoterra3. One DocumentTestServices serves all documents of a test, so preferences, dialog
 * answers and recent files carry over from one document to the next.
 */
#include "transcript/transcriptdocument.h"

#include "documenttesting.h"

#include "base/zyl_broadcaster.h"
#include "timecode/timecode.h"
#include "timecode/videoaspectratio.h"
#include "transcript/qzdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class Document : public testing::Test
{
protected:
    // Makes the path absolute, so that it can be compared directly with what file() and getFile()
    // return. The file need not exist.
    QString path(const QString &name) const
    {
        return QFileInfo(dir.filePath(name)).absoluteFilePath();
    }

    // Uses EXPECT because ASSERT would need a function returning void. A failure is recorded and
    // null returned, so a caller that goes on to use the document has to check it first.
    std::unique_ptr<TranscriptDocument> reopen(const QString &file)
    {
        auto opened = TranscriptDocument::openFile(file, env.services);
        EXPECT_TRUE(opened) << (opened ? "" : opened.error().detail.toStdString());
        return opened ? std::move(opened.value()) : nullptr;
    }

    QTemporaryDir dir;
    DocumentTestServices env;
};

// Every escape of the key=value form, line breaks of all kinds, non-Latin text and a
// surrogate pair, repeated into a long transcript.
QString longTranscript()
{
    // The raw backslash pairs look like escapes but are plain text, so writing must escape them
    // and reading must not interpret them twice. CR LF, a lone CR and a lone LF all occur and have
    // to stay distinct.
    const QString stretch = u"[00:01:02.03] Ann: a=b \\n is not \\e or \\/\r\n"_s
                          u"Bob: \\\\ path C:\\x\\y=1\rline\nÜmlaut 日本語 😀 \uFEFF tab\tend\n"_s;
    QString text;
    // The number in front makes each stretch different, so a lost, doubled or swapped one shows up
    // in the comparison.
    for (int i = 0; i < 2000; ++i)
        text += QString::number(i) + u' ' + stretch;
    return text;
}

} // namespace

TEST_F(Document, settings_fall_back_to_the_preferences_until_set)
{
    // The document has no values of its own yet, so changes to the preferences show through its
    // getters, and reading them does not make it dirty.
    env.preferences.fps = 25;
    env.preferences.format = u"{x}"_s;
    env.preferences.units = 3;
    TranscriptDocument doc(env.services);
    EXPECT_EQ(doc.timecodeFPS(), 25);
    EXPECT_EQ(doc.timecodeFormat(), u"{x}"_s);
    EXPECT_EQ(doc.printUnits(), 3);
    EXPECT_EQ(doc.transcriptFont(), u"Arial"_s);
    EXPECT_FALSE(doc.isDirty());

    SignalRecorder changed(&doc, &TranscriptDocument::changed);
    SignalRecorder dirty(&doc, &TranscriptDocument::dirtyChanged);
    doc.setTimecodeFPS(-29);
    // A later change of the preference must not reach a setting the document now holds itself.
    env.preferences.fps = 60;
    EXPECT_EQ(doc.timecodeFPS(), -29);
    EXPECT_TRUE(doc.isDirty());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), u"timecode.fps"_s);
    EXPECT_EQ(dirty.count(), 1);
    // Setting the same value again is no change, so the count stays at 1.
    doc.setTimecodeFPS(-29);
    EXPECT_EQ(changed.count(), 1);

    doc.setPrintUnits(2);
    EXPECT_EQ(doc.printUnits(), 2);
    // The setter takes a number, but the document stores a word: 2 is kept as "cm". A change to
    // the stored form would affect existing files.
    EXPECT_EQ(doc.getString(u"print.units"_s, {}), u"cm"_s);
    // The arguments go top, left, bottom, right, unlike the constructor of QRectF. The rectangle
    // holds edges, so left 2 and right 8 make a width of 6, which is no margin.
    const QRectF margins = TranscriptDocument::newPrintMargins(1, 2, 10, 8);
    EXPECT_EQ(margins.top(), 1);
    EXPECT_EQ(margins.left(), 2);
    EXPECT_EQ(margins.bottom(), 10);
    EXPECT_EQ(margins.right(), 8);

    // 61 * 25 = 1525 frames, at 25 frames a second 61 seconds, printed as 00:01:01.00. The format
    // set above, "{x}", puts the code in place of x; the raw form leaves the braces out.
    const TimeCode code(61 * 25, 25);
    env.preferences.fps = 25;
    // The document still holds -29 from above, so changing the preference alone would not affect
    // its formatting.
    doc.setTimecodeFPS(25);
    EXPECT_EQ(doc.formatTimeCode(&code), u"{00:01:01.00}"_s);
    EXPECT_EQ(doc.formatRawTimeCode(&code), u"00:01:01.00"_s);
    EXPECT_EQ(doc.formatTimeCode(nullptr), u""_s);
}

TEST_F(Document, transcript_changes_only_when_the_text_differs)
{
    TranscriptDocument doc(env.services);
    SignalRecorder changed(&doc, &TranscriptDocument::changed);
    doc.setTranscript(TranscriptContent::fromPlainText(u"hello"_s));
    doc.setTranscript(TranscriptContent::fromPlainText(u"hello"_s));
    EXPECT_EQ(changed.count(), 1);
    // Cleared so that the dirty flag checked below can come only from the next edit. "Hello"
    // differs from "hello" just in letter case, and that has to count.
    doc.setDirty(false, false);
    doc.setTranscript(TranscriptContent::fromPlainText(u"Hello"_s));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(doc.isDirty());
    EXPECT_EQ(doc.transcript().toString(), u"Hello"_s);

    TranscriptContent runs;
    runs.appendRun(u"ab"_s);
    runs.appendRun(u"😀c"_s);
    EXPECT_EQ(runs.toString(), u"ab😀c"_s);
    // Counts characters, not UTF-16 units: the emoji takes two units in the QString, so size()
    // would give 5 here.
    EXPECT_EQ(runs.getLength(), 4);
    EXPECT_EQ(TranscriptContent().getLength(), 0);
}

TEST_F(Document, media_change_announces_whether_to_reload)
{
    TranscriptDocument doc(env.services);
    EXPECT_EQ(doc.media().type, u"undefined"_s);
    // Set first so that its reset by the new media becomes visible.
    doc.setAlreadyWarnedFPSConflict(true);
    doc.setDirty(false, false);
    SignalRecorder media(&doc, &TranscriptDocument::mediaChanged);

    MediaReference clock = MediaReference::newOfflineReference(u"clock"_s, {}, env.preferences);
    // New media means the player has to load it: the signal carries true, the document waits for
    // the load, and the warning about frame rates may appear again.
    doc.assignNewMedia(clock);
    EXPECT_TRUE(doc.awaitingNewMediaLoad);
    EXPECT_FALSE(doc.alreadyWarnedFPSConflict());
    EXPECT_TRUE(doc.isDirty());
    ASSERT_EQ(media.count(), 1);
    EXPECT_TRUE(media.at(0).at(0).toBool());

    doc.setAlreadyWarnedFPSConflict(true);
    clock.aspectRatio = VideoAspectRatio::all().at(2);
    // The source is the same and only the aspect ratio differs, so the signal carries false and
    // the warning flag keeps its value.
    doc.setMedia(clock);
    ASSERT_EQ(media.count(), 2);
    EXPECT_FALSE(media.at(1).at(0).toBool());
    EXPECT_TRUE(doc.alreadyWarnedFPSConflict());
    EXPECT_EQ(doc.media().aspectRatio, VideoAspectRatio::all().at(2));
    // The reference is stored as an array with one dictionary, and a second assignment replaces
    // the entry instead of adding one.
    EXPECT_EQ(doc.getDictArray(u"media"_s).size(), 1);
}

TEST_F(Document, round_trips_every_setting_and_a_long_transcript)
{
    const QString mediaFile = path(u"media/talk.wav"_s);
    QDir().mkpath(QFileInfo(mediaFile).absolutePath());
    // Four bytes are enough, since the test asks for the path of the media and never plays it.
    writeAll(mediaFile, "RIFF");
    const QString text = longTranscript();

    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(text));
    doc.setTimecodeFPS(-29);
    doc.setTimecodeFormat(u"<x>"_s);
    doc.setTimecodeOmitFrames(true);
    doc.setTimecodeIncludeSource(true);
    doc.setTimecodeAllowUnbracketed(true);
    doc.setTranscriptFont(u"DejaVu Sans"_s);
    doc.setTranscriptFontSize(21);
    doc.setPrintUnits(3);
    doc.setPrintMargins(TranscriptDocument::newPrintMargins(10.5, 12, 20.25, 30));
    // The values differ from one another where they could be mixed up, such as the four margins,
    // so a swap of two fields would be noticed.
    MediaReference media = MediaReference::newFileReference(mediaFile, {}, env.preferences);
    media.useEmbeddedTimecode = false;
    media.start = 3600;
    media.description = u"Interview = part 1\nsecond line"_s;
    media.aspectRatio = VideoAspectRatio::all().at(2);
    doc.setMedia(media);
    doc.setAlreadyWarnedFPSConflict(true);

    // The answer has no extension. The save adds .qixntr, and both the document and the list of
    // recent files get the completed name.
    env.dialogs.saveAnswer = path(u"doc"_s);
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(doc.file(), path(u"doc.qixntr"_s));
    EXPECT_EQ(env.recentFiles, QStringList{path(u"doc.qixntr"_s)});

    std::unique_ptr<TranscriptDocument> back = reopen(doc.file());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isDirty());
    // Each U+FEFF is lost on the way through the file, also in the middle of the text, so it is
    // taken out of the expected text. The remaining characters must match exactly, line breaks
    // included.
    EXPECT_EQ(back->transcript().toString(), QString(text).remove(QChar(0xFEFF)));
    EXPECT_EQ(back->timecodeFPS(), -29);
    EXPECT_EQ(back->timecodeFormat(), u"<x>"_s);
    EXPECT_TRUE(back->timecodeOmitFrames());
    EXPECT_TRUE(back->timecodeIncludeSource());
    EXPECT_TRUE(back->timecodeAllowUnbracketed());
    EXPECT_EQ(back->transcriptFont(), u"DejaVu Sans"_s);
    EXPECT_EQ(back->transcriptFontSize(), 21);
    EXPECT_EQ(back->printUnits(), 3);
    EXPECT_EQ(back->printMargins(), TranscriptDocument::newPrintMargins(10.5, 12, 20.25, 30));
    EXPECT_TRUE(back->alreadyWarnedFPSConflict());
    const MediaReference backMedia = back->media();
    EXPECT_EQ(backMedia.type, u"file"_s);
    EXPECT_FALSE(backMedia.useEmbeddedTimecode);
    // The key=value form does not promise the exact number of seconds, so media times are compared
    // within a twentieth of a second.
    EXPECT_NEAR(backMedia.start, 3600, 0.05);
    EXPECT_EQ(backMedia.description, media.description);
    EXPECT_EQ(backMedia.aspectRatio, VideoAspectRatio::all().at(2));
    EXPECT_EQ(backMedia.getFile().value_or(QString()), mediaFile);
    // The path is relative to the folder of the document and uses a backslash on each platform, so
    // that one file can be read on all of them.
    EXPECT_EQ(backMedia.mediaFileDescription->relativePath, u"media\\talk.wav"_s);
    EXPECT_EQ(back->title(), u"doc.qixntr"_s);
}

TEST_F(Document, a_measured_media_length_ends_the_media_without_being_an_edit)
{
    TranscriptDocument doc(env.services);
    MediaReference file
        = MediaReference::newFileReference(u"/media/talk.wav"_s, {}, env.preferences);
    file.start = 3600;
    doc.setMedia(file);
    // Assigning the media was an edit. The flag is cleared and the recorders start afterwards, so
    // what follows is due to the measured length alone.
    doc.setDirty(false, false);
    SignalRecorder changed(&doc, &TranscriptDocument::changed);
    SignalRecorder media(&doc, &TranscriptDocument::mediaChanged);

    doc.setMeasuredMediaDuration(60.5);
    // The end is start plus duration: 3600 + 60.5 = 3660.5. The start does not move.
    EXPECT_DOUBLE_EQ(doc.media().finish(), 3660.5);
    EXPECT_DOUBLE_EQ(doc.media().start, 3600);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(media.count(), 0);
    // A player that doesn't know the length may report zero, a negative number or NaN; the 60.5
    // measured before must survive these.
    for (const double nothing : {0.0, -1.0, std::nan("")}) {
        doc.setMeasuredMediaDuration(nothing);
        EXPECT_DOUBLE_EQ(doc.media().duration, 60.5);
    }

    // Offline timing keeps the end the user gave it.
    MediaReference clock = MediaReference::newOfflineReference(u"stopwatch"_s, {}, env.preferences);
    clock.duration = 600;
    doc.setMedia(clock);
    // A full day is 86400 seconds, yet the 600 from the user remains, because the reference is
    // offline.
    doc.setMeasuredMediaDuration(24.0 * 3600);
    EXPECT_DOUBLE_EQ(doc.media().duration, 600);
}

TEST_F(Document, offline_and_web_media_survive_the_file)
{
    struct Case
    {
        MediaReference reference;
    };
    MediaReference stopwatch
        = MediaReference::newOfflineReference(u"stopwatch"_s, {}, env.preferences);
    stopwatch.title = u"Deposition"_s;
    stopwatch.start = 600;
    // Called after start is set, because the end is start plus duration: 600 and 4200 leave a
    // duration of 3600. Moving start later would move the end with it.
    stopwatch.setFinish(4200);
    MediaReference web
        = MediaReference::newURLReference(u"https://e.org/a.mp4?x=1"_s, {}, env.preferences);
    web.start = 30;
    web.useEmbeddedTimecode = false;
    for (const MediaReference &reference : {stopwatch, web}) {
        TranscriptDocument doc(env.services);
        doc.setMedia(reference);
        // Named after the type, so the two references do not share a file.
        env.dialogs.saveAnswer = path(reference.type + u".qixntr"_s);
        ASSERT_EQ(doc.save(), TranscriptDocument::Written);
        std::unique_ptr<TranscriptDocument> back = reopen(doc.file());
        ASSERT_TRUE(back);
        const MediaReference m = back->media();
        EXPECT_EQ(m.type, reference.type);
        EXPECT_EQ(m.getName(), reference.getName());
        EXPECT_NEAR(m.start, reference.start, 0.05);
        EXPECT_NEAR(m.finish(), reference.finish(), 0.05);
        EXPECT_EQ(m.url, reference.url);
        EXPECT_EQ(m.useEmbeddedTimecode, reference.useEmbeddedTimecode);
    }
}

TEST_F(Document, version3_file_round_trips_the_model)
{
    const QString file = path(u"doc.qixnoterra3"_s);
    {
        TranscriptDocument doc(env.services);
        doc.setTranscript(TranscriptContent::fromPlainText(u"line one\nline = two"_s));
        doc.setTimecodeFPS(25);
        doc.setMedia(MediaReference::newURLReference(u"http://x/y"_s, {}, env.preferences));
        // The type mark needed in a JSON file goes onto a copy, so the document's own settings do
        // not gain an extra key. After loading, the mark must be gone again, as the hasKey check
        // shows.
        TypedDictionary copy = doc.clone();
        copy.setFileType(u"transcript"_s, 1);
        ASSERT_TRUE(copy.toJSONFile(file));
    }
    std::unique_ptr<TranscriptDocument> back = reopen(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->transcript().toString(), u"line one\nline = two"_s);
    EXPECT_EQ(back->timecodeFPS(), 25);
    EXPECT_EQ(back->media().url, u"http://x/y"_s);
    EXPECT_FALSE(back->hasKey(u"__type__"_s));
    back->setTimecodeFPS(30);
    // No dialog answer is set in this test, so a question would have ended as Cancelled. Written
    // therefore shows that the document went back to its own file, and the reopening shows that it
    // is still readable there.
    ASSERT_EQ(back->save(), TranscriptDocument::Written);
    EXPECT_EQ(reopen(file)->timecodeFPS(), 30);
}

TEST_F(Document, a_failed_write_reports_3_and_keeps_the_document_dirty)
{
    const QString file = path(u"doc.qixntr"_s);
    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(u"first"_s));
    env.dialogs.saveAnswer = file;
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    const QByteArray saved = readAll(file);

    doc.setTranscript(TranscriptContent::fromPlainText(u"second"_s));
    // Something else took the name: a folder cannot be replaced by the document.
    ASSERT_TRUE(QFile::remove(file));
    // The inner folder keeps the obstacle from being removed as an empty directory. It must still
    // be there after the failed save.
    ASSERT_TRUE(QDir().mkpath(file + u"/inside"_s));
    EXPECT_EQ(doc.save(), TranscriptDocument::NotWritten);
    EXPECT_TRUE(doc.isDirty());
    EXPECT_TRUE(QFileInfo(file + u"/inside"_s).isDir());
    // The reason for a failure is kept in the document, since the return value says just that
    // nothing was written.
    EXPECT_FALSE(doc.lastSaveError().detail.isEmpty());
    Q_UNUSED(saved);

    env.dialogs.saveAnswer = path(u"missing/folder/x"_s);
    EXPECT_EQ(doc.saveAs(), TranscriptDocument::NotWritten);
    // A failed save under a new name must not rename the document: a later plain save has to go to
    // the old file, and the unsaved change must still count.
    EXPECT_EQ(doc.file(), file);
    EXPECT_TRUE(doc.isDirty());
}

TEST_F(Document, save_as_proposes_the_plain_title)
{
    const QString file = path(u"Interview.QIXNTR"_s);
    // The extension is in capitals. It is accepted on opening, and the proposed name keeps it
    // unchanged instead of adding a second one.
    writeAll(file, "app=QixNoterra\nversion=1.1\ntext=x\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    std::unique_ptr<TranscriptDocument> doc = reopen(file);
    ASSERT_TRUE(doc);
    // No answer has been set, so the dialog counts as cancelled; the question itself is recorded
    // all the same.
    EXPECT_EQ(doc->saveAs(), TranscriptDocument::Cancelled);
    EXPECT_EQ(env.dialogs.suggestedNames, QStringList{u"Interview.QIXNTR"_s});
    EXPECT_EQ(env.dialogs.askedCurrentFile, file);
    // Neither opening through openFile nor a cancelled save enters the list of recent files.
    EXPECT_TRUE(env.recentFiles.isEmpty());

    TranscriptDocument untitled(env.services);
    untitled.setUntitledIndex(3);
    untitled.saveAs();
    EXPECT_EQ(env.dialogs.suggestedNames.last(), u"untitled 3.qixntr"_s);

    // Connected just before the save, so the single change it records is the new file name,
    // announced under the key "virtual.file".
    SignalRecorder changed(doc.get(), &TranscriptDocument::changed);
    env.dialogs.saveAnswer = path(u"copy.qixntr"_s);
    EXPECT_EQ(doc->saveAs(), TranscriptDocument::Written);
    EXPECT_EQ(doc->file(), path(u"copy.qixntr"_s));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), u"virtual.file"_s);
}

TEST_F(Document, open_refuses_other_extensions)
{
    const QString file = path(u"notes.txt"_s);
    // The content would do for a document. The name alone leads to the refusal, with its own error
    // code and text, unlike the message for damaged files.
    writeAll(file, "app=QixNoterra\n");
    auto opened = TranscriptDocument::openFile(file, env.services);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, ErrorCode::Unsupported);
    EXPECT_EQ(opened.error().detail, u"unknown file type"_s);
}

struct DamagedCase
{
    const char *name;
    // The extension selects the reader, so the same bytes may be valid under one name and damaged
    // under another.
    const char *file;
    // A QByteArray rather than a C string, because the content may hold zero bytes.
    QByteArray content;
};

class DamagedDocument : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedDocument, opens_nothing_and_leaves_the_file_alone)
{
    QTemporaryDir dir;
    DocumentTestServices env;
    const QString file = dir.filePath(QString::fromLatin1(GetParam().file));
    writeAll(file, GetParam().content);
    // Opening must fail as a whole and not hand over a half-filled document.
    auto opened = TranscriptDocument::openFile(file, env.services);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().detail.startsWith(u"Could not open the file"_s))
        << opened.error().detail.toStdString();
    EXPECT_EQ(readAll(file), GetParam().content);
    // One file in the folder means that the failed attempt left no backup or temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The cases fail at different stages: nothing to read, no app line, JSON under the key=value
// extension, JSON that breaks off, and well-formed JSON with the wrong type mark or an array on
// top. The binary case passes its length of 9 explicitly, as the constructor would otherwise stop
// at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedDocument,
    testing::Values(
        DamagedCase{"empty", "a.qixntr", ""},
        DamagedCase{"binary", "b.qixntr", QByteArray("\x00\xff\xfe=\x01\x02\x03\n\x00", 9)},
        DamagedCase{"truncated_before_app", "c.qixntr", "text=half a transcr"},
        DamagedCase{"foreign", "d.qixntr", "version=1.1\ntype=file\n"},
        DamagedCase{"json_in_v2", "e.qixntr", "{\"app\": \"QixNoterra\"}"},
        DamagedCase{"truncated_json", "f.qixnoterra3", "{\"__type__\": \"transcript\", \"tr"},
        DamagedCase{"json_wrong_type", "g.qixnoterra3",
                    "{\"__type__\": \"settings\", \"__schema__\": 1}"},
        DamagedCase{"json_array", "h.qixnoterra3", "[1, 2, 3]"},
        DamagedCase{"missing", "missing.qixntr", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Document, a_folder_named_like_a_document_opens_nothing)
{
    // Both extensions are tried because each leads to a different reader, and a folder must be
    // turned down by either one.
    for (const char *name : {"folder.qixntr", "folder.qixnoterra3"}) {
        const QString folder = path(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        auto opened = TranscriptDocument::openFile(folder, env.services);
        EXPECT_FALSE(opened) << name;
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

TEST_F(Document, hostile_values_read_as_text_or_defaults)
{
    const QString file = path(u"odd.qixntr"_s);
    // The app line is right, so the file opens; the trouble lies in single values. The text ends
    // in a lone backslash without a line end, and \x is no known escape, so both are read back
    // literally.
    writeAll(file, "app=QixNoterra\nversion=1.1\ntype=recording\ntimecode.fps=abc\n"
                   "font.size=99999999999999999999999\nstate.aspectratio=nan\n"
                   "file.data=\\/\\/..\\/..\\/etc\ntext=\\x\\");
    std::unique_ptr<TranscriptDocument> doc = reopen(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->media().type, u"undefined"_s);
    // A rate that is no number reads as 0, not as the preference, because the key itself is
    // present.
    EXPECT_EQ(doc->timecodeFPS(), 0);
    EXPECT_EQ(doc->transcript().toString(), u"\\x\\"_s);
    EXPECT_EQ(doc->media().aspectRatio, VideoAspectRatio::all().first());

    // A rate code that is no rate still formats and saves.
    const TimeCode code = TimeCode::fromSeconds(61.5);
    EXPECT_FALSE(doc->formatRawTimeCode(&code).isEmpty());
    doc->setMedia(MediaReference::newOfflineReference(u"stopwatch"_s, {}, env.preferences));
    // Writes the odd values out again to show that they do not block saving. Assigning the
    // stopwatch gives the second file a media type that can be recognised after reopening.
    ASSERT_TRUE(doc->writeVersion2(path(u"odd2.qixntr"_s), false));
    std::unique_ptr<TranscriptDocument> back = reopen(path(u"odd2.qixntr"_s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->media().method, u"stopwatch"_s);
}

TEST_F(Document, data_formats_and_export_file_stay_in_memory)
{
    struct Format : DocumentDataFormat
    {
        explicit Format(QString id)
            : m_id(std::move(id))
        {}
        QString id() const override { return m_id; }
        // Has to copy option as well as the id, since the document keeps a clone and the test
        // looks for the 7 in it.
        std::unique_ptr<DocumentDataFormat> clone() const override
        {
            auto copy = std::make_unique<Format>(m_id);
            copy->option = option;
            return copy;
        }
        QString m_id;
        int option = 0;
    };
    // Installed before the document is built, because the constructor receives the services. An
    // unknown id yields null, which getDataFormat passes on.
    env.services.createDataFormat = [](const QString &id) -> std::unique_ptr<DocumentDataFormat> {
        if (id == u"text"_s)
            return std::make_unique<Format>(id);
        return nullptr;
    };
    TranscriptDocument doc(env.services);
    DocumentDataFormat *text = doc.getDataFormat(u"text"_s);
    ASSERT_NE(text, nullptr);
    // The second request returns the same object, so options set on it by one caller are seen by
    // the next.
    EXPECT_EQ(doc.getDataFormat(u"text"_s), text);
    EXPECT_EQ(doc.getDataFormat(u"nope"_s), nullptr);
    Format mine(u"text"_s);
    mine.option = 7;
    doc.setDataFormat(mine);
    auto *kept = static_cast<Format *>(doc.getDataFormat(u"text"_s));
    // The document keeps its own copy: mine is a local variable, and storing its address would
    // leave a dangling pointer.
    EXPECT_NE(kept, &mine);
    EXPECT_EQ(kept->option, 7);
    // Data formats are working state and not part of the saved document, so replacing one is no
    // edit.
    EXPECT_FALSE(doc.isDirty());

    EXPECT_TRUE(doc.exportFile().endsWith(u"/untitled.xml"_s));
    env.dialogs.saveAnswer = path(u"talk.qixntr"_s);
    doc.save();
    // The proposal follows the document: same folder and base name, with .xml. A file set
    // explicitly takes its place.
    EXPECT_EQ(doc.exportFile(), path(u"talk.xml"_s));
    doc.setExportFile(path(u"elsewhere.srt"_s));
    EXPECT_EQ(doc.exportFile(), path(u"elsewhere.srt"_s));
}

TEST_F(Document, announces_changes_on_the_broadcaster_in_order)
{
    // Declared before the documents, so it is destroyed after them and they can still reach it
    // while they go.
    ZYL_Broadcaster broadcaster;
    MessageRecorder heard;
    // The anchored pattern passes types that begin with "transcript." and keeps other messages out
    // of the exact list below.
    broadcaster.addPatternListener(&heard, nullptr, u"^transcript\\."_s);
    env.services.broadcaster = &broadcaster;

    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(u"hi"_s));
    doc.setTimecodeFPS(25);
    doc.setMedia(MediaReference::newOfflineReference(u"stopwatch"_s, {}, env.preferences));
    env.dialogs.saveAnswer = path(u"b.qixntr"_s);
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    // The first edit announces dirty before its change, and the later ones do not repeat it. New
    // media first resets the warning flag, then reports the media, then asks for a reload with
    // true. A save clears dirty before it reports the new file name.
    EXPECT_EQ(heard.lines,
              (QStringList{u"transcript.dirty true"_s, u"transcript.change transcript"_s,
                           u"transcript.change timecode.fps"_s,
                           u"transcript.change already.warned.fps.conflict"_s,
                           u"transcript.change media"_s, u"transcript.media.change true"_s,
                           u"transcript.dirty false"_s, u"transcript.change virtual.file"_s}));
    for (QObject *sender : heard.senders)
        EXPECT_EQ(sender, &doc);

    // Opening is no edit: nothing is announced.
    heard.lines.clear();
    // The reopened document uses the same services and so the same broadcaster; anything it sent
    // while loading would be heard here.
    std::unique_ptr<TranscriptDocument> back = reopen(doc.file());
    ASSERT_TRUE(back);
    EXPECT_TRUE(heard.lines.isEmpty()) << heard.lines.join(u", "_s).toStdString();
    EXPECT_FALSE(back->isDirty());
}

TEST_F(Document, media_is_found_after_document_and_media_moved_together)
{
    // The media lies in a folder below the document's own, so its relative path stays right when
    // the common parent folder is renamed.
    const QString mediaFile = path(u"old/case/audio/day 1.wav"_s);
    QDir().mkpath(QFileInfo(mediaFile).absolutePath());
    writeAll(mediaFile, "RIFF");
    TranscriptDocument doc(env.services);
    doc.setMedia(MediaReference::newFileReference(mediaFile, {}, env.preferences));
    env.dialogs.saveAnswer = path(u"old/case/notes.qixntr"_s);
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    const QByteArray saved = readAll(doc.file());

    // Now the stored full path leads nowhere, and the media can be found only from the document's
    // new place.
    ASSERT_TRUE(QDir(dir.path()).rename(u"old"_s, u"new"_s));
    std::unique_ptr<TranscriptDocument> moved = reopen(path(u"new/case/notes.qixntr"_s));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->media().getFile().value_or(QString()), path(u"new/case/audio/day 1.wav"_s));
    EXPECT_EQ(moved->media().getName(), u"day 1.wav"_s);
    // Working out the new place is not an edit, so a user who merely opens the document is not
    // asked to save it.
    EXPECT_FALSE(moved->isDirty());

    // Saving again records where the media is now; the older form still reads.
    moved->setTimecodeFPS(24);
    ASSERT_EQ(moved->save(), TranscriptDocument::Written);
    EXPECT_NE(readAll(moved->file()), saved);
    // Reads the saved file through the lower-level class, so the check concerns what was written
    // and does not lean on TranscriptDocument to find the media.
    QZDocument elements(env.preferences);
    ASSERT_TRUE(elements.open(moved->file(), true));
    EXPECT_EQ(elements.getMediaFile().value_or(QString()), path(u"new/case/audio/day 1.wav"_s));
}

// A document file from a newer or damaged program: every value of the wrong kind reads as
// the fallback, and the document can still be saved in both forms.
TEST_F(Document, version3_values_of_the_wrong_kind_read_as_fallbacks)
{
    const QString file = path(u"odd.qixnoterra3"_s);
    // The JSON is well-formed and the type mark is right, so the file opens, unlike the damaged
    // cases. Just the values are wrong: a string for runs, an array of mixed items for media, a
    // word for a rate.
    writeAll(file, "{\"__type__\": \"transcript\", \"__schema__\": 1,"
                   " \"transcript\": \"not runs\", \"media\": [1, \"two\", null],"
                   " \"timecode.fps\": \"fast\", \"print.margins\": [1],"
                   " \"print.units\": 5, \"transcript.font.size\": {\"a\": 1},"
                   " \"already.warned.fps.conflict\": \"yes\"}");
    std::unique_ptr<TranscriptDocument> doc = reopen(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->transcript().toString(), QString());
    EXPECT_EQ(doc->media().type, u"undefined"_s);
    EXPECT_EQ(doc->timecodeFPS(), env.preferences.timecodeFPS());
    EXPECT_EQ(doc->transcriptFontSize(), env.preferences.transcriptFontSize());
    EXPECT_FALSE(doc->alreadyWarnedFPSConflict());
    // Falling back is not an edit: the document stays clean, and the file is not rewritten without
    // a real change.
    EXPECT_FALSE(doc->isDirty());

    // A proper value must be able to take the place of the wrong one under the same key.
    doc->setTranscript(TranscriptContent::fromPlainText(u"kept"_s));
    EXPECT_EQ(doc->save(), TranscriptDocument::Written);
    EXPECT_EQ(reopen(file)->transcript().toString(), u"kept"_s);
    // The same document then goes through the key=value writer, although the test never replaced
    // the units of 5 or the margins with one entry.
    ASSERT_TRUE(doc->writeVersion2(path(u"odd.qixntr"_s), false));
    EXPECT_EQ(reopen(path(u"odd.qixntr"_s))->transcript().toString(), u"kept"_s);
}

// A file reference whose description names a platform this program does not know (or none)
// is shown and saved, never a crash.
TEST_F(Document, file_media_with_an_unknown_platform_is_named_and_saved)
{
    const QString file = path(u"mac.qixnoterra3"_s);
    writeAll(file, "{\"__type__\": \"transcript\", \"__schema__\": 1, \"media\": [{\"type\": "
                   "\"FILE\", \"platform\": \"beos\", \"path\": \"/boot/home/a.wav\","
                   " \"relativePath\": \"x/a.wav\", \"saveinfo\": \"%%%\"}]}");
    std::unique_ptr<TranscriptDocument> doc = reopen(file);
    ASSERT_TRUE(doc);
    const MediaReference media = doc->media();
    // The type keeps its capitals as stored, yet the entry is still treated as file media: its
    // name is the last part of the path.
    EXPECT_EQ(media.type, u"FILE"_s);
    EXPECT_EQ(media.getName(), u"a.wav"_s);
    // With an unknown platform the path can't be turned into a local file, so there is neither a
    // file nor an address to play. The empty results replace a guess.
    EXPECT_FALSE(media.getFile());
    EXPECT_EQ(media.getMediaURL(), QString());
    ASSERT_TRUE(doc->writeVersion2(path(u"mac.qixntr"_s), false));
    std::unique_ptr<TranscriptDocument> back = reopen(path(u"mac.qixntr"_s));
    ASSERT_TRUE(back);
    // The stored path survives the change of form, so the user can still read where the media once
    // was.
    EXPECT_EQ(back->media().getFileDisplayPath(), u"/boot/home/a.wav"_s);
}
