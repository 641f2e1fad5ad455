// A program built without a version record: its questions still answer, its version is "unknown".
#include "platform/resource/program_questions.h"
#include "platform/resource/version_record.h"

#include <gtest/gtest.h>

namespace pr = platform::resource;

TEST(UnversionedProgram, HasNoBlockAndAnswersUnknown)
{
    EXPECT_EQ(pr::readProgramVersionBlock(), std::nullopt);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(pr::programVersionText(), "unknown");
    }
    const char* argv[] = { "/opt/tool", "--version" };
    EXPECT_EQ(pr::questionAnswer(2, argv, "tool", "usage: tool"), std::optional<std::string>("tool unknown\n"));
}
