#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace Qix {

/// Runs one outside program at a time as a child process: a program and an argument list, never
/// a shell string, standard output and error merged into one stream, no standard input. The
/// output arrives in chunks as the child writes it, then one completion with the exit code.
/// close() and the destructor kill a running child and report nothing more for it, so a run
/// that was stopped on purpose never looks like a failure. Main thread only.
class ToolRunner : public QObject
{
    Q_OBJECT

public:
    /// The exit code reported when the program could not be started at all.
    static constexpr int FailedToStart = -1;

    explicit ToolRunner(QObject *parent = nullptr);
    ~ToolRunner() override;

    /// The environment of the children started from now on; the program's own by default.
    void setEnvironment(const QProcessEnvironment &environment) { m_environment = environment; }
    /// Starts the program; does nothing while a child still runs (then returns false).
    bool start(const QString &program, const QStringList &arguments);
    bool isRunning() const;
    /// Kills a running child and waits for it to be gone; no further signal of that run.
    void close();
    /// Why the last run could not start, or how it crashed; empty otherwise.
    QString errorString() const { return m_error; }

signals:
    /// Raw bytes as the child wrote them; lines may be cut anywhere.
    void dataAvailable(const QByteArray &chunk);
    /// The child ended: its exit code, the signal number when it crashed, or FailedToStart.
    /// Always delivered from the event loop, never inside start().
    void completed(int exitCode);

private:
    void readOutput();
    void finish(int exitCode);

    QProcess *m_process = nullptr;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_error;
    quint64 m_run = 0;
    bool m_running = false;
};

} // namespace Qix
