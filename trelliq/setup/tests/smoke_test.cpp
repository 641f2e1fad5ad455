/*
 * Builds a new setup model from the argument 8 and checks that it starts unmodified, with a setup
 * item and 17 screen pages.
 */
#include "trelliq/setup/setup_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/app/display_model.h"
#include <gtest/gtest.h>
TEST(Smoke, CreateNew) {
  auto s = SetupModel::createNew(8);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isModified());
  EXPECT_TRUE(s->setupItem());
  EXPECT_EQ(s->screen().pageCount(), 17);
}
