// The test main turns a toolkit assertion into a failure of the test it comes in.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/debug.h>

#include <thread>

TEST(ToolkitAssertion, FailsTheTestInsteadOfWaitingForAClick)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken on purpose"), "broken on purpose");
}

TEST(ToolkitAssertion, FromAWorkerThreadFailsTheTestToo)
{
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { wxFAIL_MSG("worker broke"); }).join(), "worker broke");
}
