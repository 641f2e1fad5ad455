// Value tables, value descriptions, groups and subsignals.
#include "adapter_test_support.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"

#include <functional>

namespace editor::testing {
namespace {

// The fixture adds one helper to the shared adapter setup, and the tests drive the database
// adapters through it. A test opens a short network text, or an empty one, and then creates
// further tables, groups or subsignals by hand and appends them to the database's collections.
// From there it checks keys, names and display texts, and compares the numeric codes that
// validation and setters report. Objects refer to each other by key, so changing a key is enough
// to move or detach one. Key sequences and the number format are shared state, and a test sets
// them itself where its expected values depend on them.
class ValuesAndGroups : public AdapterTest
{
protected:
    // Ties the description to the table by a copy of the table's key, not by a pointer. The
    // returned reference is the appended object itself, so a caller can still alter it, give it
    // another key or remove it.
    VValueDescriptionAd& AddDescription(const VValueTableAd& table, std::int32_t value, const std::string& text)
    {
        auto* description = new VValueDescriptionAd(nullptr, db());
        description->SetValueTableKey(*table.GetDbID());
        description->SetValue(value);
        description->SetDescription(text);
        db().valueDescriptions.Append(*description);
        return *description;
    }
};

TEST_F(ValuesAndGroups, NewValueTablesContinueAfterTheRead)
{
    Open("");
    auto* first = new VValueTableAd(nullptr, db());
    db().valueTables.Append(*first);
    // In an empty database the sequence starts at 1, and the default name is built from that same
    // number.
    EXPECT_EQ(first->GetDbID()->id, 1);
    EXPECT_EQ(first->GetName(), "New_Value_Table_1");
    EXPECT_EQ(first->GetComment(), "");
    VValueTable row;
    // A row that was read brings its own key. 40 leaves a gap after 1, so the next key shows
    // whether the sequence follows the highest key or just counts the objects.
    row.dbId = { 40, DBSTATUS_S_OK };
    row.name = { "Read", DBSTATUS_S_OK };
    db().valueTables.Append(*new VValueTableAd(row, nullptr, db()));
    auto* next = new VValueTableAd(nullptr, db());
    db().valueTables.Append(*next);
    // 40 + 1 = 41. Counting on from the first new table would give 2, and with a larger database
    // such a key could collide with one that was read.
    EXPECT_EQ(next->GetDbID()->id, 41);
    EXPECT_EQ(next->GetName(), "New_Value_Table_41");
}

TEST_F(ValuesAndGroups, DuplicateValuesAreReportedPerOrderedPair)
{
    Open("VAL_TABLE_ Gears 2 \"Two\" 1 \"One\" 0 \"Zero\" ;\n");
    VValueTableAd* table = db().FindValueTable("Gears");
    ASSERT_NE(table, nullptr);
    // The table is free of findings before the duplicate goes in, so the codes further down come
    // from the added description alone.
    EXPECT_EQ(CodesOf(table->Validate(db())), std::vector<int> {});
    EXPECT_TRUE(table->HasValue(2));
    EXPECT_FALSE(table->HasValue(3));
    AddDescription(*table, 1, "Uno");
    const VValidationResultSet result = table->Validate(db());
    // "One" and "Uno" both have the value 1. Each is checked against the other, so the single
    // clash gives two entries. The check is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(CodesOf(result), (std::vector<int> { 194, 194 }));
    EXPECT_EQ(result.GetEntries()[0].Params(), std::vector<std::string> { "1" });
}

// With the description index a table's check finds the same descriptions as the walk over all of them:
// only its own (key number and status), each duplicate pair in the same order.
TEST_F(ValuesAndGroups, DescriptionIndexFindsTheSameDescriptionsAsTheWalk)
{
    Open("VAL_TABLE_ Gears 2 \"Two\" 1 \"One\" ;\nVAL_TABLE_ Modes 1 \"On\" 0 \"Off\" ;\n");
    VValueTableAd* gears = db().FindValueTable("Gears");
    VValueTableAd* modes = db().FindValueTable("Modes");
    ASSERT_TRUE(gears && modes);
    // Two duplicates in one table are needed to show the order of the findings. The new
    // descriptions repeat the values in the order 2, 1, after those of both tables that were read.
    AddDescription(*gears, 2, "Deux");
    AddDescription(*gears, 1, "Uno");
    // The key number of Modes without its status: belongs to no table.
    AddDescription(*modes, 0, "Null").SetValueTableKey(VSgbKey { modes->GetDbID()->id, DBSTATUS_S_ISNULL });
    struct Case
    {
        VValueTableAd* table;
        std::vector<std::vector<std::string>> duplicates;
    };
    // Gears holds Two, One, Deux, Uno in that order. Taking each in turn and looking for its
    // partner gives 2, 1, 2, 1. Modes stays empty although "Null" repeats the 0 of "Off": if key
    // numbers alone were compared, that pair would show up here.
    const Case cases[] = {
        { gears, { { "2" }, { "1" }, { "2" }, { "1" } } },
        { modes, {} },
    };
    // The codes of duplicates are all alike, so they can't reveal a changed order. The parameters
    // carry the value and can.
    auto paramsOf = [](const VValidationResultSet& result) {
        std::vector<std::vector<std::string>> params;
        for (const VValidationResult& entry : result.GetEntries())
            params.push_back(entry.Params());
        return params;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->GetName());
        const VValidationResultSet walked = c.table->Validate(db());
        VValidationResultSet indexed;
        {
            // The index is in use only while this scope lives. The walk therefore has to run
            // before it opens, and the result is declared outside the block so that it can be
            // compared afterwards.
            const VValueDescriptionIndexScope scope(db());
            indexed = c.table->Validate(db());
        }
        // The walk is held against written-out values first. Comparing only the two results would
        // also pass if both missed the same pair.
        EXPECT_EQ(paramsOf(walked), c.duplicates);
        EXPECT_EQ(CodesOf(indexed), CodesOf(walked));
        EXPECT_EQ(paramsOf(indexed), paramsOf(walked));
    }
}

TEST_F(ValuesAndGroups, DescriptionTextsAndDisplay)
{
    Open("VAL_TABLE_ T 10 \"Ten\" ;\n");
    VValueTableAd* table = db().FindValueTable("T");
    ASSERT_NE(table, nullptr);
    struct Case
    {
        std::string text;
        std::vector<int> codes;
    };
    // The length limit is inclusive: 32 characters pass and 33 give code 188. A backslash is
    // reported with a code of its own, 192, however short the text is.
    const Case cases[] = {
        { std::string(32, 'a'), {} },
        { std::string(33, 'a'), { 188 } },
        { "back\\slash", { 192 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The value 20 differs from the table's own 10, so the text is the only thing that can
        // cause a finding.
        VValueDescriptionAd& description = AddDescription(*table, 20, c.text);
        EXPECT_EQ(CodesOf(description.Validate(db())), c.codes);
        // Without the removal the descriptions of earlier cases would stay in the table, all with
        // the value 20. The reference must not be used after this.
        db().valueDescriptions.Remove(description);
    }
    // The cases have removed what they added, so the first description is again the one that was
    // read.
    VValueDescriptionAd* ten = *db().valueDescriptions.begin();
    SetNumberFormat(1);
    EXPECT_EQ(ten->GetDisplayText(), "10 : Ten");
    // The text is put together at each call, so the same object follows a change of format at
    // once: 10 becomes 0xA.
    SetNumberFormat(2);
    EXPECT_EQ(ten->GetDisplayText(), "0xA : Ten");
    EXPECT_EQ(ten->GetValueTableAd(), table);
    EXPECT_EQ(ten->GetQualifiedName(), "0xA : Ten (::T )");
    // Without its table the value follows the display text directly.
    ten->SetValueTableKey({ 999, DBSTATUS_S_OK });
    // Key 999 belongs to no table, so the part in brackets is missing. The appended value is
    // decimal even though the display text before it is hexadecimal.
    EXPECT_EQ(ten->GetQualifiedName(), "0xA : Ten10");
}

TEST_F(ValuesAndGroups, GroupsShareOneKeySequence)
{
    Open("");
    // This sequence is not cleared by ResetNewKeyCounters, as the end of the test shows, so it is
    // set to 0 here. A value left from elsewhere would shift all the keys expected below.
    LastGroupDbId() = { 0, DBSTATUS_S_OK };
    for (const DB_ID id : { 3, 7 }) {
        VGroup row;
        row.dbId = { id, DBSTATUS_S_OK };
        row.name = { "G" + std::to_string(id), DBSTATUS_S_OK };
        row.objectType = { 6, DBSTATUS_S_OK };
        db().nodeGroups.Append(*new VNodeGroupAd(row, nullptr, db()));
    }
    auto* nodes = new VNodeGroupAd(nullptr, db());
    db().nodeGroups.Append(*nodes);
    auto* signals = new VSignalGroupAd(nullptr, db());
    db().signalGroups.Append(*signals);
    auto* units = new VControlUnitGroupAd(nullptr, db());
    db().controlUnitGroups.Append(*units);
    // The highest key read is 7, so the new groups get 8, 9 and 10 in the order they are made,
    // although each goes into a different collection.
    EXPECT_EQ(nodes->GetDbID()->id, 8);
    EXPECT_EQ(nodes->GetName(), "New_Node_Group_8");
    EXPECT_EQ(signals->GetDbID()->id, 9);
    EXPECT_EQ(signals->GetName(), "New_Signal_Group_9");
    EXPECT_EQ(units->GetDbID()->id, 10);
    EXPECT_EQ(units->GetName(), "New_Node_Group_10");
    // A control unit group takes the same default name as a node group. The object type tells them
    // apart: 4 here, 6 in the node group rows above.
    EXPECT_EQ(units->GetRow().objectType.value, 4);
    EXPECT_EQ(units->GetGroupType(), 1);
    EXPECT_EQ(units->GetComment(), "");
    // The key takes no part in equality; the per-table counters leave the group sequence alone.
    VNodeGroupAd twin(*nodes);
    // The twin is never appended, and its key 99 doesn't move the sequence: the next new group
    // gets 11, not 100.
    twin.SetKey(99, DBSTATUS_S_OK);
    EXPECT_TRUE(twin.IsEqual(*nodes));
    ResetNewKeyCounters();
    auto* after = new VNodeGroupAd(nullptr, db());
    db().nodeGroups.Append(*after);
    EXPECT_EQ(after->GetDbID()->id, 11);
}

TEST_F(ValuesAndGroups, SubsignalOffsetsStayInsideSixtyFourBits)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Packet : 0|64@1+ (1,0) [0|0] \"\" Dash\n SG_ Sub : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Other : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    VSignalAd* packet = db().FindSignal("Packet");
    VSignalAd* sub = db().FindSignal("Sub");
    VSignalAd* other = db().FindSignal("Other");
    auto* link = new VSignalSubsignalAd(nullptr, *packet, *sub, db());
    db().signalSubsignals.Append(*link);
    // A subsignal link is keyed by its packet signal but takes its name from the signal it places
    // inside the packet.
    EXPECT_EQ(*link->GetDbID(), *packet->GetDbID());
    EXPECT_EQ(link->GetName(), "Sub");
    // Sub is 8 bits long, so 56 is the last offset that fits: 56 + 8 = 64. At 57 it would end at
    // 65, and a negative offset is refused with the same code.
    for (const auto& [offset, code] : std::vector<std::pair<int, int>> { { 56, 0 }, { 57, 224 }, { -1, 224 } }) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(link->SetBitOffset(offset).Code(), code);
    }
    // The two refused offsets came after 56 and have left it unchanged.
    EXPECT_EQ(link->GetBitOffset(), 56);
    EXPECT_EQ(link->GetLayoutText(), "Packet : Sub");

    // Overlap, each way naming the other.
    link->SetBitOffset(0);
    auto* second = new VSignalSubsignalAd(nullptr, *packet, *other, db());
    db().signalSubsignals.Append(*second);
    // The first takes bits 0-7 and this one bits 4-11, so they share bits 4-7.
    second->SetBitOffset(4);
    const VValidationResultSet result = link->Validate(db());
    ASSERT_EQ(CodesOf(result), std::vector<int> { 100 });
    EXPECT_EQ(CodesOf(second->Validate(db())), std::vector<int> { 100 });
    // Bits 8-15 start right after bits 0-7. Touching is no overlap, and moving one of the two
    // clears the finding on the other.
    second->SetBitOffset(8);
    EXPECT_EQ(CodesOf(link->Validate(db())), std::vector<int> {});

    const std::vector<VSignalSubsignalAd*> none;
    EXPECT_EQ(SubsignalUsedBits(none, 0), 0);
    // The result is the end of the used range, not a count of taken bits: bits 8-15 alone give 16
    // although 0-7 are free.
    EXPECT_EQ(SubsignalUsedBits({ second }, 0), 16);
    EXPECT_EQ(NextFreeBitOffset(none, *sub), 0);
    EXPECT_EQ(NextFreeBitOffset({ link, second }, *sub), 16);
    // Used up to the highest end bit, also inside a byte.
    second->SetBitOffset(12);
    EXPECT_EQ(SubsignalUsedBits({ link, second }, 0), 20);
    EXPECT_EQ(NextFreeBitOffset({ link, second }, *sub), 20);
    // Used to the last bit: the last place the signal still fits is offered.
    second->SetBitOffset(56);
    // Bits 56-63 are taken, so the used range ends at 64 and no 8 bits are left after it. The
    // offer is 64 - 8 = 56, which overlaps the second subsignal: callers can't take the offset as
    // proof of a free place.
    EXPECT_EQ(NextFreeBitOffset({ link, second }, *sub), 56);
}

TEST_F(ValuesAndGroups, AMessageGroupKnowsItsMultiplexorByBothKeys)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Sel : 0|8@1+ (1,0) [0|0] \"\" Dash\n SG_ Val : 8|8@1+ (1,0) [0|0] \"\" Dash\n");
    auto* group = new VSignalGroupAd(nullptr, db());
    db().signalGroups.Append(*group);
    VMessageSignalGroupAd link(nullptr, *db().FindMessage("M"), *group, db());
    VMessageSignalAd* sel = db().FindMessageSignal("M", "Sel");
    VMessageSignalAd* val = db().FindMessageSignal("M", "Val");
    ASSERT_NE(sel, nullptr);
    ASSERT_NE(val, nullptr);
    // With no multiplexor set the answer is false for a signal, not a match by default.
    EXPECT_FALSE(link.IsMultiplexorSignal(*sel)) << "none yet";
    link.SetMultiplexorSignal(sel);
    EXPECT_TRUE(link.IsMultiplexorSignal(*sel));
    // Both signals are in the same message and differ only in their signal key. Comparing the
    // message key alone would accept this one too.
    EXPECT_FALSE(link.IsMultiplexorSignal(*val));
    EXPECT_EQ(link.LookupMultiplexorSignal(db()), sel);
    // Null clears the reference again.
    link.SetMultiplexorSignal(nullptr);
    EXPECT_FALSE(link.IsMultiplexorSignal(*sel));
}

// A change of a message, a signal or a subsignal reaches the version state of the network that its
// transmitting or receiving node is on.
TEST_F(ValuesAndGroups, ChangesReachTheNetworkOfTheirNodes)
{
    Open("BO_ 100 Sent: 8 Engine\n SG_ Packet : 0|32@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
         "BO_ 200 Orphan: 8 Korvid__XXX\n SG_ Lone : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
         " SG_ Heard : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 300 Spare: 8 Korvid__XXX\n SG_ Sub : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n");
    // The next line dereferences the first network, which would be undefined behaviour on an empty
    // collection.
    ASSERT_EQ(db().networks.size(), 1u);
    VNetworkAd& network = **db().networks.begin();
    // Sub itself is only in the unsent message Spare. The link reaches the network through its
    // packet signal, which is in the sent message.
    auto* subsignal = new VSignalSubsignalAd(nullptr, *db().FindSignal("Packet"), *db().FindSignal("Sub"), db());
    db().signalSubsignals.Append(*subsignal);
    struct Case
    {
        const char* name;
        VDataAdRoot* changed;
        bool marks;
    };
    // Heard and Lone are in the same unsent message, and only Heard has a receiver, so its mark
    // comes from the receiving side. Packet has no receiver and gets its mark from the sender of
    // its message.
    const std::vector<Case> cases = {
        { "a message its node sends", db().FindMessage("Sent"), true },
        { "a message nobody sends", db().FindMessage("Orphan"), false },
        { "a signal of a sent message", db().FindSignal("Packet"), true },
        { "a signal nobody sends or receives", db().FindSignal("Lone"), false },
        { "a signal a node receives", db().FindSignal("Heard"), true },
        { "a subsignal of a sent packet signal", subsignal, true },
        { "a signal only in an unsent message", db().FindSignal("Sub"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.changed, nullptr);
        // The flag is cleared for each case. Otherwise a case that marks the network would make
        // the following "false" cases fail.
        network.SetModified(false);
        c.changed->MarkModified(db());
        EXPECT_EQ(network.IsModified(), c.marks);
    }
}

// A subsignal of a packet signal shown in the packet's message: placed at the packet's start bit plus
// its offset (a hint stands in for a missing mapping), keyed by the message and the subsignal, and
// received by each receiver as an entry of its own.
TEST_F(ValuesAndGroups, VirtualSignalsOfAPacketInAMessageAndTheirReceptions)
{
    Open("BO_ 100 Carrier: 8 Engine\n SG_ Packet : 16|32@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 200 Spare: 8 Engine\n SG_ Sub : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_ SG_ \"SignalNote\" STRING;\nBA_DEF_ BO_ \"MessageNote\" STRING;\n"
         "BA_DEF_REL_ BU_SG_REL_ \"RxTimeout\" INT 0 100;\n");
    VMessageAd& carrier = *db().FindMessage("Carrier");
    VMessageAd& spare = *db().FindMessage("Spare");
    const VSgbKey& sub = *db().FindSignal("Sub")->GetDbID();
    const VSgbKey& packetKey = *db().FindSignal("Packet")->GetDbID();
    VMessageSignalAd* packetMapping = db().FindMessageSignal("Carrier", "Packet");
    ASSERT_NE(packetMapping, nullptr);
    auto* link = new VSignalSubsignalAd(nullptr, *db().FindSignal("Packet"), *db().FindSignal("Sub"), db());
    db().signalSubsignals.Append(*link);
    ASSERT_EQ(link->SetBitOffset(8).Code(), 0);

    // Receptions hold counted references to their virtual signal: those live on the heap.
    const Held<VVirtMessageSignalAd> heldInCarrier(new VVirtMessageSignalAd(*link, carrier));
    VVirtMessageSignalAd& inCarrier = *heldInCarrier;
    // The first key is the message's and the second the subsignal's. The packet signal is in
    // neither, it is only reached through the link.
    EXPECT_EQ(*inCarrier.GetDbID(), *carrier.GetDbID());
    EXPECT_EQ(*inCarrier.GetOptID1(), sub);
    EXPECT_EQ(inCarrier.GetPacketMessageSignalAd(), packetMapping);
    // Packet starts at bit 16 in Carrier and the subsignal lies 8 bits into it: 16 + 8 = 24.
    EXPECT_EQ(inCarrier.GetStartBit(), 24);
    EXPECT_EQ(inCarrier.GetPacketSignalName(), "Packet");
    const Held<VVirtMessageSignalAd> heldInSpare(new VVirtMessageSignalAd(*link, spare));
    VVirtMessageSignalAd& inSpare = *heldInSpare;
    // Packet has no place in Spare, so there is no mapping to find. Callers must expect null here.
    EXPECT_EQ(inSpare.GetPacketMessageSignalAd(), nullptr);
    EXPECT_EQ(inSpare.GetStartBit(), 8) << "no mapping: the offset alone";
    VVirtMessageSignalAd hinted(inSpare);
    hinted.SetMessageSignalHint(packetMapping);
    // The hinted mapping belongs to Carrier, while the virtual signal is keyed to Spare. Its start
    // bit is used all the same: 16 + 8 = 24.
    EXPECT_EQ(hinted.GetStartBit(), 24);

    struct Pair
    {
        const char* name;
        const VVirtMessageSignalAd& a;
        const VVirtMessageSignalAd& b;
        bool equal;
    };
    const VVirtMessageSignalAd copy(inCarrier);
    // The last pair has the same message and the same subsignal and differs only in the hint, so
    // the hint counts in equality although it is in no key.
    const Pair pairs[] = {
        { "a copy", copy, inCarrier, true },
        { "another message", inSpare, inCarrier, false },
        { "another hint", hinted, inSpare, false },
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.a.IsEqual(p.b), p.equal);
        EXPECT_EQ(p.b.IsEqual(p.a), p.equal);
    }
    EXPECT_TRUE(inCarrier.Matches(*carrier.GetDbID(), sub));
    EXPECT_FALSE(inCarrier.Matches(*spare.GetDbID(), sub));
    EXPECT_FALSE(inCarrier.Matches(*carrier.GetDbID(), packetKey));

    VNodeAd& dash = *db().FindNode("Dash");
    VNodeAd& engine = *db().FindNode("Engine");
    // The receptions are declared after the holders of their virtual signals and so are destroyed
    // before them.
    VVirtNodeRxSignalAd byDash(inCarrier, dash);
    VVirtNodeRxSignalAd byEngine(inCarrier, engine);
    VVirtNodeRxSignalAd sparesByDash(inSpare, dash);
    EXPECT_EQ(byDash.GetOwnerName(), "Dash");
    // Each carries the attributes of its own kind of relation: none of the signal's or the message's.
    const auto names = [](VDataAdRoot& object) {
        std::vector<std::string> listed;
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            listed.push_back(attribute.GetAttrDefAd()->GetName());
        return listed;
    };
    // The database defines attributes for signals and for messages, and still the list is empty: a
    // virtual signal takes over neither kind.
    EXPECT_EQ(names(inCarrier), std::vector<std::string> {});
    EXPECT_EQ(names(byDash), std::vector<std::string> { "RxTimeout" });
    EXPECT_EQ(*byDash.GetDbID(), *dash.GetDbID());
    EXPECT_EQ(*byDash.GetOptID1(), *carrier.GetDbID());
    EXPECT_EQ(*byDash.GetOptID2(), sub);
    // The addresses are compared: the reception refers to the very object it was given, not to a
    // copy.
    EXPECT_EQ(&byDash.GetVirtMessageSignalAd(), &inCarrier);
    const VVirtNodeRxSignalAd receptionCopy(byDash);
    EXPECT_TRUE(receptionCopy.IsEqual(byDash));
    EXPECT_FALSE(byEngine.IsEqual(byDash)) << "another receiver";
    EXPECT_FALSE(sparesByDash.IsEqual(byDash)) << "another message";
    // Each row after the first changes one key of the three, so a key left out of the comparison
    // shows up as a wrong match.
    const struct
    {
        const char* name;
        const VSgbKey& node;
        const VSgbKey& message;
        const VSgbKey& signal;
        bool matches;
    } keys[] = {
        { "its own keys", *dash.GetDbID(), *carrier.GetDbID(), sub, true },
        { "another node", *engine.GetDbID(), *carrier.GetDbID(), sub, false },
        { "another message", *dash.GetDbID(), *spare.GetDbID(), sub, false },
        { "the packet signal", *dash.GetDbID(), *carrier.GetDbID(), packetKey, false },
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(byDash.Matches(k.node, k.message, k.signal), k.matches);
    }
}

// A copy equals its original until one column changes; assigning makes an unlike object equal again.
template <typename Ad> void ExpectCopiesAndAssignments(const Ad& original, const std::function<void(Ad&)>& change)
{
    Ad copy(original);
    EXPECT_TRUE(original.IsEqual(original));
    EXPECT_TRUE(copy.IsEqual(original));
    // The callback must change a column that equality looks at, otherwise the two checks after it
    // fail.
    change(copy);
    EXPECT_FALSE(copy.IsEqual(original));
    EXPECT_FALSE(original.IsEqual(copy));
    // The assignment goes over an object that already differs, so it has to replace the changed
    // column too.
    copy = original;
    EXPECT_TRUE(copy.IsEqual(original));
    EXPECT_TRUE(original == copy);
}

TEST_F(ValuesAndGroups, CopiesOfValueTablesAndDescriptionsCompareByTheirColumns)
{
    Open("VAL_TABLE_ Gear 0 \"park\" 1 \"drive\" ;\nBO_ 100 M: 8 Engine\n SG_ Lever : 0|8@1+ (1,0) [0|255] \"\" Dash\n");
    ASSERT_EQ(db().valueTables.size(), 1u);
    VValueTableAd& gear = **db().valueTables.begin();
    {
        SCOPED_TRACE("value table");
        // The rename reaches only the copy inside the helper. The table in the database keeps the
        // name "Gear", which the end of the test relies on.
        ExpectCopiesAndAssignments<VValueTableAd>(gear, [](VValueTableAd& t) { EXPECT_EQ(t.SetName("Other").Type(), 0); });
    }
    {
        SCOPED_TRACE("value description");
        ASSERT_FALSE(db().valueDescriptions.empty());
        ExpectCopiesAndAssignments<VValueDescriptionAd>(
            **db().valueDescriptions.begin(), [](VValueDescriptionAd& d) { d.SetDescription("reverse"); });
    }
    {
        SCOPED_TRACE("value table of an object");
        // This link is never appended. It gets its object type, object key and table key by hand,
        // so that the copies have filled columns to compare.
        VObjectValueTableAd ofLever(nullptr, db());
        ofLever.SetObjectType(10);
        ofLever.SetObjectKey(*db().FindSignal("Lever")->GetDbID());
        ofLever.SetValueTableKey(*gear.GetDbID());
        EXPECT_EQ(ofLever.GetLinkedObjectType(), 10);
        ExpectCopiesAndAssignments<VObjectValueTableAd>(ofLever, [](VObjectValueTableAd& o) { o.SetObjectType(20); });
    }
    // A name that is no identifier is refused and the old one stays.
    EXPECT_GE(gear.SetName("1st gear").Type(), 120);
    EXPECT_EQ(gear.GetName(), "Gear");
}

// A signal group names its kind by its type; a nested multiplexed group shows its value after its
// name in the number format, any other nested group its name alone.
TEST_F(ValuesAndGroups, SignalGroupKindsAndNestedGroupNames)
{
    Open("");
    SetNumberFormat(2);
    auto* parent = new VSignalGroupAd(nullptr, db());
    db().signalGroups.Append(*parent);
    auto* child = new VSignalGroupAd(nullptr, db());
    db().signalGroups.Append(*child);
    VSignalGroupSignalGroupAd nested(nullptr, *parent, *child, db());
    // 26 is 0x1A in the hexadecimal format set above. The value is set for all the cases, but only
    // the multiplexed kind shows it.
    nested.SetObjectValue(26);
    const struct
    {
        int type;
        const char* text;
        std::string shown;
    } cases[] = {
        { VSignalGroupAd::Plain, "Signal Group", child->GetName() },
        { VSignalGroupAd::Multiplexor, "Multiplexor Signal Group", child->GetName() },
        { VSignalGroupAd::Multiplexed, "Multiplexed Signal Group", child->GetName() + " (0x1A)" },
        { 7, "Signal Group", child->GetName() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is written straight into the row, which also allows 7, a type without a name of
        // its own. It is treated like a plain group.
        child->GetRow().groupType.Set(c.type, DBSTATUS_S_OK);
        EXPECT_EQ(child->GetGroupTypeText(), c.text);
        EXPECT_EQ(nested.GetDisplayName(), c.shown);
    }
}

// Two subsignals share a byte without overlap when each takes its own half; the bits of a Motorola
// subsignal count the other way inside their byte.
TEST_F(ValuesAndGroups, SubsignalsInOneByteOverlapByTheirBitsInEitherByteOrder)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Packet : 0|64@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Low : 0|4@1+ (1,0) [0|0] \"\" Dash\n SG_ High : 0|4@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Mot : 0|4@0+ (1,0) [0|0] \"\" Dash\n");
    VSignalAd* packet = db().FindSignal("Packet");
    auto* low = new VSignalSubsignalAd(nullptr, *packet, *db().FindSignal("Low"), db());
    db().signalSubsignals.Append(*low);
    auto* high = new VSignalSubsignalAd(nullptr, *packet, *db().FindSignal("High"), db());
    db().signalSubsignals.Append(*high);
    // A new link starts at offset 0, where it would cover Low completely, so it is moved before
    // the first check.
    ASSERT_EQ(high->SetBitOffset(4).Code(), 0);
    EXPECT_EQ(CodesOf(low->Validate(db())), std::vector<int> {}) << "bits 0-3 and 4-7";
    EXPECT_EQ(CodesOf(high->Validate(db())), std::vector<int> {});
    ASSERT_EQ(high->SetBitOffset(3).Code(), 0);
    EXPECT_EQ(CodesOf(low->Validate(db())), std::vector<int> { 100 }) << "bit 3 twice";
    // High goes back to its own half, so that the cases below find Low at bits 0-3 and High at
    // bits 4-7.
    ASSERT_EQ(high->SetBitOffset(4).Code(), 0);
    auto* motorola = new VSignalSubsignalAd(nullptr, *packet, *db().FindSignal("Mot"), db());
    db().signalSubsignals.Append(*motorola);
    // The Motorola one's bits 0-3 are bits 7-4 of the Intel ones, and so on.
    const struct
    {
        int offset;
        const char* meets;
    } cases[] = { { 0, "High" }, { 4, "Low" }, { 8, "" } };
    // Inside a byte, bit n of one order is bit 7 - n of the other. Offset 4 covers Motorola bits
    // 4-7, which are Intel bits 3-0, so it meets Low. Offset 8 is in the next byte and meets
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        ASSERT_EQ(motorola->SetBitOffset(c.offset).Code(), 0);
        std::vector<std::string> met;
        const VValidationResultSet result = motorola->Validate(db());
        for (const VValidationResult& entry : result.GetEntries())
            if (entry.Code() == 100 && !entry.Params().empty())
                met.push_back(entry.Params()[0]);
        ASSERT_LE(met.size(), 1u);
        // The name is what follows the last blank of the parameter. Without a blank, rfind returns
        // npos, and npos + 1 wraps to 0, so the whole text is taken.
        EXPECT_EQ(met.empty() ? std::string() : met[0].substr(met[0].rfind(' ') + 1), c.meets);
    }
    // Used bits and the next offset across the byte orders: the Motorola one's bits 8-11 are the
    // Intel bits 15-12.
    VSignalAd& intel = *db().FindSignal("Low");
    VSignalAd& mot = *db().FindSignal("Mot");
    // The second argument chooses the order to count in, 0 for Intel. The highest used Intel bit
    // is 15, so the range ends at 16.
    EXPECT_EQ(SubsignalUsedBits({ motorola }, 0), 16);
    EXPECT_EQ(NextFreeBitOffset({ motorola }, intel), 16);
    // In the subsignal's own order no bits are turned round: 8 + 4 = 12, so the next one can share
    // the byte. For the Intel signal above, the same byte is used up to its end.
    EXPECT_EQ(NextFreeBitOffset({ motorola }, mot), 12);
    // Intel bits 0-3 and 4-7 are Motorola bits 7-4 and 3-0.
    EXPECT_EQ(SubsignalUsedBits({ low, high }, 1), 8);
    EXPECT_EQ(NextFreeBitOffset({ high }, mot), 8);
    // Motorola bits 7-10 are Intel bits 0 and 15-13: used up to bit 15.
    ASSERT_EQ(motorola->SetBitOffset(7).Code(), 0);
    EXPECT_EQ(SubsignalUsedBits({ motorola }, 0), 16);
}

// A virtual reception carries the attributes of node-signal receptions, not those of messages.
TEST_F(ValuesAndGroups, AVirtualReceptionHasTheAttributesOfReceptions)
{
    // Both attributes have a definition and a default, so either could be listed. Only their
    // object kinds differ: one is for messages, the other for the relation of a node to a signal
    // it receives.
    Open("BO_ 100 Carrier: 8 Engine\n SG_ Packet : 16|32@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 200 Spare: 8 Engine\n SG_ Sub : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_ BO_ \"MsgLevel\" INT 0 10;\n"
         "BA_DEF_REL_ BU_SG_REL_ \"RxTimeout\" INT 0 1000;\n"
         "BA_DEF_DEF_ \"MsgLevel\" 1;\nBA_DEF_DEF_REL_ \"RxTimeout\" 0;\n");
    auto* link = new VSignalSubsignalAd(nullptr, *db().FindSignal("Packet"), *db().FindSignal("Sub"), db());
    db().signalSubsignals.Append(*link);
    const Held<VVirtMessageSignalAd> inCarrier(new VVirtMessageSignalAd(*link, *db().FindMessage("Carrier")));
    VVirtNodeRxSignalAd byDash(*inCarrier, *db().FindNode("Dash"));
    std::vector<std::string> names;
    for (const VSgbAttribute& attribute : byDash.GetAttributeList())
        names.push_back(attribute.GetAttrDefAd()->GetName());
    // The message's key is part of the reception's key, and still the message attribute must not
    // appear in the list.
    EXPECT_EQ(names, std::vector<std::string> { "RxTimeout" });
}

} // namespace
} // namespace editor::testing
