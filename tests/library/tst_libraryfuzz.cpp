#include "libraryfuzzing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A short run of the fuzzing that fuzz_library does at length; fixed seeds keep it repeatable.
TEST(LibraryFuzz, random_column_values_read_without_crash_or_write)
{
    QTemporaryDir dir;
    for (quint32 seed = 1; seed <= 16; ++seed) {
        QRandomGenerator random(seed);
        const QString path = dir.filePath(QStringLiteral("random-%1.db").arg(seed));
        LibraryFuzzing::writeRandomLibrary(path, random);
        EXPECT_EQ(LibraryFuzzing::readLibrary(path), QStringList()) << "seed " << seed;
    }
}

TEST(LibraryFuzz, mutated_files_load_without_crash_or_write)
{
    QTemporaryDir dir;
    for (quint32 seed = 1; seed <= 16; ++seed) {
        QRandomGenerator random(seed);
        const QString path = dir.filePath(QStringLiteral("mutated-%1.db").arg(seed));
        LibraryFuzzing::writeMutatedLibrary(path, random);
        EXPECT_EQ(LibraryFuzzing::loadLibrary(path), QStringList()) << "seed " << seed;
    }
}

// Inputs that once crashed or wrote, kept by fuzz_library, stay fixed.
TEST(LibraryFuzz, kept_inputs_load_without_crash_or_write)
{
    const QDir kept(QStringLiteral(TEST_DATA_DIR "/fuzz"));
    for (const QString &name : kept.entryList({QStringLiteral("*.db")}, QDir::Files))
        EXPECT_EQ(LibraryFuzzing::loadLibrary(kept.filePath(name)), QStringList())
            << name.toStdString();
}

} // namespace
