/*
 * Gathers facts about the machine and turns them into a verdict for each requirement. probeSystem
 * reads what is known at once; probeTools asks outside programs through a CommandRunner and later
 * delivers a second SystemFacts, which mergeTools lays over the first. evaluateSystem builds the
 * status and evaluateTools completes it, so they run in that order; evaluate does both once all
 * facts are there. On Windows evaluateSystem decides the .NET row from probeTools' output, so that
 * row needs merged facts to pass.
 */
#include "app/systemrequirements.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "base/util/outsidetools.h"
#include "controls/gui/customwebview.h"

#include <QLocale>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>

#include <memory>

namespace Qix {

static const QString s_category = QStringLiteral("requirements");

CommandRunner::~CommandRunner() = default;

ProcessCommandRunner::ProcessCommandRunner(QObject *parent)
    : QObject(parent)
{}

ProcessCommandRunner::~ProcessCommandRunner()
{
    // A probe still running when the program goes is not waited for.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        // kill and waitForFinished below can emit errorOccurred and finished at once; cut off
        // first, those signals cannot call a done callback while the runner is being destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

void ProcessCommandRunner::start(const QString &program, const QStringList &arguments,
                                 int timeoutMs, QObject *context, Done done)
{
    auto *process = new QProcess(this);
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    // Whatever comes first (the end, a failed start, the time limit) answers; the others are
    // cut off with it.
    auto answered = std::make_shared<bool>(false);
    // Several connections hold copies of this lambda, so the flag is shared by pointer: the first
    // call sets it and later ones return. receiver turns null when context is deleted, which drops
    // the answer; a null context therefore never gets one.
    auto answer = [this, process, limit, answered, receiver = QPointer<QObject>(context),
                   done](const Output &output) {
        if (std::exchange(*answered, true))
            return;
        limit->stop();
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning)
            process->kill();
        // This can run inside a signal of process or of its child limit, so neither may be deleted
        // on the spot.
        process->deleteLater();
        if (receiver && done)
            done(output);
    };
    // A crash arrives here too, with its text but with finished false, so the exit code alone does
    // not tell success.
    connect(process, &QProcess::finished, this,
            [process, answer](int exitCode, QProcess::ExitStatus status) {
                answer(Output{status == QProcess::NormalExit, exitCode,
                              QString::fromLocal8Bit(process->readAll())});
            });
    // Only a failed start is answered here, because finished does not follow it; after a crash
    // finished does come and gives the answer.
    connect(process, &QProcess::errorOccurred, this, [this, answer](QProcess::ProcessError error) {
        // Reported from inside start(): the answer still comes from the event loop.
        if (error == QProcess::FailedToStart)
            QTimer::singleShot(0, this, [answer] { answer(Output{}); });
    });
    connect(limit, &QTimer::timeout, this, [answer] { answer(Output{}); });
    process->setProcessChannelMode(QProcess::MergedChannels);
    limit->start(timeoutMs);
    process->start(program, arguments, QIODevice::ReadOnly);
}

namespace SystemRequirements {

// A later part counts only when the earlier ones are equal. 6.3.9600 fails on the major number,
// 10.0.19044 fails on the build, and 10.0.22631, a Windows 11, passes.
bool windowsVersionMeets(int major, int minor, int build)
{
    if (major != 10)
        return major > 10;
    if (minor != 0)
        return minor > 0;
    return build >= 19045;
}

bool dotNetOutputMeets(const QString &output)
{
    return output.contains(QStringLiteral("Microsoft.NETCore.App 8."), Qt::CaseInsensitive);
}

bool webViewVersionMeets(const QString &version)
{
    return !version.isEmpty();
}

RequirementsStatus evaluateSystem(const SystemFacts &facts)
{
    RequirementsStatus status;
    status.windows = facts.windows;
    if (facts.windows) {
        Logger::debug(s_category, QStringLiteral("Windows ") + facts.osText);
        status.hasWindows10 = windowsVersionMeets(facts.osMajor, facts.osMinor, facts.osBuild);
        Logger::debug(s_category, QStringLiteral(".NET:\r\n") + facts.runtimesOutput);
        status.hasDotNet = dotNetOutputMeets(facts.runtimesOutput);
        Logger::debug(s_category, QStringLiteral("WebView2 ") + facts.browserVersion);
        status.hasWebView2 = webViewVersionMeets(facts.browserVersion);
        // probeTools does not ask for these two on Windows, so their rows pass here and
        // evaluateTools leaves them alone.
        status.hasTools = true;
        status.hasRecognizer = true;
        return status;
    }
    // Rows that mean nothing here pass without being shown.
    status.hasWindows10 = true;
    status.hasDotNet = true;
    Logger::debug(s_category, QStringLiteral("System ") + facts.osText);
    Logger::debug(s_category, QStringLiteral("Qt WebEngine ") + facts.browserVersion);
    status.hasWebView2 = webViewVersionMeets(facts.browserVersion);
    // hasTools and hasRecognizer are still false here and toolsAnswered is still true; a caller
    // that shows this status before the tools answer has to clear toolsAnswered itself.
    return status;
}

void evaluateTools(const SystemFacts &facts, RequirementsStatus &status)
{
    status.toolsAnswered = true;
    if (facts.windows)
        return;
    Logger::debug(s_category, QStringLiteral("Audio tool: ")
                                  + facts.toolsOutput.section(QLatin1Char('\n'), 0, 0));
    status.hasTools = facts.toolsFinished && facts.toolsExitCode == 0;
    if (!status.hasTools)
        Logger::warning(s_category,
                        OutsideTools::missingAudioToolMessage(QStringLiteral("Transcription")));
    Logger::debug(s_category, QStringLiteral("Speech recognizer: ")
                                  + facts.recognizerOutput.section(QLatin1Char('\n'), 0, 0));
    // Without a recognizer path probeTools asks nothing, so the defaults (not finished, -1) fail
    // this row and the warning quotes an empty path.
    status.hasRecognizer = facts.recognizerFinished && facts.recognizerExitCode == 0;
    if (!status.hasRecognizer)
        Logger::warning(s_category,
                        QStringLiteral("Transcription needs the speech recognizer qixwhisper, "
                                       "which does not run from \"%1\". Reinstall QixNoterra.")
                            .arg(facts.recognizerProgram));
}

RequirementsStatus evaluate(const SystemFacts &facts)
{
    RequirementsStatus status = evaluateSystem(facts);
    evaluateTools(facts, status);
    return status;
}

SystemFacts probeSystem()
{
    SystemFacts facts;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    facts.osMajor = os.majorVersion();
    facts.osMinor = os.minorVersion();
    facts.osBuild = os.microVersion();
    facts.osText = QSysInfo::prettyProductName();
#ifdef Q_OS_WIN
    // Fixed at compile time. The evaluate functions branch on this flag and not on the platform,
    // so made-up facts can take either branch on any system.
    facts.windows = true;
#endif
    facts.browserVersion = CustomWebView::engineVersion();
    return facts;
}

void probeTools(CommandRunner &runner, QObject *context,
                std::function<void(const SystemFacts &)> done, const QString &audioTool,
                const std::optional<QString> &recognizer, int timeoutMs)
{
    // The answers gather here; the last one to come hands them on.
    struct Gathered
    {
        SystemFacts facts;
        int pending = 0;
        std::function<void(const SystemFacts &)> done;
    };
    using Reader = std::function<void(SystemFacts &, const CommandRunner::Output &)>;
    struct Question
    {
        QString program;
        QStringList arguments;
        Reader read;
    };
    // Builds a reader that stores an answer in the fields named by member pointers. A null pointer
    // skips its field, which is how the .NET question keeps only the text.
    const auto into = [](bool SystemFacts::*finished, int SystemFacts::*exitCode,
                         QString SystemFacts::*text) -> Reader {
        return [=](SystemFacts &facts, const CommandRunner::Output &out) {
            if (finished)
                facts.*finished = out.finished;
            if (exitCode)
                facts.*exitCode = out.exitCode;
            facts.*text = out.text;
        };
    };
    auto gathered = std::make_shared<Gathered>();
    gathered->done = std::move(done);
    QList<Question> questions;
#ifdef Q_OS_WIN
    Q_UNUSED(audioTool);
    Q_UNUSED(recognizer);
    gathered->facts.windows = true;
    questions.append({QStringLiteral("dotnet"), {QStringLiteral("--list-runtimes")},
                      into(nullptr, nullptr, &SystemFacts::runtimesOutput)});
#else
    questions.append({audioTool, {QStringLiteral("-version")},
                      into(&SystemFacts::toolsFinished, &SystemFacts::toolsExitCode,
                           &SystemFacts::toolsOutput)});
    gathered->facts.recognizerProgram
        = recognizer.value_or(AppLocations::whisperTool().value_or(QString()));
    if (!gathered->facts.recognizerProgram.isEmpty())
        questions.append({gathered->facts.recognizerProgram, {QStringLiteral("--version")},
                          into(&SystemFacts::recognizerFinished, &SystemFacts::recognizerExitCode,
                               &SystemFacts::recognizerOutput)});
#endif
    // Set in full before the first start: with two questions it goes 2, 1, 0. If it were counted
    // up inside the loop, an early answer could bring it to zero and hand on half the facts.
    gathered->pending = int(questions.size());
    for (const Question &question : std::as_const(questions)) {
        // question.read is copied because the list is gone when the answers come. If context goes
        // first, answers are dropped, the count stays above zero and done does not run.
        runner.start(question.program, question.arguments, timeoutMs, context,
                     [gathered, read = question.read](const CommandRunner::Output &out) {
                         read(gathered->facts, out);
                         if (--gathered->pending == 0 && gathered->done)
                             gathered->done(gathered->facts);
                     });
    }
}

// Leaves what probeSystem read, such as browserVersion, as it was; copying the whole struct would
// blank it. A field newly set by probeTools needs a line here too.
void mergeTools(SystemFacts &facts, const SystemFacts &tools)
{
    facts.runtimesOutput = tools.runtimesOutput;
    facts.toolsFinished = tools.toolsFinished;
    facts.toolsExitCode = tools.toolsExitCode;
    facts.toolsOutput = tools.toolsOutput;
    facts.recognizerProgram = tools.recognizerProgram;
    facts.recognizerFinished = tools.recognizerFinished;
    facts.recognizerExitCode = tools.recognizerExitCode;
    facts.recognizerOutput = tools.recognizerOutput;
}

// "ca_ES@valencia" gives "ca_ES"; without an "@" the identifier comes back whole.
QString getLocale(const QString &identifier)
{
    const qsizetype at = identifier.indexOf(QLatin1Char('@'));
    return at < 0 ? identifier : identifier.left(at);
}

QString getLocale()
{
    return getLocale(QLocale::system().name());
}

QString getBrowserVersion(const SystemFacts &facts)
{
    return facts.browserVersion.isEmpty() ? QStringLiteral("Unknown") : facts.browserVersion;
}

} // namespace SystemRequirements
} // namespace Qix
