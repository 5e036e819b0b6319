// Keys held with Alt in the transcript of the program's document window: the menu bar's access
// keys open their menus, and the others never type over the selection.
#include "programtesting.h"

#include "controls/gui/transcriptfield.h"

#include "support/printers.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// One row of the table below: a key press and what it should open. The text must stay untouched in
// every row.
struct AltKeyCase
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString menu; ///< the menu the key opens; empty: none
};

// Google Test finds this by the argument's type and prints the case's name in messages instead of
// the struct's raw bytes.
void PrintTo(const AltKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class AltKeys : public testing::TestWithParam<AltKeyCase>
{
protected:
    static void closePopups()
    {
        // Closing one popup can leave another beneath it active, so the loop runs until none is
        // left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    ProgramFixture f;
};

} // namespace

TEST_P(AltKeys, open_their_menu_or_nothing_and_keep_the_selected_text)
{
    const AltKeyCase &c = GetParam();
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    TranscriptField *text = w->MyTranscript();
    // Setting the whole text also clears the undo history, so any undo step found at the end must
    // come from the key.
    text->setPlainText(u"Hello world"_s);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    text->setFocus();
    // With everything selected, a single typed character would replace the whole text, which makes
    // a stray key easy to detect.
    text->selectAll();

    // Through the window, as the window system hands a key over.
    QTest::keyClick(w->windowHandle(), c.key, c.modifiers);
    // Without a popup, or with one that is not a menu, the cast gives null and opened stays empty,
    // which is what the rows without a menu expect.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    const QString opened = menu ? menu->title() : QString();
    // Closed before the checks, so a failed expectation leaves no popup behind.
    closePopups();
    EXPECT_EQ(opened, c.menu);
    EXPECT_EQ(text->toPlainText(), u"Hello world"_s);
    EXPECT_EQ(text->textCursor().selectedText(), u"Hello world"_s);
    EXPECT_FALSE(text->document()->isUndoAvailable()) << "no edit was made";
}

// The letter after & in a title is its access key: Too&ls opens with Alt+L, as Alt+T belongs to
// &Transcript. The rows with an empty menu press keys that none of the listed titles claims.
INSTANTIATE_TEST_SUITE_P(
    Keys, AltKeys,
    testing::Values(AltKeyCase{"alt_f", Qt::Key_F, Qt::AltModifier, u"&File"_s},
                    AltKeyCase{"alt_e", Qt::Key_E, Qt::AltModifier, u"&Edit"_s},
                    AltKeyCase{"alt_v", Qt::Key_V, Qt::AltModifier, u"&View"_s},
                    AltKeyCase{"alt_m", Qt::Key_M, Qt::AltModifier, u"&Media"_s},
                    AltKeyCase{"alt_t", Qt::Key_T, Qt::AltModifier, u"&Transcript"_s},
                    AltKeyCase{"alt_l", Qt::Key_L, Qt::AltModifier, u"Too&ls"_s},
                    AltKeyCase{"alt_w", Qt::Key_W, Qt::AltModifier, u"&Window"_s},
                    AltKeyCase{"alt_h", Qt::Key_H, Qt::AltModifier, u"&Help"_s},
                    AltKeyCase{"alt_o_opens_nothing", Qt::Key_O, Qt::AltModifier, {}},
                    AltKeyCase{"alt_shift_o", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, {}},
                    AltKeyCase{"alt_digit", Qt::Key_5, Qt::AltModifier, {}},
                    AltKeyCase{"alt_space", Qt::Key_Space, Qt::AltModifier, {}},
                    AltKeyCase{"meta_e", Qt::Key_E, Qt::MetaModifier, {}}),
    [](const testing::TestParamInfo<AltKeyCase> &info) { return std::string(info.param.name); });

// The counterpart of the cases above: keys without Alt or Meta must still reach the text.
TEST(AltKeysTyping, plain_and_shifted_letters_still_type)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->MyTranscript()->setFocus();
    QTest::keyClick(w->windowHandle(), Qt::Key_O);
    QTest::keyClick(w->windowHandle(), 'K', Qt::ShiftModifier);
    // The new document starts empty, so the text is exactly the two keys: o without Shift, K with
    // it.
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"oK"_s);
}
