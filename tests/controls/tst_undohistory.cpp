#include "controls/undohistory.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// An action that writes what is done to it into a shared log.
class LoggedAction : public UndoableAction
{
public:
    LoggedAction(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    QString getActionString() const override { return m_name; }
    void perform() override
    {
        if (failing)
            throw std::runtime_error("perform failed");
        m_log.append(u"do "_s + m_name);
    }
    void undo() override
    {
        if (failing)
            throw std::runtime_error("undo failed");
        m_log.append(u"undo "_s + m_name);
    }

    bool failing = false;

private:
    QString m_name;
    QStringList &m_log;
};

// Scripts of "A" (record A, already done), "u" (undo) and "r" (redo).
struct HistoryCase
{
    const char *name;
    qint64 depth;
    QStringList script;
    QString kept; // names of the recorded actions, oldest first
    qint64 index; // getActionIndex afterwards
    QStringList log;
};

class HistoryScripts : public testing::TestWithParam<HistoryCase>
{
};

QString keptNames(const UndoHistory &history)
{
    QString names;
    for (qint64 n = 1; n <= history.countActions(); ++n)
        names += history.getNthAction(n)->getActionString();
    return names;
}

} // namespace

TEST_P(HistoryScripts, keep_the_right_actions_and_marker)
{
    const HistoryCase &c = GetParam();
    QStringList log;
    UndoHistory history(c.depth);
    std::vector<std::weak_ptr<UndoableAction>> made;
    for (const QString &step : c.script) {
        if (step == u"u")
            history.undo();
        else if (step == u"r")
            history.redo();
        else {
            auto action = std::make_shared<LoggedAction>(step, log);
            made.push_back(action);
            history.perform(action, UndoHistory::Perform::AlreadyDone);
        }
    }
    EXPECT_EQ(keptNames(history), c.kept);
    EXPECT_EQ(history.getActionIndex(), c.index);
    EXPECT_EQ(log, c.log);
    // Whatever the history dropped is released.
    qint64 alive = 0;
    for (const auto &action : made)
        alive += action.expired() ? 0 : 1;
    EXPECT_EQ(alive, history.countActions());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HistoryScripts,
    testing::Values(
        HistoryCase{"new_action_drops_the_redo_tail",
                    0,
                    {u"A"_s, u"B"_s, u"C"_s, u"u"_s, u"u"_s, u"D"_s},
                    u"AD"_s,
                    2,
                    {u"undo C"_s, u"undo B"_s}},
        HistoryCase{"depth_three_keeps_the_newest",
                    3,
                    {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"u"_s, u"u"_s, u"u"_s, u"u"_s},
                    u"CDE"_s,
                    0,
                    {u"undo E"_s, u"undo D"_s, u"undo C"_s}},
        HistoryCase{"depth_one", 1, {u"A"_s, u"u"_s, u"B"_s}, u"B"_s, 1, {u"undo A"_s}},
        HistoryCase{"undo_and_redo_walk_the_same_entries",
                    0,
                    {u"A"_s, u"B"_s, u"u"_s, u"u"_s, u"u"_s, u"r"_s, u"r"_s, u"r"_s, u"u"_s},
                    u"AB"_s,
                    1,
                    {u"undo B"_s, u"undo A"_s, u"do A"_s, u"do B"_s, u"undo B"_s}},
        HistoryCase{
            "negative_depth_is_unlimited", -4, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}, u"ABCD"_s, 4, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UndoHistory, captions_follow_the_marker)
{
    QStringList log;
    UndoHistory history;
    EXPECT_EQ(history.countActions(), 0);
    EXPECT_FALSE(history.undoable());
    EXPECT_FALSE(history.redoable());
    EXPECT_EQ(history.getUndoString(), u"Can't &Undo"_s);
    EXPECT_EQ(history.getRedoString(), u"Can't R&edo"_s);

    history.perform(std::make_shared<LoggedAction>(u"Typing"_s, log),
                    UndoHistory::Perform::AlreadyDone);
    EXPECT_EQ(history.getUndoString(), u"&Undo Typing"_s);
    EXPECT_EQ(history.getRedoString(), u"Can't R&edo"_s);
    history.undo();
    EXPECT_EQ(history.getUndoString(), u"Can't &Undo"_s);
    EXPECT_EQ(history.getRedoString(), u"R&edo Typing"_s);
    history.redo();
    EXPECT_EQ(history.getUndoString(), u"&Undo Typing"_s);
    EXPECT_EQ(history.getRedoString(), u"Can't R&edo"_s);

    history.perform(std::make_shared<UndoableAction>(), UndoHistory::Perform::AlreadyDone);
    EXPECT_EQ(history.getUndoString(), u"&Undo "_s);
}

TEST(UndoHistory, performs_first_only_when_asked_and_records_nothing_that_failed)
{
    QStringList log;
    UndoHistory history;
    history.perform(std::make_shared<LoggedAction>(u"A"_s, log), UndoHistory::Perform::AlreadyDone);
    EXPECT_TRUE(log.isEmpty());
    history.perform(std::make_shared<LoggedAction>(u"B"_s, log),
                    UndoHistory::Perform::PerformFirst);
    EXPECT_EQ(log, QStringList{u"do B"_s});

    auto failing = std::make_shared<LoggedAction>(u"C"_s, log);
    failing->failing = true;
    EXPECT_THROW(history.perform(failing, UndoHistory::Perform::PerformFirst), std::runtime_error);
    EXPECT_EQ(keptNames(history), u"AB"_s);

    history.perform(nullptr, UndoHistory::Perform::AlreadyDone);
    EXPECT_EQ(history.countActions(), 2);
}

TEST(UndoHistory, a_failing_undo_or_redo_leaves_the_marker)
{
    QStringList log;
    UndoHistory history;
    auto action = std::make_shared<LoggedAction>(u"A"_s, log);
    history.perform(action, UndoHistory::Perform::AlreadyDone);
    action->failing = true;
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_EQ(history.getActionIndex(), 1);
    action->failing = false;
    history.undo();
    action->failing = true;
    EXPECT_THROW(history.redo(), std::runtime_error);
    EXPECT_EQ(history.getActionIndex(), 0);
}

TEST(UndoHistory, set_undo_depth_and_positions)
{
    QStringList log;
    UndoHistory history(2);
    for (const QString &name : {u"A"_s, u"B"_s, u"C"_s})
        history.perform(std::make_shared<LoggedAction>(name, log),
                        UndoHistory::Perform::AlreadyDone);
    EXPECT_EQ(history.getNthAction(1)->getActionString(), u"B"_s);
    EXPECT_EQ(history.getNthAction(history.countActions())->getActionString(), u"C"_s);
    EXPECT_EQ(history.getNthAction(0), nullptr);
    EXPECT_EQ(history.getNthAction(3), nullptr);

    history.setUndoDepth(2);
    EXPECT_EQ(history.countActions(), 0);
    EXPECT_EQ(history.getActionIndex(), 0);
}
