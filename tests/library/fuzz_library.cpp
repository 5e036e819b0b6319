// The long fuzzing run: fuzz_library [iterations] [folder]. Each input is written to the folder
// before it is tried and removed once it passed, so an input that crashes the run stays there;
// one that fails a check is kept as failed-<n>.db. Copy kept inputs to tests/library/data/fuzz.
#include "libraryfuzzing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int iterations = args.size() > 1 ? args.at(1).toInt() : 2000;
    const QString folder = args.size() > 2 ? args.at(2) : QStringLiteral("fuzz-inputs");
    QDir().mkpath(folder);
    int failed = 0;
    for (int n = 0; n < iterations; ++n) {
        QRandomGenerator random(quint32(n) * 2654435761u + 7);
        const QString pending = QDir(folder).filePath(QStringLiteral("pending-%1.db").arg(n));
        const bool mutate = n % 2 == 1;
        if (mutate)
            LibraryFuzzing::writeMutatedLibrary(pending, random);
        else
            LibraryFuzzing::writeRandomLibrary(pending, random);
        const QStringList problems
            = mutate ? LibraryFuzzing::loadLibrary(pending) : LibraryFuzzing::readLibrary(pending);
        if (problems.isEmpty()) {
            QFile::remove(pending);
            continue;
        }
        ++failed;
        QFile::rename(pending, QDir(folder).filePath(QStringLiteral("failed-%1.db").arg(n)));
        std::printf("input %d: %s\n", n, qPrintable(problems.join(QStringLiteral("; "))));
    }
    std::printf("%d inputs, %d failed\n", iterations, failed);
    return failed == 0 ? 0 : 1;
}
