// The places of the signals (Sgb_Message_Signal) and their receivers (Sgb_Node_RxSignal) are kept in
// a compact list by the load and become rows when either table is first asked for: the rows are
// those the library's records give, whatever was asked for before and whatever happened to the
// library's records since the load; rowsets and saves see the same rows in every order.
#include "provider/diagnostics.h"
#include "provider/session.h"
#include "provider/table_rows.h"

#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace provider;
using namespace provider::testing;
using platform::com::ComPtr;
using platform::com::S_OK;
using platform::oledb::IRowset;

namespace {

using PlaceCells = std::vector<std::vector<Cell>>;

template <class Row> PlaceCells cellsOfTable(VSigbasePpEmulation& e)
{
    PlaceCells cells;
    for (const Row& row : RowsOf<Row>(e))
        cells.push_back(CellsOf(row));
    return cells;
}

// The rows the two tables must hold, derived from the library's records: messages and signals are
// numbered from 1 in file order (the signals of the message of unmapped signals count, but have no
// place), nodes from 1 in node order.
void expectedRows(SigbaseWriteManager& mgr, const char* dbName, PlaceCells& places, PlaceCells& receivers)
{
    std::map<const void*, std::int32_t> nodeIds;
    std::int32_t nodeId = 0;
    for (auto it = mgr.GetNodeIterator(nullptr); *it; ++it)
        nodeIds[*it] = ++nodeId;
    std::int32_t messageId = 0;
    std::int32_t signalId = 0;
    for (auto it = mgr.GetMessageIterator(dbName); *it; ++it) {
        const bool unmapped
            = (*it)->id == 0xC0000000u && std::strcmp((*it)->name, "KORVID__INDEPENDENT_SIG_MSG") == 0;
        if (!unmapped)
            ++messageId;
        for (auto sig = mgr.GetSignalIterator(**it, dbName); *sig; ++sig) {
            ++signalId;
            if (unmapped)
                continue;
            const sigblk& signal = **sig;
            VSigbaseTableRowMessageSignal place;
            place.SetAllColStatus(platform::oledb::DBSTATUS_S_OK);
            place.mMessage = messageId;
            place.mSignal = signalId;
            place.mOffset = signal.start_bit;
            place.mMultiplexorSignal = SigbaseManager::SignalIsMultiplexor(&signal) ? 1 : 0;
            place.mMultiplexDependent = SigbaseManager::SignalIsMultiplexed(&signal) ? 1 : 0;
            const muxor_val_range* ranges = SigbaseManager::GetMultiplexorValueRanges(&signal);
            place.mMultiplexorValue = ranges ? ranges->first : 0;
            places.push_back(CellsOf(place));
            for (auto receiver = mgr.GetReceiverIterator(signal, dbName); *receiver; ++receiver) {
                VSigbaseTableRowNodeRxSignal rx;
                rx.SetAllColStatus(platform::oledb::DBSTATUS_S_OK);
                rx.mNode = nodeIds.at(receiver.GetNode());
                rx.mMessage = messageId;
                rx.mSignal = signalId;
                receivers.push_back(CellsOf(rx));
            }
        }
    }
}

// Reads every other table's rows first.
void readOtherTables(VSigbasePpEmulation& e)
{
    EXPECT_GE(e.Table<VSigbaseTableRowNetwork>().Count(), 1u);
    (void)RowsOf<VSigbaseTableRowSignal>(e);
    (void)RowsOf<VSigbaseTableRowMessage>(e);
    (void)RowsOf<VSigbaseTableRowNode>(e);
    (void)RowsOf<VSigbaseTableRowAttrValue>(e);
    (void)RowsOf<VSigbaseTableRowGroupObject>(e);
    (void)RowsOf<VSigbaseTableRowMultiplexExt>(e);
}

TableRows readTable(ProviderSession& s, VSigbaseTableId id)
{
    ComPtr<IRowset> rowset;
    EXPECT_TRUE(platform::com::SUCCEEDED(s.openTable(SigbaseTable(id).name, rowset, false)));
    return rowset ? ReadRows(rowset.get()) : TableRows();
}

} // namespace

// Every corpus file: the rows are the records' whether the two tables are asked for first, after
// the others, or after the library's records were cleared; asking for one of them fills both.
TEST(HeldLinks, RowsFollowTheRecordsInEveryOrderOfAsking)
{
    int withReceivers = 0;
    int withMultiplexing = 0;
    for (const fs::path& file : DbcCorpus()) {
        SCOPED_TRACE(file.string());
        auto db = OpenedDbc::open(file.string());
        if (db->openResult() != 0)
            continue;
        PlaceCells places, receivers;
        expectedRows(db->manager(), db->name(), places, receivers);
        withReceivers += !receivers.empty();
        for (const auto& place : places)
            withMultiplexing += place[3].value == "1";

        VSigbasePpEmulation first;
        const platform::com::HRESULT loaded = db->load(first);
        EXPECT_TRUE(loaded == S_OK || loaded == platform::oledb::DB_S_ERRORSOCCURRED);
        EXPECT_TRUE(first.LinksHeld());
        EXPECT_EQ(cellsOfTable<VSigbaseTableRowNodeRxSignal>(first), receivers);
        EXPECT_FALSE(first.LinksHeld());
        EXPECT_EQ(cellsOfTable<VSigbaseTableRowMessageSignal>(first), places);

        VSigbasePpEmulation later;
        EXPECT_EQ(db->load(later), loaded);
        VSigbasePpEmulation cleared;
        EXPECT_EQ(db->load(cleared), loaded);
        TakeErrorRecords();
        readOtherTables(later);
        EXPECT_TRUE(later.LinksHeld());
        // The held rows no longer need the records.
        db->manager().ClearDatabase(nullptr);
        EXPECT_EQ(later.Table<VSigbaseTableRowMessageSignal>().Count(), places.size());
        EXPECT_EQ(cellsOfTable<VSigbaseTableRowMessageSignal>(later), places);
        EXPECT_EQ(cellsOfTable<VSigbaseTableRowNodeRxSignal>(later), receivers);

        // Emptied tables hold nothing back, also when the held rows were never asked for.
        cleared.ClearTables();
        EXPECT_FALSE(cleared.LinksHeld());
        EXPECT_EQ(cleared.Table<VSigbaseTableRowMessageSignal>().Count(), 0u);
        EXPECT_EQ(cleared.Table<VSigbaseTableRowNodeRxSignal>().Count(), 0u);
    }
    EXPECT_GT(withReceivers, 10);
    EXPECT_GT(withMultiplexing, 0);
}

// Through rowsets: the two tables read first, or after every other table, give the same rows; a save
// before any rowset was opened writes the same file as one after every table was read.
TEST(HeldLinks, RowsetsAndSavesDoNotDependOnWhatWasOpenedBefore)
{
    platform::ui::ScriptedUi ui;
    const fs::path scratch = qor::testing::scratchFolder();
    SetHostProgramPath((scratch / "Sigbase").string());
    const fs::path file = fs::path(QOR_TEST_DATA) / "round_trip.dbc";
    const fs::path copy = scratch / "held_links.dbc";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);

    TableRows places[2], receivers[2];
    std::string saved[2];
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        ProviderSession s(copy.string());
        if (order == 1) {
            for (const VSigbaseTableInfo& table : SigbaseTables()) {
                if (table.id != VSigbaseTableId::MessageSignal && table.id != VSigbaseTableId::NodeRxSignal)
                    (void)readTable(s, table.id);
            }
            EXPECT_TRUE(s.session().Emulation().LinksHeld());
        }
        places[order] = readTable(s, VSigbaseTableId::MessageSignal);
        receivers[order] = readTable(s, VSigbaseTableId::NodeRxSignal);
        EXPECT_FALSE(s.session().Emulation().LinksHeld());
        TakeErrorRecords();
    }
    EXPECT_FALSE(places[0].empty());
    EXPECT_FALSE(receivers[0].empty());
    EXPECT_EQ(places[0], places[1]);
    EXPECT_EQ(receivers[0], receivers[1]);

    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        const fs::path out = scratch / ("held_links_" + std::to_string(order) + ".dbc");
        {
            ProviderSession s(copy.string());
            if (order == 1) {
                for (const VSigbaseTableInfo& table : SigbaseTables())
                    (void)readTable(s, table.id);
            }
            ASSERT_EQ(s.session().WriteDatabaseAs(out.c_str()), S_OK);
            EXPECT_FALSE(s.session().Emulation().LinksHeld());
            TakeErrorRecords();
        }
        saved[order] = qor::testing::readFile(out);
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(saved[0], qor::testing::readFile(file));
}

// Numbers at the edges of the list's coding come back as the records hold them: multiplexor values
// up to the largest, far start bits, receivers among hundreds of nodes (late ones first), places on
// both sides of unmapped signals.
TEST(HeldLinks, NumbersAtTheEdgesComeBackAsTheyWere)
{
    std::string nodes;
    for (int i = 1; i <= 300; ++i)
        nodes += " N" + std::to_string(i);
    const std::string dbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_:" + nodes
        + "\n\n"
          "BO_ 1 First: 64 N1\n"
          " SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" N300,N1,N128,N127\n"
          " SG_ Big m0 : 2040|8@1+ (1,0) [0|0] \"\" N129\n"
          " SG_ Mid m1 : 500|8@0- (1,0) [0|0] \"\" Korvid__XXX\n"
          " SG_ None : 8|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n\n"
          "BO_ 3221225472 KORVID__INDEPENDENT_SIG_MSG: 0 Korvid__XXX\n"
          " SG_ Loose1 : 0|8@1+ (1,0) [0|0] \"\" N2\n"
          " SG_ Loose2 : 0|8@1+ (1,0) [0|0] \"\" N2\n\n"
          "BO_ 2 Second: 8 N2\n"
          " SG_ After : 63|1@1+ (1,0) [0|0] \"\" N64,N65,N200\n\n"
          "SG_MUL_VAL_ 1 Big Sel 4294967295-4294967295;\n"
          "SG_MUL_VAL_ 1 Mid Sel 16383-16384, 2-3;\n";
    OpenedDbc db(dbc, "edges.dbc");
    ASSERT_EQ(db.openResult(), 0);
    PlaceCells places, receivers;
    expectedRows(db.manager(), db.name(), places, receivers);
    ASSERT_EQ(places.size(), 5u);
    EXPECT_GE(receivers.size(), 8u);
    bool largest = false;
    for (const auto& place : places)
        largest = largest || place[5].value == "4294967295";
    EXPECT_TRUE(largest);

    VSigbasePpEmulation e;
    ASSERT_EQ(db.load(e), S_OK);
    db.manager().ClearDatabase(nullptr);
    EXPECT_EQ(cellsOfTable<VSigbaseTableRowMessageSignal>(e), places);
    EXPECT_EQ(cellsOfTable<VSigbaseTableRowNodeRxSignal>(e), receivers);
}
