// The load of every corpus file against a recorded snapshot: its result, its error records, the DB_ID
// counters it leaves and every row of every table (a digest of each table's cells). A change of the
// load's inner workings must leave all of them as they are.
#include "provider_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;
using namespace provider;
using namespace provider::testing;

namespace {

// FNV-1a over the texts of a table's cells.
class Digest
{
public:
    void add(const std::string& text)
    {
        for (const unsigned char c : text)
            mHash = (mHash ^ c) * 0x100000001B3ull;
        mHash = (mHash ^ 0xFFu) * 0x100000001B3ull; // ends every text
    }
    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIx64, mHash);
        return text;
    }

private:
    std::uint64_t mHash = 0xCBF29CE484222325ull;
};

// The process-wide network DB_ID differs with the loads before: a cell that holds it reads "NET".
std::string cellText(const Cell& cell, const std::string& networkId)
{
    return std::to_string(cell.status) + ":" + (cell.value == networkId ? "NET" : cell.value);
}

template <class Row> void describeTable(VSigbasePpEmulation& e, const std::string& networkId, std::ostream& out)
{
    Digest digest;
    std::size_t count = 0;
    for (const Row& row : e.Table<Row>().Rows()) {
        ++count;
        for (const Cell& cell : CellsOf(row))
            digest.add(cellText(cell, networkId));
        // Members beyond the columns that a save reads.
        if constexpr (std::is_same_v<Row, VSigbaseTableRowAttrRelValue>) {
            digest.add(std::to_string(row.mRelation));
            digest.add(std::to_string(row.mStatus[6]));
        }
        if constexpr (std::is_same_v<Row, VSigbaseTableRowNetwork>)
            digest.add(std::to_string(row.mProtocolKind));
    }
    out << "  " << platform::com::Utf8FromUtf16(SigbaseTable(Row::kTable).name) << " " << count << " "
        << digest.hex() << "\n";
}

std::string describeLoad(const fs::path& file)
{
    std::ostringstream out;
    out << fs::relative(file, fs::path(file).parent_path().parent_path()).generic_string() << "\n";
    auto db = OpenedDbc::open(file.string());
    if (db->openResult() != 0) {
        out << "  not opened " << db->openResult() << "\n";
        return out.str();
    }
    TakeErrorRecords();
    VSigbasePpEmulation e;
    const platform::com::HRESULT hr = db->load(e);
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hr));
    out << "  result " << code << "\n";
    for (const Record& record : TakeErrorRecords()) {
        std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(record.hr));
        out << "  record " << code << " " << record.minor;
        for (const std::string& p : record.params)
            out << " [" << p << "]";
        out << "\n";
    }
    // The rows are the records' values: they stay when the library lets go of its records.
    db->manager().ClearDatabase(nullptr);
    const std::string networkId = std::to_string(e.Table<VSigbaseTableRowNetwork>().Rows().front().mDbId);
    std::apply([&](auto*... rows) { (describeTable<std::remove_pointer_t<decltype(rows)>>(e, networkId, out), ...); },
        std::tuple<VSigbaseTableRowNetwork*, VSigbaseTableRowControlUnit*, VSigbaseTableRowEnvVar*,
            VSigbaseTableRowNode*, VSigbaseTableRowMessage*, VSigbaseTableRowSignal*,
            VSigbaseTableRowMessageSignal*, VSigbaseTableRowNetworkNode*, VSigbaseTableRowControlUnitNode*,
            VSigbaseTableRowControlUnitEnvVar*, VSigbaseTableRowNodeRxSignal*, VSigbaseTableRowAttrDef*,
            VSigbaseTableRowAttrValue*, VSigbaseTableRowGroup*, VSigbaseTableRowGroupObject*,
            VSigbaseTableRowObjectValueTable*, VSigbaseTableRowValueDescription*, VSigbaseTableRowValueTable*,
            VSigbaseTableRowNodeTxMessage*, VSigbaseTableRowAttrRelValue*, VSigbaseTableRowGatewaySignal*,
            VSigbaseTableRowMultiplexExt*>());
    out << "  next ids " << e.NextDbIdEnvVar() << " " << e.NextDbIdGroup() << " " << e.NextDbIdMessage() << " "
        << e.NextDbIdValueTable() << "\n";
    out << "  user data " << (e.UserData() ? std::string("[") + e.UserData() + "]" : std::string("none")) << "\n";
    TakeErrorRecords();
    return out.str();
}

} // namespace

// On a difference the load as it stands is written beside the build, to compare line by line.
TEST(LoadSnapshot, EveryCorpusFileLoadsAsRecorded)
{
    std::vector<fs::path> files = DbcCorpus();
    // Texts cut in every kind of row, multiplexing, a group and a receiver's value.
    files.push_back(fs::path(QOR_TEST_DATA) / "load_cuts.dbc");
    std::string actual;
    for (const fs::path& file : files)
        actual += describeLoad(file);
    const fs::path expectedFile = fs::path(QOR_TEST_DATA) / "load_snapshot.txt";
    const std::string expected = qor::testing::readFile(expectedFile);
    if (actual != expected) {
        const fs::path actualFile = fs::path(QOR_BINARY_DIR) / "load_snapshot.actual.txt";
        qor::testing::writeFile(actualFile, actual);
        ADD_FAILURE() << "the loads differ from " << expectedFile << "; they are in " << actualFile;
    }
    EXPECT_GT(std::count(actual.begin(), actual.end(), '\n'), 2000);
}
