// "Transcribe File": the menus, the remembered choices, the advanced options and what reaches
// the job.
#include "transcription/gui/whispersettingsdialog.h"

#include "dialogtesting.h"

#include "controls/gui/kv_pushbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Each test starts with nothing remembered and with three model files. The remembered choices are
// static state of WhisperSettingsDialog, so they outlive any one dialog and would pass from test
// to test without the resets. configure() runs the real modal path through configureJob, while
// tests of looks build the dialog directly and never enter its event loop. earlierDialog() uses
// configure() to leave choices behind for a later dialog of the same test.
class SettingsDialog : public dialogtesting::TranscriptionDialogTest
{
protected:
    void SetUp() override
    {
        // The base goes first because addModel() and models() come from it; TearDown undoes the
        // two steps in the opposite order.
        TranscriptionDialogTest::SetUp();
        WhisperSettingsDialog::resetRemembered();
        // The menu shows these as "Base", "Tiny" and "My Model": the ggml- prefix and the ending
        // are dropped and the first letter raised. The third file has no prefix, so it covers a
        // name that is shown as it stands.
        addModel(u"ggml-base.bin"_s);
        addModel(u"ggml-tiny.bin"_s);
        addModel(u"My Model.bin"_s);
    }
    void TearDown() override
    {
        WhisperSettingsDialog::resetRemembered();
        TranscriptionDialogTest::TearDown();
    }

    // The context only borrows the catalogue and the runner, and its callback captures this, so it
    // must not outlive the fixture.
    WhisperSettingsContext context()
    {
        WhisperSettingsContext c;
        c.models = &models();
        c.dialogs = &runner;
        c.showModelsWindow = [this] { ++modelsWindowShown; };
        return c;
    }
    /// Runs configureJob, letting act work the dialog once it shows.
    bool configure(WhisperJob &job, std::function<void(WhisperSettingsDialog *)> act)
    {
        // act has to be handed over before configureJob, whose return value already tells how the
        // dialog ended. act must therefore end the dialog itself, as the callers' do with a
        // button, a key or close().
        whenShown<WhisperSettingsDialog>(std::move(act));
        return WhisperSettingsDialog::configureJob(job, context());
    }
    static void select(QComboBox *menu, const QString &text)
    {
        const int row = menu->findText(text);
        // findText gives -1 for a text without a row. The assertion leaves only this helper, so
        // after a failure the caller goes on with the menu unchanged.
        ASSERT_GE(row, 0) << text.toStdString();
        menu->setCurrentIndex(row);
    }

public:
    /// A dialog earlier in the run, ended by end.
    void earlierDialog(const QString &model, const QString &language, bool translate,
                       bool options, const std::function<void(WhisperSettingsDialog *)> &end)
    {
        // This job is thrown away when the helper returns, so whatever the next dialog shows of
        // this one can only have come through the remembered choices.
        WhisperJob job = newJob();
        configure(job, [=](WhisperSettingsDialog *dialog) {
            select(dialog->ModelPopup(), model);
            select(dialog->LanguagePopup(), language);
            dialog->TranslateCheck()->setChecked(translate);
            // The box may come up checked from a dialog before, so it is clicked only when it
            // differs from the wanted state; a click without the test would switch the options off
            // again.
            if (options != dialog->AdvancedOptionsCheck()->isChecked())
                dialog->AdvancedOptionsCheck()->click();
            end(dialog);
        });
    }
    // Public like earlierDialog, because the lambdas of the case table call both from outside the
    // fixture. The scan makes the catalogue notice that the file is gone.
    void removeModel(const QString &file)
    {
        ASSERT_TRUE(QFile::remove(modelPath(file)));
        models().scanModelFolder();
    }

    // Raised by the callback that context() hands out, so it counts requests for the models window
    // and not windows.
    int modelsWindowShown = 0;
};

// What the dialog shows when it comes up, after the earlier dialogs of a run.
struct OpenCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and may hold
    // only letters, digits and underscores.
    const char *name;
    /// Earlier in the run: dialogs, removed models.
    std::function<void(SettingsDialog &)> before;
    // Changes the fresh job before setJob sees it; an empty lambda leaves the job as newJob() made
    // it.
    std::function<void(WhisperJob &)> job;
    QString model;
    QString language;
    bool translate;
    bool options;
};

// Derives from the fixture so that the test can pass itself to OpenCase::before, which needs the
// fixture's helpers.
class SettingsDialogOpens : public SettingsDialog, public testing::WithParamInterface<OpenCase>
{
};

// The three buttons that end a dialog, shared by both case tables. They are clicked rather than
// calling accept or reject, so the dialog's own handlers decide what is remembered and written.
const auto cancel = [](WhisperSettingsDialog *d) { d->CancelButton()->click(); };
const auto manage = [](WhisperSettingsDialog *d) { d->ManageModelsButton()->click(); };
const auto transcribe = [](WhisperSettingsDialog *d) { d->OKButton()->click(); };

TEST_P(SettingsDialogOpens, with_the_rows_the_run_and_the_job_select)
{
    const OpenCase &c = GetParam();
    // Has to run before the dialog is built, since it changes what is remembered and which models
    // the catalogue holds.
    c.before(*this);
    WhisperJob job = newJob();
    c.job(job);
    // Built directly and not through configureJob, so it can be examined at leisure and even
    // before it is shown.
    WhisperSettingsDialog dialog(context());
    dialog.setJob(job);
    EXPECT_EQ(dialog.ModelPopup()->currentText(), c.model);
    EXPECT_EQ(dialog.LanguagePopup()->currentText(), c.language);
    EXPECT_EQ(dialog.TranslateCheck()->isChecked(), c.translate);
    EXPECT_EQ(dialog.AdvancedOptionsCheck()->isChecked(), c.options);
    // isHidden() is asked because the dialog has not been shown yet: isVisible() would be false
    // for every child, whatever the options say.
    for (QWidget *advanced : {static_cast<QWidget *>(dialog.LanguageLabel()),
                              static_cast<QWidget *>(dialog.LanguagePopup()),
                              static_cast<QWidget *>(dialog.TranslateCheck())})
        EXPECT_EQ(!advanced->isHidden(), c.options) << advanced->objectName().toStdString();
    // Hiding the options takes 76 pixels off the height and moves the buttons up by the same 76,
    // so they keep their distance from the lower edge: 272 - 229 and 196 - 153 are both 43.
    const int height = c.options ? 272 : 196;
    const int buttonsTop = c.options ? 229 : 153;
    EXPECT_EQ(dialog.size(), QSize(480, height));
    for (KV_PushButton *button :
         {dialog.ManageModelsButton(), dialog.OKButton(), dialog.CancelButton()}) {
        EXPECT_EQ(button->y(), buttonsTop) << button->objectName().toStdString();
        EXPECT_EQ(button->height(), 23) << button->objectName().toStdString();
    }
    dialog.show(); // the height stays as the open handler left it
    EXPECT_EQ(dialog.size(), QSize(480, height));
    EXPECT_EQ(dialog.OKButton()->y(), buttonsTop);
}

INSTANTIATE_TEST_SUITE_P(
    Transcription, SettingsDialogOpens,
    testing::Values(
        OpenCase{"first_of_the_run", [](SettingsDialog &) {}, [](WhisperJob &) {}, u"Base"_s,
                 u"Auto-detect"_s, false, false},
        OpenCase{"after_cancel",
                 [](SettingsDialog &t) {
                     // Cancel still hands the model on, but French and the translation do not come
                     // back: a fresh job's dialog starts at Auto-detect with the box clear.
                     t.earlierDialog(
                         u"Tiny"_s, u"French"_s, true, false, cancel);
                 },
                 [](WhisperJob &) {}, u"Tiny"_s, u"Auto-detect"_s, false, false},
        OpenCase{"after_manage_models",
                 [](SettingsDialog &t) {
                     // Leaving for the models window hands on the model just as Cancel does.
                     t.earlierDialog(
                         u"My Model"_s, u"German"_s, true, false, manage);
                 },
                 [](WhisperJob &) {}, u"My Model"_s, u"Auto-detect"_s, false, false},
        OpenCase{"remembered_model_removed",
                 [](SettingsDialog &t) {
                                          // Tiny is remembered and then deleted, so the next
                                          // dialog has no such row and falls back to the first
                                          // one, Base.
                                          t.earlierDialog(u"Tiny"_s, u"Auto-detect"_s, false, false, transcribe);
                     t.removeModel(u"ggml-tiny.bin"_s);
                 },
                 [](WhisperJob &) {}, u"Base"_s, u"Auto-detect"_s, false, false},
        OpenCase{"job_with_its_own_settings", [](SettingsDialog &) {},
                 [](WhisperJob &job) {
                     // The upper-case name still finds the row of ggml-tiny.bin, so file names are
                     // matched without regard to case. The job's language and translation are set
                     // in the controls although the options stay hidden.
                     job.setModelFilename(u"GGML-TINY.BIN"_s);
                     job.setLanguage(u"de"_s);
                     job.setTranslateToEnglish(true);
                 },
                 u"Tiny"_s, u"German"_s, true, false},
        OpenCase{"job_naming_what_is_not_there", [](SettingsDialog &) {},
                 [](WhisperJob &job) {
                     // Neither value has a row: the model falls back to the first row and the
                     // language to Auto-detect, with no empty selection.
                     job.setModelFilename(u"ggml-large.bin"_s);
                     job.setLanguage(u"xx"_s);
                 },
                 u"Base"_s, u"Auto-detect"_s, false, false},
        OpenCase{"advanced_options_shown_earlier",
                 [](SettingsDialog &t) {
                     // Of this dialog's advanced part only the open state is handed on, even by
                     // Cancel; Welsh gives way to Auto-detect.
                     t.earlierDialog(
                         u"Base"_s, u"Welsh"_s, false, true, cancel);
                 },
                 [](WhisperJob &) {}, u"Base"_s, u"Auto-detect"_s, false, true},
        OpenCase{"advanced_options_hidden_again",
                 [](SettingsDialog &t) {
                                          // The first dialog clicks the options on. The second
                                          // comes up with them on, is asked for false, and so
                                          // clicks them off, which is the state the third one must
                                          // show.
                                          t.earlierDialog(u"Base"_s, u"Welsh"_s, false, true, cancel);
                     t.earlierDialog(u"Base"_s, u"Welsh"_s, false, false, cancel);
                 },
                 [](WhisperJob &) {}, u"Base"_s, u"Auto-detect"_s, false, false},
        OpenCase{"a_restart_forgets_everything",
                 [](SettingsDialog &t) {
                     t.earlierDialog(
                         u"Tiny"_s, u"Welsh"_s, true, true, transcribe);
                     // Stands in for a restart, as the remembered choices live only in the
                     // process. Without it the dialog would open on Tiny with the options shown.
                     WhisperSettingsDialog::resetRemembered();
                 },
                 [](WhisperJob &) {}, u"Base"_s, u"Auto-detect"_s, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, without_a_model_shows_the_message_and_no_dialog)
{
    // The files go without the scan that removeModel() does, so the message must not depend on the
    // test asking for one.
    for (const QString &file : {u"ggml-base.bin"_s, u"ggml-tiny.bin"_s, u"My Model.bin"_s})
        ASSERT_TRUE(QFile::remove(modelPath(file)));
    WhisperJob job = newJob();
    // Taken before the call, to prove that a refusal leaves every setting of the job as it was.
    const QJsonObject params = job.dbObject().params();
    dialogtesting::ModalGuard guard;
    EXPECT_FALSE(WhisperSettingsDialog::configureJob(job, context()));
    EXPECT_EQ(guard.shown, 0);
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().message,
              u"Please download at least one model file to enable transcription."_s);
    EXPECT_EQ(job.dbObject().params(), params);
    EXPECT_EQ(modelsWindowShown, 0);

    // No catalogue at all is the same as an empty one.
    WhisperSettingsContext none = context();
    // The runner keeps its earlier messages, so the second refusal brings the count from 1 to 2.
    none.models = nullptr;
    EXPECT_FALSE(WhisperSettingsDialog::configureJob(job, none));
    EXPECT_EQ(runner.messages().size(), 2);
}

TEST_F(SettingsDialog, layout_after_the_open_handler)
{
    // The title and the label must show the file name without its folder and in full, not
    // shortened to fit.
    WhisperJob job = newJob(u"/media/An interview with a very long name that runs on.mp4"_s);
    WhisperSettingsDialog dialog(context());
    dialog.setJob(job);
    EXPECT_EQ(dialog.windowTitle(), u"Transcribe An interview with a very long name that runs on.mp4"_s);
    EXPECT_EQ(dialog.MediaName()->text(), u"An interview with a very long name that runs on.mp4"_s);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Equal minimum and maximum sizes fix the dialog's size for the user; the dialog itself has to
    // move both when the options open or close.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    dialog.AdvancedOptionsCheck()->click();
    // The open state is remembered at the click, while the dialog is still up, and does not wait
    // for a button.
    EXPECT_TRUE(WhisperSettingsDialog::remembered().showOptions);
    const auto at = [](QWidget *w) { return w->geometry(); };
    EXPECT_EQ(dialog.size(), QSize(480, 272));
    EXPECT_EQ(at(dialog.Label4()), QRect(20, 20, 120, 20));
    EXPECT_EQ(at(dialog.MediaName()), QRect(152, 20, 440, 20)); // past the right edge, as laid out
    EXPECT_EQ(at(dialog.Label1()), QRect(20, 52, 120, 20));
    EXPECT_EQ(at(dialog.ModelPopup()), QRect(152, 51, 264, 20));
    EXPECT_EQ(at(dialog.Label5()), QRect(152, 84, 308, 20));
    EXPECT_EQ(dialog.Label5()->palette().color(QPalette::WindowText), QColor(145, 145, 145));
    EXPECT_EQ(at(dialog.AdvancedOptionsCheck()), QRect(20, 116, 201, 20));
    EXPECT_EQ(at(dialog.LanguageLabel()), QRect(20, 148, 120, 20));
    EXPECT_EQ(at(dialog.LanguagePopup()), QRect(152, 147, 264, 20));
    EXPECT_EQ(at(dialog.TranslateCheck()), QRect(152, 180, 264, 20));
    // Transcribe stands left of Cancel; Manage Models keeps its corner.
    EXPECT_EQ(at(dialog.ManageModelsButton()), QRect(20, 229, 138, 23));
    // Transcribe ends at 268 + 100 = 368, 12 pixels before Cancel, which ends at 380 + 80 = 460
    // and so leaves a margin of 20 in the 480 wide dialog.
    EXPECT_EQ(at(dialog.OKButton()), QRect(268, 229, 100, 23));
    EXPECT_EQ(at(dialog.CancelButton()), QRect(380, 229, 80, 23));
    EXPECT_EQ(dialog.OKButton()->text(), u"Transcribe"_s);
    // The default button answers Return and the cancel role answers Escape. Manage Models also
    // ends the dialog without transcribing but must not take Escape from Cancel.
    EXPECT_TRUE(dialog.OKButton()->isDefault());
    EXPECT_TRUE(dialog.CancelButton()->isCancelRole());
    EXPECT_FALSE(dialog.ManageModelsButton()->isCancelRole());

    // The second click must restore the small layout exactly: the button row moves up by 76 while
    // the check box, which lies above the hidden part, stays at 116.
    dialog.AdvancedOptionsCheck()->click();
    EXPECT_FALSE(WhisperSettingsDialog::remembered().showOptions);
    EXPECT_EQ(dialog.size(), QSize(480, 196));
    EXPECT_EQ(at(dialog.ManageModelsButton()), QRect(20, 153, 138, 23));
    EXPECT_EQ(at(dialog.OKButton()), QRect(268, 153, 100, 23));
    EXPECT_EQ(at(dialog.CancelButton()), QRect(380, 153, 80, 23));
    EXPECT_EQ(at(dialog.AdvancedOptionsCheck()), QRect(20, 116, 201, 20));
}

TEST_F(SettingsDialog, menus_hold_the_models_by_label_and_58_language_rows)
{
    WhisperSettingsDialog dialog(context());
    QComboBox *models = dialog.ModelPopup();
    // Rows are sorted by label, which puts "My Model" between the two ggml files. The item data
    // holds the file name, which is what a job stores.
    ASSERT_EQ(models->count(), 3);
    EXPECT_EQ(models->itemText(0), u"Base"_s);
    EXPECT_EQ(models->itemText(1), u"My Model"_s);
    EXPECT_EQ(models->itemText(2), u"Tiny"_s);
    EXPECT_EQ(models->itemData(1).toString(), u"My Model.bin"_s);

    QComboBox *languages = dialog.LanguagePopup();
    // One row for Auto-detect and one for each of the 57 languages in the table.
    ASSERT_EQ(languages->count(), 58);
    EXPECT_EQ(languages->itemText(0), u"Auto-detect"_s);
    EXPECT_EQ(languages->itemData(0).toString(), u"auto"_s);
    const QJsonArray table = QJsonDocument::fromJson(WhisperSettingsDialog::languageTable()).array();
    ASSERT_EQ(table.size(), 57);
    QStringList codes;
    // Auto-detect takes row 0, so row n of the menu belongs to entry n - 1 of the table.
    for (int row = 1; row < languages->count(); ++row) {
        EXPECT_EQ(languages->itemText(row), table[row - 1][u"name"_s].toString());
        EXPECT_EQ(languages->itemData(row).toString(), table[row - 1][u"code"_s].toString());
        codes << languages->itemData(row).toString();
    }
    EXPECT_EQ(languages->itemText(1), u"Afrikaans"_s);
    EXPECT_EQ(languages->itemText(57), u"Welsh"_s);
    // By the alphabet Maori would come before Marathi, so this pins the menu to the table's own
    // order; sorting the rows would break it.
    EXPECT_EQ(languages->findText(u"Marathi"_s) + 1, languages->findText(u"Maori"_s));
    // codes leaves out Auto-detect, so its entries 12 to 14 are the menu's rows 13 to 15.
    EXPECT_EQ(codes.mid(12, 3), (QStringList{u"nl"_s, u"en"_s, u"et"_s}));
    // removeDuplicates returns how many entries it took out, so 0 means that no code occurs twice.
    EXPECT_EQ(codes.removeDuplicates(), 0);
    for (const QString &code : std::as_const(codes))
        EXPECT_EQ(code.size(), 2) << code.toStdString();
}

// One way to end the dialog, with the result configureJob must return for it and the number of
// times the models window must be asked for.
struct AnswerCase
{
    const char *name;
    std::function<void(WhisperSettingsDialog *)> answer;
    bool transcribe;
    int modelsWindow;
};

class SettingsDialogAnswers : public SettingsDialog,
                              public testing::WithParamInterface<AnswerCase>
{
};

// The choices are remembered whichever way the dialog ends; only Transcribe writes the job,
// and it writes the language and translation even while they are hidden.
TEST_P(SettingsDialogAnswers, remember_the_choices_and_write_the_job_only_on_transcribe)
{
    const AnswerCase &c = GetParam();
    WhisperJob job = newJob();
    // Set before the snapshot below, so the cases that do not transcribe check it too, as part of
    // params.
    job.setExtraArguments(u"-t 2"_s);
    const QJsonObject params = job.dbObject().params();
    const bool result = configure(job, [&](WhisperSettingsDialog *dialog) {
        // The options start hidden after the reset, so this click shows them and the later one
        // hides them again: the language and translation are chosen while visible, and showOptions
        // ends as false.
        dialog->AdvancedOptionsCheck()->click();
        select(dialog->LanguagePopup(), u"Maori"_s);
        dialog->TranslateCheck()->setChecked(true);
        dialog->AdvancedOptionsCheck()->click(); // hidden again
        select(dialog->ModelPopup(), u"Tiny"_s);
        c.answer(dialog);
    });
    EXPECT_EQ(result, c.transcribe);
    EXPECT_EQ(modelsWindowShown, c.modelsWindow);
    // The language and translation are kept here, although the opening cases expect a fresh job's
    // dialog to come up without them. Both hold at once: remembering a choice does not mean
    // selecting it for the next job.
    const WhisperSettingsDialog::Remembered &kept = WhisperSettingsDialog::remembered();
    EXPECT_EQ(kept.defaultModelFilename, u"ggml-tiny.bin"_s);
    EXPECT_EQ(kept.defaultLanguageCode, u"mi"_s);
    EXPECT_TRUE(kept.defaultTranslateToEnglish);
    EXPECT_FALSE(kept.showOptions);
    if (c.transcribe) {
        EXPECT_EQ(job.modelFilename(), u"ggml-tiny.bin"_s);
        EXPECT_EQ(job.language(), u"mi"_s);
        EXPECT_TRUE(job.translateToEnglish());
        EXPECT_EQ(job.extraArguments(), u"-t 2"_s); // never the dialog's business
    } else {
        EXPECT_EQ(job.dbObject().params(), params);
    }
    EXPECT_EQ(job.dbObject().id(), -1); // nothing saved
}

INSTANTIATE_TEST_SUITE_P(
    Transcription, SettingsDialogAnswers,
    testing::Values(AnswerCase{"transcribe", transcribe, true, 0},
                    AnswerCase{"cancel", cancel, false, 0},
                    AnswerCase{"manage_models", manage, false, 1},
                    AnswerCase{"escape",
                               [](WhisperSettingsDialog *d) {
                                   // The key goes to the model menu and not to the dialog, so the
                                   // case also needs the menu to let Escape through to Cancel.
                                   QTest::keyClick(d->ModelPopup(), Qt::Key_Escape);
                               },
                               false, 0},
                    AnswerCase{"return",
                               [](WhisperSettingsDialog *d) {
                                   // Likewise Return has to pass through the menu and reach the
                                   // default button, Transcribe.
                                   QTest::keyClick(d->ModelPopup(), Qt::Key_Return);
                               },
                               true, 0},
                    AnswerCase{"close_request", [](WhisperSettingsDialog *d) { d->close(); },
                               false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, auto_detect_writes_auto)
{
    WhisperJob job = newJob();
    // Starts from another language, so the test shows that choosing row 0 replaces the old code
    // with "auto" and does not leave it or clear it.
    job.setLanguage(u"fr"_s);
    EXPECT_TRUE(configure(job, [](WhisperSettingsDialog *dialog) {
        dialog->LanguagePopup()->setCurrentIndex(0);
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(job.language(), u"auto"_s);
    // No model was chosen here, so the job gets the file of the row the menu came up with.
    EXPECT_EQ(job.modelFilename(), u"ggml-base.bin"_s);
    EXPECT_FALSE(job.translateToEnglish());
}

} // namespace
