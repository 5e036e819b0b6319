// "Transcribe Media?": the answers, "Don't Ask Again" and the layout after opening.
#include "transcription/gui/transcribepromptdialog.h"

#include "dialogtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "storage/apppreferences.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The preferences point at a file in the temporary folder that does not exist yet, so each test
// starts from the defaults, and the file appearing at all shows that something was saved.
class Prompt : public dialogtesting::TranscriptionDialogTest
{
protected:
    void SetUp() override
    {
        TranscriptionDialogTest::SetUp();
        preferences.setFile(QDir(m_root.path()).filePath(u"settings.json"_s));
    }
    /// The preference as the file holds it; none while the file does not have it.
    std::optional<bool> savedPreference() const
    {
        // Reads the file itself instead of asking the preferences object, whose value in memory
        // would hide a missing save. No file and no such key both give nothing, which keeps "never
        // saved" apart from a saved false.
        QFile file(preferences.file());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        if (!saved.contains(u"prompt.transcribe"_s))
            return std::nullopt;
        return saved[u"prompt.transcribe"_s].toBool();
    }

    AppPreferences preferences;
    int refreshed = 0;
};

// The check box and the answer are set separately, because switching the prompt off must not
// change the result of this run.
struct AnswerCase
{
    const char *name;
    bool dontAsk;
    std::function<void(TranscribePromptDialog *)> answer;
    bool result;
};

class PromptAnswers : public Prompt, public testing::WithParamInterface<AnswerCase>
{
};

TEST_P(PromptAnswers, give_the_answer_and_switch_the_prompt_off_only_when_asked)
{
    const AnswerCase &c = GetParam();
    QWidget window;
    window.show();
    // Arranged before the call below, which does not return until the dialog has been answered.
    whenShown<TranscribePromptDialog>([&](TranscribePromptDialog *dialog) {
        EXPECT_EQ(dialog->parentWidget(), &window);
        dialog->DontAskCheckBox()->setChecked(c.dontAsk);
        c.answer(dialog);
    });
    // The callback counts its calls: one when the prompt is switched off, none when nothing
    // changed.
    EXPECT_EQ(TranscribePromptDialog::askToTranscribe(&window, &preferences, [this] { ++refreshed; }),
              c.result);
    // With the box left clear the prompt stays on, which is also the default while there is no
    // settings file.
    EXPECT_EQ(preferences.promptToTranscribe(), !c.dontAsk);
    EXPECT_EQ(refreshed, c.dontAsk ? 1 : 0);
    if (c.dontAsk)
        EXPECT_EQ(savedPreference(), std::optional<bool>(false)); // saved at once
    else
        EXPECT_FALSE(QFile::exists(preferences.file())); // untouched
}

const auto transcribe = [](TranscribePromptDialog *d) { d->TranscribeButton()->click(); };
const auto later = [](TranscribePromptDialog *d) { d->LaterButton()->click(); };
// The key goes to the check box, not to the dialog, so Escape has to work while a control inside
// has the focus.
const auto escape
    = [](TranscribePromptDialog *d) { QTest::keyClick(d->DontAskCheckBox(), Qt::Key_Escape); };
const auto enter
    = [](TranscribePromptDialog *d) { QTest::keyClick(d->TranscribeButton(), Qt::Key_Return); };

// The box is paired with each kind of answer. For example, "dont_ask_with_maybe_later" returns
// false and still saves the preference as off, so later files are not asked about either.
INSTANTIATE_TEST_SUITE_P(
    Transcription, PromptAnswers,
    testing::Values(AnswerCase{"transcribe", false, transcribe, true},
                    AnswerCase{"maybe_later", false, later, false},
                    AnswerCase{"dont_ask_with_transcribe", true, transcribe, true},
                    AnswerCase{"dont_ask_with_maybe_later", true, later, false},
                    AnswerCase{"escape_is_maybe_later", false, escape, false},
                    AnswerCase{"return_is_transcribe", false, enter, true},
                    AnswerCase{"dont_ask_with_escape", true, escape, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Prompt, without_preferences_the_box_stores_nothing)
{
    // With null preferences a ticked box has nowhere to be stored, and the answer must still come
    // through. The button's action is called directly, so no event loop is needed.
    TranscribePromptDialog dialog(nullptr, nullptr);
    dialog.DontAskCheckBox()->setChecked(true);
    dialog.TranscribeButton_Action();
    EXPECT_TRUE(dialog.getResult());
}

TEST_F(Prompt, layout_after_opening)
{
    TranscribePromptDialog dialog(nullptr, &preferences);
    EXPECT_EQ(dialog.windowTitle(), u"Transcribe Media?"_s);
    EXPECT_EQ(dialog.size(), QSize(480, 240));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog, which the fixed
    // positions below rely on.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog.Label2()->text(), u"Would you like QixNoterra to transcribe this file?"_s);
    EXPECT_TRUE(dialog.Label2()->font().bold());
    EXPECT_EQ(dialog.Label2()->geometry(), QRect(20, 20, 560, 20));
    EXPECT_EQ(dialog.Label1()->geometry(), QRect(20, 52, 440, 119));
    EXPECT_TRUE(dialog.Label1()->text().startsWith(
        u"Automatic transcription takes place entirely on your own computer. No data will be sent "
        u"to the cloud.\n\nYou can always decide later"_s));
    EXPECT_TRUE(dialog.Label1()->text().endsWith(
        u"either the \"Transcribe\" button below the playback controls or the \"Media > "
        u"Transcribe Media...\" menu item."_s));
    EXPECT_FALSE(dialog.DontAskCheckBox()->isChecked());
    EXPECT_EQ(dialog.DontAskCheckBox()->text(), u"Don't Ask Again"_s);

    // "Transcribe" left of "Maybe Later", which ends at the right margin.
    EXPECT_EQ(dialog.TranscribeButton()->geometry(), QRect(221, 197, 103, 23));
    // The right edge is 336 + 124 = 460, a margin of 20 in the width of 480. Transcribe ends at
    // 221 + 103 = 324, which leaves 12 between the buttons.
    EXPECT_EQ(dialog.LaterButton()->geometry(), QRect(336, 197, 124, 23));
    // QRect::bottom() is top + height - 1, here 219, so one is added to get the real edge. 220
    // leaves the same margin of 20 in the height of 240.
    EXPECT_EQ(dialog.LaterButton()->geometry().bottom() + 1, 220);
    // Ends at 20 + 147 = 167, well short of the Transcribe button at 221.
    EXPECT_EQ(dialog.DontAskCheckBox()->geometry(), QRect(20, 197, 147, 23));
    // The default button is the one Return presses, and the cancel role goes with Escape, matching
    // the keyboard cases above.
    EXPECT_TRUE(dialog.TranscribeButton()->isDefault());
    EXPECT_TRUE(dialog.LaterButton()->isCancelRole());

    dialog.show(); // showing keeps the adjusted places
    // The places were already right before showing, so a second adjustment on show would move the
    // buttons away from these numbers.
    EXPECT_EQ(dialog.TranscribeButton()->geometry(), QRect(221, 197, 103, 23));
    EXPECT_EQ(dialog.LaterButton()->geometry(), QRect(336, 197, 124, 23));
}

} // namespace
