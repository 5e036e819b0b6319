// What the document window's operations bring into the text, in the program as it runs: time
// codes and a snippet by their keys through the program's key filter, a click that seeks, a
// rate conversion undone, the text saved and opened again, and the codes adjusted.
#include "programtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/transcriptfield.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "library/librarydatabase.h"
#include "media/gui/playpausebutton.h"
#include "timecode/timecode.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptdom.h"
#include "transcription/whisperjob.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"

#include "timecode/gui/timecodefield.h"
#include "window/gui/adjusttimesdialog.h"

#include "media/generatedmedia.h"
#include "support/modaldialogs.h"
#include "textpoints.h"

#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The key of the added stamp shortcut; F6 is the built-in "{$TIME} Interviewer: " snippet.
constexpr auto StampKey = Qt::Key_F9;

// Makes a shortcut that inserts a time code when the named key is pressed. The key is given by
// name, such as F9, and must agree with the StampKey sent by the test.
std::shared_ptr<QZ_Shortcut> stampOn(const QString &keyName)
{
    auto shortcut = std::make_shared<QZ_Shortcut>();
    shortcut->name = u"Stamp"_s;
    shortcut->action = 6;
    auto key = std::make_shared<KeyCombo>();
    key->setKeyName(keyName);
    shortcut->trigger = key;
    return shortcut;
}

} // namespace

// Builds one text with four codes and takes it through a seek, a rate conversion, its undo and the
// file. After the undo and again after the reopening, the text must equal the copy in typed.
TEST(WindowProgramOps, stamps_and_a_snippet_by_key_a_seek_a_conversion_undone_and_back_again)
{
    GeneratedMedia media;
    if (media.wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    ProgramFixture f;
    ASSERT_NE(f.hooks.shortcuts(), nullptr);
    // Added before the window exists, so the window starts out with the stamp key in the set.
    f.hooks.shortcuts()->add(stampOn(u"F9"_s));
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // The keys below go to the window handle, and Qt passes them on to the focused widget, so the
    // window has to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    f.app->Event_Activate();
    w->defineMediaFile(media.wav);
    ASSERT_TRUE(waitFor([&] { return loaded(w); }));

    MediaContainer *pane = w->getCurrentContainer();
    TranscriptField *text = w->MyTranscript();
    useTestFont(text);
    text->setFocus();
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    for (const double past : {0.3, 0.9, 1.5}) {
        ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > past; }));
        // Goes through the window handle so that the program's key filter sees it, while the words
        // after it are typed straight into the field.
        QTest::keyClick(w->windowHandle(), StampKey);
        QTest::keyClicks(text, u" words. "_s);
    }
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 2.0; }));
    // The snippet's key goes in once its key event is over: sent as the window system does,
    // without running the event loop in between.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // sendEvent() delivers at once and does not take ownership, so an event on the stack will
        // do.
        QKeyEvent key(type, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(w->windowHandle(), &key);
    }
    EXPECT_FALSE(text->toPlainText().contains(u"Interviewer"_s));
    // The press has only queued the snippet; the text is still without it until the next turn of
    // the event loop.
    EXPECT_EQ(w->queuedSnippetInserts().size(), 1);
    QCoreApplication::processEvents();
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));

    const QString typed = text->toPlainText();
    const QRegularExpression code(u"\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\]"_s);
    // Three codes from the stamp key and one from the snippet's time variable.
    ASSERT_EQ(typed.count(code), 4) << typed.toStdString();
    EXPECT_TRUE(typed.endsWith(u"] Interviewer: "_s)) << typed.toStdString();
    EXPECT_FALSE(typed.contains(u"{$"_s)) << "the snippet's variable expanded";
    w->updateDOM();
    ASSERT_EQ(w->dom().spanCount(), 4);
    const TranscriptTimeSpan &second = w->dom().spans().at(1);
    const double secondTime = second.time().getSeconds();

    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier,
                      insideCharacter(text, int(second.offsetChars()) + 3));
    // Playback stopped after 2.0 s and the second code was stamped soon after 0.9 s, so the pane
    // gets there only by seeking.
    ASSERT_TRUE(waitFor([&] {
        return std::abs(pane->adjustedCurrentTime().getSeconds() - secondTime) < 1.0 / 30;
    })) << pane->adjustedCurrentTime().getSeconds() << " for " << secondTime;

    // 30 to 25 frames per second, as the settings dialog asks it, then undone.
    ASSERT_EQ(w->getFPS(), 30);
    // The document's rate is set apart from the text: the conversion is given both rates and
    // rewrites the codes.
    w->transcriptDocument().setTimecodeFPS(25);
    w->convertExistingTimeCodes(30, 25);
    const QString converted = text->toPlainText();
    EXPECT_EQ(converted.count(code), 4);
    w->updateDOM();
    ASSERT_EQ(w->dom().spanCount(), 4);
    // A time can move to a neighbouring frame of the coarser rate. For example, frame 27 at 30 is
    // 0.90 s, between frame 22 (0.88 s) and frame 23 (0.92 s) at 25, so one frame of 1/25 s is
    // allowed.
    EXPECT_NEAR(w->dom().spans().at(1).time().getSeconds(), secondTime, 1.0 / 25);
    // A single Undo must restore all four codes, so the conversion has to be one edit step and not
    // one for each code.
    ASSERT_TRUE(f.app->menus().choose(w, u"EditUndo"_s));
    EXPECT_EQ(text->toPlainText(), typed) << "one Undo";
    // Put back before saving, so the codes are read at the rate they were stamped at: a code
    // ending in .15 means 0.5 s at 30 frames but 0.6 s at 25.
    w->transcriptDocument().setTimecodeFPS(30);

    const QString file = f.dir.filePath(u"operations.qixntr"_s);
    f.runner.addAnswer(ChosenFile{file});
    ASSERT_TRUE(f.app->menus().choose(w, u"FileSave"_s));
    QPointer<TranscriptWindow> closing = w;
    ASSERT_NE(f.newWindow(), nullptr);
    ASSERT_TRUE(closing->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.app->doOpenFile(file, true);
    auto *again = qobject_cast<TranscriptWindow *>(f.app->getDocumentByFile(file));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MyTranscript()->toPlainText(), typed);
    again->updateDOM();
    ASSERT_EQ(again->dom().spanCount(), 4);
    EXPECT_DOUBLE_EQ(again->dom().spans().at(1).time().getSeconds(), secondTime);
    EXPECT_EQ(f.runner.misses(), 0);
}

// Opens a text with plain codes as a preview and checks that they are parsed, and followed on a
// click, without brackets.
TEST(WindowProgramOps, a_transcription_preview_reads_its_unbracketed_millisecond_codes)
{
    GeneratedMedia media;
    if (media.wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    ProgramFixture f;
    ASSERT_NE(f.hooks.library(), nullptr);
    const WhisperJob job = WhisperJob::newJobForFile(f.hooks.library()->jobs(), media.wav);
    auto *w = qobject_cast<TranscriptWindow *>(
        f.app->doOpenTranscriptionPreview(job, u"00:00:01.000 Hello\n00:00:02.500 there"_s));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // At 1000 frames a second the last part of a code counts milliseconds, so 00:00:02.500 is 2 +
    // 500/1000 = 2.5 s.
    EXPECT_EQ(w->getFPS(), 1000);
    EXPECT_TRUE(w->getRecognizeUnbracketedTimeCodes());
    EXPECT_EQ(w->transcriptDocument().media().getFile().value_or(QString()), media.wav);
    EXPECT_EQ(w->TranscriptFooter()->text(), u"Milliseconds"_s);

    w->updateDOM();
    ASSERT_EQ(w->dom().spanCount(), 2);
    EXPECT_DOUBLE_EQ(w->dom().spans().at(0).time().getSeconds(), 1.0);
    EXPECT_DOUBLE_EQ(w->dom().spans().at(1).time().getSeconds(), 2.5);

    // The unbracketed code is a link like any other.
    ASSERT_TRUE(waitFor([&] { return loaded(w); }));
    TranscriptField *text = w->MyTranscript();
    useTestFont(text);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier,
                      insideCharacter(text, int(w->dom().spans().at(1).offsetChars()) + 3));
    MediaContainer *pane = w->getCurrentContainer();
    // The tolerance is 10 ms, finer than a frame at 30, because these codes are exact to the
    // millisecond.
    EXPECT_TRUE(waitFor([&] {
        return std::abs(pane->adjustedCurrentTime().getSeconds() - 2.5) < 0.01;
    })) << pane->adjustedCurrentTime().getSeconds();
}

// The last marker has no following code to end it, so its end has to come from the media's length.
TEST(WindowProgramOps, final_cut_pro_markers_run_to_the_end_of_the_loaded_media)
{
    GeneratedMedia media;
    if (media.wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    w->defineMediaFile(media.wav);
    ASSERT_TRUE(waitFor([&] { return loaded(w); }));
    // At 30 frames a second the codes lie at frames 15 and 30.
    w->MyTranscript()->setPlainText(u"[00:00:00.15] First words. [00:00:01.00] Last words."_s);

    const QString file = f.dir.filePath(u"Markers.xml"_s);
    f.runner.addAnswer(ChosenFile{file});
    // Looks the format up by its tag, so the test does not depend on its place in the menu; -1
    // means that no item carries the tag.
    const int member = [&] {
        for (const MenuItem *item : f.app->menus().model().family(u"FileExportFormat"_s)) {
            if (item->tag().toString() == u"fcpmarker"_s)
                return item->index();
        }
        return -1;
    }();
    ASSERT_GE(member, 0);
    ASSERT_TRUE(f.app->menus().choose(w, u"FileExportFormat"_s, member));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());

    // The tone lasts 3 s; at 30 frames a second its end is frame 90.
    const qint64 rate = w->getFPS();
    ASSERT_EQ(rate, 30);
    const double length = w->getCurrentProvider()->attrs().duration;
    ASSERT_NEAR(length, 3.0, 0.1);
    // Worked out from the measured duration and not from a fixed 3 s, since the loaded length may
    // differ slightly.
    const QString end = QString::number(TimeCode::fromSeconds(length).getFrames(rate));
    EXPECT_TRUE(xml.contains(u"<duration>"_s + end + u"</duration>"_s)) << xml.toStdString();
    // The optional minus sign lets a negative end point be caught and reported instead of being
    // passed over.
    const QRegularExpression outs(u"<out>(-?\\d+)</out>"_s);
    QStringList points;
    for (auto match = outs.globalMatch(xml); match.hasNext();)
        points.append(match.next().captured(1));
    // The first marker ends one frame before the second code, 30 - 1 = 29, and the last one ends
    // at the media's end frame itself.
    EXPECT_EQ(points, (QStringList{u"29"_s, end})) << xml.toStdString();
    EXPECT_EQ(f.runner.misses(), 0);
}

// Needs no media: the shift works on the codes in the text alone.
TEST(WindowProgramOps, adjust_timecodes_shifts_the_codes_with_the_programs_dialog)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    // One code is in square brackets and one in parentheses, so both notations have to be
    // recognised.
    w->MyTranscript()->setPlainText(u"[00:00:01.00] one\n(00:00:04.10) two"_s);
    f.app->menus().runPass(w);
    ASSERT_TRUE(f.app->menus().model().item(u"EditAdjustAllTimeCodes"_s)->isEnabled());
    // Set up before the menu item is chosen, because the dialog is handled while choose() is still
    // running.
    whenShown<AdjustTimesDialog>([](AdjustTimesDialog *dialog) {
        dialog->AdjustField()->setText(u"00:00:02.00"_s);
        dialog->AdjustButton()->click();
    });
    EXPECT_TRUE(f.app->menus().choose(w, u"EditAdjustAllTimeCodes"_s));
    // Two seconds are added to both codes: 1.00 becomes 3.00 and 4.10 becomes 6.10. The code in
    // parentheses is written back in square brackets.
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:03.00] one\n[00:00:06.10] two"_s);
    ASSERT_TRUE(f.app->menus().choose(w, u"EditUndo"_s));
    // One Undo brings back both times and the parentheses, so the whole adjustment is a single
    // edit step.
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.00] one\n(00:00:04.10) two"_s);
}
