// Test main without the GUI toolkit.
#include "testing/testsupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qor::testing::isolateEnvironment();
    return RUN_ALL_TESTS();
}

namespace qor::testing {
bool pumpUntil(const std::function<bool()>& done, int)
{
    return done();
}
void pumpFor(int) {}
} // namespace qor::testing
