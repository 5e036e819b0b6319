// Saves generations of a large file through SafeFileSwapper, one after another, until killed.
// Arguments: target file, first generation, base size in bytes.
#include "storage/safefileswapper.h"

#include "swapcontent.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s target first-generation base-size\n", argv[0]);
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    qint64 generation = std::atoll(argv[2]);
    const qsizetype baseSize = std::atoll(argv[3]);

    std::printf("ready\n");
    std::fflush(stdout);
    for (;; ++generation) {
        const Qix::Result<void> saved
            = Qix::SafeFileSwapper::saveData(target, SwapContent::make(generation, baseSize));
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error().detail));
            return 1;
        }
        std::printf("saved %lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}
