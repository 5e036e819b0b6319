// The import wizard over a window's importer: what it shows, what it writes back, the import
// it runs, the file dialog and the keys.
#include "formats/gui/importwizard.h"

#include "wizardtesting.h"

#include "controls/gui/encodingspopup.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "formats/importtesting.h"
#include "timecode/gui/timecoderatepopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Each test opens a wizard over one of two importers that share a window and an insertion field
// but have a document each, so a choice leaking from one importer to the other can be seen. Tests
// change controls, confirm or cancel, then read the importer, the calls the field recorded and the
// format IDs gathered in events. Members are destroyed in reverse order, so the importers go
// before the documents, window and field they were given pointers to.
class ImportWizardTest : public testing::Test, public WizardTest
{
protected:
    ImportWizardTest()
    {
        for (TranscriptImporter *each : {&importer, &otherImporter}) {
            each->setWindow(&window);
            each->setField(&field);
        }
        importer.setDocument(doc.get());
        otherImporter.setDocument(otherDoc.get());
    }

    // A null importer means the fixture's first one. The format ID is set after the importer, and
    // the ID given here is the one expected to stand when the importer already holds another. The
    // callback captures the fixture, so a wizard must not outlive the test that opened it.
    std::unique_ptr<ImportWizard> open(const QString &id, TranscriptImporter *which = nullptr)
    {
        auto wizard = std::make_unique<ImportWizard>(
            utilities, runner, [this](const QString &format) { events << format; });
        wizard->setImporter(which ? *which : importer);
        wizard->setFormatID(id);
        return wizard;
    }

    // Several tests never show the wizard, and isVisible() is false for every child of an unshown
    // window. isHidden() tells instead whether the control itself was hidden, so it works either
    // way.
    static bool shown(QWidget *control) { return !control->isHidden(); }

    std::unique_ptr<TranscriptDocument> doc = savedDocument(u"talk.qixntr"_s, u"old text"_s);
    std::unique_ptr<TranscriptDocument> otherDoc = document(u"other"_s);
    FakeImportWindow window;
    FakeImportTarget field;
    TranscriptImporter importer;
    TranscriptImporter otherImporter;
    QStringList events;
};

TEST_F(ImportWizardTest, the_first_import_of_a_window_shows_the_defaults)
{
    std::unique_ptr<ImportWizard> wizard = open(u"xml"_s);
    EXPECT_EQ(wizard->windowTitle(), u"Import Settings"_s);
    EXPECT_EQ(wizard->size(), QSize(579, 449));
    EXPECT_EQ(wizard->minimumSize(), wizard->maximumSize());
    EXPECT_TRUE(wizard->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Each row joins the visible name and the ID kept as item data, as in "XML=xml". The order is
    // checked too, because other tests pick formats by index: 0 is plain text and 2 is XML.
    QStringList rows;
    for (int i = 0; i < wizard->formatPopup()->count(); ++i)
        rows << wizard->formatPopup()->itemText(i) + u'=' + wizard->formatPopup()->itemData(i).toString();
    EXPECT_EQ(rows, QStringList({u"Plain Text=text"_s, u"Tab-delimited Text=tabbed"_s, u"XML=xml"_s}));

    EXPECT_EQ(wizard->formatPopup()->currentText(), u"XML"_s);
    EXPECT_EQ(wizard->fileLabel()->text(), u"Select an import file."_s);
    EXPECT_FALSE(wizard->importButton()->isEnabled());
    EXPECT_EQ(wizard->encodingPop()->currentText(), u"Unicode\u2122 (UTF-8)"_s);
    EXPECT_EQ(wizard->tcRatePopup()->currentText(), u"30 fps"_s);
    EXPECT_EQ(wizard->replaceModePopup()->currentText(), u"Everything"_s);
    EXPECT_FALSE(wizard->timeCodesOnSeparateLinesCheck()->isChecked());
    EXPECT_TRUE(shown(wizard->timeCodesOnSeparateLinesCheck()));
    EXPECT_TRUE(shown(wizard->speakerDelimiterField()));
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u": "_s);
    EXPECT_EQ(wizard->formatLabel()->text(),
              ForeignDataFormat::create(u"xml"_s)->getImportDescription());
}

// id is what the wizard is opened with, row the popup text that must result, and fieldOptions
// whether the separate-lines check box and the speaker delimiter controls are shown.
struct FormatCase
{
    const char *id;
    const char *row;
    bool fieldOptions;
};

class ImportWizardFormats : public ImportWizardTest, public testing::WithParamInterface<FormatCase>
{};

TEST_P(ImportWizardFormats, the_format_decides_the_description_and_the_field_options)
{
    const FormatCase &c = GetParam();
    importer.setFormatID(u"xml"_s); // the menu's id wins over the importer's
    std::unique_ptr<ImportWizard> wizard = open(QString::fromLatin1(c.id));
    EXPECT_EQ(wizard->formatPopup()->currentText(), QString::fromLatin1(c.row));
    // The description is checked against the ID the wizard reports, not the one asked for, since
    // the popup may land elsewhere: opening with "sami" selects Plain Text.
    const QString id = wizard->getFormatID();
    EXPECT_EQ(wizard->formatLabel()->text(), ForeignDataFormat::create(id)->getImportDescription());
    for (QWidget *option : std::initializer_list<QWidget *>{
             wizard->timeCodesOnSeparateLinesCheck(), wizard->speakerDelimiterLabel(),
             wizard->speakerDelimiterField()})
        EXPECT_EQ(shown(option), c.fieldOptions) << option->objectName().toStdString();
}

// Plain text hides the field options and the other two formats show them. "sami" has no row in the
// popup, so it stands for an unknown ID and falls back to the first row. Cases are named by index,
// giving case0 to case4.
INSTANTIATE_TEST_SUITE_P(Formats, ImportWizardFormats,
                         testing::Values(FormatCase{"text", "Plain Text", false},
                                         FormatCase{"tabbed", "Tab-delimited Text", true},
                                         FormatCase{"xml", "XML", true},
                                         FormatCase{"sami", "Plain Text", false},
                                         FormatCase{"", "Plain Text", false}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(ImportWizardTest, hidden_options_keep_their_values_and_are_still_written)
{
    std::unique_ptr<ImportWizard> wizard = open(u"tabbed"_s);
    wizard->timeCodesOnSeparateLinesCheck()->setChecked(true);
    wizard->speakerDelimiterField()->setText(QString());
    // Row 0 is plain text, which hides the options, and row 2 is XML, which brings them back. The
    // check mark must survive the round trip.
    wizard->formatPopup()->setCurrentIndex(0);
    EXPECT_FALSE(shown(wizard->speakerDelimiterField()));
    wizard->formatPopup()->setCurrentIndex(2);
    EXPECT_TRUE(shown(wizard->speakerDelimiterField()));
    EXPECT_TRUE(wizard->timeCodesOnSeparateLinesCheck()->isChecked());
    // The options are hidden again before writing, so the importer has to receive their values
    // even while they are out of sight.
    wizard->formatPopup()->setCurrentIndex(0);
    wizard->windowToImporter();
    // Both values differ from the defaults, unchecked and ": ", so they can come only from this
    // write.
    EXPECT_TRUE(importer.getTimeCodesOnSeparateLines());
    EXPECT_EQ(importer.getSpeakerDelimiter(), QString()) << "an empty delimiter is written empty";
}

TEST_F(ImportWizardTest, an_import_writes_the_choices_runs_the_importer_and_counts_the_format)
{
    // Shift JIS text with a time code at 25 fps, into a 30 fps document.
    const QString sample = u"[00:00:01:12] \u65e5\u672c\u8a9e"_s;
    const TextEncoding shiftJis = BaseTextFormat::getEncodingByInternetName(u"Shift_JIS"_s);
    ASSERT_TRUE(writeFile(path(u"tokyo.txt"_s), shiftJis.encode(sample)));
    runner.addAnswer(ChosenFile{path(u"tokyo.txt"_s)});

    std::unique_ptr<ImportWizard> wizard = open(u"text"_s);
    wizard->chooseFileButton()->click();
    // A fresh wizard stands at UTF-8, 30 fps and Everything, so each of these choices departs from
    // the default. Row 1 of the replace popup is "Selection Only".
    wizard->encodingPop()->setEncoding(shiftJis);
    wizard->tcRatePopup()->setRate(TimeCode::Rate25);
    wizard->replaceModePopup()->setCurrentIndex(1);
    wizard->importButton()->click();
    EXPECT_EQ(field.calls, QStringList{u"insert"_s}) << "the selection only: no select-all";
    EXPECT_EQ(events, QStringList{u"text"_s}) << "the id, not the name";
    EXPECT_TRUE(runner.messages().isEmpty());
    // A copy is needed because the import below goes to the same field and replaces what it
    // recorded.
    const QString inserted = field.inserted;

    // The importer set up by hand gives the same text.
    TranscriptImporter direct;
    direct.setWindow(&window);
    direct.setField(&field);
    direct.setDocument(doc.get());
    direct.setFile(path(u"tokyo.txt"_s));
    direct.setFormatID(u"text"_s);
    direct.setEncoding(shiftJis);
    direct.setImportedFrameRate(TimeCode::Rate25);
    // If this import failed, the field could still hold the wizard's text and the comparison would
    // pass for nothing, so a failure has to stop the test here.
    ASSERT_TRUE(direct.doImport());
    EXPECT_EQ(inserted, field.inserted);
    // Equal texts could both be garbled in the same way; finding the Japanese characters shows
    // that Shift JIS was really used for decoding.
    EXPECT_TRUE(inserted.contains(u"\u65e5\u672c\u8a9e"_s)) << inserted.toStdString();

    // The choices live in the importer and not in the wizard, so a new wizard over the same
    // importer starts from them.
    std::unique_ptr<ImportWizard> next = open(u"text"_s);
    EXPECT_EQ(next->fileLabel()->text(), QDir::toNativeSeparators(path(u"tokyo.txt"_s)));
    EXPECT_TRUE(next->importButton()->isEnabled());
    EXPECT_EQ(next->replaceModePopup()->currentText(), u"Selection Only"_s);
    EXPECT_EQ(next->encodingPop()->currentText(), u"Japanese (Shift JIS)"_s);
    EXPECT_EQ(next->tcRatePopup()->currentText(), u"25 fps (PAL/SECAM)"_s);

    // The other importer shares the window and the field, yet it still shows the defaults: choices
    // are kept per importer.
    std::unique_ptr<ImportWizard> elsewhere = open(u"text"_s, &otherImporter);
    EXPECT_EQ(elsewhere->fileLabel()->text(), u"Select an import file."_s);
    EXPECT_EQ(elsewhere->replaceModePopup()->currentText(), u"Everything"_s);
    EXPECT_EQ(elsewhere->encodingPop()->currentText(), u"Unicode\u2122 (UTF-8)"_s);
    EXPECT_EQ(elsewhere->tcRatePopup()->currentText(), u"30 fps"_s);
}

TEST_F(ImportWizardTest, everything_selects_the_whole_text_before_inserting)
{
    ASSERT_TRUE(writeFile(path(u"in.txt"_s), "new"));
    std::unique_ptr<ImportWizard> wizard = open(u"text"_s);
    // setTarget() names the file without the dialog, and dismiss(true) confirms without a click on
    // Import. The replace mode is left at Everything, hence selectAll before insert: the insertion
    // then takes the place of the old text.
    wizard->setTarget(path(u"in.txt"_s));
    wizard->dismiss(true);
    EXPECT_EQ(field.calls, QStringList({u"selectAll"_s, u"insert"_s}));
    EXPECT_EQ(importer.getReplaceMode(), TranscriptImporter::ReplaceEverything);
}

TEST_F(ImportWizardTest, a_failed_import_keeps_the_window_and_the_written_settings_and_counts_nothing)
{
    std::unique_ptr<ImportWizard> wizard = open(u"tabbed"_s);
    wizard->show();
    // This file is never created, which is what makes the import fail.
    wizard->setTarget(path(u"gone.txt"_s));
    wizard->tcRatePopup()->setRate(TimeCode::Rate24);
    wizard->importButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().startsWith(u"Import Error: "_s))
        << dialogs.messages.first().toStdString();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(field.calls.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    // The settings reach the importer before the import is tried, so the failed run leaves them
    // there.
    EXPECT_EQ(importer.getFile(), path(u"gone.txt"_s));
    EXPECT_EQ(importer.getImportedFrameRate(), TimeCode::Rate24);
    wizard->cancelButton()->click();
    EXPECT_EQ(open(u"tabbed"_s)->fileLabel()->text(), QDir::toNativeSeparators(path(u"gone.txt"_s)));
}

TEST_F(ImportWizardTest, cancel_and_the_close_box_write_nothing)
{
    // Both ways out run against the same importer, which is read once after the loop, so a write
    // by either would be caught.
    for (bool closeBox : {false, true}) {
        std::unique_ptr<ImportWizard> wizard = open(u"xml"_s);
        wizard->show();
        wizard->setTarget(path(u"x.xml"_s));
        wizard->replaceModePopup()->setCurrentIndex(1);
        wizard->speakerDelimiterField()->setText(u"|"_s);
        if (closeBox)
            wizard->close();
        else
            wizard->cancelButton()->click();
        EXPECT_FALSE(wizard->isVisible());
    }
    EXPECT_TRUE(importer.getFile().isEmpty());
    EXPECT_TRUE(importer.getFormatID().isEmpty());
    EXPECT_EQ(importer.getReplaceMode(), 0);
    EXPECT_EQ(importer.getSpeakerDelimiter(), u": "_s);
    EXPECT_TRUE(field.calls.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

class ImportWizardChoose : public ImportWizardTest,
                           public testing::WithParamInterface<StartFolderCase>
{};

// Each case sets up some of three sources for the start folder: the importer's file, a saved
// document and the last opened document.
TEST_P(ImportWizardChoose, the_file_dialog_starts_in_the_nearest_known_folder)
{
    const StartFolderCase &c = GetParam();
    QDir(dir.path()).mkpath(u"chosen"_s);
    QDir(dir.path()).mkpath(u"opened"_s);
    if (c.ownFile)
        importer.setFile(path(u"chosen/old.xml"_s));
    if (c.remembered)
        utilities.mLastOpenedDocFile = path(u"opened/doc.qixntr"_s);
    runner.addAnswer(DialogAnswer::Cancel);
    // The importers differ in whether their document was saved, so picking one switches that
    // source on or off.
    std::unique_ptr<ImportWizard> wizard = open(u"xml"_s, c.savedDocument ? &importer
                                                                         : &otherImporter);
    if (!c.savedDocument && c.ownFile)
        wizard->setTarget(path(u"chosen/old.xml"_s));
    wizard->chooseFileButton()->click();
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    const FileDialogRequest &request = runner.fileDialogs().first();
    EXPECT_EQ(request.kind, FileDialogKind::Open);
    EXPECT_EQ(request.title, u"Import a File"_s);
    EXPECT_EQ(request.actionCaption, u"Import"_s);
    EXPECT_EQ(request.filter, u"XML Files (*.xml);;Any File (*)"_s);
    EXPECT_EQ(request.startFolder, startFolder(c));
    EXPECT_EQ(wizard->target().isEmpty(), !c.ownFile) << "a cancelled dialog changes nothing";
}

// Each case takes away the source that won in the one before. With everything known the chosen
// file's folder wins; without a file the document's folder does, then that of the last opened
// document, and at the end no folder is suggested.
INSTANTIATE_TEST_SUITE_P(
    Folders, ImportWizardChoose,
    testing::Values(StartFolderCase{"the_chosen_file_first", true, true, true, "chosen"},
                    StartFolderCase{"then_the_document", false, true, true, "."},
                    StartFolderCase{"then_the_last_opened_document", false, false, true, "opened"},
                    StartFolderCase{"else_the_dialogs_own", false, false, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImportWizardTest, plain_text_offers_the_text_file_type_and_any_file)
{
    // No such file is written to disk: choosing a path is enough to show it and to enable Import.
    runner.addAnswer(ChosenFile{path(u"R&D notes.txt"_s)});
    std::unique_ptr<ImportWizard> wizard = open(u"text"_s);
    wizard->chooseFileButton()->click();
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    EXPECT_EQ(runner.fileDialogs().first().filter,
              u"Text File (*.txt *.ascii *.text);;Any File (*)"_s);
    EXPECT_EQ(wizard->fileLabel()->text(), QDir::toNativeSeparators(path(u"R&D notes.txt"_s)));
    EXPECT_EQ(wizard->fileLabel()->textFormat(), Qt::PlainText) << "the & shows as typed";
    EXPECT_TRUE(wizard->importButton()->isEnabled());
}

TEST_F(ImportWizardTest, the_buttons_read_import_cancel_and_return_imports_only_with_a_file)
{
    ASSERT_TRUE(writeFile(path(u"in.txt"_s), "typed"));
    std::unique_ptr<ImportWizard> wizard = open(u"text"_s);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    EXPECT_LT(wizard->importButton()->x(), wizard->cancelButton()->x());
    // Return goes to the format popup and not to the Import button, so the window itself has to
    // turn it into its default action.
    QTest::keyClick(wizard->formatPopup(), Qt::Key_Return);
    EXPECT_TRUE(wizard->isVisible()) << "no file: Return does nothing";
    wizard->setTarget(path(u"in.txt"_s));
    QTest::keyClick(wizard->formatPopup(), Qt::Key_Return);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(events, QStringList{u"text"_s});

    std::unique_ptr<ImportWizard> escaped = open(u"text"_s);
    escaped->show();
    QApplication::setActiveWindow(escaped.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(escaped.get()));
    QTest::keyClick(escaped->speakerDelimiterField(), Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ImportWizardTest, the_opener_runs_it_modally_over_the_importer)
{
    WizardFactory<ImportWizard, ImportWizardDialog> makes(*this);
    DialogUtilities opener(runner, makes, sources);
    ASSERT_TRUE(writeFile(path(u"in.txt"_s), "typed"));
    importer.setFile(path(u"in.txt"_s));
    // The modal call below returns once the wizard is closed, so what the user would do has to be
    // registered beforehand.
    whenShown<ImportWizard>([](ImportWizard *wizard) {
        EXPECT_EQ(wizard->getFormatID(), u"tabbed"_s);
        wizard->importButton()->click();
    });
    opener.dlgImportWizard(importer, u"tabbed"_s);
    EXPECT_EQ(importer.getFormatID(), u"tabbed"_s);
    EXPECT_EQ(field.calls, QStringList({u"selectAll"_s, u"insert"_s}));
}

TEST_F(ImportWizardTest, picture_of_the_window)
{
    // The path makes the picture show a selected file; nothing is imported, so the file need not
    // exist.
    importer.setFile(path(u"interview transcript.xml"_s));
    std::unique_ptr<ImportWizard> wizard = open(u"xml"_s);
    const QImage picture = shot(*wizard, u"importwizard"_s);
    EXPECT_EQ(picture.size(), QSize(579, 449));
}

} // namespace
