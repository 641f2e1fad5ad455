// Which value table an attribute value of an object would go to, and whether the open file has it:
// plain objects use the value table, relations and file-valued definitions the relation value table.
#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The definition "Level" is made for messages and the body has a single mapping, M1 with A. The
// test can therefore ask about the same definition once with a plain object and once with a
// relation, and can take the first mapping of the list without searching.
constexpr char kBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
)";

// One row of the test. The name goes into both the profile section and the file name, so it has to
// be unique among the rows.
struct TableCase {
    const char* name;
    bool withRelationTable;
    bool relationObject;
    int valueType; // -1: the definition's own
    bool expected;
};

class AttrValueTablesTest : public DatabaseFixture, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(AttrValueTablesTest, TellWhetherTheValueHasATable)
{
    const TableCase& c = GetParam();
    const std::string name = std::string("attrtables_") + c.name;
    // The AttrRelVal entry is written just for the cases without the relation table. The profile
    // has to exist before the file is opened, and the check of HasAttrRelValTable proves that the
    // entry took effect.
    testing::TestProfile profile("[" + name + "]\n" + (c.withRelationTable ? "" : "AttrRelVal=None1\n"));
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kBody, name + ".dbc"), 0);
    EXPECT_EQ(database.HasAttrRelValTable(), c.withRelationTable);
    VAttrDefAd* level = database.FindAttrDef("Level");
    ASSERT_NE(level, nullptr);
    VMessageAd* m1 = database.FindMessage("M1");
    ASSERT_NE(m1, nullptr);
    ASSERT_EQ(database.GetMessageSignalList().size(), 1u);
    VMessageSignalAd* link = *database.GetMessageSignalList().begin();
    const VDataAdRoot& object = c.relationObject ? static_cast<const VDataAdRoot&>(*link) : *m1;

    // The value type is changed in the live row and put back before the expectation, so a failure
    // leaves the definition as it was. With the file type and no relation table, even the plain
    // message M1 must answer false.
    const int ownType = level->GetRow().valueType.value;
    if (c.valueType >= 0)
        level->GetRow().valueType.value = c.valueType;
    const bool has = database.HasAttrValTableFor(object, *level);
    level->GetRow().valueType.value = ownType;
    EXPECT_EQ(has, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttrValueTablesTest,
    ::testing::Values(
        TableCase { "plain", true, false, -1, true },
        TableCase { "plainWithoutRelationTable", false, false, -1, true },
        TableCase { "relation", true, true, -1, true },
        TableCase { "relationWithoutRelationTable", false, true, -1, false },
        TableCase { "fileValue", true, false, AttrValueType_File, true },
        TableCase { "fileValueWithoutRelationTable", false, false, AttrValueType_File, false }),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor
