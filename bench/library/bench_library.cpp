// Listing and lookups of the library against bare sqlite3 reads of the same rows and columns.
// Each benchmark times the library and reports "bare_ratio": its time over the bare read's.
#include "library/librarydatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 10'000;
constexpr int Lookups = 1'000;

// Uses the steady clock, which a change of the system time cannot move. The work is called once
// per measurement, so the cost of std::function hardly counts.
double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Used both to insert the rows and to look them up, so the two spellings cannot drift apart.
QString documentURL(int i)
{
    return u"file:///home/user/Transcripts/interview%20"_s + QString::number(i) + u".qixntr"_s;
}

// A library file with the rows of one benchmark, and a bare sqlite3 handle on it.
struct BenchLibrary
{
    // The steps depend on each other: the library opens the file, fill adds its rows, and the
    // read-only handle comes last, since SQLITE_OPEN_READONLY does not create a missing file. fill
    // must write through library.db(), the connection that holds the transaction.
    explicit BenchLibrary(const std::function<void(LibraryDatabase &)> &fill)
    {
        library
            = std::make_unique<LibraryDatabase>(dir.filePath(u"Library.db"_s), LibraryServices());
        QSqlDatabase db = library->db();
        // One transaction for all 10,000 inserts; otherwise SQLite would commit each of them by
        // itself.
        db.transaction();
        fill(*library);
        db.commit();
        sqlite3_open_v2(QFile::encodeName(dir.filePath(u"Library.db"_s)).constData(), &bare,
                        SQLITE_OPEN_READONLY, nullptr);
    }
    ~BenchLibrary() { sqlite3_close(bare); }

    // Steps through every row and touches every column, as a bare reader would.
    size_t bareRead(const char *sql, const char *bind = nullptr) const
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(bare, sql, -1, &statement, nullptr);
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        if (bind)
            sqlite3_bind_text(statement, 1, bind, -1, SQLITE_TRANSIENT);
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                    bytes += size_t(sqlite3_column_bytes(statement, c));
                else
                    bytes += size_t(sqlite3_column_int64(statement, c));
            }
        }
        sqlite3_finalize(statement);
        return bytes;
    }

    // Declared first and so destroyed last: the bare handle is closed in the destructor's body,
    // then the library goes, and only then is the folder removed.
    QTemporaryDir dir;
    std::unique_ptr<LibraryDatabase> library;
    sqlite3 *bare = nullptr;
};

// Values are bound by position, so their order must match the table's columns.
void insertDocuments(LibraryDatabase &library)
{
    QSqlQuery insert(library.db());
    insert.prepare(u"INSERT INTO document VALUES (?,?,?,?,?)"_s);
    for (int i = 0; i < Rows; ++i) {
        insert.addBindValue(u"interview "_s + QString::number(i) + u".qixntr"_s);
        insert.addBindValue(documentURL(i));
        insert.addBindValue(u"file:///home/user/Media/interview%20"_s + QString::number(i)
                            + u".mp4"_s);
        insert.addBindValue(u"2024-03-05T14:07:09+01:00"_s);
        // Marks every seventh row, 1,429 in all.
        insert.addBindValue(i % 7 == 0 ? 1 : 0);
        insert.exec();
    }
}

// Each row carries 8,192 characters of transcript and a log of over 2,000, so a listing that read
// those two columns would move far more data than one that leaves them out.
void insertJobs(LibraryDatabase &library)
{
    QSqlQuery insert(library.db());
    insert.prepare(u"INSERT INTO job VALUES (?,?,?,?,?,?,?,?,?,?,?)"_s);
    const QString transcript = QString(8192, u't');
    const QString log = u"{\"output\":\""_s + QString(2000, u'l') + u"\",\"preview\":\"p\"}"_s;
    for (int i = 0; i < Rows; ++i) {
        insert.addBindValue(u"interview "_s + QString::number(i) + u".mp4"_s);
        insert.addBindValue(u"file:///home/user/Media/interview%20"_s + QString::number(i)
                            + u".mp4"_s);
        insert.addBindValue(u"whisper"_s);
        insert.addBindValue(
            u"{\"language\":\"auto\",\"model\":\"ggml-base.bin\",\"translate_en\":false}"_s);
        insert.addBindValue(u"2024-03-05T14:07:09+01:00"_s);
        insert.addBindValue(65.5);
        insert.addBindValue(12.25);
        insert.addBindValue(transcript);
        insert.addBindValue(log);
        insert.addBindValue(0);
        // 1 in every fifth row, 2,000 in all.
        insert.addBindValue(i % 5 == 0 ? 1 : 0);
        insert.exec();
    }
}

// The library's side covers the whole way to JSON text, while the bare side only steps through the
// rows, so the ratio includes building the page.
void BM_ListDocuments(benchmark::State &state)
{
    BenchLibrary bench(insertDocuments);
    double library = 0;
    double bare = 0;
    for (auto _ : state) {
        library += seconds([&] {
            const auto rows = bench.library->documents().getAll();
            QJsonArray page;
            for (const DocumentObject &row : *rows)
                page.append(row.exportToLibrary());
            benchmark::DoNotOptimize(QJsonDocument(page).toJson(QJsonDocument::Compact));
        });
        bare += seconds([&] {
            benchmark::DoNotOptimize(bench.bareRead(
                "SELECT rowid,filename,url,media_url,last_opened,trash FROM document"));
        });
    }
    // Both sums cover the same iterations: 60 ms against 20 ms gives 3. The framework's own time
    // per iteration contains both reads.
    state.counters["bare_ratio"] = library / bare;
}
BENCHMARK(BM_ListDocuments)->Unit(benchmark::kMillisecond);

// Times 1,000 lookups per iteration on each side, and every URL asked for exists.
void BM_GetByURL(benchmark::State &state)
{
    BenchLibrary bench(insertDocuments);
    QList<QByteArray> urls;
    // 7919 shares no factor with 10,000, so the lookups hit 1,000 different rows in scattered
    // order: 0, 7919, 5838 and so on. The largest product, 7,911,081, fits an int.
    for (int i = 0; i < Lookups; ++i)
        urls.append(documentURL((i * 7919) % Rows).toUtf8());
    double library = 0;
    double bare = 0;
    for (auto _ : state) {
        // The URLs are held as UTF-8, which the bare side binds directly; the library's time
        // includes the conversion to QString.
        library += seconds([&] {
            for (const QByteArray &url : urls)
                benchmark::DoNotOptimize(
                    bench.library->documents().getByURL(QString::fromUtf8(url)));
        });
        bare += seconds([&] {
            for (const QByteArray &url : urls)
                benchmark::DoNotOptimize(
                    bench.bareRead("SELECT rowid,filename,url,media_url,last_opened,trash FROM "
                                   "document WHERE url = ?",
                                   url.constData()));
        });
    }
    state.counters["bare_ratio"] = library / bare;
}
BENCHMARK(BM_GetByURL)->Unit(benchmark::kMillisecond);

void BM_ListJobs(benchmark::State &state)
{
    BenchLibrary bench(insertJobs);
    double library = 0;
    double bare = 0;
    for (auto _ : state) {
        library += seconds([&] {
            benchmark::DoNotOptimize(QJsonDocument(*bench.library->jobs().exportAllToLibrary())
                                         .toJson(QJsonDocument::Compact));
        });
        // Names the columns one by one and leaves out the transcript and the log, so the bare read
        // does not fetch the long texts.
        bare += seconds([&] {
            benchmark::DoNotOptimize(bench.bareRead(
                "SELECT rowid,name,media_url,tool,params,completed_at,media_duration,"
                "processing_time,trash,error FROM job"));
        });
    }
    state.counters["bare_ratio"] = library / bare;
}
BENCHMARK(BM_ListJobs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the first library is opened, as Qt loads its SQL drivers as plugins and
    // needs the application object for that.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
