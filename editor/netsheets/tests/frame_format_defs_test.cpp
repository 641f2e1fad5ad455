// The message definitions a network needs when it turns into a CAN FD network, over DBC files with and
// without a frame format definition: what is created, what is kept, what each message gets, and the
// one undo step that takes it all back.
#include "editor/netsheets/frame_format_defs.h"

#include "editor/tests/refusing_database.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/data/keys.h"

namespace editor {
namespace {

// Bit 31 of a DBC message id marks an extended frame: 2147484160 is 2147483648 + 512, so Ext is an
// extended frame with id 512, while Std is a standard one with id 100. The two messages thus start
// with formats 0 and 1.
constexpr char kMessages[] = R"(BU_: N1
BO_ 100 Std: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BO_ 2147484160 Ext: 8 N1
 SG_ B : 0|8@1+ (1,0) [0|255] "" N1
)";

class FrameFormatDefsTest : public testing::ViewFixture
{
protected:
    // Null when the database has no such enum definition; the tests use that to tell "not created"
    // from "created". Type 8 is the one under which a definition written as BA_DEF_ BO_ is found.
    VAttrDefAd* frameFormat() { return db().FindAttrDefByNameAndType(8, "VFrameFormat", AttrValueType_Enum); }
    VAttrDefAd* appearance() { return db().FindAttrDefByNameAndType(8, "J1939PgAppearanceOnBus", AttrValueType_Enum); }
    VMessageAd& message(const std::string& name)
    {
        for (VMessageAd* m : db().GetMessageList())
            if (m->GetName() == name)
                return *m;
        // A wrong name is recorded as a failure, yet a reference must still be returned, so the
        // first message stands in. The list must not be empty.
        ADD_FAILURE() << name;
        return *db().GetMessageList().front();
    }
    /// The message's own stored value of the definition, -1 when it has none.
    double ownValue(const std::string& name, const VAttrDefAd& definition)
    {
        const VAttrValAd* value = db().FindAttributeValue(*message(name).GetDbID(), *definition.GetDbID(), NoKey(), NoKey());
        // Enum values are stored as indexes from 0 up, so -1 cannot be mistaken for a stored
        // value.
        return value ? value->GetNumberValue() : -1;
    }
    /// Runs the step in one registered list; its result.
    VValidationResultSet ensure(int oldProtocol, int newProtocol, bool j1939)
    {
        // The list is registered before the step runs, so that whatever the step does lands in one
        // entry of the manager and a single Undo() takes it back.
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        return EnsureCanFdDefinitions(*document, oldProtocol, newProtocol, j1939, *done);
    }
};

// The position in the list is the number a message stores, which is why the entries are checked by
// index: the CAN FD formats have to sit at 14 and 15, with the unused places filled.
TEST_F(FrameFormatDefsTest, WantedValuesHaveSixteenEntriesWithTheJ1939SlotOnlyForJ1939)
{
    const std::vector<std::string> can = WantedFrameFormatValues(false);
    const std::vector<std::string> j1939 = WantedFrameFormatValues(true);
    ASSERT_EQ(can.size(), 16u);
    EXPECT_EQ(can[0], "StandardCAN");
    EXPECT_EQ(can[1], "ExtendedCAN");
    EXPECT_EQ(can[3], "reserved");
    EXPECT_EQ(j1939[3], "J1939PG");
    for (int i = 4; i < 14; ++i)
        EXPECT_EQ(can[i], "reserved") << i;
    EXPECT_EQ(can[14], "StandardCAN_FD");
    EXPECT_EQ(can[15], "ExtendedCAN_FD");
}

TEST_F(FrameFormatDefsTest, BecomingCanFdCreatesTheDefinitionAndKeepsEveryMessagesFormatInOneUndoStep)
{
    OpenBody(kMessages, "canfd.dbc");
    ASSERT_EQ(frameFormat(), nullptr);
    const std::size_t definitions = db().GetAttrDefList().size();
    // Kept only to be compared by address later: a different newest step proves that the change
    // was recorded.
    const VSgbCommand* before = testing::NewestStep();
    // Results from 120 on are refusals that end the step, so a lower one lets the test go on;
    // whether the definition exists is asserted separately.
    ASSERT_LT(ensure(0, 10, false).Type(), 120);
    VAttrDefAd* made = frameFormat();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetEnumValueList(), WantedFrameFormatValues(false));
    EXPECT_EQ(made->GetDefaultValueText(false), "ExtendedCAN_FD");
    EXPECT_EQ(made->GetMinimum(), 0);
    EXPECT_EQ(made->GetMaximum(), 0);
    // The default is entry 15, so a message without a value of its own would read as extended CAN
    // FD. Std and Ext therefore need 0 and 1 written out.
    EXPECT_EQ(ownValue("Std", *made), 0); // StandardCAN, not the default
    EXPECT_EQ(ownValue("Ext", *made), 1); // ExtendedCAN
    EXPECT_EQ(appearance(), nullptr);
    EXPECT_NE(testing::NewestStep(), before);
    Undo();
    EXPECT_EQ(frameFormat(), nullptr);
    // The count as well as the name is compared, so that no other definition can be left behind by
    // the undo.
    EXPECT_EQ(db().GetAttrDefList().size(), definitions);
}

// A message that already has the new default's format (extended CAN FD) keeps it without a value of
// its own; the others get theirs.
TEST_F(FrameFormatDefsTest, AMessageOfTheDefaultFormatGetsNoValueOfItsOwn)
{
    OpenBody(kMessages, "default_format.dbc");
    // The format is set while no definition exists yet, so the step meets a message that already
    // matches the default it is about to create.
    ASSERT_EQ(message("Ext").SetIdFormat(15).Code(), 0);
    ASSERT_EQ(message("Ext").GetIdFormat(), 15);
    ASSERT_LT(ensure(0, 10, false).Type(), 120);
    VAttrDefAd* made = frameFormat();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetNumberValue(), 15);
    // No own value and still format 15: the message now takes its format from the default of the
    // definition.
    EXPECT_EQ(ownValue("Ext", *made), -1);
    EXPECT_EQ(message("Ext").GetIdFormat(), 15);
    EXPECT_EQ(ownValue("Std", *made), 0);
}

// Each message's own value names the entry of its format: a J1939 PG frame the J1939 entry, the
// standard and extended frames of a protocol that numbers them 11 and 12 the first two entries.
TEST_F(FrameFormatDefsTest, EachMessageGetsTheEntryOfItsFormat)
{
    // The stored value is an entry index and need not equal the message's format number: format 9
    // is stored as 3 and 12 as 1, whereas 14 stays 14. Std is left as the file has it and gets 0
    // in each row.
    const struct
    {
        const char* name;
        int protocolKind;
        int extFormat; ///< -1: as the file has it
        double std, ext; ///< own values, -1 for none
    } cases[] = {
        { "plain CAN", 0, -1, 0, 1 },
        { "a J1939 frame", 0, 9, 0, 3 },
        { "a CAN FD frame", 0, 14, 0, 14 },
        { "frames numbered 11 and 12", 11, -1, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is set outside the document, so each row sets its own before opening the file
        // whose messages are numbered by it.
        SetGlobalProtocolKind(c.protocolKind);
        OpenBody(kMessages, "formats.dbc");
        if (c.extFormat >= 0)
            ASSERT_EQ(message("Ext").SetIdFormat(c.extFormat).Code(), 0);
        ASSERT_LT(ensure(0, 10, false).Type(), 120);
        VAttrDefAd* made = frameFormat();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ownValue("Std", *made), c.std);
        EXPECT_EQ(ownValue("Ext", *made), c.ext);
    }
}

TEST_F(FrameFormatDefsTest, AJ1939NetworkGetsItsSlotAndTheAppearanceDefinitionButNoMessageValues)
{
    OpenBody(kMessages, "j1939fd.dbc");
    ASSERT_LT(ensure(0, 10, true).Type(), 120);
    VAttrDefAd* made = frameFormat();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetEnumValueList()[3], "J1939PG");
    EXPECT_EQ(made->GetDefaultValueText(false), "J1939PG");
    // Here the default is J1939PG, and neither message gets a value although both come from the
    // file as plain CAN frames. The 0 and 1 of the non-J1939 case must not appear.
    EXPECT_EQ(ownValue("Std", *made), -1);
    EXPECT_EQ(ownValue("Ext", *made), -1);
    // This second definition belongs to J1939 networks only; the plain CAN case above expects it
    // to be null.
    VAttrDefAd* onBus = appearance();
    ASSERT_NE(onBus, nullptr);
    EXPECT_EQ(onBus->GetEnumValueList(), (std::vector<std::string> { "Default", "CAN_Extended", "CANFD_Extended" }));
    EXPECT_EQ(onBus->GetDefaultValueText(false), "Default");
}

TEST_F(FrameFormatDefsTest, OnlyAChangeIntoCanFdCreatesAnything)
{
    // Protocol 10 is CAN FD. The rows cover leaving it, staying in it and a change that never
    // touches it; each must give result 0 and leave the definitions as they were.
    const struct
    {
        const char* name;
        int oldProtocol;
        int newProtocol;
    } cases[] = { { "CAN FD to CAN", 10, 0 }, { "CAN FD stays", 10, 10 }, { "CAN to LIN", 0, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(kMessages, "nothing.dbc");
        const std::size_t definitions = db().GetAttrDefList().size();
        EXPECT_EQ(ensure(c.oldProtocol, c.newProtocol, false).Type(), 0);
        EXPECT_EQ(db().GetAttrDefList().size(), definitions);
        EXPECT_EQ(frameFormat(), nullptr);
    }
}

// A message that refuses its new format, a definition that refuses its values or a definition the
// database does not make ends the step with the refusal from the first error code on; nothing after it
// is asked.
TEST_F(FrameFormatDefsTest, ARefusedChangeEndsTheStepWithTheRefusal)
{
    // One value is fewer than the sixteen wanted, so the step has to change this definition and
    // thereby runs into the refusal.
    const std::string existing = "BA_DEF_ BO_  \"VFrameFormat\" ENUM  \"StandardCAN\";\nBA_DEF_DEF_  \"VFrameFormat\" \"StandardCAN\";\n";
    // The type picks which kind of object refuses: 8 for messages, 11 for attribute definitions.
    // 120 is the lowest code that ends the step, and 282 shows that a higher one is handed on
    // unchanged.
    const struct
    {
        const char* name;
        std::string extra;
        int type;
        int code;
        bool create = false; // the creation refused, else the change
    } cases[] = {
        { "a message, code 120", "", 8, 120 },
        { "a message, code 282", "", 8, 282 },
        { "the existing definition, code 120", existing, 11, 120 },
        { "the existing definition, code 282", existing, 11, 282 },
        { "the new definition's values, code 120", "", 11, 120 },
        { "the new definition itself, code 120", "", 11, 120, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<testing::RefusingDatabase>();
        // The document takes ownership of the database, so this reference is the way to steer it
        // afterwards. It is valid until the next row replaces the document.
        testing::RefusingDatabase& refusing = *owned;
        document = std::make_unique<VSgbDatabaseDocument>(std::move(owned));
        ASSERT_TRUE(document->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + kMessages + c.extra, "refusing.dbc")));
        // Set only after the file is open, so that loading it is not refused and the first refusal
        // comes from the step itself.
        refusing.refuseType = c.type;
        refusing.refuseWith = c.code;
        refusing.refuseAssign = !c.create;
        refusing.refuseCreate = c.create;
        EXPECT_EQ(ensure(0, 10, false).Type(), c.code);
        // Exactly one refused request shows that the step stopped there; going on to a further
        // message or definition would raise the count.
        EXPECT_EQ(refusing.refused, 1);
        // Taken back before the next row replaces the document or the fixture tears it down.
        refusing.refuseWith = 0;
    }
}

TEST_F(FrameFormatDefsTest, AnExistingDefinitionIsExtendedKeptOrRefused)
{
    // The text in first serves twice in the file, as the expected first entry and as the default.
    // A list that grows also moves its default to ExtendedCAN_FD; a full list and a refused one
    // keep theirs.
    const struct
    {
        const char* name;
        const char* values;
        int code;
        std::size_t count;
        const char* first;
        const char* defaultAfter;
    } cases[] = {
        { "one value grows to sixteen", R"("StandardCAN")", 0, 16, "StandardCAN", "ExtendedCAN_FD" },
        { "two values grow to sixteen", R"("StandardCAN","ExtendedCAN")", 0, 16, "StandardCAN", "ExtendedCAN_FD" },
        { "fifteen values grow to sixteen", R"("StandardCAN","ExtendedCAN","a","b","c","d","e","f","g","h","i","j","k","l","StandardCAN_FD")",
            0, 16, "StandardCAN", "ExtendedCAN_FD" },
        { "sixteen values stay", R"("StandardCAN","ExtendedCAN","a","b","c","d","e","f","g","h","i","j","k","l","StandardCAN_FD","ExtendedCAN_FD")",
            0, 16, "StandardCAN", "StandardCAN" },
        { "a different first value is refused", R"("Std","ExtendedCAN")", 53, 2, "Std", "Std" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(std::string(kMessages) + "BA_DEF_ BO_  \"VFrameFormat\" ENUM  " + c.values
                + ";\nBA_DEF_DEF_  \"VFrameFormat\" \"" + c.first + "\";\n",
            "existing.dbc");
        VAttrDefAd* existing = frameFormat();
        ASSERT_NE(existing, nullptr);
        // A copy taken before the step, because the step may change the list of this very
        // definition.
        const std::vector<std::string> own = existing->GetEnumValueList();
        const VValidationResultSet result = ensure(0, 10, false);
        EXPECT_EQ(result.Type(), c.code);
        if (c.code == 53) {
            // The result carries the name of the definition, so that a message can tell the user
            // which one does not fit.
            EXPECT_EQ(result.ValidationResult().Params(), std::vector<std::string> { "VFrameFormat" });
        }
        VAttrDefAd* after = frameFormat();
        ASSERT_NE(after, nullptr);
        ASSERT_EQ(after->GetEnumValueList().size(), c.count);
        EXPECT_EQ(after->GetDefaultValueText(false), c.defaultAfter);
        // Old entries must keep their index, since messages store the index and not the text. With
        // fifteen values, a to l stay at 2 to 13 although a new list would have other texts there,
        // and only entry 15 is added.
        for (std::size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(after->GetEnumValueList()[i], own[i]) << i;
        if (c.count == 16 && own.size() < 16) {
            EXPECT_EQ(after->GetEnumValueList()[15], "ExtendedCAN_FD");
        }
    }
}

} // namespace
} // namespace editor
