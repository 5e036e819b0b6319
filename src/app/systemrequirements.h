#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Qix {

/// Runs a program with an argument list (never a shell) and gives its output; tests fake it.
class CommandRunner
{
public:
    struct Output
    {
        bool finished = false; ///< started and ended within the time limit
        int exitCode = -1;
        QString text; ///< standard output and error
    };
    virtual ~CommandRunner();
    virtual Output run(const QString &program, const QStringList &arguments, int timeoutMs) = 0;
};

/// QProcess; a program still running at the time limit is killed.
class ProcessCommandRunner : public CommandRunner
{
public:
    Output run(const QString &program, const QStringList &arguments, int timeoutMs) override;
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
    /// Everything the program cannot run without.
    bool allMet() const { return hasWebView2 && (!windows || (hasWindows10 && hasDotNet)); }
};

/// The system requirements check: Windows 10.0.19045, .NET 8 and WebView2 on Windows; on
/// Linux the Qt WebEngine runtime, which start-up needs, and the audio tool and the speech
/// recognizer, which only transcription needs (a missing one is a warning; the Windows rows
/// pass unseen).
namespace SystemRequirements {

inline constexpr int ToolTimeoutMs = 5000;

bool windowsVersionMeets(int major, int minor, int build);
/// "Microsoft.NETCore.App 8." anywhere, any letter case.
bool dotNetOutputMeets(const QString &output);
bool webViewVersionMeets(const QString &version);
/// Logs the DEBUG lines and decides each row; a missing audio tool is also a WARN line that
/// names the package to install, a missing recognizer one that names its place.
RequirementsStatus evaluate(const SystemFacts &facts);
/// The facts of this system; runs the audio tool (program name from the preferences) and the
/// recognizer with "--version" (AppLocations::whisperTool unless given).
SystemFacts probe(CommandRunner &runner, const QString &audioTool = QStringLiteral("ffmpeg"),
                  const std::optional<QString> &recognizer = {});

/// The locale identifier cut at its first "@".
QString getLocale(const QString &identifier);
QString getLocale();
/// The web runtime's version, "Unknown" when there is none.
QString getBrowserVersion(const SystemFacts &facts);

} // namespace SystemRequirements
} // namespace Qix
