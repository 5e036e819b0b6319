/*
 * Tests the message bus: who receives a broadcast, in which order, and what happens when listeners
 * or senders change or die while one is being delivered. Recorder listeners write into one journal
 * shared by the test, and an optional hook lets a listener act in the middle of a delivery. The
 * tests subscribe, send, and then compare the journal and the number of remaining subscriptions.
 * The later tests cover the message object itself and AppBroadcaster, whose messages also end up
 * in the log.
 */
#include <gtest/gtest.h>

#include "base/appbroadcaster.h"
#include "base/logger.h"
#include "base/logwindow.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "support/printers.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Every listener writes "<name>:<type>" into one shared journal, so order across listeners shows.
class Recorder : public ZYL_Listener
{
public:
    // Keeps a reference to the journal, which must therefore outlive the recorder.
    Recorder(QString name, QStringList &journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {}

    // Writes the entry before calling the hook, so it is kept even when the hook throws. The hook
    // may delete this recorder, so nothing here touches a member after it returns.
    void handleMessage(const ZYL_Message &message) override
    {
        m_journal << m_name + u":"_s + message.getType();
        if (onMessage)
            onMessage(message);
    }

    std::function<void(const ZYL_Message &)> onMessage;

private:
    QString m_name;
    QStringList &m_journal;
};

class Bus : public testing::Test
{
protected:
    // Builds the message in place. The sender must not be null, because constructing a ZYL_Message
    // without one throws.
    void send(QObject *sender, const QString &type) { bus.broadcastMessage({sender, type}); }

    ZYL_Broadcaster bus;
    QObject a;
    QObject b;
    QStringList journal;
};

// A type the message code has no description for, used to reach the fallback text of
// describeVariant.
struct Opaque
{
    int x = 0;
};

} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Opaque)

TEST_F(Bus, sender_limited_and_open_subscriptions)
{
    // The message from b reaches only the open subscription. The one from a reaches both, in the
    // order they subscribed, and the type "transcript.dirty" matches neither.
    Recorder fromA(u"fromA"_s, journal);
    Recorder fromAny(u"any"_s, journal);
    bus.addTypeListener(&fromA, &a, u"transcript.change"_s);
    bus.addTypeListener(&fromAny, nullptr, u"transcript.change"_s);

    send(&b, u"transcript.change"_s);
    send(&a, u"transcript.change"_s);
    send(&a, u"transcript.dirty"_s);
    EXPECT_EQ(journal, (QStringList{u"any:transcript.change"_s, u"fromA:transcript.change"_s,
                                    u"any:transcript.change"_s}));
}

// Subscriptions are not merged: adding the same one twice means two calls per message. Two
// different types on one listener give one call for each matching message.
TEST_F(Bus, duplicate_subscriptions_deliver_twice_and_two_types_once_each)
{
    Recorder twice(u"twice"_s, journal);
    Recorder two(u"two"_s, journal);
    bus.addTypeListener(&twice, nullptr, u"x.a"_s);
    bus.addTypeListener(&twice, nullptr, u"x.a"_s);
    bus.addTypeListener(&two, nullptr, u"x.a"_s);
    bus.addTypeListener(&two, nullptr, u"x.b"_s);

    send(&a, u"x.a"_s);
    send(&a, u"x.b"_s);
    EXPECT_EQ(journal, (QStringList{u"twice:x.a"_s, u"twice:x.a"_s, u"two:x.a"_s, u"two:x.b"_s}));
}

struct PatternCase
{
    const char *type;
    bool matches;
};

class TypePattern : public testing::TestWithParam<PatternCase>
{
};

// The subscribed type works as a pattern that must match the whole message type. Its dot stands
// for any one character, so "transcriptXchange" is heard, while extra text before or after, as in
// "my.transcript.change", prevents a match.
TEST_P(TypePattern, anchors_the_type_and_keeps_the_dot_a_wildcard)
{
    ZYL_Broadcaster bus;
    QObject sender;
    QStringList journal;
    Recorder r(u"r"_s, journal);
    bus.addTypeListener(&r, nullptr, u"transcript.change"_s);
    bus.broadcastMessage({&sender, QString::fromLatin1(GetParam().type)});
    EXPECT_EQ(journal.size(), GetParam().matches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bus, TypePattern,
                         testing::Values(PatternCase{"transcript.change", true},
                                         PatternCase{"transcriptXchange", true},
                                         PatternCase{"transcript.changes", false},
                                         PatternCase{"my.transcript.change", false},
                                         PatternCase{"transcript", false}),
                         [](const auto &info) {
                             // Test names may not contain dots, so "transcript.change" is listed
                             // as "transcript_change". The names must stay distinct after this
                             // replacement.
                             std::string name = info.param.type;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(Bus, global_listener_hears_everything)
{
    Recorder all(u"all"_s, journal);
    bus.addGlobalListener(&all);
    send(&a, u"one"_s);
    send(&b, u""_s);
    EXPECT_EQ(journal, (QStringList{u"all:one"_s, u"all:"_s}));
}

// No removeListener is called: destroying the listener is enough. Of the three subscriptions, its
// typed and global ones go and one stays.
TEST_F(Bus, destroyed_listener_is_never_called_and_its_subscriptions_drop)
{
    auto gone = std::make_unique<Recorder>(u"gone"_s, journal);
    Recorder stays(u"stays"_s, journal);
    bus.addTypeListener(gone.get(), nullptr, u"t"_s);
    bus.addGlobalListener(gone.get());
    bus.addTypeListener(&stays, nullptr, u"t"_s);
    EXPECT_EQ(bus.subscriptionCount(), 3);

    gone.reset();
    send(&a, u"t"_s);
    EXPECT_EQ(journal, QStringList{u"stays:t"_s});
    EXPECT_EQ(bus.subscriptionCount(), 1);
}

TEST_F(Bus, listener_destroyed_during_delivery_is_skipped)
{
    Recorder first(u"first"_s, journal);
    auto second = std::make_unique<Recorder>(u"second"_s, journal);
    Recorder third(u"third"_s, journal);
    bus.addTypeListener(&first, nullptr, u"t"_s);
    bus.addTypeListener(second.get(), nullptr, u"t"_s);
    bus.addTypeListener(&third, nullptr, u"t"_s);
    // Destroys the second listener while the message is being delivered to the first, so the bus
    // must notice the loss before it makes the next call.
    first.onMessage = [&](const ZYL_Message &) { second.reset(); };

    send(&a, u"t"_s);
    EXPECT_EQ(journal, (QStringList{u"first:t"_s, u"third:t"_s}));
    EXPECT_EQ(bus.subscriptionCount(), 2);
}

TEST_F(Bus, listener_that_destroys_itself_is_not_called_again_for_the_same_message)
{
    // Allocated with new because its own handler deletes it. The second subscription would call a
    // dead object if the bus did not check again between calls.
    auto *self = new Recorder(u"self"_s, journal);
    bus.addTypeListener(self, nullptr, u"t"_s);
    bus.addTypeListener(self, nullptr, u"t"_s);
    // Holds the pointer by value. Deleting the recorder also destroys this closure, so nothing may
    // follow the delete.
    self->onMessage = [self](const ZYL_Message &) { delete self; };
    send(&a, u"t"_s);
    EXPECT_EQ(journal, QStringList{u"self:t"_s});
    EXPECT_EQ(bus.subscriptionCount(), 0);
}

TEST_F(Bus, listener_destroyed_in_a_nested_delivery_is_skipped_by_the_outer_one)
{
    // outer broadcasts "inner" from its handler; the inner handler destroys victim, which the
    // outer delivery has already collected.
    Recorder outer(u"outer"_s, journal);
    auto victim = std::make_unique<Recorder>(u"victim"_s, journal);
    Recorder killer(u"killer"_s, journal);
    bus.addTypeListener(&outer, nullptr, u"outer"_s);
    bus.addTypeListener(victim.get(), nullptr, u"outer"_s);
    bus.addTypeListener(&killer, nullptr, u"inner"_s);
    // Sends from inside a handler, so the victim dies two levels down, before the outer delivery
    // gets to it. The journal therefore has no "victim:outer" entry.
    outer.onMessage = [&](const ZYL_Message &) { send(&a, u"inner"_s); };
    killer.onMessage = [&](const ZYL_Message &) { victim.reset(); };

    send(&a, u"outer"_s);
    EXPECT_EQ(journal, (QStringList{u"outer:outer"_s, u"killer:inner"_s}));
}

// A subscription limited to one sender must not turn into an open one when that sender dies. If
// the lost sender were treated like nullptr, the message from a would be delivered here.
TEST_F(Bus, subscription_waiting_for_a_destroyed_sender_drops)
{
    Recorder r(u"r"_s, journal);
    {
        QObject shortLived;
        bus.addTypeListener(&r, &shortLived, u"t"_s);
        EXPECT_EQ(bus.subscriptionCount(), 1);
    }
    send(&a, u"t"_s);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(bus.subscriptionCount(), 0);
}

TEST_F(Bus, remove_listener_ends_all_its_subscriptions_and_keeps_the_others_in_order)
{
    Recorder one(u"one"_s, journal);
    Recorder two(u"two"_s, journal);
    Recorder three(u"three"_s, journal);
    bus.addTypeListener(&one, nullptr, u"t"_s);
    bus.addTypeListener(&two, &a, u"t"_s);
    bus.addTypeListener(&three, nullptr, u"t"_s);
    bus.addGlobalListener(&two);
    // Ends the sender-limited and the global subscription in one call, which takes the count from
    // 4 to 2. The null call after it changes nothing.
    bus.removeListener(&two);
    bus.removeListener(nullptr);
    EXPECT_EQ(bus.subscriptionCount(), 2);
    send(&a, u"t"_s);
    EXPECT_EQ(journal, (QStringList{u"one:t"_s, u"three:t"_s}));
}

TEST_F(Bus, changes_during_delivery_apply_to_later_messages)
{
    Recorder first(u"first"_s, journal);
    Recorder late(u"late"_s, journal);
    Recorder removed(u"removed"_s, journal);
    bus.addTypeListener(&first, nullptr, u"t"_s);
    bus.addTypeListener(&removed, nullptr, u"t"_s);
    // Adds one listener and removes another during delivery. The current message still goes to
    // those who were subscribed when it was sent: "removed" hears it once more, and "late" has to
    // wait for the next one.
    first.onMessage = [&](const ZYL_Message &) {
        bus.addTypeListener(&late, nullptr, u"t"_s);
        bus.removeListener(&removed);
        // Clears the hook so that the second message does not subscribe "late" again. It comes
        // last because it destroys the closure that is running.
        first.onMessage = nullptr;
    };

    send(&a, u"t"_s);
    EXPECT_EQ(journal, (QStringList{u"first:t"_s, u"removed:t"_s}));
    journal.clear();
    send(&a, u"t"_s);
    EXPECT_EQ(journal, (QStringList{u"first:t"_s, u"late:t"_s}));
}

// Delivery is direct, not queued: "inner" reaches both listeners before "second" gets "outer", so
// a listener can see a later message before an earlier one.
TEST_F(Bus, nested_broadcast_finishes_before_the_outer_one_goes_on)
{
    Recorder first(u"first"_s, journal);
    Recorder second(u"second"_s, journal);
    bus.addGlobalListener(&first);
    bus.addGlobalListener(&second);
    first.onMessage = [&](const ZYL_Message &m) {
        // Without this test the handler would answer its own "inner" message with another one and
        // recurse without end.
        if (m.getType() == "outer"_L1)
            send(&a, u"inner"_s);
    };
    send(&a, u"outer"_s);
    EXPECT_EQ(journal, (QStringList{u"first:outer"_s, u"first:inner"_s, u"second:inner"_s,
                                    u"second:outer"_s}));
}

// The bus does not catch what a listener throws. Listeners further down the order miss that
// message, but the subscriptions stay as they were.
TEST_F(Bus, exception_in_a_listener_stops_delivery_and_reaches_the_sender)
{
    Recorder thrower(u"thrower"_s, journal);
    Recorder after(u"after"_s, journal);
    bus.addTypeListener(&thrower, nullptr, u"t"_s);
    bus.addTypeListener(&after, nullptr, u"t"_s);
    thrower.onMessage = [](const ZYL_Message &) { throw std::runtime_error("boom"); };

    EXPECT_THROW(send(&a, u"t"_s), std::runtime_error);
    EXPECT_EQ(journal, QStringList{u"thrower:t"_s});
    EXPECT_EQ(bus.subscriptionCount(), 2);
}

// Parameters are numbered from 1, so with two of them the indexes 0, 3 and -1 are all outside and
// give an invalid QVariant, not an error.
TEST(Message, parameters_count_from_one_and_outside_are_empty)
{
    QObject sender;
    const ZYL_Message m(&sender, u"x"_s, {u"first"_s, 2});
    EXPECT_EQ(m.countParams(), 2);
    EXPECT_EQ(m.getParam(1), QVariant(u"first"_s));
    EXPECT_EQ(m.getParam(2), QVariant(2));
    EXPECT_FALSE(m.getParam(0).isValid());
    EXPECT_FALSE(m.getParam(3).isValid());
    EXPECT_FALSE(m.getParam(-1).isValid());
    EXPECT_EQ(m.getSender(), &sender);
}

TEST(Message, text_form_shows_class_type_and_parameters)
{
    AppBroadcaster sender;
    QObject other;
    EXPECT_EQ(ZYL_Message(&sender, u"seek.dropped"_s).asString(),
              u"AppBroadcaster sent message 'seek.dropped'"_s);
    // One parameter for each form: a string appears without quotes, an invalid QVariant as <nil>,
    // and an object pointer as <object>. A message without parameters, as above, has no brackets.
    const ZYL_Message m(&sender, u"x.y"_s,
                        {u"text"_s, QVariant(), QVariant::fromValue(&other), 0.25, true});
    EXPECT_EQ(m.asString(),
              u"AppBroadcaster sent message 'x.y' (text, <nil>, <object>, 0.25, true)"_s);
    // Qt assigns the id of a custom type at run time, so the expected text is built from the value
    // and not written as a number.
    const QVariant opaque = QVariant::fromValue(Opaque{});
    EXPECT_EQ(ZYL_Message::describeVariant(opaque), u"unknown type %1"_s.arg(opaque.typeId()));
}

TEST(Message, needs_a_sender)
{
    // Caught by hand and not with EXPECT_THROW so that the exception's text can be compared too.
    // FAIL is reached only if the constructor returns.
    try {
        ZYL_Message m(nullptr, u"x"_s);
        FAIL() << "made a message without a sender";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Sender cannot be nil.");
    }
}

namespace {

// Keeps just the latest entry as "LEVEL [category] message" and leaves out the time, which a test
// could not predict.
class LastEntry : public LogWindow
{
public:
    void log(const QDateTime &, const QString &level, const QString &category,
             const QString &message) override
    {
        last = level + u" ["_s + category + u"] "_s + message;
    }
    QString last;
};

} // namespace

TEST(AppBroadcasterTest, sends_seek_statistics_and_logs_what_it_hears)
{
    Logger::reset();
    LastEntry window;
    Logger::setLogWindow(&window);

    AppBroadcaster bus;
    QStringList journal;
    Recorder stats(u"stats"_s, journal);
    // Both start at -1, a value no check below expects, so a message that never arrives fails the
    // test.
    double seconds = -1;
    qint64 droppedParams = -1;
    stats.onMessage = [&](const ZYL_Message &m) {
        EXPECT_EQ(m.getSender(), &bus);
        if (m.getType() == "seek.completed"_L1)
            seconds = m.getParam(1).toDouble();
        else
            droppedParams = m.countParams();
    };
    bus.addTypeListener(&stats, nullptr, u"seek.completed"_s);
    bus.addTypeListener(&stats, nullptr, u"seek.dropped"_s);
    // The broadcaster listens to itself: hearing its own messages is what makes it write them to
    // the log as DEBUG lines.
    bus.addGlobalListener(&bus);

    bus.seekCompleted(0.25);
    EXPECT_EQ(seconds, 0.25);
    EXPECT_EQ(window.last,
              u"DEBUG [message] AppBroadcaster sent message 'seek.completed' (0.25)"_s);
    bus.seekDropped();
    // Zero rather than -1 shows that the message arrived and carried no parameters.
    EXPECT_EQ(droppedParams, 0);
    EXPECT_EQ(window.last, u"DEBUG [message] AppBroadcaster sent message 'seek.dropped'"_s);
    // The log window is a local object, so the logger has to let go of it before the test returns.
    Logger::reset();
}
