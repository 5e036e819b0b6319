#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Qix {

/// Runs a program with an argument list (never a shell) without waiting for it; tests fake it.
class CommandRunner
{
public:
    struct Output
    {
        bool finished = false; ///< started and ended within the time limit
        int exitCode = -1;
        QString text; ///< standard output and error
    };
    using Done = std::function<void(const Output &)>;
    virtual ~CommandRunner();
    /// Starts program; done runs once, later, on the calling thread's event loop, unless
    /// context has gone by then.
    virtual void start(const QString &program, const QStringList &arguments, int timeoutMs,
                       QObject *context, Done done)
        = 0;
};

/// QProcess, asynchronous; a program still running at the time limit, or when the runner
/// goes, is killed. Main thread.
class ProcessCommandRunner : public QObject, public CommandRunner
{
    Q_OBJECT

public:
    explicit ProcessCommandRunner(QObject *parent = nullptr);
    ~ProcessCommandRunner() override;
    void start(const QString &program, const QStringList &arguments, int timeoutMs,
               QObject *context, Done done) override;
};

/// What the requirements check reads of the system.
struct SystemFacts
{
    int osMajor = 0;
    int osMinor = 0;
    int osBuild = 0;
    QString osText;
    /// Windows-only rows: they pass on every other system.
    bool windows = false;
    QString runtimesOutput;     ///< "dotnet --list-runtimes" (Windows)
    QString browserVersion;     ///< the web runtime's version, empty when none is installed
    bool toolsFinished = false; ///< the audio tool ran within its time limit
    int toolsExitCode = -1;
    QString toolsOutput;
    QString recognizerProgram;       ///< the speech recognizer's path, empty when there is none
    bool recognizerFinished = false; ///< "--version" ran within the time limit
    int recognizerExitCode = -1;
    QString recognizerOutput;
};

/// The rows of the requirements dialog.
struct RequirementsStatus
{
    /// Which rows apply: Windows, .NET and WebView2 on Windows; the Qt WebEngine runtime and
    /// the audio tool everywhere else.
    bool windows = false;
    bool hasWindows10 = false;
    bool hasDotNet = false;
    /// The web engine: WebView2 on Windows, the Qt WebEngine runtime here.
    bool hasWebView2 = false;
    /// The audio tool (ffmpeg): only transcription needs it, so it never blocks start-up.
    bool hasTools = false;
    /// The speech recognizer (qixwhisper) that transcription runs; like the audio tool, only
    /// a warning.
    bool hasRecognizer = false;
    /// The audio tool and the recognizer have answered (or ran out of time); until then their
    /// rows read as being checked.
    bool toolsAnswered = true;
    /// Everything the program cannot run without.
    bool allMet() const { return hasWebView2 && (!windows || (hasWindows10 && hasDotNet)); }
};

/// The system requirements check: Windows 10.0.19045, .NET 8 and WebView2 on Windows; on
/// Linux the Qt WebEngine runtime, which start-up needs, and the audio tool and the speech
/// recognizer, which only transcription needs (a missing one is a warning; the Windows rows
/// pass unseen).
namespace SystemRequirements {

/// How long a tool may take to say its version; nothing waits for it, so the limit only ends a
/// tool that hangs.
inline constexpr int ToolTimeoutMs = 30000;

bool windowsVersionMeets(int major, int minor, int build);
/// "Microsoft.NETCore.App 8." anywhere, any letter case.
bool dotNetOutputMeets(const QString &output);
bool webViewVersionMeets(const QString &version);
/// Logs the DEBUG lines and decides each row; a missing audio tool is also a WARN line that
/// names the package to install, a missing recognizer one that names its place.
RequirementsStatus evaluate(const SystemFacts &facts);
/// The first half of evaluate: the rows the start-up needs (the system and its web engine);
/// on Windows also .NET, whose answer is one of the tools'.
RequirementsStatus evaluateSystem(const SystemFacts &facts);
/// The second half: the rows of the tools, their lines logged now.
void evaluateTools(const SystemFacts &facts, RequirementsStatus &status);

/// The facts read without running anything: the system's version and the web engine's.
SystemFacts probeSystem();
/// The outside programs' part of the facts: the audio tool with "-version" and the recognizer
/// (AppLocations::whisperTool unless given) with "--version" on Linux, "dotnet
/// --list-runtimes" on Windows, all at once. done gets facts with only those fields set, once
/// every program has ended or run out of time, unless context has gone.
void probeTools(CommandRunner &runner, QObject *context,
                std::function<void(const SystemFacts &)> done,
                const QString &audioTool = QStringLiteral("ffmpeg"),
                const std::optional<QString> &recognizer = {}, int timeoutMs = ToolTimeoutMs);
/// Copies the fields probeTools sets from tools into facts.
void mergeTools(SystemFacts &facts, const SystemFacts &tools);

/// The locale identifier cut at its first "@".
QString getLocale(const QString &identifier);
QString getLocale();
/// The web runtime's version, "Unknown" when there is none.
QString getBrowserVersion(const SystemFacts &facts);

} // namespace SystemRequirements
} // namespace Qix
