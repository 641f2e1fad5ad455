// A file an open document has just written opens again in a second database of the same process,
// however soon after the document's own read the write comes.
#include "editor/document/sgb_document.h"

#include "editor/adapters/node_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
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

std::set<std::string> NodeNames(VSgbDatabase& database)
{
    std::set<std::string> names;
    for (VNodeAd* node : database.GetNodeList())
        names.insert(node->GetName());
    return names;
}

class ReopenWrittenTest : public DatabaseFixture
{
};

// Each way a document writes a file, with and without a change, twenty times over: the written file
// opens in a second database (read-only and for writing) and reads back what the document holds.
// Every other round the written file is given the time the document's file had at its read, as a
// file system with a coarse clock gives a write soon after the read.
TEST_F(ReopenWrittenTest, AFileWrittenByAnOpenDocumentOpensAgainEveryTime)
{
    enum class Write { Save, Copy, CopyOverItsOwn };
    const struct
    {
        const char* name;
        Write write;
        bool changed;
        bool readOnly; // of the second database
    } cases[] = {
        { "save", Write::Save, false, true },
        { "save of a change", Write::Save, true, true },
        { "save of a change, opened for writing", Write::Save, true, false },
        { "copy", Write::Copy, false, true },
        { "copy of a change", Write::Copy, true, true },
        { "copy of a change, opened for writing", Write::Copy, true, false },
        { "copy over its own file", Write::CopyOverItsOwn, true, false },
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kBody, "written.dbc");
            VSgbDatabaseDocument document;
            ASSERT_TRUE(document.OnOpenDocument(path));
            if (c.changed) {
                VNodeAd* node = nullptr;
                ASSERT_LT(document.CreateDataAd(node).Type(), 120);
                ASSERT_NE(node, nullptr);
            }
            const std::set<std::string> held = NodeNames(document.GetDatabase());
            const std::filesystem::file_time_type readTime = std::filesystem::last_write_time(path);
            std::string written = path;
            if (c.write == Write::Save) {
                ASSERT_TRUE(document.DoFileSave());
            } else {
                if (c.write == Write::Copy)
                    written = (qor::testing::scratchFolder() / "copy.dbc").string();
                ASSERT_TRUE(document.WriteCopyTo(written));
            }
            if (round % 2 == 1)
                std::filesystem::last_write_time(written, readTime);
            {
                VSgbDatabase reopened;
                ASSERT_EQ(reopened.Open(DescribeDataSource(written), c.readOnly).Type(), 0)
                    << ::testing::PrintToString(ui.texts());
                EXPECT_EQ(NodeNames(reopened), held);
            }
            // The document writes again after the second database has let the file go.
            EXPECT_TRUE(document.DoFileSave());
            EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
        }
    }
}

// The second database is a document of its own, open while the first still is.
TEST_F(ReopenWrittenTest, ASecondDocumentOpensTheCopyWhileTheFirstStaysOpen)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kBody, "first.dbc");
        const std::string copy = (qor::testing::scratchFolder() / "copy.dbc").string();
        VSgbDatabaseDocument first;
        ASSERT_TRUE(first.OnOpenDocument(path));
        const std::filesystem::file_time_type readTime = std::filesystem::last_write_time(path);
        ASSERT_TRUE(first.WriteCopyTo(copy));
        if (round % 2 == 1)
            std::filesystem::last_write_time(copy, readTime);
        VSgbDatabaseDocument second;
        ASSERT_TRUE(second.OnOpenDocument(copy)) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(NodeNames(second.GetDatabase()), NodeNames(first.GetDatabase()));
        EXPECT_TRUE(second.DoFileSave());
        EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    }
}

} // namespace
} // namespace editor
