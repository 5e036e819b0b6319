// The real recognizer on the tiny zero-weight models and WAV files made by ffmpeg.
#include "support/printers.h"

#include "transcription/recognizerenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Far beyond what a run takes on a loaded machine; only a hung tool reaches it.
constexpr int ToolLimitMs = 100000;

// The exit codes the tests tell apart are 0 for success, 1 for a failed run and 2 for bad
// arguments. A crash is stored as -1, so it cannot pass for either kind of failure.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class QixWhisperTool : public testing::Test
{
protected:
    // The clip is made once for the whole suite, since each test only reads it. What a test writes
    // goes to its own m_dir instead.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // The space in the name is deliberate coverage: arguments are passed as a list, so the
        // path must arrive whole without quoting.
        s_clip = makeClip(u"clip 3s.wav"_s, 3);
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the folder with the clips from the disk.
        delete s_dir;
        s_dir = nullptr;
    }

    // Writes a 440 Hz tone as 16 kHz mono 16-bit PCM. The path is returned whatever ffmpeg did,
    // which is why the first test asserts that the clip exists.
    static QString makeClip(const QString &name, int seconds)
    {
        const QString path = s_dir->filePath(name);
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_s,
                     {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"sine=frequency=440:duration="_s + QString::number(seconds), u"-ar"_s,
                      u"16000"_s, u"-ac"_s, u"1"_s, u"-c:a"_s, u"pcm_s16le"_s, path});
        ffmpeg.waitForFinished(ToolLimitMs);
        return path;
    }

    // One thread: the recognizer's worker threads wait for each other by spinning, and on a
    // loaded machine four of them take minutes over what one does in a second.
    static QStringList oneThread(QStringList arguments)
    {
        // Only runs that load a model get the option, so "--version" stays a single argument. The
        // list is taken by value and the caller's copy stays as it was.
        if (arguments.contains(u"-m"_s))
            arguments << u"-t"_s << u"1"_s;
        return arguments;
    }

    static ToolRun run(const QStringList &arguments)
    {
        return runAsGiven(oneThread(arguments));
    }

    // With the arguments as they are: the tool chooses its threads itself.
    static ToolRun runAsGiven(const QStringList &arguments,
                              const QProcessEnvironment &environment
                              = QProcessEnvironment::systemEnvironment())
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(QIXWHISPER_PATH), arguments);
        tool.waitForFinished(ToolLimitMs);
        // The exit code means something only after a normal exit, hence the -1 for a crash.
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                tool.readAllStandardOutput(), tool.readAllStandardError()};
    }

    QString out(const QString &name = u"out.json"_s) const { return m_dir.filePath(name); }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_clip;
    // The test framework builds a new fixture for each test, so this folder starts empty. The
    // checks that no result file exists and the file counts rely on that.
    QTemporaryDir m_dir;
};

// What the transcription pane reads as a progress line.
const QRegularExpression ProgressLine(u".*--> ([0-9]+):([0-9]+):([0-9.]+)"_s);

TEST_F(QixWhisperTool, transcribes_a_clip_into_lines_and_a_result_file)
{
    ASSERT_TRUE(QFile::exists(s_clip));
    const ToolRun r
        = run({u"-m"_s, TINY_MODEL, u"-l"_s, u"auto"_s, u"-o"_s, out(), u"-f"_s, s_clip});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // Every line on standard output has to be a progress line; a diagnostic printed there would
    // fail the match.
    for (const QByteArray &line : lines) {
        const auto match = ProgressLine.match(QString::fromUtf8(line));
        // The three captures are hours, minutes and seconds of the end time. An end of
        // 00:00:03.000 gives 0 * 3600 + 0 * 60 + 3.0 = 3.0, which is just allowed for the
        // three-second clip.
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // Never past the end of the audio.
        EXPECT_LE(match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60
                      + match.captured(3).toDouble(),
                  3.0);
    }
    QFile file(out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A file that is not valid JSON gives an empty object, and then both checks below fail.
    const QJsonObject result = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(result.value(u"transcription"_s).isArray());
    // The run asked for "auto", so the result must name a language by itself.
    EXPECT_FALSE(result.value(u"result"_s)[u"language"_s].toString().isEmpty());
}

TEST_F(QixWhisperTool, translates_from_a_named_language_and_runs_the_english_model)
{
    ToolRun r
        = run({u"-m"_s, TINY_MODEL, u"-l"_s, u"de"_s, u"-tr"_s, u"-o"_s, out(), u"-f"_s, s_clip});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out()));
    // Writes to a second name, so that the file left by the first run cannot satisfy the last
    // check.
    r = run(
        {u"-m"_s, TINY_MODEL_EN, u"-l"_s, u"en"_s, u"-o"_s, out(u"en.json"_s), u"-f"_s, s_clip});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out(u"en.json"_s)));
}

TEST_F(QixWhisperTool, bad_arguments_exit_2)
{
    EXPECT_EQ(run({u"-m"_s, TINY_MODEL, u"-o"_s, out(), u"-f"_s, s_clip, u"--bogus"_s}).exitCode,
              2);
    EXPECT_EQ(
        run({u"-m"_s, TINY_MODEL, u"-l"_s, u"xx"_s, u"-o"_s, out(), u"-f"_s, s_clip}).exitCode, 2);
    // Here the output option is missing; the two runs before have an unknown option and an unknown
    // language.
    EXPECT_EQ(run({u"-m"_s, TINY_MODEL, u"-f"_s, s_clip}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(out()));
    const ToolRun version = run({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains("whisper.cpp 1.9.1"));
}

TEST_F(QixWhisperTool, says_how_many_threads_it_runs_and_how_its_workers_wait)
{
    // Both variables are taken out of a copy of the environment, so settings on the test machine
    // cannot decide how the workers wait.
    QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    own.remove(u"GOMP_SPINCOUNT"_s);
    own.remove(u"OMP_WAIT_POLICY"_s);
    // As the program runs it, and as a user would without the program.
    const ToolRun program
        = runAsGiven({u"--version"_s}, Qix::RecognizerEnvironment::forChild(own));
    const ToolRun bare = runAsGiven({u"--version"_s}, own);
    const QByteArray openMp = QIX_GGML_OPENMP ? "OpenMP" : "ggml's thread pool";
    EXPECT_TRUE(program.out.contains("workers wait: " + openMp)) << program.out.toStdString();
    // The spin count belongs to the OpenMP runtime, so its wording is checked only in a build that
    // uses it.
    if (QIX_GGML_OPENMP) {
        EXPECT_TRUE(program.out.contains("spinning 1000 rounds, then sleeping (GOMP_SPINCOUNT)"))
            << program.out.toStdString();
        EXPECT_TRUE(bare.out.contains("(its default)")) << bare.out.toStdString();
    }

    // The test model is too narrow for a second thread; an explicit count is kept.
    const QStringList clip{u"-m"_s, TINY_MODEL, u"-l"_s, u"en"_s, u"-nf"_s, u"-bs"_s, u"1"_s,
                           u"-o"_s, out(), u"-f"_s, s_clip};
    // Uses runAsGiven because run() would add "-t 1", and the tool would then report a count it
    // was given instead of one it chose.
    const ToolRun chosen = runAsGiven(clip, Qix::RecognizerEnvironment::forChild(own));
    EXPECT_EQ(chosen.exitCode, 0);
    EXPECT_TRUE(chosen.err.contains("qixwhisper: 1 thread (chosen; a model 64 wide"))
        << chosen.err.toStdString();
    // Compares two truth values: the variable must be mentioned in an OpenMP build and must not be
    // in any other.
    EXPECT_TRUE(chosen.err.contains("GOMP_SPINCOUNT") == bool(QIX_GGML_OPENMP));
    const ToolRun asked = runAsGiven(clip + QStringList{u"-t"_s, u"2"_s});
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_TRUE(asked.err.contains("qixwhisper: 2 threads (as asked")) << asked.err.toStdString();
}

TEST_F(QixWhisperTool, failures_exit_1_and_leave_no_result_file)
{
    QFile model(QStringLiteral(TINY_MODEL));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray bytes = model.readAll();
    // Cut inside the vocabulary, and cut right after it (no weights at all).
    const qint64 vocabularyEnd = bytes.indexOf("encoder.positional_embedding") - 12 - 8;
    // If the name is not found, indexOf gives -1 and the result is -21, so this also catches a
    // model file with another layout.
    ASSERT_GT(vocabularyEnd, 0);
    for (const auto &[name, size] :
         {std::pair{u"cut.bin"_s, bytes.size() / 400}, std::pair{u"bare.bin"_s, vocabularyEnd}}) {
        QFile cut(m_dir.filePath(name));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(size));
        // Closing writes out the buffered bytes before the tool opens the file.
        cut.close();
        const ToolRun r
            = run({u"-m"_s, cut.fileName(), u"-l"_s, u"auto"_s, u"-o"_s, out(), u"-f"_s, s_clip});
        EXPECT_EQ(r.exitCode, 1) << name.toStdString();
    }
    EXPECT_EQ(run({u"-m"_s, TINY_MODEL, u"-l"_s, u"auto"_s, u"-o"_s, out(), u"-f"_s,
                   m_dir.filePath(u"none.wav"_s)})
                  .exitCode,
              1);
    EXPECT_FALSE(QFile::exists(out()));
    // The output's folder does not exist here, and in the run after it the output path is itself a
    // folder. Both must end as ordinary failures with code 1.
    EXPECT_EQ(run({u"-m"_s, TINY_MODEL, u"-l"_s, u"auto"_s, u"-o"_s,
                   m_dir.filePath(u"no/such/folder/o.json"_s), u"-f"_s, s_clip})
                  .exitCode,
              1);
    EXPECT_EQ(run({u"-m"_s, TINY_MODEL, u"-l"_s, u"auto"_s, u"-o"_s, m_dir.path(), u"-f"_s, s_clip})
                  .exitCode,
              1);
    // Counts cut.bin and bare.bin; a partial result left behind by one of the failed runs would
    // raise the number.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // the two cut models
}

TEST_F(QixWhisperTool, lines_arrive_while_it_runs_and_a_killed_run_leaves_the_output_alone)
{
    QFile previous(out());
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous result");
    previous.close();
    // Five minutes: ten segments, so a run killed after its first line is still running
    // however fast the machine.
    const QString clip = makeClip(u"clip 5min.wav"_s, 5 * 60);
    // Started directly, because run() returns only after the tool has ended and this test has to
    // act in the middle of a run.
    QProcess tool;
    tool.start(QStringLiteral(QIXWHISPER_PATH),
               oneThread({u"-m"_s, TINY_MODEL, u"-l"_s, u"en"_s, u"-nf"_s, u"-bs"_s, u"1"_s,
                          u"-o"_s, out(), u"-f"_s, clip}));
    ASSERT_TRUE(tool.waitForStarted(ToolLimitMs));
    // Data can arrive without a complete line, so the loop waits until there is one. It also stops
    // when the tool exits, and the assertion below then reports the missing line instead of
    // hanging.
    while (!tool.canReadLine() && tool.state() == QProcess::Running)
        tool.waitForReadyRead(10000);
    ASSERT_TRUE(tool.canReadLine());
    // Together with the line just received, this shows that lines are passed on during the work
    // and not held back until the end.
    EXPECT_EQ(tool.state(), QProcess::Running);
    EXPECT_TRUE(ProgressLine.match(QString::fromUtf8(tool.readLine())).hasMatch());
    tool.kill();
    ASSERT_TRUE(tool.waitForFinished(ToolLimitMs));
    QFile after(out());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("previous result"));
    // The long clip lies in the suite's folder, so out.json must be alone here; an unfinished file
    // beside it would fail the check.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"out.json"_s});
}

} // namespace
