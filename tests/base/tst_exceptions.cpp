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

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

template<typename E, typename... Args> QString describeThrown(Args &&...args)
{
    try {
        throw E(std::forward<Args>(args)...);
    } catch (const std::exception &e) {
        return ZYL_Debug::describeException(e);
    }
}

// Which family handler catches a thrown exception.
template<typename E, typename... Args> const char *caughtBy(Args &&...args)
{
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
