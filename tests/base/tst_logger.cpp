/*
 * The tests follow a log entry from the static Logger through its threshold to the file, the
 * window and the notifier, and check the file's format and its trimming. LoggerTest connects a
 * LoggerFile in a temporary folder and two recording destinations, so a test can compare what each
 * of them received. Logger's settings are shared by the whole process, so tests that change them
 * call Logger::reset when they finish. Trimming happens while a LoggerFile is constructed, so
 * those tests write the file first and then create the object. Level names, seconds and file sizes
 * are covered by tables of cases.
 */
#include <gtest/gtest.h>

#include "base/logger.h"
#include "base/loggerfile.h"
#include "base/lognotifier.h"
#include "base/logwindow.h"
#include "base/qixassert.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cctype>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct Entry
{
    QString level;
    QString category;
    QString message;
};

// The mutex is needed because several threads may log at once. Tests read entries without it,
// which is sound only after the logging threads have been joined.
class RecordingWindow : public LogWindow
{
public:
    void log(const QDateTime &, const QString &levelName, const QString &category,
             const QString &message) override
    {
        QMutexLocker lock(&mutex);
        entries.push_back({levelName, category, message});
    }
    QMutex mutex;
    std::vector<Entry> entries;
};

class RecordingNotifier : public LogNotifier
{
public:
    void addNotification(const QString &text) override { texts << text; }
    QStringList texts;
};

// A file that cannot be opened and an empty file both give an empty array, so tests that care
// about the difference ask QFile::exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, and the calling test carries on. Opening with WriteOnly
// alone truncates, so a second call on the same path replaces the content.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Log lines as written: entries of whole lines, each "yyyy-MM-dd HH:mm:ss LEVEL [cat] msg".
QStringList fileLines(const QString &path)
{
    // One final line break is removed because split would otherwise add an empty last entry. A
    // message that contains a line break still counts as several lines here.
    QString text = QString::fromUtf8(readAll(path));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

class LoggerTest : public testing::Test
{
protected:
    // Setting the file does not create it; it appears with the first entry that passes the
    // threshold. Tests rely on this to show that nothing was written.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Logger::reset();
        logPath = dir.filePath(u"qixnoterra_log.txt"_s);
        Logger::setLogFile(std::make_shared<LoggerFile>(logPath));
        Logger::setLogWindow(&window);
        Logger::setNotifier(&notifier);
    }
    // This runs before the members are destroyed, so window and notifier are still alive while
    // Logger is reset.
    void TearDown() override { Logger::reset(); }

    QTemporaryDir dir;
    QString logPath;
    RecordingWindow window;
    RecordingNotifier notifier;
};

} // namespace

struct LevelNameCase
{
    qint64 level;
    const char *printed;
};

class LevelNames : public testing::TestWithParam<LevelNameCase>
{
};

// A level between two named ones, such as 35, has no name; it is not rounded to WARN or ERROR.
TEST_P(LevelNames, prints_the_table_name_or_nothing)
{
    EXPECT_EQ(Logger::levelName(GetParam().level), QString::fromLatin1(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(Logger, LevelNames,
                         testing::Values(LevelNameCase{10, "DEBUG"}, LevelNameCase{20, "INFO"},
                                         LevelNameCase{30, "WARN"}, LevelNameCase{40, "ERROR"},
                                         LevelNameCase{50, "CRIT"}, LevelNameCase{100, "NOTIFY"},
                                         LevelNameCase{35, ""}, LevelNameCase{0, ""},
                                         LevelNameCase{-10, ""}, LevelNameCase{101, ""}),
                         [](const auto &info) {
                             // A minus sign is not allowed in a test name, so -10 becomes minus10.
                             const qint64 l = info.param.level;
                             return (l < 0 ? "minus" : "") + std::to_string(l < 0 ? -l : l);
                         });

struct LevelForNameCase
{
    const char *name;
    qint64 level;
};

class LevelForName : public testing::TestWithParam<LevelForNameCase>
{
};

// These are the preference names, which differ from the printed ones: "warning" gives 30, but
// "warn" is unknown and gives 0. A threshold of 0 lets every named level through.
TEST_P(LevelForName, reads_preference_names_ignoring_case)
{
    const QString name = QString::fromLatin1(GetParam().name);
    EXPECT_EQ(Logger::levelForName(name), GetParam().level);
    Logger::setLevel(name);
    EXPECT_EQ(Logger::level(), GetParam().level);
    // There is no fixture here to restore the threshold, so it is put back before the next case
    // runs.
    Logger::reset();
}

INSTANTIATE_TEST_SUITE_P(
    Logger, LevelForName,
    testing::Values(LevelForNameCase{"debug", 10}, LevelForNameCase{"info", 20},
                    LevelForNameCase{"warning", 30}, LevelForNameCase{"Warning", 30},
                    LevelForNameCase{"error", 40}, LevelForNameCase{"critical", 50},
                    LevelForNameCase{"NOTIFY", 100}, LevelForNameCase{"warn", 0},
                    LevelForNameCase{"crit", 0}, LevelForNameCase{"", 0},
                    LevelForNameCase{"verbose", 0}),
    [](const auto &info) {
        // The empty name has to be handled before name[0] is looked at. The cast to unsigned char
        // is needed because std::isupper is undefined for negative values other than EOF.
        const std::string name = info.param.name;
        if (name.empty())
            return std::string("empty");
        // Case matters in test names, so mark the capitalised ones.
        return std::isupper(static_cast<unsigned char>(name[0])) ? "capital_" + name : name;
    });

TEST(LoggerFileFormat, fills_date_level_category_and_message)
{
    // The 450 milliseconds do not appear in the line. When the level has no name its place stays
    // empty, which leaves two spaces before the category.
    const QDateTime when(QDate(2024, 5, 6), QTime(9, 3, 7, 450));
    EXPECT_EQ(
        LoggerFile::formatLine(when, u"ERROR"_s, u"settings"_s, u"Cannot retrieve Models folder"_s),
        u"2024-05-06 09:03:07 ERROR [settings] Cannot retrieve Models folder"_s);
    EXPECT_EQ(LoggerFile::formatLine(when, QString(), u"app"_s, u"x"_s),
              u"2024-05-06 09:03:07  [app] x"_s);
    // Placeholders in the message are not substituted again.
    EXPECT_EQ(LoggerFile::formatLine(when, u"INFO"_s, u"%1"_s, u"%2 %1"_s),
              u"2024-05-06 09:03:07 INFO [%1] %2 %1"_s);
}

TEST_F(LoggerTest, threshold_drops_lower_levels_everywhere)
{
    // The threshold is inclusive: at 30, WARN itself passes while 10 and 20 are dropped. An
    // unnamed level such as 35 is compared by number and passes too, with an empty level in the
    // file and in the window.
    Logger::setLevel(LogLevel::Warn);
    Logger::debug(u"app"_s, u"quiet"_s);
    Logger::info(u"app"_s, u"quiet"_s);
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(window.entries.empty());

    Logger::warning(u"app"_s, u"loud"_s);
    Logger::log(LogLevel::Crit, u"app"_s, u"worse"_s);
    Logger::log(35, u"app"_s, u"unnamed"_s);
    const QStringList lines = fileLines(logPath);
    ASSERT_EQ(lines.size(), 3);
    static const QRegularExpression stamp(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u" WARN [app] loud"_s));
    EXPECT_TRUE(lines[1].endsWith(u" CRIT [app] worse"_s));
    static const QRegularExpression unnamed(u":\\d\\d  \\[app\\] unnamed$"_s);
    EXPECT_TRUE(unnamed.match(lines[2]).hasMatch()) << lines[2].toStdString();
    ASSERT_EQ(window.entries.size(), 3u);
    EXPECT_EQ(window.entries[2].level, QString());
    // Severity alone does not reach the notifier: even CRIT went only to the file and the window.
    EXPECT_TRUE(notifier.texts.isEmpty());
}

TEST_F(LoggerTest, notify_passes_every_named_threshold_and_reaches_the_notifier)
{
    // NOTIFY is 100, the highest named level, so a threshold chosen by name cannot silence it.
    // Only a number above it does, as 101 shows below.
    Logger::setLevel(u"notify"_s);
    Logger::error(u"app"_s, u"dropped"_s);
    Logger::notify(u"library"_s, u"Import finished"_s);
    EXPECT_EQ(notifier.texts, QStringList{u"[library] Import finished"_s});
    ASSERT_EQ(window.entries.size(), 1u);
    EXPECT_EQ(window.entries[0].level, u"NOTIFY"_s);

    Logger::setLevel(101);
    Logger::notify(u"library"_s, u"dropped"_s);
    EXPECT_EQ(notifier.texts.size(), 1);
    EXPECT_EQ(fileLines(logPath).size(), 1);
}

TEST_F(LoggerTest, writes_utf8_lines_and_keeps_message_line_breaks)
{
    Logger::info(u"app"_s, u"Grüße\nzweite Zeile"_s);
    Logger::info(u"app"_s, u"next"_s);
    // The raw bytes are read so that a byte order mark or another encoding would show. The literal
    // is split after \x9F because the following e is a hexadecimal digit and would be taken into
    // the escape.
    const QByteArray bytes = readAll(logPath);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("[app] Gr\xC3\xBC\xC3\x9F"
                               "e\nzweite Zeile\n"));
    EXPECT_TRUE(bytes.endsWith(" INFO [app] next\n"));
}

TEST_F(LoggerTest, a_new_log_file_is_for_its_owner_alone)
{
    Logger::error(u"app"_s, u"first line"_s);
    // The mask keeps the group and other bits for reading and writing, and none of them may be
    // set. Owner access is checked separately.
    EXPECT_EQ(QFileInfo(logPath).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo(logPath).permissions().testFlag(QFile::WriteOwner));
}

TEST_F(LoggerTest, unwritable_log_file_is_skipped_and_the_window_still_receives)
{
    // A folder in the file's place cannot be opened for writing, even by root.
    const QString blocked = dir.filePath(u"blocked"_s);
    ASSERT_TRUE(QDir().mkdir(blocked));
    auto file = std::make_shared<LoggerFile>(blocked);
    // The file reports failure through its return value and does not throw, so Logger can go on to
    // the window.
    EXPECT_FALSE(file->log(QDateTime::currentDateTime(), u"INFO"_s, u"a"_s, u"b"_s));
    Logger::setLogFile(file);
    Logger::warning(u"app"_s, u"still shown"_s);
    ASSERT_EQ(window.entries.size(), 1u);
    EXPECT_EQ(window.entries[0].message, u"still shown"_s);
}

TEST_F(LoggerTest, destroyed_window_and_notifier_detach_themselves)
{
    {
        RecordingWindow shortLived;
        RecordingNotifier shortNotifier;
        Logger::setLogWindow(&shortLived);
        Logger::setNotifier(&shortNotifier);
    }
    // The destructors have cleared Logger's pointers. The fixture's own window and notifier are
    // not put back, so the entry below reaches the file alone.
    EXPECT_EQ(Logger::logWindow(), nullptr);
    EXPECT_EQ(Logger::notifier(), nullptr);
    Logger::notify(u"app"_s, u"after"_s);
    EXPECT_EQ(fileLines(logPath).size(), 1);
}

TEST_F(LoggerTest, assert_logs_then_throws_only_when_false)
{
    EXPECT_NO_THROW(Logger::assertTrue(true, u"fine"_s));
    EXPECT_TRUE(window.entries.empty());
    // The logged message and the exception carry the same text, including the prefix. The entry is
    // written before the throw, so it remains even if a caller swallows the exception.
    try {
        Logger::assertTrue(false, u"index out of range"_s);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Assertion error: index out of range");
    }
    ASSERT_EQ(window.entries.size(), 1u);
    EXPECT_EQ(window.entries[0].level, u"ERROR"_s);
    EXPECT_EQ(window.entries[0].category, u"assert"_s);
    EXPECT_EQ(window.entries[0].message, u"Assertion error: index out of range"_s);
}

TEST_F(LoggerTest, qix_assert_reports_through_the_log)
{
    // The second macro argument is the statement to run when the condition is false. Unlike
    // Logger::assertTrue this does not throw, and the log entry contains the text of the
    // condition.
    auto check = [](int index) {
        QIX_ASSERT(index >= 0, return false);
        return true;
    };
    EXPECT_FALSE(check(-1));
    ASSERT_EQ(window.entries.size(), 1u);
    EXPECT_EQ(window.entries[0].category, u"assert"_s);
    EXPECT_TRUE(window.entries[0].message.contains(u"index >= 0"_s));
}

TEST_F(LoggerTest, timers_measure_restart_and_end)
{
    // The clock counts microseconds, so 5'000'000 is 5 s. It refers to a local variable and must
    // not be read after this test body ends.
    double now = 5'000'000;
    Logger::setMicrosecondClock([&now] { return now; });

    Logger::time(u"startup"_s);
    now += 1'250'000;
    Logger::timeLog(u"startup"_s, u"Loaded prefs"_s);
    ASSERT_EQ(window.entries.size(), 1u);
    EXPECT_EQ(window.entries[0].level, u"DEBUG"_s);
    EXPECT_EQ(window.entries[0].category, u"timer:startup"_s);
    EXPECT_EQ(window.entries[0].message, u"1.25s: Loaded prefs"_s);

    // Starting a running key again warns and also restarts it at 6,250,000. The end at 8,250,000
    // therefore reports 2 s; measured from the first start it would be 3.25 s. Ending removes the
    // key.
    Logger::time(u"startup"_s);
    ASSERT_EQ(window.entries.size(), 2u);
    EXPECT_EQ(window.entries[1].level, u"WARN"_s);
    EXPECT_EQ(window.entries[1].category, u"timer"_s);
    EXPECT_EQ(window.entries[1].message, u"Time key already exists: startup"_s);
    now += 2'000'000;
    Logger::timeEnd(u"startup"_s);
    EXPECT_EQ(window.entries.back().message, u"2s: ended"_s);
    EXPECT_FALSE(Logger::timeKeys().contains(u"startup"_s));

    // A key never started counts from the counter's zero.
    Logger::timeLog(u"never"_s, u"x"_s);
    EXPECT_EQ(window.entries.back().message, u"8.25s: x"_s);
}

struct SecondsCase
{
    double seconds;
    const char *text;
};

class SecondsFormat : public testing::TestWithParam<SecondsCase>
{
};

// The value is rounded to three decimals before trailing zeros are dropped, so 1.9999 becomes
// 2.000 and then "2", and 0.0004 becomes "0".
TEST_P(SecondsFormat, has_at_most_three_decimals_and_no_filler_zeros)
{
    EXPECT_EQ(Logger::formatSeconds(GetParam().seconds), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Logger, SecondsFormat,
                         testing::Values(SecondsCase{1.25, "1.25"}, SecondsCase{2.0, "2"},
                                         SecondsCase{0.5, "0.5"}, SecondsCase{0.0, "0"},
                                         SecondsCase{0.0004, "0"}, SecondsCase{12.3456, "12.346"},
                                         SecondsCase{1.9999, "2"}));

TEST_F(LoggerTest, entries_from_many_threads_arrive_whole)
{
    // The threshold changes only between DEBUG and WARN while the workers run, and a warning
    // passes both, so exactly 8 * 400 = 3200 entries must arrive.
    constexpr int threads = 8;
    constexpr int perThread = 400;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                Logger::warning(u"worker"_s, u"thread %1 entry %2"_s.arg(t).arg(i));
        });
    }
    // The threshold may change while workers log.
    for (int i = 0; i < 100; ++i)
        Logger::setLevel(i % 2 ? LogLevel::Debug : LogLevel::Warn);
    for (auto &w : workers)
        w.join();

    const QStringList lines = fileLines(logPath);
    ASSERT_EQ(lines.size(), threads * perThread);
    static const QRegularExpression line(
        u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d WARN \\[worker\\] (thread \\d+ entry \\d+)$"_s);
    // The line count alone would not notice one entry written twice in place of another.
    // Collecting the texts in a set shows that all 3200 are different.
    QSet<QString> seen;
    for (const QString &l : lines) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        seen.insert(m.captured(1));
    }
    EXPECT_EQ(seen.size(), threads * perThread);
    EXPECT_EQ(window.entries.size(), size_t(threads * perThread));
}

// Trimming at start-up.

struct TrimCase
{
    const char *name;
    qint64 size;
    bool trimmed;
};

class LogTrim : public testing::TestWithParam<TrimCase>
{
};

// The limit is exclusive: 10,000,000 bytes stay as they are, and one byte more cuts the file to
// its last 500,000. With 100-byte lines that is exactly 5,000 whole lines, and the single filler
// byte at the front is among what is dropped.
TEST_P(LogTrim, cuts_only_files_over_the_limit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qixnoterra_log.txt"_s);
    // Filler to reach the exact size, then whole lines of 100 bytes.
    QByteArray bytes(GetParam().size % 100, 'x');
    bytes.reserve(GetParam().size);
    for (int n = 0; bytes.size() < GetParam().size; ++n)
        bytes += QByteArray::number(n).leftJustified(99, '.') + '\n';
    writeFile(path, bytes);
    ASSERT_EQ(QFileInfo(path).size(), GetParam().size);

    LoggerFile file(path);
    const QByteArray after = readAll(path);
    if (!GetParam().trimmed) {
        EXPECT_EQ(after.size(), bytes.size());
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text.
        EXPECT_TRUE(after == bytes);
        return;
    }
    ASSERT_EQ(after.size(), 500'000);
    EXPECT_TRUE(after == bytes.right(500'000));

    // The next entry still starts on a line of its own after the kept text.
    file.log(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), u"INFO"_s, u"app"_s, u"next"_s);
    EXPECT_TRUE(readAll(path).endsWith(".\n2024-01-02 03:04:05 INFO [app] next\n"));
}

INSTANTIATE_TEST_SUITE_P(Logger, LogTrim,
                         testing::Values(TrimCase{"at_the_limit", 10'000'000, false},
                                         TrimCase{"one_byte_over", 10'000'001, true},
                                         TrimCase{"small", 1'000, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LogTrimCharacters, counts_characters_not_bytes_and_keeps_surrogate_pairs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    // "é" is two bytes, the emoji four bytes and two UTF-16 units.
    const QString text = u"aaaaaaaaaaaaaaaaaaaa\n\u00e9\u00e9\U0001F600b\n"_s;
    writeFile(path, text.toUtf8());

    // The file has 31 bytes, over the limit of 10, and the last 4 characters are kept: é, the
    // emoji, b and the line break. Counting UTF-16 units instead would use two for the emoji and
    // lose the é.
    LoggerFile file(path, 10, 4);
    EXPECT_EQ(QString::fromUtf8(readAll(path)), u"\u00e9\U0001F600b\n"_s);
}

TEST(LogTrimCharacters, missing_file_and_shorter_text_are_left_alone)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"absent.txt"_s);
    // Even with a limit of 0, constructing the object must not create the file.
    LoggerFile absent(missing, 0, 10);
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = dir.filePath(u"log.txt"_s);
    writeFile(path, "\xC3\xA9\xC3\xA9\xC3\xA9"); // 6 bytes, 3 characters
    // Six bytes exceed the limit of 5, so trimming is considered, but the text has only 3
    // characters and 4 may be kept. Nothing is removed.
    LoggerFile file(path, 5, 4);
    EXPECT_EQ(readAll(path), QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9"));

    LoggerFile none(QString(), 0, 0);
    EXPECT_FALSE(none.log(QDateTime::currentDateTime(), u"INFO"_s, u"a"_s, u"b"_s));
}

TEST_F(LoggerTest, qt_messages_reach_the_log_with_their_category)
{
    // One removal is enough after two installations, as the message sent after it does not arrive.
    Logger::installQtMessageHandler();
    Logger::installQtMessageHandler(); // a second call changes nothing
    Logger::setLevel(LogLevel::Info);
    qDebug("dropped by the threshold");
    qWarning("plain warning");
    qCritical("bad thing");
    const QLoggingCategory category("qix.media");
    qCWarning(category) << "from a category";
    Logger::removeQtMessageHandler();
    qWarning("after removal");

    // The debug message fell below INFO, which leaves three entries. Messages without a category
    // of their own are filed under "qt", and a critical message becomes ERROR.
    ASSERT_EQ(window.entries.size(), 3u);
    EXPECT_EQ(window.entries[0].level, u"WARN"_s);
    EXPECT_EQ(window.entries[0].category, u"qt"_s);
    EXPECT_EQ(window.entries[0].message, u"plain warning"_s);
    EXPECT_EQ(window.entries[1].level, u"ERROR"_s);
    EXPECT_EQ(window.entries[2].category, u"qix.media"_s);
    EXPECT_EQ(window.entries[2].message, u"from a category"_s);
}

namespace {

// A status window that reports its own trouble through the log.
class ChattyWindow : public LogWindow
{
public:
    // Logging from inside a destination would call this method again without end if Logger passed
    // nested entries on to the window.
    void log(const QDateTime &, const QString &, const QString &category,
             const QString &message) override
    {
        ++calls;
        Logger::warning(u"status"_s, u"could not show: "_s + category + u" "_s + message);
    }
    int calls = 0;
};

} // namespace

TEST_F(LoggerTest, entry_logged_by_a_destination_goes_to_the_file_only)
{
    ChattyWindow chatty;
    Logger::setLogWindow(&chatty);
    Logger::error(u"app"_s, u"first"_s);
    EXPECT_EQ(chatty.calls, 1);
    const QStringList lines = fileLines(logPath);
    // The file has the original entry first and the nested one after it, while the window was
    // called just once. The block on nested entries ends with the outer call, as the second error
    // shows.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(u"ERROR [app] first"_s));
    EXPECT_TRUE(lines[1].endsWith(u"WARN [status] could not show: app first"_s));
    // The next entry reaches the window again.
    Logger::error(u"app"_s, u"second"_s);
    EXPECT_EQ(chatty.calls, 2);
}

TEST(LogTrimCharacters, a_cut_inside_a_multibyte_character_keeps_whole_characters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    // Twenty two-byte characters make 40 bytes, and the three kept ones take 6. A cut at the wrong
    // byte would show as a replacement character or a wrong count.
    writeFile(path, QString(20, u'\u00e9').toUtf8());
    LoggerFile accents(path, 10, 3);
    EXPECT_EQ(QString::fromUtf8(readAll(path)), QString(3, u'\u00e9'));

    QString emoji;
    for (int i = 0; i < 10; ++i)
        emoji += u"\U0001F600"_s;
    // Ten emoji are also 40 bytes but 20 UTF-16 units. Keeping 2 characters means 4 units, so both
    // surrogate pairs stay complete.
    writeFile(path, emoji.toUtf8());
    LoggerFile faces(path, 10, 2);
    EXPECT_EQ(QString::fromUtf8(readAll(path)), u"\U0001F600\U0001F600"_s);

    writeFile(path, "0123456789abcdef");
    // Keeping 0 characters is allowed and empties a file that is over the limit.
    LoggerFile nothingKept(path, 10, 0);
    EXPECT_EQ(readAll(path), QByteArray());
}
