// Save Time Series as Images: names, remembered choices and a real run on a generated video.
#include "menutesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "media/generatedvideo.h"
#include "media/mediaprovider.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "window/gui/exporttimeseriesdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;
using Choices = ExportTimeSeriesDialog::Choices;

namespace {

// Builds a time from the parts of its label, so a case can state a time as it is printed instead
// of in seconds. The last number counts in units of the rate: with rate 1000, an f of 500 is half
// a second.
TimeCode labelled(qint64 rate, qint64 h, qint64 m, qint64 s, qint64 f)
{
    TimeCode time;
    time.setFields(rate, h, m, s, f, false);
    return time;
}

class TimeSeriesExport : public testing::Test
{
protected:
    // The remembered choices are one shared object that outlives a dialog. Resetting them before
    // and after each test keeps one test's folder, prefix or unit from reaching the next.
    void SetUp() override { ExportTimeSeriesDialog::rememberedChoices() = Choices(); }
    void TearDown() override { ExportTimeSeriesDialog::rememberedChoices() = Choices(); }

    // Each call opens a further document with media in its own window. The rate and the
    // omit-frames setting belong to the document, so they are set here, before a test builds a
    // dialog that reads them.
    TranscriptWindow *window(qint64 rate = TimeCode::Rate30, bool omitFrames = false,
                             const QString &text = {})
    {
        TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
        f.doc(w).setTimecodeFPS(rate);
        f.doc(w).setTimecodeOmitFrames(omitFrames);
        return w;
    }

    // Opens the dialog on the window through its command and hands it to act.
    void run(TranscriptWindow *w, std::function<void(ExportTimeSeriesDialog *)> act)
    {
        // The callback captures this local by reference, so the dialog has to be shown and handled
        // before the command returns. The check after the command proves that it was, otherwise a
        // test whose dialog never opened would pass without testing anything.
        bool acted = false;
        whenShown<ExportTimeSeriesDialog>(
            [&acted, act = std::move(act)](ExportTimeSeriesDialog *d) {
                acted = true;
                act(d);
                // Closes a dialog that act left open, so that the command can return. A dialog
                // that is still saving is left alone: it closes by itself when the images are
                // done, which is why tests can look at the folder right after run().
                if (d->isVisible() && !d->isSaving())
                    d->reject();
            });
        EXPECT_TRUE(w->_FileSaveTimeSeriesAsJPEGs_Action());
        EXPECT_TRUE(acted);
    }

    // The listing is sorted by name, and the names are zero-padded times, so it can be compared
    // directly with a list written in time order.
    QStringList saved(const QString &folder) const
    {
        return QDir(folder).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
    }

    MenuFixture f;
};

struct NameCase
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // just letters, digits and underscores.
    const char *name;
    qint64 rate;
    bool omitFrames;
    // When true, the unit below no longer shapes the name: the document's omit-frames setting
    // decides whether the frames are part of it.
    bool transcriptCodes;
    // Index in the interval popup. The cases show 0 giving names down to the frame, 1 down to the
    // second and 2 down to the minute.
    int unit;
    QString prefix;
    TimeCode time;
    QString expected;
};

class TimeSeriesNames : public TimeSeriesExport, public testing::WithParamInterface<NameCase>
{
};

} // namespace

TEST_P(TimeSeriesNames, name_the_files_by_prefix_and_time)
{
    const NameCase &c = GetParam();
    // A reference, so the assignments below change the shared choices themselves. They come before
    // the dialog is built, which starts from them.
    Choices &choices = ExportTimeSeriesDialog::rememberedChoices();
    choices.useTranscriptTimeCodes = c.transcriptCodes;
    choices.intervalIndex = c.unit;
    choices.prefix = c.prefix;
    TranscriptWindow *w = window(c.rate, c.omitFrames);
    ExportTimeSeriesDialog dialog(f.runner, &f.menuDialogs);
    dialog.setWindow(*w);
    EXPECT_EQ(dialog.getImageFileName(c.time), c.expected);
}

// The parts are padded to at least two digits but never cut. At rate 1000, 5 gives 01020305 while
// 500 gives 010203500, and 100 hours 5 minutes gives 10005. Names of one run can therefore differ
// in length. With time codes, 00:00:07 and 12 frames gives 00000712, or 000007 when the document
// omits frames.
INSTANTIATE_TEST_SUITE_P(
    TimeSeriesExport, TimeSeriesNames,
    testing::Values(NameCase{"seconds", 30, false, false, 1, u"image_"_s, labelled(30, 1, 2, 30, 0),
                             u"image_010230.jpg"_s},
                    NameCase{"frames", 30, false, false, 0, u"image_"_s, labelled(30, 1, 2, 3, 4),
                             u"image_01020304.jpg"_s},
                    NameCase{"minutes", 30, false, false, 2, u"image_"_s, labelled(30, 1, 2, 0, 0),
                             u"image_0102.jpg"_s},
                    NameCase{"milliseconds", 1000, false, false, 0, u"image_"_s,
                             labelled(1000, 1, 2, 3, 5), u"image_01020305.jpg"_s},
                    NameCase{"three_digits_of_milliseconds", 1000, false, false, 0, u"image_"_s,
                             labelled(1000, 1, 2, 3, 500), u"image_010203500.jpg"_s},
                    NameCase{"time_codes_with_frames", 25, false, true, 1, u"shot "_s,
                             labelled(25, 0, 0, 7, 12), u"shot 00000712.jpg"_s},
                    NameCase{"time_codes_without_frames", 25, true, true, 1, u"shot "_s,
                             labelled(25, 0, 0, 7, 12), u"shot 000007.jpg"_s},
                    NameCase{"no_prefix", 30, false, false, 1, QString(), labelled(30, 1, 2, 30, 0),
                             u"010230.jpg"_s},
                    NameCase{"a_hundred_hours", 30, false, false, 2, u"image_"_s,
                             labelled(30, 100, 5, 0, 0), u"image_10005.jpg"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TimeSeriesExport, the_sample_name_follows_the_choice_and_the_document)
{
    TranscriptWindow *frames = window();
    TranscriptWindow *omitting = window(TimeCode::Rate30, true);
    // Collects four samples over two dialogs, compared in one go at the end: time codes with
    // frames, minutes, seconds without a prefix, then time codes of the document that omits
    // frames.
    QStringList samples;
    run(frames, [&samples](ExportTimeSeriesDialog *d) {
        samples << d->ExampleName()->text();
        EXPECT_FALSE(d->SaveButton()->isEnabled()) << "no folder yet";
        EXPECT_EQ(d->FolderLabel()->text(), u"Select a target folder for the images."_s);
        EXPECT_TRUE(d->RadioEveryTimeCode()->isChecked());
        d->IntervalPopup()->setCurrentIndex(2);
        // Qt sends activated for a user's pick but not for setCurrentIndex, so the test has to
        // send it to stand in for the user.
        emit d->IntervalPopup()->activated(2);
        EXPECT_TRUE(d->RadioInterval()->isChecked()) << "picking a unit picks Every";
        samples << d->ExampleName()->text();
        d->PrefixField()->clear();
        d->RadioInterval()->click();
        d->IntervalPopup()->setCurrentIndex(1);
        emit d->IntervalPopup()->activated(1);
        samples << d->ExampleName()->text();
    });
    // The first dialog leaves an empty prefix and an interval behind, and choices outlive a
    // cancel. Without this reset the last sample would not start from image_ and the time codes.
    ExportTimeSeriesDialog::rememberedChoices() = Choices();
    run(omitting, [&samples](ExportTimeSeriesDialog *d) { samples << d->ExampleName()->text(); });
    EXPECT_EQ(samples,
              (QStringList{u"Sample file name: image_HHMMSSFF.jpg"_s,
                           u"Sample file name: image_HHMM.jpg"_s, u"Sample file name: HHMMSS.jpg"_s,
                           u"Sample file name: image_HHMMSS.jpg"_s}));
}

TEST_F(TimeSeriesExport, choices_outlive_a_cancel_and_restoring_the_unit_picks_nothing)
{
    TranscriptWindow *w = window();
    const QString folder = f.dir.filePath(u"frames"_s);
    QDir().mkpath(folder);
    run(w, [this, &folder](ExportTimeSeriesDialog *d) {
        // The answer is queued before the click because the folder question is asked and answered
        // while the click is handled.
        f.runner.addAnswer(ChosenFile{folder});
        d->ChooseFolderButton()->click();
        EXPECT_TRUE(d->SaveButton()->isEnabled());
        // The next dialog shows 2 for this: the fraction is dropped, not rounded.
        d->IntervalField()->setText(u"2.9"_s);
        d->PrefixField()->setText(u"still_"_s);
        d->IntervalPopup()->setCurrentIndex(0);
        emit d->IntervalPopup()->activated(0);
        d->CancelButton()->click();
    });
    // Asserted rather than expected, because first() on an empty list would crash.
    ASSERT_EQ(f.runner.fileDialogs().size(), 1);
    EXPECT_EQ(f.runner.fileDialogs().first().kind, FileDialogKind::Folder);
    run(w, [&folder](ExportTimeSeriesDialog *d) {
        EXPECT_EQ(d->IntervalField()->text(), u"2"_s);
        EXPECT_EQ(d->IntervalPopup()->currentIndex(), 0);
        EXPECT_EQ(d->PrefixField()->text(), u"still_"_s);
        EXPECT_EQ(d->FolderLabel()->text(), QDir::toNativeSeparators(folder));
        EXPECT_TRUE(d->RadioInterval()->isChecked());
        // Leaves time codes chosen next to the remembered unit 0, the combination that the third
        // dialog has to restore.
        d->RadioEveryTimeCode()->click();
    });
    Choices &choices = ExportTimeSeriesDialog::rememberedChoices();
    EXPECT_TRUE(choices.useTranscriptTimeCodes);
    EXPECT_EQ(choices.intervalIndex, 0);
    // Restoring the popup's index must not count as picking a unit, since a pick switches the
    // choice to the interval and would overwrite the remembered time codes.
    run(w, [](ExportTimeSeriesDialog *d) {
        EXPECT_TRUE(d->RadioEveryTimeCode()->isChecked()) << "the remembered unit picks nothing";
        EXPECT_EQ(d->IntervalPopup()->currentIndex(), 0);
    });
}

TEST_F(TimeSeriesExport, an_interval_counts_labels_of_the_document_rate_and_none_gives_nothing)
{
    // Has to be set before window() opens the media, as it prepares the player that the new window
    // gets.
    f.setUpFake = [](FakeProvider &fake) {
        fake.attributes().hasVideo = true;
        fake.end = TimeCode::fromSeconds(95);
    };
    TranscriptWindow *w = window(TimeCode::Rate2997);
    Choices &choices = ExportTimeSeriesDialog::rememberedChoices();
    choices.useTranscriptTimeCodes = false;
    choices.intervalIndex = 0;
    {
        // The inner scope destroys this dialog before run() opens others on the same window.
        ExportTimeSeriesDialog dialog(f.runner, &f.menuDialogs);
        dialog.setWindow(*w);
        dialog.IntervalField()->setText(u"30"_s);
        const Result<QList<TimeCode>> times = dialog.getFrameTimes();
        ASSERT_TRUE(times);
        ASSERT_GE(times->size(), 3);
        // At 29.97, 30 frame labels last 30 × 1001 / 30000 = 1.001 s. The last step that fits into
        // 95 s is number 94, at 94.094 s, so with the one at 0 there are 95 times. Steps of
        // exactly one second would not give the 1.001 s checked next.
        EXPECT_EQ(times->size(), 95);
        EXPECT_NEAR(times->at(1).getSeconds(), 1.001, 1e-5);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << dialog.getImageFileName(times->at(i));
        // The names follow the labels and not the clock: the time at 1.001 s carries the label
        // 00:00:01 with frame 00.
        EXPECT_EQ(names, (QStringList{u"image_00000000.jpg"_s, u"image_00000100.jpg"_s,
                                      u"image_00000200.jpg"_s}));
    }

    const QString folder = f.dir.filePath(u"none"_s);
    QDir().mkpath(folder);
    // A remembered folder makes the Save button usable without going through the folder dialog.
    choices.targetFolder = folder;
    // An interval of zero or less yields no times. Save then just closes the dialog, without a
    // file and without a message.
    for (const QString &interval : {u"0"_s, u"-5"_s}) {
        bool closed = false;
        run(w, [&](ExportTimeSeriesDialog *d) {
            d->IntervalField()->setText(interval);
            d->SaveButton()->click();
            // Read inside the callback, because run() rejects a dialog that is still open and
            // would hide the difference.
            closed = !d->isVisible();
        });
        EXPECT_TRUE(closed) << interval.toStdString();
    }
    EXPECT_TRUE(saved(folder).isEmpty());
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

TEST_F(TimeSeriesExport, the_menu_item_is_there_while_the_media_has_video)
{
    bool video = true;
    // Captures the flag by reference, so changing it later affects the next window that is opened.
    f.setUpFake = [&video](FakeProvider &fake) { fake.attributes().hasVideo = video; };
    TranscriptWindow *with = window();
    f.menus.runPass(with);
    ASSERT_NE(f.item(u"FileSaveTimeSeriesAsJPEGs"_s), nullptr) << "kept by the start-up";
    EXPECT_TRUE(f.enabled(u"FileSaveTimeSeriesAsJPEGs"_s));
    video = false;
    TranscriptWindow *without = window();
    // The item's state is worked out by a menu pass for the given window, so a pass is needed
    // after each new window before asking for it.
    f.menus.runPass(without);
    EXPECT_FALSE(f.enabled(u"FileSaveTimeSeriesAsJPEGs"_s));
}

namespace {

// The window plays a real 4 s video; the dialog saves into a folder of the test.
class TimeSeriesVideo : public TimeSeriesExport
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the choices are reset even when the test is skipped.
        TimeSeriesExport::SetUp();
        if (video().mp4.isEmpty())
            GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    }

    static const FourSecondVideo &video()
    {
        // Constructed on the first call and shared by the tests of this fixture, so the video is
        // not made anew for each one.
        static FourSecondVideo v;
        return v;
    }

    TranscriptWindow *playing(const QString &text = {})
    {
        f.setUpFake = {}; // the program's own player
        TranscriptWindow *w = f.openShown(f.documentWithMedia(text, video().mp4));
        // Loading goes on after the window is shown. The duration is needed to work out the times
        // and the video flag for the command, so both must be known before a dialog opens. The
        // provider can still be null at first.
        EXPECT_TRUE(waitFor([w] {
            const MediaProvider *provider = w->getCurrentContainer()->getProvider();
            return provider && provider->loadState() == MediaProvider::LoadState::Loaded
                   && provider->attrs().duration > 0 && provider->attrs().hasVideo;
        }));
        // Set here and not in SetUp, so a test must call playing() before it uses folder or
        // image().
        folder = f.dir.filePath(u"frames"_s);
        QDir().mkpath(folder);
        Choices &choices = ExportTimeSeriesDialog::rememberedChoices();
        choices.targetFolder = folder;
        // Every 1 second is the starting choice. A test that wants another must change it after
        // this call, or it is overwritten.
        choices.useTranscriptTimeCodes = false;
        choices.intervalIndex = 1;
        choices.intervalValue = 1;
        return w;
    }

    // A file that is missing or unreadable gives a null image, which the size checks of the
    // callers catch.
    QImage image(const QString &name) const { return QImage(QDir(folder).filePath(name)); }

    QString folder;
};

} // namespace

TEST_F(TimeSeriesVideo, every_second_saves_the_frames_shown_then_to_the_last_one)
{
    TranscriptWindow *w = playing();
    QString progress;
    bool locked = false;
    run(w, [&](ExportTimeSeriesDialog *d) {
        d->SaveButton()->click();
        // Read straight after the click, while the first image is still in hand: saving goes on
        // after the click has returned.
        progress = d->ProgressLabel()->text();
        locked = !d->PrefixField()->isEnabled() && !d->SaveButton()->isEnabled()
                 && d->CancelButton()->isEnabled();
    });
    EXPECT_EQ(progress, u"Saving image 1 of 5..."_s);
    EXPECT_TRUE(locked) << "only Cancel while saving";
    // Both ends count, so 4 s at one image a second gives five, at 0, 1, 2, 3 and 4 s.
    const QStringList names = {u"image_000000.jpg"_s, u"image_000001.jpg"_s, u"image_000002.jpg"_s,
                               u"image_000003.jpg"_s, u"image_000004.jpg"_s};
    ASSERT_EQ(saved(folder), names);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    for (int second = 0; second < 5; ++second) {
        const QImage picture = image(names.at(second));
        ASSERT_EQ(picture.size(), QSize(320, 240)) << second;
        if (second < 4) {
            // JPEG and scaling losses rule out an exact match, so the image must be nearer to the
            // frame of its own second than to a neighbour's. Second 3 is compared with second 2,
            // as the video ends at 4 s and has no frame of its own there.
            EXPECT_LT(imageDistance(picture, video().frameAt(second)),
                      imageDistance(picture, video().frameAt(second == 3 ? 2 : second + 1)))
                << "at " << second << " s";
            // Catches a player that did not move on between two images and so saved the same frame
            // twice.
            EXPECT_GT(imageDistance(picture, image(names.at(second + 1))), 1.0);
        }
    }
    const QImage last = image(names.last());
    // The time 4 s is the end itself, so the image has to match the frame near 3.96 s and not one
    // from a second before.
    EXPECT_LT(imageDistance(last, video().frameAt(3.96)),
              imageDistance(last, video().frameAt(2.96)))
        << "the end takes the last frame";
    EXPECT_EQ(f.menuDialogs.mLastSavedFrameFile, QDir(folder).filePath(names.last()));
}

TEST_F(TimeSeriesVideo, a_code_past_the_end_is_counted_in_one_message)
{
    TranscriptWindow *w = playing(u"[00:00:01.00] in [00:00:09.00] past"_s);
    // Must follow playing(), which chooses the interval. The video lasts 4 s, so the code at 1 s
    // gives an image and the one at 9 s does not.
    ExportTimeSeriesDialog::rememberedChoices().useTranscriptTimeCodes = true;
    run(w, [](ExportTimeSeriesDialog *d) { d->SaveButton()->click(); });
    EXPECT_EQ(saved(folder), QStringList{u"image_00000100.jpg"_s});
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().message, u"1 of the 2 images were not saved."_s);
    EXPECT_TRUE(f.runner.messages().first().explanation.contains(u"no video frame"_s));
}

TEST_F(TimeSeriesVideo, cancel_stops_after_the_image_in_hand_and_existing_files_ask_first)
{
    TranscriptWindow *w = playing();
    run(w, [](ExportTimeSeriesDialog *d) {
        d->SaveButton()->click();
        // Cancel during a save does not close the dialog at once. The image in hand is finished
        // and kept, and the other four are not begun.
        d->CancelButton()->click();
        EXPECT_TRUE(d->isVisible()) << "until the image in hand is saved";
    });
    EXPECT_EQ(saved(folder), QStringList{u"image_000000.jpg"_s});

    // The existing file: declined, nothing is written and the dialog stays.
    f.runner.addAnswer(DialogAnswer::Cancel);
    // The image left by the cancelled run is what brings up the question here.
    run(w, [](ExportTimeSeriesDialog *d) {
        d->SaveButton()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isSaving());
    });
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().actionCaption, u"Replace"_s);
    EXPECT_EQ(saved(folder), QStringList{u"image_000000.jpg"_s});
    f.runner.addAnswer(DialogAnswer::Action);
    run(w, [](ExportTimeSeriesDialog *d) { d->SaveButton()->click(); });
    // The runner keeps its messages over the whole test, so 2 means one question from the declined
    // run and one from this.
    EXPECT_EQ(f.runner.messages().size(), 2) << "one question, no message after";
    EXPECT_EQ(saved(folder).size(), 5);
}

TEST_F(TimeSeriesVideo, a_folder_that_cannot_take_the_images_says_so_once)
{
    TranscriptWindow *w = playing();
    // Removed after playing() has remembered it, so Save can still be clicked and each of the five
    // writes fails. The failures are gathered into one message.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    run(w, [](ExportTimeSeriesDialog *d) { d->SaveButton()->click(); });
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().message, u"5 of the 5 images were not saved."_s);
    EXPECT_TRUE(f.runner.messages().first().explanation.contains(u"could not be written"_s));
    EXPECT_TRUE(f.menuDialogs.mLastSavedFrameFile.isEmpty());
}

// The dialog as the user sees it; with QIX_SHOT_DIR set the picture is kept there.
TEST_F(TimeSeriesExport, renders_its_choices)
{
    // With a folder remembered, the picture shows the dialog ready to save.
    ExportTimeSeriesDialog::rememberedChoices().targetFolder = f.dir.path();
    TranscriptWindow *w = window();
    QImage shot;
    run(w, [&shot](ExportTimeSeriesDialog *d) {
        EXPECT_EQ(d->size(), QSize(488, 259));
        EXPECT_LT(d->SaveButton()->x(), d->CancelButton()->x());
        // Grabbed inside the callback because run() closes the dialog afterwards.
        shot = d->grab().toImage();
    });
    ASSERT_FALSE(shot.isNull());
    keepShot(shot, u"exporttimeseries.png"_s);
}
