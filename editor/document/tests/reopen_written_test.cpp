// A file one open document has just written opens again in a second database of the same process.
#include "editor/document/sgb_document.h"

#include "editor/adapters/node_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

constexpr char kBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
)";

class ReopenWrittenTest : public DatabaseFixture
{
};

TEST_F(ReopenWrittenTest, AFileWrittenByAnOpenDocumentOpensAgain)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kBody, "first.dbc");
        const std::string copy = (qor::testing::scratchFolder() / "copy.dbc").string();
        VSgbDatabaseDocument document;
        ASSERT_TRUE(document.OnOpenDocument(path));
        ASSERT_TRUE(document.WriteCopyTo(copy));
        VSgbDatabase reopened;
        EXPECT_EQ(reopened.Open(DescribeDataSource(copy), true).Type(), 0) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(reopened.GetNodeList().size(), 2u);
    }
}

} // namespace
} // namespace editor
