// The export wizard over real formats and documents: its rows and pages, the working copies,
// the target file, the export with its questions and errors, and the keys.
#include "formats/gui/exportwizard.h"

#include "wizardtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "formats/fieldbasedformat.h"
#include "formats/finalcutproformat.h"
#include "formats/gui/exportfiledefinition.h"
#include "formats/lineendings.h"
#include "formats/plaintextformat.h"
#include "formats/stlformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Time codes at 1, 3 and 5 seconds enclose two pieces of text; the last line has a time code and
// no text. The second piece starts with a speaker name and a colon, the delimiter that the
// field-based pages show by default.
const QString kText = u"[00:00:01.00] Hello there.\n[00:00:03.00] Speaker: How are you?\n"
                      u"[00:00:05.00]\n"_s;

// Drives real wizards over a document saved as interview.qixntr, so a default target is
// "interview" plus the extension of the format. The helpers keep two sides apart: open and choose
// act on the wizard, while stored and formatExport show what the document holds and what a format
// writes without the wizard.
class ExportWizardTest : public testing::Test, public WizardTest
{
protected:
    // The setting is static and outlives the wizard. Without this reset, a test that ticks the box
    // would switch off the replace question for the tests after it.
    ~ExportWizardTest() override { ExportWizard::setReplaceWithoutAsking(false); }

    // Sets up a wizard in a fixed order: the document first, since formats and target come from
    // it, then the format, then preflight. The wizard is not shown, so tests that need focus or
    // real visibility call show themselves. A null document means the fixture's own.
    std::unique_ptr<ExportWizard> open(const QString &id, TranscriptDocument *which = nullptr)
    {
        auto wizard = std::make_unique<ExportWizard>(utilities, runner);
        wizard->setDocument(which ? *which : *doc, TimeCode::fromSeconds(10));
        wizard->displayFormat(id);
        wizard->preflight();
        return wizard;
    }

    void choose(ExportWizard &wizard, const QString &id)
    {
        // Changing the index stands for the user picking a row. Rows are found by the id kept as
        // item data, not by their text; an unknown id gives -1, which clears the selection.
        wizard.formatPopup()->setCurrentIndex(wizard.formatPopup()->findData(id));
    }

    // Reads the format object held by the document, not the wizard's copy, so it shows what has
    // been applied. The cast gives null when Format does not fit the id, and the callers
    // dereference it unchecked, so both must match.
    template<typename Format> Format *stored(const QString &id)
    {
        return dynamic_cast<Format *>(doc->getDataFormat(id));
    }

    QStringList messages() const
    {
        QStringList list;
        // Joins each request into one string so that a whole run of messages compares at once:
        // "title: message", followed by " / explanation" when there is one.
        for (const MessageRequest &request : runner.messages())
            list << request.title + u": "_s + request.message
                        + (request.explanation.isEmpty() ? QString() : u" / "_s + request.explanation);
        return list;
    }

    // What the format itself writes for the document with default options.
    QByteArray formatExport(const QString &id, const QString &name)
    {
        std::unique_ptr<ForeignDataFormat> format = ForeignDataFormat::create(id);
        // Final Cut Pro has no template by default and its export fails without one. The default
        // template set here matches what the Use Default button puts into the wizard.
        if (auto *fcp = dynamic_cast<FinalCutProFormat *>(format.get()))
            fcp->setTemplate(FinalCutProFormat::defaultTemplate());
        return exportBytes(*format, *doc, name);
    }

    std::unique_ptr<TranscriptDocument> doc = savedDocument(u"interview.qixntr"_s, kText);
};

// What one format is expected to show. The page line is read for pages 1 and 2, so the formats on
// other pages leave it empty.
struct FormatCase
{
    const char *id;
    const char *row;
    int page;
    const char *extension;
    bool advanced;
    const char *pageLine; ///< the field-based warning or the blank page's note
};

class ExportWizardFormats : public ExportWizardTest, public testing::WithParamInterface<FormatCase>
{};

TEST_P(ExportWizardFormats, each_format_shows_its_row_page_extension_and_advanced_button)
{
    const FormatCase &c = GetParam();
    std::unique_ptr<ExportWizard> wizard = open(QString::fromLatin1(c.id));
    EXPECT_EQ(wizard->formatPopup()->currentText(), QString::fromUtf8(c.row));
    EXPECT_EQ(wizard->optionsPanel()->currentIndex(), c.page);
    EXPECT_EQ(wizard->target(), path(u"interview"_s + QString::fromLatin1(c.extension)));
    EXPECT_EQ(wizard->shortFileNameField()->text(),
              u"interview"_s + QString::fromLatin1(c.extension));
    EXPECT_EQ(wizard->editAdvancedOptions()->isEnabled(), c.advanced);
    // Page 1 is shared by html, tabbed and xml, and page 2 by subrip and vtt, so the text on these
    // pages has to name the format. Pages 0, 3 and 4 each serve one format in the table.
    if (c.page == 1) {
        EXPECT_EQ(wizard->fieldFormatWarning()->text(), QString::fromUtf8(c.pageLine));
    }
    if (c.page == 2) {
        EXPECT_EQ(wizard->blankLabel()->text(), QString::fromUtf8(c.pageLine));
    }
    EXPECT_EQ(wizard->targetDefinition()->nameField()->text(), wizard->shortFileNameField()->text())
        << "the hidden definition is given every target";
}

// The id becomes the end of the test name, so it must be unique and hold just letters, digits or
// underscores. Of the eight formats, vtt alone expects the advanced button to be off.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportWizardFormats,
    testing::Values(
        FormatCase{"html", "HTML", 1, ".html", true, "These settings are specific to HTML"},
        FormatCase{"text", "Plain Text", 0, ".txt", true, ""},
        FormatCase{"tabbed", "Tab-delimited Text", 1, ".txt", true,
                   "These settings are specific to Tab-delimited Text"},
        FormatCase{"xml", "XML", 1, ".xml", true, "These settings are specific to XML"},
        FormatCase{"fcp", "Final Cut Pro 7 XML", 4, ".xml", true, ""},
        FormatCase{"stl", "Spruce STL", 3, ".stl", true, ""},
        FormatCase{"subrip", "SubRip", 2, ".srt", true, "Export to SubRip format."},
        FormatCase{"vtt", "WebVTT", 2, ".vtt", false, "Export to WebVTT format."}),
    [](const auto &info) { return std::string(info.param.id); });

TEST_F(ExportWizardTest, a_new_window_lists_the_eight_formats_and_shows_the_first_page)
{
    // Built without the open helper: no document, format or preflight, so this is the bare state
    // after construction.
    ExportWizard wizard(utilities, runner);
    EXPECT_EQ(wizard.windowTitle(), u"Export Settings"_s);
    QStringList rows;
    QStringList tags;
    for (int i = 0; i < wizard.formatPopup()->count(); ++i) {
        rows << wizard.formatPopup()->itemText(i);
        tags << wizard.formatPopup()->itemData(i).toString();
    }
    // The order of rows is checked along with the tags, since the two lists pair up by position:
    // row 4 reads "Final Cut Pro 7 XML" and carries "fcp".
    EXPECT_EQ(rows, QStringList({u"HTML"_s, u"Plain Text"_s, u"Tab-delimited Text"_s, u"XML"_s,
                                 u"Final Cut Pro 7 XML"_s, u"Spruce STL"_s, u"SubRip"_s,
                                 u"WebVTT"_s}));
    EXPECT_EQ(tags, QStringList({u"html"_s, u"text"_s, u"tabbed"_s, u"xml"_s, u"fcp"_s, u"stl"_s,
                                 u"subrip"_s, u"vtt"_s}));
    EXPECT_EQ(wizard.optionsPanel()->currentIndex(), 0);
    EXPECT_TRUE(wizard.blankLabel()->text().isEmpty());
    EXPECT_EQ(wizard.size(), QSize(640, 600));
    EXPECT_EQ(wizard.minimumSize(), wizard.maximumSize()) << "not resizable";
    EXPECT_FALSE(wizard.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(wizard.successfulExport());
}

TEST_F(ExportWizardTest, a_document_never_exported_shows_each_formats_defaults)
{
    std::unique_ptr<ExportWizard> wizard = open(u"xml"_s);
    EXPECT_TRUE(wizard->exportOutPointsCheck()->isChecked());
    EXPECT_FALSE(wizard->exportDurations()->isChecked());
    EXPECT_TRUE(wizard->exportDurations()->isEnabled());
    EXPECT_FALSE(wizard->exportSpeakerNamesCheck()->isChecked());
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u":"_s);
    choose(*wizard, u"text"_s);
    EXPECT_FALSE(wizard->textRemoveCodesCheck()->isChecked());
    choose(*wizard, u"stl"_s);
    EXPECT_TRUE(wizard->stlVariableField()->toPlainText().isEmpty());
    choose(*wizard, u"fcp"_s);
    // Final Cut Pro starts without a template, so an export in this state ends in an error until
    // one is loaded or the default is used.
    EXPECT_TRUE(wizard->fcpTemplateField()->toPlainText().isEmpty());
}

// --- working copies -------------------------------------------------------------------------

TEST_F(ExportWizardTest, options_survive_a_switch_of_format_and_the_extension_follows_it)
{
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->exportOutPointsCheck()->setChecked(false);
    wizard->exportSpeakerNamesCheck()->setChecked(true);
    wizard->speakerDelimiterField()->setText(u" - "_s);
    // The name is noted on each of the three stops, html, subrip and html again, to show that the
    // extension is replaced and not added: interview.srt, not interview.html.srt.
    QStringList names{wizard->shortFileNameField()->text()};
    choose(*wizard, u"subrip"_s);
    names << wizard->shortFileNameField()->text();
    choose(*wizard, u"html"_s);
    names << wizard->shortFileNameField()->text();
    EXPECT_EQ(names, QStringList({u"interview.html"_s, u"interview.srt"_s, u"interview.html"_s}));
    // The name "x" is a dummy that yields the folder; both sides go through absolutePath so that
    // they are written alike.
    EXPECT_EQ(QFileInfo(wizard->target()).absolutePath(), QFileInfo(path(u"x"_s)).absolutePath())
        << "a format change never moves the target";
    EXPECT_FALSE(wizard->exportOutPointsCheck()->isChecked());
    EXPECT_TRUE(wizard->exportSpeakerNamesCheck()->isChecked());
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u" - "_s);
    EXPECT_TRUE(stored<FieldBasedFormat>(u"html"_s)->getOutField()) << "nothing applied yet";

    wizard->CancelButton_Action();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(stored<FieldBasedFormat>(u"html"_s)->getOutField()) << "Cancel drops the copies";
    // A new wizard reads its values from the document again, so the colon shows that the " - "
    // typed before Cancel is gone.
    EXPECT_EQ(open(u"html"_s)->speakerDelimiterField()->text(), u":"_s);
}

TEST_F(ExportWizardTest, apply_then_cancel_keeps_the_applied_options_and_target)
{
    std::unique_ptr<ExportWizard> wizard = open(u"text"_s);
    wizard->textRemoveCodesCheck()->setChecked(true);
    wizard->shortFileNameField()->setText(u"notes.txt"_s);
    wizard->ApplyButton_Action();
    wizard->textRemoveCodesCheck()->setChecked(false); // after the Apply: lost on Cancel
    wizard->CancelButton_Action();

    EXPECT_TRUE(stored<PlainTextFormat>(u"text"_s)->getStripTimeCodes());
    EXPECT_EQ(doc->exportFile(), path(u"notes.txt"_s));
    EXPECT_FALSE(doc->isDirty()) << "export settings do not change the document";
    std::unique_ptr<ExportWizard> next = open(u"text"_s);
    EXPECT_TRUE(next->textRemoveCodesCheck()->isChecked());
    // A stored export file takes the place of the default name: without the Apply above, this
    // field would read interview.txt.
    EXPECT_EQ(next->shortFileNameField()->text(), u"notes.txt"_s);
    // Compares addresses, not contents. The values are equal after the Apply, but if the objects
    // were the same, edits would reach the document before Apply and Cancel could not drop them.
    EXPECT_NE(next->getFormat(u"text"_s), doc->getDataFormat(u"text"_s))
        << "the wizard edits a copy, never the document's own object";
}

TEST_F(ExportWizardTest, each_field_based_format_keeps_its_own_values)
{
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->speakerDelimiterField()->setText(u"-"_s);
    // The three formats share one delimiter field, so a switch must save it into the copy being
    // left before loading the one being entered. With the steps swapped, html would lose its "-"
    // and the field would no longer hold what was typed.
    choose(*wizard, u"xml"_s);
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u":"_s);
    wizard->speakerDelimiterField()->setText(u""_s);
    choose(*wizard, u"tabbed"_s);
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u":"_s);
    choose(*wizard, u"html"_s);
    EXPECT_EQ(wizard->speakerDelimiterField()->text(), u"-"_s);
    wizard->ApplyButton_Action();
    EXPECT_EQ(stored<FieldBasedFormat>(u"xml"_s)->getSpeakerDelimiter(), QString())
        << "an empty delimiter is stored empty";
    EXPECT_EQ(stored<FieldBasedFormat>(u"html"_s)->getSpeakerDelimiter(), u"-"_s);
}

TEST_F(ExportWizardTest, export_durations_is_enabled_only_with_out_points_and_keeps_its_mark)
{
    std::unique_ptr<ExportWizard> wizard = open(u"tabbed"_s);
    wizard->exportDurations()->setChecked(true);
    // Turning off out points disables the durations box but leaves its tick, so the user's choice
    // is back when out points are turned on again.
    wizard->exportOutPointsCheck()->setChecked(false);
    EXPECT_FALSE(wizard->exportDurations()->isEnabled());
    EXPECT_TRUE(wizard->exportDurations()->isChecked());
    wizard->ApplyButton_Action();
    EXPECT_TRUE(stored<FieldBasedFormat>(u"tabbed"_s)->getDurationField())
        << "stored as the box shows it, also while disabled";
    wizard->exportOutPointsCheck()->setChecked(true);
    EXPECT_TRUE(wizard->exportDurations()->isEnabled());

    // This changes the document while the wizard is open, and the page still shows it. The working
    // copy of html is therefore made no earlier than the switch on the next line; copying every
    // format when the wizard opens would break this check.
    stored<FieldBasedFormat>(u"html"_s)->setOutField(false);
    choose(*wizard, u"html"_s);
    EXPECT_FALSE(wizard->exportDurations()->isEnabled()) << "loading the page sets it too";
}

TEST_F(ExportWizardTest, advanced_options_change_the_shown_copy_until_applied)
{
    // The factory answers in place of the advanced options dialog and records the format it was
    // called for, so no second window has to be driven.
    factory.answer = EncodingFactory::Choice{u"Shift_JIS"_s, u"\r\n"_s};
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->editAdvancedOptions()->click();
    ASSERT_EQ(factory.shownFor.size(), 1);
    // The dialog gets the wizard's working copy. Given the document's own object, it would change
    // the stored encoding at once, and the Cancel below could not undo it.
    EXPECT_EQ(factory.shownFor.first(), wizard->currentFormat());
    wizard->CancelButton_Action();
    EXPECT_EQ(stored<BaseTextFormat>(u"html"_s)->getEncoding(), TextEncoding::utf8());

    wizard = open(u"html"_s);
    wizard->editAdvancedOptions()->click();
    wizard->ApplyButton_Action();
    EXPECT_EQ(stored<BaseTextFormat>(u"html"_s)->getEncoding().internetName(), u"Shift_JIS"_s);
    EXPECT_EQ(stored<BaseTextFormat>(u"html"_s)->getLineEnding(), u"\r\n"_s);
    EXPECT_EQ(stored<BaseTextFormat>(u"xml"_s)->getLineEnding(), BaseTextFormat::nativeLineEnding())
        << "only the shown format";
}

// --- Final Cut Pro template -------------------------------------------------------------------

TEST_F(ExportWizardTest, use_default_reaches_the_document_only_when_applied)
{
    std::unique_ptr<ExportWizard> wizard = open(u"fcp"_s);
    wizard->fcpUseDefault()->click();
    wizard->CancelButton_Action();
    EXPECT_TRUE(stored<FinalCutProFormat>(u"fcp"_s)->getTemplate().isEmpty());

    wizard = open(u"fcp"_s);
    wizard->fcpUseDefault()->click();
    wizard->ApplyButton_Action();
    // The text area holds paragraphs; the template's lines end in CR.
    EXPECT_EQ(replaceLineEndings(stored<FinalCutProFormat>(u"fcp"_s)->getTemplate(), u"\r"),
              FinalCutProFormat::defaultTemplate());
}

TEST_F(ExportWizardTest, a_loaded_template_is_taken_as_it_is_and_judged_by_the_export)
{
    // The first three bytes are the UTF-8 byte order mark. It belongs to the file and not to the
    // text, so the field must show the content without it.
    ASSERT_TRUE(writeFile(path(u"notes.xml"_s), "\xEF\xBB\xBFnot a template at all"));
    runner.addAnswer(ChosenFile{path(u"notes.xml"_s)});
    // Answers are used in the order they are queued. The first serves the file dialog, and this
    // one closes the error message that comes up later, on Export.
    runner.addAnswer(DialogAnswer::Action);
    std::unique_ptr<ExportWizard> wizard = open(u"fcp"_s);
    wizard->fcpLoadXMLFile()->click();
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    EXPECT_EQ(runner.fileDialogs().first().kind, FileDialogKind::Open);
    EXPECT_EQ(runner.fileDialogs().first().filter, u"XML Files (*.xml)"_s);
    EXPECT_EQ(wizard->fcpTemplateField()->toPlainText(), u"not a template at all"_s);

    wizard->ExportButton_Action();
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_TRUE(runner.messages().first().message.startsWith(u"Export Error: XML parsing error"_s))
        << runner.messages().first().message.toStdString();
    // A template that fails to parse must leave no empty or partial file at the target.
    EXPECT_FALSE(QFileInfo::exists(path(u"interview.xml"_s)));
}

TEST_F(ExportWizardTest, a_template_that_cannot_be_read_says_why_and_keeps_the_field)
{
    // A folder with a matching name exists but cannot be read as a file, and missing.xml does not
    // exist at all. Five answers serve three clicks: a choice and a closed message for each of the
    // two failures, then the cancelled dialog.
    QDir(dir.path()).mkdir(u"folder.xml"_s);
    runner.addAnswer(ChosenFile{path(u"folder.xml"_s)});
    runner.addAnswer(DialogAnswer::Action);
    runner.addAnswer(ChosenFile{path(u"missing.xml"_s)});
    runner.addAnswer(DialogAnswer::Action);
    runner.addAnswer(DialogAnswer::Cancel);
    std::unique_ptr<ExportWizard> wizard = open(u"fcp"_s);
    // The field is filled beforehand, so a failed load that cleared or replaced the text would
    // show up.
    wizard->fcpTemplateField()->setPlainText(u"<xmeml/>"_s);
    wizard->fcpLoadXMLFile()->click();
    wizard->fcpLoadXMLFile()->click();
    wizard->fcpLoadXMLFile()->click(); // cancelled: nothing at all
    EXPECT_EQ(wizard->fcpTemplateField()->toPlainText(), u"<xmeml/>"_s);
    ASSERT_EQ(runner.messages().size(), 2);
    for (const MessageRequest &request : runner.messages()) {
        EXPECT_EQ(request.message, u"The template file could not be read."_s);
        EXPECT_FALSE(request.explanation.isEmpty());
    }
    EXPECT_TRUE(runner.messages().at(0).explanation.contains(u"folder.xml"_s));
}

TEST_F(ExportWizardTest, a_template_past_16_mb_is_refused_and_keeps_the_field)
{
    {
        // The file is stretched to 16 * 1024 * 1024 + 1 = 16777217 bytes, one past the limit,
        // without writing any content. The block ends before the wizard opens, so the file is
        // closed by the time it is read.
        QFile huge(path(u"huge.xml"_s));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(16 * 1024 * 1024 + 1));
    }
    runner.addAnswer(ChosenFile{path(u"huge.xml"_s)});
    runner.addAnswer(DialogAnswer::Action);
    std::unique_ptr<ExportWizard> wizard = open(u"fcp"_s);
    wizard->fcpTemplateField()->setPlainText(u"<xmeml/>"_s);
    wizard->fcpLoadXMLFile()->click();
    EXPECT_EQ(wizard->fcpTemplateField()->toPlainText(), u"<xmeml/>"_s);
    EXPECT_EQ(messages(), QStringList{u"Load Template: The template file could not be read. / "
                                      u"\"huge.xml\" is larger than 16 MB."_s});
}

// --- target -----------------------------------------------------------------------------------

TEST_F(ExportWizardTest, the_target_lies_beside_the_document_or_on_the_desktop)
{
    std::unique_ptr<ExportWizard> wizard = open(u"text"_s);
    EXPECT_EQ(wizard->target(), path(u"interview.txt"_s));
    EXPECT_EQ(wizard->shortFileNameField()->toolTip(),
              u"Export to 'interview.txt' in "_s + QDir::toNativeSeparators(dir.path()));
    // A widget in a window that is not shown has no focus, so a hidden wizard is accepted here.
    // The selected text is checked in either case.
    EXPECT_TRUE(wizard->shortFileNameField()->hasFocus() || !wizard->isVisible());
    EXPECT_EQ(wizard->shortFileNameField()->selectedText(), u"interview.txt"_s);

    std::unique_ptr<TranscriptDocument> untitled = document(kText);
    wizard = open(u"text"_s, untitled.get());
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A document without a file has no folder or name to borrow, so the desktop and "untitled"
    // stand in for them.
    EXPECT_EQ(wizard->target(), QDir(desktop).absoluteFilePath(u"untitled.txt"_s));
}

TEST_F(ExportWizardTest, without_a_target_the_name_field_asks_for_one_and_export_is_off)
{
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->setTargetFile(QString());
    // The prompt stands in the name field itself. The field is disabled along with it, so the
    // prompt cannot be edited or taken for a file name.
    EXPECT_EQ(wizard->shortFileNameField()->text(),
              u"(click the Choose button to define a file)"_s);
    EXPECT_FALSE(wizard->shortFileNameField()->isEnabled());
    EXPECT_EQ(wizard->shortFileNameField()->toolTip(), u"Choose a file to export to."_s);
    EXPECT_FALSE(wizard->exportButton()->isEnabled());
    EXPECT_FALSE(wizard->targetDefinition()->nameField()->isEnabled());
    // The export button is off, so dismiss is called directly: confirming checks for a target
    // itself and does not rely on the state of the button.
    wizard->dismiss(true);
    EXPECT_EQ(messages(), QStringList({u"Select a File: Please select a target file to export to."_s}));
    EXPECT_FALSE(wizard->successfulExport());
}

// Runs one test over the sources a start folder can come from; each case says which of them are
// present.
class ExportWizardChoose : public ExportWizardTest,
                           public testing::WithParamInterface<StartFolderCase>
{};

TEST_P(ExportWizardChoose, choose_asks_in_the_nearest_known_folder)
{
    const StartFolderCase &c = GetParam();
    QDir(dir.path()).mkpath(u"target"_s);
    QDir(dir.path()).mkpath(u"saved"_s);
    std::unique_ptr<TranscriptDocument> untitled = document(kText);
    std::unique_ptr<ExportWizard> wizard = open(u"subrip"_s, c.savedDocument ? doc.get()
                                                                            : untitled.get());
    // Opening the wizard has already set a target, so a case without a file of its own must clear
    // it, or the target's folder would win every time.
    wizard->setTargetFile(c.ownFile ? path(u"target/talk.srt"_s) : QString());
    // Set after the wizard was opened, so the wizard has to read it at the click and not keep an
    // earlier value.
    if (c.remembered)
        utilities.mLastSavedDocFile = path(u"saved/other.qixntr"_s);
    runner.addAnswer(DialogAnswer::Cancel);
    wizard->chooseFileButton()->click();
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    const FileDialogRequest &request = runner.fileDialogs().first();
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.title, u"Select an Export Destination"_s);
    EXPECT_EQ(request.actionCaption, u"Export"_s);
    EXPECT_EQ(request.filter, u"Subrip Files (*.srt)"_s);
    // The suggestion is the name of the target, or "export" with the extension of the format when
    // there is no target.
    EXPECT_EQ(request.suggestedName, c.ownFile ? u"talk.srt"_s : u"export.srt"_s);
    EXPECT_EQ(request.startFolder, startFolder(c));
    EXPECT_EQ(wizard->target(), c.ownFile ? path(u"target/talk.srt"_s) : QString())
        << "a cancelled dialog changes nothing";
}

// Each of the first three cases removes the nearest source and keeps those further away, so a
// wrong order of preference shows up as another folder. The last case has none, and the request
// carries an empty start folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExportWizardChoose,
    testing::Values(StartFolderCase{"target_first", true, true, true, "target"},
                    StartFolderCase{"then_the_document", false, true, true, "."},
                    StartFolderCase{"then_the_last_saved_document", false, false, true, "saved"},
                    StartFolderCase{"else_the_dialogs_own", false, false, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExportWizardTest, a_chosen_file_is_taken_as_named_until_the_format_changes)
{
    QDir(dir.path()).mkpath(u"out"_s);
    runner.addAnswer(ChosenFile{path(u"out/final"_s)});
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->chooseFileButton()->click();
    // The chosen name has no extension and none is added, though html is selected. The later
    // switch to vtt turns "final" into "final.vtt", so the extension is set by the change of
    // format and not by the choice.
    EXPECT_EQ(wizard->target(), path(u"out/final"_s));
    EXPECT_EQ(wizard->shortFileNameField()->text(), u"final"_s);
    choose(*wizard, u"vtt"_s);
    EXPECT_EQ(wizard->target(), path(u"out/final.vtt"_s));
}

TEST_F(ExportWizardTest, a_name_typed_without_extension_is_exported_as_typed)
{
    std::unique_ptr<ExportWizard> wizard = open(u"text"_s);
    wizard->shortFileNameField()->setText(u"notes"_s);
    wizard->ExportButton_Action();
    EXPECT_TRUE(wizard->successfulExport());
    // The bytes are the format's own for plain text, although the name lacks .txt: the selected
    // row decides the format, not the extension.
    EXPECT_EQ(readFile(path(u"notes"_s)), formatExport(u"text"_s, u"expected.txt"_s));
    EXPECT_EQ(doc->exportFile(), path(u"notes"_s));
}

// Takes names that cannot stand for a file in the target's folder: an empty one, the folder
// itself, its parent, and one with a separator.
class ExportWizardBadNames : public ExportWizardTest, public testing::WithParamInterface<const char *>
{};

TEST_P(ExportWizardBadNames, a_name_that_names_no_file_asks_for_a_target)
{
    // The folder exists, so "a/b" could be written if it were taken as a path. Its refusal comes
    // from the name and not from a missing folder.
    QDir(dir.path()).mkpath(u"a"_s);
    std::unique_ptr<ExportWizard> wizard = open(u"text"_s);
    wizard->shortFileNameField()->setText(QString::fromUtf8(GetParam()));
    wizard->ExportButton_Action();
    EXPECT_EQ(messages(), QStringList({u"Select a File: Please select a target file to export to."_s}));
    EXPECT_FALSE(wizard->successfulExport());
    // Folders are left out of the listing, so the document's own file is the one entry expected.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({u"interview.qixntr"_s}))
        << "nothing written";
    EXPECT_TRUE(QDir(path(u"a"_s)).isEmpty());

    runner.addAnswer(DialogAnswer::Action);
    wizard->shortFileNameField()->setText(u"fixed.txt"_s);
    wizard->ExportButton_Action();
    EXPECT_TRUE(wizard->successfulExport()) << "a corrected name exports without reopening";
    EXPECT_TRUE(QFileInfo::exists(path(u"fixed.txt"_s)));
}

// Names such as ".." and "a/b" are not allowed in a test name, so the cases are numbered by
// position: case0 is the empty name and case3 is "a/b".
INSTANTIATE_TEST_SUITE_P(Names, ExportWizardBadNames, testing::Values("", ".", "..", "a/b"),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// --- the export -------------------------------------------------------------------------------

class ExportWizardWrites : public ExportWizardTest, public testing::WithParamInterface<const char *>
{};

TEST_P(ExportWizardWrites, the_file_is_what_the_format_writes)
{
    const QString id = QString::fromLatin1(GetParam());
    std::unique_ptr<ExportWizard> wizard = open(id);
    // The other formats export with their defaults; Final Cut Pro needs a template first, and
    // formatExport sets the same one on its side.
    if (id == u"fcp"_s)
        wizard->fcpUseDefault()->click();
    const QString target = wizard->target();
    wizard->ExportButton_Action();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(wizard->successfulExport());
    EXPECT_FALSE(wizard->isVisible());
    // The HTML page is titled after its file: the same name, in a folder of its own.
    QDir(dir.path()).mkdir(u"expected"_s);
    // Both sides use default options and the same document, so a difference points to something
    // the wizard changed or failed to pass on.
    EXPECT_EQ(readFile(target), formatExport(id, u"expected/"_s + QFileInfo(target).fileName()))
        << target.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportWizardWrites,
                         testing::Values("html", "text", "tabbed", "xml", "fcp", "stl", "subrip",
                                         "vtt"));

TEST_F(ExportWizardTest, an_existing_target_is_replaced_only_when_the_user_says_so)
{
    const QString target = path(u"interview.srt"_s);
    ASSERT_TRUE(writeFile(target, "old captions"));
    runner.addAnswer(DialogAnswer::Action); // the default button, "Cancel"
    std::unique_ptr<ExportWizard> wizard = open(u"subrip"_s);
    // Export works in steps: the settings are applied first, then the question is asked, then the
    // file is written. Declining therefore leaves the old file alone, but the document already
    // remembers the target.
    wizard->ExportButton_Action();
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().title, u"Replace This File?"_s);
    EXPECT_EQ(runner.messages().first().message,
              u"The file \"interview.srt\" already exists. Are you sure you want to replace it?"_s);
    EXPECT_EQ(readFile(target), QByteArray("old captions"));
    EXPECT_FALSE(wizard->successfulExport());
    EXPECT_EQ(doc->exportFile(), target) << "the settings are applied all the same";

    runner.addAnswer(DialogAnswer::Alternate); // "Replace"
    wizard->ExportButton_Action();
    EXPECT_TRUE(wizard->successfulExport());
    EXPECT_EQ(readFile(target), formatExport(u"subrip"_s, u"expected.srt"_s));
}

TEST_F(ExportWizardTest, replacing_without_asking_holds_for_the_later_wizards_of_the_run)
{
    const QString target = path(u"interview.vtt"_s);
    ASSERT_TRUE(writeFile(target, "old"));
    std::unique_ptr<ExportWizard> wizard = open(u"vtt"_s);
    EXPECT_FALSE(wizard->replaceWithoutAskingCheck()->isChecked());
    // The tick counts for the very export that applies it: the file exists, yet no question is
    // asked.
    wizard->replaceWithoutAskingCheck()->setChecked(true);
    wizard->ExportButton_Action();
    EXPECT_TRUE(runner.messages().isEmpty());
    EXPECT_TRUE(wizard->successfulExport());
    EXPECT_NE(readFile(target), QByteArray("old"));
    EXPECT_TRUE(open(u"vtt"_s)->replaceWithoutAskingCheck()->isChecked());

    std::unique_ptr<ExportWizard> unapplied = open(u"vtt"_s);
    // The shared setting changes when the wizard's values are applied, not when the box is
    // clicked, so a cancelled wizard leaves it on for the next one.
    unapplied->replaceWithoutAskingCheck()->setChecked(false);
    unapplied->CancelButton_Action();
    EXPECT_TRUE(open(u"vtt"_s)->replaceWithoutAskingCheck()->isChecked());
}

TEST_F(ExportWizardTest, a_failed_export_keeps_the_old_file_and_the_wizard_open)
{
    const QString target = path(u"interview.xml"_s);
    ASSERT_TRUE(writeFile(target, "<old/>"));
    std::unique_ptr<ExportWizard> wizard = open(u"fcp"_s);
    wizard->show();
    // Skips the replace question, so the one message left to expect is the error from the format.
    wizard->replaceWithoutAskingCheck()->setChecked(true);
    wizard->ExportButton_Action();
    EXPECT_EQ(messages(),
              QStringList({u"Export Error: Export Error: Please provide an XML template."_s}));
    // Replacing was agreed to, yet the old content must survive: the target may not be emptied
    // before the format has produced its output.
    EXPECT_EQ(readFile(target), QByteArray("<old/>"));
    EXPECT_FALSE(wizard->successfulExport());
    EXPECT_TRUE(wizard->isVisible());

    // The wizard stayed open with its state, so adding the template is enough for a second try.
    wizard->fcpUseDefault()->click();
    wizard->ExportButton_Action();
    EXPECT_TRUE(wizard->successfulExport()) << "corrected, the second Export works";
    EXPECT_NE(readFile(target), QByteArray("<old/>"));
}

TEST_F(ExportWizardTest, a_target_that_cannot_be_written_reports_the_reason)
{
    // A regular file takes the place of the target's folder. No file can be created beneath it
    // whatever rights the user has, which makes the failure more reliable than a write-protected
    // folder.
    ASSERT_TRUE(writeFile(path(u"plain"_s), "a file, not a folder"));
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    wizard->setTargetFile(path(u"plain/talk.html"_s));
    wizard->ExportButton_Action();
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().title, u"Export Error"_s);
    EXPECT_EQ(runner.messages().first().message,
              u"Export Error: The export file could not be written."_s);
    // Checks that a reason is given and leaves its wording open.
    EXPECT_FALSE(runner.messages().first().explanation.isEmpty());
    EXPECT_FALSE(wizard->successfulExport());
}

// --- the window ---------------------------------------------------------------------------------

struct PageCase
{
    const char *id;
    const char *fitted; ///< the control the page ends 32 pixels below
};

// Takes a format and the lowest control of its page, which sets the height of the page and so of
// the window.
class ExportWizardPages : public ExportWizardTest, public testing::WithParamInterface<PageCase>
{};

TEST_P(ExportWizardPages, the_height_fits_the_page_and_the_lower_rows_follow)
{
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    // Measures from the top of a control to the lower edge of the window. mapTo gives the position
    // in the window even when the control lies inside other widgets.
    const auto fromBottom = [&wizard](QWidget *control) {
        return wizard->height() - control->mapTo(wizard.get(), QPoint()).y();
    };
    // Both gaps are taken on the html page before the switch, so the checks below show that the
    // lower rows move with the window's edge as the height changes.
    const int fieldGap = fromBottom(wizard->shortFileNameField());
    const int buttonGap = fromBottom(wizard->exportButton());
    choose(*wizard, QString::fromLatin1(GetParam().id));
    auto *control = wizard->findChild<QWidget *>(QString::fromLatin1(GetParam().fitted));
    ASSERT_TRUE(control);
    const int controlBottom = control->mapTo(wizard.get(), QPoint()).y() + control->height();
    // QRect::bottom() is one less than top plus height, so 1 is added to get the true edge: a
    // panel at y 100 with height 50 has bottom() 149 and ends at 150.
    EXPECT_EQ(wizard->optionsPanel()->geometry().bottom() + 1, controlBottom + 32);
    EXPECT_EQ(fromBottom(wizard->shortFileNameField()), fieldGap);
    EXPECT_EQ(fromBottom(wizard->exportButton()), buttonGap);
    // The definition control is kept in step with the target but placed below the window's lower
    // edge, so every change of height must leave it outside.
    EXPECT_GE(wizard->targetDefinition()->y(), wizard->height()) << "never in view";
    EXPECT_EQ(wizard->width(), 640);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExportWizardPages,
    testing::Values(PageCase{"text", "TextRemoveLabel"}, PageCase{"xml", "SpeakerDelimiterField"},
                    PageCase{"subrip", "BlankLabel"}, PageCase{"stl", "STLVariableField"},
                    PageCase{"fcp", "FCPUseDefault"}, PageCase{"html", "SpeakerDelimiterField"}),
    [](const auto &info) { return std::string(info.param.id); });

TEST_F(ExportWizardTest, the_buttons_read_apply_export_cancel_and_answer_their_keys)
{
    std::unique_ptr<ExportWizard> wizard = open(u"text"_s);
    wizard->show();
    // Focus takes effect in the active window, so the test activates the wizard and waits before
    // it sets focus and sends keys.
    QApplication::setActiveWindow(wizard.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    // From left to right the buttons are advanced options, Apply, Export and Cancel.
    EXPECT_LT(wizard->applyButton()->x(), wizard->exportButton()->x());
    EXPECT_LT(wizard->exportButton()->x(), wizard->cancelButton()->x());
    EXPECT_LT(wizard->editAdvancedOptions()->x(), wizard->applyButton()->x());

    // Return in the commands of STL is a line break, not the default button.
    choose(*wizard, u"stl"_s);
    wizard->stlVariableField()->setFocus();
    QTest::keyClick(wizard->stlVariableField(), Qt::Key_Return);
    EXPECT_TRUE(wizard->isVisible());
    // The line break must also arrive in the text: a key that was merely swallowed would leave the
    // window open too.
    EXPECT_EQ(wizard->stlVariableField()->toPlainText(), u"\n"_s);

    choose(*wizard, u"text"_s);
    wizard->shortFileNameField()->setFocus();
    // In a field of one line, Return goes on to the default button, so the wizard exports and
    // closes.
    QTest::keyClick(wizard->shortFileNameField(), Qt::Key_Return);
    EXPECT_TRUE(wizard->successfulExport());
    EXPECT_FALSE(wizard->isVisible());

    // The first wizard has closed, so Escape gets a new one. It must act as Cancel even while the
    // name field has the focus.
    std::unique_ptr<ExportWizard> cancelled = open(u"text"_s);
    cancelled->show();
    QApplication::setActiveWindow(cancelled.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(cancelled.get()));
    QTest::keyClick(cancelled->shortFileNameField(), Qt::Key_Escape);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_FALSE(cancelled->successfulExport());
}

TEST_F(ExportWizardTest, the_opener_runs_it_modally_and_reports_the_export)
{
    // This factory makes real wizards, so the call goes through the opener as in the program, down
    // to the result handed back.
    WizardFactory<ExportWizard, ExportWizardDialog> makes(*this);
    DialogUtilities opener(runner, makes, sources);
    // Registered before dlgExport, which runs the wizard modally and returns after it closes; a
    // click placed after the call would come too late.
    whenShown<ExportWizard>([](ExportWizard *wizard) { wizard->exportButton()->click(); });
    EXPECT_TRUE(opener.dlgExport(*doc, TimeCode::fromSeconds(10), u"html"_s));
    EXPECT_TRUE(QFileInfo::exists(path(u"interview.html"_s)));
    // The first run left interview.html on disk, but Cancel closes the wizard before the replace
    // question can come up, so no answer is queued.
    whenShown<ExportWizard>([](ExportWizard *wizard) { wizard->cancelButton()->click(); });
    EXPECT_FALSE(opener.dlgExport(*doc, TimeCode::fromSeconds(10), u"html"_s));
}

TEST_F(ExportWizardTest, pictures_of_the_html_and_final_cut_pro_pages)
{
    std::unique_ptr<ExportWizard> wizard = open(u"html"_s);
    const QImage html = shot(*wizard, u"exportwizard-html"_s);
    choose(*wizard, u"fcp"_s);
    // Fills the template field, so the picture shows the page with content.
    wizard->fcpUseDefault()->click();
    const QImage fcp = shot(*wizard, u"exportwizard-fcp"_s);
    EXPECT_EQ(html.width(), 640);
    // The width is 640 on either page, so a difference in size can come just from the height.
    EXPECT_NE(html.size(), fcp.size()) << "each page has its height";
}

} // namespace
