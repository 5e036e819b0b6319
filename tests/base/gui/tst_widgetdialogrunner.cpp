/*
 * Tests WidgetDialogRunner with real Qt dialogs: message boxes are first inspected unshown, then
 * run modally through DialogUtilities, and file dialogs are run through runFileDialog. A modal
 * call blocks until its dialog closes, so a test first queues a callback with whenModal and then
 * makes the call. The callback runs inside the dialog's own event loop, records what is shown into
 * locals of the test, and closes the dialog by key, click, accept or reject. The blocked call then
 * returns the answer to be checked.
 */
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/widgetdialogrunner.h"

#include "support/printers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Sorted because a message box orders its buttons by platform style, so the tests can compare
// captions without depending on the layout.
QStringList captions(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

// Once the next modal dialog is up, hands it to act. Retries through the event loop a bounded
// number of times, so a dialog that never shows fails the test instead of hanging it.
void whenModal(std::function<void(QWidget *)> act, int tries = 100)
{
    // The zero timer fires once an event loop runs, normally the one the dialog starts. With the
    // default of 100 tries the lookup happens at most 101 times, after which act is dropped. The
    // lambda is mutable so that act can be moved into the next attempt.
    QTimer::singleShot(0, qApp, [act = std::move(act), tries]() mutable {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
        else if (tries > 0)
            whenModal(std::move(act), tries - 1);
    });
}

// sendEvent delivers synchronously, so the widget has handled the key by the time this returns and
// the event can live on the stack.
void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Member order matters: utilities is built from the three members above it, so they must be
// constructed first and destroyed last.
struct RealDialogs
{
    WidgetDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities utilities{runner, factory, sources};
};

} // namespace

TEST(WidgetDialogRunner, builds_the_box_with_its_texts_buttons_and_icon)
{
    MessageRequest request;
    request.title = u"Are You Sure?"_s;
    request.message = u"Delete <b>all</b>?"_s;
    request.explanation = u"Gone <i>then</i>."_s;
    request.icon = MessageIcon::Caution;
    request.actionCaption = u"Delete"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Cancel"_s;

    // The box is returned without being shown, so its properties can be read with no event loop
    // running.
    const std::unique_ptr<QMessageBox> box = WidgetDialogRunner::buildMessageBox(request);
    EXPECT_EQ(box->windowTitle(), u"Are You Sure?"_s);
    EXPECT_EQ(box->text(), u"Delete <b>all</b>?"_s);
    // Plain text makes the tags in the message appear literally. With automatic detection Qt would
    // render them as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->informativeText(), u"Gone <i>then</i>."_s);
    // QMessageBox has no getter for the informative text's format, so the test looks up the inner
    // label by the object name Qt gives it.
    const auto *explanation = box->findChild<QLabel *>(u"qt_msgbox_informativelabel"_s);
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(captions(*box), (QStringList{u"Cancel"_s, u"Delete"_s}));
    EXPECT_EQ(box->defaultButton()->text(), u"Delete"_s);
    EXPECT_EQ(box->escapeButton()->text(), u"Cancel"_s);
    EXPECT_EQ(WidgetDialogRunner::answerFor(*box, box->defaultButton()), DialogAnswer::Action);
    EXPECT_EQ(WidgetDialogRunner::answerFor(*box, box->escapeButton()), DialogAnswer::Cancel);
    // No clicked button means the box was closed some other way, and that is reported apart from
    // Cancel.
    EXPECT_EQ(WidgetDialogRunner::answerFor(*box, nullptr), DialogAnswer::Dismissed);
}

// With no caption, icon or cancel button requested, the box falls back to one standard OK button
// and no icon. The parent narrows its modality from the whole application to that window.
TEST(WidgetDialogRunner, lone_button_has_the_standard_caption_and_a_parent_makes_it_window_modal)
{
    QWidget parent;
    MessageRequest request;
    request.message = u"Saved."_s;
    request.parent = &parent;
    const std::unique_ptr<QMessageBox> box = WidgetDialogRunner::buildMessageBox(request);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->parentWidget(), &parent);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
}

TEST(WidgetDialogRunner, return_in_the_overwrite_question_keeps_the_file)
{
    RealDialogs d;
    QStringList shown;
    // Must be queued before dlgConfirmOverwrite, which does not return until the box closes.
    // Capturing locals by reference works because the callback runs during that call, while they
    // are still alive.
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        shown = captions(*box);
        // Return triggers the default button. With Cancel as the default, a hasty key press leaves
        // the existing file in place.
        EXPECT_EQ(box->defaultButton()->text(), u"Cancel"_s);
        pressKey(box, Qt::Key_Return);
    });
    EXPECT_FALSE(d.utilities.dlgConfirmOverwrite(u"/tmp/report.txt"_s));
    EXPECT_EQ(shown, (QStringList{u"Cancel"_s, u"Replace"_s}));
}

TEST(WidgetDialogRunner, escape_in_the_overwrite_question_keeps_the_file_too)
{
    RealDialogs d;
    QString escapeCaption;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        // Escape does nothing in a QMessageBox without an escape button, so this is checked before
        // the key is sent.
        ASSERT_TRUE(box->escapeButton());
        escapeCaption = box->escapeButton()->text();
        pressKey(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(d.utilities.dlgConfirmOverwrite(u"/tmp/report.txt"_s));
    EXPECT_EQ(escapeCaption, u"Cancel"_s);
}

TEST(WidgetDialogRunner, only_a_click_on_replace_confirms_the_overwrite)
{
    RealDialogs d;
    whenModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        // Replace is neither the default nor the escape button here, so it is found by its caption
        // and clicked.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == u"Replace"_s)
                button->click();
    });
    EXPECT_TRUE(d.utilities.dlgConfirmOverwrite(u"/tmp/report.txt"_s));
}

TEST(WidgetDialogRunner, escape_answers_cancel_and_return_confirms)
{
    RealDialogs d;
    whenModal([](QWidget *modal) { pressKey(modal, Qt::Key_Escape); });
    EXPECT_FALSE(d.utilities.dlgConfirmAction(u"Delete"_s, u"Delete all?"_s, {}));

    // Unlike the overwrite question, a plain confirmation has its action button as the default, so
    // Return means yes here.
    whenModal([](QWidget *modal) { pressKey(modal, Qt::Key_Return); });
    EXPECT_TRUE(d.utilities.dlgConfirmAction(u"Delete"_s, u"Delete all?"_s, {}));
}

// The file dialogs the runner shows start where they are told and give back the picked file.
class WidgetFileDialogs : public testing::Test
{
protected:
    // Runs one file dialog and returns the picked path. An empty file stands for the user
    // cancelling, and a cancelled dialog comes back as an empty string. Title and folder are
    // written through their pointers without a check, so these must not be null, while shownName
    // may be.
    QString pick(const FileDialogRequest &request, const QString &file, QString *shownTitle,
                 QString *shownFolder, QString *shownName = nullptr)
    {
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog);
            *shownTitle = dialog->windowTitle();
            *shownFolder = dialog->directory().absolutePath();
            // Read before selectFile below changes the selection, so this is the name the dialog
            // itself suggested.
            if (shownName) {
                const QStringList selected = dialog->selectedFiles();
                *shownName
                    = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            }
            if (file.isEmpty()) {
                static_cast<QDialog *>(dialog)->reject();
            } else {
                dialog->selectFile(file);
                static_cast<QDialog *>(dialog)->accept(); // protected in QFileDialog
            }
        });
        WidgetDialogRunner runner;
        return runner.runFileDialog(request).value_or(QString());
    }
    QTemporaryDir m_dir;
};

TEST_F(WidgetFileDialogs, open_starts_in_its_folder_and_returns_the_choice)
{
    // The file is created for real because a Qt dialog that opens existing files refuses to accept
    // a name that is not on disk.
    QFile file(m_dir.filePath(u"clip.wav"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileDialogRequest request;
    request.title = u"Select a Media File"_s;
    request.filter = u"Any File (*)"_s;
    request.startFolder = m_dir.path();
    QString title;
    QString folder;
    EXPECT_EQ(pick(request, file.fileName(), &title, &folder), file.fileName());
    EXPECT_EQ(title, u"Select a Media File"_s);
    // Going through QDir puts the expected path in the same absolute form that pick() reports.
    EXPECT_EQ(folder, QDir(m_dir.path()).absolutePath());

    EXPECT_EQ(pick(request, {}, &title, &folder), QString()); // cancelled
}

TEST_F(WidgetFileDialogs, save_suggests_the_name_in_the_start_folder)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Save Document As"_s;
    request.filter = u"QixNoterra Document (*.qixntr)"_s;
    request.startFolder = m_dir.path();
    request.suggestedName = u"Interview.qixntr"_s;
    QString title;
    QString folder;
    QString name;
    // The target is not created, so accepting it raises no overwrite question that would block the
    // test.
    const QString target = m_dir.filePath(u"Interview.qixntr"_s);
    EXPECT_EQ(pick(request, target, &title, &folder, &name), target);
    EXPECT_EQ(title, u"Save Document As"_s);
    EXPECT_EQ(folder, QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(name, u"Interview.qixntr"_s);
}

TEST_F(WidgetFileDialogs, save_button_takes_the_callers_caption_and_keeps_the_overwrite_question)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = u"SCC Files (*.scc)"_s;
    request.startFolder = m_dir.path();
    request.suggestedName = u"talk.scc"_s;
    request.actionCaption = u"Export"_s;
    QString accept;
    QString name;
    bool asksBeforeReplacing = false;
    // Queued directly and not through pick(), because this test looks at the button label and the
    // overwrite option.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        accept = dialog->labelText(QFileDialog::Accept);
        // Reads the option instead of provoking the question: when DontConfirmOverwrite is unset,
        // QFileDialog asks before an existing file is replaced.
        asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // value(0) gives an empty string for an empty list, where first() would not be allowed.
        name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        static_cast<QDialog *>(dialog)->reject();
    });
    WidgetDialogRunner runner;
    // Compares with nullopt itself, a distinction that pick() hides by turning a cancelled dialog
    // into an empty string.
    EXPECT_EQ(runner.runFileDialog(request), std::nullopt);
    EXPECT_EQ(accept, u"Export"_s);
    EXPECT_TRUE(asksBeforeReplacing);
    EXPECT_EQ(name, u"talk.scc"_s);
}

TEST_F(WidgetFileDialogs, a_folder_dialog_picks_a_folder)
{
    // The folder has to exist, since directory mode accepts nothing else.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"frames"_s));
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = u"Choose Folder"_s;
    request.startFolder = m_dir.path();
    bool foldersOnly = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        // Both are needed: the mode makes the dialog return a folder, and the option hides files
        // from the list.
        foldersOnly = dialog->fileMode() == QFileDialog::Directory
                      && dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->selectFile(m_dir.filePath(u"frames"_s));
        static_cast<QDialog *>(dialog)->accept();
    });
    WidgetDialogRunner runner;
    EXPECT_EQ(runner.runFileDialog(request), m_dir.filePath(u"frames"_s));
    EXPECT_TRUE(foldersOnly);
}
