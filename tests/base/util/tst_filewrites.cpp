// A write that fails says why, in the system's own words.
#include "base/util/filewrites.h"

#include "support/printers.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

TEST(FileWrites, a_full_disk_is_named_as_the_system_names_it)
{
    // Every write to /dev/full fails as on a full disk.
    QFile full(u"/dev/full"_s);
    // Unbuffered sends the bytes to the device inside writeAll. With QFile's own buffer they could
    // be accepted at first and the failure show up only at a later flush.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const Result<void> written = FileWrites::writeAll(full, QByteArray(4096, 'x'));
    ASSERT_FALSE(written.hasValue());
    EXPECT_EQ(written.error().code, ErrorCode::IoError);
    EXPECT_EQ(written.error().detail, u"Could not write /dev/full: No space left on device"_s);
}

TEST(FileWrites, writes_everything_into_a_saved_file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.bin"_s);
    // The 5 bytes past 3 MiB leave a short tail after blocks of, say, 4096 bytes, so a lost end
    // shows in the comparison.
    QByteArray data(3 * 1024 * 1024 + 5, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QSaveFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(FileWrites::writeAll(out, data).hasValue());
    // QSaveFile writes to a temporary file and moves it to path on commit, so the read below has
    // to come after it.
    ASSERT_TRUE(out.commit());
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), data);

    QFile closed(path);
    EXPECT_FALSE(FileWrites::writeAll(closed, "x").hasValue()) << "a file that is not open";
}
