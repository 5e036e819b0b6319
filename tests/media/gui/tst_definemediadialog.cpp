// The Select Media Source dialog on real documents, worked while it runs modally.
#include "media/gui/definemediadialog.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"
#include "timecode/videoaspectratio.h"
#include "transcript/documenttesting.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Both strings serve twice: filters() gives them to the file dialogs, and the result cases compare
// them with the filters that were asked for. A case can so tell which of the two file choices
// reached the dialog.
const QString MediaFilter = u"Media Files (*.wav *.mp4);;Any File (*)"_s;
const QString AnyFilter = u"Any File (*)"_s;

// Only mediaOpenTypes is replaced; the other members of FileDialogFilters keep their defaults.
FileDialogFilters filters()
{
    FileDialogFilters f;
    f.mediaOpenTypes = [](bool anyFileOnly) { return anyFileOnly ? AnyFilter : MediaFilter; };
    return f;
}

// isHidden() reports the widget's own state, whatever its parents do. isVisible() would be false
// for every field on the two pages that are not on top, and describe() reads all three pages at
// once.
QString shown(const QWidget *w)
{
    return w->isHidden() ? u"hidden"_s : u"shown"_s;
}

// Every page as the user finds it, one line each.
QString describe(DefineMediaDialog *d)
{
    const auto row = [](const QComboBox *popup) { return QString::number(popup->currentIndex()); };
    // The help text depends on the chosen row, so the tip is compared with the help for the row
    // the popup shows now. A stale tip appears as WRONG TIP in the printed difference.
    const auto tip = [](const QComboBox *popup) {
        return popup->toolTip() == DefineMediaDialog::embeddedHelp(popup->currentIndex())
                   ? u"tip"_s
                   : u"WRONG TIP"_s;
    };
    // The texts go in through one arg() call with many arguments, which fills all the places in a
    // single pass. With chained calls a path or URL containing something like "%2" would be filled
    // in again; the chained call in the first line only inserts numbers.
    return QStringList{
        u"page %1 row %2"_s.arg(d->TypePanel()->currentIndex())
            .arg(d->SourceTypePopup()->currentIndex()),
        u"file %1 (%2) | %3 %4 %5/%6 %7 '%8'"_s.arg(
            d->FileLocation()->text(), d->mediaFile() ? u"chosen"_s : u"none"_s,
            row(d->FileTimeCodePopup()), tip(d->FileTimeCodePopup()), shown(d->FileStartTime()),
            shown(d->FileTimeHelp()), d->FileStartTime()->text(),
            d->FileDescription()->toPlainText()),
        u"url '%1' %2 %3 %4/%5 %6 '%7'"_s.arg(d->URLField()->text(), row(d->URLTimeCodePopup()),
                                              tip(d->URLTimeCodePopup()), shown(d->URLStartTime()),
                                              shown(d->URLTimeHelp()), d->URLStartTime()->text(),
                                              d->URLDescription()->toPlainText()),
        u"offline '%1' %2-%3 %4 '%5'"_s.arg(d->OfflineTitle()->text(), d->OfflineStart()->text(),
                                            d->OfflineEnd()->text(), d->getOfflineTimerMethod(),
                                            d->OfflineDescription()->toPlainText())}
        .join(u'\n');
}

// What a reference holds, as the dialog writes it.
QString summary(const MediaReference &r)
{
    // Stays empty for a type that is none of the three, so a reference without media reads
    // "undefined | embedded yes | ..." with nothing between the type and the first bar.
    QString where;
    if (r.isKind("file"))
        where = u" | file "_s + r.getFileDisplayPath();
    else if (r.isKind("url"))
        where = u" | url '"_s + r.url + u"'"_s;
    else if (r.isKind("offline"))
        where = u" | "_s + r.method + u" '"_s + r.title + u"'"_s;
    // Whole seconds print without a fraction, so a start of 3600 gives "start 3600".
    return u"%1%2 | embedded %3 | start %4 | duration %5 | '%6'"_s.arg(
        r.type, where, r.useEmbeddedTimecode ? u"yes"_s : u"no"_s, QString::number(r.start),
        QString::number(r.duration), r.description);
}

// Works for one-line fields and text areas alike. A line edit is selected first, so that typing
// replaces its old content, such as the 00:00:00.00 of a time field; in a text area the keys go in
// at the cursor, and the cases here start from an empty one.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    QTest::keyClicks(field, text);
}

// Sets up one real media file, a bus that records media messages, and dialogs answered from a
// script. A test makes its document with document(), works the dialog inside run(), and then
// checks the document and the heard lines.
class DefineMedia : public testing::Test
{
protected:
    DefineMedia()
    {
        // Must be set before document() is called, because the documents are constructed from
        // env.services.
        env.services.broadcaster = &bus;
        // The pattern is anchored at the start and keeps other traffic out, so a count of heard
        // lines is a count of media messages.
        bus.addPatternListener(&heard, nullptr, u"^transcript\\.media"_s);
        formatter.defaultTemplate(false);
        // The wrapper must not show up in the fields: the expected texts are bare times such as
        // 00:01:30.00, without brackets.
        formatter.setWrapper(u"[x]"_s);
        QDir(dir.path()).mkpath(u"media"_s);
        // The ampersand and the space are deliberate test data: an ampersand can mark a shortcut
        // letter in a Qt label, yet the path has to be shown unchanged.
        media = dir.filePath(u"media/Q&A talk.wav"_s);
        // Four bytes are enough, since the tests look at the path and at whether the file exists,
        // not at its sound.
        writeAll(media, "RIFF");
    }

    // Gives a document that is not dirty and has left nothing in the recorder, so that whatever is
    // found after run() comes from the dialog.
    std::unique_ptr<TranscriptDocument> document(std::optional<MediaReference> media = {})
    {
        auto doc = std::make_unique<TranscriptDocument>(env.services);
        if (media)
            doc->setMedia(*media);
        doc->setDirty(false, true);
        // Comes last, so that lines caused by setMedia or setDirty are dropped as well.
        heard.lines.clear();
        return doc;
    }

    // Runs the dialog for the document and hands it to act once it is up.
    void run(TranscriptDocument &doc, std::function<void(DefineMediaDialog *)> act)
    {
        bool acted = false;
        // Has to be arranged before defineMedia, which runs the dialog modally and returns only
        // when it has ended. For the same reason the lambda may hold acted by reference. An ASSERT
        // that fails in act leaves only act, and the code after it still runs.
        whenShown<DefineMediaDialog>([&acted, act = std::move(act)](DefineMediaDialog *dialog) {
            acted = true;
            act(dialog);
            // A step that failed leaves the dialog up; end it so the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
        DefineMediaDialog::Services services;
        services.dialogs = &dialogs;
        services.openLink = [this](const QString &name) { links << name; };
        DefineMediaDialog::defineMedia(doc, formatter, std::move(services));
        // Without this a dialog that did not come up would pass unnoticed, as the checks inside
        // act would not have run.
        EXPECT_TRUE(acted);
    }

    QTemporaryDir dir;
    QString media;
    DocumentTestServices env;
    ZYL_Broadcaster bus;
    MessageRecorder heard;
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    // Built from runner, factory and sources, so it has to stay declared after them: members are
    // initialised in the order of their declaration.
    DialogUtilities dialogs{runner, factory, sources, filters()};
    TimeCodeFormatter formatter{TimeCode::Rate30, false};
    QStringList links;
};

// The media is made by a function and not stored as a value, because the cases are built before
// any fixture has created the temporary folder that the path lies in.
struct FillCase
{
    // Becomes the end of the test's name, so it must be unique in its list and hold only letters,
    // digits and underscores.
    const char *name;
    std::function<std::optional<MediaReference>(const QString &media,
                                                const DocumentPreferences &preferences)>
        media;
    QString expected; ///< "MEDIA" stands for the media file's path, "GONE" for a missing one
};

// A class of its own is needed because TEST_P wants a fixture with a parameter, while DefineMedia
// itself is used by the plain TEST_F tests.
class DefineMediaFill : public DefineMedia, public testing::WithParamInterface<FillCase>
{
};

} // namespace

// Takes the description while the dialog is up and compares it after run(), when the dialog has
// already been cancelled.
TEST_P(DefineMediaFill, shows_the_document_media_on_its_page)
{
    const FillCase &c = GetParam();
    auto doc = document(c.media(media, env.preferences));
    QString seen;
    run(*doc, [&seen](DefineMediaDialog *d) {
        seen = describe(d);
        d->CancelButton()->click();
    });
    // The same path as in the missing_file case, in the media file's folder. Replacing is case
    // sensitive, so "Select a media file." is not touched by the MEDIA substitution.
    const QString gone = QFileInfo(media).absolutePath() + u"/gone.wav"_s;
    EXPECT_EQ(seen, QString(c.expected)
                        .replace(u"MEDIA"_s, QDir::toNativeSeparators(media))
                        .replace(u"GONE"_s, QDir::toNativeSeparators(gone)));
}

// Each expectation covers all three pages, so a case also proves that the pages not in use keep
// their defaults, such as an offline span from 0 to one hour with the method "none".
INSTANTIATE_TEST_SUITE_P(
    DefineMedia, DefineMediaFill,
    testing::Values(
        FillCase{"no_media",
                 [](const QString &, const DocumentPreferences &) { return std::nullopt; },
                 u"page 0 row 0\n"
                 "file Select a media file. (none) | 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "url '' 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "offline '' 00:00:00.00-01:00:00.00 none ''"_s},
        FillCase{"file_with_a_custom_start",
                 [](const QString &media, const DocumentPreferences &p) {
                     MediaReference r = MediaReference::newFileReference(media, {}, p);
                     // Turning embedded time off selects row 1, which shows the start field and
                     // its help. The 90 seconds read 00:01:30.00. The URL page follows to row 1
                     // too, but its own start stays at zero.
                     r.useEmbeddedTimecode = false;
                     r.start = 90;
                     r.description = u"Interview & notes"_s;
                     return std::optional(r);
                 },
                 u"page 0 row 0\n"
                 "file MEDIA (chosen) | 1 tip shown/shown 00:01:30.00 'Interview & notes'\n"
                 "url '' 1 tip shown/shown 00:00:00.00 ''\n"
                 "offline '' 00:00:00.00-01:00:00.00 none ''"_s},
        FillCase{"missing_file",
                 [](const QString &media, const DocumentPreferences &p) {
                     // The folder exists but holds no gone.wav. The path is still shown, while
                     // mediaFile() is empty, hence "GONE (none)".
                     MediaReference r = MediaReference::newFileReference(
                         QFileInfo(media).absolutePath() + u"/gone.wav"_s, {}, p);
                     return std::optional(r);
                 },
                 u"page 0 row 0\n"
                 "file GONE (none) | 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "url '' 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "offline '' 00:00:00.00-01:00:00.00 none ''"_s},
        FillCase{"url",
                 [](const QString &, const DocumentPreferences &p) {
                     MediaReference r
                         = MediaReference::newURLReference(u"https://example.com/a.mp4"_s, {}, p);
                     // Embedded time stays on, so the start field is hidden; it holds the 12
                     // seconds all the same.
                     r.start = 12;
                     r.description = u"stream"_s;
                     return std::optional(r);
                 },
                 u"page 1 row 1\n"
                 "file Select a media file. (none) | 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "url 'https://example.com/a.mp4' 0 tip hidden/hidden 00:00:12.00 'stream'\n"
                 "offline '' 00:00:00.00-01:00:00.00 none ''"_s},
        FillCase{"offline_clock",
                 [](const QString &, const DocumentPreferences &p) {
                     MediaReference r = MediaReference::newOfflineReference(u"clock"_s, {}, p);
                     r.title = u"Court tape"_s;
                     r.start = 3600;
                     // The page shows an end instead of a duration: 3600 + 1800 = 5400 seconds,
                     // which is 01:30:00.00.
                     r.duration = 1800;
                     r.description = u"day two"_s;
                     return std::optional(r);
                 },
                 u"page 2 row 2\n"
                 "file Select a media file. (none) | 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "url '' 0 tip hidden/hidden 00:00:00.00 ''\n"
                 "offline 'Court tape' 01:00:00.00-01:30:00.00 clock 'day two'"_s}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// act works the open dialog but leaves the OK click to the test, so that every case ends in the
// same way.
struct ResultCase
{
    const char *name;
    std::function<void(DefineMediaDialog *, ScriptedDialogRunner &, const QString &media)> act;
    QString expected;    ///< "MEDIA" stands for the media file's path
    QStringList filters; ///< of the file dialogs asked
};

class DefineMediaResult : public DefineMedia, public testing::WithParamInterface<ResultCase>
{
};

} // namespace

// Starts from a document without media, so what summary() prints afterwards was written by OK. The
// filters are compared as a list, which checks the number and the order of the file dialogs too.
TEST_P(DefineMediaResult, ok_writes_the_shown_page)
{
    const ResultCase &c = GetParam();
    auto doc = document();
    run(*doc, [this, &c](DefineMediaDialog *d) {
        c.act(d, runner, media);
        // Ends the dialog, so the fallback reject in run() finds it no longer visible and does
        // nothing.
        d->OKButton()->click();
    });
    EXPECT_EQ(summary(doc->media()),
              QString(c.expected).replace(u"MEDIA"_s, QDir::toNativeSeparators(media)));
    QStringList asked;
    for (const FileDialogRequest &request : runner.fileDialogs())
        asked << request.filter;
    EXPECT_EQ(asked, c.filters);
    EXPECT_EQ(heard.lines.size(), 1) << "one new reference";
}

INSTANTIATE_TEST_SUITE_P(
    DefineMedia, DefineMediaResult,
    testing::Values(
        ResultCase{"file_with_a_typed_start",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &runner, const QString &media) {
                       // The answer must be queued before the click, because the click opens the
                       // file dialog and takes the answer before it returns.
                       runner.addAnswer(ChosenFile{media});
                       d->SelectMediaFileButton()->click();
                       EXPECT_EQ(d->FileLocation()->text(), QDir::toNativeSeparators(media));
                       // Row 1 is the choice without embedded time; the typed start then gives
                       // "embedded no | start 5".
                       d->FileTimeCodePopup()->setCurrentIndex(1);
                       typeInto(d->FileStartTime(), u"0:00:05.00"_s);
                       typeInto(d->FileDescription(), u"take one"_s);
                   },
                   u"file | file MEDIA | embedded no | start 5 | duration 0 | 'take one'"_s,
                   {MediaFilter}},
        ResultCase{"any_file_and_a_cancelled_choice",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &runner, const QString &media) {
                       d->SelectAnyFileButton()->setChecked(true);
                       runner.addAnswer(ChosenFile{media});
                       d->SelectMediaFileButton()->click();
                       // The second file dialog is cancelled, and the file from the first must
                       // survive it. Both requests are recorded, so AnyFilter is expected twice.
                       runner.addAnswer(DialogAnswer::Cancel);
                       d->SelectMediaFileButton()->click();
                   },
                   u"file | file MEDIA | embedded yes | start 0 | duration 0 | ''"_s,
                   {AnyFilter, AnyFilter}},
        ResultCase{"an_odd_url_as_typed",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &, const QString &) {
                       d->SourceTypePopup()->setCurrentIndex(1);
                       EXPECT_EQ(d->TypePanel()->currentIndex(), 1);
                       // The text is stored as it stands, with no check that it is a URL.
                       typeInto(d->URLField(), u"not a url at all"_s);
                   },
                   u"url | url 'not a url at all' | embedded yes | start 0 | duration 0 | ''"_s,
                   {}},
        ResultCase{"offline_span_on_the_stopwatch",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &, const QString &) {
                       d->SourceTypePopup()->setCurrentIndex(2);
                       typeInto(d->OfflineTitle(), u"Tape 4"_s);
                       typeInto(d->OfflineStart(), u"1:00:00.00"_s);
                       // The duration is the end less the start: 5400 - 3600 = 1800 seconds. The
                       // case clicks no timer button; typing the times is what selects the
                       // stopwatch.
                       typeInto(d->OfflineEnd(), u"1:30:00.00"_s);
                   },
                   u"offline | stopwatch 'Tape 4' | embedded yes | start 3600 | duration 1800 | "
                   "''"_s,
                   {}},
        ResultCase{"an_end_before_the_start_lasts_nothing",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &, const QString &) {
                       d->SourceTypePopup()->setCurrentIndex(2);
                       typeInto(d->OfflineStart(), u"1:00:00.00"_s);
                       // The difference would be 1800 - 3600 = -1800 seconds; the duration is held
                       // at 0 and the start is kept.
                       typeInto(d->OfflineEnd(), u"0:30:00.00"_s);
                       EXPECT_TRUE(d->OfflineTimeRadio(1)->isChecked()) << "typing picks it";
                       // Clicked after the typing, since typing a time would select the stopwatch
                       // again. The expected method is therefore "clock".
                       d->OfflineTimeRadio(2)->click();
                   },
                   u"offline | clock '' | embedded yes | start 3600 | duration 0 | ''"_s,
                   {}},
        ResultCase{"switching_back_ignores_the_other_page",
                   [](DefineMediaDialog *d, ScriptedDialogRunner &, const QString &) {
                       d->SourceTypePopup()->setCurrentIndex(2);
                       typeInto(d->OfflineTitle(), u"ignored"_s);
                       // OK reads the page that is on top. The file page has no file, so the
                       // reference stays undefined and the offline title is not written, although
                       // its field still holds it.
                       d->SourceTypePopup()->setCurrentIndex(0);
                       EXPECT_EQ(d->TypePanel()->currentIndex(), 0);
                       EXPECT_EQ(d->OfflineTitle()->text(), u"ignored"_s) << "kept while away";
                   },
                   u"undefined | embedded yes | start 0 | duration 0 | ''"_s,
                   {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DefineMedia, ok_with_nothing_changed_is_a_new_reference_that_keeps_the_aspect_ratio)
{
    MediaReference reference = MediaReference::newFileReference(media, {}, env.preferences);
    const VideoAspectRatio *ratio = VideoAspectRatio::all().at(2);
    // If the chosen ratio equalled the one a new reference gets by default, the test could not
    // tell a kept ratio from a fresh one.
    ASSERT_FALSE(reference.aspectRatio->equals(*ratio)) << "differs from the preference";
    reference.aspectRatio = ratio;
    auto doc = document(reference);
    run(*doc, [](DefineMediaDialog *d) { d->OKButton()->click(); });
    // Clicking OK counts as a change even when no field was touched: the document turns dirty and
    // sends one message.
    EXPECT_TRUE(doc->isDirty());
    EXPECT_EQ(heard.lines, QStringList{u"transcript.media.change false"_s});
    ASSERT_NE(doc->media().aspectRatio, nullptr);
    EXPECT_TRUE(doc->media().aspectRatio->equals(*ratio));
    EXPECT_EQ(doc->media().getFile(), media);
}

TEST_F(DefineMedia, ok_keeps_a_missing_file_that_was_not_replaced)
{
    auto doc = document(MediaReference::newFileReference(media, {}, env.preferences));
    // A copy, taken while the file still exists, to compare with what the document holds after OK.
    const SavedFileDescription before = *doc->media().mediaFileDescription;
    ASSERT_TRUE(QFile::remove(media));
    run(*doc, [](DefineMediaDialog *d) {
        // The dialog has no file to offer here, so the description compared below has to come from
        // the document's earlier reference.
        EXPECT_FALSE(d->mediaFile().has_value());
        d->OKButton()->click();
    });
    const MediaReference after = doc->media();
    EXPECT_EQ(after.type, u"file"_s);
    ASSERT_TRUE(after.mediaFileDescription.has_value());
    EXPECT_EQ(after.mediaFileDescription->nativePath, before.nativePath);
    EXPECT_EQ(after.mediaFileDescription->relativePath, before.relativePath);
    EXPECT_EQ(after.mediaFileDescription->encodedAlias, before.encodedAlias);
    EXPECT_EQ(heard.lines, QStringList{u"transcript.media.change false"_s});

    // Back in place, it is found again.
    writeAll(media, "RIFF");
    EXPECT_EQ(doc->media().getFile(), media);
}

TEST_F(DefineMedia, cancel_escape_and_a_close_change_nothing)
{
    // Escape is sent to a text field and not to the dialog, so it also has to get past the field
    // that has the focus.
    const std::function<void(DefineMediaDialog *)> ends[] = {
        [](DefineMediaDialog *d) { d->CancelButton()->click(); },
        [](DefineMediaDialog *d) { QTest::keyClick(d->OfflineTitle(), Qt::Key_Escape); },
        [](DefineMediaDialog *d) { d->close(); },
    };
    for (const auto &end : ends) {
        MediaReference offline
            = MediaReference::newOfflineReference(u"clock"_s, {}, env.preferences);
        offline.title = u"kept"_s;
        auto doc = document(offline);
        bool hidden = false;
        run(*doc, [&](DefineMediaDialog *d) {
            d->showPanel(2);
            typeInto(d->OfflineTitle(), u"changed"_s);
            // Choosing the first timer button moves the method away from "clock", so the check at
            // the end covers both the title and the method.
            d->OfflineTimeRadio(0)->click();
            end(d);
            // Read inside the action, because run() rejects a dialog that is still up; afterwards
            // it would be gone in any case.
            hidden = !d->isVisible();
            EXPECT_FALSE(d->getResult());
        });
        EXPECT_TRUE(hidden) << "ended the dialog itself";
        EXPECT_FALSE(doc->isDirty());
        EXPECT_TRUE(heard.lines.isEmpty());
        EXPECT_EQ(doc->media().title, u"kept"_s);
        EXPECT_EQ(doc->media().method, u"clock"_s);
    }
}

TEST_F(DefineMedia, a_bad_time_beeps_and_keeps_the_last_valid_one)
{
    MediaReference offline
        = MediaReference::newOfflineReference(u"stopwatch"_s, {}, env.preferences);
    offline.start = 10;
    offline.duration = 20;
    auto doc = document(offline);
    int beeps = 0;
    run(*doc, [&beeps](DefineMediaDialog *d) {
        // Counts the beeps instead of sounding them. Exactly one is expected for the one bad
        // entry.
        d->OfflineStart()->setBeeper([&beeps] { ++beeps; });
        typeInto(d->OfflineStart(), u"half past ten"_s);
        d->OKButton()->click();
    });
    EXPECT_EQ(beeps, 1);
    // The start falls back to 10 and the end remains 10 + 20 = 30, so the duration is still 20.
    EXPECT_EQ(doc->media().start, 10);
    EXPECT_EQ(doc->media().duration, 20);
}

TEST_F(DefineMedia, keys_move_the_focus_as_labelled)
{
    auto doc = document(MediaReference::newOfflineReference(u"none"_s, {}, env.preferences));
    run(*doc, [](DefineMediaDialog *d) {
        d->activateWindow();
        // hasFocus() is true only in the active window, so the focus checks below would fail
        // without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->OfflineDescription()->setFocus();
        QTest::keyClick(d->OfflineDescription(), Qt::Key_Tab);
        EXPECT_FALSE(d->OfflineDescription()->hasFocus()) << "Tab leaves a description";
        EXPECT_FALSE(d->OfflineDescription()->toPlainText().contains(u'\t'));

        QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
        // Alt+T may land on either time field, and both are accepted. If neither has the focus
        // this picks the end field, and the ASSERT below fails.
        TimeCodeField *focused
            = d->OfflineStart()->hasFocus() ? d->OfflineStart() : d->OfflineEnd();
        ASSERT_TRUE(focused->hasFocus()) << "Start Time or End Time";
        EXPECT_EQ(focused->selectedText(), focused->text()) << "with its text selected";

        d->selectField(d->OfflineTitle());
        EXPECT_TRUE(d->OfflineTitle()->hasFocus());
        d->CancelButton()->click();
    });
}

TEST_F(DefineMedia, the_window_is_fixed_boxless_with_ok_left_of_cancel_and_refuses_drops)
{
    auto doc = document();
    run(*doc, [this](DefineMediaDialog *d) {
        EXPECT_EQ(d->windowTitle(), u"Select Media Source"_s);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(d->minimumSize(), QSize(550, 464));
        EXPECT_EQ(d->maximumSize(), QSize(550, 464));
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(d->windowFlags() & Qt::WindowMinMaxButtonsHint);
        // The right edge of OK must lie before the left edge of Cancel; the next check puts their
        // bottom edges on one line.
        EXPECT_LT(d->OKButton()->x() + d->OKButton()->width(), d->CancelButton()->x());
        EXPECT_EQ(d->OKButton()->geometry().bottom(), d->CancelButton()->geometry().bottom());
        EXPECT_TRUE(d->OKButton()->isDefault());
        EXPECT_TRUE(d->CancelButton()->isCancelRole());
        EXPECT_EQ(d->TypeHeading(3)->text(), u"Media that QixNoterra cannot access directly."_s);
        // These numbers are not page indices: there is a page 2 but no heading 2, and the answer
        // for it is null.
        EXPECT_EQ(d->TypeHeading(2), nullptr);
        // Qt's drag manager offers a drop only to a widget that accepts drops.
        EXPECT_FALSE(d->acceptDrops());
        // The children are checked one by one because Qt's text fields accept drops by default,
        // even inside a dialog that refuses them.
        for (const QWidget *child : d->findChildren<QWidget *>())
            EXPECT_FALSE(child->acceptDrops())
                << child->metaObject()->className() << " " << child->objectName().toStdString();
        // The help for offline times must be on the page in front before it is clicked. The click
        // reaches links through the openLink function that run() installs.
        d->showPanel(2);
        QTest::mouseClick(d->OfflineTimeHelp(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        EXPECT_EQ(links, QStringList{u"timecodefields"_s});
        d->CancelButton()->click();
    });
}

// The three pages as the user sees them; with QIX_SHOT_DIR set the pictures are kept there.
TEST_F(DefineMedia, renders_its_three_pages)
{
    MediaReference reference = MediaReference::newFileReference(media, {}, env.preferences);
    // With embedded time off the start field shows, so the first picture includes it.
    reference.useEmbeddedTimecode = false;
    reference.start = 90;
    reference.description = u"Interview with the harbour master."_s;
    auto doc = document(reference);
    QList<QImage> pages;
    run(*doc, [&pages](DefineMediaDialog *d) {
        for (int page = 0; page < 3; ++page) {
            d->SourceTypePopup()->setCurrentIndex(page);
            pages << d->grab().toImage();
        }
        d->CancelButton()->click();
    });
    ASSERT_EQ(pages.size(), 3);
    // Differing neighbours show that each row change really brought up another page before the
    // grab.
    EXPECT_NE(pages.at(0), pages.at(1));
    EXPECT_NE(pages.at(1), pages.at(2));
    for (int page = 0; page < 3; ++page)
        keepShot(pages.at(page), u"definemedia-page%1.png"_s.arg(page));
}
