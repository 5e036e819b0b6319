// cmake --install lays out a program that runs from its link, with the desktop entry, icons and
// document type a Linux desktop reads, and nothing of the libraries it is built from.
#include "app/app.h"
#include "app/programrun.h"
#include "media/docfiletypes.h"
#include "media/filetypesets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.output = u"did not finish"_s;
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Every file and link under the folder, relative to it, sorted.
QStringList treeOf(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

const QString kId = u"org.qixnoterra.QixNoterra"_s;
// Where this build installs, under the prefix.
const QString kProgramDir = QStringLiteral(QIX_INSTALL_DIR);
const QString kBin = QStringLiteral(QIX_INSTALL_BINDIR);
const QString kShare = QStringLiteral(QIX_INSTALL_DATADIR);
const QString kLink = kBin + u"/qixnoterra"_s;
const QString kProgram = kProgramDir + u"/QixNoterra"_s;

// The program and the files a desktop needs, as an install gives them.
const QStringList &installedFiles()
{
    static const QStringList files = [] {
        QStringList list{
            kLink,
            kProgram,
            kProgramDir + u"/html/library.html"_s,
            kProgramDir + u"/html/models.html"_s,
            kProgramDir + u"/html/whisper.html"_s,
            kProgramDir + u"/libQixExtras.so"_s,
            kProgramDir + u"/service.json"_s,
            kProgramDir + u"/whisper-cli/qixwhisper"_s,
            QStringLiteral(QIX_UDEV_RULES_DIR) + u"/70-qixnoterra-pedals.rules"_s,
            kShare + u"/applications/"_s + kId + u".desktop"_s,
            kShare + u"/icons/hicolor/256x256/apps/"_s + kId + u".png"_s,
            kShare + u"/icons/hicolor/scalable/apps/"_s + kId + u".svg"_s,
            kShare + u"/icons/hicolor/scalable/mimetypes/application-x-qixnoterra.svg"_s,
            kShare + u"/mime/packages/"_s + kId + u".xml"_s,
        };
        list.sort();
        return list;
    }();
    return files;
}

// The link as written: relative, so that the installed tree may move.
QString linkText(const QString &link)
{
    std::error_code error;
    return QString::fromStdString(
        std::filesystem::read_symlink(link.toStdString(), error).string());
}

// The keys of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString &file)
{
    QHash<QString, QString> keys;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]"_s;
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

// One install of this build per test program, into a folder of its own; its share/ is where
// this process looks for document types, so the first look already sees the installed one.
class Installed : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_prefix = s_dir->filePath(u"prefix"_s);
        s_install = run(QStringLiteral(QIX_CMAKE_COMMAND),
                        {u"--install"_s, QStringLiteral(QIX_BUILD_DIR), u"--prefix"_s, s_prefix});
        // In front of the system's folders, as a user's own install stands; the user's own
        // folder is left out, so an earlier install there cannot stand in for this one.
        const QByteArray system = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(installed(kShare)) + ':'
                                     + (system.isEmpty() ? "/usr/local/share:/usr/share" : system));
        qputenv("XDG_DATA_HOME", QFile::encodeName(s_dir->filePath(u"no-user-data"_s)));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString(); }

    static QString installed(const QString &relative) { return s_prefix + u'/' + relative; }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_prefix;
    static inline ToolRun s_install;
};

TEST_F(Installed, lays_out_the_program_folder_its_link_and_the_desktop_files)
{
    QStringList tree = treeOf(s_prefix);
    // What the refresh of a live system adds: the document types' cache and the entries'.
    const QStringList refreshed
        = tree.filter(QRegularExpression(u"^"_s + kShare + u"/mime/(?!packages/)|^"_s + kShare
                                         + u"/applications/mimeinfo\\.cache$"_s));
    for (const QString &file : refreshed)
        tree.removeOne(file);
    EXPECT_EQ(tree, installedFiles()) << "nothing under include/ or lib/cmake/, no tests";
    if (!QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty()) {
        EXPECT_TRUE(refreshed.contains(kShare + u"/mime/mime.cache"_s)) << "no refresh ran";
    }

    // Qt finds the program's folder through the link (it reads /proc/self/exe).
    const QString link = installed(kLink);
    EXPECT_EQ(linkText(link), QDir(installed(kBin)).relativeFilePath(installed(kProgram)));
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    EXPECT_TRUE(QFileInfo(installed(kProgramDir + u"/whisper-cli/qixwhisper"_s)).isExecutable());
}

TEST_F(Installed, desktop_entry_and_document_type_are_valid_and_name_each_other)
{
    const QString entry = installed(u"share/applications/"_s + kId + u".desktop"_s);
    const QString types = installed(u"share/mime/packages/"_s + kId + u".xml"_s);
    const ToolRun validated = run(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validated.exitCode, 0) << "desktop-file-validate (desktop-file-utils, installed by "
                                        "scripts/setup.sh): "
                                     << validated.output.toStdString();
    EXPECT_TRUE(validated.output.isEmpty()) << validated.output.toStdString();
    const ToolRun xml = run(u"xmllint"_s, {u"--noout"_s, types});
    EXPECT_EQ(xml.exitCode, 0) << xml.output.toStdString();

    const QHash<QString, QString> keys = desktopEntry(entry);
    EXPECT_EQ(keys.value(u"Name"_s), u"QixNoterra"_s);
    // The command is the installed link, the icon the installed picture, the type the package's.
    EXPECT_EQ(keys.value(u"Exec"_s), QFileInfo(kLink).fileName() + u" %F"_s);
    EXPECT_TRUE(QFileInfo::exists(installed(kShare + u"/icons/hicolor/scalable/apps/"_s
                                            + keys.value(u"Icon"_s) + u".svg"_s)));
    EXPECT_EQ(keys.value(u"MimeType"_s), u"application/x-qixnoterra;"_s);
    EXPECT_EQ(keys.value(u"Terminal"_s), u"false"_s);
}

TEST_F(Installed, documents_are_known_by_the_installed_type)
{
    Qix::initFileTypes();
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForName(u"application/x-qixnoterra"_s);
    ASSERT_TRUE(type.isValid()) << "the installed type is not read";
    EXPECT_EQ(type.comment(), Qix::DocFileTypes::Noterra2Transcript()->Name);
    EXPECT_TRUE(type.inherits(u"text/plain"_s));
    EXPECT_EQ(types.mimeTypeForName(u"text/noterra"_s), type) << "the older name is an alias";

    // Real documents with short names: the type alone makes them documents.
    QTemporaryDir folder;
    for (const QString &name : {u"talk.qixntr"_s, u"talk.ntr"_s, u"TALK.QIXNTR"_s}) {
        const QString file = folder.filePath(name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("app=QixNoterra\ntext=[00:00:01.00] Hello\n");
        out.close();
        EXPECT_EQ(types.mimeTypeForFile(file).name(), type.name()) << name.toStdString();
        EXPECT_TRUE(Qix::App::isDocumentFile(file)) << name.toStdString();
    }
    const QString notes = folder.filePath(u"talk.txt"_s);
    QFile(notes).open(QIODevice::WriteOnly);
    EXPECT_FALSE(Qix::App::isDocumentFile(notes));
}

TEST_F(Installed, the_link_starts_the_program_with_its_plug_in_and_a_stop_ends_it_cleanly)
{
    QixTest::ProgramRun program;
    program.program = installed(kLink);
    program.writeUsedSettings();
    ASSERT_TRUE(program.start()) << program.logText().toStdString();
    EXPECT_TRUE(program.quit()) << "SIGTERM";
    const QString log = program.logText();
    EXPECT_FALSE(log.contains(u"text-area plug-in"_s)) << log.toStdString();
}

// A package's build installs under DESTDIR and leaves the caches to the package's triggers.
TEST(InstalledPackage, a_staged_install_keeps_its_paths_and_refreshes_nothing)
{
    QTemporaryDir stage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, stage.path());
    const ToolRun install
        = run(QStringLiteral(QIX_CMAKE_COMMAND),
              {u"--install"_s, QStringLiteral(QIX_BUILD_DIR), u"--prefix"_s, u"/usr"_s}, env);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    QStringList expected;
    for (const QString &file : installedFiles())
        expected << u"usr/"_s + file;
    EXPECT_EQ(treeOf(stage.path()), expected);
    const QString link = stage.filePath(u"usr/"_s + kLink);
    EXPECT_EQ(linkText(link), QDir(stage.filePath(u"usr/"_s + kBin))
                                  .relativeFilePath(stage.filePath(u"usr/"_s + kProgram)));
}

} // namespace
