#include "app/systemrequirements.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "base/util/outsidetools.h"
#include "controls/gui/customwebview.h"

#include <QLocale>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QSysInfo>

namespace Qix {

static const QString s_category = QStringLiteral("requirements");

CommandRunner::~CommandRunner() = default;

CommandRunner::Output ProcessCommandRunner::run(const QString &program,
                                                const QStringList &arguments, int timeoutMs)
{
    Output output;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return output;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return output;
    }
    output.finished = process.exitStatus() == QProcess::NormalExit;
    output.exitCode = process.exitCode();
    output.text = QString::fromLocal8Bit(process.readAll());
    return output;
}

namespace SystemRequirements {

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

RequirementsStatus evaluate(const SystemFacts &facts)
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
    Logger::debug(s_category, QStringLiteral("Audio tool: ")
                                  + facts.toolsOutput.section(QLatin1Char('\n'), 0, 0));
    status.hasTools = facts.toolsFinished && facts.toolsExitCode == 0;
    if (!status.hasTools)
        Logger::warning(s_category,
                        OutsideTools::missingAudioToolMessage(QStringLiteral("Transcription")));
    Logger::debug(s_category, QStringLiteral("Speech recognizer: ")
                                  + facts.recognizerOutput.section(QLatin1Char('\n'), 0, 0));
    status.hasRecognizer = facts.recognizerFinished && facts.recognizerExitCode == 0;
    if (!status.hasRecognizer)
        Logger::warning(s_category,
                        QStringLiteral("Transcription needs the speech recognizer qixwhisper, "
                                       "which does not run from \"%1\". Reinstall QixNoterra.")
                            .arg(facts.recognizerProgram));
    return status;
}

SystemFacts probe(CommandRunner &runner, const QString &audioTool,
                  const std::optional<QString> &recognizer)
{
    SystemFacts facts;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    facts.osMajor = os.majorVersion();
    facts.osMinor = os.minorVersion();
    facts.osBuild = os.microVersion();
    facts.osText = QSysInfo::prettyProductName();
#ifdef Q_OS_WIN
    facts.windows = true;
    const auto runtimes
        = runner.run(QStringLiteral("dotnet"), {QStringLiteral("--list-runtimes")}, ToolTimeoutMs);
    facts.runtimesOutput = runtimes.text;
#else
    const auto tool = runner.run(audioTool, {QStringLiteral("-version")}, ToolTimeoutMs);
    facts.toolsFinished = tool.finished;
    facts.toolsExitCode = tool.exitCode;
    facts.toolsOutput = tool.text;
    facts.recognizerProgram = recognizer.value_or(AppLocations::whisperTool().value_or(QString()));
    if (!facts.recognizerProgram.isEmpty()) {
        const auto version
            = runner.run(facts.recognizerProgram, {QStringLiteral("--version")}, ToolTimeoutMs);
        facts.recognizerFinished = version.finished;
        facts.recognizerExitCode = version.exitCode;
        facts.recognizerOutput = version.text;
    }
#endif
    facts.browserVersion = CustomWebView::engineVersion();
    return facts;
}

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
