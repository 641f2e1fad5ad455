// Codes of the data model as texts and back, and the choice lists that choice boxes offer. Texts are
// those of the code tables (code_tables.h); a few answers depend on the open database, the current
// network protocol and default message type (editor_context.h) and a plug-in's Tx-type mapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

class VSgbDatabaseFacts;

// Code to text. Codes outside the mapped ones give the table's fallback text.

/// Codes -1 to 35 and 39 to 44; any other code writes a trace line to the debugger output and gives
/// "Unspecified". The reference stays valid for the run.
const std::string& GetObjectTypeText(int type);
/// 0 to 5; else "Unspecified".
std::string GetAttrValueTypeText(int type);
/// 1 gives "Motorola", anything else "Intel".
std::string GetByteOrderText(int order);
/// -1 to 16; any other code gives "Unspecified".
std::string GetMessageTypeText(int type);
/// 1 to 3; else "unrestricted".
std::string GetAccessTypeText(int access);
/// 1 to 3; else "Integer".
std::string GetEnvVarTypeText(int type);
/// 0 to 3; else "Unspecified".
std::string GetSignalGroupTypeText(int type);
/// -1 "Unspecified", 0 and 1 "CAN", 2 to 11 their protocol; any other code gives "Unspecified".
std::string GetNetworkProtocolText(int protocol);
/// 0 to 5; else "Unspecified".
std::string GetSendTypeText(int type);
/// 0 to 10 (6 "BCD", 7 "Unicode"); else "Unspecified".
std::string GetSignalValueTypeText(int type);
/// The plug-in's Tx-type mapping when one is held (its failure raises platform::com::ComError); else
/// 0 to 5 their interaction-layer text, 255 "No OEM IL support", anything else "<n.a.>".
std::string GetTxTypeText(int type);

// Text to code: byte-for-byte comparison unless said otherwise; the first equal text counts.

/// The object types "Vehicle" to "Mapped Rx/Tx Signal"; -1 for anything else ("Unspecified", "").
int GetObjectTypeFromText(std::string_view text);
/// "Integer" 0 ... "File" 5; -1 otherwise.
int GetAttrValueTypeFromText(std::string_view text);
/// "Motorola" 1; 0 otherwise.
int GetByteOrderFromText(std::string_view text);
/// -1 to 16 through GetMessageTypeText; -1 otherwise.
int GetMessageTypeFromText(std::string_view text);
/// 0 to 3; 0 otherwise.
int GetAccessTypeFromText(std::string_view text);
/// 0 to 3; 0 otherwise.
int GetEnvVarTypeFromText(std::string_view text);
/// "Group" 0 ... "Multiplexed Signal Group" 3; -1 otherwise.
int GetSignalGroupTypeFromText(std::string_view text);
/// Without regard to the case of ASCII letters: "Unspecified" -1, "CAN" 0, "VAN" to "ARINC429" 2 to 11;
/// -1 otherwise.
int GetNetworkProtocolFromText(std::string_view text);
/// The send types from the last down to "Unspecified"; 0 otherwise.
int GetSendTypeFromText(std::string_view text);
/// "Signed" 0 ... "BCD Unsigned" 10; -1 otherwise.
int GetSignalValueTypeFromText(std::string_view text);

/// Table entries in the order a choice box shows them; the tables own the texts.
using VSgbChoiceList = std::vector<const std::string*>;

VSgbChoiceList GetMessageTypes();
VSgbChoiceList GetByteOrders();
VSgbChoiceList GetAccessTypes();
VSgbChoiceList GetEnvVarTypes();
VSgbChoiceList GetNetworkProtocols();
/// The same list; the argument is not looked at.
VSgbChoiceList GetNetworkProtocols(int unused);
VSgbChoiceList GetSendTypes();
/// "Integer" to "Hex", and "File" only when the database's provider cannot save.
VSgbChoiceList GetAttrValueTypes(const VSgbDatabaseFacts& database);
/// The object types whose attribute definitions the database may hold, in table order.
VSgbChoiceList GetAttrDefObjectTypes(const VSgbDatabaseFacts& database);

/// What a message's type may be switched to: its current type and its network's protocol name.
struct VSgbMessageTypeChoice
{
    int messageType = 0;
    std::string protocolName;
};
/// Worked out from the message's type, the current protocol and the current default message type.
VSgbChoiceList GetSelectableMessageTypes(VSgbMessageTypeChoice choice);
/// The signal value types offered under the current protocol; extendedAllowed (nonzero) adds
/// "Boolean" to "Packet".
VSgbChoiceList GetSelectableSignalValueTypes(const int& extendedAllowed);

/// Whether attribute definitions for objects of that type may exist in the database.
bool IsAttrDefObjectType(int type, const VSgbDatabaseFacts& database);

/// True for 14 and 15.
bool IsCanFdMessageType(int type);
/// True for 1, 3, 5, 8, 9 and 15.
bool IsExtendedIdMessageType(int type);
/// 9 gives 3, 11 gives 0, 12 gives 1; any other code itself.
int GetBaseMessageType(int type);

/// Names of fixed attributes: the message's frame format, its priority and the J1939 appearance.
std::string GetFrameFormatAttrName();
std::string GetPrioAttrName();
std::string GetJ1939PgAppearanceAttrName();

} // namespace editor
