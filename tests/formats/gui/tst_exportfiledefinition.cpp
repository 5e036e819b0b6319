// The target-file control: its folder, its name field, its label, its event and its dialog.
#include "formats/gui/exportfiledefinition.h"

#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/qixtextfield.h"
#include "media/subtitlefiletypes.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Gives each test its own temporary folder, which QTemporaryDir deletes with the fixture, and a
// control whose dialogs are answered by the scripted runner.
class FileDefinition : public testing::Test
{
protected:
    // Members are built before this body runs, so the control already exists when the file types
    // are set up. The filter test needs them to turn a type name into a pattern.
    FileDefinition() { SubtitleFileTypes::initialize(); }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // The label shows native separators, and the trailing one lets a test append just the file
    // name.
    QString folderText() const { return QDir::toNativeSeparators(dir.path()) + QDir::separator(); }

    QTemporaryDir dir;
    ScriptedDialogRunner runner;
    // The order of these members matters: the control takes the runner's address and the spy
    // connects to the control, so each is declared after what it uses and destroyed before it.
    ExportFileDefinition control{&runner};
    QSignalSpy changed{&control, &ExportFileDefinition::fileChanged};
};

TEST_F(FileDefinition, a_new_control_shows_a_sample_and_names_no_file)
{
    EXPECT_EQ(control.size(), QSize(368, 74));
    EXPECT_EQ(control.nameField()->text(), u"sample.stl"_s);
    EXPECT_TRUE(control.nameField()->isEnabled());
    EXPECT_EQ(control.getFile(), std::nullopt) << "no folder yet: none, never a crash";
    EXPECT_EQ(control.focusPolicy(), Qt::NoFocus);
}

TEST_F(FileDefinition, every_set_file_raises_the_event_and_rewrites_the_label)
{
    control.setFile(path(u"talk.srt"_s));
    control.setFile(path(u"talk.srt"_s));
    EXPECT_EQ(changed.count(), 2) << "the same file twice is two events";
    EXPECT_EQ(control.nameField()->text(), u"talk.srt"_s);
    EXPECT_EQ(control.pathLabel()->text(), folderText() + u"talk.srt"_s);
    EXPECT_EQ(control.getFile(), path(u"talk.srt"_s));

    // An empty path clears the target. It raises the event like any other call and disables the
    // name field, so no name can be typed while there is no folder.
    control.setFile(QString());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(control.nameField()->text().isEmpty());
    EXPECT_FALSE(control.nameField()->isEnabled());
    EXPECT_TRUE(control.pathLabel()->text().isEmpty());
    EXPECT_EQ(control.getFile(), std::nullopt);
}

TEST_F(FileDefinition, a_typed_name_is_taken_as_typed_inside_the_remembered_folder)
{
    control.setFile(path(u"talk.srt"_s));
    control.nameField()->setText(u"notes"_s);
    // getFile joins the folder from the last setFile with the text now in the field, while the
    // label waits for updatePath.
    EXPECT_EQ(control.getFile(), path(u"notes"_s)) << "nothing appended";
    EXPECT_EQ(control.pathLabel()->text(), folderText() + u"talk.srt"_s) << "until updatePath";
    control.updatePath();
    EXPECT_EQ(control.pathLabel()->text(), folderText() + u"notes"_s);
    // An empty name, the parent folder and a name with a separator do not name a file directly
    // inside the remembered folder, so getFile gives none.
    for (const QString &bad : {u""_s, u".."_s, u"sub/notes"_s}) {
        control.nameField()->setText(bad);
        EXPECT_EQ(control.getFile(), std::nullopt) << bad.toStdString();
    }
    // The one event is from setFile at the top; typing and updatePath raise none.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FileDefinition, choose_suggests_the_typed_name_or_the_default_and_takes_the_choice)
{
    control.setFileType(u"Subrip Files"_s);
    // Emptying the sample text makes the control fall back on its default name, which is not set
    // yet, so the first suggestion is empty. The second click finds export.srt, and the third
    // shows that a typed name wins over it.
    control.nameField()->setText(QString());
    runner.addAnswer(DialogAnswer::Cancel);
    control.pushButton1()->click();
    control.setDefaultName(u"export.srt"_s);
    runner.addAnswer(DialogAnswer::Cancel);
    control.pushButton1()->click();
    control.nameField()->setText(u"mine.srt"_s);
    runner.addAnswer(ChosenFile{path(u"chosen.srt"_s)});
    control.pushButton1()->click();

    ASSERT_EQ(runner.fileDialogs().size(), 3);
    EXPECT_EQ(runner.fileDialogs().at(0).suggestedName, QString());
    EXPECT_EQ(runner.fileDialogs().at(1).suggestedName, u"export.srt"_s);
    EXPECT_EQ(runner.fileDialogs().at(2).suggestedName, u"mine.srt"_s);
    EXPECT_EQ(runner.fileDialogs().at(0).kind, FileDialogKind::Save);
    EXPECT_EQ(runner.fileDialogs().at(0).filter, u"Subrip Files (*.srt)"_s);
    // At the first click no file had been set, so there was no folder to start in.
    EXPECT_TRUE(runner.fileDialogs().at(0).startFolder.isEmpty());
    EXPECT_EQ(changed.count(), 1) << "cancelled dialogs raise nothing";
    EXPECT_EQ(control.getFile(), path(u"chosen.srt"_s));
    EXPECT_EQ(control.nameField()->text(), u"chosen.srt"_s);

    control.setFileType(QString());
    runner.addAnswer(DialogAnswer::Cancel);
    control.pushButton1()->click();
    EXPECT_TRUE(runner.fileDialogs().at(3).filter.isEmpty()) << "no filter";
}

} // namespace
