#include "app/quitsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Qix {

static int s_pipe[2] = {-1, -1};

static void onSignal(int)
{
    if (s_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(s_pipe[1], &byte, 1);
    }
}

void QuitSignals::install()
{
    if (s_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_pipe) == 0) {
        ::fcntl(s_pipe[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(s_pipe[1], F_SETFD, FD_CLOEXEC);
        ::fcntl(s_pipe[1], F_SETFL, O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (s_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        [[maybe_unused]] ssize_t got = ::read(s_pipe[0], buffer, sizeof buffer);
        Q_EMIT quitRequested();
    });
    // A signal that arrived before this object existed left its byte in the pipe, so the
    // notifier reports it once the event loop runs; no second request is queued for it.
}

} // namespace Qix
