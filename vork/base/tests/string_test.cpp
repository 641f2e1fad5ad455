#include "vork/base/string.h"
#include <gtest/gtest.h>
TEST(BaseString, Placeholder) { EXPECT_EQ(vork::String("a"), vork::String(L"a")); }
