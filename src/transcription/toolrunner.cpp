/*
 * Starts a child process, passes on its output and ends a run in one of two ways: finish() reports
 * it through completed(), close() silences it. An accepted start, a finish and a close each
 * advance m_run, and the handlers capture the number of their own run, so a signal from an earlier
 * run is recognised and dropped.
 */
#include "transcription/toolrunner.h"

#include <QProcess>
#include <QTimer>

namespace Qix {

namespace {
// A killed child is gone at once; the wait only collects it.
constexpr int KillWaitMs = 5000;
} // namespace

ToolRunner::ToolRunner(QObject *parent)
    : QObject(parent)
{}

ToolRunner::~ToolRunner()
{
    close();
}

bool ToolRunner::start(const QString &program, const QStringList &arguments)
{
    if (m_running)
        return false;
    m_error.clear();
    m_running = true;
    const quint64 run = ++m_run;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessEnvironment(m_environment);
    QProcess *process = m_process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process, run] {
        if (run == m_run && process == m_process)
            readOutput();
    });
    connect(process, &QProcess::finished, this,
            [this, process, run](int exitCode, QProcess::ExitStatus status) {
                if (run != m_run || process != m_process)
                    return;
                // Drains what arrived with the exit, so the last bytes reach the owner before
                // completed().
                readOutput();
                // A handler of the last output may have closed the runner.
                if (run != m_run)
                    return;
                if (status == QProcess::CrashExit) {
                    m_error = process->errorString();
                    // A crash is never a success, whatever code the system reports.
                    if (exitCode == 0)
                        exitCode = FailedToStart;
                }
                finish(exitCode);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, run](QProcess::ProcessError error) {
                // A crash also raises finished(), which reports it; a failed start never does and
                // needs this path.
                if (error != QProcess::FailedToStart || run != m_run || process != m_process)
                    return;
                m_error = process->errorString();
                // Qt may report this inside start(); the owner hears of it from the event loop.
                QTimer::singleShot(0, this, [this, run] {
                    // A close() before the timer fires advances m_run, so the delayed report is
                    // dropped.
                    if (run == m_run && m_running)
                        finish(FailedToStart);
                });
            });
    process->start(program, arguments);
    return true;
}

bool ToolRunner::isRunning() const
{
    return m_running;
}

void ToolRunner::close()
{
    ++m_run;
    m_running = false;
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    // Cut before the kill, because waitForFinished() can emit finished() from inside this call.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(KillWaitMs);
    }
    // Not a plain delete: close() may be called from a handler of this process's own signal.
    process->deleteLater();
}

void ToolRunner::readOutput()
{
    // The callers have checked that m_process is the live process, so it is not null here.
    const QByteArray chunk = m_process->readAll();
    if (!chunk.isEmpty())
        emit dataAvailable(chunk);
}

void ToolRunner::finish(int exitCode)
{
    m_running = false;
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    // The run is fully cleared before the signal, so a handler of completed() may call start() at
    // once.
    ++m_run;
    emit completed(exitCode);
}

} // namespace Qix
