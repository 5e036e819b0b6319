// Adds a document row and a media row in turn to the library of the given data folder, and
// prints "document <rowid>" or "media <rowid>" once each insert is committed. Runs until killed.
#include "base/applocations.h"
#include "library/librarydatabase.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace Qix;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppLocations::setApplicationDataFolder(QString::fromLocal8Bit(argv[1]));
    LibraryDatabase library(AppLocations::libraryDatabaseFile(), LibraryServices());
    if (library.isInMemory())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    const QString run = QString::number(QCoreApplication::applicationPid());
    for (qint64 i = 0;; ++i) {
        const QString url = QStringLiteral("file:///kill/%1/%2").arg(run).arg(i);
        if (i % 2 == 0) {
            DocumentObject row = *library.documents().getOrCreate(url);
            row.setFilename(QStringLiteral("doc %1.qixntr").arg(i));
            row.setMediaURL(url + QStringLiteral(".wav"));
            row.setLastOpened(QDateTime::currentDateTime());
            if (!row.save())
                return 1;
            std::printf("document %lld\n", static_cast<long long>(row.id()));
        } else {
            MediaObject row = *library.media().getOrCreate(url);
            row.setName(QStringLiteral("media %1.wav").arg(i));
            row.setSize(i * 1000);
            row.setLastViewed(QDateTime::currentDateTime());
            if (!row.save())
                return 1;
            std::printf("media %lld\n", static_cast<long long>(row.id()));
        }
        std::fflush(stdout);
    }
}
