// Row writes against the real provider: insertion, assignment and removal of one row, each checked
// by saving the file and reading it back, and the failures that must leave table and file alone.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/session.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/dialogs/oledb_check.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The first line is exactly 11 characters with its newline, and
// ARemovedObjectLeavesItsListAndTheFile skips it with kTwoMessages + 11 to put in a node list of
// its own, so a change there must be followed by that offset. A (bits 0 to 7) and B (bits 9 to 12)
// are Intel signals in M1, while C is one bit in M2. Level is defined for messages with default 5,
// and no value is stored for either message.
constexpr char kTwoMessages[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 9|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 1|1@1+ (1,0) [0|1] "" N1
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
)";

// Shared ground for the write tests. Error dialogs are counted instead of shown, which lets a test
// tell a refusal by the provider (one dialog) from one the database decides alone. In the results
// checked below, 274 stands for a refused insertion, 273 for a refused assignment and 275 for a
// refused removal, with the object's kind and name as parameters.
class WritesTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The handler captures this and writes to the fixture's members, so it must not outlive
        // the fixture: TearDown puts the previous one back. The text of the latest report is kept
        // because several assertions print it when they fail.
        mPrevious = SetOleDbErrorsDialogHandler([this](const OleDbErrorReport& r) { ++errorDialogs; lastError = ComposeOleDbErrorText(r); });
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the handler goes first, while the base fixture
        // still stands.
        SetOleDbErrorsDialogHandler(mPrevious);
        DatabaseFixture::TearDown();
    }

    // The body is put after the common DBC header, so callers pass just the part from BU_: on. The
    // name must differ between loop passes that should not share a file, which is why the callers
    // build it from the case.
    std::string File(const std::string& name, const std::string& body = kTwoMessages)
    {
        return testing::WriteDbc(std::string(testing::kHeader) + body, name);
    }
    // Gives 0 for an open without findings, and the callers compare with exactly that. The
    // database is passed in because the tests go on using it, and because SaveAndReopen opens a
    // second one on the same path.
    int Open(VSgbDatabase& database, const std::string& path, bool readOnly = false)
    {
        return database.Open(DescribeDataSource(path), readOnly).Type();
    }
    /// Makes the signal Carrier a packet holding Part at bit 0, with its members' virtual mappings.
    VSignalSubsignalAd* PackPartIntoCarrier(VSgbDatabase& database)
    {
        // Both signals are dereferenced unchecked, here and below, so the file must hold a Carrier
        // and a Part. The row is copied, changed in one column and set back, which leaves the
        // other columns as they were read.
        VSignalAd& packet = *database.FindSignal("Carrier");
        VSignal row = packet.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        packet.SetRow(row);
        VSignalSubsignalAd* member = nullptr;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // function has one to return. A failure therefore runs on with member still null, and the
        // callers check the returned pointer with ASSERT_NE.
        EXPECT_LT(database.CreateDataAdImp(packet, *database.FindSignal("Part"), 0, member).Type(), 120);
        if (member)
            database.AddVirtMessageSignalsOfSubsignal(*member);
        return member;
    }
    /// Saves, lets the database go (a file has one open data source at a time) and opens the file
    /// anew into reopened.
    void SaveAndReopen(VSgbDatabase& database, VSgbDatabase& reopened, const std::string& path)
    {
        // An ASSERT that fails in here leaves this helper but not the test that called it, so the
        // caller's next lines still run. Disconnect has to come between the save and the second
        // open, as both databases use the same path.
        ASSERT_TRUE(database.Save()) << ::testing::PrintToString(ui.texts());
        database.Disconnect();
        ASSERT_EQ(Open(reopened, path), 0) << "[" << qor::testing::readFile(path) << "]" << lastError
                                           << ::testing::PrintToString(ui.texts());
    }
    // Keeps the order of the list, so the comparisons with expected vectors check the order of the
    // nodes as well as their names.
    static std::vector<std::string> Names(const VSgbDataAdList<VNodeAd>& list)
    {
        std::vector<std::string> out;
        for (VNodeAd* n : list)
            out.push_back(n->GetName());
        return out;
    }
    // Gives the signal's first mapping, or null when the signal is unknown or mapped nowhere. For
    // a signal in several messages, such as A once it is also in M2, the tests go through
    // GetMessageSignals() themselves.
    static VMessageSignalAd* Mapping(VSgbDatabase& database, const std::string& signal)
    {
        VSignalAd* s = database.FindSignal(signal);
        return s && !s->GetMessageSignals().empty() ? s->GetMessageSignals().front() : nullptr;
    }

    // Runs on for the whole test. Tests that do something else first set it to 0 right before the
    // call they look at, so that the count belongs to that call alone.
    int errorDialogs = 0;
    std::string lastError;

private:
    OleDbErrorsDialogHandler mPrevious;
};

// Insertion.

TEST_F(WritesTest, AValidRowIsInsertedAndSavedWithoutTouchingTheLists)
{
    const std::string path = File("insert.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    auto* node = new VNodeAd(&database.GetSession().GetRowsetNode(), database);
    // The insertion does not put the adapter into the node list, so the test holds a reference of
    // its own until it has finished with the object and gives it back with Release() below.
    node->AddRef();
    // Setters are accepted with any type below 120, not just 0, here and in the other tests. The
    // insertion itself is held to a stricter mark: Info_Ok, no entries and no dialog.
    ASSERT_LT(node->SetName("Gateway").Type(), 120);
    const VValidationResultSet result = database.InsertDataAdImp(*node);
    EXPECT_EQ(result.Type(), VValidationResult::Info_Ok);
    EXPECT_TRUE(result.GetEntries().empty());
    EXPECT_EQ(errorDialogs, 0);
    // Inserting lists nothing: that is the caller's step.
    EXPECT_EQ(Names(database.GetNodeList()), (std::vector<std::string> { "N1", "N2" }));
    node->Release();

    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    // The adapter was released before the save, so what comes back is the provider's row alone. It
    // stands last, after the nodes the file already had.
    EXPECT_EQ(Names(reopened.GetNodeList()), (std::vector<std::string> { "N1", "N2", "Gateway" }));
    EXPECT_NE(qor::testing::readFile(path).find("BU_: N1 N2 Gateway"), std::string::npos);
}

// Each case opens its own file, offers a network row that cannot be stored, and then checks three
// places for traces of it: the result, the network list, and the file after a second open.
TEST_F(WritesTest, ARefusedInsertNamesTheKindAndTheObjectAndAddsTheAdaptersOwnFindings)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        std::string networkName;
        int protocol; ///< -2 leaves the new network's protocol
        std::vector<int> codes;
        int type;
    };
    // The codes are compared as a whole and in order, so the refusal, 274, has to come before what
    // the adapter's own check adds. The type of the set is not simply its first code: in the
    // second case the entries are 274, 187 and 5, but the type is 245.
    const std::vector<Case> cases = {
        // No IRowsetChange: the provider is not asked.
        { "read-only open", true, "Chassis", -2, { 274 }, 274 },
        // A name longer than the provider's column is refused by the provider; the network's own
        // check finds the long name and the unknown protocol.
        { "refused by the provider", false, std::string(300, 'n'), 99, { 274, 187, 5 }, 245 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string("refused_") + (c.readOnly ? "ro" : "rw") + ".dbc");
        const std::string before = qor::testing::readFile(path);
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path, c.readOnly), 0);
        const std::size_t networks = database.GetNetworkList().size();
        auto* network = new VNetworkAd(&database.GetSession().GetRowsetNetwork(), database);
        network->AddRef();
        // Name and protocol are written straight into the row instead of through setters, so the
        // 300 characters and the protocol 99 arrive at the insertion as they are.
        network->GetRow().name.Set(c.networkName, DBSTATUS_S_OK);
        if (c.protocol != -2)
            network->GetRow().protocol.Set(c.protocol, DBSTATUS_S_OK);
        errorDialogs = 0;
        const VValidationResultSet result = database.InsertDataAdImp(*network);
        std::vector<int> codes;
        for (const VValidationResult& entry : result.GetEntries())
            codes.push_back(entry.Code());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(result.Type(), c.type);
        // Guards the front() on the next line, which would be undefined on an empty list.
        ASSERT_FALSE(result.GetEntries().empty());
        EXPECT_EQ(result.GetEntries().front().Params(), (std::vector<std::string> { "Network", c.networkName }));
        // One dialog in both cases, so the read-only refusal is reported too although the provider
        // is not asked. The refused duplicate in the reception test below differs: it gives 274
        // with no dialog.
        EXPECT_EQ(errorDialogs, 1);
        EXPECT_EQ(database.GetNetworkList().size(), networks);
        network->Release();
        // Saving here would bring to light a row that had stayed in the provider despite the
        // refusal. The reopened file must have as many networks as before.
        if (!c.readOnly) {
            EXPECT_TRUE(database.Save());
        }
        database.Disconnect();
        // The provider has no extra network: the file is written as it was read.
        VSgbDatabase reopened;
        ASSERT_EQ(Open(reopened, path), 0) << lastError << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(reopened.GetNetworkList().size(), networks);
        // Only the read-only file is compared byte for byte. The other one has just been written
        // by Save(), which may lay out the text differently while its content is the same.
        if (c.readOnly) {
            EXPECT_EQ(qor::testing::readFile(path), before);
        }
    }
}

// A second reception of a node and mapping has the keys of one the table holds: refused before any
// write (274 with the kind and the name, no provider records to show), the file keeping one.
TEST_F(WritesTest, ASecondReceptionOfANodeAndMappingIsRefusedBeforeItsRowIsWritten)
{
    const std::string path = File("second_reception.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VNodeAd& n1 = *database.FindNode("N1");
    VNodeAd& n2 = *database.FindNode("N2");
    VMessageSignalAd& a = *Mapping(database, "A");
    const std::size_t before = database.GetNodeRxSignalList().size();
    // The order matters: the third case is refused because the second one succeeded. N2 receives A
    // in the file already, while N1 does not until the second case adds it.
    const struct
    {
        const char* name;
        VNodeAd& node;
        int code;
    } cases[] = {
        { "the file's reception again", n2, 274 },
        { "a node of its own", n1, 0 },
        { "that one again", n1, 274 },
    };
    std::size_t made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errorDialogs = 0;
        VNodeRxSignalAd* out = nullptr;
        const VValidationResultSet result = database.CreateDataAdImp(c.node, a, out);
        EXPECT_EQ(result.Type(), c.code);
        EXPECT_EQ(errorDialogs, 0);
        // Adds 1 for the successful case and 0 otherwise. The expected list size thus runs before,
        // before + 1, before + 1 over the three cases, which shows that the refused third one
        // lists nothing.
        made += c.code == 0;
        // The out pointer stays null on a refusal, so a caller can tell from it that no adapter
        // was made.
        EXPECT_EQ(out != nullptr, c.code == 0);
        EXPECT_EQ(database.GetNodeRxSignalList().size(), before + made);
        if (c.code == 0)
            continue;
        ASSERT_FALSE(result.GetEntries().empty());
        EXPECT_EQ(result.GetEntries().front().Code(), 274);
        EXPECT_EQ(result.GetEntries().front().Params(), (std::vector<std::string> { "Node - Mapped Rx Signal", "A" }));
    }
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    EXPECT_EQ(reopened.GetNodeRxSignalList().size(), before + 1);
    // The new receiver is written after the one from the file, and N2 is not written twice. The
    // two spaces before the receivers are part of the text searched for.
    EXPECT_NE(qor::testing::readFile(path).find("SG_ A : 0|8@1+ (1,0) [0|255] \"\"  N2,N1"), std::string::npos)
        << qor::testing::readFile(path);
}

// The database is opened read-only, so both insertions are certain to be refused, and the test can
// look at which kind name the 274 entry carries. An extended multiplexing row is reported as
// Unspecified, a group inside a group under the plain group's name.
TEST_F(WritesTest, ARefusedRowOfAKindWithoutTextOfItsOwnNamesTheKindItIsReportedAs)
{
    const std::string path = File("refused_kinds.dbc", R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|3] "" N2
 SG_ Data m0 : 8|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 100 G1 1 : Mux;
SIG_GROUP_ 100 G2 1 : Data;
)");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path, true), 0);
    const std::vector<VMessageSignalAd*>& mappings = database.FindMessage("M1")->GetMessageSignals();
    ASSERT_EQ(mappings.size(), 2u);
    ASSERT_EQ(database.GetSignalGroupList().size(), 2u);
    VMultiplexExtAd* extension = nullptr;
    // Has to give 0 although the database is read-only: it only makes the adapter that is offered
    // for insertion further down. The mappings are indexed in file order, so [1] is Data and [0]
    // is the multiplexor Mux.
    ASSERT_EQ(database.CreateDataAdImp(*mappings[1], *mappings[0], "1-2", extension, true).Type(), 0);
    ASSERT_NE(extension, nullptr);
    extension->AddRef();
    // Names the file's first group and its second as the two ends of the row, which is why the
    // list was checked for two entries before. The reference taken next keeps the adapter until
    // both cases have run.
    auto* nested = new VSignalGroupSignalGroupAd(&database.GetSession().GetRowsetGroupObject(),
        **database.GetSignalGroupList().begin(), **std::next(database.GetSignalGroupList().begin()), database);
    nested->AddRef();
    struct Case
    {
        const char* name;
        std::function<VValidationResultSet()> insert;
        const char* kind;
    };
    const Case cases[] = {
        { "extended multiplexing row", [&] { return database.InsertDataAdImp(*extension); }, "Unspecified" },
        { "signal group in a signal group", [&] { return database.InsertDataAdImp(*nested); }, "Signal Group" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet result = c.insert();
        ASSERT_FALSE(result.GetEntries().empty());
        EXPECT_EQ(result.GetEntries().front().Code(), 274);
        ASSERT_FALSE(result.GetEntries().front().Params().empty());
        EXPECT_EQ(result.GetEntries().front().Params().front(), c.kind);
    }
    nested->Release();
    extension->Release();
}

// Assignment.

// A signal inside one byte keeps its bits in the other byte order (its lowest bit stays); one that
// fills whole bytes keeps them; one that crosses a byte border partly keeps its bytes, its start
// mirrored within its byte.
TEST_F(WritesTest, ASignalThatChangesItsByteOrderKeepsItsBitsWhereTheOtherOrderCanHoldThem)
{
    std::string body = kTwoMessages;
    const std::string c = " SG_ C : 1|1@1+ (1,0) [0|1] \"\" N1\n";
    ASSERT_NE(body.find(c), std::string::npos);
    // The new lines go directly after C's, ahead of the attribute definitions, because an SG_ line
    // belongs to the BO_ line above it: D to H all become signals of M2. Their bits do not overlap
    // each other or C, and H ends with the message's last byte.
    body.insert(body.find(c) + c.size(),
        " SG_ D : 17|4@1+ (1,0) [0|15] \"\" N1\n SG_ E : 6|1@1+ (1,0) [0|1] \"\" N1\n"
        " SG_ F : 13|3@0+ (1,0) [0|7] \"\" N1\n SG_ G : 36|8@1+ (1,0) [0|255] \"\" N1\n"
        " SG_ H : 55|16@0+ (1,0) [0|65535] \"\" N1\n");
    const std::string path = File("byte_order.dbc", body);
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    struct Case
    {
        const char* signal;
        int before;
        int after;
        const char* saved;
    };
    // The expected start follows from the DBC rule that an Intel start is the lowest bit and a
    // Motorola start the highest. B covers bits 9 to 12, so it goes from 9 to 12. G starts at bit
    // 4 of byte 4; mirrored within the byte that is bit 7 - 4 = 3, so 4 * 8 + 3 = 35.
    const Case cases[] = {
        { "A", 0, 7, "SG_ A : 7|8@0+" }, // a whole byte
        { "B", 9, 12, "SG_ B : 12|4@0+" }, // bits 9 to 12
        { "C", 1, 1, "SG_ C : 1|1@0+" },
        { "D", 17, 20, "SG_ D : 20|4@0+" },
        { "E", 6, 6, "SG_ E : 6|1@0+" },
        { "F", 13, 11, "SG_ F : 11|3@1+" }, // Motorola bits 13 to 11 become Intel 11 to 13
        { "G", 36, 35, "SG_ G : 35|8@0+" }, // across a byte border: bytes 4 and 5, mirrored
        { "H", 55, 48, "SG_ H : 48|16@1+" }, // bytes 6 and 7
    };
    std::vector<int> orders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        VSignalAd* signal = database.FindSignal(c.signal);
        ASSERT_NE(signal, nullptr);
        VMessageSignalAd* ms = Mapping(database, c.signal);
        ASSERT_NE(ms, nullptr);
        ASSERT_EQ(ms->GetRow().offset.value, c.before);
        VSignalAd changed(*signal);
        // The order is 0 or 1, so 1 - order flips it whichever way the signal stands. F and H
        // start as Motorola and take the opposite way from the others.
        ASSERT_LT(changed.SetByteorder(1 - signal->GetByteOrder()).Code(), 120);
        EXPECT_EQ(database.AssignDataAdImp(*signal, changed, true).Code(), 0);
        EXPECT_EQ(signal->GetByteOrder(), changed.GetByteOrder());
        // Nobody touched the mapping here: assigning the signal moved it. The adapter must show
        // the new start at once, and the file must show it after the save.
        EXPECT_EQ(ms->GetRow().offset.value, c.after);
        orders.push_back(signal->GetByteOrder());
    }
    EXPECT_EQ(errorDialogs, 0);
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    const std::string text = qor::testing::readFile(path);
    // orders is filled in step with cases, so one index serves both. That holds because an ASSERT
    // failing in the loop above ends the test before this point.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].signal);
        VMessageSignalAd* ms = Mapping(reopened, cases[i].signal);
        ASSERT_NE(ms, nullptr);
        EXPECT_EQ(ms->GetRow().offset.value, cases[i].after);
        EXPECT_EQ(reopened.FindSignal(cases[i].signal)->GetByteOrder(), orders[i]);
        EXPECT_NE(text.find(cases[i].saved), std::string::npos) << text;
    }
}

// The signal has two mappings, and the row of one is missing. The assignment must then leave
// nothing half done: not a signal in the new order with a mapping still placed for the old one.
TEST_F(WritesTest, AMappingThatCannotFollowTheByteOrderPutsTheSignalAndTheOtherMappingsBack)
{
    const std::string path = File("byte_order_fails.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VSignalAd* signal = database.FindSignal("A");
    ASSERT_NE(signal, nullptr);
    // A second mapping of the signal, into M2.
    VMessageSignalAd* made = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*database.FindMessage("M2"), *signal, 16, made).Type(), 0);
    ASSERT_EQ(signal->GetMessageSignals().size(), 2u);
    VMessageSignalAd* first = signal->GetMessageSignals()[0];
    VMessageSignalAd* second = signal->GetMessageSignals()[1];
    // The second mapping's row goes behind the database's back: its write will find no row.
    ASSERT_EQ(database.RemoveDataAdImp(*second).Code(), 0);
    const int order = signal->GetByteOrder();
    VSignalAd changed(*signal);
    ASSERT_LT(changed.SetByteorder(1 - order).Code(), 120);
    errorDialogs = 0;
    const VValidationResult result = database.AssignDataAdImp(*signal, changed, true);
    EXPECT_EQ(result.Code(), 273);
    // The result names the mapping that failed, as message::signal, and not the signal the caller
    // assigned.
    EXPECT_EQ(result.Params(), (std::vector<std::string> { "Message - Signal", "M2::A" }));
    EXPECT_EQ(errorDialogs, 1);
    // Everything written is back as it was, in the table and in the adapters.
    EXPECT_EQ(signal->GetByteOrder(), order);
    EXPECT_EQ(first->GetRow().offset.value, 0);
    VSgbRowsetSignal& signals = database.GetSession().GetRowsetSignal();
    // The adapters alone would not prove the way back, since they could be right while the table
    // is not. The rowset is placed on the row by its key and the stored columns are read from it.
    ASSERT_EQ(signals.SeekRecord(signal->GetRow()), platform::com::S_OK);
    EXPECT_EQ(signals.Current().byteorder.value, order);
    VSgbRowsetMessageSignal& mappings = database.GetSession().GetRowsetMessageSignal();
    ASSERT_EQ(mappings.SeekRecord(first->GetRow()), platform::com::S_OK);
    EXPECT_EQ(mappings.Current().offset.value, 0);
}

// Only a written change of byte order moves the mappings' start bits.
TEST_F(WritesTest, ASignalKeepsItsMappingsStartBitsUnlessANewByteOrderIsWritten)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool newOrder;
        int code;
        int offset;
    };
    // Each case also shortens B from 4 bits to 3. In the last one the start becomes 11 and not 12,
    // which shows that the new length is used: bits 9 to 11, highest bit 11. The first case shows
    // that a new length by itself leaves the start at 9.
    const Case cases[] = {
        { "other column written", false, false, 0, 9 },
        { "new order refused", true, true, 273, 9 },
        { "new order written", false, true, 0, 11 }, // bits 9 to 11 of the new length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string("order_kept_") + (c.readOnly ? "ro" : "rw") + ".dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path, c.readOnly), 0);
        VSignalAd* signal = database.FindSignal("B");
        VMessageSignalAd* ms = Mapping(database, "B");
        ASSERT_TRUE(signal && ms);
        const int order = signal->GetByteOrder();
        VSignalAd changed(*signal);
        ASSERT_LT(changed.SetBitsize(3).Code(), 120);
        if (c.newOrder) {
            ASSERT_LT(changed.SetByteorder(1 - order).Code(), 120);
        }
        const VValidationResult result = database.AssignDataAdImp(*signal, changed, true);
        EXPECT_EQ(result.Code(), c.code);
        if (c.code != 0) {
            EXPECT_EQ(result.Params(), (std::vector<std::string> { "Signal", "B" }));
        }
        EXPECT_EQ(ms->GetRow().offset.value, c.offset);
        // The order changes only if a new one was asked for and could be written. After the
        // refused write the adapter still has the old order, as it still has the old start.
        EXPECT_EQ(signal->GetByteOrder(), c.newOrder && !c.readOnly ? 1 - order : order);
        if (!c.readOnly) {
            VSgbRowsetMessageSignal& mappings = database.GetSession().GetRowsetMessageSignal();
            ASSERT_EQ(mappings.SeekRecord(ms->GetRow()), platform::com::S_OK);
            EXPECT_EQ(mappings.Current().offset.value, c.offset);
        }
    }
}

TEST_F(WritesTest, AssigningWritesTheRowFoundByTheLeftKeyAndReadsItBack)
{
    const std::string path = File("assign.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageAd* m2 = database.FindMessage("M2");
    ASSERT_TRUE(m1 && m2);
    // A copy of the key, not the pointer, so the comparison after the assignment would notice if
    // the adapter's own key had been overwritten.
    const VSgbKey key1 = *m1->GetDbID();

    // Without the key columns: M1 keeps its key and takes M2's other columns but the name.
    VMessageAd source(*m2);
    // The copy gets a name of its own so that the renamed M1 and the untouched M2 can be told
    // apart after the reopening.
    ASSERT_LT(source.SetName("Renamed").Type(), 120);
    // With false the key columns are left out. M1's key finds the row, and the values come from
    // the source, so M1 now has M2's CAN id 200.
    EXPECT_EQ(database.AssignDataAdImp(*m1, source, false).Code(), 0);
    EXPECT_EQ(*m1->GetDbID(), key1);
    EXPECT_EQ(m1->GetName(), "Renamed");
    EXPECT_EQ(m1->GetCanId(), 200);

    // Self-assignment stores what the setters changed in memory.
    ASSERT_LT(m1->SetCanId(300, database).Code(), 120);
    EXPECT_EQ(database.AssignDataAdImp(*m1, *m1, true).Code(), 0);
    EXPECT_EQ(errorDialogs, 0);

    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    VMessageAd* stored = reopened.FindMessage("Renamed");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetCanId(), 300);
    EXPECT_NE(reopened.FindMessage("M2"), nullptr);
}

// A message that carries a packet keeps one virtual signal per member when it is written, and the
// virtual signals of other messages stay.
TEST_F(WritesTest, AWrittenMessageKeepsOneVirtualSignalPerMemberOfItsPackets)
{
    const std::string path = File("virtuals.dbc", "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Part : 0|4@1+ (1,0) [0|15] \"\" N2\n"
                                                  "BO_ 200 M2: 8 N1\n SG_ Carrier : 12|16@1+ (1,0) [0|65535] \"\" N2\n"
                                                  "BO_ 300 M3: 8 N1\n SG_ Other : 0|16@1+ (1,0) [0|65535] \"\" N2\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    // Part goes into two packets in two different messages, so that the write to M2 below has
    // virtual signals of another message, M3, that it could wrongly remove or double.
    for (const char* name : { "Carrier", "Other" }) {
        VSignalAd& packet = *database.FindSignal(name);
        VSignal row = packet.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        packet.SetRow(row);
        VSignalSubsignalAd* member = nullptr;
        ASSERT_LT(database.CreateDataAdImp(packet, *database.FindSignal("Part"), 0, member).Type(), 120) << name;
        ASSERT_NE(member, nullptr);
        database.AddVirtMessageSignalsOfSubsignal(*member); // as the document's command does
    }
    // Looks the message up by name on each call and dereferences it unchecked, so after the
    // renaming it has to be asked for M2b.
    const auto virtualsOf = [&](const char* message) {
        std::vector<VVirtMessageSignalAd*> virtuals;
        database.CollectVirtMessageSignalsOfMessage(*database.FindMessage(message), virtuals);
        return virtuals.size();
    };
    ASSERT_EQ(virtualsOf("M2"), 1u);
    ASSERT_EQ(virtualsOf("M3"), 1u);
    VMessageAd& m2 = *database.FindMessage("M2");
    VMessageAd renamed(m2);
    ASSERT_LT(renamed.SetName("M2b").Type(), 120);
    EXPECT_LT(database.AssignDataAdImp(m2, renamed, false).Code(), 120);
    // Exactly one: 0 would mean that the write lost the member's virtual signal, 2 that it added
    // another beside the old one.
    EXPECT_EQ(virtualsOf("M2b"), 1u);
    EXPECT_EQ(virtualsOf("M3"), 1u);
}

TEST_F(WritesTest, AVirtualMessageSignalIsAssignedWithoutWritingARow)
{
    const std::string path = File("virtual_assign.dbc", "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Part : 0|4@1+ (1,0) [0|15] \"\" N2\n"
                                                        "BO_ 200 M2: 8 N1\n SG_ Carrier : 12|16@1+ (1,0) [0|65535] \"\" N2\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VSignalSubsignalAd* member = PackPartIntoCarrier(database);
    ASSERT_NE(member, nullptr);
    std::vector<VVirtMessageSignalAd*> virtuals;
    database.CollectVirtMessageSignalsOfMessage(*database.FindMessage("M2"), virtuals);
    ASSERT_EQ(virtuals.size(), 1u);
    const VVirtMessageSignalAd copy(*virtuals.front());
    errorDialogs = 0;
    // There is no row to find for a virtual mapping. Were the provider asked, the answer would be
    // 273 with a dialog, as for a row that is gone, so code 0 without a dialog shows that the
    // write is skipped.
    EXPECT_EQ(database.AssignDataAdImp(*virtuals.front(), copy, true).Code(), 0);
    EXPECT_EQ(errorDialogs, 0);
}

TEST_F(WritesTest, AnAssignmentWhoseRowIsGoneAnswers273AndKeepsTheRowRecord)
{
    const std::string path = File("assign_gone.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VNodeAd* node = database.FindNode("N2");
    ASSERT_NE(node, nullptr);
    // Only the row goes. The adapter stays listed, which is why node can still be used, copied and
    // assigned below.
    ASSERT_EQ(database.RemoveDataAdImp(*node).Code(), 0);
    VNodeAd changed(*node);
    ASSERT_LT(changed.SetName("Other").Type(), 120);
    errorDialogs = 0;
    const VValidationResult result = database.AssignDataAdImp(*node, changed, true);
    EXPECT_EQ(result.Code(), 273);
    // The message carries the name the object has, N2, and not the refused new one.
    EXPECT_EQ(result.Params(), (std::vector<std::string> { "Node", "N2" }));
    EXPECT_EQ(errorDialogs, 1);
    EXPECT_EQ(node->GetName(), "N2");
}

// Opening the file yields one control unit for the node, under the node's name. The two passes
// check that a new name reaches both, or neither when the unit's row cannot be written.
TEST_F(WritesTest, ANodeGivesItsNewNameToItsControlUnitsOrPutsEverythingBack)
{
    for (bool unitRowGone : { false, true }) {
        SCOPED_TRACE(unitRowGone ? "control unit row gone" : "all rows present");
        const std::string path = File(unitRowGone ? "rename_fails.dbc" : "rename.dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path), 0);
        VNodeAd* node = database.FindNode("N1");
        ASSERT_NE(node, nullptr);
        std::vector<VControlUnitAd*> units = database.CollectControlUnitsOfNode(*node);
        ASSERT_EQ(units.size(), 1u);
        VControlUnitAd* unit = units.front();
        ASSERT_EQ(unit->GetName(), "N1");
        if (unitRowGone) {
            ASSERT_EQ(database.RemoveDataAdImp(*unit).Code(), 0);
        }
        VNodeAd renamed(*node);
        ASSERT_LT(renamed.SetName("Engine").Type(), 120);
        const VValidationResult result = database.AssignDataAdImp(*node, renamed, true);
        if (!unitRowGone) {
            EXPECT_EQ(result.Code(), 0);
            EXPECT_EQ(node->GetName(), "Engine");
            EXPECT_EQ(unit->GetName(), "Engine");
            VSgbDatabase reopened;
            SaveAndReopen(database, reopened, path);
            EXPECT_EQ(Names(reopened.GetNodeList()), (std::vector<std::string> { "Engine", "N2" }));
            continue;
        }
        EXPECT_EQ(result.Code(), 273);
        // The failure is reported for the control unit, although the caller assigned the node. The
        // checks below then make sure that the node's own row holds N1 again, in the adapter and
        // in the table.
        EXPECT_EQ(result.Params(), (std::vector<std::string> { "Control Unit (ECU)", "N1" }));
        EXPECT_EQ(node->GetName(), "N1");
        EXPECT_EQ(unit->GetName(), "N1");
        VSgbRowsetNode& nodes = database.GetSession().GetRowsetNode();
        ASSERT_EQ(nodes.SeekRecord(node->GetRow()), platform::com::S_OK);
        EXPECT_EQ(nodes.Current().name.value, "N1");
    }
}

// Level starts as an attribute of messages, object type 8, and is moved to signals, type 10. In
// the refused pass the objects must look as if nothing had been tried, so the attributes may move
// only after the row has been written.
TEST_F(WritesTest, ADefinitionThatChangesItsObjectTypeMovesItsAttributesOnceItsRowIsWritten)
{
    for (bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "write refused" : "written");
        const std::string path = File(readOnly ? "move_attribute_ro.dbc" : "move_attribute.dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path, readOnly), 0);
        VAttrDefAd* def = database.FindAttrDef("Level");
        ASSERT_NE(def, nullptr);
        VMessageAd* message = database.FindMessage("M1");
        VSignalAd* signal = database.FindSignal("A");
        ASSERT_NE(message->FindAttribute(*def), nullptr);
        ASSERT_EQ(signal->FindAttribute(*def), nullptr);
        VAttrDefAd changed(*def);
        ASSERT_LT(changed.SetObjectType(10).Code(), 120);
        const VValidationResult result = database.AssignDataAdImp(*def, changed, true);
        if (readOnly) {
            // Nothing moved: the messages keep the attribute, the signals never got it.
            EXPECT_EQ(result.Code(), 273);
            EXPECT_EQ(result.Params(), (std::vector<std::string> { "Attribute Definition", "Level" }));
            EXPECT_EQ(def->GetAttrObjectType(), 8);
            EXPECT_NE(message->FindAttribute(*def), nullptr);
            EXPECT_EQ(signal->FindAttribute(*def), nullptr);
            continue;
        }
        EXPECT_EQ(result.Code(), 0);
        EXPECT_EQ(def->GetAttrObjectType(), 10);
        EXPECT_EQ(message->FindAttribute(*def), nullptr);
        ASSERT_NE(signal->FindAttribute(*def), nullptr);
        // The signal has the attribute but no value of its own, so it shows the definition's
        // default.
        EXPECT_EQ(signal->FindAttribute(*def)->GetAttrValAd(), nullptr);
        VSgbDatabase reopened;
        SaveAndReopen(database, reopened, path);
        EXPECT_NE(qor::testing::readFile(path).find("BA_DEF_ SG_  \"Level\" INT 0 100;"), std::string::npos)
            << qor::testing::readFile(path);
    }
}

// A definition that keeps its object type keeps the objects' values when its row changes.
TEST_F(WritesTest, ADefinitionThatKeepsItsObjectTypeKeepsTheValuesOfItsObjects)
{
    const std::string path = File("keep_values.dbc", std::string(kTwoMessages) + "BA_ \"Level\" BO_ 100 7;\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* def = database.FindAttrDef("Level");
    ASSERT_NE(def, nullptr);
    VMessageAd* message = database.FindMessage("M1");
    ASSERT_NE(message->FindAttribute(*def), nullptr);
    const VAttrValAd* value = message->FindAttribute(*def)->GetAttrValAd();
    ASSERT_NE(value, nullptr);
    VAttrDefAd changed(*def);
    ASSERT_LT(changed.SetMaximum(200).Code(), 120);
    EXPECT_EQ(database.AssignDataAdImp(*def, changed, true).Code(), 0);
    ASSERT_NE(message->FindAttribute(*def), nullptr);
    // Compares the pointers: the message must keep the very same value adapter, not get a new one
    // with an equal number. The number 7 is then checked as well, and it fits the range before and
    // after the new maximum.
    EXPECT_EQ(message->FindAttribute(*def)->GetAttrValAd(), value);
    EXPECT_EQ(static_cast<int>(value->GetNumberValue()), 7);
}

// A definition moved to received signals reaches the virtual receptions of a packet's members, and
// only them; moved on to message signals it reaches the virtual mappings instead, and moved on to
// signals it leaves both again.
TEST_F(WritesTest, ADefinitionMovedToReceivedSignalsReachesTheVirtualReceptionsOnly)
{
    const std::string path = File("virtual_attributes.dbc",
        "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Part : 0|4@1+ (1,0) [0|15] \"\" N2\n"
        "BO_ 200 M2: 8 N1\n SG_ Carrier : 12|16@1+ (1,0) [0|65535] \"\" N2\n"
        "BA_DEF_ BO_ \"Level\" INT 0 100;\nBA_DEF_DEF_ \"Level\" 5;\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VSignalSubsignalAd* member = PackPartIntoCarrier(database);
    ASSERT_NE(member, nullptr);
    database.AddVirtNodeRxSignalsOfSubsignal(*member);
    ASSERT_EQ(database.GetVirtMessageSignalList().size(), 1u);
    ASSERT_EQ(database.GetVirtNodeRxSignalList().size(), 1u);
    VVirtMessageSignalAd* virtualMapping = database.GetVirtMessageSignalList().front();
    VVirtNodeRxSignalAd* virtualReception = database.GetVirtNodeRxSignalList().front();
    // The results are dropped; the calls are made for their effect. Both virtual adapters have
    // been asked for their attributes before the definition moves, so the steps below have to
    // bring existing lists up to date.
    virtualMapping->GetAttributeList();
    virtualReception->GetAttributeList();
    VAttrDefAd* def = database.FindAttrDef("Level");
    ASSERT_NE(def, nullptr);
    struct Step
    {
        int objectType;
        bool onReception;
        bool onMapping;
        bool onSignal;
    };
    // The steps build on each other: the definition goes from messages to 7, received signals,
    // then to 9, message signals, then to 10, signals. Each step thus checks arriving at one kind
    // of object and leaving the one before.
    const Step steps[] = { { 7, true, false, false }, { 9, false, true, false }, { 10, false, false, true } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.objectType);
        VAttrDefAd changed(*def);
        // A file has no definitions of message signals: that type is set on the row itself.
        if (step.objectType == 9)
            changed.GetRow().objectType.Set(9, DBSTATUS_S_OK);
        else
            ASSERT_LT(changed.SetObjectType(step.objectType).Code(), 120);
        ASSERT_EQ(database.AssignDataAdImp(*def, changed, true).Code(), 0);
        ASSERT_EQ(def->GetAttrObjectType(), step.objectType);
        EXPECT_EQ(virtualReception->FindAttribute(*def) != nullptr, step.onReception);
        EXPECT_EQ(virtualMapping->FindAttribute(*def) != nullptr, step.onMapping);
        // This looks at the member signal itself, whereas the two lines above look at its virtual
        // mapping and reception inside the packet.
        EXPECT_EQ(database.FindSignal("Part")->FindAttribute(*def) != nullptr, step.onSignal);
        EXPECT_EQ(database.FindMessage("M2")->FindAttribute(*def), nullptr);
    }
}

// Removal.

TEST_F(WritesTest, ARemovedObjectLeavesItsListAndTheFile)
{
    // The + 11 steps over the line BU_: N1 N2 with its newline, so the file has one node list,
    // with N3 added. N3 sends and receives nothing, so no message or mapping stands in the way of
    // its removal.
    const std::string path = File("remove.dbc", std::string("BU_: N1 N2 N3\n") + (kTwoMessages + 11));
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    ASSERT_EQ(Names(database.GetNodeList()), (std::vector<std::string> { "N1", "N2", "N3" }));
    VNodeAd* node = database.FindNode("N3");
    ASSERT_NE(node, nullptr);
    // Without this reference the adapter might be gone after the erase, and the count and key
    // could not be read from it. The count must drop by exactly one, the list's share.
    node->AddRef();
    const int references = node->RefCount();
    EXPECT_EQ(database.EraseDataAdImp(*node).Code(), 0);
    EXPECT_EQ(node->RefCount(), references - 1);
    EXPECT_EQ(Names(database.GetNodeList()), (std::vector<std::string> { "N1", "N2" }));
    // The object must be gone from the lookup by key too, not just from the list.
    EXPECT_EQ(database.FindNodeByKey(*node->GetDbID()), nullptr);
    node->Release();
    // A removed network leaves its list, the list's reference with it.
    VNetworkAd* network = database.GetNetworkList().front();
    network->AddRef();
    const int held = network->RefCount();
    EXPECT_EQ(database.EraseDataAdImp(*network).Code(), 0);
    EXPECT_TRUE(database.GetNetworkList().empty());
    EXPECT_EQ(network->RefCount(), held - 1);
    network->Release();
    EXPECT_EQ(errorDialogs, 0);
    // The node row is gone from the file (the network row is the file's own and is written anew).
    database.Close();
    database.Disconnect();
    VSgbDatabase fresh;
    ASSERT_EQ(Open(fresh, path), 0);
    VNodeAd* n3 = fresh.FindNode("N3");
    ASSERT_NE(n3, nullptr);
    ASSERT_EQ(fresh.EraseDataAdImp(*n3).Code(), 0);
    VSgbDatabase reopened;
    SaveAndReopen(fresh, reopened, path);
    EXPECT_EQ(Names(reopened.GetNodeList()), (std::vector<std::string> { "N1", "N2" }));
    const std::string text = qor::testing::readFile(path);
    const std::size_t nodes = text.find("BU_:");
    ASSERT_NE(nodes, std::string::npos);
    // Only the text of the BU_: line is searched, from its start to the end of that line, so the
    // check says nothing about the rest of the file.
    EXPECT_EQ(text.substr(nodes, text.find('\n', nodes) - nodes).find("N3"), std::string::npos) << text;
}

TEST_F(WritesTest, ARemovedNetworkLeavesItsListAndTheFile)
{
    // Networks are made only where their protocol can be written: here by the bus-type attribute.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    // The first pass shows that the new network really is written when it stays; without it, a
    // file lacking Chassis after the removal would prove little.
    for (bool remove : { false, true }) {
        SCOPED_TRACE(remove ? "made and removed" : "made");
        const std::string path = File(remove ? "remove_network.dbc" : "made_network.dbc", R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_  "DBName" STRING ;
BA_DEF_  "BusType" STRING ;
BA_DEF_DEF_  "DBName" "";
BA_DEF_DEF_  "BusType" "CAN";
BA_ "DBName" "Body";
)");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path), 0);
        ASSERT_EQ(database.GetNetworkList().size(), 1u);
        VNetworkAd* network = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(network).Type(), 0) << lastError;
        VNetworkAd named(*network);
        ASSERT_LT(named.SetName("Chassis").Type(), 120);
        ASSERT_EQ(database.AssignDataAdImp(*network, named, true).Code(), 0);
        if (remove) {
            network->AddRef();
            const int held = network->RefCount();
            EXPECT_EQ(database.EraseDataAdImp(*network).Code(), 0);
            EXPECT_EQ(network->RefCount(), held - 1);
            // The key is read from the erased adapter, which the reference taken above keeps alive
            // until the Release() on the next line.
            EXPECT_EQ(database.FindNetworkByKey(*network->GetDbID()), nullptr);
            network->Release();
        }
        EXPECT_EQ(database.GetNetworkList().size(), remove ? 1u : 2u);
        ASSERT_TRUE(database.Save());
        database.Disconnect();
        // The file takes its name from the last network row.
        const std::string text = qor::testing::readFile(path);
        // Each line compares a search result with the expected flag. With remove false, Chassis
        // must be found and Body must not; with remove true it is the other way round.
        EXPECT_EQ(text.find("BA_ \"DBName\" \"Chassis\";") != std::string::npos, !remove) << text;
        EXPECT_EQ(text.find("BA_ \"DBName\" \"Body\";") != std::string::npos, remove) << text;
    }
}

// A deleted value leaves its object showing the default; the other object's value stays.
TEST_F(WritesTest, ADeletedAttributeValueLeavesItsObjectWithTheDefault)
{
    const std::string path
        = File("delete_value.dbc", std::string(kTwoMessages) + "BA_ \"Level\" BO_ 100 7;\nBA_ \"Level\" BO_ 200 9;\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* def = database.FindAttrDef("Level");
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageAd* m2 = database.FindMessage("M2");
    ASSERT_TRUE(def && m1 && m2);
    ASSERT_TRUE(m1->FindAttribute(*def) && m2->FindAttribute(*def));
    VAttrValAd* value = m1->FindAttribute(*def)->GetAttrValAd();
    const VAttrValAd* other = m2->FindAttribute(*def)->GetAttrValAd();
    ASSERT_TRUE(value && other);
    // Passed as its root type, so the kind of the object has to be found at run time. The test
    // holds no reference to the value and does not use the pointer after this call.
    EXPECT_EQ(database.DeleteDataAdImp(*static_cast<VDataAdRoot*>(value)).Code(), 0);
    EXPECT_EQ(m1->FindAttribute(*def)->GetAttrValAd(), nullptr);
    ASSERT_EQ(m2->FindAttribute(*def)->GetAttrValAd(), other);
    EXPECT_EQ(static_cast<int>(other->GetNumberValue()), 9);
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    const std::string text = qor::testing::readFile(path);
    // Just the value line of message 100 has to go. The definition and its default stay, and the
    // next check finds the line of message 200 unchanged.
    EXPECT_EQ(text.find("BA_ \"Level\" BO_ 100"), std::string::npos) << text;
    EXPECT_NE(text.find("BA_ \"Level\" BO_ 200 9;"), std::string::npos) << text;
}

TEST_F(WritesTest, ARemovalTheProviderRefusesKeepsTheAdapterListed)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool rowGone;
    };
    const Case cases[] = { { "row already gone", false, true }, { "read-only open", true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string("refused_remove_") + (c.readOnly ? "ro" : "rw") + ".dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path, c.readOnly), 0);
        VMessageSignalAd* ms = Mapping(database, "B");
        ASSERT_NE(ms, nullptr);
        if (c.rowGone) {
            // Takes the row but leaves the adapter listed, so the erase below meets an adapter
            // whose row is already gone. The list size and the reference count are read after this
            // step, to measure the refused erase alone.
            ASSERT_EQ(database.RemoveDataAdImp(*ms).Code(), 0);
        }
        const std::size_t listed = database.GetMessageSignalList().size();
        const int references = ms->RefCount();
        errorDialogs = 0;
        const VValidationResult result = database.EraseDataAdImp(*ms);
        EXPECT_EQ(result.Code(), 275);
        EXPECT_EQ(result.Params(), (std::vector<std::string> { "Message - Signal", "M1::B" }));
        EXPECT_EQ(errorDialogs, 1);
        // List and reference count are as before, so after a refused removal the adapter stays
        // usable and still belongs to its list.
        EXPECT_EQ(database.GetMessageSignalList().size(), listed);
        EXPECT_EQ(ms->RefCount(), references);
    }
}

} // namespace
} // namespace editor
