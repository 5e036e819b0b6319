/*
 * The tests check how the program's exceptions are caught, described and traced back to the place
 * that raised them. Small templates throw a given type and report which handler took it or how
 * ZYL_Debug describes it. For call stacks, two functions with exported names raise a ValueError at
 * a chosen recursion depth, and stackOfThrown hands the caught exception to
 * ZYL_Debug::exceptionStack. The frame tests depend on those functions staying real calls and on
 * the test program being named tst_base.
 */
#include <gtest/gtest.h>

#include "base/assertionexception.h"
#include "base/keyerror.h"
#include "base/notimplementederror.h"
#include "base/postconditionexception.h"
#include "base/preconditionexception.h"
#include "base/typeerror.h"
#include "base/valueerror.h"
#include "base/zyl_debug.h"
#include "support/printers.h"

#include <QRegularExpression>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

template<typename E, typename... Args> QString describeThrown(Args &&...args)
{
    // The exception is caught by its standard base, so the class name in the result has to come
    // from the object's dynamic type and not from the type of the reference.
    try {
        throw E(std::forward<Args>(args)...);
    } catch (const std::exception &e) {
        return ZYL_Debug::describeException(e);
    }
}

// Which family handler catches a thrown exception.
template<typename E, typename... Args> const char *caughtBy(Args &&...args)
{
    // Handlers are tried in order. Since QixException comes first, a result of
    // "AssertionException" also proves that the thrown type does not derive from QixException.
    try {
        throw E(std::forward<Args>(args)...);
    } catch (const QixException &e) {
        EXPECT_EQ(e.errorNumber(), 0);
        return "QixException";
    } catch (const AssertionException &e) {
        EXPECT_EQ(e.errorNumber(), 0);
        return "AssertionException";
    } catch (const std::exception &) {
        return "other";
    }
}

} // namespace

TEST(Exceptions, each_family_catches_its_own_subclasses_only)
{
    EXPECT_STREQ(caughtBy<QixException>(u"Undefined file"_s), "QixException");
    EXPECT_STREQ(caughtBy<KeyError>(u"Unknown field name: x"_s), "QixException");
    EXPECT_STREQ(caughtBy<NotImplementedError>(), "QixException");
    EXPECT_STREQ(caughtBy<TypeError>(u"unknown file type"_s), "QixException");
    EXPECT_STREQ(caughtBy<ValueError>(), "QixException");
    EXPECT_STREQ(caughtBy<AssertionException>(), "AssertionException");
    EXPECT_STREQ(caughtBy<PreconditionException>(), "AssertionException");
    EXPECT_STREQ(caughtBy<PostconditionException>(), "AssertionException");
    EXPECT_STREQ(caughtBy<std::runtime_error>("plain"), "other");
}

TEST(Exceptions, carry_their_message)
{
    // The message has letters outside ASCII, so the comparison with what() holds only if what()
    // returns UTF-8.
    const KeyError e(u"Missing field data for: Größe"_s);
    EXPECT_EQ(e.message(), u"Missing field data for: Größe"_s);
    EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    EXPECT_STREQ(PreconditionException().what(), "");
}

TEST(DescribeException, names_the_class_and_adds_a_message_only_when_there_is_one)
{
    EXPECT_EQ(describeThrown<KeyError>(u"x"_s), u"KeyError (x)"_s);
    EXPECT_EQ(describeThrown<NotImplementedError>(), u"NotImplementedError"_s);
    EXPECT_EQ(describeThrown<PostconditionException>(), u"PostconditionException"_s);
    EXPECT_EQ(describeThrown<std::runtime_error>("assertion failure"),
              u"std::runtime_error (assertion failure)"_s);
}

// Outside any namespace and not inlined, so that their exported names show in the frames.
[[noreturn]] __attribute__((noinline)) void qixTestRaise()
{
    throw ValueError(u"deep"_s);
}

// A depth of n puts n + 1 frames of this function on the stack below qixTestRaise, because depth 0
// still passes through here once.
__attribute__((noinline)) void qixTestRaiseFromHelper(int depth)
{
    if (depth <= 0)
        qixTestRaise();
    qixTestRaiseFromHelper(depth - 1);
    asm volatile(""); // keeps the recursion a real call
}

static QStringList stackOfThrown(const std::function<void()> &raise)
{
    // Catching everything lets values such as an int through as well. An empty list means either
    // that the exception has no stack or that nothing was thrown.
    try {
        raise();
    } catch (...) {
        return ZYL_Debug::exceptionStack(std::current_exception());
    }
    return {};
}

TEST(ExceptionStack, the_programs_own_errors_record_where_they_were_made)
{
    const QStringList frames = stackOfThrown([] { qixTestRaiseFromHelper(0); });
    // Innermost first: the exception's own construction, then the function that raised it.
    const qsizetype raiser = frames.indexOf(
        QRegularExpression(u"^tst_base\\(qixTestRaise\\(\\)\\+0x[0-9a-f]+\\)$"_s));
    // indexOf gives -1 when no frame matches, which would also satisfy the upper bound below, so
    // this check must come first. Up to three frames may belong to constructing the exception.
    ASSERT_GE(raiser, 0) << frames.join(u'\n').toStdString();
    EXPECT_LE(raiser, 3) << frames.join(u'\n').toStdString();
    static const QRegularExpression frame(u"^(\\?\\?|[^/()]+\\(.*\\+0x[0-9a-f]+\\))$"_s);
    for (const QString &entry : frames) {
        EXPECT_TRUE(frame.match(entry).hasMatch()) << entry.toStdString();
        EXPECT_FALSE(entry.contains(u'/')) << "no folder of the user's: " << entry.toStdString();
    }
}

TEST(ExceptionStack, keeps_at_most_thirty_two_frames_innermost_first)
{
    // Depth 40 leaves 41 helper frames, more than the limit alone. The first four entries are
    // skipped because they may be construction frames and qixTestRaise; the remaining 28 must all
    // be the helper.
    const QStringList frames = stackOfThrown([] { qixTestRaiseFromHelper(40); });
    ASSERT_EQ(frames.size(), CallStack::MaxFrames);
    // The outermost frames kept are deep inside the recursion, far from the test's own.
    for (const QString &entry : frames.mid(4))
        EXPECT_TRUE(entry.contains(u"qixTestRaiseFromHelper"_s)) << entry.toStdString();
}

TEST(ExceptionStack, other_errors_have_none_and_are_still_described)
{
    // A standard exception, a thrown int and a null exception pointer each give an empty stack
    // instead of an error.
    EXPECT_TRUE(stackOfThrown([] { throw std::runtime_error("plain"); }).isEmpty());
    EXPECT_TRUE(stackOfThrown([] { throw 42; }).isEmpty());
    EXPECT_TRUE(ZYL_Debug::exceptionStack({}).isEmpty());
    EXPECT_EQ(ZYL_Debug::describeException(std::make_exception_ptr(42)), u"Unknown exception"_s);
    EXPECT_EQ(ZYL_Debug::describeException(std::make_exception_ptr(KeyError(u"k"_s))),
              u"KeyError (k)"_s);
    // A copy, as the exception machinery makes, keeps the stack.
    const ValueError made(u"x"_s);
    const ValueError copy = made;
    EXPECT_EQ(copy.callStack().frames(), made.callStack().frames());
}
