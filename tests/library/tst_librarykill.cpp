#include "librarytesting.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A child adds rows as fast as it can and is killed at a random moment; every row it reported
// as committed must be in an intact library that opens without a dialog.
TEST(LibraryKill, every_committed_row_survives_a_kill_at_any_moment)
{
    constexpr int Trials = 100;
    LibraryFixture f;
    QRandomGenerator random(20261219);
    int intact = 0;
    qsizetype reported = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(KILL_CHILD_PATH), {f.dir.path()});
        ASSERT_TRUE(child.waitForStarted(30000));
        QList<qint64> documents;
        QList<qint64> media;
        const auto readReported = [&] {
            while (child.canReadLine()) {
                const QList<QByteArray> words = child.readLine().trimmed().split(' ');
                if (words.size() == 2 && words.first() == "document")
                    documents.append(words.last().toLongLong());
                else if (words.size() == 2 && words.first() == "media")
                    media.append(words.last().toLongLong());
            }
        };
        // Most kills land while rows are being written, after at least one was committed; some
        // land while the library is being made.
        if (trial % 10 != 0) {
            while (documents.isEmpty() && media.isEmpty() && child.state() == QProcess::Running) {
                child.waitForReadyRead(1000);
                readReported();
            }
        }
        QThread::usleep(random.bounded(20000));
        child.kill();
        child.waitForFinished(30000);
        readReported();

        reported += documents.size() + media.size();
        RecordingNotifier notices;
        LibraryServices services;
        services.loadErrors = &notices;
        auto library
            = std::make_unique<LibraryDatabase>(AppLocations::libraryDatabaseFile(), services);
        bool ok = notices.reasons.isEmpty() && !library->isInMemory();
        for (qint64 id : documents)
            ok = ok && library->documents().getRecordByID(id).valueOr({}).has_value();
        for (qint64 id : media)
            ok = ok && library->media().getRecordByID(id).valueOr({}).has_value();
        library.reset();
        RawDatabase raw(f.libraryPath());
        ok = ok && raw.text(u"PRAGMA integrity_check"_s) == u"ok"_s;
        EXPECT_TRUE(ok) << "trial " << trial << " after " << documents.size() + media.size()
                        << " rows";
        intact += ok ? 1 : 0;
    }
    std::cout << "kill trials: " << Trials << ", intact: " << intact
              << ", committed rows reported: " << reported << std::endl;
    EXPECT_GE(reported, Trials * 9 / 10);
}

} // namespace
