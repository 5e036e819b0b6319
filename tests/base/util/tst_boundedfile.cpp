// Files from outside are read only when they are regular files within their cap: a pipe, a
// device or a folder named like a document is refused at once, without blocking or filling the
// memory.
#include "base/util/boundedfile.h"

#include "support/printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

enum class Kind { Regular, Folder, Pipe, ZeroLink, Missing, DanglingLink };

struct RefusalCase
{
    const char *name;
    Kind kind;
    ErrorCode code;
    // Text that the error detail must contain; the whole message is not compared.
    const char *detail;
};

class BoundedRead : public testing::TestWithParam<RefusalCase>
{
protected:
    // Puts the wanted kind of entry at one fixed name and returns its path; for Missing nothing is
    // created. It returns a value, so it uses EXPECT checks, as the ASSERT ones need a void
    // function.
    QString make(Kind kind)
    {
        const QString path = dir.filePath(u"talk.qixntr"_s);
        switch (kind) {
        case Kind::Regular: {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("text=hello\n");
            break;
        }
        case Kind::Folder:
            EXPECT_TRUE(QDir().mkpath(path));
            break;
        case Kind::Pipe:
            // Nobody opens this pipe for writing, so a plain blocking open for reading would wait
            // forever.
            EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Kind::ZeroLink:
            // Reading through this link would never reach an end, so the check has to look at the
            // target and not at the link.
            EXPECT_TRUE(QFile::link(u"/dev/zero"_s, path));
            break;
        case Kind::DanglingLink:
            EXPECT_TRUE(QFile::link(dir.filePath(u"gone"_s), path));
            break;
        case Kind::Missing:
            break;
        }
        return path;
    }
    // Each test gets its own fixture and so its own folder, which is removed with it.
    QTemporaryDir dir;
};

} // namespace

TEST_P(BoundedRead, refuses_what_is_no_regular_file_at_once)
{
    const RefusalCase &c = GetParam();
    const QString path = make(c.kind);
    // Starts counting here and only measures: it catches a slow refusal but cannot break off a
    // read that hangs.
    const QDeadlineTimer quick(5000);
    const Result<QByteArray> read = BoundedFile::read(path, BoundedFile::DocumentMaxBytes);
    EXPECT_FALSE(quick.hasExpired()) << "nothing waited for a writer";
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, c.code);
    EXPECT_TRUE(read.error().detail.contains(QString::fromUtf8(c.detail)))
        << read.error().detail.toStdString();
    EXPECT_TRUE(read.error().detail.contains(u"talk.qixntr"_s)) << "names the file";
    // The check on its own must give the same error code as the read.
    EXPECT_EQ(BoundedFile::checkRegularFile(path).error().code, c.code);
}

// Links are judged by where they lead: one to a device is invalid input, while one to nothing
// counts as a missing file.
INSTANTIATE_TEST_SUITE_P(
    Files, BoundedRead,
    testing::Values(
        RefusalCase{"folder", Kind::Folder, ErrorCode::InvalidInput, "is a folder"},
        RefusalCase{"pipe", Kind::Pipe, ErrorCode::InvalidInput, "is not a regular file"},
        RefusalCase{"link_to_dev_zero", Kind::ZeroLink, ErrorCode::InvalidInput,
                    "is not a regular file"},
        RefusalCase{"missing", Kind::Missing, ErrorCode::NotFound, "does not exist"},
        RefusalCase{"dangling_link", Kind::DanglingLink, ErrorCode::NotFound, "does not exist"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoundedFile, reads_a_regular_file_whole_up_to_its_cap_and_refuses_one_byte_more)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.qixntr"_s);
    // 204807 bytes, not a round block size, with different first and last bytes so that a cut or
    // shifted read would not compare equal.
    QByteArray content(200 * 1024 + 7, 'x');
    content[0] = 'a';
    content[content.size() - 1] = 'z';
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The cap is inclusive: a file of exactly that size is read whole.
    const Result<QByteArray> whole = BoundedFile::read(path, content.size());
    ASSERT_TRUE(whole.hasValue()) << whole.error().detail.toStdString();
    EXPECT_EQ(whole.value(), content);
    EXPECT_TRUE(BoundedFile::checkRegularFile(path).hasValue());

    // One byte below the size must give an error, not the first part of the file.
    const Result<QByteArray> over = BoundedFile::read(path, content.size() - 1);
    ASSERT_FALSE(over.hasValue());
    EXPECT_EQ(over.error().code, ErrorCode::InvalidInput);
    EXPECT_TRUE(over.error().detail.contains(u"too large"_s)) << over.error().detail.toStdString();

    const QString empty = dir.filePath(u"empty.qixntr"_s);
    // Opening for writing creates the file, and the temporary closes it at once, leaving zero
    // bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    // An empty file is a valid result with no bytes, not an error.
    EXPECT_EQ(BoundedFile::read(empty, 10).value(), QByteArray());
}
