// Model downloads against a server of the test's own on 127.0.0.1, the catalogue's pass over
// ended downloads, the offer to transcribe, and a run of the real recognizer on the result.
#include "modelserver.h"
#include "modeltesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "storage/logcapture.h"
#include "support/printers.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/whispermodel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace Qix;
using modeltesting::Answer;
using modeltesting::ModelServer;
using modeltesting::tinyModelBytes;

namespace {

// Upper bound for a single wait, in milliseconds. The waits end as soon as their condition holds,
// so it only costs time when something hangs.
constexpr int WaitMs = 60000;
const QByteArray TinyPath = "/whisper-models/ggml-tiny.bin";

// Keeps the sender and type of each message it hears, in order, so a test can tell which document
// a request was meant for.
class RecordingListener : public ZYL_Listener
{
public:
    void handleMessage(const ZYL_Message &message) override
    {
        heard.append({message.getSender(), message.getType()});
    }
    QList<std::pair<QObject *, QString>> heard;
};

// Joins a ModelManager to a local server and to fakes for everything the user would see. Transfers
// advance only while the event loop turns, which waitUntilDropped() does; after that a test
// compares messages, folder and offers. The managers are local to the tests and only borrow the
// fixture's members, so they go first.
class Downloads : public modeltesting::ModelsFolderTest
{
protected:
    void SetUp() override
    {
        ModelsFolderTest::SetUp();
        ASSERT_TRUE(server.isListening());
        // tinyModelBytes() is empty when the model file cannot be read; stopping here gives a
        // plain reason instead of odd download errors later.
        ASSERT_FALSE(tinyModelBytes().isEmpty());
        broadcaster.addGlobalListener(&listener);
    }

    // services() already expects the tiny test model's SHA-1 for ggml-tiny.bin, so the server can
    // pass that body off as the real model. timeoutMs limits how long a transfer may stay silent,
    // not how long it may last.
    std::unique_ptr<ModelManager> makeManager(int timeoutMs = 60000)
    {
        ModelManagerServices s = services();
        s.dialogs = &dialogs;
        s.broadcaster = &broadcaster;
        s.downloadBase = QUrl(server.base());
        s.transferTimeoutMs = timeoutMs;
        return std::make_unique<ModelManager>(s);
    }
    /// Waits until the catalogue has dropped the label's download.
    static bool waitUntilDropped(const ModelManager &manager, const QString &label)
    {
        // True says only that the download has ended and been dealt with: failures are dropped as
        // well. A label that was never started has no download either and returns at once, so
        // start it first.
        return QTest::qWaitFor([&] { return manager.getDownload(label) == nullptr; }, WaitMs);
    }
    QStringList shownMessages() const
    {
        QStringList out;
        for (const MessageRequest &m : dialogs.messages())
            out.append(m.message);
        return out;
    }

    ModelServer server;
    ScriptedDialogRunner dialogs;
    ZYL_Broadcaster broadcaster;
    RecordingListener listener;
};

TEST_F(Downloads, a_complete_file_installs_with_progress_and_offers_to_transcribe_once)
{
    // Sent in pieces of 1 MiB with a pause between them, so that progress is reported on the way
    // and not just at the end.
    server.answer(TinyPath,
                  Answer{.body = tinyModelBytes(), .chunkBytes = 1 << 20, .chunkDelayMs = 5});
    auto manager = makeManager();
    // Asked for as "tiny" and looked up as "Tiny": labels are found without regard to case.
    manager->downloadModel(u"tiny"_s);
    // The catalogue owns the download and drops it at its end, so the test holds it by a pointer
    // that clears itself.
    QPointer<ModelDownload> download = manager->getDownload(u"Tiny"_s);
    ASSERT_TRUE(download);
    EXPECT_TRUE(manager->hasActiveDownloads());
    QList<double> progress;
    QObject::connect(download, &ModelDownload::progressChanged, download,
                     [&](double p) { progress.append(p); });
    // The single request counted further down proves that this second call started nothing.
    manager->downloadModel(u"Tiny"_s); // listed already: nothing
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));

    const auto tiny = manager->getModelByLabel(u"Tiny"_s);
    EXPECT_TRUE(tiny->installed());
    EXPECT_EQ(tiny->localFile, modelPath(u"ggml-tiny.bin"_s));
    EXPECT_EQ(tiny->size, 78 * 1048576) << "the built-in figure stays until the next scan";
    EXPECT_EQ(modelsFolderEntries(), QStringList{u"ggml-tiny.bin"_s});
    QFile file(tiny->localFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole models.
    EXPECT_TRUE(file.readAll() == tinyModelBytes());
    ASSERT_GE(progress.size(), 3);
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    // At least one value must lie strictly between 0 and 1; a jump from 0 to 1 would also be
    // sorted and end in 1.0.
    EXPECT_TRUE(
        std::any_of(progress.cbegin(), progress.cend(), [](double p) { return p > 0 && p < 1; }));
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_FALSE(manager->hasActiveDownloads());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    // Asks for the body uncompressed, so that the announced length counts the bytes of the file
    // itself.
    EXPECT_TRUE(server.requests()[0].head.contains("Accept-Encoding: identity"));

    // One pass found the one success with one installed model: the question, then the request
    // to the window's document.
    EXPECT_EQ(windows.lookups, 1);
    EXPECT_EQ(windows.broughtToFront, 1);
    EXPECT_EQ(windows.questions, QStringList{u"interview.wav"_s});
    // Exactly one message, although downloadModel was called twice.
    ASSERT_EQ(listener.heard.size(), 1);
    EXPECT_EQ(listener.heard[0].first, &windows.document);
    EXPECT_EQ(listener.heard[0].second, u"transcribe.request"_s);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The recognizer runs on what arrived.
    QTemporaryDir work;
    const QString wav = work.filePath(u"clip.wav"_s);
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"sine=frequency=440:duration=3"_s, u"-ar"_s, u"16000"_s, u"-ac"_s,
                               u"1"_s, u"-c:a"_s, u"pcm_s16le"_s, wav});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    QProcess tool;
    // Goes beyond comparing bytes: the installed file has to load in the real tool, which must
    // exit with 0 and write its JSON.
    tool.start(QStringLiteral(QIXWHISPER_PATH),
               {u"-m"_s, tiny->localFile, u"-l"_s, u"auto"_s, u"-o"_s, work.filePath(u"out.json"_s),
                u"-f"_s, wav});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(work.filePath(u"out.json"_s)));
}

TEST_F(Downloads, without_a_length_progress_stays_0_and_the_file_is_refused)
{
    // Without a length a body cut short cannot be told from a whole one.
    server.answer(TinyPath, Answer{.body = tinyModelBytes(),
                                   .sendLength = false,
                                   .chunkBytes = 1 << 18,
                                   .chunkDelayMs = 10});
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    QList<double> progress;
    // The manager is the receiver here, because the download itself is gone before the test reads
    // the list.
    QObject::connect(manager->getDownload(u"Tiny"_s), &ModelDownload::progressChanged,
                     manager.get(), [&](double p) { progress.append(p); });
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
    // Progress ends at 1.0 even for a refused file, so the closing values are taken off first.
    // From 0, 0, 0, 1 there remain three zeros, which are compared with a list of as many zeros.
    while (!progress.isEmpty() && progress.last() == 1.0)
        progress.removeLast();
    EXPECT_GE(progress.size(), 2);
    EXPECT_EQ(progress, QList<double>(progress.size(), 0.0));
    EXPECT_FALSE(manager->getModelByLabel(u"Tiny"_s)->installed());
    EXPECT_EQ(modelsFolderEntries(), QStringList());
    // The whole body did arrive; it is refused for the missing length alone, and no partial file
    // stays behind.
    EXPECT_EQ(shownMessages(), QStringList{u"Error downloading Tiny: The server did not announce "
                                           u"the file's length"_s});
    EXPECT_TRUE(windows.questions.isEmpty());
}

TEST_F(Downloads, a_redirect_to_a_secure_address_is_followed_and_the_file_checked_there)
{
    // As the public model host sends its downloads on to its file store.
    server.answer(TinyPath,
                  Answer{.status = 302, .headers = "Location: /files/ggml-tiny.bin\r\n"});
    server.answer("/files/ggml-tiny.bin", Answer{.body = tinyModelBytes()});
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'\n').toStdString();
    EXPECT_TRUE(manager->getModelByLabel(u"Tiny"_s)->installed());
    // One request for the original address and one for the new one.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/files/ggml-tiny.bin");
}

// One bad answer from the server and the exact text it must lead to.
struct FailureCase
{
    const char *name;
    Answer answer;
    QString message; ///< the message box's whole text: it tells which check fired
};

// Lower-case hex, the same form tinyModelSums() gives the manager, so the expected message matches
// letter for letter.
QString sha1Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

/// The message of a whole file that is not the published model.
QString notPublished(const QByteArray &arrived)
{
    // arrived is what the client kept, which can be less than the server sent: when only half the
    // length is announced, it is the first half.
    return u"Error downloading Tiny: The file that arrived is not the published model: its SHA-1 "
           u"is %1, not %2"_s.arg(sha1Of(arrived), sha1Of(tinyModelBytes()));
}

/// The body in one chunk of chunked transfer, which ends as a whole answer does.
QByteArray inOneChunk(const QByteArray &body)
{
    // The size goes in front in hexadecimal and a chunk of size 0 ends the body: 300000 bytes are
    // sent as "493e0", the bytes, then "0". The transfer is thus complete in itself, however many
    // bytes were announced.
    return QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
}

QByteArray withLastByteFlipped(QByteArray bytes)
{
    // Changes the lowest bit of the last byte. Length and header stay right, so only the checksum
    // can tell the difference. The array must not be empty.
    bytes[bytes.size() - 1] = char(bytes.back() ^ 1);
    return bytes;
}

class FailedDownload : public Downloads, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailedDownload, reports_the_error_and_leaves_no_file)
{
    const FailureCase &c = GetParam();
    server.answer(TinyPath, c.answer);
    server.answer("/whisper-models/ggml-base.bin", Answer{.body = tinyModelBytes()});
    // Created before the manager, so that nothing the download logs is missed.
    LogCapture log;
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(shownMessages()[0], c.message);
    // The log carries the same text as the message box, and carries it once.
    EXPECT_EQ(log.countContaining(u"ERROR [models] "_s + c.message), 1);
    EXPECT_FALSE(manager->getModelByLabel(u"Tiny"_s)->installed());
    EXPECT_EQ(modelsFolderEntries(), QStringList());
    EXPECT_EQ(server.requests().size(), 1) << "no retry";
    EXPECT_EQ(windows.lookups, 0);
    // Dropped from the table: it can be asked for again.
    manager->downloadModel(u"Tiny"_s);
    // Only the new entry matters here; the test ends without waiting for it.
    EXPECT_NE(manager->getDownload(u"Tiny"_s), nullptr);
}

// What a sign-in page would send in place of a model, used alone and also behind a model file's
// first four bytes.
const QByteArray Html = "<!DOCTYPE html><html><body>Please sign in</body></html>";

// Each answer is built to get past the earlier checks and fail at the one its message names.
// "a_page_after_the_magic" starts with the right 4 bytes and is filled with blanks to 95 in all,
// so it gets through the header and fails at the mel filters. "half_announced_and_all_sent" passes
// the count, since the client keeps just the announced half, and fails at the SHA-1. The flipped
// byte leaves everything right except the SHA-1.
INSTANTIATE_TEST_SUITE_P(
    Models, FailedDownload,
    testing::Values(
        FailureCase{"not_found", Answer{.status = 404, .body = Html},
                    u"Error downloading Tiny: HTTP status error: 404"_s},
        FailureCase{
            "redirect_to_an_address_that_is_not_secure",
            Answer{.status = 302, .headers = "Location: http://example.com/ggml-tiny.bin\r\n"},
            u"Error downloading Tiny: The server sent the download to an address that is not "
            u"secure: http://example.com/ggml-tiny.bin"_s},
        FailureCase{"another_2xx_status", Answer{.status = 203, .body = tinyModelBytes()},
                    u"Error downloading Tiny: HTTP status error: 203"_s},
        FailureCase{"html_instead_of_a_model", Answer{.body = Html},
                    u"Error downloading Tiny: The server did not send a Whisper model file"_s},
        FailureCase{"body_cut_short",
                    Answer{.body = tinyModelBytes().left(300000),
                           .announcedLength = tinyModelBytes().size()},
                    u"Error downloading Tiny: Connection closed"_s},
        // An answer that ends well short of its length: the download's own count refuses it.
        FailureCase{"body_ended_short_of_its_length",
                    Answer{.body = inOneChunk(tinyModelBytes().left(300000)),
                           .announcedLength = tinyModelBytes().size(),
                           .headers = "Transfer-Encoding: chunked\r\n"},
                    u"Error downloading Tiny: The download ended after 300000 of %1 bytes"_s.arg(
                        tinyModelBytes().size())},
        // Hostile answers that each once made a file that counted as a model.
        FailureCase{
            "no_length_and_half_the_body",
            Answer{.body = tinyModelBytes().left(tinyModelBytes().size() / 2), .sendLength = false},
            u"Error downloading Tiny: The server did not announce the file's length"_s},
        FailureCase{"a_length_beyond_64_bits",
                    Answer{.body = tinyModelBytes(),
                           .sendLength = false,
                           .headers = "Content-Length: 99999999999999999999999\r\n"},
                    u"Error downloading Tiny: The server announced a length that is no number: "
                    u"99999999999999999999999"_s},
        FailureCase{
            "half_announced_and_all_sent",
            Answer{.body = tinyModelBytes(), .announcedLength = tinyModelBytes().size() / 2},
            notPublished(tinyModelBytes().left(tinyModelBytes().size() / 2))},
        FailureCase{"only_the_magic", Answer{.body = QByteArray("lmgg", 4)},
                    u"Error downloading Tiny: The server did not send a usable Whisper model "
                    u"file: not a usable model (header cut short)"_s},
        FailureCase{
            "a_page_after_the_magic",
            Answer{.body = QByteArray("lmgg", 4) + Html + QByteArray(95 - 4 - Html.size(), ' ')},
            u"Error downloading Tiny: The server did not send a usable Whisper model "
            u"file: not a usable model (mel filters cut short)"_s},
        FailureCase{"two_lengths",
                    Answer{.body = tinyModelBytes(),
                           .headers = "Content-Length: "
                                           + QByteArray::number(tinyModelBytes().size()) + "\r\n"},
                    u"Error downloading Tiny: The server announced more than one length"_s},
        FailureCase{"a_model_that_is_not_the_published_one",
                    Answer{.body = withLastByteFlipped(tinyModelBytes())},
                    notPublished(withLastByteFlipped(tinyModelBytes()))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Downloads, a_stalled_transfer_times_out_and_leaves_no_file)
{
    // The server sends pieces 5 ms apart and falls silent after 200000 bytes, so the first gap
    // that reaches the limit is the stall itself.
    server.answer(TinyPath, Answer{.body = tinyModelBytes(),
                                   .chunkBytes = 65536,
                                   .chunkDelayMs = 5,
                                   .stallAfter = 200000});
    // 300 ms of silence are allowed, which the message gives as 0.3 seconds.
    auto manager = makeManager(300);
    manager->downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    EXPECT_EQ(shownMessages(),
              QStringList{u"Error downloading Tiny: The download stopped: nothing arrived for "
                          u"0.3 seconds"_s});
    EXPECT_EQ(modelsFolderEntries(), QStringList());
}

TEST_F(Downloads, a_trickle_that_never_stalls_ends_at_the_overall_limit)
{
    // One byte every 100 ms never trips the time-out for a silent transfer.
    server.answer(TinyPath, Answer{.body = tinyModelBytes(), .chunkBytes = 1, .chunkDelayMs = 100});
    // Built by hand because makeManager() leaves the overall limit at its default.
    ModelManagerServices s = services();
    s.dialogs = &dialogs;
    s.downloadBase = QUrl(server.base());
    // Far above the 100 ms between bytes, so the time-out for silence cannot end this transfer
    // first.
    s.transferTimeoutMs = 60000;
    s.overallLimitBaseMs = 600;
    // The time allowed grows with the size divided by this rate. With the largest possible rate
    // that share is next to nothing, which leaves the base of 600 ms; the message gives it as 1
    // second.
    s.minimumBytesPerSecond = std::numeric_limits<qint64>::max();
    ModelManager manager(s);
    manager.downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(manager, u"Tiny"_s));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(shownMessages()[0], u"Error downloading Tiny: The download did not end within 1 "_s
                                  u"seconds, the most a file of this size may take"_s);
    EXPECT_FALSE(manager.getModelByLabel(u"Tiny"_s)->installed());
    EXPECT_EQ(modelsFolderEntries(), QStringList());
}

TEST_F(Downloads, cancel_during_a_slow_body_leaves_no_file_and_makes_no_offer)
{
    // With one model installed, a cancel counted as a success would bring the offer.
    writeFile(modelPath(u"ggml-base.bin"_s), "installed");
    // Small pieces with pauses keep the transfer going long enough for the cancel to fall in the
    // middle.
    server.answer(TinyPath,
                  Answer{.body = tinyModelBytes(), .chunkBytes = 16384, .chunkDelayMs = 20});
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    QPointer<ModelDownload> download = manager->getDownload(u"Tiny"_s);
    // The pointer is tested as well, because it clears itself should the download end early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return download && download->progress() > 0; }, WaitMs));
    // The body is collected under a name ending in .part, so an unfinished file never stands under
    // the model's own name.
    ASSERT_TRUE(QFileInfo::exists(modelPath(u"ggml-tiny.bin.part"_s)));
    manager->cancelDownload(u"TINY"_s);
    EXPECT_EQ(manager->getDownload(u"Tiny"_s), nullptr) << "its end dropped it at once";
    EXPECT_FALSE(manager->hasActiveDownloads());
    // The entry in the catalogue goes at once, but the partial file is given time to disappear.
    // The other model must remain.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return modelsFolderEntries() == QStringList{u"ggml-base.bin"_s}; }, WaitMs))
        << modelsFolderEntries().join(u", "_s).toStdString();
    // A cancel is neither a failure nor a success: no message box, and no look for a window to
    // transcribe.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(windows.lookups, 0);
    EXPECT_FALSE(manager->getModelByLabel(u"Tiny"_s)->installed());
}

TEST_F(Downloads, quitting_cancels_every_download)
{
    server.answer(TinyPath,
                  Answer{.body = tinyModelBytes(), .chunkBytes = 16384, .chunkDelayMs = 20});
    server.answer("/whisper-models/ggml-base.bin",
                  Answer{.body = tinyModelBytes(), .chunkBytes = 16384, .chunkDelayMs = 20});
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    manager->downloadModel(u"Base"_s);
    // Waits until both partial files exist, so that the cancel meets two transfers under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelsFolderEntries().size() == 2; }, WaitMs));
    manager->cancelAllDownloads();
    EXPECT_FALSE(manager->hasActiveDownloads());
    EXPECT_EQ(manager->getDownload(u"Base"_s), nullptr);
    // Checked without waiting, unlike after a single cancel: when the program quits, no event loop
    // may follow to finish the clean-up, so the files must be gone when cancelAllDownloads()
    // returns.
    EXPECT_EQ(modelsFolderEntries(), QStringList());
}

TEST_F(Downloads, a_start_that_fails_is_reported_from_the_event_loop_and_never_sticks)
{
    ModelManagerServices s = services();
    s.dialogs = &dialogs;
    // Plain http to a host other than this machine, so the start is refused because of the
    // address.
    s.downloadBase = QUrl(u"http://models.example.com/whisper-models/"_s);
    ModelManager manager(s);
    manager.downloadModel(u"Base"_s);
    ModelDownload *download = manager.getDownload(u"Base"_s);
    ASSERT_NE(download, nullptr);
    // The download has already ended but stays listed until the event loop runs. This way
    // downloadModel() never opens a message box on top of its caller.
    EXPECT_TRUE(download->isComplete());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "nothing shown inside downloadModel";
    ASSERT_TRUE(waitUntilDropped(manager, u"Base"_s));
    EXPECT_EQ(
        shownMessages(),
        QStringList{u"Error downloading Base: Model downloads need a secure (https) "
                    u"address, not http://models.example.com/whisper-models/ggml-base.bin"_s});

    // No Models folder: the same, with the text the catalogue's users know.
    blockModelsFolder();
    // The address is still the refused one, yet the message is about the folder, so the folder is
    // checked first. That the call is accepted at all shows that the failure before left nothing
    // stuck.
    manager.downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(manager, u"Tiny"_s));
    EXPECT_EQ(shownMessages().last(), u"Error downloading Tiny: Models folder is missing"_s);
}

TEST_F(Downloads, a_file_name_with_a_blank_is_sent_as_one_encoded_segment)
{
    writeFile(modelPath(u"my model.bin"_s), "x");
    auto manager = makeManager();
    // The file was there only to make the first scan list a model of that name. Once it is removed
    // and scanned again, the model is still known but no longer installed, and so can be
    // downloaded.
    ASSERT_TRUE(QFile::remove(modelPath(u"my model.bin"_s)));
    manager->scanModelFolder();
    server.answer("/whisper-models/my%20model.bin", Answer{.body = tinyModelBytes()});
    manager->downloadModel(u"my model"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"my model"_s));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/whisper-models/my%20model.bin");
    // tinyModelSums() has no entry for this name, so the file is installed without a published
    // checksum to compare.
    EXPECT_TRUE(manager->getModelByLabel(u"my model"_s)->installed());
    EXPECT_EQ(ModelDownload::addressFor(QUrl(u"https://h/whisper-models/"_s), u"ggml-base.bin"_s),
              QUrl(u"https://h/whisper-models/ggml-base.bin"_s));
    // A slash or question mark in a file name is encoded too; left as it is, it would add a path
    // segment or begin a query.
    EXPECT_EQ(ModelDownload::addressFor(QUrl(u"https://h/whisper-models/"_s), u"a/b?.bin"_s)
                  .toString(QUrl::FullyEncoded),
              u"https://h/whisper-models/a%2Fb%3F.bin"_s);
}

TEST_F(Downloads, two_successes_or_a_second_installed_model_make_no_offer)
{
    // The text is no real model, but being in the folder under that name is enough to count as
    // installed.
    writeFile(modelPath(u"ggml-base.bin"_s), "installed already");
    server.answer(TinyPath, Answer{.body = tinyModelBytes()});
    auto manager = makeManager();
    manager->downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    EXPECT_TRUE(manager->getModelByLabel(u"Tiny"_s)->installed());
    // Two models are installed now, so the pass does not even look for a window.
    EXPECT_EQ(windows.lookups, 0);

    windows.hasWindow = false;
    // With both files removed, the next download leaves exactly one installed model. That brings
    // the look for a window back, and since there is none, no question follows.
    ASSERT_TRUE(manager->removeModelFile(manager->getModelByLabel(u"Base"_s)));
    ASSERT_TRUE(manager->removeModelFile(manager->getModelByLabel(u"Tiny"_s)));
    manager->downloadModel(u"Tiny"_s);
    ASSERT_TRUE(waitUntilDropped(*manager, u"Tiny"_s));
    EXPECT_EQ(windows.lookups, 1) << "asked for a window, found none";
    EXPECT_TRUE(windows.questions.isEmpty());
}

/// Waits inside its first message box until a second one arrives, as a modal box's event loop
/// lets other downloads end meanwhile.
class WaitingDialogRunner : public ScriptedDialogRunner
{
public:
    DialogAnswer runMessage(const MessageRequest &request) override
    {
        // Records the request first, so the first box sees a count of 1 and waits. The second one
        // arrives inside that wait, sees 2 and returns at once, which in turn releases the first.
        // The base's answer is dropped, and every box is answered with Action.
        ScriptedDialogRunner::runMessage(request);
        if (messages().size() == 1)
            (void)QTest::qWaitFor([this] { return messages().size() > 1; }, WaitMs);
        return DialogAnswer::Action;
    }
};

TEST_F(Downloads, a_pass_entered_again_while_its_message_box_is_open_reports_each_error_once)
{
    server.answer(TinyPath, Answer{.status = 404, .body = Html});
    // Held back for 300 ms, so this failure arrives while the box about Tiny is still waiting.
    server.answer("/whisper-models/ggml-small.bin",
                  Answer{.status = 500, .body = Html, .delayMs = 300});
    WaitingDialogRunner waiting;
    ModelManagerServices s = services();
    s.dialogs = &waiting;
    s.downloadBase = QUrl(server.base());
    ModelManager manager(s);
    manager.downloadModel(u"Tiny"_s);
    manager.downloadModel(u"Small"_s);
    // The box for Tiny turns the event loop from inside the pass, so Small ends and starts a
    // second pass within the first. When the outer pass goes on, it must not report Small again.
    ASSERT_TRUE(waitUntilDropped(manager, u"Tiny"_s));
    ASSERT_TRUE(waitUntilDropped(manager, u"Small"_s));
    // Gives a message shown twice by mistake time to turn up before the list is compared.
    QTest::qWait(50);
    QStringList shown;
    for (const MessageRequest &m : waiting.messages())
        shown.append(m.message);
    EXPECT_EQ(shown, (QStringList{u"Error downloading Tiny: HTTP status error: 404"_s,
                                  u"Error downloading Small: HTTP status error: 500"_s}));
    EXPECT_FALSE(manager.hasActiveDownloads());
}

TEST_F(Downloads, a_child_killed_during_a_download_leaves_no_installed_model_after_a_restart)
{
    // 8192 bytes every 20 ms: the 20000 bytes waited for below are passed with the third piece, at
    // 24576, long before the body ends.
    server.answer(TinyPath,
                  Answer{.body = tinyModelBytes(), .chunkBytes = 8192, .chunkDelayMs = 20});
    QProcess child;
    // The child gets this test's settings folder and server, so its partial file appears where the
    // test can watch it.
    child.start(QStringLiteral(DOWNLOAD_CHILD_PATH), {m_root.path(), server.base()});
    ASSERT_TRUE(child.waitForStarted());
    const QString partial = modelPath(u"ggml-tiny.bin.part"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(partial).size() > 20000; }, WaitMs))
        << child.readAllStandardError().toStdString();
    // kill() gives the child no chance to tidy up, so its partial file stays in the folder.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    // A new manager on the same folder plays the restart: building it must clear the partial file
    // away and must not take it for a model.
    auto manager = makeManager();
    EXPECT_FALSE(manager->hasAvailableModels());
    EXPECT_EQ(modelsFolderEntries(), QStringList()) << "the unfinished file went at start";
}

} // namespace
