/*
 * Checks that a result tests true with a value and false with an error, that valueOr falls back to
 * its argument, and that a void result starts as success.
 */
#include <gtest/gtest.h>

#include "base/result.h"

using namespace Qix;

TEST(Result, holds_a_value_or_an_error)
{
    Result<int> good = 7;
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 7);

    Result<int> bad = makeError(ErrorCode::NotFound, QStringLiteral("settings.json"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, ErrorCode::NotFound);
    EXPECT_EQ(bad.valueOr(3), 3);

    Result<void> cancelled = makeError(ErrorCode::Cancelled, {});
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
    EXPECT_TRUE(Result<void>());
}
