// The document window as the program makes it: the application object with the real start-up
// hooks, documents, preferences and window factory, on real media.
#include "programtesting.h"

#include "controls/gui/fontsizecombobox.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/kv_pushbutton.h"
#include "input/qz_shortcut.h"
#include "media/gui/definemediadialog.h"
#include "media/gui/playpausebutton.h"
#include "support/modaldialogs.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptdom.h"
#include "support/modaldialogs.h"
#include "ui/gui/menuregistry.h"
#include "ui/menumodel.h"
#include "storage/apppreferences.h"
#include "window/gui/generalprefscontainer.h"
#include "window/gui/preferenceswindow.h"
#include "window/gui/transcriptsettingsbutton.h"
#include "window/gui/transcriptsettingscontainer.h"
#include "window/gui/transcriptsettingsdialog.h"

#include "media/generatedmedia.h"
#include "textpoints.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QStackedWidget>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// A new document's window with a generated WAV dropped on its text, loaded.
class WindowProgram : public testing::Test
{
protected:
    // Google Test does not run the test body after a skip or a fatal failure in here, so the tests
    // may use w at once and count on loaded media.
    void SetUp() override
    {
        // An empty path stands for media that could not be generated; the tests are then skipped,
        // since their later checks compare against this path.
        if (media.wav.isEmpty())
            GTEST_SKIP() << "sox is not installed";
        w = f.newWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u"untitled[*] - QixNoterra"_s);
        // The viewport is the target because a scroll area takes its drag and drop events there,
        // not on the outer widget.
        dropFile(w->MyTranscript()->viewport(), media.wav);
        // Loading ends some time after the drop returns. Without the wait a test could click Play
        // on a pane that has nothing to play yet.
        ASSERT_TRUE(waitFor([&] { return loaded(w); }));
    }

    // File > Save as name, the window closed (another keeps the program running), the file
    // opened again.
    TranscriptWindow *saveCloseAndReopen(const QString &name)
    {
        // Returns the reopened window, or null after a recorded failure, so callers assert on the
        // result before they use it. The member w still points at the closed and deleted window
        // afterwards; go on with the returned pointer only.
        const QString file = f.dir.filePath(name);
        // The answer is queued first because the save asks for its file name inside choose().
        f.runner.addAnswer(ChosenFile{file});
        EXPECT_TRUE(f.app->menus().choose(w, u"FileSave"_s));
        EXPECT_FALSE(w->isWindowModified());
        // A QPointer turns null when its object is destroyed, which lets the deletion be checked
        // without touching the old window.
        QPointer<TranscriptWindow> closing = w;
        EXPECT_NE(f.newWindow(), nullptr);
        EXPECT_TRUE(closing->close());
        // Deletion by deleteLater() waits for an event loop. Sending the DeferredDelete events by
        // hand carries it out now, so the file is opened again with the first window gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());
        f.app->doOpenFile(file, true);
        // The window is looked up by its path, so this also checks that the program registered the
        // opened document under the file it was saved to.
        auto *again = qobject_cast<TranscriptWindow *>(f.app->getDocumentByFile(file));
        EXPECT_NE(again, nullptr);
        return again;
    }

    // Members are destroyed in reverse order, so the program fixture goes down before the media it
    // was playing.
    GeneratedMedia media;
    ProgramFixture f;
    // Set in SetUp() and not deleted here; it dangles once saveCloseAndReopen() has closed the
    // window.
    TranscriptWindow *w = nullptr;
};

} // namespace

// Goes once round the whole life of a document: the text and the media path are put in through the
// window, written to a file, and compared in a second window that knows them from that file alone.
TEST_F(WindowProgram, a_new_document_takes_a_dropped_wav_plays_saves_and_opens_again)
{
    w->MyTranscript()->setFocus();
    QTest::keyClicks(w->MyTranscript(), u"Interview begins"_s);
    EXPECT_TRUE(w->isWindowModified());

    MediaContainer *pane = w->getCurrentContainer();
    // The position is relative to the button. The same point is clicked again below to stop, so
    // one control is tested both ways.
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    // A time past 1 s shows that the clock really runs; a pane that only looked as if it were
    // playing would time out here.
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 1.0; }));
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));

    TranscriptWindow *again = saveCloseAndReopen(u"interview.qixntr"_s);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), u"interview.qixntr[*] - QixNoterra"_s);
    EXPECT_EQ(again->MyTranscript()->toPlainText(), u"Interview begins"_s);
    // A document without a media file yields an empty string, which differs from the WAV's path,
    // so the check fails normally instead of reading an empty optional.
    EXPECT_EQ(again->transcriptDocument().media().getFile().value_or(QString()), media.wav);
    EXPECT_TRUE(waitFor([&] { return loaded(again); })) << "the WAV loads";
    // Checked after the media has loaded, so neither reading the file nor loading its media may
    // mark the reopened document as changed.
    EXPECT_FALSE(again->transcriptDocument().isDirty());
    EXPECT_EQ(f.runner.misses(), 0);
}

// Two codes come from doShortcut() and the third from Ctrl+;. All three must match one pattern,
// parse into spans, lead back to their time on a click and survive the file.
TEST_F(WindowProgram, three_stamps_while_playing_a_click_seeks_and_the_codes_come_back)
{
    MediaContainer *pane = w->getCurrentContainer();
    TranscriptField *text = w->MyTranscript();
    useTestFont(text);
    text->setFocus();

    auto stamp = std::make_shared<QZ_Shortcut>();
    // Action 6 inserts a time code at the cursor, as the count of codes below confirms.
    stamp->action = 6;
    stamp->name = u"Stamp"_s;
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    // The waits for 0.3, 1.0 and 1.7 s put roughly 0.7 s between the codes, about 21 frames at 30
    // frames a second. Their times therefore differ clearly, and a seek to one cannot pass for a
    // seek to another.
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 0.3; }));
    w->doShortcut(stamp);
    QTest::keyClicks(text, u" First words. "_s);
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 1.0; }));
    w->doShortcut(stamp);
    QTest::keyClicks(text, u" Second words. "_s);
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 1.7; }));
    QTest::keyClick(text, Qt::Key_Semicolon, Qt::ControlModifier);
    QTest::keyClicks(text, u" Third."_s);
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));

    // Kept as a copy, because the window it came from is gone when the reopened text is compared
    // with it.
    const QString typed = text->toPlainText();
    // Matches a bracketed code with two digits in each of its four parts, such as [00:00:01.02],
    // 13 characters long.
    const QRegularExpression code(u"\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\]"_s);
    ASSERT_EQ(typed.count(code), 3) << typed.toStdString();
    // The spans are parsed from the text, so the update has to come after the last typing and
    // before they are read.
    w->updateDOM();
    ASSERT_EQ(w->dom().spanCount(), 3);
    const TranscriptTimeSpan &second = w->dom().spans().at(1);
    // The time is copied out because second refers into the window's DOM, which does not outlive
    // the window, while the time is needed after the reopening.
    const double secondTime = second.time().getSeconds();
    EXPECT_LT(w->dom().spans().at(0).time().getSeconds(), secondTime);

    // A click on the second code seeks to it.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier,
                      insideCharacter(text, int(second.offsetChars()) + 3));
    // Playback was stopped after 1.7 s and the second code lies near 1.0 s, so only a seek
    // backwards can meet this condition. One frame at 30 frames a second is allowed as the
    // difference.
    ASSERT_TRUE(waitFor([&] {
        return std::abs(pane->adjustedCurrentTime().getSeconds() - secondTime) < 1.0 / 30;
    })) << pane->adjustedCurrentTime().getSeconds() << " for " << secondTime;

    TranscriptWindow *again = saveCloseAndReopen(u"stamped.qixntr"_s);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MyTranscript()->toPlainText(), typed);
    // The new window needs its own parse before its spans can be compared; the time must come out
    // of the saved text the same as before.
    again->updateDOM();
    EXPECT_EQ(again->dom().spanCount(), 3);
    EXPECT_DOUBLE_EQ(again->dom().spans().at(1).time().getSeconds(), secondTime);
}

// Ctrl+D is pressed twice: first to change the source and accept, then to look at what the dialog
// shows for the new source and cancel.
TEST_F(WindowProgram, select_media_source_by_its_key_trades_the_wav_for_a_stopwatch)
{
    QString location;
    // The handler is set up before the key is pressed, because the modal dialog holds up
    // keyClick() until something closes it. It runs during that call, so location is filled in
    // when the call returns.
    whenShown<DefineMediaDialog>([&location](DefineMediaDialog *dialog) {
        // Read before the source type is switched, so it shows what the dialog was opened with.
        location = dialog->FileLocation()->text();
        // Index 2 is the offline type and radio button 1 the stopwatch, as the stored type and
        // method below show.
        dialog->SourceTypePopup()->setCurrentIndex(2);
        dialog->OfflineTimeRadio(1)->click();
        dialog->OKButton()->click();
    });
    QTest::keyClick(w->MyTranscript(), Qt::Key_D, Qt::ControlModifier);
    // The dialog shows the path in the platform's notation, so the expected path is converted the
    // same way. If no dialog had opened, location would still be empty and this would fail.
    EXPECT_EQ(location, QDir::toNativeSeparators(media.wav));
    EXPECT_TRUE(f.runner.fileDialogs().isEmpty());
    const MediaReference now = w->transcriptDocument().media();
    EXPECT_EQ(now.type, u"offline"_s);
    EXPECT_EQ(now.method, u"stopwatch"_s);
    // The pane may have no provider for a while as the media changes, so the pointer is tested
    // before its media is read.
    ASSERT_TRUE(waitFor([&] {
        const MediaProvider *provider = w->getCurrentContainer()->getProvider();
        return provider && provider->getMedia().kind == MediaSource::Kind::OfflineStopwatch;
    })) << "the pane plays the new media";

    // The starting value is not a valid page, so it also tells when the dialog did not open.
    int page = -1;
    whenShown<DefineMediaDialog>([&page](DefineMediaDialog *dialog) {
        page = dialog->TypePanel()->currentIndex();
        dialog->CancelButton()->click();
    });
    QTest::keyClick(w->MyTranscript(), Qt::Key_D, Qt::ControlModifier);
    // The dialog opens on the page of the offline type chosen before, which shows that it starts
    // from the document's current media.
    EXPECT_EQ(page, 2);
}

// Does not use the WindowProgram fixture, because here the window comes from Ctrl+N and the media
// from a file dialog instead of a drop. Playing and seeking still use the mouse.
TEST(WindowProgramKeys, a_document_made_stamped_saved_and_opened_again_by_menu_keys_alone)
{
    GeneratedMedia media;
    if (media.wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    ProgramFixture f;
    // The start-up's window keeps the program running while the new one closes.
    TranscriptWindow *first = f.newWindow();
    ASSERT_NE(first, nullptr);
    // Finds a visible document window other than the given one, or null. topLevelWidgets()
    // promises no useful order, so the answer is definite only while there is a single other
    // window.
    const auto front = [](TranscriptWindow *except) -> TranscriptWindow * {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<TranscriptWindow *>(widget);
            if (window && window != except && window->isVisible())
                return window;
        }
        return nullptr;
    };

    QTest::keyClick(first->MyTranscript(), Qt::Key_N, Qt::ControlModifier);
    TranscriptWindow *w = front(first);
    ASSERT_NE(w, nullptr) << "Ctrl+N opens a new document";
    // The clicks below need a window that is really on screen, with its layout done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TranscriptField *text = w->MyTranscript();
    useTestFont(text);
    text->setFocus();

    f.runner.addAnswer(ChosenFile{media.wav});
    QTest::keyClick(text, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Exactly one file dialog must have been asked for, which ties the title checked next to this
    // key press.
    ASSERT_EQ(f.runner.fileDialogs().size(), 1);
    EXPECT_EQ(f.runner.fileDialogs().first().title, u"Select a Media File"_s);
    ASSERT_TRUE(waitFor([&] { return loaded(w); }));

    MediaContainer *pane = w->getCurrentContainer();
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    // Each round waits for a later moment before it stamps, so the three codes rise in time. A
    // failed wait ends the whole test, not just the loop.
    for (const double after : {0.3, 1.0, 1.7}) {
        ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > after; }));
        QTest::keyClick(text, Qt::Key_Semicolon, Qt::ControlModifier);
        QTest::keyClicks(text, u" words "_s);
    }
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    const QString typed = text->toPlainText();
    w->updateDOM();
    ASSERT_EQ(w->dom().spanCount(), 3) << typed.toStdString();
    const TranscriptTimeSpan &second = w->dom().spans().at(1);
    const double secondTime = second.time().getSeconds();
    // Three characters past the span's offset falls inside the code's text, so the click hits the
    // link and not its edge.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier,
                      insideCharacter(text, int(second.offsetChars()) + 3));
    ASSERT_TRUE(waitFor([&] {
        return std::abs(pane->adjustedCurrentTime().getSeconds() - secondTime) < 1.0 / 30;
    }));

    const QString file = f.dir.filePath(u"by keys.qixntr"_s);
    f.runner.addAnswer(ChosenFile{file});
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    // The file must be there as soon as the key press returns; the save is not left for a later
    // turn of the event loop.
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(w->isWindowModified());
    QPointer<TranscriptWindow> closing = w;
    // Sent while the document is unmodified, so no question about saving is due and no answer is
    // queued for one.
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull()) << "Ctrl+W closed the saved document without asking";

    // The same path now answers the Open dialog; the key goes to the first window because w has
    // been deleted.
    f.runner.addAnswer(ChosenFile{file});
    QTest::keyClick(first->MyTranscript(), Qt::Key_O, Qt::ControlModifier);
    auto *again = qobject_cast<TranscriptWindow *>(f.app->getDocumentByFile(file));
    ASSERT_NE(again, nullptr) << "Ctrl+O opened it again";
    EXPECT_EQ(again->MyTranscript()->toPlainText(), typed);
    again->updateDOM();
    ASSERT_EQ(again->dom().spanCount(), 3);
    EXPECT_DOUBLE_EQ(again->dom().spans().at(1).time().getSeconds(), secondTime);
    EXPECT_EQ(again->transcriptDocument().media().getFile().value_or(QString()), media.wav);
    EXPECT_EQ(f.runner.misses(), 0);
}

// Opens one dialog in two ways. The first opening is accepted and must change the document; the
// second only has to appear.
TEST(WindowProgramSettings, the_gear_and_the_menu_item_open_document_settings)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->SettingsButton()->isEnabled());
    // The pass brings the items' enabled states up to date for this window, so the state is read
    // after it.
    f.app->menus().runPass(w);
    EXPECT_TRUE(f.app->menus().model().item(u"TranscriptSettings"_s)->isEnabled());

    whenShown<TranscriptSettingsDialog>([](TranscriptSettingsDialog *dialog) {
        dialog->SettingsPane()->MySizeBox()->setEditText(u"19"_s);
        dialog->OKButton()->click();
    });
    QTest::mouseClick(w->SettingsButton(), Qt::LeftButton, {}, QPoint(10, 10));
    // The size has to reach both the stored setting and the font of the visible text; checking one
    // would not reveal that the other was left behind.
    EXPECT_EQ(w->transcriptDocument().transcriptFontSize(), 19);
    EXPECT_EQ(w->MyTranscript()->font().pointSize(), 19);

    // Set only by the handler, so it stays false if choosing the menu item opens no dialog.
    bool shown = false;
    whenShown<TranscriptSettingsDialog>([&shown](TranscriptSettingsDialog *dialog) {
        shown = true;
        dialog->CancelButton()->click();
    });
    f.app->menus().choose(w, u"TranscriptSettings"_s);
    EXPECT_TRUE(shown);
}

// Follows one preferences window through opening, hiding, a refresh while hidden and reopening,
// and shows by its pointer and its selected tab that it is the same one.
TEST(WindowProgramPreferences, options_makes_one_window_that_close_window_hides_and_refreshes)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    // topLevelWidgets() lists hidden windows too, so this finds the preferences window after it
    // was closed and would also reveal a second one.
    const auto preferencesWindows = [] {
        QList<PreferencesWindow *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<PreferencesWindow *>(widget))
                found << window;
        }
        return found;
    };
    f.dialogs.dlgUpdatePreferences();
    EXPECT_TRUE(preferencesWindows().isEmpty()) << "a refresh makes no window";

    f.app->menus().runPass(w);
    ASSERT_TRUE(f.app->menus().model().item(u"EditPreferences"_s)->isEnabled());
    EXPECT_TRUE(f.app->menus().choose(w, u"EditPreferences"_s));
    ASSERT_EQ(preferencesWindows().size(), 1);
    PreferencesWindow *prefs = preferencesWindows().first();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(prefs));
    EXPECT_EQ(prefs->windowTitle(), u"QixNoterra Preferences"_s);
    // Leaves the first tab, so that the reopened window can show that it kept its place.
    prefs->PrefTabPanel()->setCurrentIndex(1);

    EXPECT_TRUE(f.app->menus().choose(prefs, u"FileClose"_s));
    EXPECT_TRUE(prefs->isHidden()) << "Close Window hides it";
    AppPreferences &settings = *f.settings.preferences();
    // Changed while the window is hidden. The new value can reach its box only through the refresh
    // that follows, since nothing was typed there.
    settings.setAutosaveInterval(45);
    f.dialogs.dlgUpdatePreferences();
    EXPECT_EQ(prefs->GeneralPrefsPane()->AutoSaveInterval()->currentText(), u"45"_s)
        << "the hidden window refreshed";

    EXPECT_TRUE(f.app->menus().choose(w, u"EditPreferences"_s));
    // Comparing the lists checks the count and the identity at once: one window, and the same
    // pointer as before.
    EXPECT_EQ(preferencesWindows(), QList<PreferencesWindow *>{prefs}) << "no second window";
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->PrefTabPanel()->currentIndex(), 1);
}
