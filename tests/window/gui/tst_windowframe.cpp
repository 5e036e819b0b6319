/*
 * Checks the document window as the frame around its document: the placing of its controls, title,
 * footer, autosave timer, view modes, file drops and its reactions to messages. WindowFixture
 * holds what a window depends on, such as preferences, message bus, services and queued answers to
 * file dialogs. A test sets these up, opens a window on a document, then changes the document, a
 * preference or the window and reads the result from the controls. Most changes travel over the
 * bus, which delivers by sender and type, so tests choose the sender with care. The parameterised
 * tests build the fixture in their own body.
 */
#include "windowtesting.h"

#include "base/gui/mycolors.h"
#include "base/zyl_message.h"
#include "controls/transcriptsyntaxmanager.h"
#include "timecode/timecode.h"
#include "transcript/transcriptdom.h"
#include "window/gui/transcriptfooterlabel.h"
#include "window/gui/transcriptsettingsbutton.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

class WindowFrame : public testing::Test
{
protected:
    WindowFixture f;
};

} // namespace

TEST_F(WindowFrame, builds_its_controls_then_opens_then_follows_its_document)
{
    // The fractions tell truncating from rounding: 1000.7 becomes 1000, where rounding would give
    // 1001.
    f.preferences.setNewWindowDimensions(QSizeF(1000.7, 700.2));
    TranscriptWindow *w = f.open(f.documentWithMedia(u"Hello [00:00:05.00] there"_s));

    // The controls exist, named and placed by the design, carried to the preferred size.
    EXPECT_EQ(w->size(), QSize(1000, 700)) << "the preference, each side truncated";
    EXPECT_TRUE(w->isHidden()) << "the application shows it";
    // Asserted because the figures below are worked out from it. The text starts at 258, ten
    // pixels right of the splitter's left edge, and takes the remaining 1000 - 258 = 742 below a
    // toolbar 28 high.
    ASSERT_EQ(w->content()->size().width(), 1000);
    EXPECT_EQ(w->VSplit()->geometry().left(), 248);
    EXPECT_EQ(w->MyTranscript()->geometry(),
              QRect(258, 28, 742, w->content()->height() - 28));
    EXPECT_EQ(w->TranscriptToolbar()->geometry(), QRect(258, 0, 742, 28));
    // The position is relative to the toolbar: 1000 - 258 - 25 = 717, and with a width of 20 the
    // button ends at 737 of 742.
    EXPECT_EQ(w->SettingsButton()->geometry(), QRect(1000 - 258 - 25, 4, 20, 20))
        << "5 pixels from the right edge";
    // Both panes share one rectangle, so changing the view mode only has to hide one and show the
    // other.
    EXPECT_EQ(w->WhisperContainer()->geometry(), w->MyTranscript()->geometry());
    EXPECT_TRUE(w->WhisperContainer()->isHidden());
    EXPECT_TRUE(w->StyleTextTimer()->isActive());
    EXPECT_EQ(w->StyleTextTimer()->interval(), 1000);
    EXPECT_TRUE(w->GameComboTimer()->isActive());
    EXPECT_EQ(w->GameComboTimer()->interval(), 50);

    // The text reached the colouring, which was there before it.
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Hello [00:00:05.00] there"_s);
    // Parses at once instead of waiting for the timer, so the result can be taken from the queue
    // on the next line. The single code in the text makes one span.
    w->syntax()->parseImmediately();
    const auto dom = w->syntax()->queue.dequeueTail();
    ASSERT_TRUE(dom.has_value());
    EXPECT_EQ((*dom)->spanCount(), 1);

    // The pane sits in the left column with its provider.
    MediaContainer *pane = w->getCurrentContainer();
    EXPECT_EQ(pane->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(pane->width(), 243);
    ASSERT_NE(pane->getProvider(), nullptr);
    // The provider gets the document's frame rate, so that both count frames alike.
    EXPECT_EQ(pane->getProvider()->mTranscriptFrameRate, f.doc(w).timecodeFPS());
    // Comparing the whole list also shows that the media was loaded only once.
    EXPECT_EQ(f.library.media, QStringList{f.dir.filePath(u"talk.mp4"_s)});

    // Its document's messages reach it; another document's do not.
    TranscriptDocument &document = f.doc(w);
    const QString title = w->windowTitle();
    // A document without a window, used as sender of the same message type. The window has to
    // ignore it because it listens to its own document only.
    std::unique_ptr<AppDocument> other = f.newDocument();
    f.bus.broadcastMessage(ZYL_Message(TranscriptDocumentSource::unwrap(*other),
                                       u"transcript.dirty"_s, {true}));
    EXPECT_FALSE(w->isWindowModified());
    document.setDirty(true, false);
    EXPECT_TRUE(w->isWindowModified());
    // The mark is not part of the title string: the text keeps its [*] placeholder, and Qt draws
    // the mark from the modified flag.
    EXPECT_EQ(w->windowTitle(), title);
}

namespace {

class RestoredDirtyState : public testing::TestWithParam<bool>
{};

} // namespace

TEST_P(RestoredDirtyState, survives_the_window_loading_its_document)
{
    WindowFixture f;
    std::unique_ptr<AppDocument> document = f.documentWithMedia(u"some [00:00:01.00] text"_s);
    // Set before the window exists. Loading puts the text into the editor, which must neither mark
    // a clean document nor clear the mark of a dirty one.
    document->setDirty(GetParam());
    TranscriptWindow *w = f.open(std::move(document));
    EXPECT_EQ(f.doc(w).isDirty(), GetParam());
    EXPECT_EQ(w->isWindowModified(), GetParam());
    // Typing marks it, once.
    int notices = 0;
    // Connected after opening, so only the typing is counted. The signal reports a change of
    // state: the first insertion turns a clean document dirty, and the second finds it dirty
    // already.
    QObject::connect(&f.doc(w), &TranscriptDocument::dirtyChanged, [&] { ++notices; });
    w->MyTranscript()->insert(u"x"_s);
    w->MyTranscript()->insert(u"y"_s);
    EXPECT_TRUE(f.doc(w).isDirty());
    EXPECT_EQ(notices, GetParam() ? 0 : 1) << "an already dirty document says nothing again";
}

INSTANTIATE_TEST_SUITE_P(States, RestoredDirtyState, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "dirty" : "clean";
                         });

TEST_F(WindowFrame, titles_carry_the_suffix_the_changed_mark_and_the_lock)
{
    TranscriptWindow *w = f.open(f.newDocument());
    EXPECT_EQ(w->windowTitle(), u"untitled[*] - QixNoterra"_s);

    // Replaced before the second window opens. The first one was titled with the services as the
    // fixture supplies them.
    f.services.titleWithSuffix = [](const QString &title) { return title + u" ~ Suffix"_s; };
    QString lockedFile;
    // Captures the variable by reference, so assigning lockedFile later changes the answer without
    // replacing the function.
    f.services.fileIsLocked = [&](const QString &file) { return file == lockedFile; };
    const QString file = f.dir.filePath(u"Interview 3.qixntr"_s);
    // Queued before the save, which asks for a file and takes this answer.
    f.runner.addAnswer(ChosenFile{file});
    TranscriptWindow *saved = f.open(f.newDocument(u"words"_s));
    EXPECT_EQ(saved->doSave(true), TranscriptDocument::Written);
    EXPECT_EQ(saved->windowTitle(), u"Interview 3.qixntr[*] ~ Suffix"_s)
        << "a save under a new name retitles";
    lockedFile = file;
    // The lock is looked up when the file status is checked, and the title changes then. The word
    // comes before the placeholder and the suffix after it.
    saved->checkFileStatus();
    EXPECT_EQ(saved->windowTitle(), u"Interview 3.qixntr [Locked][*] ~ Suffix"_s);
}

namespace {

// A case has one of these. NewPane and SamePane tell a message that replaces the media pane from
// one that leaves it in place.
enum class Reaction { Nothing, Autosave, Colours, Title, Footer, Mark, NewPane, SamePane };

struct MessageCase
{
    const char *name;
    const char *type;
    QVariantList params;
    Reaction reaction;
};

class DocumentMessages : public testing::TestWithParam<MessageCase>
{};

} // namespace

// The window is first cut off from the bus, then the state behind the message is changed, then the
// window is subscribed again. It therefore still shows the old state, and any change after the
// broadcast was caused by that one message.
TEST_P(DocumentMessages, each_type_has_its_reaction)
{
    const MessageCase &c = GetParam();
    WindowFixture f;
    TranscriptWindow *w = f.open(f.documentWithMedia(u"text"_s));
    TranscriptDocument &document = f.doc(w);
    const QString type = QString::fromLatin1(c.type);
    // The document sends unless a branch below says otherwise. Preferences and dark mode come from
    // their own objects, and the bus would not deliver them under another sender.
    QObject *sender = &document;
    // What the message would show is set up without a word to the window.
    f.bus.removeListener(w);
    if (type == u"preference.changed"_s) {
        sender = &f.preferences;
        f.preferences.setAutosaveInterval(3);
    } else if (type == u"darkmode.changed"_s) {
        sender = &f.application;
        QPalette palette = w->TranscriptToolbar()->palette();
        // Red differs from the design's colour, so the message has something to put right.
        palette.setColor(QPalette::Window, Qt::red);
        w->TranscriptToolbar()->setPalette(palette);
    } else if (c.params.value(0).toString() == u"timecode.fps"_s) {
        document.setTimecodeFPS(25);
    } else if (c.params.value(0).toString() == u"virtual.file"_s) {
        document.setUntitledIndex(4);
    } else if (type == u"transcript.dirty"_s) {
        // The document is dirty while the message of this case says false, which shows whose word
        // the window takes.
        document.setDirty(true, false);
    }
    // removeListener dropped all the window's subscriptions, so a case with a new message type
    // needs that type added here. The "unknown" case relies on its type being absent.
    for (const char *subscribed : {"transcript.change", "transcript.dirty",
                                   "transcript.media.change", "transcribe.request"})
        f.bus.addTypeListener(w, &document, QString::fromLatin1(subscribed));
    f.bus.addTypeListener(w, &f.preferences, u"preference.changed"_s);
    f.bus.addTypeListener(w, &f.application, u"darkmode.changed"_s);

    // Taken after the set-up and right before the broadcast, as the checks below compare against
    // these values.
    const QString title = w->windowTitle();
    const QString footer = w->TranscriptFooter()->text();
    const bool mark = w->isWindowModified();
    const int interval = w->AutoSaveTimer()->interval();
    const QColor colour = w->TranscriptToolbar()->palette().color(QPalette::Window);
    MediaContainer *pane = w->getCurrentContainer();
    MediaProvider *provider = pane->getProvider();

    f.bus.broadcastMessage(ZYL_Message(sender, type, c.params));

    // Each check works both ways: the value must change for its own reaction and stay the same for
    // all others, so side effects are caught too.
    EXPECT_EQ(w->AutoSaveTimer()->interval() != interval, c.reaction == Reaction::Autosave);
    EXPECT_EQ(w->TranscriptToolbar()->palette().color(QPalette::Window) != colour,
              c.reaction == Reaction::Colours);
    EXPECT_EQ(w->windowTitle() != title, c.reaction == Reaction::Title);
    EXPECT_EQ(w->TranscriptFooter()->text() != footer, c.reaction == Reaction::Footer);
    EXPECT_EQ(w->isWindowModified() != mark, c.reaction == Reaction::Mark);
    EXPECT_EQ(w->getCurrentContainer() != pane, c.reaction == Reaction::NewPane);
    EXPECT_EQ(w->getCurrentContainer()->getProvider() != provider, c.reaction == Reaction::NewPane);
    switch (c.reaction) {
    case Reaction::Autosave:
        // 3 minutes * 60 * 1000 = 180000 milliseconds.
        EXPECT_EQ(w->AutoSaveTimer()->interval(), 180000);
        break;
    case Reaction::Colours:
        EXPECT_EQ(w->TranscriptToolbar()->palette().color(QPalette::Window),
                  MyColors::toolbarGreen().resolved());
        break;
    case Reaction::Title:
        EXPECT_EQ(w->windowTitle(), u"untitled 4[*] - QixNoterra"_s);
        break;
    case Reaction::Footer:
        EXPECT_EQ(w->TranscriptFooter()->text(), u"25 fps"_s);
        break;
    case Reaction::Mark:
        EXPECT_TRUE(w->isWindowModified()) << "copies the document, not the parameter";
        break;
    default:
        break;
    }
}

// The two media cases differ only in their parameter: true replaces the pane and its provider,
// false keeps both.
INSTANTIATE_TEST_SUITE_P(
    Types, DocumentMessages,
    testing::Values(
        MessageCase{"preference", "preference.changed", {u"autosave.interval"_s},
                    Reaction::Autosave},
        MessageCase{"darkmode", "darkmode.changed", {}, Reaction::Colours},
        MessageCase{"transcribe_request", "transcribe.request", {}, Reaction::Nothing},
        MessageCase{"virtual_file", "transcript.change", {u"virtual.file"_s}, Reaction::Title},
        MessageCase{"frame_rate", "transcript.change", {u"timecode.fps"_s}, Reaction::Footer},
        MessageCase{"font_key", "transcript.change", {u"transcript.font"_s}, Reaction::Nothing},
        MessageCase{"dirty_copies_the_document", "transcript.dirty", {false}, Reaction::Mark},
        MessageCase{"media_reload", "transcript.media.change", {true}, Reaction::NewPane},
        MessageCase{"media_update", "transcript.media.change", {false}, Reaction::SamePane},
        MessageCase{"unknown", "transcript.other", {}, Reaction::Nothing}),
    [](const testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

TEST_F(WindowFrame, closed_windows_hear_nothing)
{
    // A guarded pointer, because the window is deleted later on and the pointer then turns null by
    // itself.
    QPointer<TranscriptWindow> w = f.openShown(f.documentWithMedia());
    TranscriptDocument *document = &f.doc(w);
    QSignalSpy destroyed(w.data(), &QObject::destroyed);
    ASSERT_TRUE(w->close());
    // Until its deletion comes round, its document may still talk.
    document->setTimecodeFPS(25);
    EXPECT_NE(w->TranscriptFooter()->text(), u"25 fps"_s);
    // Deferred deletions normally wait for the event loop. Sending them here makes the window go
    // now, so that its end and the remaining subscriptions can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(f.bus.subscriptionCount(), 0) << "neither the window nor its pane subscribe";
}

namespace {

struct AutosaveCase
{
    const char *name;
    bool enabled;
    qint64 minutes;
    // In milliseconds, while the preference is in minutes.
    int interval; ///< 0: off
};

class AutosaveTimer : public testing::TestWithParam<AutosaveCase>
{};

} // namespace

TEST_P(AutosaveTimer, follows_the_preferences)
{
    const AutosaveCase &c = GetParam();
    WindowFixture f;
    // Both preferences are set before the window opens, so this shows what a new window takes
    // over; changes afterwards have their own test.
    f.preferences.setAutosaveEnabled(c.enabled);
    f.preferences.setAutosaveInterval(c.minutes);
    TranscriptWindow *w = f.open(f.documentWithMedia());
    EXPECT_EQ(w->AutoSaveTimer()->isActive(), c.interval != 0);
    if (c.interval) {
        EXPECT_EQ(w->AutoSaveTimer()->interval(), c.interval);
    }
}

// Zero and negative values count as one minute, 60000. At the other end, 100000 minutes would be
// 6,000,000,000 milliseconds, more than a 32-bit int holds, so the interval stops at one day: 24 *
// 60 * 60000 = 86400000.
INSTANTIATE_TEST_SUITE_P(
    Minutes, AutosaveTimer,
    testing::Values(AutosaveCase{"off", false, 10, 0}, AutosaveCase{"zero", true, 0, 60000},
                    AutosaveCase{"negative", true, -3, 60000},
                    AutosaveCase{"five", true, 5, 300000}, AutosaveCase{"ten", true, 10, 600000},
                    AutosaveCase{"past_a_day", true, 100000, 86400000}),
    [](const testing::TestParamInfo<AutosaveCase> &info) { return std::string(info.param.name); });

TEST_F(WindowFrame, only_autosave_preferences_restart_the_autosave_count)
{
    f.preferences.setAutosaveInterval(1);
    TranscriptWindow *w = f.open(f.documentWithMedia());
    // Time for the count to run down far more than a loaded machine takes between two lines.
    QTest::qWait(1000);
    // About 59000 of the 60000 milliseconds are left by now. A restart would lift the value back
    // above this mark, which is how the checks below tell the two apart.
    const int counted = w->AutoSaveTimer()->remainingTime();
    // A preference that has nothing to do with autosave, so the countdown must go on.
    f.preferences.setTimecodeFormat(u"(x)"_s);
    EXPECT_LE(w->AutoSaveTimer()->remainingTime(), counted) << "not restarted";
    f.preferences.setAutosaveEnabled(false);
    EXPECT_FALSE(w->AutoSaveTimer()->isActive()) << "turning it off stops it at once";
    f.preferences.setAutosaveEnabled(true);
    EXPECT_GT(w->AutoSaveTimer()->remainingTime(), counted);
}

TEST_F(WindowFrame, autosave_backs_up_a_dirty_document_only_while_it_is_on)
{
    TranscriptWindow *w = f.open(f.documentWithMedia(u"first"_s));
    // Called directly, so the test doesn't depend on the timer running out.
    w->autoSave();
    EXPECT_EQ(f.backupCount(), 0) << "a clean document is never backed up";
    w->MyTranscript()->insert(u" typed"_s);
    f.preferences.setAutosaveEnabled(false);
    w->autoSave();
    // The text goes from the editor into the document before a backup is made. With autosave off
    // even that first step must be left out, so the document still holds its old text.
    EXPECT_EQ(f.doc(w).transcript().toString(), u"first"_s) << "off: not even the copy";
    f.preferences.setAutosaveEnabled(true);
    // Emits the timer's signal by hand, which also proves that the timer is connected to the
    // autosave.
    w->AutoSaveTimer()->timeout({});
    EXPECT_EQ(f.doc(w).transcript().toString(), w->MyTranscript()->toPlainText());
    EXPECT_EQ(f.backupCount(), 1);
    EXPECT_TRUE(f.doc(w).file().isEmpty()) << "the document file is never written";
}

TEST_F(WindowFrame, footer_shows_the_rate_or_the_width)
{
    // Has to be in place before the window opens, since the provider is set up while the media is
    // loaded.
    f.setUpFake = [](FakeProvider &fake) { fake.attributes().embeddedFrameRate = 30; };
    std::unique_ptr<AppDocument> document = f.documentWithMedia();
    // A negative rate stands for drop frame: -29 is shown as 29.97 fps DF. It differs from the
    // media's 30, so the footer names both.
    TranscriptDocumentSource::unwrap(*document)->setTimecodeFPS(-29);
    TranscriptWindow *w = f.openShown(std::move(document));
    TranscriptFooterLabel *footer = w->TranscriptFooter();
    EXPECT_EQ(footer->text(), u"29.97 fps DF (media uses 30 fps)"_s);
    EXPECT_TRUE(footer->toolTip().startsWith(u"Timecodes will be inserted"_s));
    f.doc(w).setTimecodeFPS(30);
    EXPECT_EQ(footer->text(), u"30 fps"_s) << "same rate: the rate alone";

    QMenu menu;
    footer->Event_ConstructContextualMenu(menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0)->text(), u"Timecode Format"_s);
    EXPECT_TRUE(menu.actions().at(0)->isChecked());
    // The second entry switches the footer to the width. The handler returns false although it has
    // done its work.
    EXPECT_FALSE(footer->Event_ContextualMenuAction(*menu.actions().at(1)));
    EXPECT_TRUE(footer->showingWidth());
    // Compared with the measured width and not a fixed number, so the check holds for whatever
    // size the window has.
    EXPECT_EQ(footer->text(), QString::number(w->MyTranscript()->width()) + u"px"_s);
    EXPECT_EQ(footer->toolTip(), u"The current width of the transcript in pixels"_s);

    dragSplitter(w->VSplit(), 60);
    EXPECT_EQ(footer->text(), QString::number(w->MyTranscript()->width()) + u"px"_s)
        << "follows the splitter";
    w->resize(w->width() + 100, w->height());
    EXPECT_EQ(footer->text(), QString::number(w->MyTranscript()->width()) + u"px"_s)
        << "follows the window";
    footer->setState(TranscriptFooterLabel::ShowsFrameRate);
    EXPECT_EQ(footer->text(), u"30 fps"_s);
    EXPECT_TRUE(footer->toolTip().startsWith(u"Timecodes will be inserted"_s));
    // A state the label doesn't know leaves it blank instead of keeping the old text.
    footer->setState(7);
    EXPECT_TRUE(footer->text().isEmpty());
}

TEST_F(WindowFrame, footer_names_unknown_and_undefined_rates)
{
    TranscriptWindow *w = f.open(f.documentWithMedia());
    // 0 means that no rate is set, while 77 is a rate the footer has no name for. They get
    // different words, both without "fps".
    f.doc(w).setTimecodeFPS(0);
    EXPECT_EQ(w->TranscriptFooter()->text(), u"undefined"_s);
    f.doc(w).setTimecodeFPS(77);
    EXPECT_EQ(w->TranscriptFooter()->text(), u"unknown"_s);
}

TEST_F(WindowFrame, view_modes_swap_the_text_and_the_transcription_pane)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // Mode 1 is the transcription view: the text is hidden, its pane appears and the media
    // container is told that a transcription is going on.
    w->setViewMode(1);
    EXPECT_TRUE(w->MyTranscript()->isHidden());
    EXPECT_FALSE(w->WhisperContainer()->isHidden());
    EXPECT_TRUE(w->getCurrentContainer()->transcriptionInProgress());
    w->setViewMode(7);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription) << "unknown: nothing";
    // Going back has to undo all of it, and the text must be editable again.
    w->setViewMode(0);
    EXPECT_FALSE(w->MyTranscript()->isHidden());
    EXPECT_FALSE(w->MyTranscript()->isReadOnly());
    EXPECT_TRUE(w->WhisperContainer()->isHidden());
    EXPECT_FALSE(w->getCurrentContainer()->transcriptionInProgress());
}

TEST_F(WindowFrame, untouched_and_represents_file)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    EXPECT_TRUE(w->representsFile(QString())) << "never saved: no file is its file";
    // Records the present placing as the default one. From then on a move of 10 pixels is enough
    // for the window to count as touched.
    w->setDefaultWindow();
    EXPECT_TRUE(w->untouched());
    w->move(w->x() + 10, w->y());
    EXPECT_FALSE(w->untouched()) << "moved";

    const QString file = f.dir.filePath(u"Case.qixntr"_s);
    f.runner.addAnswer(ChosenFile{file});
    ASSERT_EQ(w->doSave(true), TranscriptDocument::Written);
    EXPECT_TRUE(w->representsFile(file));
    EXPECT_FALSE(w->representsFile(f.dir.filePath(u"case.qixntr"_s))) << "letter case counts";
    // The empty path matched before the first save; once the document has a file it no longer
    // does.
    EXPECT_FALSE(w->representsFile(QString()));
}

TEST_F(WindowFrame, settings_button_waits_for_a_settings_dialog)
{
    // Opened while the services offer no settings dialog, so its button is disabled.
    TranscriptWindow *plain = f.openShown(f.documentWithMedia());
    EXPECT_FALSE(plain->SettingsButton()->isEnabled());
    EXPECT_EQ(plain->SettingsButton()->toolTip(), u"Open Document Settings"_s);
    EXPECT_EQ(plain->SettingsButton()->currentBackdrop(), u"light"_s);

    int shown = 0;
    // Set before the second window opens, which then has its button enabled. The function only
    // counts its calls and shows nothing.
    f.services.documentSettings = [&](TranscriptWindow &) {
        ++shown;
        return false;
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    ASSERT_TRUE(w->SettingsButton()->isEnabled());
    QTest::mouseClick(w->SettingsButton(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
}

namespace {

// The caller owns the returned object.
QMimeData *filesDrag(const QStringList &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data->setUrls(urls);
    // The paths are offered as plain text too, so a text field that doesn't look for files first
    // would insert them.
    data->setText(files.join(u'\n'));
    return data;
}

// Returns whether the drag was accepted on entering. The drop is sent even after a refusal, so the
// tests also show that a refused file changes nothing.
bool drop(QWidget *target, const QStringList &files)
{
    // Both events only point to the data, so it has to live until the second one has been handled.
    std::unique_ptr<QMimeData> data(filesDrag(files));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool accepted = enter.isAccepted();
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return accepted;
}

} // namespace

TEST_F(WindowFrame, drops_take_the_first_file_when_it_is_media)
{
    TranscriptWindow *w = f.openShown(f.newDocument(u"kept text"_s));
    const QString wav = f.writeFile(u"voice.wav"_s);
    const QString mp3 = f.writeFile(u"other.mp3"_s);
    const QString transcript = f.writeFile(u"notes.qixntr"_s);
    const QString text = f.writeFile(u"notes.txt"_s);

    // The media file comes second here and is not considered, because the transcript in front of
    // it is no media.
    EXPECT_FALSE(drop(w, {transcript, wav})) << "the first file decides";
    EXPECT_FALSE(f.doc(w).media().isKind("file"));
    // Sent to the viewport, since that is the part of the text field that receives drops.
    EXPECT_FALSE(drop(w->MyTranscript()->viewport(), {text}));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"kept text"_s) << "a file never becomes text";

    MediaContainer *before = w->getCurrentContainer();
    // Two media files are offered and the first is taken; the second has no effect.
    EXPECT_TRUE(drop(w->MyTranscript()->viewport(), {wav, mp3}));
    EXPECT_EQ(f.doc(w).media().getFile().value_or(QString()), wav);
    EXPECT_TRUE(f.doc(w).awaitingNewMediaLoad || f.doc(w).alreadyWarnedFPSConflict());
    EXPECT_NE(w->getCurrentContainer(), before) << "new media: a new pane";
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"kept text"_s);
}
