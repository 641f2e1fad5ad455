#include "editor/globals/code_tables.h"

#include "editor/strings/res_string.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"

#include <algorithm>

namespace editor {

namespace {

constexpr CodeSlot kMessageTypes[kMessageTypeCount] = {
    { -1, 33092, nullptr },
    { 0, 33093, nullptr },
    { 1, 33094, nullptr },
    { 2, 33492, nullptr },
    { 3, 33493, nullptr },
    { 4, 33494, nullptr },
    { 5, 33495, nullptr },
    { 6, 33505, nullptr },
    { 7, 33638, nullptr },
    { 8, 33718, nullptr },
    { 9, 34131, nullptr },
    { 10, 34365, nullptr },
    { 11, 34504, nullptr },
    { 12, 34505, nullptr },
    { 13, 34527, nullptr },
    { 14, 34611, nullptr },
    { 15, 34612, nullptr },
    { 16, 34627, nullptr },
};

// Slot order is not code order; codes 36 to 38 have no slot.
constexpr CodeSlot kObjectTypes[kObjectTypeCount] = {
    { -1, 33112, nullptr },
    { 0, 33113, nullptr },
    { 2, 33115, nullptr },
    { 4, 33117, nullptr },
    { 6, 33119, nullptr },
    { 8, 33121, nullptr },
    { 10, 33123, nullptr },
    { 20, 33133, nullptr },
    { 1, 33114, nullptr },
    { 13, 33126, nullptr },
    { 3, 33116, nullptr },
    { 5, 33118, nullptr },
    { 21, 33134, nullptr },
    { 35, 33550, nullptr },
    { 34, 33549, nullptr },
    { 33, 33548, nullptr },
    { 7, 33120, nullptr },
    { 9, 33122, nullptr },
    { 32, 33547, nullptr },
    { 16, 33129, nullptr },
    { 14, 33127, nullptr },
    { 15, 33128, nullptr },
    { 19, 33132, nullptr },
    { 17, 33130, nullptr },
    { 18, 33131, nullptr },
    { 28, 33543, nullptr },
    { 31, 33546, nullptr },
    { 30, 33545, nullptr },
    { 29, 33544, nullptr },
    { 11, 33124, nullptr },
    { 12, 33125, nullptr },
    { 22, 33135, nullptr },
    { 23, 33136, nullptr },
    { 24, 33137, nullptr },
    { 25, 33138, nullptr },
    { 26, 33139, nullptr },
    { 27, 33140, nullptr },
    { 39, 33969, nullptr },
    { 40, 34001, nullptr },
    { 41, 34259, nullptr },
    { 42, 34261, nullptr },
    { 43, 34269, nullptr },
    { 44, 34271, nullptr },
    { kNoCode, 0, "" },
};

constexpr CodeSlot kAttrValueTypes[kAttrValueTypeCount] = {
    { kNoCode, 33107, nullptr },
    { 0, 33108, nullptr },
    { 1, 33109, nullptr },
    { 2, 33110, nullptr },
    { 3, 33111, nullptr },
    { 4, 0, "Hex" },
    { 5, 0, "File" },
};

constexpr CodeSlot kByteOrders[kByteOrderCount] = {
    { 0, 33100, nullptr },
    { 1, 33101, nullptr },
};

constexpr CodeSlot kAccessTypes[kAccessTypeCount] = {
    { 0, 1184, nullptr },
    { 1, 33149, nullptr },
    { 2, 33150, nullptr },
    { 3, 33459, nullptr },
};

constexpr CodeSlot kEnvVarTypes[kEnvVarTypeCount] = {
    { 0, 33145, nullptr },
    { 1, 33146, nullptr },
    { 2, 33147, nullptr },
    { 3, 33148, nullptr },
};

constexpr CodeSlot kSignalGroupTypes[kSignalGroupTypeCount] = {
    { kNoCode, 33141, nullptr },
    { 0, 33142, nullptr },
    { 1, 33143, nullptr },
    { 2, 33144, nullptr },
    { 3, 33385, nullptr },
};

// Slot 1 stands for the codes 0 and 1; a text reads back as 0.
constexpr CodeSlot kNetworkProtocols[kNetworkProtocolCount] = {
    { -1, 33088, nullptr },
    { 0, 33636, nullptr },
    { 2, 33091, nullptr },
    { 3, 33490, nullptr },
    { 4, 33491, nullptr },
    { 5, 33504, nullptr },
    { 6, 33637, nullptr },
    { 7, 34364, nullptr },
    { 8, 34506, nullptr },
    { 9, 34526, nullptr },
    { 10, 34610, nullptr },
    { 11, 34626, nullptr },
};

constexpr CodeSlot kSendTypes[kSendTypeCount] = {
    { 0, 33095, nullptr },
    { 1, 33096, nullptr },
    { 2, 33097, nullptr },
    { 3, 33098, nullptr },
    { 4, 33481, nullptr },
    { 5, 33482, nullptr },
};

// "Unicode" (code 7) comes before "BCD" (code 6).
constexpr CodeSlot kSignalValueTypes[kSignalValueTypeCount] = {
    { kNoCode, 33102, nullptr },
    { 0, 33103, nullptr },
    { 1, 33104, nullptr },
    { 2, 33105, nullptr },
    { 3, 33106, nullptr },
    { 4, 33675, nullptr },
    { 5, 33676, nullptr },
    { 7, 33678, nullptr },
    { 6, 33677, nullptr },
    { 8, 33895, nullptr },
    { 9, 34632, nullptr },
    { 10, 34633, nullptr },
};

constexpr CodeSlot kILSendTypes[kILSendTypeCount] = {
    { 0, 33801, nullptr },
    { 1, 33795, nullptr },
    { 2, 33796, nullptr },
    { 3, 33797, nullptr },
    { 4, 33798, nullptr },
    { 5, 33799, nullptr },
    { 255, 33800, nullptr },
};

constexpr std::string_view kKeywords[] = {
    "BA_",
    "BA_DEF_",
    "BA_DEF_DEF_",
    "BA_DEF_DEF_REL_",
    "BA_DEF_REL_",
    "BA_DEF_SGTYPE_",
    "BA_REL_",
    "BA_SGTYPE_",
    "BO_TX_BU_",
    "BS_",
    "BU_",
    "BU_BO_REL_",
    "BU_EV_REL_",
    "BU_SG_REL_",
    "CAT_",
    "CAT_DEF_",
    "CM_",
    "ENVVAR_DATA_",
    "EV_DATA_",
    "FILTER",
    "NS_",
    "NS_DESC_",
    "SGTYPE_",
    "SGTYPE_VAL_",
    "SG_MUL_VAL_",
    "SIGTYPE_VALTYPE_",
    "SIG_GROUP_",
    "SIG_TYPE_REF_",
    "SIG_VALTYPE_",
    "VAL_",
    "VAL_TABLE_",
    "VERSION",
};
static_assert(std::size(kKeywords) == 32);

std::string load(unsigned id)
{
    return VResString(id).str();
}

std::vector<std::string> loadTable(std::span<const CodeSlot> slots)
{
    std::vector<std::string> texts;
    texts.reserve(slots.size());
    for (const CodeSlot& slot : slots)
        texts.push_back(slot.id ? load(slot.id) : std::string(slot.literal));
    return texts;
}

template <std::size_t N> void loadAll(std::array<std::string, N>& texts, const unsigned (&ids)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = load(ids[i]);
}

VSgbGlobalTexts loadGlobalTexts()
{
    VSgbGlobalTexts t;
    t.attrDefBranch = load(32864);
    t.databasesBranch = load(33170);
    t.networksBranch = load(32874);
    t.signalsBranch = load(32873);
    t.environmentalVariablesBranch = load(33416);
    t.envVarBranch = load(32865);
    t.messagesBranch = load(32872);
    t.nodeGroupsBranch = load(32879);
    loadAll(t.relationBranches, { 32867, 32873, 32866, 32869, 33556, 32867, 32868, 33557, 32871 });
    t.valueTablesBranch = load(32880);
    loadAll(t.furtherBranches, { 32876, 33890, 32877, 32873, 32867, 32881, 32875 });
    t.attrDefNotAvailable = load(33176);
    t.groups = load(32878);
    t.comparisonEcus = load(32870);
    loadAll(t.busLoadCategories, { 33926, 33925, 33989, 33798, 34042, 33097, 33924 });
    loadAll(t.busLoadStates, { 33928, 33930, 34025, 33931, 34268, 33929, 34041, 33927 });
    loadAll(t.comparisonResults, { 33173, 33172, 33171, 33174 });
    loadAll(t.attributeSets, { 33233, 33238 });
    t.histogramCaptions
        = { load(33938) + " [#]", load(33938) + " [%]", load(33959) + " [%]", load(33937), load(33939) };
    return t;
}

struct ProviderRow
{
    int kind;
    const char* progId;
    const char* displayName;
    const char* extension;
};

constexpr ProviderRow kProviders[] = {
    { kProviderKindDbc, "SigbasePrv.Sigbase", "SigbasePrv.Sigbase", ".dbc" },
    { kProviderKindZod, "Microsoft.Jet.OLEDB.4.0", "MS Jet", ".zod" },
    { kProviderKindZod, "Microsoft.Jet.OLEDB.4.0", "MS Jet", ".mdb" },
    { kProviderKindFibexXml, "SigbasePrv_FIBEX_XML_Pelm.Sigbase", "SigbasePrv_FIBEX_XML_Pelm.Sigbase",
        ".xml" },
    { kProviderKindDbf, "SigbasePrv_DBF.Sigbase", "SigbasePrv_DBF.Sigbase", ".dbf" },
};

} // namespace

std::vector<ProviderEntry> BuildProviderTable()
{
    std::vector<ProviderEntry> entries;
    for (const ProviderRow& row : kProviders) {
        ProviderEntry entry { row.kind, row.progId, {}, row.displayName, row.extension };
        // An unregistered provider keeps the null id; opening a database of its kind fails later.
        const std::u16string progId = platform::com::Utf16FromUtf8(row.progId);
        if (platform::com::FAILED(platform::com::CLSIDFromProgID(progId.c_str(), &entry.clsid)))
            entry.clsid = {};
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::span<const CodeSlot> CodeTableSlots(CodeTable table)
{
    switch (table) {
    case CodeTable::MessageType:
        return kMessageTypes;
    case CodeTable::ObjectType:
        return kObjectTypes;
    case CodeTable::AttrValueType:
        return kAttrValueTypes;
    case CodeTable::ByteOrder:
        return kByteOrders;
    case CodeTable::AccessType:
        return kAccessTypes;
    case CodeTable::EnvVarType:
        return kEnvVarTypes;
    case CodeTable::SignalGroupType:
        return kSignalGroupTypes;
    case CodeTable::NetworkProtocol:
        return kNetworkProtocols;
    case CodeTable::SendType:
        return kSendTypes;
    case CodeTable::SignalValueType:
        return kSignalValueTypes;
    case CodeTable::ILSendType:
        return kILSendTypes;
    }
    return {};
}

const std::vector<std::string>& CodeTableTexts(CodeTable table)
{
    static const std::array<std::vector<std::string>, 11> texts = [] {
        std::array<std::vector<std::string>, 11> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = loadTable(CodeTableSlots(static_cast<CodeTable>(i)));
        return all;
    }();
    return texts[static_cast<std::size_t>(table)];
}

const VSgbGlobalTexts& GlobalTexts()
{
    static const VSgbGlobalTexts texts = loadGlobalTexts();
    return texts;
}

std::span<const std::string_view> DbcKeywords()
{
    return kKeywords;
}

bool IsDbcKeyword(std::string_view name)
{
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), name);
}

std::span<const ProviderEntry> ProviderTable()
{
    static const std::vector<ProviderEntry> entries = BuildProviderTable();
    return entries;
}

} // namespace editor
