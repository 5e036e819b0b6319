// Downloads the Tiny model into the Models folder of the given data folder from the given base
// address and prints "receiving" once bytes arrive. Runs until killed or the download ends.
#include "base/applocations.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

using namespace Qix;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    AppLocations::setApplicationDataFolder(QString::fromLocal8Bit(argv[1]));
    ModelManagerServices services;
    services.downloadBase = QUrl(QString::fromLocal8Bit(argv[2]));
    ModelManager manager(services);
    manager.downloadModel(QStringLiteral("Tiny"));
    ModelDownload *download = manager.getDownload(QStringLiteral("Tiny"));
    if (!download)
        return 1;
    QObject::connect(download, &ModelDownload::finished, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
