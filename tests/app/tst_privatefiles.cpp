// What a run of the program leaves in its settings folder is for its owner alone: transcripts,
// their names and the media they come from are often confidential.
#include "programrun.h"
#include "support/printers.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace QixTest;

namespace {

/// Every entry of the folder, itself included, that others could reach: folders other than
/// 0700, plain files other than 0600, anything else with group or other bits.
QStringList openToOthers(const QString &folder)
{
    QStringList found;
    QStringList paths{folder};
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    for (const QString &path : std::as_const(paths)) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue; // gone meanwhile (a lock being replaced)
        const mode_t mode = st.st_mode & 07777;
        const bool fine = S_ISDIR(st.st_mode)   ? mode == 0700
                          : S_ISREG(st.st_mode) ? mode == 0600
                                                : (mode & 077) == 0;
        if (!fine)
            found.append(QStringLiteral("%1 %2").arg(QString::number(mode, 8), path));
    }
    return found;
}

} // namespace

TEST(PrivateFiles, a_run_of_the_program_leaves_every_folder_0700_and_every_file_0600)
{
    ProgramRun run;
    // A settings folder as on a first launch: the program makes all of it but its preferences.
    run.writeSettings();
    const QString document = run.home.filePath(QStringLiteral("talk.qixntr"));
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("app=QixNoterra\nversion=1.0\ntext=hello\n");
    }
    ASSERT_TRUE(run.start({document})) << run.logText().toStdString();
    ASSERT_TRUE(QFile::exists(run.settings + QStringLiteral("/Models")));
    ASSERT_TRUE(QFile::exists(run.settings + QStringLiteral("/recents.bin")));
    EXPECT_EQ(openToOthers(run.settings), QStringList()) << "while it runs";
    EXPECT_TRUE(run.quit());
    ASSERT_TRUE(QFile::exists(run.settings + QStringLiteral("/uistate.json")));
    EXPECT_EQ(openToOthers(run.settings), QStringList()) << "after it quit";
}
