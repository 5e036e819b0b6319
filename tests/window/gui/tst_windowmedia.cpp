/*
 * Exercises the window's handling of media: replacing the pane, defining media by file dialog or
 * define-media dialog, the questions and warnings that a load raises, and the export of a frame.
 * The fixture supplies fake providers, and setUpFake shapes each one as it is made, so it has to
 * be assigned before the window opens or the media is redefined. Dialog answers are queued before
 * the action that asks for them. The runner records messages and file dialogs without clearing
 * them, so the counts checked later in a test include the earlier ones.
 */
#include "windowtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "media/gui/definemediadialog.h"
#include "media/gui/mediainfowindow.h"
#include "media/gui/moviemessagecanvas.h"
#include "support/modaldialogs.h"
#include "timecode/timecode.h"
#include "timecode/videoaspectratio.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"

#include <QComboBox>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new object for each test, so recorded messages, warnings and dialogs start
// out empty every time.
class WindowMedia : public testing::Test
{
protected:
    WindowFixture f;
};

} // namespace

TEST_F(WindowMedia, a_rebuild_replaces_the_pane_and_silences_the_old_provider)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // A QPointer, because the old pane is deleted during the test and the last check relies on the
    // pointer turning null by itself.
    QPointer<MediaContainer> old = w->getCurrentContainer();
    FakeProvider *oldProvider = f.fake(w);
    // Moves the bar off its design place, so that the new pane has to take its width from the
    // bar's present position and not from a default.
    dragSplitter(w->VSplit(), 100);
    const QString wav = f.writeFile(u"voice.wav"_s);
    w->defineMediaFile(wav);
    MediaContainer *pane = w->getCurrentContainer();
    ASSERT_NE(pane, old.data());
    EXPECT_TRUE(old->isHidden());
    EXPECT_NE(old->parentWidget(), w->content()) << "out of the window before the new one came";
    EXPECT_EQ(pane->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(pane->width(), w->VSplit()->x() - 5);
    EXPECT_EQ(f.library.media.last(), wav);

    // The old provider's last words reach nobody.
    oldProvider->attributes().embeddedFrameRate = 25;
    // Clearing the flag lifts the once-per-media guard, so the silence that follows cannot be put
    // down to a question already asked.
    f.doc(w).setAlreadyWarnedFPSConflict(false);
    oldProvider->report(2);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    // The old pane is only scheduled for deletion, so it could still be examined above. Sending
    // the deferred deletes explicitly carries the deletion out without a return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(WindowMedia, an_aspect_only_change_keeps_the_pane_and_its_provider)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    MediaContainer *pane = w->getCurrentContainer();
    MediaProvider *provider = pane->getProvider();
    MediaReference media = f.doc(w).media();
    // Only this field differs from the reference the pane already shows. Creating a new provider
    // for it would load the same file again.
    media.aspectRatio = VideoAspectRatio::all().at(2);
    f.doc(w).setMedia(media);
    EXPECT_EQ(w->getCurrentContainer(), pane);
    EXPECT_EQ(pane->getProvider(), provider);
    ASSERT_NE(pane->mediaReference().aspectRatio, nullptr);
    EXPECT_TRUE(pane->mediaReference().aspectRatio->equals(*VideoAspectRatio::all().at(2)));
}

TEST_F(WindowMedia, media_defined_while_loading_waits)
{
    // A provider that stays in Opening keeps the pane loading for the whole test.
    f.setUpFake = [](FakeProvider &fake) {
        fake.scriptedLoad = MediaProvider::LoadState::Opening;
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    ASSERT_TRUE(w->getCurrentContainer()->loading());
    const MediaContainer *pane = w->getCurrentContainer();
    const QString before = f.doc(w).media().getFile().value_or(QString());
    w->defineMediaFile(f.writeFile(u"voice.wav"_s));
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().title, u"Please Wait"_s);
    EXPECT_EQ(f.runner.messages().first().message,
              u"Please let the movie finish loading before you redefine the media object."_s);
    EXPECT_EQ(f.doc(w).media().getFile().value_or(QString()), before);
    EXPECT_EQ(w->getCurrentContainer(), pane);

    // A document file is refused before the loading check: nothing is said.
    w->defineMediaFile(f.writeFile(u"notes.qixntr"_s));
    // A file that does not exist is also turned away before the loading check, so the count stays
    // at one.
    w->defineMediaFile(f.dir.filePath(u"missing.wav"_s));
    EXPECT_EQ(f.runner.messages().size(), 1);
    // The same refusal comes before any file dialog opens: a second message, and no dialog
    // recorded.
    w->showDefineMedia();
    EXPECT_EQ(f.runner.messages().size(), 2);
    EXPECT_TRUE(f.runner.fileDialogs().isEmpty());
}

TEST_F(WindowMedia, select_media_source_asks_for_a_file)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    f.runner.addAnswer(DialogAnswer::Cancel);
    w->showDefineMedia();
    ASSERT_EQ(f.runner.fileDialogs().size(), 1);
    EXPECT_EQ(f.runner.fileDialogs().first().title, u"Select a Media File"_s);
    // Cancelling must not leave the document marked as waiting for new media, as no load will
    // follow.
    EXPECT_FALSE(f.doc(w).awaitingNewMediaLoad);
    const QString wav = f.writeFile(u"voice.wav"_s);
    f.runner.addAnswer(ChosenFile{wav});
    w->showDefineMedia();
    EXPECT_EQ(f.doc(w).media().getFile().value_or(QString()), wav);
}

TEST_F(WindowMedia, ctrl_d_opens_select_media_source_on_the_document_unless_media_loads)
{
    QList<const TranscriptDocument *> asked;
    QStringList formats;
    // With this service set, the window hands over the document and its formatter instead of
    // opening the file dialog used in the previous test. The lambda records both, then runs the
    // real dialog.
    f.services.defineMedia = [&](QWidget *parent, TranscriptDocument &document,
                                 const TimeCodeFormatter &formatter) {
        asked << &document;
        formats << formatter.wrapper();
        DefineMediaDialog::Services services;
        services.dialogs = &f.dialogs;
        DefineMediaDialog::defineMedia(document, formatter, std::move(services), parent);
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    f.menus.runPass(w);
    EXPECT_TRUE(f.menus.model().item(u"MediaShowInformation"_s)->isEnabled());
    QString page;
    // Registered before the key press, because the checks right after keyClick expect the dialog
    // to be finished. The page is read first, since choosing another source type would change it.
    whenShown<DefineMediaDialog>([&page](DefineMediaDialog *dialog) {
        page = dialog->getType();
        dialog->SourceTypePopup()->setCurrentIndex(2);
        dialog->OKButton()->click();
    });
    QTest::keyClick(w->MyTranscript(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), &f.doc(w));
    EXPECT_EQ(formats, QStringList{u"[x]"_s}) << "the window's own formatter";
    EXPECT_EQ(page, u"file"_s);
    EXPECT_TRUE(f.runner.fileDialogs().isEmpty()) << "the dialog, not the file dialog";
    EXPECT_EQ(f.doc(w).media().type, u"offline"_s);
    EXPECT_TRUE(f.doc(w).isDirty());

    // Applies to providers made from here on, so only the second window is stuck loading.
    f.setUpFake = [](FakeProvider &fake) {
        fake.scriptedLoad = MediaProvider::LoadState::Opening;
    };
    TranscriptWindow *loading = f.openShown(f.documentWithMedia());
    ASSERT_TRUE(loading->getCurrentContainer()->loading());
    QTest::keyClick(loading->MyTranscript(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 1) << "no dialog while the media loads";
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().title, u"Please Wait"_s);
}

namespace {

// One way a media rate can meet a document that starts at 30 frames per second with its warned
// flag cleared.
struct RateCase
{
    const char *name;
    // -1 stands for media that reports no rate.
    qint64 mediaRate;
    bool embedded;          ///< the reference takes the media's time code
    DialogAnswer answer;    ///< to the question, when it comes
    bool asks;
    qint64 documentRateAfter;
    bool warnedAfter;
};

class FrameRateQuestion : public testing::TestWithParam<RateCase>
{};

} // namespace

TEST_P(FrameRateQuestion, comes_once_per_media)
{
    const RateCase &c = GetParam();
    WindowFixture f;
    // Set before the document is made, so that it starts out at 30.
    f.preferences.setTimecodeFPS(30);
    f.setUpFake = [&c](FakeProvider &fake) { fake.attributes().embeddedFrameRate = c.mediaRate; };
    std::unique_ptr<AppDocument> document = f.documentWithMedia();
    TranscriptDocument *transcript = TranscriptDocumentSource::unwrap(*document);
    MediaReference media = transcript->media();
    media.useEmbeddedTimecode = c.embedded;
    transcript->setMedia(media);
    // The flag and the dirty mark are reset after the media is set, so that what is checked later
    // comes from opening the window alone.
    transcript->setAlreadyWarnedFPSConflict(false);
    document->setDirty(false);
    // Queued before opening because the question is asked while the window opens. In the rows that
    // ask nothing the answer is left unused.
    f.runner.addAnswer(c.answer);
    TranscriptWindow *w = f.open(std::move(document));
    EXPECT_EQ(f.runner.messages().size(), c.asks ? 1 : 0);
    if (c.asks) {
        EXPECT_EQ(f.runner.messages().first().title, u"Adjust Transcript Frame Rate?"_s);
    }
    EXPECT_EQ(f.doc(w).timecodeFPS(), c.documentRateAfter);
    // The flag is set even where nothing was asked, when the rates agree or the media has none. It
    // stays false only if the reference does not use the embedded time code.
    EXPECT_EQ(f.doc(w).alreadyWarnedFPSConflict(), c.warnedAfter);
    EXPECT_EQ(f.doc(w).isDirty(), c.documentRateAfter != 30)
        << "only taking the media's rate changes the document";
    // Reloading the same media asks no more.
    f.runner.addAnswer(DialogAnswer::Action);
    // Where the flag is set it keeps the reload quiet; in the not_embedded row the reference
    // itself does. An accepted rate of 25 also leaves nothing to differ.
    w->updateMediaContainer(f.doc(w).media(), true);
    EXPECT_EQ(f.runner.messages().size(), c.asks ? 1 : 0) << "once per media";
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameRateQuestion,
    testing::Values(
        RateCase{"media_without_rate", -1, true, DialogAnswer::Action, false, 30, true},
        RateCase{"same_rate", 30, true, DialogAnswer::Action, false, 30, true},
        RateCase{"use_media_rate", 25, true, DialogAnswer::Action, true, 25, true},
        RateCase{"leave_as_is", 25, true, DialogAnswer::Cancel, true, 30, true},
        RateCase{"not_embedded", 25, false, DialogAnswer::Action, false, 30, false}),
    [](const testing::TestParamInfo<RateCase> &info) { return std::string(info.param.name); });

TEST_F(WindowMedia, first_load_of_new_media_warns_of_imprecise_timing)
{
    bool precise = false;
    // Captured by reference, so changing precise later affects the provider that the next
    // defineMediaFile creates.
    f.setUpFake = [&](FakeProvider &fake) { fake.attributes().hasPreciseTiming = precise; };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    EXPECT_TRUE(f.warnings.isEmpty()) << "opened media is no new media";
    w->defineMediaFile(f.writeFile(u"voice.wav"_s));
    // The timing check can come after defineMediaFile returns. Without this wait, the later checks
    // that no warning was added could pass before there was a chance to give one.
    ASSERT_TRUE(waitFor([&] { return f.loadChecked(w); }));
    EXPECT_EQ(f.warnings, QStringList{u"warning with switch"_s});
    precise = true;
    w->defineMediaFile(f.writeFile(u"voice2.wav"_s));
    ASSERT_TRUE(waitFor([&] { return f.loadChecked(w); }));
    EXPECT_EQ(f.warnings.size(), 1) << "precise media";
    precise = false;
    f.preferences.setWarnImpreciseMedia(false);
    w->defineMediaFile(f.writeFile(u"voice3.wav"_s));
    ASSERT_TRUE(waitFor([&] { return f.loadChecked(w); }));
    EXPECT_EQ(f.warnings.size(), 1) << "the user said not again";
}

TEST_F(WindowMedia, missing_media_opens_with_its_error_on_the_overlay)
{
    f.setUpFake = {};
    TranscriptWindow *w = f.openShown(
        f.documentWithMedia(u"text [00:00:01.00]"_s, f.dir.filePath(u"gone/away.wav"_s)));
    MediaProvider *provider = w->getCurrentProvider();
    // The failure may be reported after the window is shown, so the overlay is examined only once
    // the provider is in its error state.
    ASSERT_TRUE(waitFor([&] { return provider->loadState() == MediaProvider::LoadState::Error; }));
    EXPECT_FALSE(w->getCurrentContainer()->MessageCanvas()->isHidden());
    EXPECT_TRUE(w->getCurrentContainer()->MessageCanvas()->hasMessage());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"text [00:00:01.00]"_s);
}

TEST_F(WindowMedia, media_information_window_of_the_provider)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    w->showMediaInfo();
    MediaInfoWindow *info = MediaInfoWindow::getWindow(w->getCurrentProvider());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->getProvider(), w->getCurrentProvider());
    info->close();
}

namespace {

// A document's time code settings and the file name they should lead to for the same position.
struct FrameCase
{
    const char *name;
    // A negative rate selects drop-frame counting, which puts a semicolon before the frames.
    qint64 rate;
    bool omitFrames;
    const char *suggested;
};

class FrameExport : public testing::TestWithParam<FrameCase>
{};

} // namespace

TEST_P(FrameExport, suggests_a_name_from_the_time_and_writes_a_jpeg)
{
    const FrameCase &c = GetParam();
    WindowFixture f;
    // 37500 / 600 is 62.5 seconds, which is 00:01:02 and frame 15 at 30 frames per second. At
    // 29.97 it is frame 1873; drop-frame skips two numbers at the first minute, so it is labelled
    // 1875, again 1:02 and 15.
    f.setUpFake = [](FakeProvider &fake) { fake.position = TimeCode(600 * 62 + 300, 600); };
    std::unique_ptr<AppDocument> document = f.documentWithMedia();
    TranscriptDocumentSource::unwrap(*document)->setTimecodeFPS(c.rate);
    TranscriptDocumentSource::unwrap(*document)->setTimecodeOmitFrames(c.omitFrames);
    TranscriptWindow *w = f.openShown(std::move(document));
    auto *pane = dynamic_cast<WindowPane *>(w->getCurrentContainer());
    ASSERT_NE(pane->framed, nullptr);
    pane->framed->frame = QImage(64, 48, QImage::Format_RGB32);
    pane->framed->frame.fill(Qt::darkCyan);

    const QString target = f.dir.filePath(u"frame.jpg"_s);
    f.runner.addAnswer(ChosenFile{target});
    w->exportCurrentFrame();
    ASSERT_EQ(f.runner.fileDialogs().size(), 1);
    const FileDialogRequest &asked = f.runner.fileDialogs().first();
    EXPECT_EQ(asked.title, u"Save Current Frame"_s);
    EXPECT_EQ(asked.suggestedName, QString::fromUtf8(c.suggested));
    EXPECT_TRUE(asked.filter.contains(u"*.jpg"_s));
    // The format is empty when the file cannot be read, so this also shows that an image was
    // written.
    EXPECT_EQ(QImageReader(target).format(), "jpeg");
    EXPECT_EQ(f.dialogs.mLastSavedFrameFile, target);
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

// The hyphens take the place of the time code's colons, which some file systems do not allow in
// names.
INSTANTIATE_TEST_SUITE_P(
    Names, FrameExport,
    testing::Values(FrameCase{"thirty", 30, false, "Frame 00-01-02.15.jpg"},
                    FrameCase{"drop_frame", -29, false, "Frame 00-01-02;15.jpg"},
                    FrameCase{"frames_omitted", 30, true, "Frame 00-01-02.jpg"}),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

TEST_F(WindowMedia, frame_export_failures_say_so_and_a_cancel_says_nothing)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    w->exportCurrentFrame();
    ASSERT_EQ(f.runner.messages().size(), 1) << "no frame";
    EXPECT_EQ(f.runner.messages().first().title, u"Error Exporting Frame"_s);
    auto *pane = dynamic_cast<WindowPane *>(w->getCurrentContainer());
    // With a frame present the export gets as far as the file dialog, so the cancel is what ends
    // it.
    pane->framed->frame = QImage(8, 8, QImage::Format_RGB32);
    f.runner.addAnswer(DialogAnswer::Cancel);
    w->exportCurrentFrame();
    EXPECT_EQ(f.runner.messages().size(), 1);
    EXPECT_TRUE(f.dialogs.mLastSavedFrameFile.isEmpty()) << "a cancel remembers nothing";
    // The parent of this path is a regular file, not a folder, so the write has to fail on any
    // platform.
    const QString blocked = f.writeFile(u"blocker"_s) + u"/frame.jpg"_s;
    f.runner.addAnswer(ChosenFile{blocked});
    w->exportCurrentFrame();
    EXPECT_EQ(f.runner.messages().size(), 2);
    EXPECT_EQ(f.dialogs.mLastSavedFrameFile, blocked) << "remembered before the write";
}
