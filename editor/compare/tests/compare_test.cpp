// Comparison records over pairs of DBC files that differ in known places: statuses, pairing, the
// kinds' lines, drill-down and the take-over of values as undoable steps.
#include "editor/compare/diff_kinds.h"

#include "editor/adapters/signal_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/tests/test_provider.h"
#include "editor/data/database.h"
#include "editor/settings/editor_settings.h"
#include "editor/viewdata/view_data_root.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::CompareFixture;

// Two nodes cross over: N1 sends M1, whose S1 goes to N2, and N2 sends M2, whose S2 goes to N1. A
// test can therefore change one sender or receiver in a reference copy and predict which node
// lines react.
constexpr char kMessages[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
)";
// Kept apart from the messages because DBC order puts BO_ sections before BA_DEF_ sections, so
// kWithM3 has to insert its extra message between the two parts.
constexpr char kDefinitions[] = R"(BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
)";
const std::string kBase = std::string(kMessages) + kDefinitions;
// M3 has no signals, so a reference built from this text gains a message line but no signal line.
const std::string kWithM3 = std::string(kMessages) + "BO_ 300 M3: 8 N1\n" + kDefinitions;

// Adds nothing to the fixture; it only gives these tests a suite name of their own. The documents,
// the records `whole` and `messages`, and the compare context are inherited.
class CompareTest : public CompareFixture
{
};

TEST_F(CompareTest, TwoEqualDatabasesGiveOnlyEqualLines)
{
    Open(kBase, kBase);
    whole = CompareWhole();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetDataCount(), 2u);
    // Side 0 is the edited database and side 1 the reference. The same order holds for mExists,
    // for the first argument of GetLineValueText, and for CopyAttrValue, where (1, 0, ...) copies
    // from the reference into the database's side.
    EXPECT_EQ(whole->GetDataTitle(0), "Database: Database 1");
    EXPECT_EQ(whole->GetDataTitle(1), "Reference: Database 2");
    // Without this check an empty record would pass, since the loop below would have nothing to
    // test.
    ASSERT_GT(whole->GetLineCount(), 0u);
    for (std::size_t line = 0; line < whole->GetLineCount(); ++line) {
        SCOPED_TRACE(whole->GetLineName(line));
        const VDiffCompareStatus& status = whole->GetLineCompareStatus(line);
        EXPECT_EQ(status.StatusText(), "");
        // The picture number tells the states apart: 12 for an equal line here, and in later tests
        // 13 for a pair that is not unique, 14 for a difference and 16 for a missing partner.
        EXPECT_EQ(status.ImageNumber(), 12);
        // The index is the picture number shifted left by 12 bits: 12 * 4096 = 49152 = 0xC000.
        EXPECT_EQ(status.ImageIdx(), 0xC000);
        EXPECT_EQ(status.TextColor(), 0u);
    }
    auto signal = Drill(*Drill(*whole, "Signals"), "S2");
    for (std::size_t line = 0; line < signal->GetLineCount(); ++line) {
        SCOPED_TRACE(signal->GetLineName(line));
        EXPECT_TRUE(signal->GetLineCompareStatus(line).IsEqualLine());
    }
    EXPECT_EQ(signal->GetLineValueText(0, LineOf(*signal, "Factor")), "0.5");
}

TEST_F(CompareTest, ADatabaseWithoutEnvironmentVariablesHasNineLists)
{
    Open(kBase, kBase);
    whole = CompareWhole();
    EXPECT_EQ(whole->GetLineCount(), 9u);
    for (std::size_t line = 0; line < whole->GetLineCount(); ++line) {
        EXPECT_EQ(whole->GetLineGroup(line), "List");
        // The count of nine alone would not tell which list is left out. The tenth one appears in
        // the environment variable test further down, whose files declare a variable.
        EXPECT_NE(whole->GetLineObjectType(line), DiffKindEnvVars);
    }
}

TEST_F(CompareTest, StatusesOfFixedLines)
{
    // Case-only name difference, a double of no tolerance, an equal unit.
    Open(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (0.3,0) [0|255] "km" N2
)",
        R"(BU_: N1 N2
BO_ 100 m1: 8 N1
 SG_ S1 : 0|8@1+ (0.30000000000000004,0) [0|255] "km" N2
)");
    whole = CompareWhole();
    auto byName = Drill(*whole, "Messages");
    // Messages pair by name: M1 and m1 are two one-sided pairs.
    const VDiffCompareStatus& own = byName->GetLineCompareStatus(LineOf(*byName, "M1"));
    const VDiffCompareStatus& other = byName->GetLineCompareStatus(LineOf(*byName, "m1"));
    EXPECT_TRUE(own.mMissing);
    EXPECT_EQ(own.StatusText(), "Missing");
    EXPECT_EQ(own.ImageNumber(), 16);
    // mExists is indexed by side, so M1 is present at index 0 only and m1 at index 1 only. The
    // letter case of a name is thus part of the pairing key.
    EXPECT_TRUE(own.mExists[0]);
    EXPECT_FALSE(own.mExists[1]);
    EXPECT_FALSE(other.mExists[0]);
    EXPECT_TRUE(other.mExists[1]);
    // The list rolls the missing line up as "Difference Missing".
    const VDiffCompareStatus listStatus = byName->GetCompareStatus();
    // A one-sided line reads "Missing" by itself, while a record that contains such a line reads
    // "Difference Missing". The two texts let a reader tell the line concerned from the levels
    // above it.
    EXPECT_EQ(listStatus.StatusText(), "Difference Missing");
    // The parts are packed with the low byte first: 140 + 60 * 256 = 15500, against 0 for an equal
    // line.
    EXPECT_EQ(listStatus.TextColor(), 140u | (60u << 8));

    auto signal = Drill(*Drill(*whole, "Signals"), "S1");
    // 0.3 and 0.30000000000000004 are neighbouring doubles, about 5.6e-17 apart, so even the
    // smallest tolerance in the comparison would turn this line into an equal one.
    const VDiffCompareStatus& factor = signal->GetLineCompareStatus(LineOf(*signal, "Factor"));
    EXPECT_EQ(factor.StatusText(), "Difference");
    EXPECT_EQ(factor.ImageNumber(), 14);
    EXPECT_TRUE(signal->GetLineCompareStatus(LineOf(*signal, "Unit")).IsEqualLine());
}

TEST_F(CompareTest, ALetterCaseDifferenceInAValueIsADifference)
{
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N1
)",
        R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "KM" N1
)");
    whole = CompareWhole();
    auto signal = Drill(*Drill(*whole, "Signals"), "S1");
    // Unlike an object's name, the unit is not a pairing key. The line exists once for both sides,
    // so "km" against "KM" shows as a difference and not as two missing lines.
    EXPECT_EQ(signal->GetLineCompareStatus(LineOf(*signal, "Unit")).StatusText(), "Difference");
}

TEST_F(CompareTest, MessagesByIdentifierPairAcrossNamesAndSortNumerically)
{
    // The value 2 pairs messages by identifier. Ten and Zehn both carry 10 and so become one pair;
    // paired by name they would be two one-sided lines.
    app.Settings().compareMessages = 2;
    Open(R"(BU_: N1
BO_ 10 Ten: 8 N1
BO_ 9 Nine: 8 N1
)",
        R"(BU_: N1
BO_ 10 Zehn: 8 N1
BO_ 9 Nine: 8 N1
)");
    whole = CompareWhole();
    messages = Drill(*whole, "Messages");
    ASSERT_EQ(messages->GetLineCount(), 2u);
    // The identifier is padded on the left to a fixed width, which makes text order agree with
    // numeric order. Unpadded, "10" would sort before "9". The file declares 10 first, so the
    // expected order is not simply the file's order either.
    EXPECT_EQ(messages->GetLineName(0), "          9");
    EXPECT_EQ(messages->GetLineName(1), "         10");
    const VDiffCompareStatus& ten = messages->GetLineCompareStatus(1);
    EXPECT_TRUE(ten.mExists[0] && ten.mExists[1]);
    EXPECT_TRUE(ten.mDifferent); // the names differ
    // Drilling goes by the line's name, so the padding has to be given exactly as the list shows
    // it.
    auto record = Drill(*messages, "         10");
    EXPECT_EQ(record->GetLineValueText(0, LineOf(*record, "Name")), "Ten");
    EXPECT_EQ(record->GetLineValueText(1, LineOf(*record, "Name")), "Zehn");
}

TEST_F(CompareTest, TwoObjectsOfOneNameOnOneSideGiveTwoPairsNotUnique)
{
    const char* twice = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 200 M2: 8 N1
 SG_ S1 : 8|8@1+ (2,0) [0|255] "" N1
)";
    // The reference's single S1 has factor 1 like the first S1 of the database, so the pair has
    // equal values and the factor 2 of the second S1 does not enter it.
    Open(twice, R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
)");
    whole = CompareWhole();
    auto signals = Drill(*whole, "Signals");
    // The first S1 of the database pairs with the reference's; the second stands alone.
    ASSERT_EQ(signals->GetLineCount(), 2u);
    EXPECT_EQ(signals->GetLineName(0), "S1");
    EXPECT_EQ(signals->GetLineName(1), "S1");
    const VDiffCompareStatus& paired = signals->GetLineCompareStatus(0);
    EXPECT_TRUE(paired.mExists[0] && paired.mExists[1]);
    // The values match, yet the name occurs twice on side 0, so the pair is ambiguous. Only the
    // flag and picture 13 say so; the status text stays empty as for an equal line.
    EXPECT_FALSE(paired.mUnique);
    EXPECT_EQ(paired.ImageNumber(), 13);
    EXPECT_EQ(paired.StatusText(), "");
    const VDiffCompareStatus& alone = signals->GetLineCompareStatus(1);
    EXPECT_TRUE(alone.mExists[0]);
    EXPECT_FALSE(alone.mExists[1]);
    EXPECT_EQ(alone.StatusText(), "Missing");
}

// Ends after the default values so that a test can append BA_ lines, which DBC order puts after
// the definitions and their defaults.
constexpr char kAttrBase[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Common" INT 0 100;
BA_DEF_ BO_ "Typed" INT 0 100;
BA_DEF_DEF_ "Common" 5;
BA_DEF_DEF_ "Typed" 1;
)";

TEST_F(CompareTest, UserAttributesPairByExactNameAndSideZeroOnlyIsNotMissing)
{
    // Neither file sets a value on M1, so its attributes show the defaults of the definitions.
    // "Common" therefore compares 5 with 7 although no BA_ line is present.
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Common" INT 0 100;
BA_DEF_ BO_ "Typed" INT 0 100;
BA_DEF_ BO_ "OwnOnly" INT 0 9;
BA_DEF_DEF_ "Common" 5;
BA_DEF_DEF_ "Typed" 1;
BA_DEF_DEF_ "OwnOnly" 1;
)",
        R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Common" INT 0 100;
BA_DEF_ BO_ "Typed" STRING;
BA_DEF_ BO_ "RefOnly" INT 0 9;
BA_DEF_DEF_ "Common" 7;
BA_DEF_DEF_ "Typed" "x";
BA_DEF_DEF_ "RefOnly" 1;
)");
    auto message = MessageRecord("M1");
    ASSERT_NE(message, nullptr);
    struct Row
    {
        const char* name;
        const char* text;
        bool exists0;
        bool exists1;
        bool compared;
        bool editable;
    };
    // Only "Common" can be taken over, as it exists on both sides with one type. An attribute
    // known to the database alone gets no text, while one known to the reference alone is
    // "Missing". INT against STRING is not compared at all, which is a state of its own and not a
    // difference.
    const Row rows[] = {
        { "Common", "Difference", true, true, true, true },
        { "OwnOnly", "", true, false, true, false },
        { "RefOnly", "Missing", false, true, true, false },
        { "Typed", "No Comparison", true, true, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The group is given with the name because the name of a user-defined attribute is free
        // and could equal that of a fixed line.
        const std::size_t line = LineOf(*message, row.name, "User-defined Attribute");
        const VDiffCompareStatus& status = message->GetLineCompareStatus(line);
        EXPECT_EQ(status.StatusText(), row.text);
        EXPECT_EQ(status.mExists[0], row.exists0);
        EXPECT_EQ(status.mExists[1], row.exists1);
        EXPECT_EQ(status.mCompared, row.compared);
        EXPECT_EQ(message->IsLineEditAllowed(line), row.editable);
        EXPECT_EQ(message->GetLineKind(line), 1);
    }
    EXPECT_EQ(message->GetLineValueText(0, LineOf(*message, "RefOnly")), "-");
    EXPECT_EQ(message->GetLineValueText(1, LineOf(*message, "Common")), "7");
}

TEST_F(CompareTest, TakingOverByteOrderRewritesTheSignalInOneUndoStep)
{
    // Start bit 7 in Motorola order and start bit 0 in Intel order cover the same eight bits of
    // the first byte. Every other compared column differs too, so a take-over that wrote more than
    // the byte order would show up in the factor or unit.
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 7|8@0+ (2,1) [0|100] "km" N1
)",
        R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "mi" N1
)");
    whole = CompareWhole();
    auto signal = Drill(*Drill(*whole, "Signals"), "S1");
    const std::size_t line = LineOf(*signal, "Byte Order");
    ASSERT_TRUE(signal->IsLineEditAllowed(line));
    // The size is remembered and not assumed to be zero, so the check below measures just what
    // this take-over adds.
    const std::size_t held = TheCommandManager().Size();
    // The list is made with new and not deleted by the test. Once registered it counts as one
    // entry of the command manager, and that entry is what a single undo takes back.
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    // Taking over has two steps. CopyAttrValue changes the value held by the record's side 0, and
    // UpdateAttrValueFixedTraced then writes that side to the database. Result types below 120
    // count as success and those from 120 up as refusal.
    EXPECT_LT(signal->CopyAttrValue(1, 0, line, done).Type(), 120);
    EXPECT_LT(signal->UpdateAttrValueFixedTraced(0, done).Type(), 120);
    EXPECT_EQ(TheCommandManager().Size(), held + 1);
    EXPECT_EQ(done->Size(), 1u);
    VSignalAd* live = database->GetDatabase().FindSignal("S1");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetByteOrder(), reference->GetDatabase().FindSignal("S1")->GetByteOrder());
    // The columns not taken over keep their values.
    EXPECT_EQ(live->GetFactor(), 2);
    EXPECT_EQ(live->GetUnit(), "km");
    // The record holds copies of the values. UpdateData reads them from the documents again and
    // Compare then works out the statuses, so the order matters: comparing first would judge the
    // old copies.
    signal->UpdateData();
    signal->Compare(context);
    EXPECT_TRUE(signal->GetLineCompareStatus(line).IsEqualLine());
    EXPECT_LT(database->OnEditUndo().Type(), 120);
    // The signal is looked up by name again, so the check does not rely on the earlier object
    // surviving the undo.
    EXPECT_NE(database->GetDatabase().FindSignal("S1")->GetByteOrder(),
        reference->GetDatabase().FindSignal("S1")->GetByteOrder());
}

// Taking over a network's baud rate writes that rate and keeps the network's protocol.
TEST_F(CompareTest, TakingOverTheBaudRateWritesTheNetwork)
{
    // A VAN network runs at 125000 bit/s, a CAN network at 500000.
    const std::string head = "BU_: N1\nBO_ 100 M1: 8 N1\nBA_DEF_ \"BusType\" STRING;\nBA_DEF_DEF_ \"BusType\" \"\";\n";
    // The two files differ only in the value of "BusType" on the network itself; neither states a
    // baud rate. The rates asserted below follow from that value.
    Open(head + "BA_ \"BusType\" \"CAN\";\n", head + "BA_ \"BusType\" \"VAN\";\n");
    whole = CompareWhole();
    auto networks = Drill(*whole, "Networks");
    ASSERT_NE(networks, nullptr);
    ASSERT_EQ(networks->GetLineCount(), 1u);
    // The network's name is not in the text. It follows the file name when "DBName" is absent, so
    // it is read from the list's only line.
    auto network = Drill(*networks, networks->GetLineName(0));
    ASSERT_NE(network, nullptr);
    const std::size_t line = LineOf(*network, "Baud Rate");
    ASSERT_EQ(network->GetLineValueText(0, line), "500000");
    ASSERT_EQ(network->GetLineValueText(1, line), "125000");
    VNetworkAd& live = **database->GetDatabase().GetNetworkList().begin();
    // Copied as a number before the take-over, because the network may be changed in place or
    // replaced. For the same reason the network is fetched again afterwards.
    const int protocol = live.GetProtocolType();
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    EXPECT_LT(network->CopyAttrValue(1, 0, line, done).Type(), 120);
    EXPECT_LT(network->UpdateAttrValueFixedTraced(0, done).Type(), 120);
    VNetworkAd& taken = **database->GetDatabase().GetNetworkList().begin();
    EXPECT_EQ(taken.GetBaudrate(), 125000);
    EXPECT_EQ(taken.GetProtocolType(), protocol);
}

TEST_F(CompareTest, TakingOverAUserAttributeWritesTheDatabase)
{
    // Here both messages carry explicit values, 3 and 42, which override the common default 5.
    Open(std::string(kAttrBase) + "BA_ \"Common\" BO_ 100 3;\n", std::string(kAttrBase) + "BA_ \"Common\" BO_ 100 42;\n");
    auto message = MessageRecord("M1");
    const std::size_t line = LineOf(*message, "Common", "User-defined Attribute");
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    EXPECT_LT(message->CopyAttrValue(1, 0, line, done).Type(), 120);
    EXPECT_LT(message->UpdateAttrValueFixedTraced(0, done).Type(), 120);
    message->UpdateData();
    message->Compare(context);
    // The line is searched for again, as an index found before UpdateData need not fit the
    // refreshed record.
    EXPECT_TRUE(message->GetLineCompareStatus(LineOf(*message, "Common", "User-defined Attribute")).IsEqualLine());
    EXPECT_EQ(message->GetLineValueText(0, LineOf(*message, "Common", "User-defined Attribute")), "42");
    EXPECT_LT(database->OnEditUndo().Type(), 120);
    // The undo acts on the document and not on this record, which has to read the database again
    // before it shows the old 3.
    message->UpdateData();
    message->Compare(context);
    EXPECT_EQ(message->GetLineValueText(0, LineOf(*message, "Common", "User-defined Attribute")), "3");
}

TEST_F(CompareTest, ARefusedMessageColumnLeavesTheDatabaseUntouched)
{
    Open(kBase, R"(BU_: N1 N2
BO_ 100 M1: 8 N2
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
)");
    auto message = MessageRecord("M1");
    // Take the transmitter over, then make the copy's identifier invalid: nothing may be written.
    const std::size_t transmitter = LineOf(*message, "Transmitter");
    EXPECT_EQ(message->GetLineValueText(1, transmitter), "N2");
    // The new transmitter N2 is valid by itself. It is copied first so that the test can show that
    // one bad column keeps the good ones from being written too.
    message->CopyAttrValue(1, 0, transmitter, nullptr);
    // Column 1 of side 0 is overwritten directly, past CopyAttrValue, since no valid reference
    // file would supply such an identifier. Text and number are set together because the attribute
    // holds both.
    const_cast<VSgbDiffDataAttrRoot&>(message->GetAttr(0, 1)).Assign(VSgbDiffDataAttr<long>("-5", -5));
    const std::size_t held = TheCommandManager().Size();
    EXPECT_GE(message->UpdateAttrValueFixedTraced(0, nullptr).Type(), 120);
    // No command may be left behind: an entry for a refused take-over would give the user an undo
    // step that undoes nothing.
    EXPECT_EQ(TheCommandManager().Size(), held);
    EXPECT_EQ(database->GetDatabase().FindMessage("M1")->GetTransmitterAd(database->GetDatabase())->GetName(), "N1");
}

TEST_F(CompareTest, AnObjectOnlyInTheReferenceDrillsIntoAOneSidedRecord)
{
    Open(kBase, kWithM3);
    whole = CompareWhole();
    messages = Drill(*whole, "Messages");
    const std::size_t line = LineOf(*messages, "M3");
    // In a list of objects the value columns only show presence: "+" where the side has the object
    // and "-" where it has not.
    EXPECT_EQ(messages->GetLineValueText(0, line), "-");
    EXPECT_EQ(messages->GetLineValueText(1, line), "+");
    EXPECT_TRUE(messages->CanCreateLineDiffData(line));
    auto m3 = Drill(*messages, "M3");
    // A one-sided record has a single data column, and here it belongs to the reference. Code that
    // takes index 0 for the database and index 1 for the reference must check the count first.
    EXPECT_EQ(m3->GetDataCount(), 1u);
    EXPECT_EQ(m3->GetViewCount(), 1u);
    EXPECT_EQ(&m3->GetDocument(), reference.get());
    EXPECT_EQ(whole->GetLineCompareStatus(LineOf(*whole, "Messages")).StatusText(), "Difference Missing");
}

TEST_F(CompareTest, ValueDescriptionsPairByValue)
{
    // Value 0 is equal, 1 differs in its text, 2 exists only in the database and 3 only in the
    // reference. 2 and 3 both stand third in their tables, so pairing by position would wrongly
    // join "error" with "spare".
    Open(R"(BU_: N1
VAL_TABLE_ VT 0 "off" 1 "on" 2 "error" ;
)",
        R"(BU_: N1
VAL_TABLE_ VT 0 "off" 1 "ON" 3 "spare" ;
)");
    whole = CompareWhole();
    auto table = Drill(*Drill(*whole, "Value Tables"), "VT");
    struct Row
    {
        const char* value;
        const char* status;
    };
    for (const Row& row : { Row { "0", "" }, Row { "1", "Difference" }, Row { "2", "Missing" }, Row { "3", "Missing" } }) {
        SCOPED_TRACE(row.value);
        const std::size_t line = LineOf(*table, row.value, "Value Description");
        EXPECT_EQ(table->GetLineCompareStatus(line).StatusText(), row.status);
    }
    auto description = Drill(*table, "1");
    // The value itself has no line, because it is the key of the pair and cannot differ within
    // one.
    ASSERT_EQ(description->GetLineCount(), 1u);
    EXPECT_EQ(description->GetLineName(0), "Description");
    EXPECT_EQ(description->GetLineValueText(1, 0), "ON");
}

// Each line of a record shows the picture of its group: 34 for a fixed attribute, 36 for a
// user-defined one.
TEST_F(CompareTest, AttributeLinesShowThePictureOfTheirGroup)
{
    const char* const file = "BU_: N1\nBO_ 100 M1: 8 N1\nBA_DEF_ BO_ \"Def\" INT 0 10;\nBA_DEF_DEF_ \"Def\" 1;\n";
    Open(file, file);
    auto message = MessageRecord("M1");
    // Collects every picture seen in a group, so one stray line makes the set differ. A group
    // without lines yields an empty set and fails the comparison as well.
    std::map<std::string, std::set<int>> pictures;
    for (std::size_t line = 0; line < message->GetLineCount(); ++line)
        pictures[message->GetLineGroup(line)].insert(message->GetLineImageIndex(line));
    EXPECT_EQ(pictures["Attribute"], std::set<int> { 34 });
    EXPECT_EQ(pictures["User-defined Attribute"], std::set<int> { 36 });
}

TEST_F(CompareTest, AttributeDefinitionsOfDifferentTypesShowDashesAndAreNotOffered)
{
    Open("BU_: N1\nBA_DEF_ BO_ \"Def\" INT 0 10;\nBA_DEF_DEF_ \"Def\" 1;\n",
        "BU_: N1\nBA_DEF_ BO_ \"Def\" STRING;\nBA_DEF_DEF_ \"Def\" \"a\";\n");
    whole = CompareWhole();
    auto def = Drill(*Drill(*whole, "Attribute Definitions"), "Def");
    const std::size_t minimum = LineOf(*def, "Minimum");
    // A STRING definition has no minimum, so its side shows a dash. The line still counts as
    // different, but there is no value that could be taken over, and thus it is not offered.
    EXPECT_EQ(def->GetLineValueText(1, minimum), "-");
    EXPECT_TRUE(def->GetLineCompareStatus(minimum).mDifferent);
    EXPECT_FALSE(def->IsLineEditAllowed(minimum));
    EXPECT_FALSE(def->IsLineEditAllowed(LineOf(*def, "Maximum")));
    // Neither INT nor STRING has enum values, and two absent values count as equal.
    EXPECT_TRUE(def->GetLineCompareStatus(LineOf(*def, "Enum Values")).IsEqualLine());
    EXPECT_FALSE(def->IsLineEditAllowed(LineOf(*def, "Value Type")));
}

TEST_F(CompareTest, CopyingAMissingMessageFromTheReferenceIsOneUndoStep)
{
    Open(kBase, kWithM3);
    whole = CompareWhole();
    messages = Drill(*whole, "Messages");
    const std::size_t line = LineOf(*messages, "M3");
    // Copying a whole object works on a line of the list, unlike the take-over of a value, which
    // works on a line of the object's own record.
    ASSERT_TRUE(messages->CanCopyLineObject(line));
    const std::size_t held = TheCommandManager().Size();
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    VSgbTakeOverState state;
    EXPECT_LT(messages->CopyLineObject(line, done, state).Type(), 120);
    ASSERT_NE(database->GetDatabase().FindMessage("M3"), nullptr);
    EXPECT_EQ(TheCommandManager().Size(), held + 1);
    EXPECT_LT(database->OnEditUndo().Type(), 120);
    EXPECT_EQ(database->GetDatabase().FindMessage("M3"), nullptr);
}

TEST_F(CompareTest, CopyingIntoAReadOnlyDatabaseIsRefused)
{
    Open(kBase, kWithM3);
    // The writable document made by Open is replaced before CompareWhole runs, so that the records
    // are built over the read-only one. Its text is the same, which leaves M3 as the difference.
    database = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(database->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kBase, "readonly.dbc"), true));
    whole = CompareWhole();
    messages = Drill(*whole, "Messages");
    VSgbTakeOverState state;
    // 204 lies in the refusing range from 120 up. The exact code is checked so that a refusal for
    // some other reason does not pass.
    EXPECT_EQ(messages->CopyLineObject(LineOf(*messages, "M3"), nullptr, state).Type(), 204);
    EXPECT_EQ(database->GetDatabase().FindMessage("M3"), nullptr);
}

TEST_F(CompareTest, NodesDrillIntoTheirMessagesAndReceptions)
{
    // The only change is the receiver of S2, N2 in place of N1. Both senders stay the same, which
    // keeps the "Tx Message" line of N1 equal.
    Open(kBase, R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N2
)");
    whole = CompareWhole();
    auto node = Drill(*Drill(*whole, "Nodes"), "N1");
    EXPECT_EQ(node->GetLineName(0), "Address");
    EXPECT_FALSE(node->IsLineEditAllowed(0));
    EXPECT_TRUE(node->GetLineCompareStatus(LineOf(*node, "M1", "Tx Message")).IsEqualLine());
    // N1 no longer receives S2 of M2 in the reference.
    EXPECT_EQ(node->GetLineCompareStatus(LineOf(*node, "M2", "Rx Message")).StatusText(), "Missing");
    EXPECT_EQ(node->GetCompareStatus().StatusText(), "Difference Missing");
}

TEST_F(CompareTest, ARefusedMinimumOfADefinitionIsReported)
{
    Open("BU_: N1\nBA_DEF_ BO_ \"Def\" INT 0 10;\nBA_DEF_DEF_ \"Def\" 1;\n",
        "BU_: N1\nBA_DEF_ BO_ \"Def\" INT 50 100;\nBA_DEF_DEF_ \"Def\" 60;\n");
    whole = CompareWhole();
    auto def = Drill(*Drill(*whole, "Attribute Definitions"), "Def");
    const std::size_t minimum = LineOf(*def, "Minimum");
    ASSERT_TRUE(def->IsLineEditAllowed(minimum));
    // Only the minimum is copied. The reference's maximum of 100, with which 50 would be valid,
    // stays where it is.
    def->CopyAttrValue(1, 0, minimum, nullptr);
    const VValidationResultSet result = def->UpdateAttrValueFixedTraced(0, nullptr);
    // The minimum 50 lies above the database's maximum 10: refused, and said so.
    EXPECT_NE(result.Type(), 0);
    // The type of the whole set is only required to be non-zero, so the refusal itself is looked
    // for among the entries, by a code of 120 or more.
    bool refused = false;
    for (const VValidationResult& entry : result.GetEntries())
        refused = refused || entry.Code() >= 120;
    EXPECT_TRUE(refused);
    EXPECT_EQ(database->GetDatabase().FindAttrDef("Def")->GetMinimum(), 0);
}

TEST_F(CompareTest, AnEnvironmentVariableMinimumAboveTheMaximumStopsTheTakeOver)
{
    Open("BU_: N1\nEV_ Temp: 0 [0|10] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n",
        "BU_: N1\nEV_ Temp: 0 [50|100] \"\" 60 1 DUMMY_NODE_KORVID0 N1;\n");
    whole = CompareWhole();
    // The database has environment variables: ten lists.
    EXPECT_EQ(whole->GetLineCount(), 10u);
    auto var = Drill(*Drill(*whole, "Environment Variables"), "Temp");
    const std::size_t held = TheCommandManager().Size();
    // Both limits are copied, and 50 to 100 would be a valid range as a whole. The minimum is
    // still held against the live maximum of 10, so the take-over stops with 196 and the copied
    // maximum is not written either.
    var->CopyAttrValue(1, 0, LineOf(*var, "Minimum"), nullptr);
    var->CopyAttrValue(1, 0, LineOf(*var, "Maximum"), nullptr);
    EXPECT_EQ(var->UpdateAttrValueFixedTraced(0, nullptr).Type(), 196);
    EXPECT_EQ(TheCommandManager().Size(), held);
    EXPECT_EQ(database->GetDatabase().FindEnvVar("Temp")->GetMaximum(), 10);
}

TEST_F(CompareTest, AReceptionComparesTheTransmittersOfItsMessage)
{
    Open(kBase, R"(BU_: N1 N2
BO_ 100 M1: 8 N2
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
)");
    whole = CompareWhole();
    auto node = Drill(*Drill(*whole, "Nodes"), "N2");
    // A received signal is listed with its message, as "M1::S1", whereas the transmitted one
    // further down is found by its signal name alone.
    const std::size_t mapped = LineOf(*node, "M1::S1", "Mapped Rx Signal");
    EXPECT_EQ(node->GetLineObjectType(mapped), 7);
    auto reception = Drill(*node, "M1::S1", "Mapped Rx Signal");
    EXPECT_EQ(reception->GetObjectType(), 7);
    // M1 is sent by N1 in the database and by N2 in the reference.
    EXPECT_EQ(reception->GetLineCompareStatus(LineOf(*reception, "N1", "Tx-Node")).StatusText(), "Missing");
    // Transmitters pair by name, so a changed sender gives two one-sided lines, N1 in the database
    // and N2 in the reference, and not one line with a difference.
    EXPECT_EQ(reception->GetLineCompareStatus(LineOf(*reception, "N2", "Tx-Node")).StatusText(), "Missing");
    EXPECT_EQ(reception->GetLineObjectType(LineOf(*reception, "N1", "Tx-Node")), 42);
    // A node's transmitted mappings are seen from the node.
    auto sender = Drill(*Drill(*whole, "Nodes"), "N2");
    auto mapping = Drill(*sender, "S2", "Mapped Tx Signal");
    // The type depends on the direction as seen from the node: 1030 for a signal it sends, 7 for
    // one it receives.
    EXPECT_EQ(mapping->GetObjectType(), 1030);
    EXPECT_EQ(mapping->GetLineName(0), "Offset [Bit]");
}

TEST_F(CompareTest, SignalGroupsOfAMessageCompareTheirMembers)
{
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N1
SIG_GROUP_ 100 G1 1 : S1 S2;
)",
        R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N1
SIG_GROUP_ 100 G1 1 : S1;
)");
    auto message = MessageRecord("M1");
    const std::size_t line = LineOf(*message, "G1", "Signal Group");
    EXPECT_EQ(message->GetLineObjectType(line), 19);
    // The group exists on both sides, but its member S2 does not, so the missing member already
    // shows on the message's line before the group is opened.
    EXPECT_EQ(message->GetLineCompareStatus(line).StatusText(), "Difference Missing");
    auto group = Drill(*message, "G1", "Signal Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetObjectType(), 19);
    EXPECT_TRUE(group->GetLineCompareStatus(LineOf(*group, "S1", "Message Signal")).IsEqualLine());
    EXPECT_EQ(group->GetLineCompareStatus(LineOf(*group, "S2", "Message Signal")).StatusText(), "Missing");
}

// A group nested in a message's group is a line of its own kind, and opens as a signal group.
TEST_F(CompareTest, AGroupNestedInAMessagesGroupOpensAsASignalGroup)
{
    const char* body = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
SIG_GROUP_ 100 G1 1 : S1;
)";
    Open(body, body);
    // SIG_GROUP_ can list signals but no other groups, so the nesting cannot be written in the DBC
    // text. It is added to the opened database, which makes it one-sided.
    VSignalGroupAd* g1 = database->GetDatabase().FindSignalGroup("G1");
    ASSERT_NE(g1, nullptr);
    // This list lives on the stack and is not registered with the manager, because the test needs
    // the new link only and no undo step.
    VSgbDoneCommands list(TheCommandManager());
    VSignalGroupSignalGroupAd* link = nullptr;
    ASSERT_LT(database->CreateSignalGroupSignalGroupAd(*g1, 1, link, &list).Type(), 120);
    ASSERT_NE(link, nullptr);
    // The call names the new child group itself, so the name is read back here and used to find
    // the line.
    const std::string nested = link->GetChildGroupAd().GetName();
    ASSERT_FALSE(nested.empty());

    auto message = MessageRecord("M1");
    auto group = Drill(*message, "G1", "Signal Group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetObjectType(), 19);
    // Both lines of the table belong to G1. The nested group has the same group text as G1 has in
    // its message, "Signal Group", but type 17 where G1 has 19, so the text alone does not
    // identify the kind.
    const struct
    {
        std::string name, group;
        int type;
        const char* status;
    } lines[] = { { "S1", "Message Signal", 9, "" }, { nested, "Signal Group", 17, "Missing" } };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        const std::size_t line = LineOf(*group, l.name, l.group);
        EXPECT_EQ(group->GetLineObjectType(line), l.type);
        EXPECT_EQ(group->GetLineCompareStatus(line).StatusText(), l.status);
    }
    auto child = Drill(*group, nested, "Signal Group");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetObjectType(), 17);
    // The child exists in the database only, hence one column, whose title carries the child's
    // name and not that of G1.
    EXPECT_EQ(child->GetDataCount(), 1u);
    EXPECT_EQ(child->GetDataTitle(0), "Database: " + nested);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

class RealFileCompare : public testing::CompareFixture
{
};

// Two byte-identical copies of a real DBC file: under one name nothing differs; under two names
// only the networks do, as a file without a "DBName" value names its network after the file, and
// networks pair by name.
TEST_F(RealFileCompare, IdenticalCopiesDifferOnlyInTheNetworkTheirNamesGive)
{
    // The file is written out unchanged and without the test header, since it is a complete DBC
    // file already.
    const std::string text
        = qor::testing::readFile(std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc");
    struct Case
    {
        const char* reference;
        const char* networks; ///< status of the Networks line
    };
    // The copies go into separate folders, so that the first case can use one file name twice
    // without overwriting the first copy.
    const Case cases[] = { { "b/socialledge.dbc", "" }, { "b/other.dbc", "Difference Missing" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        database = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(database->OnOpenDocument(testing::WriteDbc(text, "a/socialledge.dbc")));
        reference = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(reference->OnOpenDocument(testing::WriteDbc(text, c.reference)));
        whole = CompareWhole();
        ASSERT_EQ(whole->GetLineCount(), 9u);
        for (std::size_t line = 0; line < whole->GetLineCount(); ++line) {
            SCOPED_TRACE(whole->GetLineName(line));
            EXPECT_EQ(whole->GetLineCompareStatus(line).StatusText(),
                whole->GetLineName(line) == "Networks" ? c.networks : "");
        }
        const auto networks = Drill(*whole, "Networks");
        ASSERT_NE(networks, nullptr);
        const std::string otherName = std::filesystem::path(c.reference).stem().string();
        // With one name the networks pair into a single line that shows "+" on both sides. With
        // two names each side has a line of its own, and the two lookups below find different
        // lines.
        EXPECT_EQ(networks->GetLineCount(), otherName == "socialledge" ? 1u : 2u);
        EXPECT_EQ(networks->GetLineValueText(0, LineOf(*networks, "socialledge")), "+");
        EXPECT_EQ(networks->GetLineValueText(1, LineOf(*networks, otherName)), "+");
        // The record is dropped and the context cleared before the next pass replaces the
        // documents they were used with.
        whole.reset();
        context.Clear();
    }
}

// This text is a printf format: "%s" takes the description of value 1, and any further percent
// sign would have to be doubled. The node test also replaces its first ten characters, so the
// first line must keep starting with "BU_: N1 N2".
constexpr char kUnusedDescription[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Lever : 0|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Lever 0 "park" 1 "%s" ;
)";

// An unused value description's record lists what the entry names (its receiving and transmitting
// nodes, its message signal and its value description), each paired and compared, so a changed
// description text shows on the entry's own line.
TEST_F(CompareTest, AnUnusedValueDescriptionComparesItsNodesSignalAndDescription)
{
    const auto open = [this](const std::string& folder, const char* text) {
        // snprintf cuts the text off at 511 characters without failing, so the buffer has to grow
        // along with the format.
        char body[512];
        std::snprintf(body, sizeof body, kUnusedDescription, text);
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, folder + "/bus.dbc");
        // The entry refers to objects by id, so the ids are taken from the written file before the
        // entry can be built. The entry comes in through the table content and not through the DBC
        // text.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.vtEntries = { LeverEntry(ids) };
        auto document = OpenDocumentOverDbc(path, content);
        EXPECT_EQ(document->GetDatabase().GetVTEntryList().size(), 1u);
        return document;
    };
    // The first pass compares "drive" with itself and the second with "Drive", so the same steps
    // prove both the equal and the changed state.
    for (const char* text : { "drive", "Drive" }) {
        SCOPED_TRACE(text);
        context.Clear();
        database = open(std::string("vtdb_") + text, "drive");
        reference = open(std::string("vtref_") + text, text);
        whole = CompareWhole();
        auto node = Drill(*Drill(*whole, "Nodes"), "N1");
        // The line count serves as the "not found" mark, as no valid index reaches it; the
        // assertion after the loop relies on this.
        std::size_t entryLine = node->GetLineCount();
        for (std::size_t line = 0; line < node->GetLineCount(); ++line)
            if (node->GetLineGroup(line) == "Unused value-description")
                entryLine = line;
        ASSERT_LT(entryLine, node->GetLineCount());
        const bool changed = std::string(text) != "drive";
        EXPECT_EQ(node->GetLineCompareStatus(entryLine).mDifferent, changed);
        // The entry is opened by its index, because the test searched for it by group and not by
        // name. The new record is then filled and compared explicitly before its lines are read.
        std::unique_ptr<VSgbDiffDataRoot> entry = node->CreateLineDiffData(entryLine);
        ASSERT_NE(entry, nullptr);
        entry->UpdateData();
        entry->Compare(context);
        std::vector<std::pair<std::string, std::string>> lines;
        for (std::size_t line = 0; line < entry->GetLineCount(); ++line)
            lines.emplace_back(entry->GetLineGroup(line), entry->GetLineName(line));
        const std::vector<std::pair<std::string, std::string>> expected = { { "Rx-Node", "N2" }, { "Tx-Node", "N1" },
            { "Message Signal", "Lever" }, { "Value Description", "1" } };
        ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines, expected);
        const std::size_t description = LineOf(*entry, "1", "Value Description");
        EXPECT_EQ(entry->GetLineCompareStatus(description).mDifferent, changed);
        // Descriptions pair by their value, here 1, so a changed text is a difference between two
        // existing partners and not a missing one.
        EXPECT_FALSE(entry->GetLineCompareStatus(description).mMissing);
        // Drilled further, the description's own record names the text that differs.
        auto nested = Drill(*entry, "1", "Value Description");
        EXPECT_EQ(nested->GetLineValueText(1, LineOf(*nested, "Description")), text);
        whole.reset();
    }
}

// An unused value description is listed under the node that receives it and the node that sends it,
// and under no other node.
TEST_F(CompareTest, AnUnusedValueDescriptionIsListedUnderItsTwoNodesOnly)
{
    const auto open = [this](const std::string& folder) {
        // The ten characters "BU_: N1 N2" give way to a list with a third node. N3 neither sends
        // nor receives Lever, which makes it the case that must stay empty.
        const std::string body = std::string(kUnusedDescription).replace(0, 10, "BU_: N1 N2 N3");
        char text[512];
        std::snprintf(text, sizeof text, body.c_str(), "drive");
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + text, folder + "/bus.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.vtEntries = { LeverEntry(ids) };
        return OpenDocumentOverDbc(path, content);
    };
    database = open("vtnodes_db");
    reference = open("vtnodes_ref");
    whole = CompareWhole();
    const auto nodes = Drill(*whole, "Nodes");
    for (const auto& [name, listed] : { std::pair { "N1", true }, std::pair { "N2", true }, std::pair { "N3", false } }) {
        SCOPED_TRACE(name);
        auto node = Drill(*nodes, name);
        ASSERT_NE(node, nullptr);
        // Lines are counted and not merely found, so an entry listed twice under one node would
        // fail as well.
        std::size_t entries = 0;
        for (std::size_t line = 0; line < node->GetLineCount(); ++line)
            entries += node->GetLineGroup(line) == "Unused value-description";
        EXPECT_EQ(entries, listed ? 1u : 0u);
    }
}

// Each fixed column of a signal taken over alone reaches the signal; the others keep their values.
TEST_F(CompareTest, EachSignalColumnTakenOverAloneReachesTheSignal)
{
    // All five columns tested below differ. Each also gives a valid range when taken over alone:
    // -10 to 100 with the new minimum, 0 to 200 with the new maximum.
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (2,1) [0|100] "km" N1
)",
        R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (3,5) [-10|200] "mi" N1
)");
    struct Case
    {
        const char* line;
        // Reads one column as text, so that numbers and the unit fit the same table and the same
        // comparison.
        std::function<std::string(const VSignalAd&)> value;
    };
    const auto number = [](double value) { return std::to_string(value); };
    const Case cases[] = {
        { "Factor", [&](const VSignalAd& s) { return number(s.GetFactor()); } },
        { "Offset", [&](const VSignalAd& s) { return number(s.GetOffset()); } },
        { "Minimum", [&](const VSignalAd& s) { return number(s.GetMinimum()); } },
        { "Maximum", [&](const VSignalAd& s) { return number(s.GetMaximum()); } },
        { "Unit", [](const VSignalAd& s) { return s.GetUnit(); } },
    };
    const VSignalAd& wanted = *reference->GetDatabase().FindSignal("S1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The records are built anew in each pass, since the previous one changed the database and
        // undid the change.
        whole = CompareWhole();
        auto signal = Drill(*Drill(*whole, "Signals"), "S1");
        const VSignalAd& live = *database->GetDatabase().FindSignal("S1");
        // The values are kept as strings taken before the take-over, because `live` may refer to
        // changed data afterwards.
        std::vector<std::string> before;
        for (const Case& other : cases)
            before.push_back(other.value(live));
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        EXPECT_LT(signal->CopyAttrValue(1, 0, LineOf(*signal, c.line), done).Type(), 120);
        EXPECT_LT(signal->UpdateAttrValueFixedTraced(0, done).Type(), 120);
        const VSignalAd& changed = *database->GetDatabase().FindSignal("S1");
        // `c` refers to an element of `cases`, so comparing addresses picks out the column taken
        // over. That one must match the reference, and the other four their earlier values.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(cases[i].value(changed), &cases[i] == &c ? cases[i].value(wanted) : before[i]) << cases[i].line;
        EXPECT_LT(database->OnEditUndo().Type(), 120);
        // The difference of the two addresses is the position of `c` in the table, which is also
        // its index in `before`. The undo has to restore the value so that the next column starts
        // from the original signal.
        EXPECT_EQ(c.value(*database->GetDatabase().FindSignal("S1")), before[&c - cases]);
    }
}

} // namespace
} // namespace editor
