/*
 * Checks the dialog that explains why the library could not be loaded, from the wording for each
 * reason to the buttons and keys. The text tests pass reasons to displayReason and compare the
 * header and message labels. The behaviour tests point the application data folder at a temporary
 * directory, since the reveal button depends on whether Library.db exists there, and hand the
 * dialog an opener that records URLs. The file has to be made before the dialog is shown for that
 * button to appear.
 */
#include "base/applocations.h"
#include "library/gui/libraryloaderrordialog.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Middle paragraph shared by the five tabled reasons. The Damaged text goes without it, because
// there a new, empty library has been started.
const QString InMemory
    = u"For the time being, library data is being stored in memory and will be lost once the app quits."_s;

struct ReasonCase
{
    // Becomes the suffix of the test name, so it must be unique and hold just letters, digits and
    // underscores, as GoogleTest requires.
    const char *name;
    // Kept as a number and cast to LibraryLoadReason in the test, which pins the enumerator
    // values: 2 must go on meaning the outdated schema and 3 the newer one.
    qint64 reason;
    QString header;
    QString first;
    QString last;
};

class LibraryLoadErrorTexts : public testing::TestWithParam<ReasonCase>
{
};

TEST_P(LibraryLoadErrorTexts, show_the_reason_in_three_paragraphs)
{
    const ReasonCase &c = GetParam();
    LibraryLoadErrorDialog dialog;
    dialog.displayReason(LibraryLoadReason(c.reason));
    EXPECT_EQ(dialog.headerLabel()->text(), c.header);
    EXPECT_EQ(dialog.messageLabel()->text(), c.first + u"\n\n"_s + InMemory + u"\n\n"_s + c.last);
}

const QString NotLibraryFirst
    = u"The library data file (Library.db) does not appear to be a valid QixNoterra library. I cannot read this file."_s;
const QString NotLibraryLast
    = u"To resolve this issue, remove the current Library.db file from your settings folder and restart QixNoterra."_s;

INSTANTIATE_TEST_SUITE_P(
    Library, LibraryLoadErrorTexts,
    testing::Values(
        ReasonCase{"open_failed", 0,
                   u"Library.db does not appear to be a QixNoterra Library file"_s, NotLibraryFirst,
                   NotLibraryLast},
        ReasonCase{"not_a_library", 1,
                   u"Library.db does not appear to be a QixNoterra Library file"_s, NotLibraryFirst,
                   NotLibraryLast},
        ReasonCase{
            "older", 2, u"Library.db is using an outdated schema"_s,
            u"The library data file (Library.db) appears to have been created by a older version of QixNoterra. I cannot safely read or modify this file."_s,
            u"To resolve this issue, consider using the older version of QixNoterra if possible. If that's not an option, remove the current Library.db file from your settings folder and restart QixNoterra."_s},
        ReasonCase{
            "newer", 3, u"Library.db is using a newer schema"_s,
            u"The library data file (Library.db) appears to have been created by a newer version of QixNoterra. I cannot safely read or modify this file."_s,
            u"To resolve this issue, use the newer version of QixNoterra if possible. If not, remove the current Library.db file from your settings folder and restart QixNoterra."_s},
        ReasonCase{
            "cannot_create", 4, u"Library.db cannot be created"_s,
            u"The library data file (Library.db) does not exist, but I can't create a new one. It's possible the permissions on your QixNoterra settings folder are read-only."_s,
            u"To resolve this issue, make sure the permissions on your QixNoterra settings folder are read/write."_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LibraryLoadErrorTexts, a_damaged_library_names_where_it_went_and_a_failed_creation_its_cause)
{
    LibraryLoadErrorDialog dialog;
    dialog.displayReason(LibraryLoadReason::Damaged, u"Library.db.damaged"_s);
    EXPECT_EQ(dialog.headerLabel()->text(), u"Library.db was damaged"_s);
    EXPECT_EQ(dialog.messageLabel()->text(),
              u"The library data file (Library.db) was damaged, so I moved it aside as "
              u"Library.db.damaged and started a new, empty library. Your documents and media "
              u"files are not affected.\n\nThe moved file stays in your settings folder; remove "
              u"it once you no longer need it."_s)
        << "nothing is kept in memory only";

    // A second call on the same dialog must replace the earlier text. The detail gets a paragraph
    // of its own before the in-memory notice, with a full stop added after it.
    dialog.displayReason(LibraryLoadReason::CannotCreate, u"No space left on device"_s);
    EXPECT_TRUE(dialog.messageLabel()->text().contains(
        u"read-only.\n\nThe system says: No space left on device.\n\n"_s + InMemory))
        << dialog.messageLabel()->text().toStdString();
}

class LibraryLoadErrorDialogTest : public testing::Test
{
protected:
    // dir is a member, so it exists before this body runs, and the destructor resets the roots
    // before dir deletes the folder.
    LibraryLoadErrorDialogTest() { AppLocations::setApplicationDataFolder(dir.path()); }
    ~LibraryLoadErrorDialogTest() override { AppLocations::resetRoots(); }

    QString libraryFile() const { return dir.filePath(u"QixNoterra/Library.db"_s); }
    void makeLibraryFile() const
    {
        QDir().mkpath(dir.filePath(u"QixNoterra"_s));
        QFile file(libraryFile());
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }

    QTemporaryDir dir;
    QList<QUrl> revealed;
    LibraryLoadErrorDialog::Opener opener = [this](const QUrl &url) { revealed.append(url); };
};

TEST_F(LibraryLoadErrorDialogTest, without_the_file_only_ok_shows)
{
    LibraryLoadErrorDialog dialog(opener);
    dialog.displayReason(LibraryLoadReason::CannotCreate);
    // isVisible is false for a child of a window that is not shown, so the check on the reveal
    // button proves something only after show.
    dialog.show();
    EXPECT_FALSE(dialog.revealButton()->isVisible());
    EXPECT_TRUE(dialog.okButton()->isVisible());
    EXPECT_EQ(dialog.windowTitle(), u"Library Warning"_s);
    EXPECT_EQ(dialog.size(), QSize(480, 300));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(LibraryLoadErrorDialogTest, reveal_shows_the_folder_of_the_file_and_keeps_the_dialog_open)
{
    makeLibraryFile();
    LibraryLoadErrorDialog dialog(opener);
    dialog.displayReason(LibraryLoadReason::NewerSchema);
    dialog.show();
    ASSERT_TRUE(dialog.revealButton()->isVisible());
    EXPECT_EQ(dialog.revealButton()->text(), u"Reveal Library.db"_s);
    dialog.revealButton()->click();
    dialog.revealButton()->click();
    // Two clicks give two identical entries, each naming the folder and not the file.
    EXPECT_EQ(revealed, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"QixNoterra"_s)),
                                     QUrl::fromLocalFile(dir.filePath(u"QixNoterra"_s))}));
    EXPECT_TRUE(dialog.isVisible());
    // Gone since the dialog opened: nothing to show.
    QFile::remove(libraryFile());
    dialog.revealButton()->click();
    // The count staying at 2 shows that the file is looked for again at the click, not just when
    // the dialog opens.
    EXPECT_EQ(revealed.size(), 2);
}

TEST_F(LibraryLoadErrorDialogTest, return_presses_ok_and_escape_does_not_dismiss)
{
    LibraryLoadErrorDialog dialog(opener);
    dialog.displayReason(LibraryLoadReason::NotALibrary);
    // Queued now, it runs once exec has started its event loop. sendEvent delivers at once, so the
    // visibility check already sees what Escape did.
    QTimer::singleShot(0, &dialog, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_TRUE(dialog.isVisible());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.okButton(), &enter);
    });
    // Ends a dialog that Return failed to accept, so the test fails with 42 instead of hanging.
    // With the dialog as context, the timer is dropped when the dialog is destroyed.
    QTimer::singleShot(2000, &dialog, [&] { dialog.done(42); });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_FALSE(dialog.revealButton()->isDefault());
}

TEST_F(LibraryLoadErrorDialogTest, a_reason_outside_the_table_changes_nothing)
{
    LibraryLoadErrorDialog dialog(opener);
    dialog.displayReason(LibraryLoadReason::OlderSchema);
    // 9 has no entry, so the header of the previous reason must stay.
    dialog.displayReason(LibraryLoadReason(9));
    EXPECT_EQ(dialog.headerLabel()->text(), u"Library.db is using an outdated schema"_s);
}

} // namespace
