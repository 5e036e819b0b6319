// The recent-files list and its file "recents.bin", byte for byte.
#include "support/printers.h"
#include "ui/menumodel.h"
#include "ui/menurouter.h"
#include "ui/recentfilemanager.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Puts the three kinds of call into one list, each with its own prefix, so a single comparison
// checks both which calls came and in what order.
class Target : public RecentFileTarget
{
public:
    void openLibraryFiles() override { calls << u"library"_s; }
    void openRecentFile(const QString &file) override { calls << u"open "_s + file; }
    void openRecentFileError(const QString &caption) override { calls << u"error "_s + caption; }
    QStringList calls;
};

// Builds the four little-endian bytes of a number, so u32(2) is 02 00 00 00. The explicit length 4
// matters: without it the array would end at the first zero byte.
QByteArray u32(quint32 value)
{
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    return QByteArray(raw, 4);
}

// A stored list: (caption, save info, path) per entry, paths optional as a whole.
QByteArray storedList(const QList<std::tuple<QByteArray, QByteArray, QByteArray>> &entries,
                      bool withPaths = true)
{
    // The layout is a count, then one record per entry, then all the paths. The list {"one", "",
    // ""} without paths takes 4 + 1 + 3 + 4 = 12 bytes.
    QByteArray out = u32(quint32(entries.size()));
    // The caption length is a single byte, so a caption given here must not exceed 255 bytes,
    // while info and path have four-byte lengths.
    for (const auto &[caption, info, path] : entries)
        out += char(caption.size()) + caption + u32(quint32(info.size())) + info;
    // Paths follow as a block of their own, in the order of the records, which is why a list can
    // end before them and still be complete.
    if (withPaths) {
        for (const auto &[caption, info, path] : entries)
            out += u32(quint32(path.size())) + path;
    }
    return out;
}

class RecentFiles : public testing::Test
{
protected:
    // Names the file and installs the menu behaviour but loads nothing; a test that wants stored
    // entries calls store() and then load() itself.
    RecentFiles()
    {
        manager.setFile(dir.filePath(u"recents.bin"_s));
        manager.installBehaviour(router);
    }
    QString makeFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }
    // Replaces the whole list file. The QFile closes when it leaves scope, so the bytes are
    // written out before the manager reads them.
    void store(const QByteArray &bytes)
    {
        QFile f(dir.filePath(u"recents.bin"_s));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Gives an empty array for a file that can't be opened as well as for an empty one. A saved
    // empty list differs from both, as it has four bytes.
    QByteArray stored(const QString &name = u"recents.bin"_s)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists the whole submenu from the top, so the newest file is at index 0 and the three fixed
    // entries come last. Tests that care only about files take the front part.
    QStringList captions()
    {
        QStringList out;
        const MenuItem *menu = model.item(u"FileOpenRecent"_s);
        for (int i = 0; i < menu->childCount(); ++i)
            out << menu->child(i)->caption();
        return out;
    }

    // The manager works on the model and the target, so it is declared after them and destroyed
    // before them.
    QTemporaryDir dir;
    MenuModel model;
    MenuRouter router;
    Target target;
    RecentFileManager manager{model, target};
};

TEST_F(RecentFiles, an_empty_list_shows_the_fixed_entries_and_saves_four_zero_bytes)
{
    EXPECT_EQ(captions(), (QStringList{u"-"_s, u"Show All Recently Opened Documents..."_s,
                                       u"Clear Menu"_s}));
    EXPECT_EQ(model.item(u"Untitled0"_s), nullptr) << "the placeholder is gone";
    EXPECT_EQ(manager.countItems(), 0);
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(stored(), QByteArray(4, '\0'));
    // The enabled states are looked at only after a router pass. The "-" entry is then disabled,
    // while both commands are enabled even with no files listed.
    router.runPass(model, {});
    const MenuItem *menu = model.item(u"FileOpenRecent"_s);
    EXPECT_FALSE(menu->child(0)->isEnabled());
    EXPECT_TRUE(menu->child(1)->isEnabled());
    EXPECT_TRUE(menu->child(2)->isEnabled());
}

TEST_F(RecentFiles, recording_puts_a_file_on_top_once_and_writes_the_list)
{
    const QString a = makeFile(u"a.qixntr"_s);
    const QString b = makeFile(u"b.qixntr"_s);
    manager.addFile(a);
    manager.addFile(b);
    // Adding a file that is already listed moves it up instead of listing it twice: a, b, a ends
    // as a, b with a count of 2.
    manager.addFile(a);
    EXPECT_EQ(captions().mid(0, 2), (QStringList{u"a.qixntr"_s, u"b.qixntr"_s}));
    EXPECT_EQ(manager.countItems(), 2);
    const QByteArray aPath = a.toUtf8();
    const QByteArray bPath = b.toUtf8();
    // There is no save() before this, so addFile() itself must have written the list. A recorded
    // file has its UTF-8 path both as save info and as path.
    EXPECT_EQ(stored(), storedList({{"a.qixntr", aPath, aPath}, {"b.qixntr", bPath, bPath}}));
    EXPECT_FALSE(manager.isUniqueFile(a));
    EXPECT_TRUE(manager.isUniqueFile(a.toUpper())) << "Linux paths: letter case counts";
}

TEST_F(RecentFiles, twelve_stored_entries_load_as_the_newest_ten_with_their_paths)
{
    QList<std::tuple<QByteArray, QByteArray, QByteArray>> entries;
    for (int i = 0; i < 12; ++i)
        entries.append({"doc" + QByteArray::number(i), "", "/nowhere/doc" + QByteArray::number(i)});
    store(storedList(entries));
    manager.load();
    EXPECT_EQ(manager.countItems(), 10) << "loading trims to the maximum";
    // With ten of twelve kept, index 9 is the last file: doc0 to doc9 stay and doc10 and doc11 go.
    EXPECT_EQ(captions().at(9), u"doc9"_s);
    // Having more entries than the maximum is not damage, so no copy is put aside.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"recents.bin.damaged"_s)));
    manager.addFile(makeFile(u"new.qixntr"_s));
    EXPECT_EQ(manager.countItems(), 10);
    EXPECT_EQ(captions().first(), u"new.qixntr"_s);
    // The new file takes index 0 and pushes doc9 out, which leaves doc8 at index 9.
    EXPECT_EQ(captions().at(9), u"doc8"_s);
    // The kept entries keep their recorded paths: the ones after them were stepped over.
    const QByteArray written = stored();
    EXPECT_TRUE(written.contains("/nowhere/doc8"));
    EXPECT_FALSE(written.contains("/nowhere/doc9"));
}

TEST_F(RecentFiles, a_hundred_thousand_stored_entries_make_no_more_than_the_maximum)
{
    QList<std::tuple<QByteArray, QByteArray, QByteArray>> entries;
    entries.reserve(100'000);
    for (int i = 0; i < 100'000; ++i)
        entries.append({"doc" + QByteArray::number(i), "/x/" + QByteArray::number(i),
                        "/p/" + QByteArray::number(i)});
    store(storedList(entries));
    manager.load();
    EXPECT_EQ(manager.countItems(), 10);
    EXPECT_EQ(model.item(u"FileOpenRecent"_s)->childCount(), 13) << "ten and the fixed three";
    EXPECT_EQ(captions().at(0), u"doc0"_s);
    ASSERT_TRUE(manager.save());
    // Ten such entries need 4 + 10 * 13 + 10 * 8 = 214 bytes, so the bound fails if the other
    // entries are written back.
    EXPECT_LT(stored().size(), 1000);
}

TEST_F(RecentFiles, a_file_ending_after_its_entry_records_has_no_recorded_paths)
{
    store(storedList({{"one", "", ""}, {"two", "", ""}}, false));
    manager.load();
    ASSERT_EQ(manager.countItems(), 2);
    EXPECT_FALSE(stored(u"recents.bin.damaged"_s).size());
    manager.addFile(makeFile(u"x.qixntr"_s), false);
    ASSERT_TRUE(manager.save());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"recents.bin.damaged"_s))) << "a valid file";
}

TEST_F(RecentFiles, unresolved_entries_are_written_back_exactly_as_read)
{
    // The byte \xff is not valid UTF-8 and would not survive a trip through QString, so this
    // passes only if the raw caption bytes are kept. The save info with its control byte has to
    // come back unread as well.
    const QByteArray original = storedList(
        {{"Caf\xc3\xa9 \xff", "opaque\x01info", "/gone/Caf\xc3\xa9.qixntr"}, {"plain", "", ""}});
    store(original);
    manager.load();
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(stored(), original);
}

TEST_F(RecentFiles, an_entry_resolves_by_its_save_info_and_reports_a_missing_file)
{
    const QString here = makeFile(u"here.qixntr"_s);
    // The first entry has no recorded path, so only its save info can lead to the file. The second
    // names a file that doesn't exist in both places.
    store(storedList({{"Here", here.toUtf8(), ""}, {"Gone", "/gone/x.qixntr", "/gone/x.qixntr"}}));
    manager.load();
    // Their actions never report the choice as handled.
    EXPECT_FALSE(router.choose(model, {}, *manager.getNthItem(1)));
    // getNthItem() counts from 1, so this is "Gone". The result is false for both choices, and
    // only the recorded calls tell success from failure.
    EXPECT_FALSE(router.choose(model, {}, *manager.getNthItem(2)));
    EXPECT_EQ(target.calls, (QStringList{u"open "_s + here, u"error Gone"_s}));
    EXPECT_EQ(RecentFileManager::kindOf(*manager.getNthItem(1)),
              RecentFileManager::EntryKind::File);
    EXPECT_EQ(captions().first(), u"Here"_s) << "the stored caption stays";
    EXPECT_FALSE(manager.isUniqueFile(u"/gone/x.qixntr"_s)) << "matched by its recorded path";
    EXPECT_TRUE(manager.isUniqueFile(u"/GONE/x.qixntr"_s));
    manager.clearFiles();
    EXPECT_EQ(manager.countItems(), 0);
    // clearFiles() writes the empty list on its own, as nothing saves in between.
    EXPECT_EQ(stored(), QByteArray(4, '\0'));
}

TEST_F(RecentFiles, captions_longer_than_255_bytes_are_cut_on_a_character_boundary)
{
    const QString name = QString(200, u'a') + QString(40, QChar(0x00e9)) + u".qixntr"_s;
    manager.addFile(makeFile(name));
    const QByteArray bytes = stored();
    // Byte 4 is the caption length, right after the four-byte count. Without quint8 a length of
    // 254 would read as -2 where char is signed.
    const int length = quint8(bytes.at(4));
    // The full name has 200 + 80 + 7 = 287 bytes. After 27 two-byte characters 254 are used, and a
    // 28th would end at 256, past the limit of 255.
    EXPECT_EQ(length, 254) << "200 one-byte and 27 two-byte characters";
    // A character cut in half would decode to a replacement character and encode to other bytes,
    // so the round trip would differ.
    EXPECT_TRUE(QString::fromUtf8(bytes.mid(5, length)).toUtf8() == bytes.mid(5, length));
}

TEST_F(RecentFiles, truncated_and_hostile_files_keep_what_was_read_and_are_kept_aside)
{
    QList<std::tuple<QByteArray, QByteArray, QByteArray>> entries;
    for (int i = 0; i < 4; ++i)
        entries.append({"e" + QByteArray::number(i), "/x/" + QByteArray::number(i),
                        "/p/" + QByteArray::number(i)});
    // Each record has 11 bytes and each path 8, so the whole is 4 + 44 + 32 = 80 bytes and the
    // records end at 48.
    const QByteArray whole = storedList(entries);
    qsizetype pathBytes = 0;
    for (const auto &entry : entries)
        pathBytes += 4 + std::get<2>(entry).size();
    // A file cut right after its entry records is a valid file.
    const qsizetype endOfEntries = whole.size() - pathBytes;
    // The fixed seed gives the same altered files on every run, so a failing case can be repeated.
    QRandomGenerator random(22);
    QList<QByteArray> cases;
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        cases << whole.left(cut);
    // Overwriting bytes keeps the length at 80, so these cases check the count and the save but
    // never reach the comparison with the damaged copy.
    for (int i = 0; i < 200; ++i) {
        QByteArray hostile = whole;
        for (int k = 0; k < 3; ++k)
            hostile[random.bounded(int(hostile.size()))] = char(random.bounded(256));
        cases << hostile;
    }
    // The first claims 0xFFFFFFFF entries and a five-byte caption but holds three bytes of it; the
    // second claims 0x7FFFFFFF bytes of save info and ends there.
    cases << (u32(0xFFFFFFFF) + char(5) + "abc") << (u32(1) + char(1) + "a" + u32(0x7FFFFFFF));
    for (const QByteArray &bytes : cases) {
        MenuModel freshModel;
        RecentFileManager fresh(freshModel, target);
        fresh.setFile(dir.filePath(u"recents.bin"_s));
        // The copy from the previous case must go first, or the comparison below could see the
        // wrong bytes.
        QFile::remove(dir.filePath(u"recents.bin.damaged"_s));
        store(bytes);
        fresh.load();
        ASSERT_LE(fresh.countItems(), 4) << bytes.toHex().toStdString();
        ASSERT_TRUE(fresh.save());
        if (bytes.size() < whole.size() && bytes.size() != endOfEntries) {
            EXPECT_EQ(stored(u"recents.bin.damaged"_s), bytes) << bytes.size();
        }
    }
}

TEST_F(RecentFiles, a_failed_write_leaves_the_old_list_whole)
{
    manager.addFile(makeFile(u"a.qixntr"_s));
    const QByteArray before = stored();
    manager.setFile(dir.filePath(u"missing-folder/recents.bin"_s));
    EXPECT_FALSE(manager.save());
    // stored() reads the first file whatever the manager now points to, so this shows that the
    // failed save did not touch it.
    EXPECT_EQ(stored(), before);
}

TEST_F(RecentFiles, a_negative_maximum_empties_the_menu_but_not_the_file)
{
    manager.addFile(makeFile(u"a.qixntr"_s));
    const QByteArray before = stored();
    manager.setMaximum(-3);
    EXPECT_EQ(manager.countItems(), 0);
    // Lowering the maximum must not save, or the trimmed menu would replace the stored list.
    EXPECT_EQ(stored(), before);
}

} // namespace
