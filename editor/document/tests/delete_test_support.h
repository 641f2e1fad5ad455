// What the delete tests share: a document over a DBC file read through the provider, saving and
// reading the file back, and the one comparison of two databases row by row.
#pragma once

#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace editor::testing {

/// The name an end of a row is known by: kind and name, a mapping as message and signal.
inline std::vector<std::string> EndNames(const VDataAdRoot* end)
{
    if (!end)
        return { "<none>" };
    if (end->GetObjectType() == 9) {
        const auto& mapping = static_cast<const VMessageSignalAd&>(*end);
        return { "8:" + mapping.GetMessageAd().GetName(), "10:" + mapping.GetSignalAd().GetName() };
    }
    return { std::to_string(end->GetObjectType()) + ":" + end->GetName() };
}

/// Every row of every table of the database as one text line each ("table: column values"), sorted,
/// so two databases compare equal exactly when they hold the same rows. A DBC file stores no row ids
/// (reading numbers its objects in file order), so key columns are written as the names of the objects
/// the row joins, in column order.
inline std::vector<std::string> TableRows(VSgbDatabase& database)
{
    std::vector<std::string> lines;
    auto table = [&](const char* name, auto& list) {
        for (auto* adapter : list) {
            using Ad = std::remove_pointer_t<std::decay_t<decltype(adapter)>>;
            std::vector<std::string> ends;
            auto add = [&ends](const VDataAdRoot* end) {
                for (std::string& text : EndNames(end))
                    ends.push_back(std::move(text));
            };
            if constexpr (std::is_same_v<Ad, VAttrValAd>) {
                // The object by the definition's object type and the value's keys; "no further key"
                // is written one way, whichever of its two forms the row holds.
                const VAttrVal& row = adapter->GetRow();
                auto further = [](const VSgbKey& key) {
                    return key.status != DBSTATUS_S_OK || key.id == -1 ? NoKey() : key;
                };
                const int type = adapter->GetAttrDefAd().GetAttrObjectType();
                const VDataAdRoot* object = type == 14 ? database.FindNodeGroupByKey(row.objectId)
                    : type == 17                       ? database.FindSignalGroupByKey(row.objectId)
                                                       : database.FindObject(type, row.objectId,
                                                             further(row.optObjectId1), further(row.optObjectId2));
                add(object);
                add(&adapter->GetAttrDefAd());
                for (const VSgbKey* key : { &row.optObjectId1, &row.optObjectId2 })
                    ends.push_back(further(*key) == NoKey() ? "no key" : "k" + std::to_string(key->id));
            } else if constexpr (std::is_same_v<Ad, VMessageAd>) {
                add(adapter);
                add(database.FindNodeByKey(adapter->GetRow().sender));
            } else {
                const std::vector<VDataAdRoot*> parts = RelatedPartsOf(*adapter);
                if (parts.empty())
                    add(adapter);
                for (VDataAdRoot* part : parts)
                    add(part);
            }
            std::ostringstream out;
            out << name << ':';
            std::size_t nextEnd = 0;
            auto put = [&](const auto& column) {
                using C = std::decay_t<decltype(column)>;
                if constexpr (std::is_same_v<C, VSgbKey>) {
                    const bool named = std::is_same_v<Ad, VAttrValAd>
                        || (column.status == DBSTATUS_S_OK && !VSgbDatabase::IsReservedTxNodeId(column));
                    if (named && nextEnd < ends.size())
                        out << " [" << ends[nextEnd++] << ']';
                    else
                        out << " k" << column.id << '/' << column.status;
                } else {
                    out << ' ' << column.value << '/' << column.status;
                }
            };
            std::apply([&](const auto&... c) { (put(c), ...); }, adapter->GetRow().Columns());
            lines.push_back(out.str());
        }
    };
    table("vehicle", database.GetVehicleList());
    table("network", database.GetNetworkList());
    table("ecu", database.GetControlUnitList());
    table("node", database.GetNodeList());
    table("message", database.GetMessageList());
    table("signal", database.GetSignalList());
    table("message signal", database.GetMessageSignalList());
    table("node rx signal", database.GetNodeRxSignalList());
    table("node rx signal per tx", database.GetNodeRxSignalSubObjList());
    table("node tx message", database.GetNodeTxMsgList());
    table("network node", database.GetNetworkNodeList());
    table("ecu node", database.GetControlUnitNodeList());
    table("ecu env var", database.GetControlUnitEnvVarList());
    table("attribute definition", database.GetAttrDefList());
    table("attribute value", database.GetAttrValList());
    table("env var", database.GetEnvVarList());
    table("value table", database.GetValueTableList());
    table("value description", database.GetValueDescriptionList());
    table("object value table", database.GetObjectValueTableList());
    table("vehicle network", database.GetVehicleNetworkList());
    table("vehicle ecu", database.GetVehicleControlUnitList());
    table("node rx sig", database.GetNodeRxSigList());
    table("node tx sig", database.GetNodeTxSigList());
    table("multiplex ext", database.GetMultiplexExtList());
    table("gateway signal", database.GetGatewaySignalList());
    table("vt entry", database.GetVTEntryList());
    table("node group", database.GetNodeGroupList());
    table("signal group", database.GetSignalGroupList());
    table("node group node", database.GetNodeGroupNodeList());
    table("network node group", database.GetNetworkNodeGroupList());
    table("signal group signal", database.GetSignalGroupSignalList());
    table("message signal group", database.GetMessageSignalGroupList());
    table("signal group signal group", database.GetSignalGroupSignalGroupList());
    table("signal subsignal", database.GetSignalSubsignalList());
    std::sort(lines.begin(), lines.end());
    return lines;
}

/// The lines only one of the two row sets has, each prefixed with the side ("-" before, "+" after).
inline std::vector<std::string> RowDifferences(
    const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::vector<std::string> onlyBefore;
    std::vector<std::string> onlyAfter;
    std::set_difference(
        before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(onlyBefore));
    std::set_difference(
        after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(onlyAfter));
    std::vector<std::string> result;
    for (const std::string& line : onlyBefore)
        result.push_back("- " + line);
    for (const std::string& line : onlyAfter)
        result.push_back("+ " + line);
    return result;
}

/// A document over a DBC file of the test's folder, opened through the provider.
class DeleteFixture : public DatabaseFixture
{
protected:
    void TearDown() override
    {
        document.reset();
        DatabaseFixture::TearDown();
    }
    void OpenDocument(const std::string& body, const std::string& name = "delete.dbc")
    {
        path = WriteDbc(std::string(kHeader) + body, name);
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
    }
    /// The file through the test provider over the real one, with the extra tables (no saving
    /// provider: the rows stay in memory).
    void OpenOverDbcDocument(
        const std::string& body, TestTableContent content, const std::string& name = "extra.dbc")
    {
        path = WriteDbc(std::string(kHeader) + body, name);
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }

    /// Saves the document and reads the file back through a database of its own: its rows.
    std::vector<std::string> SavedRows()
    {
        EXPECT_TRUE(document->DoFileSave());
        // Read from a copy of the same file name: a DBC network is named after its file.
        const auto folder = qor::testing::scratchFolder() / ("reread" + std::to_string(++mSaves));
        std::filesystem::create_directories(folder);
        const std::string copy = (folder / std::filesystem::path(path).filename()).string();
        qor::testing::writeFile(copy, qor::testing::readFile(path));
        VSgbDatabase reopened;
        EXPECT_EQ(reopened.Open(DescribeDataSource(copy), true).Type(), 0);
        return TableRows(reopened);
    }
    /// The rows of the document's database as it stands (for databases without a saving provider).
    std::vector<std::string> LiveRows() { return TableRows(db()); }
    /// The rows now: saved and read back when the provider saves, else as the database holds them.
    std::vector<std::string> Rows() { return db().ProviderCanSave() ? SavedRows() : LiveRows(); }
    /// Fails with the differing rows unless the database holds exactly the rows given.
    void ExpectRows(const std::vector<std::string>& expected)
    {
        const std::vector<std::string> differences = RowDifferences(expected, Rows());
        EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
    }
    std::size_t UndoSteps() const { return TheCommandManager().Size(); }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    int mSaves = 0;
};

} // namespace editor::testing
