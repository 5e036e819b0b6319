// Seeded random editing on both managed controls: whatever was typed, pasted, cut, committed
// by an input method or dragged, undoing every step walks back through the texts before each
// step to the first text, and redoing them all gives the last text again.
#include "managedtexttesting.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Qix;
using namespace QixTesting;
using namespace Qt::StringLiterals;

namespace {

// One run: a control and the seed that fixes its sequence of edits, so that a failing case can be
// repeated by its name.
struct RoundTrip
{
    ControlKind kind;
    unsigned seed;
};

class RoundTrips : public testing::TestWithParam<RoundTrip>
{
protected:
    // Both ends are included, hence the size minus one wherever it picks an index.
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

    // Joins one to four pieces, among them an emoji of two units, a letter with a combining accent
    // and a no-break space, because these are where lengths and positions easily go wrong. Only
    // the area gets a line feed, in about one text out of six.
    QString someText()
    {
        static const QStringList pieces
            = {u"a"_s,       u"b"_s,      u"Z"_s, u" "_s,      u"l"_s,  u"\U0001F600"_s,
               u"e\u0301"_s, u"\u00E9"_s, u"7"_s, u"\u00A0"_s, u"xyz"_s};
        QString text;
        for (int i = pick(1, 4); i > 0; --i)
            text += pieces[pick(0, int(pieces.size()) - 1)];
        if (control.kind() == ControlKind::Area && pick(0, 5) == 0)
            text += u"\n"_s;
        return text;
    }
    /// A position in the control's own units that splits no surrogate pair.
    qint64 somePosition()
    {
        // If the pick falls between the halves of a pair, it moves back by one: in "a", emoji, "b"
        // the position 2 becomes 1. The end of the text is allowed but must not be used as an
        // index.
        const QString text = control.manager().field().text();
        qint64 at = pick(0, int(text.size()));
        if (at > 0 && at < text.size() && text[at].isLowSurrogate())
            --at;
        return at;
    }
    // The two positions may come in either order or be equal, which gives an empty selection, so
    // several operations are also tried with nothing selected.
    void selectSomething()
    {
        const qint64 a = somePosition();
        const qint64 b = somePosition();
        control.select(std::min(a, b), std::abs(a - b));
    }

    // Does one random edit. Typing has three of the fourteen numbers and plain keys have two, so
    // runs of edits that join a step are common. The number goes into the trail before the edit
    // starts.
    void step()
    {
        // Keys that move the caret or change nothing are mixed in, since they may come between
        // edits that would otherwise join.
        static const Qt::Key keys[]
            = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,  Qt::Key_PageDown,
               Qt::Key_Escape,    Qt::Key_F5,     Qt::Key_Left, Qt::Key_Right};
        const int op = pick(0, 13);
        trail << QString::number(op);
        switch (op) {
        case 0:
        case 1:
        case 2:
            control.type(someText());
            break;
        case 3:
        case 4:
            control.key(keys[pick(0, int(std::size(keys)) - 1)]);
            break;
        case 5:
            control.key(pick(0, 1) ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
            break;
        case 6:
            control.clipboard.setText(someText());
            selectSomething();
            control.key(Qt::Key_V, Qt::ControlModifier);
            break;
        case 7:
            selectSomething();
            control.key(Qt::Key_X, Qt::ControlModifier);
            break;
        case 8:
            control.commit(someText());
            break;
        case 9:
            control.select(somePosition(), 0);
            break;
        case 10:
            control.dropText(someText(), somePosition());
            break;
        case 11: {
            selectSomething();
            if (control.selectionLength() == 0)
                break;
            // The target is chosen before the drag and captured by value, because the handler
            // stays in the control after this block has ended.
            const qint64 target = somePosition();
            control.drag = [this, target](const QMimeData &data) {
                return control.dropAt(data, target, Qt::MoveAction);
            };
            control.dragSelection();
            break;
        }
        case 12:
            selectSomething();
            control.drag = [](const QMimeData &) { return Qt::MoveAction; }; // out of the program
            control.dragSelection();
            break;
        case 13:
            selectSomething();
            control.manager().handleEditClear();
            break;
        }
    }

    // Control and generator are both built from the parameter, so no state carries over between
    // cases.
    ManagedControl control{GetParam().kind};
    std::mt19937 random{GetParam().seed};
    QStringList trail;
};

} // namespace

TEST_P(RoundTrips, undo_and_redo_walk_back_and_forth_exactly)
{
    control.setText(u"start \U0001F600 text"_s);
    const QString first = control.text();
    // Filled only when an edit adds a step. If step 5 opens with "ab" typed and the next edit
    // joins it, the index stays at 5 and the text from before "ab" is kept, which is what undoing
    // step 5 has to give.
    std::map<qint64, QString> before; // step index -> the text before it
    for (int i = 0; i < 150; ++i) {
        const QString text = control.text();
        const qint64 index = control.history().getActionIndex();
        step();
        trail.last() += u" -> "_s + control.text() + u" #"_s
                        + QString::number(control.history().getActionIndex());
        // One operation is at most one step (or joins the open one).
        ASSERT_GE(control.history().getActionIndex(), index) << trail.join(u'\n').toStdString();
        ASSERT_LE(control.history().getActionIndex(), index + 1) << trail.join(u'\n').toStdString();
        for (qint64 n = index + 1; n <= control.history().getActionIndex(); ++n)
            before[n] = text;
    }
    const QString last = control.text();
    // Makes sure that the run recorded enough steps for the walk back to mean something.
    ASSERT_GT(control.history().countActions(), 20);
    // Steps count from 1. As the index grew by at most one per edit, the map has an entry for each
    // step visited here.
    for (qint64 n = control.history().getActionIndex(); n >= 1; --n) {
        control.undo();
        ASSERT_EQ(control.text(), before[n])
            << "undoing step " << n << ": " << control.action(n)->describe().toStdString() << "\n"
            << trail.join(u'\n').toStdString();
    }
    EXPECT_EQ(control.text(), first);
    while (control.history().redoable())
        control.redo();
    EXPECT_EQ(control.text(), last);
    EXPECT_EQ(control.beeps, 0);
}

// Two controls with twelve seeds each make 24 cases.
INSTANTIATE_TEST_SUITE_P(Controls, RoundTrips, testing::ValuesIn([] {
                             std::vector<RoundTrip> cases;
                             for (ControlKind kind : {ControlKind::Area, ControlKind::Field}) {
                                 for (unsigned seed = 1; seed <= 12; ++seed)
                                     cases.push_back({kind, seed});
                             }
                             return cases;
                         }()),
                         [](const auto &info) {
                             return kindName(info.param.kind) + "_seed_"
                                    + std::to_string(info.param.seed);
                         });
