/*
 * Keeps the list of recently opened files as the leading rows of the Open Recent submenu and
 * stores it in a small binary file. The menu rows are the list itself: each carries a map in its
 * tag with its kind and paths, and three fixed rows always follow the files. Loading adds rows
 * that are not yet resolved; opening one turns it into a file row if its path still leads to a
 * file. Saving writes the rows back in menu order, reusing the bytes that were read where they
 * still apply. Load, add, clear and save do nothing when the bar has no such submenu.
 */
#include "ui/recentfilemanager.h"

#include "base/logger.h"
#include "base/privatefiles.h"
#include "base/util/boundedfile.h"
#include "base/util/filewrites.h"
#include "ui/menumodel.h"
#include "ui/menurouter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariantMap>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Qix {

RecentFileTarget::~RecentFileTarget() = default;

namespace {

// Keys of the map in each entry's tag. The file key holds a known path, the info key the raw bytes
// of an unresolved entry, and the path key the path recorded for it in the second part of the
// stored file.
const QString KindKey = u"kind"_s;
const QString FileKey = u"file"_s;
const QString InfoKey = u"info"_s;
const QString PathKey = u"path"_s;
// The bytes as read, so that an entry never asked for its file is written back unchanged.
const QString StoredCaptionKey = u"storedCaption"_s;
const QString StoredPathKey = u"storedPath"_s;

// A stored list is tiny; anything far larger is not one of ours.
constexpr qint64 MaximumFileSize = 16 * 1024 * 1024;

QVariantMap data(const MenuItem &entry)
{
    return entry.tag().toMap();
}

// The tag hands out a copy of the map, so the changed copy must be set back. Maps taken earlier
// with data() do not see the change.
void setData(MenuItem &entry, const QString &key, const QVariant &value)
{
    QVariantMap map = entry.tag().toMap();
    map.insert(key, value);
    entry.setTag(map);
}

// Reads little-endian fields and never past the end.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}
    bool u32(quint32 &value)
    {
        if (left() < 4)
            return false;
        value = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool u8(quint8 &value)
    {
        if (left() < 1)
            return false;
        value = quint8(m_bytes.at(m_pos++));
        return true;
    }
    bool bytes(qint64 count, QByteArray &value)
    {
        // Comparing with what is left, in 64 bits, keeps a huge stored length such as 4294967295
        // from wrapping round. A failed read leaves the position where it was.
        if (count > left())
            return false;
        value = m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }
    bool skip(qint64 count)
    {
        if (count > left())
            return false;
        m_pos += count;
        return true;
    }
    qint64 left() const { return m_bytes.size() - m_pos; }

private:
    // A reference, not a copy: the byte array must outlive the reader.
    const QByteArray &m_bytes;
    qint64 m_pos = 0;
};

void appendU32(QByteArray &out, quint32 value)
{
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    out.append(raw, 4);
}

// Gives one spelling for paths that differ only in form: in the folder /home/u, "a/../b.txt"
// becomes "/home/u/b.txt". Symbolic links are not followed.
QString cleanAbsolute(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

RecentFileManager::RecentFileManager(MenuModel &model, RecentFileTarget &target)
    : m_model(model)
    , m_target(target)
{
    MenuItem *recent = menu();
    if (!recent) {
        Logger::warning(u"ui"_s, u"The menu bar has no Open Recent"_s);
        return;
    }
    // Whatever the bar was built with goes first. The three rows added next must stay last and
    // stay three, since counting, trimming, clearing and loading all rely on that number.
    m_model.removeChildren(*recent);
    insertEntry(recent->childCount(), EntryKind::Separator, u"-"_s);
    insertEntry(recent->childCount(), EntryKind::Library, u"Show All Recently Opened Documents..."_s);
    insertEntry(recent->childCount(), EntryKind::Clear, u"Clear Menu"_s);
}

MenuItem *RecentFileManager::menu() const
{
    return m_model.item(u"FileOpenRecent"_s);
}

// The submenu must exist: its pointer is used here without a test, so callers check menu() first.
// The entries have no name and are told apart by the kind in their tag.
MenuItem *RecentFileManager::insertEntry(int position, EntryKind kind, const QString &caption)
{
    MenuItem *entry = m_model.insert(*menu(), position, MenuItemKind::RecentFile, QString());
    entry->setCaption(caption);
    setData(*entry, KindKey, int(kind));
    return entry;
}

RecentFileManager::EntryKind RecentFileManager::kindOf(const MenuItem &entry)
{
    return EntryKind(data(entry).value(KindKey, 0).toInt());
}

void RecentFileManager::installBehaviour(MenuRouter &router)
{
    MenuRouter::KindBehaviour behaviour;
    behaviour.enable = [](MenuItem &entry) {
        entry.setEnabled(kindOf(entry) != EntryKind::Separator);
    };
    // The router keeps this function with a pointer to the manager, so the manager must outlive
    // every delivery through that router.
    behaviour.run = [this](MenuItem &entry) {
        switch (kindOf(entry)) {
        case EntryKind::File:
        case EntryKind::Unresolved:
            openItem(entry);
            break;
        case EntryKind::Clear:
            clearFiles();
            break;
        case EntryKind::Library:
            openLibrary();
            break;
        case EntryKind::None:
        case EntryKind::Separator:
            break;
        }
        return false;
    };
    router.setBehaviour(MenuItemKind::RecentFile, behaviour);
}

qsizetype RecentFileManager::countItems() const
{
    const MenuItem *recent = menu();
    // Leaves out the three fixed rows: a submenu of eight rows holds five files.
    return recent ? qMax(0, recent->childCount() - 3) : 0;
}

// Counts from 1, while the submenu's children count from 0. Anything outside 1 to countItems()
// gives null.
MenuItem *RecentFileManager::getNthItem(qsizetype n) const
{
    if (n < 1 || n > countItems())
        return nullptr;
    return menu()->child(int(n - 1));
}

void RecentFileManager::setMaximum(qint64 n)
{
    // A negative maximum counts as 0, which empties the list. The stored file keeps its entries
    // until the next save.
    m_maxItems = qMax<qint64>(n, 0);
    trim();
}

void RecentFileManager::trim()
{
    MenuItem *recent = menu();
    // The oldest file sits just above the three fixed rows. With eight rows that is child 4, the
    // fifth file.
    while (recent && m_maxItems < countItems())
        m_model.remove(recent->child(recent->childCount() - 4));
}

// Resolves an entry only when it is asked for its file, so loading never touches the listed files.
// A successful lookup changes the entry's kind for good; a failed one leaves it unresolved, to be
// tried again next time.
std::optional<QString> RecentFileManager::fileOf(MenuItem &entry) const
{
    const QVariantMap map = data(entry);
    if (kindOf(entry) == EntryKind::Unresolved) {
        // The save info is the file's absolute path in UTF-8; anything else leads nowhere.
        const QString path = QString::fromUtf8(map.value(InfoKey).toByteArray());
        if (QDir::isAbsolutePath(path) && QFileInfo(path).isFile()) {
            setData(entry, FileKey, path);
            setData(entry, KindKey, int(EntryKind::File));
        }
    }
    if (kindOf(entry) != EntryKind::File)
        return std::nullopt;
    // Read afresh, because the map taken at the top does not hold a file key set just now.
    return data(entry).value(FileKey).toString();
}

bool RecentFileManager::matches(const MenuItem &entry, const QString &file) const
{
    const QVariantMap map = data(entry);
    // Linux paths: letter case counts for recorded files and recorded paths alike.
    if (kindOf(entry) == EntryKind::File)
        return cleanAbsolute(map.value(FileKey).toString()) == cleanAbsolute(file);
    const QString path = map.value(PathKey).toString();
    // An unresolved entry without a recorded path matches nothing, so it is never taken for a
    // duplicate.
    return !path.isEmpty() && path == file;
}

void RecentFileManager::removeFile(const QString &file)
{
    MenuItem *recent = menu();
    // Runs from the end so that a removal does not shift the rows still to be visited.
    for (qsizetype n = countItems() - 1; recent && n >= 0; --n) {
        if (matches(*recent->child(int(n)), file))
            m_model.remove(recent->child(int(n)));
    }
}

bool RecentFileManager::isUniqueFile(const QString &file) const
{
    for (qsizetype n = 1; n <= countItems(); ++n) {
        if (matches(*getNthItem(n), file))
            return false;
    }
    return true;
}

void RecentFileManager::addFile(const QString &file, bool save)
{
    if (!menu())
        return;
    // Removing the old row before inserting at the top moves a reopened file up instead of listing
    // it twice. Trimming comes last, so the new row pushes out the oldest one.
    removeFile(file);
    const QString absolute = cleanAbsolute(file);
    MenuItem *entry = insertEntry(0, EntryKind::File, QFileInfo(absolute).fileName());
    setData(*entry, FileKey, absolute);
    trim();
    if (save)
        this->save();
}

void RecentFileManager::clearFiles()
{
    MenuItem *recent = menu();
    // Stops at the three fixed rows. Clear Menu is one of them, so the item whose action is
    // running here is not deleted.
    while (recent && recent->childCount() > 3)
        m_model.remove(recent->child(0));
    save();
}

void RecentFileManager::openItem(MenuItem &entry)
{
    if (const std::optional<QString> file = fileOf(entry))
        m_target.openRecentFile(*file);
    else
        m_target.openRecentFileError(entry.caption());
}

// The file stores a caption's length in one byte, so at most 255 bytes fit. The cut falls between
// characters: one ASCII letter followed by 85 three-byte characters makes 256 bytes, byte 255 lies
// inside the last character, and the result is 253 bytes.
QByteArray RecentFileManager::storedCaption(const QString &caption)
{
    QByteArray bytes = caption.toUtf8();
    if (bytes.size() <= 255)
        return bytes;
    qsizetype end = 255;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (quint8(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

// Reads a count, then for each entry a caption with a one-byte length and an info block with a
// four-byte length, then the recorded paths in the same order. Damage part way through keeps the
// entries made so far and sets the flag that makes save() copy the file aside.
void RecentFileManager::load()
{
    if (!m_file || !QFile::exists(*m_file) || !menu())
        return;
    const Result<QByteArray> read = BoundedFile::read(*m_file, MaximumFileSize);
    if (!read) {
        Logger::warning(u"ui"_s, u"Could not read the recent files: "_s + read.error().detail);
        m_damaged = read.error().code == ErrorCode::InvalidInput;
        return;
    }
    const QByteArray &bytes = read.value();
    Reader in(bytes);
    quint32 count = 0;
    if (!in.u32(count)) {
        m_damaged = true;
        return;
    }
    QList<MenuItem *> loaded;
    for (quint32 i = 0; i < count; ++i) {
        quint8 captionLength = 0;
        QByteArray caption;
        quint32 infoLength = 0;
        QByteArray info;
        // Entries past the list's maximum are stepped over, never made: a file of a hundred
        // thousand would otherwise all land in the menu.
        const bool kept = qint64(i) < m_maxItems;
        if (!in.u8(captionLength)
            || !(kept ? in.bytes(captionLength, caption) : in.skip(captionLength))
            || !in.u32(infoLength) || !(kept ? in.bytes(infoLength, info) : in.skip(infoLength))) {
            m_damaged = true;
            return;
        }
        if (!kept)
            continue;
        // Inserting just above the three fixed rows keeps the order of the file and puts the
        // loaded entries below files already listed.
        MenuItem *entry = insertEntry(menu()->childCount() - 3, EntryKind::Unresolved,
                                      QString::fromUtf8(caption));
        setData(*entry, InfoKey, info);
        setData(*entry, StoredCaptionKey, caption);
        loaded.append(entry);
    }
    // A file may end right after its entry records: then no entry has a recorded path.
    if (in.left() > 0) {
        // Only the first entries of the file were kept, so the first path records belong to them
        // in order, and the records after those need no reading.
        for (MenuItem *entry : loaded) {
            quint32 pathLength = 0;
            QByteArray path;
            if (!in.u32(pathLength) || !in.bytes(pathLength, path)) {
                m_damaged = true;
                break;
            }
            if (pathLength > 0) {
                setData(*entry, PathKey, QString::fromUtf8(path));
                setData(*entry, StoredPathKey, path);
            }
        }
    }
    // Entries that were in the menu before count towards the maximum too.
    trim();
}

Result<void> RecentFileManager::save()
{
    // Having nowhere to save to counts as success.
    if (!m_file || !menu())
        return {};
    if (m_damaged && QFile::exists(*m_file)) {
        const QString aside = *m_file + u".damaged"_s;
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(aside);
        if (!QFile::copy(*m_file, aside))
            Logger::warning(u"ui"_s, u"Could not keep the damaged recent files aside"_s);
    }
    // Cleared so that a later save does not replace the copy set aside with the newly written
    // list.
    m_damaged = false;
    QByteArray out;
    const qsizetype count = countItems();
    appendU32(out, quint32(count));
    for (qsizetype n = 1; n <= count; ++n) {
        const MenuItem &entry = *getNthItem(n);
        const QVariantMap map = data(entry);
        const QByteArray stored = map.value(StoredCaptionKey).toByteArray();
        // The bytes that were read are reused only while they still decode to the caption shown.
        // They came with a one-byte length, so either choice fits the length byte written below.
        const QByteArray caption = map.contains(StoredCaptionKey)
                                           && QString::fromUtf8(stored) == entry.caption()
                                       ? stored
                                       : storedCaption(entry.caption());
        out.append(char(quint8(caption.size())));
        out.append(caption);
        QByteArray info;
        if (kindOf(entry) == EntryKind::File)
            info = map.value(FileKey).toString().toUtf8();
        else if (kindOf(entry) == EntryKind::Unresolved)
            info = map.value(InfoKey).toByteArray();
        appendU32(out, quint32(info.size()));
        out.append(info);
    }
    // The paths follow as a second block after all the entry records. A single file "/a/b.txt"
    // takes 4 bytes for the count, 6 for the caption, 12 for the info and 12 for the path, 34 in
    // all.
    for (qsizetype n = 1; n <= count; ++n) {
        const QVariantMap map = data(*getNthItem(n));
        const QString file = map.value(FileKey).toString();
        // A known file wins over the path bytes that were read. An entry with neither gets length
        // 0, which load() takes as no recorded path.
        const QByteArray path = !file.isEmpty()                  ? file.toUtf8()
                                : map.contains(StoredPathKey) ? map.value(StoredPathKey).toByteArray()
                                                              : map.value(PathKey).toString().toUtf8();
        appendU32(out, quint32(path.size()));
        out.append(path);
    }
    // QSaveFile writes to a temporary file and replaces the old list only at commit, so a failure
    // before that leaves the old list in place.
    QSaveFile file(*m_file);
    Result<void> saved = file.open(QIODevice::WriteOnly)
                             ? FileWrites::writeAll(file, out)
                             : makeError(ErrorCode::IoError, file.errorString());
    if (saved && !file.commit())
        saved = makeError(ErrorCode::IoError, file.errorString());
    if (!saved) {
        file.cancelWriting();
        Logger::warning(u"ui"_s, u"Could not save the recent files: "_s + saved.error().detail);
        return saved;
    }
    PrivateFiles::followFolder(*m_file);
    return {};
}

} // namespace Qix
