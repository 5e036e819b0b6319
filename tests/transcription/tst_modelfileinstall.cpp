// Bringing a model file into the Models folder: whole or not at all.
#include "support/printers.h"
#include "transcription/modelfileinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace Qix;
using Method = ModelFileInstall::Method;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with two empty
// folders of its own and a cleared cancel flag. Keeping source and destination apart lets
// entries() show only what an install left behind.
class ModelFileInstallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(from.isValid());
        ASSERT_TRUE(to.isValid());
        // 3 << 20 is 3,145,728 bytes, or 3 MiB. The copy test expects exactly three progress
        // reports for it, so this size and that count have to change together.
        source = write(from.filePath(u"ggml-custom.bin"_s), QByteArray(3 << 20, 'm'));
        destination = to.filePath(u"ggml-custom.bin"_s);
    }
    static QString write(const QString &path, const QByteArray &bytes)
    {
        // The file is closed when this object goes out of scope, so its bytes are flushed before a
        // test reads the size. EXPECT is used because ASSERT macros only work in functions
        // returning void.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList entries() const
    {
        // Hidden entries are listed as well, so a leftover dot file would also make the
        // comparisons fail.
        return QDir(to.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir from;
    QTemporaryDir to;
    QString source;
    QString destination;
    std::atomic_bool cancelled = false;
};

TEST_F(ModelFileInstallTest, copy_leaves_the_source_and_reports_progress_to_the_end)
{
    QList<qint64> done;
    const Result<void> result = ModelFileInstall::install(source, destination, Method::Copy,
                                                          cancelled, [&](qint64 bytes, qint64 all) {
                                                              EXPECT_EQ(all, 3 << 20);
                                                              done.append(bytes);
                                                          });
    ASSERT_TRUE(result) << result.error().detail.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(QFileInfo(destination).size(), 3 << 20);
    // A partial file left beside the finished one would show up here as a second entry.
    EXPECT_EQ(entries(), QStringList{u"ggml-custom.bin"_s});
    ASSERT_EQ(done.size(), 3);
    EXPECT_EQ(done.last(), 3 << 20);
}

TEST_F(ModelFileInstallTest, move_on_one_file_system_renames)
{
    ASSERT_TRUE(ModelFileInstall::install(source, destination, Method::Move, cancelled));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(QFileInfo(destination).size(), 3 << 20);
}

TEST_F(ModelFileInstallTest, move_across_file_systems_copies_then_deletes_the_source)
{
    // A rename cannot cross file systems, so the fallback is only exercised when the two device
    // numbers differ. Where they match, or either path cannot be examined, the test skips itself.
    struct stat shm = {};
    struct stat here = {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(to.path()), &here) != 0
        || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system to move from";
    QTemporaryDir other(u"/dev/shm/qix-model-XXXXXX"_s);
    ASSERT_TRUE(other.isValid());
    const QString far = write(other.filePath(u"far.bin"_s), QByteArray(1 << 20, 'f'));
    const QString target = to.filePath(u"far.bin"_s);
    ASSERT_TRUE(ModelFileInstall::install(far, target, Method::Move, cancelled));
    EXPECT_FALSE(QFileInfo::exists(far));
    EXPECT_EQ(QFileInfo(target).size(), 1 << 20);
    EXPECT_EQ(entries(), QStringList{u"far.bin"_s});
}

TEST_F(ModelFileInstallTest, cancel_and_failures_leave_nothing_in_the_folder)
{
    cancelled = true;
    Result<void> result = ModelFileInstall::install(source, destination, Method::Copy, cancelled);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancelled());
    EXPECT_EQ(entries(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(source));
    // The flag is shared by all the calls below. Left set, it could make them fail by cancellation
    // instead of for the reason each one is meant to show.
    cancelled = false;

    // Something else is being written under the name: neither file is touched.
    write(destination + u".part"_s, "another import");
    result = ModelFileInstall::install(source, destination, Method::Copy, cancelled);
    ASSERT_FALSE(result);
    EXPECT_EQ(entries(), QStringList{u"ggml-custom.bin.part"_s});
    // Without this removal the occupied partial name could account for the failures that follow.
    QFile::remove(destination + u".part"_s);

    result = ModelFileInstall::install(from.path(), destination, Method::Move, cancelled);
    ASSERT_FALSE(result) << "a folder is no model file";
    result = ModelFileInstall::install(from.filePath(u"gone.bin"_s), destination, Method::Copy,
                                       cancelled);
    ASSERT_FALSE(result);
    write(destination, "there already");
    result = ModelFileInstall::install(source, destination, Method::Move, cancelled);
    ASSERT_FALSE(result);
    EXPECT_TRUE(QFileInfo::exists(source));
    // "there already" is 13 bytes long, so this size shows that the existing file was not replaced
    // by the 3 MiB source.
    EXPECT_EQ(QFileInfo(destination).size(), 13);
}

} // namespace
