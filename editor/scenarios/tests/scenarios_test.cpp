// Scenarios stored as message attribute definitions of a database read from a DBC file; the document's
// attribute operations are done on the database's lists in memory.
#include "editor/scenarios/scenarios.h"
#include "editor/scenarios/scenario_set.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/shell/assertion.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

const char kMessagesDbc[] = R"(BU_: N1
BO_ 1 Fast: 8 N1
 SG_ F : 0|8@1+ (1,0) [0|255] "" N1
BO_ 2 Slow: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
)";

/// The document's attribute-definition operations on the database's lists.
class ListDocument : public VSgbScenarioDocument
{
public:
    explicit ListDocument(VSgbDatabase& database)
        : mDatabase(database)
    {
    }
    VSgbDatabase& GetDatabase() override { return mDatabase; }
    bool IsReadOnly() const override { return false; }
    VAttrDefAd* CreateAttrDef() override
    {
        auto* definition = new VAttrDefAd(nullptr, mDatabase);
        mDatabase.GetAttrDefList().AddDataAd(*definition);
        return definition;
    }
    void AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties) override
    {
        definition = properties;
    }
    void SetAttributeValue(
        VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text) override
    {
        auto* value = new VAttrValAd(object, definition, number, text, nullptr, mDatabase);
        value->SetObjectAd(&object);
        mDatabase.GetAttrValList().AddDataAd(*value);
        definition.AddValue(*value);
    }
    void DeleteAttrDef(VAttrDefAd& definition) override
    {
        std::vector<VAttrValAd*> values;
        for (VAttrValAd* value : mDatabase.GetAttrValList())
            if (&value->GetAttrDefAd() == &definition)
                values.push_back(value);
        for (VAttrValAd* value : values)
            mDatabase.GetAttrValList().RemoveDataAd(*value);
        mDatabase.GetAttrDefList().RemoveDataAd(definition);
    }
    bool DeferUpdates(bool defer) override
    {
        const bool previous = mDeferred;
        mDeferred = defer;
        if (defer)
            ++deferrals;
        return previous;
    }

    int deferrals = 0;

private:
    VSgbDatabase& mDatabase;
    bool mDeferred = false;
};

using ScenariosTest = testing::DatabaseFixture;

TEST(ScenarioNameTest, NamesOfOneToTwentyWordCharacters)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = { { "Peak", true }, { "A1_b", true }, { "abcdefghijklmnopqrst", true },
        { "abcdefghijklmnopqrstu", false }, { "", false }, { "Rush hour", false }, { "Rush-hour", false },
        { "Tempo\xC3\xA4", false } };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidScenarioName(c.name), c.valid) << c.name;
    EXPECT_EQ(MakeScenarioAttrDefName("Peak"), "_Sgb_Sc_CTm_Peak");
    EXPECT_EQ(MakeScenarioAttrDefName("abcdefghijklmnopqrst").size(), 32u);
}

TEST_F(ScenariosTest, AScenarioIsAMessageAttributeDefinition)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "scenarios.dbc"), 0) << ::testing::PrintToString(ui.texts());
    ListDocument document(database);
    VMessageAd& fast = *database.FindMessage("Fast");
    VMessageAd& slow = *database.FindMessage("Slow");

    std::vector<VSgbScenarioManager> none;
    EXPECT_EQ(LoadScenarios(database, none), 0);

    VSgbScenarioManager peak(database);
    EXPECT_EQ(peak.GetName(), csUnnamedScenario);
    peak.SetName("Peak");
    peak.SetComment("Rush hour");
    peak.SetCycleTime(fast, 20);
    peak.SetInactive(slow);
    peak.Save(document);
    EXPECT_EQ(peak.OriginalName(), "Peak");
    EXPECT_GE(document.deferrals, 1);

    const VAttrDefAd* stored = database.FindAttrDef("_Sgb_Sc_CTm_Peak");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetAttrObjectType(), 8);
    EXPECT_EQ(stored->GetValueType(), 0);
    EXPECT_EQ(stored->GetNumberValue(), 0);
    EXPECT_EQ(stored->GetComment(), "Rush hour");
    // the range holds what the scenario keeps: -1 for inactive, cycle times up to 32 bits
    EXPECT_EQ(stored->GetMinimum(), -1);
    EXPECT_EQ(stored->GetMaximum(), 2147483647);

    std::vector<VSgbScenarioManager> loaded;
    EXPECT_EQ(LoadScenarios(database, loaded), 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].GetName(), "Peak");
    EXPECT_EQ(loaded[0].OriginalName(), "Peak");
    EXPECT_EQ(loaded[0].GetComment(), "Rush hour");
    EXPECT_EQ(loaded[0].GetCycleTime(fast), 20);
    EXPECT_FALSE(loaded[0].IsActive(slow));
    EXPECT_TRUE(loaded[0].IsActive(fast)); // an entry of its own with a cycle time
    EXPECT_EQ(FindScenarioManager(loaded, "Peak"), &loaded[0]);
    EXPECT_EQ(FindScenarioManager(loaded, "peak"), nullptr);
}

// The selected built-in scenarios by name in bit order, then the user's; an index outside the four
// has no name.
TEST_F(ScenariosTest, SelectedScenariosByName)
{
    const std::vector<std::string> builtIn = { "<Periodic Messages>", "<OSEK Network Management>",
        "<Sporadic Messages with Default>", "<Sporadic Messages with Minimal Delay>" };
    for (int index = -1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetBuiltInScenarioName(index),
            index >= 0 && index < 4 ? builtIn[static_cast<std::size_t>(index)] : std::string());
    }
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "selected.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VSgbScenarioManager peak(database);
    peak.SetName("Peak");
    VSgbScenarioManager night(database);
    night.SetName("Night");
    const struct
    {
        unsigned builtIns;
        std::vector<const VSgbScenarioManager*> users;
        std::vector<std::string> names;
    } rows[] = {
        { 0, {}, {} },
        { VSgbScenarioSet::kPeriodic, {}, { builtIn[0] } },
        { VSgbScenarioSet::kSporadicMinimalDelay | VSgbScenarioSet::kNetworkManagement, { &night, &peak },
            { builtIn[1], builtIn[3], "Night", "Peak" } },
        { 0xF, { &peak }, { builtIn[0], builtIn[1], builtIn[2], builtIn[3], "Peak" } },
        { 0x30, {}, {} }, // bits past the four name nothing
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.builtIns);
        VSgbScenarioSet set;
        set.builtIns = row.builtIns;
        set.userScenarios = row.users;
        EXPECT_EQ(GetSelectedScenarioNames(set), row.names);
    }
}

// The definition's comment is the scenario's unless the text check would refuse it: a double quote
// or 256 characters and more leave the created definition's empty comment.
TEST_F(ScenariosTest, OnlyACommentTheTextCheckTakesIsStored)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "comments.dbc"), 0);
    ListDocument document(database);
    const struct {
        const char* name;
        std::string comment;
        bool stored;
    } cases[] = {
        { "Plain", "Rush hour", true },
        { "Longest", std::string(255, 'c'), true },
        { "TooLong", std::string(256, 'c'), false },
        { "Quoted", "the \"peak\"", false },
        { "Empty", "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbScenarioManager scenario(database);
        scenario.SetName(c.name);
        scenario.SetComment(c.comment);
        scenario.Save(document);
        const VAttrDefAd* stored = database.FindAttrDef(std::string("_Sgb_Sc_CTm_") + c.name);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetComment(), c.stored ? c.comment : std::string());
    }
}

// A rename is written as the new definition with the old one's values; the old one is gone.
TEST_F(ScenariosTest, RenamingMovesTheValues)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "rename.dbc"), 0);
    ListDocument document(database);
    VMessageAd& fast = *database.FindMessage("Fast");
    VSgbScenarioManager a(database);
    a.SetName("A");
    a.SetCycleTime(fast, 15);
    a.Save(document);

    std::vector<VSgbScenarioManager> list;
    LoadScenarios(database, list);
    ASSERT_EQ(list.size(), 1u);
    list[0].SetName("B");
    EXPECT_EQ(list[0].OriginalName(), "A");
    list[0].Save(document);
    EXPECT_EQ(database.FindAttrDef("_Sgb_Sc_CTm_A"), nullptr);
    ASSERT_NE(database.FindAttrDef("_Sgb_Sc_CTm_B"), nullptr);
    const VSgbScenarioManager b(database, "B");
    EXPECT_EQ(b.GetCycleTime(fast), 15);
    EXPECT_EQ(b.GetCycleTimes().size(), 1u);

    DeleteScenarioAttrDef(document, "B");
    std::vector<VSgbScenarioManager> after;
    EXPECT_EQ(LoadScenarios(database, after), 0);
}

TEST_F(ScenariosTest, AnUnnamedScenarioIsNotSaved)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "unnamed.dbc"), 0);
    ListDocument document(database);
    VSgbScenarioManager unnamed(database);
    ui.answer(platform::ui::IDOK);
    EXPECT_THROW(unnamed.Save(document), VSgbAssertException);
    EXPECT_EQ(database.GetAttrDefList().size(), 0u);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A user scenario gives the times of the messages it lists (the shortest of all scenarios); a message
// it does not list is sent with its own time, one it lists as inactive is not sent.
TEST_F(ScenariosTest, UserScenariosGiveTheTimesOfTheMessagesTheyList)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kMessagesDbc, "applied.dbc"), 0);
    VMessageAd& fast = *database.FindMessage("Fast");
    VMessageAd& slow = *database.FindMessage("Slow");
    VSgbScenarioManager peak(database);
    peak.SetName("Peak");
    peak.SetCycleTime(fast, 20);
    VSgbScenarioManager night(database);
    night.SetName("Night");
    night.SetCycleTime(fast, 50);
    VSgbScenarioManager quiet(database);
    quiet.SetName("Quiet");
    quiet.SetInactive(slow);
    VSgbScenarioManager zero(database);
    zero.SetName("Zero");
    zero.SetCycleTime(slow, 0);
    zero.SetCycleTime(fast, 0);
    struct Case
    {
        const char* name;
        std::vector<const VSgbScenarioManager*> scenarios;
        const VMessageAd* message;
        std::uint32_t cycle;
        int typeAfter;
        int status;
        std::uint32_t cycleAfter;
    };
    const Case cases[] = {
        { "listed", { &peak }, &fast, 0, 6, 0, 20 },
        { "listed twice: the shorter time", { &night, &peak }, &fast, 0, 6, 0, 20 },
        { "unlisted with its own time", { &peak }, &slow, 100, 0, 0, 100 },
        { "unlisted without a time", { &peak }, &slow, 0, 0, 2, 0 },
        { "inactive", { &quiet }, &slow, 100, 0, 2, 100 },
        { "listed without a time", { &zero }, &slow, 100, 0, 2, 100 },
        { "listed without a time and with one", { &zero, &peak, &night }, &fast, 0, 6, 0, 20 },
        { "no message, with a time", { &peak }, nullptr, 100, 0, 0, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbScenarioSet set;
        set.userScenarios = c.scenarios;
        int type = 0;
        std::uint32_t cycle = c.cycle;
        int status = -1;
        ApplyScenarios(set, c.message, type, cycle, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(cycle, c.cycleAfter);
        EXPECT_EQ(type, c.typeAfter);
    }
}

TEST(ApplyScenariosTest, BuiltInScenarios)
{
    using S = VSgbScenarioSet;
    struct Case
    {
        const char* name;
        unsigned builtIns;
        int type;
        std::uint32_t cycle;
        int status;
        std::uint32_t cycleAfter;
    };
    const Case cases[] = {
        { "periodic taken", S::kPeriodic, 0, 10, 0, 10 },
        { "periodic option off", S::kNetworkManagement, 0, 10, 2, 10 },
        { "NM taken", S::kNetworkManagement, 3, 0, 0, 0 },
        { "TP always excluded", 0xF, 2, 5, 3, 5 },
        { "spontaneous with default", S::kSporadicDefault, 1, 40, 0, 500 },
        { "minimal delay keeps its delay", S::kSporadicMinimalDelay, 1, 40, 0, 40 },
        { "minimal delay without a delay", S::kSporadicMinimalDelay, 1, 0, 2, 0 },
        { "both keep a short delay", S::kSporadicDefault | S::kSporadicMinimalDelay, 1, 40, 0, 40 },
        { "both replace a long delay", S::kSporadicDefault | S::kSporadicMinimalDelay, 1, 900, 0, 500 },
        { "both replace no delay", S::kSporadicDefault | S::kSporadicMinimalDelay, 1, 0, 0, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S set;
        set.builtIns = c.builtIns;
        set.defCycleTime = 500;
        int type = c.type;
        std::uint32_t cycle = c.cycle;
        int status = -1;
        ApplyScenarios(set, nullptr, type, cycle, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(cycle, c.cycleAfter);
        EXPECT_EQ(type, c.type);
    }
}

} // namespace
} // namespace editor
