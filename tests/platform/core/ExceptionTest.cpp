/*
 * Checks that an exception caught by its base class keeps its concrete name and error code, and
 * that Abort throws EAbort.
 */
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Exception, ClassNamesSurviveCatchingByBase)
{
    try {
        throw EInOutError("disk full", 112);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "EInOutError");
        EXPECT_EQ(dynamic_cast<const ECodedError&>(e).ErrorCode(), 112);
    }
}

TEST(Exception, AbortIsSilentKind)
{
    EXPECT_THROW(Abort(), EAbort);
}
