// The comparison cache keeps nested records as their sides and statuses only once they are compared;
// a record read back through Find must show what a record compared on the spot shows, and take
// values over like one.
#include "editor/compare/diff_kinds.h"

#include "editor/compare/diff_export.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/compare/internal/lookups.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/data/database.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::CompareFixture;

// Checks the comparison cache and the lookups beside it against answers obtained another way. The
// cache tests open the two texts below, compare them whole into the fixture's context and hold
// what Find returns against fresh records or known values, through a walk, a later Reserve, an
// edit with undo and exports. CompareWhole has to fill the context before Find is asked, and again
// after Clear. The lookup tests instead ask VSgbDiffLookups directly, mostly over generated
// databases. Side 0 is the database and side 1 the reference throughout.
constexpr char kCachedDatabase[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Modes 0 "Off" 1 "On" ;
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
 SG_ S2 : 8|8@1+ (2,0) [0|255] "" N2,N3
BO_ 200 M2: 8 N2
 SG_ S3 : 0|16@1+ (0.5,0) [0|100] "" N1
BO_ 300 M3: 8 N3
 SG_ S4 : 0|4@1+ (1,0) [0|15] "" N1
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
BA_ "Level" BO_ 100 7;
VAL_ 100 S1 0 "Zero" 1 "One" ;
)";
// S2 has another factor and receiver, S3 another unit, M3 is missing, M4 is new, M1 has another
// level and S1 another value description.
constexpr char kCachedReference[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Modes 0 "Off" 1 "On" 2 "Auto" ;
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
 SG_ S2 : 8|8@1+ (3,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ S3 : 0|16@1+ (0.5,0) [0|100] "mph" N1
BO_ 400 M4: 8 N2
 SG_ S5 : 0|8@1+ (1,0) [0|255] "" N3
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
BA_ "Level" BO_ 100 9;
VAL_ 100 S1 0 "Zero" 1 "Uno" ;
)";

// Adds to the fixture the two halves of a cache check: fetching the stored counterpart of a
// drilled record, and comparing two records line by line.
class CompareCacheTest : public CompareFixture
{
protected:
    /// The cached record of a drilled-down record's object, read back through Find.
    VSgbDiffDataRoot* Cached(const VSgbDiffDataRoot& drilled)
    {
        // Side 0 supplies the whole key. The identity alone would not do for a record stored under
        // a node as well, so both parts are passed on.
        const VSgbDiffSide& first = drilled.GetViewData(0);
        return context.Find(first.Identity(), first.GetNode());
    }
    // Returns void because the ASSERT macros leave by a plain return. A failed one ends this
    // helper only; the calling test goes on with the failure recorded.
    static void ExpectSameLines(const VSgbDiffDataRoot& expected, const VSgbDiffDataRoot& actual)
    {
        // The counts come first and are fatal, because the loops below index actual with the
        // bounds of expected.
        ASSERT_EQ(actual.GetLineCount(), expected.GetLineCount());
        ASSERT_EQ(actual.GetViewCount(), expected.GetViewCount());
        EXPECT_EQ(actual.GetCompareStatus().StatusText(), expected.GetCompareStatus().StatusText());
        for (std::size_t line = 0; line < expected.GetLineCount(); ++line) {
            SCOPED_TRACE(expected.GetLineGroup(line) + " / " + expected.GetLineName(line));
            EXPECT_EQ(actual.GetLineName(line), expected.GetLineName(line));
            EXPECT_EQ(actual.GetLineGroup(line), expected.GetLineGroup(line));
            for (unsigned side = 0; side < expected.GetViewCount(); ++side)
                EXPECT_EQ(actual.GetLineValueText(side, line), expected.GetLineValueText(side, line));
            const VDiffCompareStatus& want = expected.GetLineCompareStatus(line);
            const VDiffCompareStatus& got = actual.GetLineCompareStatus(line);
            EXPECT_EQ(got.StatusText(), want.StatusText());
            // The flags are compared besides the status text, so a record that reads the same but
            // lost its uniqueness or the presence of a side still fails.
            EXPECT_EQ(got.mUnique, want.mUnique);
            EXPECT_EQ(got.mExists, want.mExists);
            EXPECT_EQ(actual.IsLineEditAllowed(line), expected.IsLineEditAllowed(line));
        }
    }
};

// Walks the record tree from the whole comparison downwards. Each nested record is compared afresh
// and held against the one the context already keeps for the same key.
TEST_F(CompareCacheTest, EveryRecordReadBackMatchesOneComparedOnTheSpot)
{
    Open(kCachedDatabase, kCachedReference);
    whole = CompareWhole();
    ASSERT_GT(context.Size(), 10u);
    // Keys already checked, as identity and node, the same pair that Cached looks up.
    std::set<std::pair<const void*, const void*>> visited;
    std::size_t checked = 0;
    // Every pair of two present sides of one kind has a cached record; drill into each (once).
    std::function<void(const VSgbDiffDataRoot&, int)> walk = [&](const VSgbDiffDataRoot& record, int depth) {
        for (std::size_t line = 0; line < record.GetLineCount(); ++line) {
            const VDiffCompareStatus& status = record.GetLineCompareStatus(line);
            // Only lines of kind 2 with both sides present and already compared can be expected in
            // the cache. M3 and M4 each exist in one database only, so their message lines drop
            // out here.
            if (record.GetLineKind(line) != 2 || !status.mExists[0] || !status.mExists[1] || !status.mCompared
                || !record.CanCreateLineDiffData(line))
                continue;
            std::unique_ptr<VSgbDiffDataRoot> drilled = record.CreateLineDiffData(line);
            if (!drilled)
                continue;
            const VSgbDiffSide& first = drilled->GetViewData(0);
            // One object can be reached by several paths, for instance a signal from the list of
            // signals and from its message. The second arrival is skipped, which also keeps the
            // walk from going round in circles.
            if (!visited.insert({ first.Identity(), first.GetNode() }).second)
                continue;
            // The record has to load its values before it compares them, the same order that the
            // fixture's Drill uses.
            drilled->UpdateData();
            drilled->Compare(context);
            SCOPED_TRACE(record.GetLineGroup(line) + " " + record.GetLineName(line));
            const VSgbDiffDataRoot* cached = Cached(*drilled);
            // Inside the lambda this leaves only the current call of walk; the callers further up
            // carry on with their remaining lines.
            ASSERT_NE(cached, nullptr);
            ExpectSameLines(*drilled, *cached);
            ++checked;
            // Bounds the recursion: the whole comparison is depth 0 and records are walked down to
            // depth 5, so those opened from depth 5 are still checked but not entered.
            if (depth < 5)
                walk(*drilled, depth + 1);
        }
    };
    walk(*whole, 0);
    // Guards against a pass without substance: if the filter above let nothing through, no
    // comparison would have run and nothing else would fail.
    EXPECT_GT(checked, 20u);
}

// Follows the record of S2 through the life of the cache: repeated lookups give the same object,
// and clearing removes it.
TEST_F(CompareCacheTest, FindGivesOneRecordUntilTheCacheIsCleared)
{
    Open(kCachedDatabase, kCachedReference);
    whole = CompareWhole();
    const VSignalAd* s2 = database->GetDatabase().FindSignal("S2");
    ASSERT_NE(s2, nullptr);
    VSgbDiffDataRoot* first = context.Find(s2);
    ASSERT_NE(first, nullptr);
    // The addresses are compared, not the contents, so a record built anew for each call would
    // fail here.
    EXPECT_EQ(context.Find(s2), first);
    EXPECT_EQ(first->GetCompareStatus().StatusText(), "Difference");
    const std::size_t factor = LineOf(*first, "Factor");
    // S2 has factor 2 in the database and 3 in the reference, which also pins down which side is
    // which.
    EXPECT_EQ(first->GetLineValueText(0, factor), "2");
    EXPECT_EQ(first->GetLineValueText(1, factor), "3");
    EXPECT_TRUE(first->GetLineCompareStatus(factor).mDifferent);
    // The record behind first is not read after this call; only the lookup by the signal is
    // repeated.
    context.Clear();
    EXPECT_EQ(context.Find(s2), nullptr);
}

// Making room after the records are stored moves every slot: each key, with a qualifier or without,
// still gives its status and its record.
TEST_F(CompareCacheTest, RoomMadeLaterKeepsEveryStoredStatus)
{
    Open(kCachedDatabase, kCachedReference);
    whole = CompareWhole();
    // Keeps each key with its status as text, copied before Reserve moves the slots, so the
    // expectations do not depend on the storage under test.
    std::vector<std::pair<std::pair<const void*, const void*>, std::string>> stored;
    context.ForEachStatus([&](const void* identity, const void* qualifier, const VDiffCompareStatus& status) {
        stored.push_back(
            { { identity, qualifier }, status.StatusText() + (status.mUnique ? "" : " not unique") });
    });
    ASSERT_GT(stored.size(), 10u);
    // At least one key must have a non-null qualifier, or the lookups by both parts would go
    // unexercised.
    ASSERT_TRUE(
        std::any_of(stored.begin(), stored.end(), [](const auto& entry) { return entry.first.second; }));
    // With more than 10 entries stored, this asks for room for at least 550, while the number of
    // entries must stay as it was.
    context.Reserve(stored.size() * 50);
    EXPECT_EQ(context.Size(), stored.size());
    for (const auto& entry : stored) {
        // A new status for each key, so that a value left from the previous lookup cannot stand in
        // for one StatusOf did not fill.
        VDiffCompareStatus status;
        ASSERT_TRUE(context.StatusOf(entry.first.first, entry.first.second, status));
        EXPECT_EQ(status.StatusText() + (status.mUnique ? "" : " not unique"), entry.second);
        EXPECT_NE(context.Find(entry.first.first, entry.first.second), nullptr);
    }
}

// Runs one edit through a cached record, from the value copy to the undo, and watches the factor
// of S2 go from 2 to 3 and back.
TEST_F(CompareCacheTest, ARecordReadBackTakesAValueOverLikeADrilledOne)
{
    Open(kCachedDatabase, kCachedReference);
    whole = CompareWhole();
    VSgbDiffDataRoot* signal = context.Find(database->GetDatabase().FindSignal("S2"));
    ASSERT_NE(signal, nullptr);
    const std::size_t factor = LineOf(*signal, "Factor");
    ASSERT_TRUE(signal->IsLineEditAllowed(factor));
    // Created with new and registered with the command manager; the test itself does not delete
    // it.
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    // Copies from side 1 to side 0, so the reference's factor 3 replaces the database's 2. A
    // result type below 120 is accepted as success here.
    EXPECT_LT(signal->CopyAttrValue(1, 0, factor, done).Type(), 120);
    EXPECT_LT(signal->UpdateAttrValueFixedTraced(0, done).Type(), 120);
    // The copy and the update together leave a single command, so one undo is enough to take the
    // edit back.
    EXPECT_EQ(done->Size(), 1u);
    EXPECT_EQ(database->GetDatabase().FindSignal("S2")->GetFactor(), 3);
    // After the document changed the cache starts again and the value compares equal.
    context.Clear();
    // The comparison has to run again, as Clear emptied the context. The line is then looked up
    // anew in the new record, not taken from the old index.
    whole = CompareWhole();
    VSgbDiffDataRoot* again = context.Find(database->GetDatabase().FindSignal("S2"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetLineCompareStatus(LineOf(*again, "Factor")).IsEqualLine());
    EXPECT_LT(database->OnEditUndo().Type(), 120);
    // Read from the signal itself, which shows that the undo reached the database and not just a
    // record.
    EXPECT_EQ(database->GetDatabase().FindSignal("S2")->GetFactor(), 2);
}

// Exports each list twice, first from the cache as CompareWhole leaves it and then with freshly
// compared records stored over it, and expects identical files.
TEST_F(CompareCacheTest, AnExportOfRecordsNeverReadGivesTheFileOfFreshRecords)
{
    Open(kCachedDatabase, kCachedReference);
    struct Case
    {
        const char* name;
        const char* line;
        bool includeMessages;
    };
    // The nodes are exported twice, with and without their messages, under different names so that
    // the files do not overwrite each other.
    const Case cases[] = { { "messages", "Messages", true }, { "signals", "Signals", true },
        { "nodes", "Nodes", true }, { "nodes-only", "Nodes", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbDiffExportOptions options;
        options.includeMessages = c.includeMessages;
        // Returns the content of the file, so failures inside are reported with EXPECT; a fatal
        // ASSERT needs a function returning void.
        const auto exportOnce = [&](bool comparedOnTheSpot) {
            // Both runs start from an emptied context and a new whole comparison, so nothing read
            // during the first export can help the second.
            context.Clear();
            whole = CompareWhole();
            if (comparedOnTheSpot) {
                // The export's records stored freshly compared, as the cache held them before it
                // dropped anything.
                const auto store = [&](int kind, VDataAdRoot* own, VDataAdRoot* other) {
                    ASSERT_NE(own, nullptr);
                    ASSERT_NE(other, nullptr);
                    // Stored under the database's own object, the side 0 key by which records are
                    // looked up. The new record takes over both sides through their unique_ptr.
                    context.Store(own, CreateComparison(std::make_unique<VSgbDiffSide>(kind, *database, own),
                                           std::make_unique<VSgbDiffSide>(kind, *reference, other), context));
                };
                // Only names found in both databases can be stored: S4, M3, S5 and M4 are each
                // absent on one side and would fail the null checks in store.
                for (const char* signal : { "S1", "S2", "S3" })
                    store(10, database->GetDatabase().FindSignal(signal), reference->GetDatabase().FindSignal(signal));
                for (const char* node : { "N1", "N2", "N3" })
                    store(6, database->GetDatabase().FindNode(node), reference->GetDatabase().FindNode(node));
                for (const char* message : { "M1", "M2" })
                    store(8, database->GetDatabase().FindMessage(message),
                        reference->GetDatabase().FindMessage(message));
            }
            const std::string path
                = (qor::testing::scratchFolder() / (std::string(c.name) + (comparedOnTheSpot ? "-fresh" : "") + ".csv"))
                      .string();
            EXPECT_EQ(ExportChangeIndex(path, ";", *whole, LineOf(*whole, c.line), context, options).Type(), 0);
            return qor::testing::readFile(path);
        };
        const std::string lazy = exportOnce(false);
        const std::string fresh = exportOnce(true);
        // Two empty or nearly empty files would be equal as well, so the size is checked first.
        EXPECT_GT(lazy.size(), 40u);
        EXPECT_EQ(lazy, fresh);
    }
}


// The lists of a node walked for itself match what they must hold, and the lookups' one walk over
// every node at once gives the same lists. Only receptions named after their transmitter count as
// coming from that node; a value description belongs to its sender and its receiver.
TEST_F(CompareCacheTest, TheNodeListsOfEachNodeWalkedAloneAndAllAtOnce)
{
    checkStatusOnly = false;
    // Over the test tables, with the table of receptions per transmitter.
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kCachedDatabase, "per_tx.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    content.writable = true;
    // Assigned although empty: the table of receptions per transmitter has to exist, as asserted
    // further down, while its rows are only created later through the database.
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> {};
    // One unused value description that N1 sends and N3 receives.
    content.vtEntries = { ValueEntry(ids, "N1", "M1", "S1", "N3") };
    // Direct node-signal links: N2 and N3 receive S1 and S4, N1 sends S3.
    const auto link = [&ids](const char* node, const char* signal) {
        VNodeSig row;
        row.first = testing::Key(ids.at(node));
        row.second = testing::Key(ids.at(signal));
        return row;
    };
    content.nodeRxSignals = { link("N2", "S1"), link("N3", "S4") };
    content.nodeTxSignals = { link("N1", "S3") };
    VSgbDatabase db;
    ASSERT_EQ(OpenOverDbc(db, path, content), 0) << ::testing::PrintToString(ui.texts());
    // The one link of the list to the signal of that name.
    const auto linkTo = [&db](auto& list, const char* signal) -> VDataAdRoot* {
        for (auto* each : list)
            if (*each->GetOptID1() == *db.FindSignal(signal)->GetDbID())
                return each;
        ADD_FAILURE() << "no link to " << signal;
        return nullptr;
    };
    ASSERT_EQ(db.GetNodeRxSigList().size(), 2u);
    ASSERT_EQ(db.GetNodeTxSigList().size(), 1u);
    VDataAdRoot* rxS1 = linkTo(db.GetNodeRxSigList(), "S1");
    VDataAdRoot* rxS4 = linkTo(db.GetNodeRxSigList(), "S4");
    VDataAdRoot* txS3 = linkTo(db.GetNodeTxSigList(), "S3");
    ASSERT_TRUE(db.NodeRxSignalTableHasTxNode());
    ASSERT_EQ(db.GetVTEntryList().size(), 1u);
    VDataAdRoot* description = db.GetVTEntryList().front();
    VNodeAd* n1 = db.FindNode("N1");
    VNodeAd* n2 = db.FindNode("N2");
    VNodeAd* n3 = db.FindNode("N3");
    ASSERT_TRUE(n1 && n2 && n3);
    VMessageSignalAd* s2 = nullptr;
    // S2 belongs to M1 alone, so at most one mapping matches and the loop needs no break.
    for (VMessageSignalAd* mapping : db.GetMessageSignalList())
        if (mapping->GetSignalAd().GetName() == "S2")
            s2 = mapping;
    ASSERT_NE(s2, nullptr);
    VNodeRxSignalAd* fromN1 = nullptr;
    VNodeRxSignalAd* fromN2 = nullptr;
    // N3 receives S2 twice, once from N1 and once from N2. The two receptions differ only in their
    // transmitter, so a list built from the receiver or the signal would mix them up.
    ASSERT_EQ(db.CreateDataAdImp(*n3, *s2, *n1, fromN1).Code(), 0);
    ASSERT_EQ(db.CreateDataAdImp(*n3, *s2, *n2, fromN2).Code(), 0);

    const std::vector<VDataAdRoot*> none;
    // What each node must hold. The description appears under N1, its sender, and N3, its
    // receiver; N3 has no fromNode entry, because it only receives.
    const struct
    {
        const char* name;
        VNodeAd* node;
        std::vector<VDataAdRoot*> fromNode;
        std::vector<VDataAdRoot*> descriptions;
        std::vector<VDataAdRoot*> rxSignals;
        std::vector<VDataAdRoot*> txSignals;
    } rows[] = {
        { "N1", n1, { fromN1 }, { description }, none, { txS3 } },
        { "N2", n2, { fromN2 }, none, { rxS1 }, none },
        { "N3", n3, none, { description }, { rxS4 }, none },
    };
    // One object serves all three nodes, so its answers come from shared state, while
    // CollectDiffNodeLists is given a single node each time.
    VSgbDiffLookups lookups;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const VSgbDiffNodeLists alone = CollectDiffNodeLists(db, *row.node);
        const VSgbDiffNodeLists& indexed = lookups.NodeListsOf(db, *row.node);
        // Compares addresses as sets, so the order of a list does not matter and a repeated entry
        // would not show.
        const auto asSet = [](const auto& list) { return std::set<const void*>(list.begin(), list.end()); };
        EXPECT_EQ(asSet(alone.fromNode), asSet(row.fromNode));
        EXPECT_EQ(asSet(indexed.fromNode), asSet(row.fromNode));
        EXPECT_EQ(asSet(alone.descriptions), asSet(row.descriptions));
        EXPECT_EQ(asSet(alone.rxSignals), asSet(row.rxSignals));
        EXPECT_EQ(asSet(alone.txSignals), asSet(row.txSignals));
        // The rows hold no expected values for the relations, messages and receptions; for these
        // the two ways of collecting only have to agree.
        EXPECT_EQ(asSet(alone.txRelations), asSet(indexed.txRelations));
        EXPECT_EQ(asSet(alone.txMessages), asSet(indexed.txMessages));
        EXPECT_EQ(asSet(alone.receptions), asSet(indexed.receptions));
        EXPECT_EQ(asSet(alone.rxSignals), asSet(indexed.rxSignals));
        EXPECT_EQ(asSet(alone.txSignals), asSet(indexed.txSignals));
        EXPECT_EQ(asSet(alone.descriptions), asSet(indexed.descriptions));
    }
}

// Asks for the only transmitter of 150 messages in two databases, twice over, through one lookups
// object.
TEST_F(CompareCacheTest, EveryMessageGetsItsOwnSenderAsItsOnlyTransmitter)
{
    // More messages than the lookups keep answers for, each sent by a node of its own: every kept
    // answer is asked for again by another message of the same database.
    std::string nodes = "BU_: R";
    std::string body;
    constexpr int kMessages = 150;
    for (int i = 0; i < kMessages; ++i) {
        // Number 7, for example, gives message M7 with id 107, sent by N7, with signal S7 received
        // by R.
        const std::string n = std::to_string(i);
        nodes += " N" + n;
        body += "BO_ " + std::to_string(100 + i) + " M" + n + ": 8 N" + n + "\n SG_ S" + n
            + " : 0|8@1+ (1,0) [0|255] \"\" R\n";
    }
    Open(nodes + "\n" + body, nodes + "\n" + body);
    // Otherwise TearDown would also run the status-only comparison over both documents.
    checkStatusOnly = false;
    VSgbDiffLookups lookups;
    // The second pass asks every question again, after the answers for all the other messages have
    // gone through the same object.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kMessages; ++i)
            for (VSgbDatabaseDocument* document : { database.get(), reference.get() }) {
                SCOPED_TRACE("pass " + std::to_string(pass) + " M" + std::to_string(i));
                VSgbDatabase& side = document->GetDatabase();
                VMessageAd* message = side.FindMessage("M" + std::to_string(i));
                VNodeAd* sender = side.FindNode("N" + std::to_string(i));
                ASSERT_TRUE(message && sender);
                EXPECT_EQ(lookups.OnlyTxNodeOf(side, *message), lookups.TxNodeOf(*sender));
            }
}

// The kept answer belongs to the database it was found in: the same message asked about in the
// other database is looked up there, and each question keeps its first answer.
TEST_F(CompareCacheTest, AMessageAskedAboutInEachDatabaseGetsEachDatabasesAnswer)
{
    // The two texts differ in who sends M1: N1 in the first and N2 in the second, with the
    // receiver swapped to match.
    Open("BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N2\n",
        "BU_: N1 N2\nBO_ 100 M1: 8 N2\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N1\n");
    checkStatusOnly = false;
    VSgbDatabase& mine = database->GetDatabase();
    VSgbDatabase& theirs = reference->GetDatabase();
    VMessageAd* message = mine.FindMessage("M1");
    VMessageAd* theirMessage = theirs.FindMessage("M1");
    ASSERT_TRUE(message && theirMessage && mine.FindNode("N1") && theirs.FindNode("N2"));
    VSgbDiffLookups lookups;
    // Asks about a message in a database it does not come from, before its own is asked. The
    // answer is not checked against a fixed value, only kept to see that it stays the same.
    VDataAdRoot* elsewhere = lookups.OnlyTxNodeOf(theirs, *message);
    EXPECT_EQ(lookups.OnlyTxNodeOf(mine, *message), lookups.TxNodeOf(*mine.FindNode("N1")));
    // Repeated after the question about its own database, so an answer kept for the message
    // without regard to the database would give N1's record here.
    EXPECT_EQ(lookups.OnlyTxNodeOf(theirs, *message), elsewhere);
    EXPECT_EQ(lookups.OnlyTxNodeOf(mine, *message), lookups.TxNodeOf(*mine.FindNode("N1")));
    EXPECT_EQ(lookups.OnlyTxNodeOf(theirs, *theirMessage), lookups.TxNodeOf(*theirs.FindNode("N2")));
}

// Enough messages with transmitter lists to fill several words of the index's presence bits: each
// message is found with both its transmitters, so none of them has an only transmitter.
TEST_F(CompareCacheTest, EveryMessageOfALargeDatabaseIsFoundWithItsTransmitters)
{
    std::string nodes = "BU_: R";
    std::string body;
    std::string transmitters;
    constexpr int kMessages = 150;
    for (int i = 0; i < kMessages; ++i) {
        const std::string n = std::to_string(i);
        const std::string id = std::to_string(100 + i);
        nodes += " N" + n;
        body += "BO_ " + id + " M" + n + ": 8 N" + n + "\n SG_ S" + n + " : 0|8@1+ (1,0) [0|255] \"\" R\n";
        // Lists the sender and R for each message, such as N7 and R for id 107, so every message
        // has two transmitters.
        transmitters += "BO_TX_BU_ " + id + " : N" + n + ",R;\n";
    }
    Open(nodes + "\n" + body + transmitters, nodes + "\n" + body + transmitters);
    checkStatusOnly = false;
    VSgbDiffLookups lookups;
    VSgbDatabase& side = database->GetDatabase();
    for (int i = 0; i < kMessages; ++i) {
        SCOPED_TRACE("M" + std::to_string(i));
        VMessageAd* message = side.FindMessage("M" + std::to_string(i));
        ASSERT_NE(message, nullptr);
        // Names gathered in a set make the check independent of the order in which the
        // transmitters come back.
        std::set<std::string> names;
        for (const VDataAdRoot* node : lookups.TransmittersOf(side, *message))
            names.insert(node->GetName());
        EXPECT_EQ(names, (std::set<std::string> { "N" + std::to_string(i), "R" }));
        // With two transmitters there is no single one to give, and the answer is null even though
        // the message names one sender of its own.
        EXPECT_EQ(lookups.OnlyTxNodeOf(side, *message), nullptr);
    }
}

} // namespace
} // namespace editor
