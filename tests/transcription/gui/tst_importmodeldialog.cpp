// The "Import Model File" dialog: how it ends, what it installs, and what a failure leaves.
#include "base/applocations.h"
#include "base/gui/scripteddialogrunner.h"
#include "support/printers.h"
#include "transcription/gui/importmodeldialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

/// Runs the step on the import dialog once it is up, from inside its modal run.
void whenDialogShows(std::function<void(ImportModelDialog &)> step)
{
    // The import runs its own event loop and does not return until the dialog ends, so the step
    // has to be arranged before the call. This timer then looks for the dialog from inside that
    // loop.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The step is copied into the lambda, because the caller's temporary is gone by the time the
    // timer fires.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        auto *dialog = qobject_cast<ImportModelDialog *>(QApplication::activeModalWidget());
        // No modal widget, one of another type, or one not yet visible all mean the same here:
        // look again in 10 ms.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the step, since a step that runs events would otherwise let the timer
        // fire again and act twice. The deletion is deferred because this code is still running
        // from the timer's own signal.
        poll->stop();
        poll->deleteLater();
        step(*dialog);
    });
    poll->start();
}

// Each test starts with a source file outside the Models folder and a destination of the same name
// inside it that does not exist yet. The data folder lies in a temporary folder, so no real models
// are touched.
class ImportDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Has to come before the Models folder is asked for, which is derived from it.
        AppLocations::setApplicationDataFolder(root.filePath(u"data"_s));
        models = AppLocations::transcriptionModelsFolder().value_or(QString());
        ASSERT_FALSE(models.isEmpty());
        source = root.filePath(u"ggml-custom.bin"_s);
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1 << 16, 'm'));
        destination = QDir(models).filePath(u"ggml-custom.bin"_s);
    }
    // The folder setting is global and would otherwise still point into the temporary folder after
    // that is deleted.
    void TearDown() override { AppLocations::setApplicationDataFolder(QString()); }

    QTemporaryDir root;
    QString models;
    QString source;
    QString destination;
    ScriptedDialogRunner dialogs;
    QList<QUrl> opened;
    // Takes the place of the desktop's opener: it records the address and reports success, so no
    // file manager comes up during a test.
    ImportModelDialog::Opener opener = [this](const QUrl &url) {
        opened.append(url);
        return true;
    };
};

// One way to end the dialog with the two outcomes to check. A move gives installed without
// sourceKept, a copy gives both, and giving up gives sourceKept alone.
struct EndCase
{
    const char *name;
    std::function<void(ImportModelDialog &)> end;
    bool installed;
    bool sourceKept;
};

class ImportDialogEnd : public ImportDialog, public testing::WithParamInterface<EndCase>
{
};

TEST_P(ImportDialogEnd, installs_as_chosen_or_changes_nothing)
{
    const EndCase &c = GetParam();
    whenDialogShows(c.end);
    EXPECT_EQ(ImportModelDialog::importFile(source, destination, dialogs, opener), c.installed);
    EXPECT_EQ(QFileInfo::exists(destination), c.installed);
    EXPECT_EQ(QFileInfo::exists(source), c.sourceKept);
    // Counting the files also catches a leftover under another name, which the check on the
    // destination would miss.
    EXPECT_EQ(QDir(models).entryList(QDir::Files).size(), c.installed ? 1 : 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Models, ImportDialogEnd,
    testing::Values(
        EndCase{"return_moves_by_default",
                [](ImportModelDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, true, false},
        EndCase{"copy",
                [](ImportModelDialog &d) {
                    d.copyRadio()->click();
                    d.installButton()->click();
                },
                true, true},
        EndCase{"cancel", [](ImportModelDialog &d) { d.cancelButton()->click(); }, false, true},
        EndCase{"escape", [](ImportModelDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false,
                true},
        EndCase{"close_box",
                [](ImportModelDialog &d) {
                    // Copy is picked first to show that a choice without the Install button
                    // installs nothing.
                    d.copyRadio()->click();
                    d.close();
                },
                false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImportDialog, the_question_names_the_file_once_and_as_plain_text)
{
    ImportModelDialog dialog(root.filePath(u"FILE <i>notes.bin"_s), opener);
    EXPECT_EQ(dialog.promptLabel()->text(),
              u"How would you like to install \"FILE <i>notes.bin\"?"_s);
    EXPECT_EQ(dialog.promptLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog.moveRadio()->isChecked());
    EXPECT_FALSE(dialog.copyRadio()->isChecked());
    EXPECT_EQ(dialog.size(), QSize(600, 260));
    EXPECT_EQ(dialog.windowTitle(), u"Import Model File"_s);
    // The Move button is already checked, yet the method stays None until the user confirms, so
    // the preselection cannot be taken for an answer.
    EXPECT_EQ(dialog.method(), ImportModelDialog::InstallMethod::None);
}

TEST_F(ImportDialog, open_models_folder_keeps_the_dialog_and_its_choice)
{
    bool stillOpen = false;
    whenDialogShows([&](ImportModelDialog &d) {
        d.copyRadio()->click();
        d.openFolderButton()->click();
        // The wait gives a dialog that closes on the folder button time to do so before its
        // visibility is read. With the dialog as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(50, &d, [&stillOpen, &d] {
            stillOpen = d.isVisible();
            d.installButton()->click();
        });
    });
    EXPECT_TRUE(ImportModelDialog::importFile(source, destination, dialogs, opener));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(models)});
    EXPECT_TRUE(QFileInfo::exists(source)) << "copied, as chosen before looking";
    EXPECT_TRUE(QFileInfo::exists(destination));
}

TEST_F(ImportDialog, a_failure_tells_the_user_and_leaves_nothing_in_models)
{
    // Something else is being written under that name in the Models folder.
    QFile busy(destination + u".part"_s);
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    busy.close();
    whenDialogShows([](ImportModelDialog &d) {
        d.copyRadio()->click();
        d.installButton()->click();
    });
    EXPECT_FALSE(ImportModelDialog::importFile(source, destination, dialogs, opener));
    // Stops the test here if there is no message, as the next check reads the first one.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].message,
              u"The model file \"ggml-custom.bin\" could not be installed."_s);
    EXPECT_FALSE(QFileInfo::exists(destination));
    // The ".part" file was there before the import, so a failed import must leave it alone and add
    // nothing beside it.
    EXPECT_EQ(QDir(models).entryList(QDir::Files), QStringList{u"ggml-custom.bin.part"_s});
    EXPECT_TRUE(QFileInfo::exists(source));
}

} // namespace
