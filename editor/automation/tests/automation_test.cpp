// The automation objects driven through their tables of functions, as a plug-in calls them, over a
// document on a DBC file read through the provider.
#include "editor/automation/automation.h"

#include "editor/automation/tests/automation_fixture.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"

#include <functional>

namespace editor {
namespace {

using namespace automation_tests;

// Identity, dispatch without type information, creation failures.

TEST_F(AutomationTest, MessageAnswersItsInterfacesWithOnePointer)
{
    // COM identifies an object by its IUnknown pointer. Here the data root and the newest message
    // interface share that pointer as well, which shows that they form one chain of tables and not
    // separate bases.
    ComPtr<ISigbaseMessage> message = Message("M1");
    void* primary = nullptr;
    void* root = nullptr;
    void* unknown = nullptr;
    ASSERT_EQ(message->QueryInterface(ISigbaseMessage3::iid, &primary), com::S_OK);
    ASSERT_EQ(message->QueryInterface(ISigbaseDataRoot::iid, &root), com::S_OK);
    ASSERT_EQ(message->QueryInterface(com::IID_IUnknown, &unknown), com::S_OK);
    EXPECT_EQ(primary, root);
    EXPECT_EQ(primary, unknown);
    // Every successful query added a reference, so three have to be given back. Casting from void*
    // straight to IUnknown relies on the equality checked just above.
    for (void* p : { primary, root, unknown })
        static_cast<com::IUnknown*>(p)->Release();
    // Starts as its own address, a value that is surely not null, so the check below proves that
    // the refused query cleared it.
    void* other = &other;
    EXPECT_EQ(message->QueryInterface(ISigbaseSignal::iid, &other), com::E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

// The sequence interface has its own table, so its pointer differs from the database's. A query
// from it for IDispatch still has to reach the primary table; otherwise a caller would see two
// identities for one object.
TEST_F(AutomationTest, SecondInterfacesOfTheDatabaseLeadBackToThePrimary)
{
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    EXPECT_NE(static_cast<void*>(sequence.get()), static_cast<void*>(database.get()));
    ComPtr<com::IDispatch> dispatch;
    ASSERT_EQ(sequence.as(dispatch), com::S_OK);
    // The database is cast to IDispatch before void*, so that both sides are compared as the same
    // base and no offset between bases can upset the result.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(static_cast<com::IDispatch*>(database.get())));
}

// The object reports one type information, which leaves 0 as the sole valid index; asking for
// index 1 therefore gives DISP_E_BADINDEX. Invoke fails, yet the direct call of get_CanId answers
// 100, so callers have to go through the table.
TEST_F(AutomationTest, DispatchHasNoTypeLibraryButTheTableWorks)
{
    ComPtr<ISigbaseMessage> message = Message("M1");
    com::UINT count = 0;
    EXPECT_EQ(message->GetTypeInfoCount(&count), com::S_OK);
    EXPECT_EQ(count, 1u);
    com::ITypeInfo* info = nullptr;
    EXPECT_EQ(message->GetTypeInfo(1, 0, &info), com::DISP_E_BADINDEX);
    EXPECT_TRUE(com::FAILED(message->Invoke(1, com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr)));
    LONG id = 0;
    EXPECT_EQ(message->get_CanId(&id), com::S_OK);
    EXPECT_EQ(id, 100);
}

TEST_F(AutomationTest, ThrowingAllocationLeavesTheCallerNull)
{
    // Makes the next creation fail as if memory had run out. TearDown sets the count back to 0, so
    // a failure left unused does not reach the next test.
    automation::FailNextCreations(1);
    // The variable holds its own address at first. Null afterwards can then come from CreateObject
    // alone and not from the initial value.
    com::Object<automation::VSgbCOMMessage>* object = reinterpret_cast<com::Object<automation::VSgbCOMMessage>*>(&object);
    EXPECT_EQ(automation::CreateObject<automation::VSgbCOMMessage>(&object), com::E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(automation::CreateObject<automation::VSgbCOMMessage>(nullptr), com::E_POINTER);
}

// Collections and the enumerator.

TEST_F(AutomationTest, CollectionItemIndexes)
{
    // The vehicles serve as the empty collection, since the file defines none. The count of 4 is
    // asserted first because the cases below are built from it.
    ComPtr<ISigbaseCollection> signals = Signals();
    ComPtr<ISigbaseCollection> vehicles;
    ASSERT_EQ(database->get_Vehicles(vehicles.put()), com::S_OK);
    LONG count = 0;
    ASSERT_EQ(signals->get_Count(&count), com::S_OK);
    ASSERT_EQ(count, 4);
    struct Case
    {
        const char* name;
        ISigbaseCollection* collection;
        LONG index;
        com::HRESULT expected;
    };
    // Indexes run from 1 to count. Index 0 is a bad argument (E_INVALIDARG), while an index past
    // the end is E_FAIL: 5 for the four signals, and already 1 for the empty collection. A caller
    // can tell the two mistakes apart by the code.
    const Case cases[] = {
        { "index 0", signals.get(), 0, com::E_INVALIDARG },
        { "count plus one", signals.get(), count + 1, com::E_FAIL },
        { "last", signals.get(), count, com::S_OK },
        { "first of an empty collection", vehicles.get(), 1, com::E_FAIL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        com::Variant item;
        EXPECT_EQ(c.collection->get_Item(c.index, &item.v), c.expected);
    }
    EXPECT_EQ(signals->get_Item(1, nullptr), com::E_POINTER);
}

TEST_F(AutomationTest, EnumeratorCopiesWhatIsLeft)
{
    // Of four signals two are skipped, so a request for three copies two, sets fetched to 2 and
    // answers S_FALSE. A caller has to read fetched, as S_FALSE alone does not tell how many
    // entries are filled.
    ComPtr<ISigbaseCollection> signals = Signals();
    ComPtr<com::IUnknown> unknown;
    ASSERT_EQ(signals->get__NewEnum(unknown.put()), com::S_OK);
    ComPtr<com::IEnumVARIANT> enumerator;
    ASSERT_EQ(unknown.as(enumerator), com::S_OK);
    ASSERT_EQ(enumerator->Skip(2), com::S_OK);
    com::VARIANT items[3];
    com::ULONG fetched = 99;
    // Without a place for the fetched count, a request for more than one item is refused. The
    // refusal must not move the position: the next call still finds both remaining signals.
    EXPECT_EQ(enumerator->Next(2, items, nullptr), com::E_POINTER);
    EXPECT_EQ(enumerator->Next(3, items, &fetched), com::S_FALSE);
    EXPECT_EQ(fetched, 2u);
    // The array holds raw variants that release nothing by themselves, so the caller clears the
    // entries that were filled, and no others.
    for (com::ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(items[i].vt, com::VT_UNKNOWN);
        com::VariantClear(&items[i]);
    }
}

// A collection keeps the rows it had when it was fetched. The signal created afterwards is missing
// from the old collection and appears once in a fresh one, so a plug-in has to fetch again after a
// change. Signals are matched by id, because a new object is made for a row at every call.
TEST_F(AutomationTest, CollectionIsASnapshot)
{
    ComPtr<ISigbaseCollection> before = Signals();
    ComPtr<ISigbaseSignal> created;
    LONG success = 0;
    ASSERT_EQ(database->CreateSignal(created.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    LONG id = 0;
    ASSERT_EQ(created->get_Id(&id), com::S_OK);
    // Gathers the ids of whichever collection it is given, so that the old and the fresh one are
    // judged in the same way.
    const auto idsOf = [&](ISigbaseCollection* c) {
        std::vector<LONG> ids;
        for (const auto& s : Items<ISigbaseSignal>(c)) {
            LONG each = 0;
            s->get_Id(&each);
            ids.push_back(each);
        }
        return ids;
    };
    const std::vector<LONG> old = idsOf(before.get());
    EXPECT_EQ(std::count(old.begin(), old.end(), id), 0);
    const std::vector<LONG> now = idsOf(Signals().get());
    EXPECT_EQ(std::count(now.begin(), now.end(), id), 1);
}

// Two calls give two objects for one value table, so pointers cannot be used to ask whether two
// objects mean the same row. The ids can, within one database.
TEST_F(AutomationTest, EveryCallGivesANewObjectOverTheSameRow)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    ComPtr<ISigbaseValueTable> first;
    ComPtr<ISigbaseValueTable> second;
    ASSERT_EQ(a->get_ValueTable(first.put()), com::S_OK);
    ASSERT_EQ(a->get_ValueTable(second.put()), com::S_OK);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    LONG id1 = 0;
    // The two ids start out different, so the comparison fails if the getters write nothing.
    LONG id2 = 1;
    first->get_Id(&id1);
    second->get_Id(&id2);
    EXPECT_EQ(id1, id2);

    // C has no value table. That is no error: the call answers S_OK with a null pointer, and
    // callers must test the pointer before using it.
    ComPtr<ISigbaseValueTable> none;
    ASSERT_EQ(Signal("C")->get_ValueTable(none.put()), com::S_OK);
    EXPECT_FALSE(none);
}

// A plug-in may still hold objects when the document closes. They remain callable and answer
// E_UNEXPECTED, both the message and the database object itself.
TEST_F(AutomationTest, ObjectsOfAClosedDocumentAnswerUnexpected)
{
    ComPtr<ISigbaseMessage> message = Message("M1");
    document->OnCloseDocument();
    LONG id = 0;
    EXPECT_EQ(message->get_CanId(&id), com::E_UNEXPECTED);
    EXPECT_EQ(database->UpdateAllViews(), com::E_UNEXPECTED);
}

// The change rule and command sequences.

TEST_F(AutomationTest, ChangeOutsideASequenceIsWrittenAtOnceWithoutUndo)
{
    // Outside a sequence the setter writes the row directly: the DLC is 4 at once, the command
    // history does not grow and no view is redrawn. The caller therefore has to ask for the redraw
    // with UpdateAllViews, which makes the count go from 0 to 1.
    ComPtr<ISigbaseMessage> message = Message("M1");
    LONG accepted = 0;
    ASSERT_EQ(message->SetDlc(4, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(db().FindMessage("M1")->GetDlc(), 4);
    EXPECT_EQ(TheCommandManager().Size(), undoSteps);
    EXPECT_EQ(view.updates, 0);
    ASSERT_EQ(database->UpdateAllViews(), com::S_OK);
    EXPECT_EQ(view.updates, 1);
}

// Between Begin and End the rows are created right away, but the redraw is held back and the
// commands are collected. EndSequence then adds one entry to the history and updates the view
// once, however many calls were made.
TEST_F(AutomationTest, SequenceIsOneUndoStepWithOneRedraw)
{
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    const std::size_t messages = db().GetMessageList().size();
    const std::size_t signals = db().GetSignalList().size();
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ComPtr<ISigbaseMessage> message;
    ComPtr<ISigbaseSignal> signal;
    ComPtr<ISigbaseMessageSignal> placed;
    LONG success = 0;
    ASSERT_EQ(database->CreateMessage(message.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ASSERT_EQ(database->CreateSignal(signal.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    // Takes the two objects created earlier in the same open sequence, so their rows must already
    // exist in the database before EndSequence.
    ASSERT_EQ(database->CreateMessageSignal(message.get(), signal.get(), 0, placed.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    EXPECT_EQ(view.updates, 0);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    EXPECT_EQ(view.updates, 1);
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    // The step is a VSgbDoneCommands, a bundle of commands that have already run. Its size of 3
    // stands for the message, the signal and the placement.
    const auto* step = dynamic_cast<const VSgbDoneCommands*>(TheCommandManager().GetCommands().back());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Size(), 3u);
    // The objects are let go before the undo takes away the rows they stand for.
    message.reset();
    signal.reset();
    placed.reset();
    document->OnEditUndo();
    EXPECT_EQ(db().GetMessageList().size(), messages);
    EXPECT_EQ(db().GetSignalList().size(), signals);
}

// Closing with nothing open is accepted and leaves no trace: no empty undo step and no redraw. A
// plug-in may thus call EndSequence on a path where it began nothing.
TEST_F(AutomationTest, EndWithoutBeginChangesNothing)
{
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    EXPECT_EQ(sequence->EndSequence(), com::S_OK);
    EXPECT_EQ(TheCommandManager().Size(), undoSteps);
    EXPECT_EQ(view.updates, 0);
}

// The DLC goes from 8 to 5 in the first sequence and to 6 in the second. The second Begin drops
// the record of the first sequence but not its change, so a single step is added and its undo
// leads back to 5, not to 8.
TEST_F(AutomationTest, SecondBeginReplacesTheFirstSequence)
{
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    ComPtr<ISigbaseMessage> message = Message("M1");
    LONG accepted = 0;
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(message->SetDlc(5, &accepted), com::S_OK);
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(message->SetDlc(6, &accepted), com::S_OK);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    document->OnEditUndo();
    EXPECT_EQ(db().FindMessage("M1")->GetDlc(), 5);
    // The document's views update at once again.
    const int before = view.updates;
    // Compared with the count just read, because the sequence and the undo may have redrawn the
    // view already. An immediate update shows that the replaced sequence left no hold behind.
    ASSERT_EQ(database->UpdateAllViews(), com::S_OK);
    EXPECT_EQ(view.updates, before + 1);
}

// One sequence is open at a time across all documents. Starting one on the other document ends the
// hold on the first, whose pending update then arrives: the count is 0 while held, 1 after the
// second Begin, and 2 after a further direct update.
TEST_F(AutomationTest, BeginOnAnotherDocumentGivesTheFirstItsUpdatesBack)
{
    VSgbDatabaseDocument other;
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\nBO_ 1 Other: 8 X\n", "other2.dbc");
    ASSERT_TRUE(other.OnOpenDocument(otherPath));
    ComPtr<ISigbaseDatabase2> otherDatabase = CreateDatabaseObject(other.GetDatabase(), other);
    ComPtr<ISigbaseCommandSequence> first = Second<ISigbaseCommandSequence>();
    ComPtr<ISigbaseCommandSequence> second;
    ASSERT_EQ(otherDatabase.as(second), com::S_OK);
    ASSERT_EQ(first->BeginSequence(), com::S_OK);
    ASSERT_EQ(database->UpdateAllViews(), com::S_OK);
    EXPECT_EQ(view.updates, 0);
    ASSERT_EQ(second->BeginSequence(), com::S_OK);
    EXPECT_EQ(view.updates, 1); // the held-back update arrives
    ASSERT_EQ(second->EndSequence(), com::S_OK);
    ASSERT_EQ(database->UpdateAllViews(), com::S_OK);
    EXPECT_EQ(view.updates, 2);
    // TearDown clears the commands of the fixture's document only. The command manager outlives
    // this local document, so its commands have to be removed here.
    TheCommandManager().RemoveCommandsOf(other);
}

// A refused value is not a failed call: the setter answers S_OK and reports the refusal as 0 in
// its last argument. Code that checks the HRESULT alone would take every case below for a success.
TEST_F(AutomationTest, RefusedSettersAnswerZeroAndKeepTheRow)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    ComPtr<ISigbaseSignal2> f = Signal("F");
    ComPtr<ISigbaseMessage> m1 = Message("M1");
    ComPtr<ISigbaseValueTable> table;
    ASSERT_EQ(a->get_ValueTable(table.put()), com::S_OK);
    ASSERT_TRUE(table);
    // The text is exactly 33 characters long, one more than the 32 that a table name may have.
    com::BSTR longName = Text("a_name_of_thirty_three_characters");
    double zero = 0;
    LONG length32 = 32;
    LONG length33 = 33;
    struct Case
    {
        const char* name;
        std::function<com::HRESULT(LONG*)> call;
        LONG expected;
    };
    // The limits are met from both sides where that is possible: F is a 32-bit float, so 32 passes
    // and 33 does not. 0x800 is 2048, one above the largest 11-bit identifier 0x7FF, and 200
    // already belongs to M2. A factor of 0 would map every raw value to the same number.
    const Case cases[] = {
        { "float length 32", [&](LONG* r) { return f->SetLength(&length32, r); }, 1 },
        { "float length 33", [&](LONG* r) { return f->SetLength(&length33, r); }, 0 },
        { "factor 0", [&](LONG* r) { return a->SetFactor(&zero, r); }, 0 },
        { "unspecified value type (information)", [&](LONG* r) { return a->SetValueType(-1, r); }, 0 },
        { "33-character table name (information)", [&](LONG* r) { return table->SetName(longName, r); }, 0 },
        { "identifier out of range", [&](LONG* r) { return m1->SetCanId(0x800, r); }, 0 },
        { "identifier already used", [&](LONG* r) { return m1->SetCanId(200, r); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1, so an expected 0 must have been written by the call.
        LONG result = -1;
        EXPECT_EQ(c.call(&result), com::S_OK);
        EXPECT_EQ(result, c.expected);
    }
    com::SysFreeString(longName);
    EXPECT_EQ(db().FindSignal("F")->GetBitsize(), 32);
    EXPECT_EQ(db().FindSignal("A")->GetFactor(), 1.0);
    EXPECT_EQ(db().FindMessage("M1")->GetCanId(), 100);
}

// Answer 0 does not always mean an error: here the adapter reports no more than a warning, and the
// object still answers 0. The test first builds a row that can give such a warning, then checks
// the code on a copy, and only then goes through the automation object.
TEST_F(AutomationTest, SetterWithOnlyAWarningAnswersZero)
{
    // A signal of unspecified value type: its length check can only warn.
    VSignalAd* row = db().FindSignal("C");
    // Changes a copy and assigns it to the row through the database, because the setter of the
    // object refuses a value type of -1. The true record therefore holds a state that could not be
    // reached through automation.
    VSignalAd copy(*row);
    VSignal record = copy.GetRow();
    record.valuetype.value = -1;
    copy.SetRow(record);
    ASSERT_LT(db().AssignDataAdImp(*row, copy, true).Code(), 120);
    // Tries the same length on a throwaway copy to make sure of the premise: a code from 52 to
    // 119, heavier than a mere note and below the 120 from which the tests treat a result as an
    // error. The length 8 is the one C already has, so the value type is left as the cause.
    VSignalAd probe(*row);
    const int code = probe.SetBitsize(8).Code();
    ASSERT_GE(code, 52);
    ASSERT_LT(code, 120);
    LONG length = 8;
    LONG accepted = -1;
    ASSERT_EQ(Signal("C")->SetLength(&length, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
}

// Both values start at -1, so the expected 1 and 2 have to come from the getters. They are the
// defaults a plug-in meets when no settings were stored.
TEST_F(AutomationTest, DisplayOptionsOfAFreshInstallation)
{
    ComPtr<ISigbaseDisplayOptions> options = Second<ISigbaseDisplayOptions>();
    LONG intFormat = -1;
    LONG numberFormat = -1;
    ASSERT_EQ(options->get_IntAttribDisplayFormat(&intFormat), com::S_OK);
    ASSERT_EQ(options->get_NumberFormat(&numberFormat), com::S_OK);
    EXPECT_EQ(intFormat, 1);
    EXPECT_EQ(numberFormat, 2);
}

// Format 0 is turned down before anything is tried: the result is an error code, the output
// argument keeps its 7 and no file appears. The next test shows the other outcome, where the
// format is taken but the export fails.
TEST_F(AutomationTest, ExportInAnotherFormatIsNotSupported)
{
    ComPtr<ISigbaseExport> exporter = Second<ISigbaseExport>();
    ComPtr<ISigbaseCollection> nodes;
    ASSERT_EQ(database->get_Nodes(nodes.put()), com::S_OK);
    com::Variant node;
    ASSERT_EQ(nodes->get_Item(1, &node.v), com::S_OK);
    com::BSTR file = Text((qor::testing::scratchFolder() / "node.zod").string().c_str());
    LONG failed = 7;
    // The cast performs no query. It relies on the IUnknown pointer of a node being the pointer of
    // its primary interface, as the first test shows for messages.
    EXPECT_EQ(exporter->ExportNode(reinterpret_cast<ISigbaseNode*>(node.v.punkVal), file, 0, &failed),
        com::CO_E_NOT_SUPPORTED);
    EXPECT_EQ(failed, 7);
    com::SysFreeString(file);
    EXPECT_FALSE(std::filesystem::exists(qor::testing::scratchFolder() / "node.zod"));
}

// An export in the one format taken is attempted and fails: no file of that kind is written here.
TEST_F(AutomationTest, ExportOfANodeInTheTakenFormatIsTriedAndFails)
{
    ComPtr<ISigbaseExport> exporter = Second<ISigbaseExport>();
    ComPtr<ISigbaseCollection> nodes;
    ASSERT_EQ(database->get_Nodes(nodes.put()), com::S_OK);
    com::Variant node;
    ASSERT_EQ(nodes->get_Item(1, &node.v), com::S_OK);
    com::BSTR file = Text((qor::testing::scratchFolder() / "node_taken.zod").string().c_str());
    LONG failed = 7;
    // The last argument reports failure, the reverse of the setters: 1 means that the export did
    // not succeed, although the call answers S_OK. A plug-in must not read this 1 as acceptance.
    EXPECT_EQ(exporter->ExportNode(reinterpret_cast<ISigbaseNode*>(node.v.punkVal), file, 1, &failed), com::S_OK);
    EXPECT_EQ(failed, 1);
    com::SysFreeString(file);
    EXPECT_FALSE(std::filesystem::exists(qor::testing::scratchFolder() / "node_taken.zod"));
}

// The database object.

TEST_F(AutomationTest, DatabaseTypeAndNodesInDatabaseOrder)
{
    // Compares with the database's own list instead of fixed names, so the test is about order and
    // not about spelling. The size check at the end keeps two empty lists from passing as equal.
    LONG type = -1;
    ASSERT_EQ(database->get_DbType(&type), com::S_OK);
    EXPECT_EQ(type, 0);
    ComPtr<ISigbaseCollection> nodes;
    ASSERT_EQ(database->get_Nodes(nodes.put()), com::S_OK);
    std::vector<std::string> expected;
    for (VNodeAd* node : db().GetNodeList())
        expected.push_back(node->GetName());
    EXPECT_EQ(Names<ISigbaseDataRoot>(nodes.get()), expected);
    EXPECT_EQ(expected.size(), 3u);
}

// Two messages with one identifier cannot be made through the setter, so the row of M3 is given
// the 200 of M2 directly. Save then answers S_OK with success 0 and tells the user why, so a
// caller has to look at success to know whether the file was written.
TEST_F(AutomationTest, SaveRefusesDuplicateIdentifiers)
{
    ComPtr<ISigbaseMessage> m3 = Message("M3");
    LONG accepted = 0;
    // Written straight to the row, past the adapter's check.
    VMessageAd* row = db().FindMessage("M3");
    // An adapter's row is replaced as a whole: copy the adapter, change the record, put it back
    // into the copy and assign the copy. Assigning through the database applies the change to the
    // live row.
    VMessageAd copy(*row);
    VMessage record = copy.GetRow();
    record.messageId.value = 200;
    copy.SetRow(record);
    ASSERT_LT(db().AssignDataAdImp(*row, copy, true).Code(), 120);
    (void)accepted;
    LONG success = 7;
    // Drops texts from earlier steps, so any text found afterwards belongs to this Save.
    ui.clear();
    ASSERT_EQ(database->Save(&success), com::S_OK);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(ui.texts().empty());
}

// Operations without an implementation keep their place in the tables and answer E_NOTIMPL. They
// touch neither output argument, unlike QueryInterface, which clears its pointer. A caller that
// reads the outputs after such a call finds its own old values.
TEST_F(AutomationTest, ReservedOperationsLeaveTheirArguments)
{
    // Uses the variable's own address as a marker: it is not null and is never dereferenced, so
    // any write to object would show.
    com::IUnknown* sentinel = reinterpret_cast<com::IUnknown*>(&sentinel);
    com::IUnknown* object = sentinel;
    LONG success = 7;
    EXPECT_EQ(database->CreateReservedObject1(&object, &success), com::E_NOTIMPL);
    EXPECT_EQ(database->CreateReservedRelation4(nullptr, nullptr, &object, &success), com::E_NOTIMPL);
    EXPECT_EQ(database->DeleteReservedRelation6(nullptr, &success), com::E_NOTIMPL);
    EXPECT_EQ(Second<ISigbaseExport>()->ExportReserved3(nullptr, &success), com::E_NOTIMPL);
    EXPECT_EQ(object, sentinel);
    EXPECT_EQ(success, 7);
}

// An id that names no message here counts as a broken precondition and gives E_UNEXPECTED, with
// the outputs left alone. The next test covers the other case, where the foreign id does exist
// here and the answer is S_OK with 0.
TEST_F(AutomationTest, MappingAMessageOfAnotherDatabaseIsAPreconditionFailure)
{
    VSgbDatabaseDocument other;
    // Four messages come before Foreign, so that its id lies beyond those of the three messages in
    // this database. The loop below confirms this instead of trusting the numbering.
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\nBO_ 901 F1: 8 X\nBO_ 902 F2: 8 X\nBO_ 903 F3: 8 X\nBO_ 904 F4: 8 X\nBO_ 900 Foreign: 8 X\n", "other.dbc");
    ASSERT_TRUE(other.OnOpenDocument(otherPath));
    ComPtr<ISigbaseMessage> foreign = automation::MessageObject(*other.GetDatabase().FindMessage("Foreign"), &other, "test");
    // Its id is not one of this database's messages.
    LONG foreignId = 0;
    foreign->get_Id(&foreignId);
    for (VMessageAd* m : db().GetMessageList())
        ASSERT_NE(m->GetDbID()->id, foreignId);
    const std::size_t mapped = db().GetMessageSignalList().size();
    ComPtr<ISigbaseMessageSignal> placed;
    LONG success = 7;
    EXPECT_EQ(database->CreateMessageSignal(foreign.get(), Signal("A").get(), 0, placed.put(), &success), com::E_UNEXPECTED);
    EXPECT_FALSE(placed);
    EXPECT_EQ(success, 7);
    // The count of placements shows that no half-made mapping stays behind.
    EXPECT_EQ(db().GetMessageSignalList().size(), mapped);
    foreign.reset();
}

// Ids are unique within one database only. The twin file has the same contents, so its M3 and C
// carry the ids of the local ones, and a lookup by id alone would quietly change the local rows.
// Mapping, linking and copying a layout must each notice the other database and answer 0.
TEST_F(AutomationTest, ObjectsOfAnotherDatabaseDoNotNameRowsOfTheSameId)
{
    VSgbDatabaseDocument other;
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + kBody, "twin.dbc");
    ASSERT_TRUE(other.OnOpenDocument(otherPath));
    ComPtr<ISigbaseMessage> twinMessage = automation::MessageObject(*other.GetDatabase().FindMessage("M3"), &other, "test");
    ComPtr<ISigbaseSignal> twinSignal = automation::SignalObject(*other.GetDatabase().FindSignal("C"), &other, "test");
    // The premise of the test: without equal ids, the refusals below would prove nothing about the
    // check of the owner.
    ASSERT_EQ(db().FindMessage("M3")->GetDbID()->id, other.GetDatabase().FindMessage("M3")->GetDbID()->id);
    const std::size_t mapped = db().GetMessageSignalList().size();
    ComPtr<ISigbaseMessageSignal> placed;
    LONG result = 7;
    ASSERT_EQ(database->CreateMessageSignal(twinMessage.get(), Signal("A").get(), 0, placed.put(), &result), com::S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(placed);
    EXPECT_EQ(db().GetMessageSignalList().size(), mapped);
    ComPtr<ISigbaseValueTable> table;
    ASSERT_EQ(Signal("A")->get_ValueTable(table.put()), com::S_OK);
    // Set back to 7 before the call, so that the 0 expected next cannot be left over from the
    // previous refusal.
    result = 7;
    ASSERT_EQ(table->LinkSignal(twinSignal.get(), &result), com::S_OK);
    EXPECT_EQ(result, 0);
    // The local C must still be without a table; it is the row that would have been linked by
    // mistake.
    EXPECT_EQ(db().FindValueTableOfObject(*db().FindSignal("C")), nullptr);
    ComPtr<ISigbaseMessage3> m2;
    ASSERT_EQ(Message("M2").as(m2), com::S_OK);
    result = 7;
    ASSERT_EQ(m2->CopyLayout(twinMessage.get(), &result), com::S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(db().GetMessageSignalList().size(), mapped);
    twinMessage.reset();
    twinSignal.reset();
}

// A caller can pass a pointer of the wrong kind, which the compiler cannot see through the cast.
// The database object finds the real kind at run time, refuses with E_INVALIDARG and leaves the
// collection null. The same call with M1 gives its two placements.
TEST_F(AutomationTest, ForwardingRefusesObjectsOfAnotherKind)
{
    ComPtr<ISigbaseCollection> collection;
    EXPECT_EQ(database->GetMessageSignalsOfMessage(reinterpret_cast<ISigbaseMessage*>(Signal("A").get()), collection.put()),
        com::E_INVALIDARG);
    EXPECT_FALSE(collection);
    ASSERT_EQ(database->GetMessageSignalsOfMessage(Message("M1").get(), collection.put()), com::S_OK);
    LONG count = 0;
    collection->get_Count(&count);
    EXPECT_EQ(count, 2);
}

// Signals, groups and message signals.

TEST_F(AutomationTest, SignalFlagsAndGroups)
{
    // A group's name is read-only: SetName answers E_NOTIMPL and leaves the argument at 7.
    // Membership is read from the file, where G1 belongs to M1 and holds A.
    LONG packet = -1;
    ASSERT_EQ(Signal("A")->get_IsPacketSignal(&packet), com::S_OK);
    EXPECT_EQ(packet, 0);
    ComPtr<ISigbaseCollection> groups;
    ASSERT_EQ(Message("M1")->get_SignalGroups(groups.put()), com::S_OK);
    auto items = Items<ISigbaseSignalGroup>(groups.get());
    ASSERT_EQ(items.size(), 1u);
    com::BSTR name = Text("other");
    LONG accepted = 7;
    EXPECT_EQ(items[0]->SetName(name, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(accepted, 7);
    com::SysFreeString(name);
    ComPtr<ISigbaseCollection> members;
    ASSERT_EQ(items[0]->get_Signals(members.put()), com::S_OK);
    EXPECT_EQ(Names<ISigbaseSignal>(members.get()), std::vector<std::string>({ "A" }));
    // A message without groups gives an empty collection and not a null pointer. This differs from
    // get_ValueTable, where null stands for none.
    ComPtr<ISigbaseCollection> none;
    ASSERT_EQ(Message("M2")->get_SignalGroups(none.put()), com::S_OK);
    ASSERT_TRUE(none);
    LONG count = -1;
    none->get_Count(&count);
    EXPECT_EQ(count, 0);
}

// Overlap is allowed: B is 16 bits long and moves from bit 16 to bit 4, so it covers bits 4 to 19
// and shares 4 to 7 with A. The new start is written all the same, and it is up to the caller to
// look for collisions.
TEST_F(AutomationTest, StartBitThatOverlapsIsWrittenAndMultiplexValueMultiplexes)
{
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M1")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    ASSERT_EQ(items.size(), 2u);
    ComPtr<ISigbaseMessageSignal> b = items[1];
    // Neither placement of M1 is a multiplexor.
    for (const auto& item : items) {
        LONG multiplexor = -1;
        ASSERT_EQ(item->get_IsMultiplexor(&multiplexor), com::S_OK);
        EXPECT_EQ(multiplexor, 0);
    }
    LONG accepted = 0;
    ASSERT_EQ(b->SetStartBit(4, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    LONG start = -1;
    b->get_StartBit(&start);
    EXPECT_EQ(start, 4);
    LONG multiplexed = -1;
    // Setting a multiplex value also turns the multiplexed flag on, with no call of
    // SetMultiplexed.
    ASSERT_EQ(b->SetMultiplexValue(3, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    b->get_IsMultiplexed(&multiplexed);
    EXPECT_EQ(multiplexed, 1);
    LONG value = -1;
    b->get_MultiplexValue(&value);
    EXPECT_EQ(value, 3);
    // B is now multiplexed, but no placement in M1 selects it. The getter answers S_OK with null,
    // so a multiplexed placement does not guarantee a multiplexor.
    ComPtr<ISigbaseMessageSignal> none;
    ASSERT_EQ(b->get_Multiplexor(none.put()), com::S_OK);
    EXPECT_FALSE(none);
}

TEST_F(AutomationTest, SetMultiplexorMakesAPlacementAMultiplexorAndZeroUndoesIt)
{
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M1")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    ASSERT_EQ(items.size(), 2u);
    // The order counts: the first pass makes A's placement a multiplexor, and the second has
    // something to take back. Both changes are read through the object again, not just accepted.
    for (const LONG flag : { 1, 0 }) {
        SCOPED_TRACE(flag);
        LONG accepted = -1;
        ASSERT_EQ(items[0]->SetMultiplexor(flag, &accepted), com::S_OK);
        EXPECT_EQ(accepted, 1);
        LONG multiplexor = -1;
        ASSERT_EQ(items[0]->get_IsMultiplexor(&multiplexor), com::S_OK);
        EXPECT_EQ(multiplexor, flag);
    }
}

// Value tables, attribute definitions and attributes.

TEST_F(AutomationTest, ValueDescriptionsLinksAndNames)
{
    // Two descriptions may share value and text, and both additions are accepted. A description
    // has no name of its own; get_Name gives its value as text, here "15".
    ComPtr<ISigbaseValueTable> table;
    ASSERT_EQ(Signal("A")->get_ValueTable(table.put()), com::S_OK);
    ASSERT_TRUE(table);
    ComPtr<ISigbaseValueDescription2> first;
    ComPtr<ISigbaseValueDescription2> second;
    com::BSTR text = Text("Same");
    LONG accepted = 0;
    ASSERT_EQ(table->AddValueDescription(15, text, first.put(), &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(table->AddValueDescription(15, text, second.put(), &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    com::SysFreeString(text);
    com::BSTR name = nullptr;
    ASSERT_EQ(first->get_Name(&name), com::S_OK);
    EXPECT_EQ(Narrow(name), "15");

    // Counted with both equal descriptions in place. The lower-case one raises it to count + 1 and
    // its removal brings it back, so one more removal must leave count - 1.
    ComPtr<ISigbaseCollection> before;
    table->get_ValueDescriptions(before.put());
    LONG count = 0;
    before->get_Count(&count);

    // A text differing in case matches nothing.
    com::BSTR lower = Text("same");
    // Removal goes by value and text, with case observed. The first call takes away "same"; the
    // second finds no match and answers 0, although two entries with value 15 and the text "Same"
    // are still there.
    ComPtr<ISigbaseValueDescription2> probe;
    ASSERT_EQ(table->AddValueDescription(15, lower, probe.put(), &accepted), com::S_OK);
    com::SysFreeString(lower);
    LONG removed = -1;
    ASSERT_EQ(table->RemoveValueDescription(probe.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(table->RemoveValueDescription(probe.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 0);

    // Two equal descriptions: the first goes, then the other.
    ASSERT_EQ(table->RemoveValueDescription(second.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 1);
    ComPtr<ISigbaseCollection> after;
    table->get_ValueDescriptions(after.put());
    LONG left = 0;
    after->get_Count(&left);
    EXPECT_EQ(left, count - 1);

    // C starts without a table, so linking and unlinking can be seen through its own getter.
    // Unlinking a signal that is not linked is no error: it answers S_OK with 0.
    ComPtr<ISigbaseSignal2> c = Signal("C");
    ASSERT_EQ(table->LinkSignal(c.get(), &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    ComPtr<ISigbaseValueTable> linked;
    c->get_ValueTable(linked.put());
    EXPECT_TRUE(linked);
    ASSERT_EQ(table->UnlinkSignal(c.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 1);
    // Emptied first, so that the check below sees the result of the new call and not the table
    // held before.
    linked.reset();
    c->get_ValueTable(linked.put());
    EXPECT_FALSE(linked);
    ASSERT_EQ(table->UnlinkSignal(c.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 0);
}

// Inside a sequence a removal must report 1 right away, not just once the sequence ends.
// Afterwards one undo restores both the description and the link.
TEST_F(AutomationTest, ValueTableRemovalsInASequenceSucceedAndUndoAsOne)
{
    ComPtr<ISigbaseValueTable> table;
    ASSERT_EQ(Signal("A")->get_ValueTable(table.put()), com::S_OK);
    ASSERT_TRUE(table);
    ComPtr<ISigbaseSignal2> c = Signal("C");
    LONG accepted = 0;
    // Linked before the sequence starts, so the undo restores the link instead of removing it.
    ASSERT_EQ(table->LinkSignal(c.get(), &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    ComPtr<ISigbaseCollection> before;
    ASSERT_EQ(table->get_ValueDescriptions(before.put()), com::S_OK);
    LONG count = 0;
    before->get_Count(&count);
    auto descriptions = Items<ISigbaseValueDescription>(before.get());
    ASSERT_FALSE(descriptions.empty());
    // Read after the link was made, so that the comparison covers the sequence alone.
    const std::size_t steps = TheCommandManager().Size();

    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    LONG removed = -1;
    ASSERT_EQ(table->RemoveValueDescription(descriptions[0].get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 1);
    removed = -1;
    ASSERT_EQ(table->UnlinkSignal(c.get(), &removed), com::S_OK);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    ComPtr<ISigbaseValueTable> linked;
    c->get_ValueTable(linked.put());
    EXPECT_FALSE(linked);
    ComPtr<ISigbaseCollection> after;
    table->get_ValueDescriptions(after.put());
    LONG left = 0;
    after->get_Count(&left);
    EXPECT_EQ(left, count - 1);
    ASSERT_EQ(TheCommandManager().Size(), steps + 1);

    // Drops the objects made for the old rows before the undo puts rows back. The checks after it
    // fetch what they need again.
    descriptions.clear();
    before.reset();
    after.reset();
    document->OnEditUndo();
    linked.reset();
    c->get_ValueTable(linked.put());
    EXPECT_TRUE(linked);
    ComPtr<ISigbaseCollection> undone;
    table->get_ValueDescriptions(undone.put());
    LONG back = 0;
    undone->get_Count(&back);
    EXPECT_EQ(back, count);
}

// A new definition starts with object type 8, the type of messages. Value type 3 has to be set
// before the items, since items belong to an enumeration; type -1 is refused with 0 and leaves the
// definition usable.
TEST_F(AutomationTest, AttributeDefinitionTypesAndItems)
{
    ComPtr<ISigbaseAttrDef> created;
    LONG success = 0;
    ASSERT_EQ(database->CreateAttrDef(created.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    LONG objectType = -1;
    created->get_ObjectType(&objectType);
    EXPECT_EQ(objectType, 8);
    LONG accepted = -1;
    ASSERT_EQ(created->SetValueType(5, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(created->SetValueType(-1, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(created->SetValueType(3, &accepted), com::S_OK);
    // The items come as one text, separated by carriage return and line feed, in the order of
    // their indexes.
    com::BSTR items = Text("A\r\nB\r\nC");
    ASSERT_EQ(created->SetEnumValues(items, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    com::SysFreeString(items);
    struct Case
    {
        LONG index;
        const char* expected;
    };
    // Item indexes start at 0, unlike the positions in collections. With three items, 2 is the
    // last one, and 3 and -1 both give the text "<n.a.>" with S_OK instead of an error.
    for (const Case& c : { Case { 1, "B" }, Case { -1, "<n.a.>" }, Case { 3, "<n.a.>" }, Case { 2, "C" } }) {
        SCOPED_TRACE(c.index);
        com::BSTR text = nullptr;
        ASSERT_EQ(created->get_EnumValue(c.index, &text), com::S_OK);
        EXPECT_EQ(Narrow(text), c.expected);
    }
    // The default's text names the item at the default index, "<n.a.>" past the last one.
    for (const Case& c : { Case { 2, "C" }, Case { 3, "<n.a.>" }, Case { 0, "A" } }) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(created->SetDefaultNumber(c.index, &accepted), com::S_OK);
        EXPECT_EQ(accepted, 1);
        double number = -1;
        ASSERT_EQ(created->get_DefaultNumber(&number), com::S_OK);
        EXPECT_EQ(number, c.index);
        com::BSTR text = nullptr;
        ASSERT_EQ(created->get_DefaultText(&text), com::S_OK);
        EXPECT_EQ(Narrow(text), c.expected);
    }
}

// An attribute without a stored value shows the default of its definition, so Level reads 5 with
// the default flag set. Storing 7 clears the flag, and ResetToDefault sets it again. The bounds
// are checked on writing: 11 is above the maximum of 10 and is refused.
TEST_F(AutomationTest, AttributeValuesByTextNumberAndDefault)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    const auto attribute = [&](const char* name) {
        ComPtr<ISigbaseAttribute> result;
        com::BSTR text = Text(name);
        EXPECT_EQ(a->GetAttribute(text, result.put()), com::S_OK);
        com::SysFreeString(text);
        return result;
    };
    ComPtr<ISigbaseAttribute> level = attribute("Level");
    ASSERT_TRUE(level);
    LONG isDefault = -1;
    double number = -1;
    level->get_IsDefault(&isDefault);
    level->get_NumberValue(&number);
    EXPECT_EQ(isDefault, 1);
    EXPECT_EQ(number, 5);
    // An unknown name is answered with S_OK and null, which the helper above accepts, so the
    // pointer is what tells.
    EXPECT_FALSE(attribute("NoSuchDefinition"));

    LONG accepted = -1;
    ASSERT_EQ(level->SetNumberValue(11, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(level->SetNumberValue(7, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    level->get_IsDefault(&isDefault);
    EXPECT_EQ(isDefault, 0);
    ASSERT_EQ(level->ResetToDefault(), com::S_OK);
    level->get_IsDefault(&isDefault);
    EXPECT_EQ(isDefault, 1);

    // Both bounds of Free are 0. A strict reading would permit 0 alone, but 123456 is accepted, so
    // equal zero bounds do not limit the value.
    ComPtr<ISigbaseAttribute> free = attribute("Free");
    ASSERT_TRUE(free);
    ASSERT_EQ(free->SetNumberValue(123456, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);

    ComPtr<ISigbaseAttribute> choice = attribute("Choice");
    ASSERT_TRUE(choice);
    // An enumeration takes the text of an item and stores its index: "B" reads back as number 1.
    // Index 3 is one past "C" and is refused, although a definition accepts such an index as its
    // default.
    com::BSTR b = Text("B");
    ASSERT_EQ(choice->SetValueText(b, &accepted), com::S_OK);
    com::SysFreeString(b);
    EXPECT_EQ(accepted, 1);
    choice->get_NumberValue(&number);
    EXPECT_EQ(number, 1);
    com::BSTR text = nullptr;
    choice->get_ValueText(&text);
    EXPECT_EQ(Narrow(text), "B");
    ASSERT_EQ(choice->SetNumberValue(3, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
}


// A packet signal holds other signals at fixed offsets. With C inside B, the message that carries
// B lists a place for C as well, although no row maps C to that message. Such a derived place can
// be read but not moved.
TEST_F(AutomationTest, PacketSignalPlacementsAndSubsignals)
{
    VSignalAd* packet = db().FindSignal("B");
    // Value type 8 turns B into a packet. It is assigned before C is put inside, so the link is
    // made to a signal that is a packet already.
    VSignalAd packetCopy(*packet);
    ASSERT_LT(packetCopy.SetValuetype(8).Code(), 120);
    ASSERT_EQ(db().AssignDataAdImp(*packet, packetCopy, true).Code(), 0);
    VSignalAd* part = db().FindSignal("C");
    VSignalSubsignalAd* link = nullptr;
    ASSERT_EQ(db().CreateDataAdImp(*packet, *part, 4, link).Type(), 0);
    // Linking the signals is one step, and deriving C's places from the placements of B is
    // another. After both, M1 lists A, B and C.
    db().AddVirtMessageSignalsOfSubsignal(*packet, *part);

    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M1")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    ASSERT_EQ(items.size(), 3u);
    std::vector<std::string> signals;
    for (const auto& item : items) {
        ComPtr<ISigbaseSignal> signal;
        ASSERT_EQ(item->get_Signal(signal.put()), com::S_OK);
        com::BSTR name = nullptr;
        signal->get_Name(&name);
        signals.push_back(Narrow(name));
    }
    EXPECT_EQ(signals, (std::vector<std::string> { "A", "B", "C" }));
    LONG start = -1;
    // B starts at bit 16 of M1 and C lies 4 bits into B, which gives 20.
    items[2]->get_StartBit(&start);
    EXPECT_EQ(start, 16 + 4);
    LONG accepted = -1;
    // The setters answer S_OK with 0, since there is no placement row of its own to write to.
    EXPECT_EQ(items[2]->SetStartBit(0, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(items[2]->SetMultiplexed(1, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    accepted = -1;
    EXPECT_EQ(items[2]->SetBitPosition(3, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0) << "a place inside a packet is no row to move";
    LONG multiplexed = -1;
    ASSERT_EQ(items[2]->get_IsMultiplexed(&multiplexed), com::S_OK);
    EXPECT_EQ(multiplexed, 0) << "its packet's placement is no multiplexor";
    // No stored position exists for such a place, so the getter leaves the argument at 77. The
    // caller has to initialise it or use get_StartBit.
    LONG position = 77;
    items[2]->get_BitPosition(&position);
    EXPECT_EQ(position, 77);

    ComPtr<ISigbaseSignal2> c = Signal("C");
    LONG flag = -1;
    c->get_IsSubsignal(&flag);
    EXPECT_EQ(flag, 1);
    ComPtr<ISigbaseCollection> ofSub;
    ASSERT_EQ(c->get_MessageSignals(ofSub.put()), com::S_OK);
    LONG count = 0;
    ofSub->get_Count(&count);
    EXPECT_EQ(count, 2); // its own placement in M3, then its place inside B in M1
    ComPtr<ISigbaseCollection> packets;
    c->get_PacketSignals(packets.put());
    EXPECT_EQ(Names<ISigbaseSignal>(packets.get()), std::vector<std::string> { "B" });
    ComPtr<ISigbaseSignal2> b = Signal("B");
    b->get_IsPacketSignal(&flag);
    EXPECT_EQ(flag, 1);
    ComPtr<ISigbaseCollection> parts;
    b->get_Subsignals(parts.put());
    EXPECT_EQ(Names<ISigbaseSignal>(parts.get()), std::vector<std::string> { "C" });
    // The offset is paired with a found flag. For B it is 4 with 1; for A, which does not contain
    // C, it is -1 with 0, and the call answers S_OK both times.
    LONG offset = 0;
    LONG found = 0;
    ASSERT_EQ(c->GetBitOffsetInPacket(b.get(), &offset, &found), com::S_OK);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(found, 1);
    ASSERT_EQ(c->GetBitOffsetInPacket(Signal("A").get(), &offset, &found), com::S_OK);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(found, 0);

    // The packet's twin in another database, a packet there with the same key, names none here.
    VSgbDatabaseDocument other;
    ASSERT_TRUE(other.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kBody, "twin4.dbc")));
    VSignalAd& twinPacket = *other.GetDatabase().FindSignal("B");
    VSignalAd twinCopy(twinPacket);
    ASSERT_LT(twinCopy.SetValuetype(8).Code(), 120);
    ASSERT_EQ(other.GetDatabase().AssignDataAdImp(twinPacket, twinCopy, true).Code(), 0);
    ComPtr<ISigbaseSignal2> twin;
    ASSERT_EQ(automation::SignalObject(twinPacket, &other, "test").as(twin), com::S_OK);
    // Confirms that the twin really is a packet. The refusal below then rests on its database and
    // not on its kind.
    flag = 0;
    twin->get_IsPacketSignal(&flag);
    ASSERT_EQ(flag, 1);
    ASSERT_EQ(c->GetBitOffsetInPacket(twin.get(), &offset, &found), com::S_OK);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(found, 0);
}

// The groups directly under the message come first, then the groups one level below, in the order
// of their parents. Deep sits in Inner1, two levels down, and is left out. A change to the walk
// would show here as a different order or an extra name.
TEST_F(AutomationTest, NestedGroupsFollowTheFirstLevel)
{
    // Read before the document is opened again, since the new member rows have to refer to M2 by
    // its id.
    const std::map<std::string, DB_ID> ids = { { "M2", db().FindMessage("M2")->GetDbID()->id } };
    auto group = [](DB_ID id, const char* name) {
        VGroup g;
        g.dbId = testing::Key(id);
        g.name.Set(name, DBSTATUS_S_OK);
        g.objectType = { 9, DBSTATUS_S_OK };
        g.groupType = { 1, DBSTATUS_S_OK };
        g.comment.Set("", DBSTATUS_S_OK);
        return g;
    };
    // A member row ties a parent to an object. The object type is fixed at 17, a group, while the
    // parent is either a message (8) or another group (17).
    auto member = [](int parentType, DB_ID parent, DB_ID object) {
        VGroupObject o;
        o.parentType = { parentType, DBSTATUS_S_OK };
        o.parentDbId = testing::Key(parent);
        o.objectType = { 17, DBSTATUS_S_OK };
        o.objectDbId = testing::Key(object);
        o.objectDbId2 = testing::Key(0);
        o.optObjectRef1 = testing::Key(0);
        o.optObjectRef2 = testing::Key(0);
        o.optObjectValue = { 0, DBSTATUS_S_OK };
        return o;
    };
    testing::TestTableContent content;
    content.groups = std::vector<VGroup> { group(60, "First"), group(61, "Inner1"), group(62, "Inner2"),
        group(63, "Second"), group(64, "Inner3"), group(65, "Deep") };
    // Reads as follows: M2 holds 60 and 63, 60 holds 61 and 62, 63 holds 64, and 61 holds 65.
    content.groupObjects = std::vector<VGroupObject> { member(8, ids.at("M2"), 60), member(17, 60, 61),
        member(17, 60, 62), member(8, ids.at("M2"), 63), member(17, 63, 64), member(17, 61, 65) };
    ReopenOverDbc(content);
    ComPtr<ISigbaseCollection> groups;
    ASSERT_EQ(Message("M2")->get_SignalGroups(groups.put()), com::S_OK);
    EXPECT_EQ(Names<ISigbaseSignalGroup>(groups.get()),
        (std::vector<std::string> { "First", "Second", "Inner1", "Inner2", "Inner3" }));
    auto items = Items<ISigbaseSignalGroup>(groups.get());
    // First contains groups but no signals, so its signals are an empty collection. Inner groups
    // are not counted as signals.
    ComPtr<ISigbaseCollection> members;
    ASSERT_EQ(items[0]->get_Signals(members.put()), com::S_OK);
    ASSERT_TRUE(members);
    LONG count = -1;
    members->get_Count(&count);
    EXPECT_EQ(count, 0);
    LONG value = 7;
    EXPECT_EQ(items[0]->get_Reserved1(&value), com::E_NOTIMPL);
    EXPECT_EQ(value, 7);
}

// The severity chooses the code of the entry: 8 gives 31, 16 gives 106 and 24 gives 229, which lie
// below 52, between 52 and 119, and above 120, the limits used by the setter tests. Severity 0 is
// accepted without leaving an entry, and 12 is refused with E_UNEXPECTED.
TEST_F(AutomationTest, ValidationMessagesBySeverity)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    com::BSTR title = Text("Heading");
    com::BSTR text = Text("Details");
    struct Case
    {
        LONG severity;
        com::HRESULT expected;
        int code;
    };
    const Case cases[] = { { 0, com::S_OK, -1 }, { 8, com::S_OK, 31 }, { 16, com::S_OK, 106 }, { 24, com::S_OK, 229 },
        { 12, com::E_UNEXPECTED, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.severity);
        VSignalAd* row = db().FindSignal("A");
        // Entries would pile up from case to case, so the row's result is emptied before each one.
        // The checks can then expect exactly one entry or none.
        row->SetValidationResult(VValidationResultSet());
        EXPECT_EQ(a->AddValidationMessage(c.severity, title, text), c.expected);
        const auto& entries = row->GetValidationResult().GetEntries();
        if (c.code < 0) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].Code(), c.code);
            // Title and text are kept as parameters in this order, beside the code instead of
            // merged into one message.
            EXPECT_EQ(entries[0].Params(), (std::vector<std::string> { "Heading", "Details" }));
        }
    }
    com::SysFreeString(title);
    com::SysFreeString(text);
}

// Looking an attribute up by its definition and asking it for that definition leads back to the
// same id. MsgLevel is defined for messages, so a signal gives null for it even though the name
// exists.
TEST_F(AutomationTest, AttributesByDefinitionAndOfAnotherObjectType)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    ComPtr<ISigbaseCollection> definitions;
    ASSERT_EQ(database->get_AttrDefs(definitions.put()), com::S_OK);
    ComPtr<ISigbaseAttrDef> level;
    for (const auto& definition : Items<ISigbaseAttrDef>(definitions.get())) {
        com::BSTR name = nullptr;
        definition->get_Name(&name);
        // Narrow frees the name on every turn of the loop, whether it matches or not.
        if (Narrow(name) == "Level")
            level = definition;
    }
    ASSERT_TRUE(level);
    ComPtr<ISigbaseAttribute> attribute;
    ASSERT_EQ(a->GetAttributeByDef(level.get(), attribute.put()), com::S_OK);
    ASSERT_TRUE(attribute);
    ComPtr<ISigbaseAttrDef> back;
    ASSERT_EQ(attribute->get_AttrDef(back.put()), com::S_OK);
    LONG id1 = 0;
    LONG id2 = 1;
    level->get_Id(&id1);
    back->get_Id(&id2);
    EXPECT_EQ(id1, id2);
    EXPECT_FALSE(AttributeOf(a.get(), "MsgLevel"));
    EXPECT_TRUE(AttributeOf(Message("M1").get(), "MsgLevel"));
}

// The stored 3 gives Level a value, which locks the definition's types; the definition made later
// has no values and stays open to changes. The two therefore serve different cases below.
TEST_F(AutomationTest, AttributeDefinitionGuardsAndRanges)
{
    ComPtr<ISigbaseSignal2> a = Signal("A");
    ComPtr<ISigbaseAttribute> level = AttributeOf(a.get(), "Level");
    ComPtr<ISigbaseAttrDef> definition;
    ASSERT_EQ(level->get_AttrDef(definition.put()), com::S_OK);
    LONG accepted = -1;
    ASSERT_EQ(level->SetNumberValue(3, &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    ComPtr<ISigbaseAttribute> choice = AttributeOf(a.get(), "Choice");
    ComPtr<ISigbaseAttrDef> choices;
    ASSERT_EQ(choice->get_AttrDef(choices.put()), com::S_OK);
    ComPtr<ISigbaseCollection> all;
    database->get_AttrDefs(all.put());
    ComPtr<ISigbaseAttrDef> created;
    LONG success = 0;
    ASSERT_EQ(database->CreateAttrDef(created.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    com::BSTR notAnItem = Text("D");
    struct Case
    {
        const char* name;
        std::function<com::HRESULT(LONG*)> call;
        LONG expected;
    };
    // The cases share their objects and run in order. Level allows 0 to 10, so a minimum of 11 is
    // refused until the maximum has been raised to 50. A value type is refused while values exist
    // even when it is the current one, so callers should not write a type back unchanged.
    const Case cases[] = {
        { "value type while values exist, even the current one", [&](LONG* r) { return definition->SetValueType(0, r); }, 0 },
        { "object type while values exist", [&](LONG* r) { return definition->SetObjectType(10, r); }, 0 },
        { "object type -1", [&](LONG* r) { return created->SetObjectType(-1, r); }, 0 },
        { "object type 11", [&](LONG* r) { return created->SetObjectType(11, r); }, 0 },
        { "vehicles with a saving provider", [&](LONG* r) { return created->SetObjectType(0, r); }, 0 },
        { "signals", [&](LONG* r) { return created->SetObjectType(10, r); }, 1 },
        { "minimum above the maximum", [&](LONG* r) { return definition->SetMinimum(11, r); }, 0 },
        { "maximum first, then the minimum", [&](LONG* r) {
             definition->SetMaximum(50, r);
             return definition->SetMinimum(11, r);
         }, 1 },
        { "default text that is no item", [&](LONG* r) { return choices->SetDefaultText(notAnItem, r); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG result = -1;
        EXPECT_EQ(c.call(&result), com::S_OK);
        EXPECT_EQ(result, c.expected);
    }
    com::SysFreeString(notAnItem);
    // A default set by number is not checked against the items: 7 is accepted for three items and
    // reads as "<n.a.>". A default set by text must name an item, which is why "D" was refused
    // above.
    ASSERT_EQ(choices->SetDefaultNumber(7, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    com::BSTR text = nullptr;
    ASSERT_EQ(choices->get_DefaultText(&text), com::S_OK);
    EXPECT_EQ(Narrow(text), "<n.a.>");
}

// The kind of the attribute decides which setter applies. A number offered to a text attribute is
// answered with S_OK and 0, and is not turned into text.
TEST_F(AutomationTest, TextAttributesTakeTextsOnly)
{
    ComPtr<ISigbaseAttribute> note = AttributeOf(Signal("A").get(), "Note");
    ASSERT_TRUE(note);
    LONG accepted = -1;
    ASSERT_EQ(note->SetNumberValue(1, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    com::BSTR value = Text("hello");
    ASSERT_EQ(note->SetValueText(value, &accepted), com::S_OK);
    com::SysFreeString(value);
    EXPECT_EQ(accepted, 1);
    com::BSTR text = nullptr;
    note->get_ValueText(&text);
    EXPECT_EQ(Narrow(text), "hello");
}

// Changes of different kinds, two values of one attribute and a unit, end up in a single step. The
// attribute had no value of its own before the sequence, so the undo goes past 7 and leads back to
// the default.
TEST_F(AutomationTest, AttributeChangesInASequenceUndoTogether)
{
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    ComPtr<ISigbaseSignal2> a = Signal("A");
    ComPtr<ISigbaseAttribute> level = AttributeOf(a.get(), "Level");
    LONG accepted = 0;
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(level->SetNumberValue(7, &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(level->SetNumberValue(8, &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    com::BSTR unit = Text("km");
    ASSERT_EQ(a->SetUnit(unit, &accepted), com::S_OK);
    com::SysFreeString(unit);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    level.reset();
    document->OnEditUndo();
    EXPECT_EQ(db().FindSignal("A")->GetUnit(), "");
    LONG isDefault = -1;
    AttributeOf(Signal("A").get(), "Level")->get_IsDefault(&isDefault);
    EXPECT_EQ(isDefault, 1);
}

// Both copies work on a new message, which has no placements yet, so the one counted afterwards
// comes from M2's signal F. The refused copy leaves its argument at 7, while the accepted one sets
// it to 1.
TEST_F(AutomationTest, CopiesOfMessages)
{
    ComPtr<ISigbaseMessage> m1 = Message("M1");
    ComPtr<ISigbaseMessage> created;
    LONG success = 0;
    ASSERT_EQ(database->CreateMessage(created.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ComPtr<ISigbaseMessage3> m3;
    ASSERT_EQ(created.as(m3), com::S_OK);
    LONG ok = 7;
    // No extended multiplexing table in a file: the copy is refused, a broken precondition here.
    EXPECT_EQ(m3->CopyExtendedMultiplexing(m1.get(), &ok), com::E_UNEXPECTED);
    EXPECT_EQ(ok, 7);
    ASSERT_EQ(m3->CopyLayout(Message("M2").get(), &ok), com::S_OK);
    EXPECT_EQ(ok, 1);
    ComPtr<ISigbaseCollection> placements;
    m3->get_MessageSignals(placements.put());
    LONG count = 0;
    placements->get_Count(&count);
    EXPECT_EQ(count, 1);
    // One undo step exists although no sequence was opened. SetDlc and DeleteSignal add none in
    // that situation, so the direct calls do not all treat the history alike.
    EXPECT_EQ(TheCommandManager().Size(), undoSteps + 1);
}

// Closing the connection invalidates objects while the document itself still exists. After
// reopening, the messages are fetched again and come in the same order; the object from before is
// not asked a second time.
TEST_F(AutomationTest, ClosedConnectionInvalidatesObjectsUntilReopened)
{
    ComPtr<ISigbaseMessage> message = Message("M1");
    ASSERT_EQ(database->CloseConnection(), com::S_OK);
    LONG id = 0;
    EXPECT_EQ(message->get_CanId(&id), com::E_UNEXPECTED);
    LONG success = 0;
    ASSERT_EQ(database->ReopenConnection(0, &success), com::S_OK);
    EXPECT_EQ(success, 1);
    ComPtr<ISigbaseCollection> messages;
    ASSERT_EQ(database->get_Messages(messages.put()), com::S_OK);
    EXPECT_EQ(Names<ISigbaseMessage>(messages.get()), (std::vector<std::string> { "M1", "M2", "M3" }));
}


// The same kind of change behaves differently by context. Outside a sequence the deletion is
// final; inside one it can be undone. The counts follow both: the placements go down by one, then
// by two, and the undo leads back to minus one, because the first deletion was not recorded.
TEST_F(AutomationTest, DeletionsAtOnceAndInASequence)
{
    const std::size_t signals = db().GetSignalList().size();
    const std::size_t placements = db().GetMessageSignalList().size();
    LONG success = -1;
    // At once: the signal goes with its placement, and nothing can be undone.
    ASSERT_EQ(database->DeleteSignal(Signal("C").get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(db().FindSignal("C"), nullptr);
    EXPECT_EQ(db().GetSignalList().size(), signals - 1);
    EXPECT_EQ(db().GetMessageSignalList().size(), placements - 1);
    EXPECT_EQ(TheCommandManager().Size(), undoSteps);

    // In a sequence: one undo step brings the message signal and the definition back.
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    // The objects to delete are fetched before the sequence begins, so the sequence holds the two
    // deletions and nothing else.
    ComPtr<ISigbaseCollection> placed;
    ASSERT_EQ(Message("M2")->get_MessageSignals(placed.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placed.get());
    ASSERT_EQ(items.size(), 1u);
    ComPtr<ISigbaseAttrDef> level;
    ASSERT_EQ(AttributeOf(Signal("A").get(), "Level")->get_AttrDef(level.put()), com::S_OK);
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(database->DeleteMessageSignal(items[0].get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    ASSERT_EQ(database->DeleteAttrDef(level.get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    EXPECT_EQ(db().GetMessageSignalList().size(), placements - 2);
    EXPECT_EQ(db().FindAttrDef("Level"), nullptr);
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    items.clear();
    placed.reset();
    level.reset();
    document->OnEditUndo();
    EXPECT_EQ(db().GetMessageSignalList().size(), placements - 1);
    EXPECT_NE(db().FindAttrDef("Level"), nullptr);

    // Gone already: 0.
    VSgbDatabaseDocument other;
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + kBody, "twin2.dbc");
    ASSERT_TRUE(other.OnOpenDocument(otherPath));
    // C is gone from this database, so no object for it can be made here. The twin from a second
    // document stands in for an object that names a missing row.
    ComPtr<ISigbaseSignal> twinOfDeleted = automation::SignalObject(*other.GetDatabase().FindSignal("C"), &other, "test");
    ASSERT_EQ(database->DeleteSignal(twinOfDeleted.get(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
}

// Here the rows do exist under the same ids in both databases. Deleting by id alone would remove
// the local A and M1, so the object's own database has to be compared. The answer is 0, and A is
// still present in both places.
TEST_F(AutomationTest, DeletingThroughAnObjectOfAnotherDatabaseDeletesNothing)
{
    VSgbDatabaseDocument other;
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + kBody, "twin3.dbc");
    ASSERT_TRUE(other.OnOpenDocument(otherPath));
    ComPtr<ISigbaseSignal> twin = automation::SignalObject(*other.GetDatabase().FindSignal("A"), &other, "test");
    ComPtr<ISigbaseMessage> twinMessage = automation::MessageObject(*other.GetDatabase().FindMessage("M1"), &other, "test");
    LONG success = -1;
    ASSERT_EQ(database->DeleteSignal(twin.get(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
    ASSERT_EQ(database->DeleteMessage(twinMessage.get(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
    EXPECT_NE(db().FindSignal("A"), nullptr);
    EXPECT_NE(db().FindMessage("M1"), nullptr);
    EXPECT_NE(other.GetDatabase().FindSignal("A"), nullptr);
}

// The 9 is stored outside the sequence and is thus the state to return to. After the undo the
// attribute must have its own value again, with the flag at 0 and the number at 9, and not just
// the default of 5.
TEST_F(AutomationTest, ResetToDefaultInASequenceIsUndone)
{
    ComPtr<ISigbaseAttribute> level = AttributeOf(Signal("A").get(), "Level");
    LONG accepted = 0;
    ASSERT_EQ(level->SetNumberValue(9, &accepted), com::S_OK);
    ASSERT_EQ(accepted, 1);
    ComPtr<ISigbaseCommandSequence> sequence = Second<ISigbaseCommandSequence>();
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(level->ResetToDefault(), com::S_OK);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    LONG isDefault = -1;
    level->get_IsDefault(&isDefault);
    EXPECT_EQ(isDefault, 1);
    // Released before the undo; the attribute is then looked up anew, so the checks read the
    // restored row.
    level.reset();
    document->OnEditUndo();
    double number = 0;
    ComPtr<ISigbaseAttribute> again = AttributeOf(Signal("A").get(), "Level");
    again->get_IsDefault(&isDefault);
    again->get_NumberValue(&number);
    EXPECT_EQ(isDefault, 0);
    EXPECT_EQ(number, 9);
}

// A plug-in loaded through the host drives a sequence.

TEST_F(AutomationTest, PlugInFeatureMakesOneUndoStep)
{
    // The manager is given the root folder and finds the library in PlugIns below it. Copying
    // fails if the target already exists, so the scratch folder has to be new for the test.
    const std::filesystem::path root = qor::testing::scratchFolder() / "host";
    std::filesystem::create_directories(root / "PlugIns");
    std::filesystem::copy_file(TEST_SEQUENCE_PLUGIN, root / "PlugIns" / "sequence.so");
    // Comes before the manager loads anything, so the automation is in place when the feature
    // runs. The last line of the test takes it away again, since it is not tied to this fixture.
    InstallPlugInAutomation();
    VSgbPlugInManager manager;
    manager.Init(root.string());
    VSgbMenu plugIns;
    manager.AddFeatureMenuItems(kFileMenuPlacement, plugIns, VSgbPlugInManager::kFileGroup);
    ASSERT_EQ(plugIns.ItemCount(), 1u);
    EXPECT_EQ(plugIns.Items()[0].text, "Add a mapped signal");

    const std::size_t messages = db().GetMessageList().size();
    const std::size_t placements = db().GetMessageSignalList().size();
    // The file group has a single item, so its first command id is the one to run. The plug-in
    // works on the document passed here and leaves one message, one placement, one undo step and
    // one redraw.
    manager.ExecuteFeature(VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kFileGroup], {}, *document,
        VSgbPlugInManager::kFileGroup);
    EXPECT_EQ(db().GetMessageList().size(), messages + 1);
    EXPECT_EQ(db().GetMessageSignalList().size(), placements + 1);
    EXPECT_EQ(TheCommandManager().Size(), undoSteps + 1);
    EXPECT_EQ(view.updates, 1);
    document->OnEditUndo();
    EXPECT_EQ(db().GetMessageList().size(), messages);
    EXPECT_EQ(db().GetMessageSignalList().size(), placements);
    SetPlugInAutomation({});
}

// Each adapter object type gives the automation object of its kind, and the generic object for -1.
TEST_F(AutomationTest, EachObjectTypeGivesTheObjectOfItsKind)
{
    // Builds a test for an interface from an empty pointer, which serves merely to carry the type.
    // The test holds when the object exists and answers a query for that interface; a null object
    // fails it.
    const auto is = [](auto probe) {
        return [probe](const ComPtr<com::IUnknown>& object) {
            decltype(probe) typed;
            return object && object.as(typed) == com::S_OK;
        };
    };
    // The cases below dereference the first entry of these lists, so an empty list has to stop the
    // test here.
    ASSERT_FALSE(db().GetSignalGroupList().empty());
    ASSERT_FALSE(db().GetControlUnitNodeList().empty());
    ASSERT_FALSE(db().GetNodeTxMsgList().empty());
    // The file defines no environment variable, so one is created to have an adapter for type 20.
    VEnvVarAd* variable = nullptr;
    ASSERT_LT(document->CreateDataAd(variable, nullptr).Type(), 120);
    ASSERT_NE(variable, nullptr);
    // Every case names an interface that must be answered and one that must not. The second keeps
    // an object that agrees to everything from passing. The last case gives a message adapter with
    // type -1 and expects the generic object, so the type passed in decides and not the adapter.
    const struct
    {
        int type;
        VDataAdRoot& adapter;
        std::function<bool(const ComPtr<com::IUnknown>&)> ofKind;
        std::function<bool(const ComPtr<com::IUnknown>&)> notOfKind;
    } cases[] = {
        { 8, *db().FindMessage("M1"), is(ComPtr<ISigbaseMessage>()), is(ComPtr<ISigbaseSignal>()) },
        { 9, **db().GetMessageSignalList().begin(), is(ComPtr<ISigbaseMessageSignal>()), is(ComPtr<ISigbaseMessage>()) },
        { 10, *db().FindSignal("A"), is(ComPtr<ISigbaseSignal>()), is(ComPtr<ISigbaseMessage>()) },
        { 11, *db().FindAttrDef("Level"), is(ComPtr<ISigbaseAttrDef>()), is(ComPtr<ISigbaseSignal>()) },
        { 17, **db().GetSignalGroupList().begin(), is(ComPtr<ISigbaseSignalGroup>()), is(ComPtr<ISigbaseSignal>()) },
        { 2, **db().GetNetworkList().begin(), is(ComPtr<ISigbaseNetwork>()), is(ComPtr<ISigbaseNode>()) },
        { 3, **db().GetNetworkNodeList().begin(), is(ComPtr<ISigbaseNetworkNode>()), is(ComPtr<ISigbaseNode>()) },
        { 4, **db().GetControlUnitList().begin(), is(ComPtr<ISigbaseControlUnit>()), is(ComPtr<ISigbaseNode>()) },
        { 5, **db().GetControlUnitNodeList().begin(), is(ComPtr<ISigbaseControlUnitNode>()),
            is(ComPtr<ISigbaseControlUnit>()) },
        { 6, *db().FindNode("N1"), is(ComPtr<ISigbaseNode>()), is(ComPtr<ISigbaseNetwork>()) },
        { 7, **db().GetNodeRxSignalList().begin(), is(ComPtr<ISigbaseNodeRxMappedSignal>()), is(ComPtr<ISigbaseNode>()) },
        { 35, **db().GetNodeTxMsgList().begin(), is(ComPtr<ISigbaseNodeTxMessage>()), is(ComPtr<ISigbaseMessage>()) },
        { 20, *variable, is(ComPtr<ISigbaseEnvVar>()), is(ComPtr<ISigbaseNode>()) },
        { -1, *db().FindMessage("M1"), is(ComPtr<ISigbaseDataRoot>()), is(ComPtr<ISigbaseMessage>()) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ComPtr<com::IUnknown> object = CreateObjectOfType(c.type, c.adapter, *document);
        EXPECT_TRUE(c.ofKind(object));
        EXPECT_FALSE(c.notOfKind(object));
    }
    // The generic object answers its name and refuses a new one.
    ComPtr<ISigbaseDataRoot> generic;
    ASSERT_EQ(CreateObjectOfType(-1, *db().FindMessage("M1"), *document).as(generic), com::S_OK);
    com::BSTR name = nullptr;
    ASSERT_EQ(generic->get_Name(&name), com::S_OK);
    EXPECT_EQ(Narrow(name), "M1");
    com::BSTR other = Text("M9");
    LONG accepted = 0;
    EXPECT_EQ(generic->SetName(other, &accepted), com::E_NOTIMPL);
    com::SysFreeString(other);
    // A missing output pointer gives E_UNEXPECTED here, whereas a collection's get_Item answers
    // E_POINTER for the same mistake.
    EXPECT_EQ(generic->get_Name(nullptr), com::E_UNEXPECTED);
}

// A placement's stored bit position and its multiplexed flag are set through the object and reach
// the mapping.
TEST_F(AutomationTest, APlacementTakesABitPositionAndTheMultiplexedFlag)
{
    // The first placement of M1 is that of A, which starts at bit 0, so 40 is a true change.
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M1")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    ASSERT_FALSE(items.empty());
    ComPtr<ISigbaseMessageSignal> a = items[0];
    LONG accepted = -1;
    EXPECT_EQ(a->SetBitPosition(40, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    LONG position = -1;
    a->get_BitPosition(&position);
    EXPECT_EQ(position, 40);
    // Finds the mapping by the keys of its message and its signal. Reading the row itself shows
    // that the 40 was stored in the database and not just kept by the object.
    VMessageSignalAd* mapping = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("A")->GetDbID());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetRow().offset.value, 40);

    LONG multiplexed = -1;
    a->get_IsMultiplexed(&multiplexed);
    EXPECT_EQ(multiplexed, 0);
    // Switches the flag on and off again, starting from a placement that is not multiplexed. No
    // multiplex value is needed for it.
    EXPECT_EQ(a->SetMultiplexed(1, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    a->get_IsMultiplexed(&multiplexed);
    EXPECT_EQ(multiplexed, 1);
    EXPECT_EQ(a->SetMultiplexed(0, &accepted), com::S_OK);
    a->get_IsMultiplexed(&multiplexed);
    EXPECT_EQ(multiplexed, 0);
}

} // namespace
} // namespace editor
