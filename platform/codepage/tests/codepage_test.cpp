#include <gtest/gtest.h>
#include "platform/codepage/codepage.h"
TEST(Codepage, Placeholder) { EXPECT_EQ(platform::codepage::toWide(1252, "a"), L"a"); }
