// The editor's process-wide constants: the code tables of the data model with their display texts, the
// single texts other components show, the sorted DBC keyword list, the provider table by file extension
// and a few literal constants. Texts come from the string table, loaded once on first use (so they
// follow the language module chosen by then), and never change afterwards.
#pragma once

#include "platform/com/guid.h"

#include <array>
#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class CodeTable {
    MessageType,
    ObjectType,
    AttrValueType,
    ByteOrder,
    AccessType,
    EnvVarType,
    SignalGroupType,
    NetworkProtocol,
    SendType,
    SignalValueType,
    ILSendType,
};

/// Slots of each table.
inline constexpr int kMessageTypeCount = 18;
inline constexpr int kObjectTypeCount = 44;
inline constexpr int kAttrValueTypeCount = 7;
inline constexpr int kByteOrderCount = 2;
inline constexpr int kAccessTypeCount = 4;
inline constexpr int kEnvVarTypeCount = 4;
inline constexpr int kSignalGroupTypeCount = 5;
inline constexpr int kNetworkProtocolCount = 12;
inline constexpr int kSendTypeCount = 6;
inline constexpr int kSignalValueTypeCount = 12;
inline constexpr int kILSendTypeCount = 7;

/// Code of a slot that is only reached as the fallback text.
inline constexpr int kNoCode = INT_MIN;

/// One slot of a code table: the code the data model stores for it, and where its text comes from: a
/// string-table id, or (id 0) the literal built into the program.
struct CodeSlot
{
    int code;
    unsigned id;
    const char* literal;
};

/// The slots of a table, in slot order.
std::span<const CodeSlot> CodeTableSlots(CodeTable table);
/// The texts of a table, in slot order (loaded on the first call).
const std::vector<std::string>& CodeTableTexts(CodeTable table);

/// Texts that other components of the editor show, loaded once.
struct VSgbGlobalTexts
{
    // Branches of the data-adapter tree.
    std::string attrDefBranch; ///< "Attributedef."
    std::string databasesBranch; ///< "Databases"
    std::string networksBranch; ///< "Networks"
    std::string signalsBranch; ///< "Signals"
    std::string environmentalVariablesBranch; ///< "Environmental variables"
    std::string envVarBranch; ///< "Environment variables"
    std::string messagesBranch; ///< "Messages"
    std::string nodeGroupsBranch; ///< "Node Groups" (also the node-group view)
    /// "Tx Messages", "Signals", "Rx Messages", "Mapped Rx Signals", "Rx Signals", "Tx Messages",
    /// "Mapped Tx Signals", "Tx Signals", "Network nodes".
    std::array<std::string, 9> relationBranches;
    std::string valueTablesBranch; ///< "Value Tables"
    /// "ECUs", "Gateway Signals", "Gateways", "Signals", "Tx Messages", "Networks", "Vehicles".
    std::array<std::string, 7> furtherBranches;
    std::string attrDefNotAvailable; ///< "<n.a.>" of the attribute-definition adapter
    std::string groups; ///< "Groups" (the group branches of database access and persistence)
    std::string comparisonEcus; ///< "ECUs" of the control-unit comparison
    /// Message categories of the bus-load computation: "Diagnostics", "NM", "NetworkInit", "Periodic",
    /// "Scenario", "Spontaneous", "TP".
    std::array<std::string, 7> busLoadCategories;
    /// Message states of the bus-load computation: "accepted", "type always excluded", "attribute
    /// error", "no receivers", "not sent", "option off", "Scenario-deactivated", "unknown".
    std::array<std::string, 8> busLoadStates;
    /// Comparison results: "Difference Missing", "Difference", "Missing", "No Comparison".
    std::array<std::string, 4> comparisonResults;
    /// Attribute comparison sets: "Attribute", "User-defined Attribute".
    std::array<std::string, 2> attributeSets;
    /// Histogram captions: "Count [#]", "Count [%]", "Cumulative [%]", "Length", "Sum"; the first three
    /// are the loaded text followed by a suffix that is never translated.
    std::array<std::string, 5> histogramCaptions;
};
const VSgbGlobalTexts& GlobalTexts();

/// The 32 DBC keywords, in ascending byte order.
std::span<const std::string_view> DbcKeywords();
/// Whether the name equals a DBC keyword byte for byte (binary search).
bool IsDbcKeyword(std::string_view name);

/// Provider kinds of the provider table.
inline constexpr int kProviderKindDbc = 1;
inline constexpr int kProviderKindZod = 2;
inline constexpr int kProviderKindFibexXml = 3;
inline constexpr int kProviderKindDbf = 4;

struct ProviderEntry
{
    int kind;
    std::string progId;
    /// From the ProgID through the class registry; the null id when the provider is not registered.
    platform::com::CLSID clsid;
    std::string displayName;
    std::string extension; ///< with its dot
};
/// The five providers in table order; class ids are looked up on the first call.
std::span<const ProviderEntry> ProviderTable();
/// The provider table with the class ids registered now (what ProviderTable keeps from its first call).
std::vector<ProviderEntry> BuildProviderTable();

// Literal constants, never translated.
inline constexpr char kEmptyText[] = "";
/// Characters accepted in a hexadecimal identifier field.
inline constexpr char kHexIdCharacters[] = "1234567890ABCDEFabcdefXx";
/// Sign, quote and empty field texts of the comparison export.
inline constexpr char kPlusText[] = "+";
inline constexpr char kMinusText[] = "-";
inline constexpr char kQuoteText[] = "\"";
inline constexpr char kEmptyFieldText[] = "";
/// Default folder of the comparison export and the ECU export dialogs.
inline constexpr char kDefaultExportFolder[] = "/";
/// Parameter kinds of the J1587 message editor.
inline constexpr std::array<std::string_view, 4> kJ1587ParameterKinds = { "PCMD", "PID", "PPID", "INVALID" };
/// Default file of the chart export.
inline constexpr char kChartExportFile[] = "/tmp/chart.csv";
/// Profile keys of the attribute tree grid's column widths.
inline constexpr char kAttrColWidthKey[] = "AttrColWidth";
inline constexpr char kHierAttrSettingKey[] = "HierAttrSetting\\";
inline constexpr char kValueColWidthKey[] = "ValueColWidth";
/// Send-type texts of the Brannock-specific rules.
inline constexpr std::array<std::string_view, 6> kBrannockSendTypes
    = { "not available", "undefined", "event periodic", "enabled periodic", "fixed periodic", "event" };
inline constexpr char kDiagText[] = "Diag";
inline constexpr char kNetInitText[] = "Net init";
inline constexpr char kNmText[] = "NM";
inline constexpr char kPelmAttributeErrorText[] = "Pelm message attribute error";

} // namespace editor
