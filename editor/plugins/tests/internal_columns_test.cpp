// The built-in column providers over databases read through the provider library.
#include "editor/plugins/internal_columns.h"

#include "editor/adapters/tests/adapter_test_support.h"
#include "editor/userinfo/user_infos.h"
#include "editor/utilities/arinc825_id.h"

namespace editor::testing {
namespace {

// Field value and name as the identifier layout gives them.
std::string FieldText(std::uint32_t id, int profile, int kind, bool hex)
{
    const Arinc825Id fields(id, profile, 2);
    std::uint32_t value = 0;
    // A field that the layout does not have for this identifier reads "<n.a.>", the same text the
    // providers' message cells give when there is nothing to show.
    if (!fields.GetFieldValue(kind, value))
        return "<n.a.>";
    // Sixteen bytes hold the longest texts, "0xFFFFFFFF" and "4294967295", with their terminating
    // zero.
    char number[16];
    std::snprintf(number, sizeof number, hex ? "0x%X" : "%u", value);
    std::string name;
    fields.GetValueName(kind, value, name);
    return name.empty() ? number : std::string(number) + " - " + name;
}

class InternalColumns : public AdapterTest
{
protected:
    VSgbUserInfos columns { nullptr };
};

TEST_F(InternalColumns, PlainDatabaseListsTheMessagesOfASignal)
{
    // Speed lies in Engine_1 alone, so a cell that listed the messages of the whole database would
    // show up by naming Engine_2 as well.
    Open("BO_ 100 Engine_1: 8 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"\" Dash\n"
         "BO_ 200 Engine_2: 8 Engine\n SG_ Load : 0|8@1+ (1,0) [0|255] \"\" Dash\n");
    std::unique_ptr<VInternalPlugIn> provider = CreateInternalPlugInFor(db(), columns);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(dynamic_cast<VInternalPlugInARINC825*>(provider.get()), nullptr);
    // The plain provider files its column under type 10 and leaves type 8 empty; the ARINC 825
    // kinds fill both.
    EXPECT_TRUE(columns.GetColumnManager(10)->HasPlugInColumn("Message(s)"));
    EXPECT_TRUE(columns.GetColumnManager(8)->GetPlugInColumnNames().empty());

    VSignalAd* speed = db().FindSignal("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(provider->SignalCell(*speed, "Message(s)"), "Engine_1");
    // A signal column the provider does not know gives an empty text, whereas an unknown message
    // column gives "<n.a.>".
    EXPECT_EQ(provider->SignalCell(*speed, "Message"), "");
    VMessageAd* message = db().FindMessage("Engine_1");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(provider->MessageCell(*message, "LCC"), "<n.a.>");
}

TEST_F(InternalColumns, OtherCellsAreNotAvailable)
{
    Open("BO_ 100 Engine_1: 8 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"\" Dash\n");
    // Kind 3 is the plain provider and kind 1 an ARINC 825 one. Each round gets its own column
    // sets, so the columns of one provider do not mix with those of the next.
    for (int kind : { 3, 1 }) {
        SCOPED_TRACE(kind);
        VSgbUserInfos sets(nullptr);
        std::unique_ptr<VInternalPlugIn> provider = CreateInternalPlugIn(sets, kind);
        VMessageSignalAd* relation = db().FindMessageSignal("Engine_1", "Speed");
        VNodeAd* node = db().FindNode("Engine");
        ASSERT_NE(relation, nullptr);
        ASSERT_NE(node, nullptr);
        // "Message(s)" and "LCC" are columns of signals and messages, so here it is the kind of
        // cell that is refused and not merely an odd column name.
        EXPECT_EQ(provider->MessageSignalCell(*relation, "Message(s)"), "<n.a.>");
        EXPECT_EQ(provider->NodeCell(*node, "LCC"), "<n.a.>");
    }
}

TEST_F(InternalColumns, Arinc825MessageColumns)
{
    struct Case
    {
        const char* name;
        int kind;
        std::uint32_t id;
        int profile;
        int numberFormat;
        const char* lcc; ///< null: from the layout
        int fidKind;
    };
    // The LCC is bits 26 to 28 of the identifier: 0x08123456 gives 2, 0x0C123456 gives 3 and
    // 0x00123456 gives 0. The last two rows read one identifier under both profiles: profile 3
    // puts the source address into the second column, profile 2 the function code.
    const Case cases[] = {
        { "LCC 2 in hexadecimal", 1, 0x08123456u, 2, 2, nullptr, Arinc825Id::kFid },
        { "LCC 2 in decimal", 1, 0x08123456u, 2, 1, nullptr, Arinc825Id::kFid },
        { "LCC 0 shows no channel", 1, 0x00123456u, 2, 2, "<n.a.>", Arinc825Id::kFid },
        { "version 3, LCC 3: source address", 0, 0x0C123456u, 3, 2, nullptr, Arinc825Id::kSourceAddress },
        { "version 2, LCC 3: function code", 1, 0x0C123456u, 2, 2, nullptr, Arinc825Id::kFid },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads a database of its own, so the one of the case before has to be closed
        // first.
        document.database->Close();
        SetNumberFormat(c.numberFormat);
        // Bit 31 marks an extended identifier in the DBC format: 0x08123456 is written as
        // 0x88123456, in decimal.
        Open("BO_ " + std::to_string(0x80000000u | c.id) + " Frame: 8 Engine\n SG_ Value : 0|8@1+ (1,0) [0|255] \"\" Dash\n");
        VSgbUserInfos sets(nullptr);
        std::unique_ptr<VInternalPlugIn> provider = CreateInternalPlugIn(sets, c.kind);
        auto* arinc = dynamic_cast<VInternalPlugInARINC825*>(provider.get());
        ASSERT_NE(arinc, nullptr);
        EXPECT_EQ(arinc->Profile(), c.profile);
        for (int type : { 8, 35 }) {
            // Comparing the whole list also fixes the order of the columns and rules out further
            // ones. The header text is the key for MessageCell below, so both must agree to the
            // character.
            EXPECT_EQ(sets.GetColumnManager(type)->GetPlugInColumnNames(),
                (std::vector<std::string> { "LCC", "FID (Source/Client/PHSM)/SourceAddress)" }));
        }
        EXPECT_TRUE(sets.GetColumnManager(10)->HasPlugInColumn("Message(s)"));

        VMessageAd* message = db().FindMessage("Frame");
        ASSERT_NE(message, nullptr);
        const std::uint32_t id = static_cast<std::uint32_t>(message->GetCanId());
        const std::string lcc = c.lcc ? c.lcc : FieldText(id, c.profile, Arinc825Id::kLcc, c.numberFormat == 2);
        EXPECT_EQ(provider->MessageCell(*message, "LCC"), lcc);
        if (!c.lcc) {
            // The comparison above would also pass if both sides read "<n.a.>". This one asks for
            // a real number at the start: "0x" in hexadecimal, "2" for the decimal row.
            EXPECT_EQ(lcc.rfind(c.numberFormat == 2 ? "0x" : std::to_string((c.id >> 26) & 7), 0), 0u) << lcc;
        }
        EXPECT_EQ(provider->MessageCell(*message, "FID (Source/Client/PHSM)/SourceAddress)"),
            FieldText(id, c.profile, c.fidKind, c.numberFormat == 2));
        EXPECT_EQ(provider->MessageCell(*message, "Other"), "<n.a.>");
        VSignalAd* value = db().FindSignal("Value");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(provider->SignalCell(*value, "Message(s)"), "Frame");
    }
}

TEST_F(InternalColumns, FactoryKinds)
{
    // The database's protocol types choose the kind; both types give the ARINC 825 one.
    EXPECT_EQ(InternalPlugInKindOf(true, false), 1);
    // With both flags set the first one wins, which means kind 1 and so profile 2; kind 0 needs
    // the second flag alone.
    EXPECT_EQ(InternalPlugInKindOf(true, true), 1);
    EXPECT_EQ(InternalPlugInKindOf(false, true), 0);
    EXPECT_EQ(InternalPlugInKindOf(false, false), 3);

    // Kind and profile numbers run in opposite directions: kind 0 is profile 3, kind 1 is profile
    // 2.
    auto v3 = CreateInternalPlugIn(columns, 0);
    auto v2 = CreateInternalPlugIn(columns, 1);
    ASSERT_NE(dynamic_cast<VInternalPlugInARINC825*>(v3.get()), nullptr);
    EXPECT_EQ(dynamic_cast<VInternalPlugInARINC825*>(v3.get())->Profile(), 3);
    EXPECT_EQ(dynamic_cast<VInternalPlugInARINC825*>(v2.get())->Profile(), 2);
    EXPECT_NE(CreateInternalPlugIn(columns, 3), nullptr);
    // Kind 2 has no provider and gives null. None of the four flag combinations above leads to it.
    EXPECT_EQ(CreateInternalPlugIn(columns, 2), nullptr);
}

} // namespace
} // namespace editor::testing
