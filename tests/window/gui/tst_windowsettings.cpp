// The document's settings in its window: time codes rewritten for a new frame rate, the font on
// the text, and the neighbours told.
#include "windowtesting.h"

#include "transcriptiontesting.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

class WindowSettings : public testing::Test
{
protected:
    // Opens a shown window on the text at the given rate. The dirty mark is cleared after the rate
    // is set, so the window starts clean. The document moves into the window; from then on it is
    // reached through f.doc(w).
    TranscriptWindow *window(const QString &text, qint64 rate)
    {
        std::unique_ptr<AppDocument> document = f.documentWithMedia(text);
        TranscriptDocumentSource::unwrap(*document)->setTimecodeFPS(rate);
        document->setDirty(false);
        return f.openShown(std::move(document));
    }
    static int undoSteps(TranscriptWindow *w)
    {
        return w->MyTranscript()->document()->availableUndoSteps();
    }

    WindowFixture f;
};

// A text and the rates to convert between. An `expected` equal to `text` says that the conversion
// must make no edit, and the test derives its other checks from that.
struct ConversionCase
{
    const char *name;
    QString text;
    qint64 from;
    qint64 to;
    bool includeSource;
    QString expected;
};

class Conversion : public WindowSettings, public testing::WithParamInterface<ConversionCase>
{
};

} // namespace

TEST_P(Conversion, rewrites_each_code_at_the_new_rate_as_one_edit)
{
    const ConversionCase &c = GetParam();
    TranscriptWindow *w = window(c.text, c.from);
    f.doc(w).setTimecodeIncludeSource(c.includeSource);
    // The source option is set after opening, so the mark is cleared once more; otherwise
    // isDirty() below might tell of the option and not of the conversion.
    f.doc(w).setDirty(false, true);
    const int steps = undoSteps(w);
    w->convertExistingTimeCodes(c.from, c.to);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), c.expected);
    const bool changed = c.expected != c.text;
    EXPECT_EQ(f.doc(w).isDirty(), changed);
    if (!changed) {
        EXPECT_EQ(undoSteps(w), steps) << "no edit to undo";
    } else {
        // A single undo must bring back the whole text, also in lines_and_codes, where two codes
        // were rewritten.
        EXPECT_TRUE(w->MyTranscript()->_EditUndo_Action());
        EXPECT_EQ(w->MyTranscript()->toPlainText(), c.text) << "one Undo";
    }
}

// Frames are converted by time and rounded to the nearest: frame 10 at 30 fps is 0.333 s, which is
// 8.33 frames at 25 fps and gives 08; frame 29 is 24.17 and gives 24; frame 15 at 30 fps is
// exactly 500 ms. A code in round brackets is recognised but written back in square ones. A reel
// name stays in the code whether or not source names are included.
INSTANTIATE_TEST_SUITE_P(
    Window, Conversion,
    testing::Values(
        ConversionCase{"nearest_frame", u"[00:00:01.10] Hi"_s, 30, 25, false,
                       u"[00:00:01.08] Hi"_s},
        ConversionCase{"other_brackets", u"Go (00:00:01.10) on"_s, 30, 25, false,
                       u"Go [00:00:01.08] on"_s},
        ConversionCase{"lines_and_codes", u"[00:00:01.10] a\n\n[00:01:00.29] b\n"_s, 30, 25,
                       false, u"[00:00:01.08] a\n\n[00:01:00.24] b\n"_s},
        ConversionCase{"reel_kept_without_source_names", u"[REEL1 00:00:01.10] a"_s, 30, 25,
                       false, u"[REEL1 00:00:01.08] a"_s},
        ConversionCase{"reel_kept_with_source_names", u"[REEL1 00:00:01.10] a"_s, 30, 25, true,
                       u"[REEL1 00:00:01.08] a"_s},
        ConversionCase{"to_milliseconds", u"[00:00:01.15]"_s, 30, 1000, false,
                       u"[00:00:01.500]"_s},
        ConversionCase{"equal_rates", u"[00:00:01.10] a"_s, 30, 30, false, u"[00:00:01.10] a"_s},
        ConversionCase{"no_codes", u"just words"_s, 30, 25, false, u"just words"_s}),
    [](const testing::TestParamInfo<ConversionCase> &info) {
        return std::string(info.param.name);
    });

// Runs the settings callback twice on one window, first as cancelled and then as confirmed, to
// separate what the callback itself changes from what the window applies after a confirmation.
TEST_F(WindowSettings, a_confirmed_dialog_applies_the_font_and_tells_the_panes)
{
    FakeTranscription transcription;
    f.services.transcription = &transcription;
    // Captured by reference, so changing it later changes what the same callback returns.
    bool confirm = false;
    f.services.documentSettings = [&](TranscriptWindow &window) {
        TranscriptDocument &document = window.transcriptDocument();
        document.setTranscriptFont(u"DejaVu Serif"_s);
        document.setTranscriptFontSize(17);
        // What the dialog does when the rate changes with "Convert Existing Timecodes" ticked.
        const qint64 before = window.getFPS();
        document.setTimecodeFPS(25);
        window.convertExistingTimeCodes(before, 25);
        return confirm;
    };
    TranscriptWindow *w = window(u"[00:00:01.10] one two"_s, 30);
    // Opening creates the pane and closing leaves it in existence, so its count of settings
    // changes can be followed from here.
    w->handleOpenWhisper(WhisperJob::newJobForFile(transcription.library.jobs(), u"/tmp/a.mp4"_s));
    w->handleCloseWhisper();
    ASSERT_NE(transcription.pane, nullptr);
    const int told = transcription.pane->settingsChanges;
    // "[00:00:01.10] " takes 14 characters, so this selects "one", 14 to 17. The converted code
    // has the same length, so the offsets hold for the second run too.
    selectText(w, 14, 3);

    w->doTranscriptSettings(); // cancelled: the text converted, nothing applied
    EXPECT_EQ(transcription.pane->settingsChanges, told);
    EXPECT_NE(w->MyTranscript()->font().family(), u"DejaVu Serif"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.08] one two"_s);
    EXPECT_EQ(w->TranscriptFooter()->text(), u"25 fps"_s);
    // The provider has the new rate even after a cancel, because the callback had already set it
    // on the document.
    EXPECT_EQ(w->getCurrentProvider()->mTranscriptFrameRate, 25);

    confirm = true;
    // Clears the mark left by the first run's conversion, so the check at the end speaks for the
    // confirmed run alone.
    f.doc(w).setDirty(false, true);
    selectText(w, 14, 3);
    const int steps = undoSteps(w);
    w->doTranscriptSettings(); // equal rates now: no conversion
    EXPECT_EQ(w->MyTranscript()->font().family(), u"DejaVu Serif"_s);
    EXPECT_EQ(w->MyTranscript()->font().pointSize(), 17);
    // Checked on the document as well as on the widget, since each has a font of its own.
    EXPECT_EQ(w->MyTranscript()->document()->defaultFont().family(), u"DejaVu Serif"_s);
    QTextCursor inText(w->MyTranscript()->document());
    // A position inside the time code, to see that the size reaches existing text and not just
    // what is typed next.
    inText.setPosition(3);
    EXPECT_EQ(QFontInfo(inText.charFormat().font()).pointSize(), 17);
    EXPECT_EQ(w->MyTranscript()->textCursor().selectionStart(), 14) << "the selection kept";
    EXPECT_EQ(w->MyTranscript()->textCursor().selectionEnd(), 17);
    EXPECT_EQ(undoSteps(w), steps) << "no undo entry";
    EXPECT_FALSE(f.doc(w).isDirty()) << "no dirty mark";
    // One notice more than the count taken before both runs: the cancelled run sent none.
    EXPECT_EQ(transcription.pane->settingsChanges, told + 1);
}
