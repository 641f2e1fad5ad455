// The code tables against the transcribed table in tests/data, the keyword list, the provider table and
// the single texts.
#include "editor/globals/code_tables.h"

#include "platform/registry/registry.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace editor {
namespace {

const std::map<std::string, CodeTable>& tableNames()
{
    static const std::map<std::string, CodeTable> names = {
        { "MessageType", CodeTable::MessageType },
        { "ObjectType", CodeTable::ObjectType },
        { "AttrValueType", CodeTable::AttrValueType },
        { "ByteOrder", CodeTable::ByteOrder },
        { "AccessType", CodeTable::AccessType },
        { "EnvVarType", CodeTable::EnvVarType },
        { "SignalGroupType", CodeTable::SignalGroupType },
        { "NetworkProtocol", CodeTable::NetworkProtocol },
        { "SendType", CodeTable::SendType },
        { "SignalValueType", CodeTable::SignalValueType },
        { "ILSendType", CodeTable::ILSendType },
    };
    return names;
}

TEST(CodeTables, MatchTheTranscribedRows)
{
    std::istringstream lines(qor::testing::readFile(QOR_TEST_DATA "/code_tables.txt"));
    std::map<CodeTable, std::size_t> rowsSeen;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string table, slot, code, id, text;
        std::getline(fields, table, '\t');
        std::getline(fields, slot, '\t');
        std::getline(fields, code, '\t');
        std::getline(fields, id, '\t');
        std::getline(fields, text);
        SCOPED_TRACE(line);
        ASSERT_TRUE(tableNames().count(table));
        const CodeTable t = tableNames().at(table);
        const std::size_t s = std::stoul(slot);
        ASSERT_LT(s, CodeTableSlots(t).size());
        const CodeSlot& entry = CodeTableSlots(t)[s];
        EXPECT_EQ(entry.code, code == "none" ? kNoCode : std::stoi(code));
        if (id == "literal") {
            EXPECT_EQ(entry.id, 0u);
        } else if (id == "none") {
            EXPECT_EQ(entry.id, 0u);
            EXPECT_STREQ(entry.literal, "");
        } else {
            EXPECT_EQ(entry.id, std::stoul(id));
        }
        EXPECT_EQ(CodeTableTexts(t)[s], text);
        ++rowsSeen[t];
    }
    // Every slot of every table is transcribed once.
    for (const auto& [name, table] : tableNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rowsSeen[table], CodeTableSlots(table).size());
        EXPECT_EQ(CodeTableTexts(table).size(), CodeTableSlots(table).size());
    }
}

TEST(CodeTables, SizesAndObjectTypeGaps)
{
    const std::pair<CodeTable, int> sizes[] = {
        { CodeTable::MessageType, 18 },
        { CodeTable::ObjectType, 44 },
        { CodeTable::AttrValueType, 7 },
        { CodeTable::ByteOrder, 2 },
        { CodeTable::AccessType, 4 },
        { CodeTable::EnvVarType, 4 },
        { CodeTable::SignalGroupType, 5 },
        { CodeTable::NetworkProtocol, 12 },
        { CodeTable::SendType, 6 },
        { CodeTable::SignalValueType, 12 },
        { CodeTable::ILSendType, 7 },
    };
    for (const auto& [table, size] : sizes)
        EXPECT_EQ(CodeTableSlots(table).size(), static_cast<std::size_t>(size));

    const auto objects = CodeTableSlots(CodeTable::ObjectType);
    EXPECT_EQ(CodeTableTexts(CodeTable::ObjectType).back(), "");
    std::set<int> codes;
    for (const CodeSlot& slot : objects.first(43))
        codes.insert(slot.code);
    EXPECT_EQ(codes.size(), 43u);
    for (int missing : { 36, 37, 38 })
        EXPECT_FALSE(codes.count(missing)) << missing;
    for (int code = -1; code <= 44; ++code) {
        if (code < 36 || code > 38) {
            EXPECT_TRUE(codes.count(code)) << code;
        }
    }
}

TEST(DbcKeywords, SortedAndMatchedExactly)
{
    const auto keywords = DbcKeywords();
    ASSERT_EQ(keywords.size(), 32u);
    EXPECT_TRUE(std::is_sorted(keywords.begin(), keywords.end()));
    EXPECT_TRUE(std::adjacent_find(keywords.begin(), keywords.end()) == keywords.end());
    auto before = [&](std::string_view a, std::string_view b) {
        return std::find(keywords.begin(), keywords.end(), a)
            < std::find(keywords.begin(), keywords.end(), b);
    };
    EXPECT_TRUE(before("SGTYPE_VAL_", "SG_MUL_VAL_"));
    EXPECT_TRUE(before("SIGTYPE_VALTYPE_", "SIG_GROUP_"));

    struct Case
    {
        std::string_view name;
        bool keyword;
    };
    const Case cases[] = { { "BU_", true }, { "bu_", false }, { "BU", false }, { "BU__", false },
        { "BA_", true }, { "VERSION", true }, { "VAL_TABLE_", true }, { "", false }, { "FILTER ", false } };
    for (const Case& c : cases)
        EXPECT_EQ(IsDbcKeyword(c.name), c.keyword) << '"' << c.name << '"';
    for (std::string_view keyword : keywords)
        EXPECT_TRUE(IsDbcKeyword(keyword)) << keyword;
}

TEST(ProviderTable, KindsByExtension)
{
    const auto providers = ProviderTable();
    ASSERT_EQ(providers.size(), 5u);
    const std::pair<int, std::string_view> rows[] = {
        { kProviderKindDbc, ".dbc" },
        { kProviderKindZod, ".zod" },
        { kProviderKindZod, ".mdb" },
        { kProviderKindFibexXml, ".xml" },
        { kProviderKindDbf, ".dbf" },
    };
    for (std::size_t i = 0; i < providers.size(); ++i) {
        EXPECT_EQ(providers[i].kind, rows[i].first);
        EXPECT_EQ(providers[i].extension, rows[i].second);
    }
    EXPECT_EQ(providers[1].progId, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(providers[1].progId, providers[2].progId);
    EXPECT_EQ(providers[1].displayName, "MS Jet");
    EXPECT_EQ(providers[1].clsid, providers[2].clsid);
    EXPECT_EQ(providers[0].displayName, "SigbasePrv.Sigbase");
    // Nothing is registered in the test's registry: every provider keeps the null class id.
    for (const ProviderEntry& entry : providers)
        EXPECT_EQ(entry.clsid, platform::com::CLSID {}) << entry.progId;
}

TEST(ProviderTable, ClassIdsFromTheRegisteredProgIds)
{
    namespace reg = platform::registry;
    constexpr platform::com::CLSID jet = platform::com::guid("{3C1F7A22-58E4-4B7B-A0D6-29C1E84F5B13}");
    reg::HKEY key {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"Microsoft.Jet.OLEDB.4.0\\CLSID", reg::KEY_WRITE, &key),
        reg::ERROR_SUCCESS);
    const std::vector<std::uint8_t> text = reg::stringData(L"{3C1F7A22-58E4-4B7B-A0D6-29C1E84F5B13}");
    reg::setValue(key, L"", reg::REG_SZ, text.data(), text.size());
    reg::closeKey(key);

    const std::vector<ProviderEntry> providers = BuildProviderTable();
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"Microsoft.Jet.OLEDB.4.0");
    ASSERT_EQ(providers.size(), 5u);
    EXPECT_EQ(providers[1].clsid, jet);
    EXPECT_EQ(providers[2].clsid, jet);
    for (std::size_t i : { 0u, 3u, 4u })
        EXPECT_EQ(providers[i].clsid, platform::com::CLSID {}) << providers[i].progId;
}

TEST(GlobalTexts, LoadedOnceWithLiteralSuffixes)
{
    const VSgbGlobalTexts& texts = GlobalTexts();
    EXPECT_EQ(&texts, &GlobalTexts());
    EXPECT_EQ(texts.histogramCaptions,
        (std::array<std::string, 5> { "Count [#]", "Count [%]", "Cumulative [%]", "Length", "Sum" }));
    EXPECT_EQ(texts.relationBranches,
        (std::array<std::string, 9> { "Tx Messages", "Signals", "Rx Messages", "Mapped Rx Signals",
            "Rx Signals", "Tx Messages", "Mapped Tx Signals", "Tx Signals", "Network nodes" }));
    EXPECT_EQ(texts.furtherBranches,
        (std::array<std::string, 7> {
            "ECUs", "Gateway Signals", "Gateways", "Signals", "Tx Messages", "Networks", "Vehicles" }));
    EXPECT_EQ(texts.busLoadStates,
        (std::array<std::string, 8> { "accepted", "type always excluded", "attribute error", "no receivers",
            "not sent", "option off", "Scenario-deactivated", "unknown" }));
    EXPECT_EQ(texts.busLoadCategories,
        (std::array<std::string, 7> {
            "Diagnostics", "NM", "NetworkInit", "Periodic", "Scenario", "Spontaneous", "TP" }));
    EXPECT_EQ(texts.comparisonResults,
        (std::array<std::string, 4> { "Difference Missing", "Difference", "Missing", "No Comparison" }));
    EXPECT_EQ(texts.attributeSets, (std::array<std::string, 2> { "Attribute", "User-defined Attribute" }));
    EXPECT_EQ(texts.databasesBranch, "Databases");
    EXPECT_EQ(texts.networksBranch, "Networks");
    EXPECT_EQ(texts.signalsBranch, "Signals");
    EXPECT_EQ(texts.messagesBranch, "Messages");
    EXPECT_EQ(texts.nodeGroupsBranch, "Node Groups");
    EXPECT_EQ(texts.valueTablesBranch, "Value Tables");
    EXPECT_EQ(texts.comparisonEcus, "ECUs");
    EXPECT_EQ(texts.attrDefBranch, "Attributedef.");
    EXPECT_EQ(texts.environmentalVariablesBranch, "Environmental variables");
    EXPECT_EQ(texts.envVarBranch, "Environment variables");
    EXPECT_EQ(texts.groups, "Groups");
    EXPECT_EQ(texts.attrDefNotAvailable, "<n.a.>");
}

} // namespace
} // namespace editor
