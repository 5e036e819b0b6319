/*
 * Derives a thread count from the model's width and the machine's cores, and puts into words how
 * the threads wait. The physicalCores() without arguments gathers the CPUs this process may use
 * and passes them to the overload that reads their topology. Nothing is kept between calls.
 */
#include "transcription/tool/whisperthreads.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

using namespace Qt::StringLiterals;

namespace Qix::WhisperThreads {

int defaultThreads(int physicalCores, int modelWidth)
{
    const int byWidth = std::max(1, modelWidth / StatesPerThread);
    // The smallest limit wins, and the outer max holds for zero cores too. Width 384 gives 384 /
    // 96 = 4, so 2 cores yield 2 threads; width 95 divides to 0 and is raised to 1.
    return std::max(1, std::min({byWidth, physicalCores, MaxThreads}));
}

int physicalCores(const QList<int> &cpus, const QString &sysCpuRoot)
{
    // Hardware threads of one core read the same sibling list, so CPUs 0 and 4 that both read
    // "0,4" leave one entry.
    QSet<QString> cores;
    for (int cpu : cpus) {
        const QString topology
            = sysCpuRoot + u"/cpu"_s + QString::number(cpu) + u"/topology/"_s;
        QString siblings;
        for (const QString &name : {u"core_cpus_list"_s, u"thread_siblings_list"_s}) {
            QFile file(topology + name);
            if (file.open(QIODevice::ReadOnly)) {
                siblings = QString::fromLatin1(file.readAll().trimmed());
                break;
            }
        }
        // The CPU number keeps unreadable CPUs apart from each other, and the word keeps them
        // apart from a real list such as "3".
        cores.insert(siblings.isEmpty() ? u"alone "_s + QString::number(cpu) : siblings);
    }
    return std::max(1, int(cores.size()));
}

int physicalCores()
{
    QList<int> cpus;
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                cpus.append(cpu);
        }
    }
#endif
    // Reached on other platforms and when the affinity call fails; this fallback counts logical
    // processors, not cores.
    if (cpus.isEmpty())
        return std::max(1, QThread::idealThreadCount());
    return physicalCores(cpus, u"/sys/devices/system/cpu"_s);
}

QString waitDescription(bool openMp, const QProcessEnvironment &environment)
{
    if (!openMp)
        return u"ggml's thread pool, spinning at each barrier"_s;
    const QString policy = environment.value(u"OMP_WAIT_POLICY"_s).trimmed();
    const QString spin = environment.value(u"GOMP_SPINCOUNT"_s).trimmed();
    // libgomp's order: a spin count wins over the policy.
    if (!spin.isEmpty())
        return u"OpenMP, spinning "_s + spin + u" rounds, then sleeping (GOMP_SPINCOUNT)"_s;
    if (policy.compare(u"passive"_s, Qt::CaseInsensitive) == 0)
        return u"OpenMP, sleeping at once (OMP_WAIT_POLICY=passive)"_s;
    if (policy.compare(u"active"_s, Qt::CaseInsensitive) == 0)
        return u"OpenMP, spinning (OMP_WAIT_POLICY=active)"_s;
    return u"OpenMP, spinning 300000 rounds, then sleeping (its default)"_s;
}

} // namespace Qix::WhisperThreads
