#include <gtest/gtest.h>
#include "platform/error_text/error_text.h"
TEST(ErrorText, Placeholder) { EXPECT_FALSE(platform::error_text::systemText(2).empty()); }
