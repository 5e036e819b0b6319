/*
 * Checks that saving a file replaces it completely or leaves the old content in place. A swapper
 * picks a hidden sibling name, the caller writes the new content there, and swap() renames it over
 * the target; saveData() does all of this in one call. Where the folder accepts no new files, the
 * target is written directly instead. The tests provoke failures with locked folders, a file size
 * limit, replaced disk steps and child processes killed in the middle of saving, then look at both
 * the target's content and the names left in the folder.
 */
#include <gtest/gtest.h>

#include "storage/safefileswapper.h"

#include "folderlock.h"
#include "logcapture.h"
#include "support/printers.h"
#include "swapcontent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The marker text keeps a missing or unreadable file from passing for an empty one in a
// comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Creates no folders, so the parent has to exist already.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Saves 1 MiB over target with files limited to 64 KiB, so that the write fails part-way as on
// a full disk.
void saveOnFullDisk(const QString &target, Result<void> &saved)
{
    // The outcome goes out through a reference because ASSERT macros can only be used in a
    // function returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, so that a failed
    // setup here also ends their test.
    struct rlimit previous;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards.
    limited.rlim_cur = 64 * 1024;
    // By default SIGXFSZ ends the process. It has to be ignored before the limit takes effect, so
    // that the write returns an error instead.
    auto *previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    saved = SafeFileSwapper::saveData(target, QByteArray(1024 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Put back only after the old limit is in force again.
    std::signal(SIGXFSZ, previousHandler);
}

// Hidden entries are included because the temporary names start with a dot; without them a
// left-over file would go unnoticed. Sorting by name allows comparison with a literal list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

class SafeFileSwapperTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QStringList files() const { return entriesOf(m_dir.path()); }

    QTemporaryDir m_dir;
};

// One row of the naming table: taken lists the siblings that exist before the swapper is made, and
// expectedTemp is the name it must then choose. The name field becomes part of the test's name, so
// it must be unique and made of letters, digits and underscores.
struct NameCase
{
    const char *name;
    QString target;
    QStringList taken;
    QString expectedTemp;
};

class SafeFileSwapperNames : public SafeFileSwapperTest,
                             public testing::WithParamInterface<NameCase>
{
};

} // namespace

// Neither the target nor the taken files are touched by choosing a name. The existence check at
// the end matters because a test or caller creates the temporary file itself.
TEST_P(SafeFileSwapperNames, picks_the_first_free_sibling_name)
{
    const NameCase &c = GetParam();
    writeFile(path(c.target), "old");
    for (const QString &name : c.taken)
        writeFile(path(name), "left over");

    SafeFileSwapper swapper(path(c.target));
    EXPECT_EQ(swapper.method(), SafeFileSwapper::Method::Swap);
    EXPECT_EQ(swapper.target(), path(c.expectedTemp));
    EXPECT_EQ(swapper.targetFile(), path(c.target));
    EXPECT_FALSE(QFileInfo::exists(swapper.target())) << "the constructor creates nothing";
}

// Numbering starts at 2: with .temp taken the choice is .temp-2, and with both taken it is
// .temp-3. The suffix follows the full file name, so further dots or a missing extension make no
// difference.
INSTANTIATE_TEST_SUITE_P(
    Storage, SafeFileSwapperNames,
    testing::Values(NameCase{"plain", u"interview.qixntr"_s, {}, u".interview.qixntr.temp"_s},
                    NameCase{"taken_once",
                             u"interview.qixntr"_s,
                             {u".interview.qixntr.temp"_s},
                             u".interview.qixntr.temp-2"_s},
                    NameCase{"taken_twice",
                             u"interview.qixntr"_s,
                             {u".interview.qixntr.temp"_s, u".interview.qixntr.temp-2"_s},
                             u".interview.qixntr.temp-3"_s},
                    NameCase{"several_dots", u"a.b.qixntr"_s, {}, u".a.b.qixntr.temp"_s},
                    NameCase{"no_extension", u"notes"_s, {}, u".notes.temp"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The rename puts a new file under the old name, so the rights 0600 survive only if they are
// carried over to the temporary file. An ordinary save must also log nothing.
TEST_F(SafeFileSwapperTest, replaces_an_existing_file_and_leaves_only_the_target)
{
    const QString target = path(u"interview.qixntr"_s);
    writeFile(target, "old content");
    ::chmod(QFile::encodeName(target).constData(), 0600);

    LogCapture log;
    ASSERT_TRUE(SafeFileSwapper::saveData(target, "new content"));
    EXPECT_EQ(readAll(target), "new content");
    EXPECT_EQ(files(), QStringList{u"interview.qixntr"_s});
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private file stays private";
    EXPECT_TRUE(log.lines().isEmpty());
}

// Renaming over the link's own name would turn the link into an ordinary file and leave
// real/settings.json with the old text. The last check makes sure no temporary file stays in the
// real file's folder either.
TEST_F(SafeFileSwapperTest, a_link_keeps_pointing_at_the_replaced_file)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"real"_s));
    const QString real = path(u"real/settings.json"_s);
    writeFile(real, "old");
    ASSERT_TRUE(QFile::link(real, path(u"settings.json"_s)));

    ASSERT_TRUE(SafeFileSwapper::saveData(path(u"settings.json"_s), "new"));
    EXPECT_TRUE(QFileInfo(path(u"settings.json"_s)).isSymLink());
    EXPECT_EQ(readAll(real), "new");
    EXPECT_EQ(entriesOf(path(u"real"_s)), QStringList{u"settings.json"_s});
}

TEST_F(SafeFileSwapperTest, a_first_save_also_goes_through_a_temporary_file)
{
    const QString target = path(u"new.json"_s);
    SafeFileSwapper swapper(target);
    ASSERT_EQ(swapper.method(), SafeFileSwapper::Method::Swap);
    EXPECT_EQ(swapper.target(), path(u".new.json.temp"_s));

    // Stands in for the caller's own writing. The content shows up under the target's name only
    // once swap() has run.
    writeFile(swapper.target(), "first");
    EXPECT_FALSE(QFileInfo::exists(target)) << "no half-written file under the target's name";
    ASSERT_TRUE(swapper.swap());
    EXPECT_EQ(readAll(target), "first");
    EXPECT_EQ(files(), QStringList{u"new.json"_s});
}

TEST_F(SafeFileSwapperTest, files_left_by_killed_saves_are_passed_over_and_go_with_the_next_save)
{
    const QString target = path(u"interview.qixntr"_s);
    writeFile(target, "old");
    writeFile(path(u".interview.qixntr.temp"_s), "half a sav");
    writeFile(path(u".interview.qixntr.swap"_s), "old");
    // Names that only look alike, and the names of earlier versions, which may be the user's.
    writeFile(path(u".interview.qixntr.temporary"_s), "mine");
    writeFile(path(u".other.qixntr.temp"_s), "other");
    writeFile(path(u"interview-temp.qixntr"_s), "mine too");

    SafeFileSwapper swapper(target);
    EXPECT_EQ(swapper.target(), path(u".interview.qixntr.temp-2"_s)) << "passed over";
    // The swapper above created nothing, so this save chooses its name afresh. Afterwards the
    // .temp and .swap left-overs are gone, while files whose names differ by a few letters or
    // belong to another document remain.
    ASSERT_TRUE(SafeFileSwapper::saveData(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(files(), (QStringList{u".interview.qixntr.temporary"_s, u".other.qixntr.temp"_s,
                                    u"interview-temp.qixntr"_s, u"interview.qixntr"_s}));
}

// A swap without a temporary file reports NotFound and does not use the swapper up: once content
// is written, the same object succeeds. After that success a further swap fails, and the target
// keeps what it got.
TEST_F(SafeFileSwapperTest, swapping_nothing_written_fails_and_keeps_the_target)
{
    const QString target = path(u"a.txt"_s);
    writeFile(target, "old");
    SafeFileSwapper swapper(target);
    const Result<void> swapped = swapper.swap();
    ASSERT_FALSE(swapped);
    EXPECT_EQ(swapped.error().code, ErrorCode::NotFound);
    EXPECT_EQ(readAll(target), "old");

    writeFile(swapper.target(), "new");
    ASSERT_TRUE(swapper.swap());
    EXPECT_FALSE(swapper.swap()) << "one swapper serves one replacement";
    EXPECT_EQ(readAll(target), "new");
}

// A folder holding something stands where the file should go, so the rename cannot succeed. Here
// saveData() wrote the temporary file itself and removes it again, unlike a bare swap(), which
// leaves the caller's file alone.
TEST_F(SafeFileSwapperTest, a_folder_in_the_way_is_a_failure_not_a_success)
{
    const QString target = path(u"doc.qixntr"_s);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"doc.qixntr/inside"_s));
    const Result<void> saved = SafeFileSwapper::saveData(target, "text");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(files(), QStringList{u"doc.qixntr"_s}) << "the temporary file is cleaned up";
}

// Covers a parent folder that does not exist, and an empty file name given both to saveData() and
// to a swapper directly.
TEST_F(SafeFileSwapperTest, a_missing_folder_or_no_file_fails)
{
    EXPECT_FALSE(SafeFileSwapper::saveData(path(u"no/such/folder/x.json"_s), "x"));
    EXPECT_FALSE(SafeFileSwapper::saveData(QString(), "x"));
    EXPECT_FALSE(SafeFileSwapper(QString()).swap());
}

TEST_F(SafeFileSwapperTest, a_failed_rename_reports_failure_and_keeps_the_old_file)
{
    const QString target = path(u"sub/doc.qixntr"_s);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"sub"_s));
    writeFile(target, "old");
    // Made and filled while the folder still accepts files, so the method is Swap and only the
    // rename meets the lock. Locking earlier would select writing in place.
    SafeFileSwapper swapper(target);
    writeFile(swapper.target(), "new");

    Result<void> swapped;
    {
        // The inner scope ends the lock right after the attempt, so the checks below work on an
        // ordinary folder again.
        FolderLock lock(path(u"sub"_s));
        if (!lock.locked())
            GTEST_SKIP() << "cannot make a folder refuse renames here";
        swapped = swapper.swap();
    }
    ASSERT_FALSE(swapped);
    EXPECT_EQ(swapped.error().code, ErrorCode::IoError);
    EXPECT_TRUE(swapped.error().detail.contains(target));
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(readAll(swapper.target()), "new") << "the new content is kept for recovery";
    EXPECT_EQ(entriesOf(path(u"sub"_s)), (QStringList{u".doc.qixntr.temp"_s, u"doc.qixntr"_s}));
}

TEST_F(SafeFileSwapperTest, a_folder_that_takes_no_new_files_is_written_in_place)
{
    const QString target = path(u"sub/doc.qixntr"_s);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"sub"_s));
    writeFile(target, "old");
    // Locked before the swapper is made, because the constructor decides on the method. With
    // Direct, target() is the file itself and there is no temporary name.
    FolderLock lock(path(u"sub"_s));
    if (!lock.locked())
        GTEST_SKIP() << "cannot make a folder refuse new files here";

    SafeFileSwapper swapper(target);
    EXPECT_EQ(swapper.method(), SafeFileSwapper::Method::Direct);
    EXPECT_EQ(swapper.target(), target);
    EXPECT_TRUE(swapper.tempFile().isEmpty());
    ASSERT_TRUE(SafeFileSwapper::saveData(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(entriesOf(path(u"sub"_s)), QStringList{u"doc.qixntr"_s});
}

// The write stops at 64 KiB of 1 MiB, in the temporary file. The target must stay untouched and
// the partial file must be gone.
TEST_F(SafeFileSwapperTest, a_write_that_runs_out_of_room_fails_and_keeps_the_old_file)
{
    const QString target = path(u"big.qixntr"_s);
    writeFile(target, "old");

    Result<void> saved;
    ASSERT_NO_FATAL_FAILURE(saveOnFullDisk(target, saved));

    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ErrorCode::IoError);
    // The system's own reason, never "Unknown error".
    EXPECT_TRUE(saved.error().detail.endsWith(u": File too large"_s))
        << saved.error().detail.toStdString();
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(files(), QStringList{u"big.qixntr"_s});
}

TEST_F(SafeFileSwapperTest, a_failed_write_in_place_puts_the_old_content_back)
{
    const QString target = path(u"sub/doc.qixntr"_s);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"sub"_s));
    writeFile(target, "old");
    FolderLock lock(path(u"sub"_s));
    if (!lock.locked())
        GTEST_SKIP() << "cannot make a folder refuse new files here";
    // Makes sure the save below really writes in place. Through a temporary file the old content
    // would survive anyway, and the test would prove nothing about putting it back.
    ASSERT_EQ(SafeFileSwapper(target).method(), SafeFileSwapper::Method::Direct);

    Result<void> saved;
    ASSERT_NO_FATAL_FAILURE(saveOnFullDisk(target, saved));

    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ErrorCode::IoError);
    EXPECT_TRUE(saved.error().detail.contains(u"File too large"_s))
        << saved.error().detail.toStdString();
    // The failed write had already gone into the target itself, so the old text must have been
    // written again. Its three bytes fit within the size limit that is still in force then.
    EXPECT_EQ(readAll(target), "old");
}

TEST_F(SafeFileSwapperTest, a_name_too_long_for_its_sibling_fails_and_keeps_the_old_file)
{
    // The name has 250 + 4 = 254 characters, just inside the usual limit of 255. The hidden
    // sibling adds a dot and ".temp", which makes 260, so it cannot be created.
    const QString target = path(QString(250, u'n') + u".txt"_s);
    writeFile(target, "old");
    EXPECT_FALSE(SafeFileSwapper::saveData(target, "new"));
    EXPECT_EQ(readAll(target), "old");
}

// The debris of a killed save has a hidden name of no document's type, and the next save that
// succeeds takes it away.
TEST_F(SafeFileSwapperTest, a_save_after_a_killed_one_leaves_nothing_beside_the_document)
{
    constexpr qsizetype baseSize = 2 * 1024 * 1024;
    const QString target = path(u"big.qixntr"_s);
    ASSERT_TRUE(SafeFileSwapper::saveData(target, SwapContent::make(0, baseSize)));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    QStringList debris;
    // Stops at the first kill that leaves something behind; kills that fall between saves leave
    // nothing to examine.
    for (int trial = 0; trial < 200 && debris.isEmpty(); ++trial) {
        QProcess child;
        child.start(QStringLiteral(SWAP_CHILD_PATH),
                    {target, QString::number(trial + 1), QString::number(baseSize)});
        ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
        // Waits for the child's first output, so that the random delay counts from when it is at
        // work and not from its start-up.
        ASSERT_TRUE(child.waitForReadyRead(10000));
        const auto killAt
            = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random));
        // Spins instead of sleeping, because a sleep could overshoot delays chosen in
        // microseconds.
        while (std::chrono::steady_clock::now() < killAt) {
        }
        // On Unix this sends SIGKILL, which a process cannot catch, so the child gets no chance to
        // tidy up.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        debris = files();
        debris.removeAll(u"big.qixntr"_s);
    }
    if (debris.isEmpty())
        GTEST_SKIP() << "no kill in 200 came during a save";
    // Left-overs must be recognisable as belonging to this document, yet must not end in its type,
    // or they could be taken for documents.
    for (const QString &name : std::as_const(debris)) {
        EXPECT_TRUE(name.startsWith(u".big.qixntr."_s)) << name.toStdString();
        EXPECT_FALSE(name.endsWith(u".qixntr"_s)) << "no document's name";
    }
    ASSERT_TRUE(SafeFileSwapper::saveData(target, SwapContent::make(1000, baseSize)));
    EXPECT_EQ(files(), QStringList{u"big.qixntr"_s});
}

// A child saves generations of a large file in a loop and is killed at random moments. After
// every kill the target must hold the complete content of the generation saved last or of the
// one being saved, and its name must never be missing while the child runs.
TEST_F(SafeFileSwapperTest, a_killed_save_leaves_the_old_or_the_new_content)
{
    constexpr int trials = 200;
    constexpr qsizetype baseSize = 2 * 1024 * 1024;
    const QString target = path(u"big.qixntr"_s);
    // Encoded once up front, so the polling loop does nothing but stat and looks at the name as
    // often as possible.
    const QByteArray nativeTarget = QFile::encodeName(target);
    ASSERT_TRUE(SafeFileSwapper::saveData(target, SwapContent::make(0, baseSize)));

    // Kept in a variable so that it can be printed; it fixes the sequence of delays, though not
    // the exact timing of the processes.
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    // The generation last found in the target. Each child starts with the one after it, so old and
    // new content can be told apart.
    qint64 onDisk = 0;
    int intact = 0, old = 0, replaced = 0, missingSeen = 0, leftovers = 0, savesDone = 0;
    for (int trial = 0; trial < trials; ++trial) {
        QProcess child;
        child.start(QStringLiteral(SWAP_CHILD_PATH),
                    {target, QString::number(onDisk + 1), QString::number(baseSize)});
        ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
        ASSERT_TRUE(child.waitForReadyRead(10000));

        const auto killAt
            = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random));
        while (std::chrono::steady_clock::now() < killAt) {
            struct stat st;
            // The rename must replace the name in one step; removing the target first and renaming
            // afterwards would show up here as a moment without the file.
            if (::stat(nativeTarget.constData(), &st) != 0)
                ++missingSeen;
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        // The child reports each generation after its swap returned.
        qint64 lastReported = onDisk;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("saved ")) {
                // Skips the six characters of "saved " and reads the number. The last such line
                // wins.
                lastReported = line.mid(6).toLongLong();
                ++savesDone;
            }
        }
        const std::optional<qint64> generation
            = SwapContent::generationOf(readAll(target), baseSize);
        // If the child last reported 7, the target may hold 7, when the kill came before the next
        // rename, or 8, when it came after that rename but before the report. Incomplete or mixed
        // content yields no matching generation.
        if (generation && (*generation == lastReported || *generation == lastReported + 1)) {
            ++intact;
            (*generation == onDisk ? old : replaced) += 1;
            // Taken from the file and not from the report, which may be one behind.
            onDisk = *generation;
        } else {
            ADD_FAILURE() << "trial " << trial << ": the target holds neither generation "
                          << lastReported << " nor " << lastReported + 1 << " (seed " << seed
                          << ")";
            // With the target's state unknown, further trials would have no starting point.
            break;
        }
        // Left-overs are allowed after a kill and only counted. Removing them keeps each trial's
        // count to its own.
        for (const QString &name : files()) {
            if (name != u"big.qixntr"_s) {
                QFile::remove(path(name));
                ++leftovers;
            }
        }
    }
    // Printed on success too, since the split between old and new content shows whether the kills
    // fell at varied moments.
    std::printf("[ kill test ] trials: %d, intact: %d (old content %d, new content %d), "
                "saves completed: %d, target missing while saving: %d, left-over files "
                "removed: %d, seed %u\n",
                trials, intact, old, replaced, savesDone, missingSeen, leftovers, seed);
    EXPECT_EQ(intact, trials);
    EXPECT_EQ(missingSeen, 0);
}

namespace {

/// Records the durable steps of every swap while it lives, running the system's own.
class RecordedDiskSteps
{
public:
    RecordedDiskSteps()
    {
        // Captured by value in the lambdas below, because they run long after this constructor has
        // returned.
        const SafeFileSwapper::DiskSteps system = SafeFileSwapper::systemDiskSteps();
        SafeFileSwapper::DiskSteps steps;
        // The recorded text includes the file's content at this moment, which shows that the new
        // data was already in the file when it was synced.
        steps.syncFile = [this, system](const QString &file) {
            calls.append(u"sync "_s + QFileInfo(file).fileName() + u" ("_s
                         + QString::fromUtf8(readAll(file)) + u')');
            // With failSync set the system's sync is not run, and the step reports failure.
            return !failSync && system.syncFile(file);
        };
        steps.rename = [this, system](const QString &from, const QString &to) {
            calls.append(u"rename "_s + QFileInfo(from).fileName() + u" -> "_s
                         + QFileInfo(to).fileName());
            return system.rename(from, to);
        };
        steps.syncFolder = [this, system](const QString &folder) {
            calls.append(u"sync folder "_s + QFileInfo(folder).fileName());
            return system.syncFolder(folder);
        };
        SafeFileSwapper::setDiskSteps(steps);
    }
    // The installed lambdas point to this object, so they must be taken out before it goes. For
    // the same reason it cannot be copied.
    ~RecordedDiskSteps() { SafeFileSwapper::setDiskSteps({}); }
    RecordedDiskSteps(const RecordedDiskSteps &) = delete;
    RecordedDiskSteps &operator=(const RecordedDiskSteps &) = delete;

    QStringList calls;
    bool failSync = false;
};

} // namespace

// The order is what protects against a power cut: renaming before the content is on disk could
// leave the new name on an empty file, and the rename itself lasts only once the folder is synced.
TEST_F(SafeFileSwapperTest, the_new_content_is_synced_before_the_rename_and_the_folder_after)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"docs"_s));
    const QString target = path(u"docs/talk.qixntr"_s);
    writeFile(target, "old");
    RecordedDiskSteps steps;
    ASSERT_TRUE(SafeFileSwapper::saveData(target, "new"));
    EXPECT_EQ(steps.calls,
              (QStringList{u"sync .talk.qixntr.temp (new)"_s,
                           u"rename .talk.qixntr.temp -> talk.qixntr"_s, u"sync folder docs"_s}));

    // Content that cannot be synced is never renamed over the old file.
    steps.calls.clear();
    steps.failSync = true;
    EXPECT_FALSE(SafeFileSwapper::saveData(target, "newer"));
    // The list ends with the failed sync, so neither the rename nor the folder sync was tried, and
    // the temporary file was removed.
    EXPECT_EQ(steps.calls, QStringList{u"sync .talk.qixntr.temp (newer)"_s});
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(entriesOf(path(u"docs"_s)), QStringList{u"talk.qixntr"_s});
}

TEST_F(SafeFileSwapperTest, a_new_file_in_an_owner_only_folder_is_owner_only)
{
    // Fixes the mask so that the expected rights do not depend on who runs the test: 0666 without
    // 022 is 0644.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"open"_s));
    // Made with mkdir to give the folder the rights 0700 from the start. A new file in it must get
    // 0600, although the mask alone would allow 0644.
    ASSERT_EQ(::mkdir(QFile::encodeName(path(u"private"_s)).constData(), 0700), 0);
    ASSERT_TRUE(SafeFileSwapper::saveData(path(u"private/settings.json"_s), "{}"));
    ASSERT_TRUE(SafeFileSwapper::saveData(path(u"open/export.txt"_s), "text"));
    ::umask(previous);

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path(u"private/settings.json"_s)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path(u"open/export.txt"_s)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "files elsewhere keep the user's usual rights";
}
