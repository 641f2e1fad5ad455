// The column sets of the object lists: property columns with their default widths, then the plug-in
// columns of one object type, then one column per attribute definition of the set's object types, each
// width taken from the set's stored widths where it has one.
#pragma once

#include "editor/viewdata/view_data_root.h"

#include <vector>

namespace editor {

class VAttrDefAd;
class VSgbColumnManager;

enum class VSgbColumnSet {
    Network,
    ControlUnit,
    NetworkTxMessages,
    NodeTxMessages,
    NetworkTxSignals,
    /// The node's received and transmitted message signals share one list.
    NodeRxSignals,
    NodeTxSignals,
    NodeRxSigs,
    NodeTxSigs,
    Signals,
    EnvVar,
    AttrDefs,
    Networks,
    ControlUnits,
};

/// The defaults of the set's property columns (the message sets follow the relation table).
std::vector<int> GetDefaultColumnWidths(VSgbColumnSet set, VSgbDatabase& database);
/// Appends the property columns; empty stored widths are first replaced by the defaults.
/// listKind only matters for AttrDefs.
void BuildPropertyColumns(VSgbColumnSet set, VSgbDatabase& database, VSgbColumnTitles& titles,
    std::vector<int>& storedWidths, int listKind = 30);
int CountPropertyColumns(VSgbColumnSet set, VSgbDatabase& database);
/// Appends the plug-in columns of the object type (100 where no width is stored); their number.
int AddPlugInColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, const std::vector<int>& storedWidths, int objectType);
/// Above list kind 10, one column per definition of the type from position firstIndex on (50 for
/// integer, float and hex definitions, 100 for the others where no width is stored).
void AddAttrDefColumns(VSgbDatabase& database, int objectType, VSgbColumnTitles& titles, std::size_t firstIndex,
    const std::vector<int>& storedWidths, int listKind);
/// The whole set with the stored widths of its column manager.
void BuildListColumns(VSgbColumnSet set, VSgbDatabaseDocument& document, VSgbColumnTitles& titles);
/// The attribute object types of the set, in column order.
std::vector<int> ListAttrObjectTypes(VSgbColumnSet set, VSgbDatabase& database);
/// The definitions behind the set's attribute columns (AttrDefs: those of type 11).
std::vector<VAttrDefAd*> CollectListAttrDefs(VSgbColumnSet set, VSgbDatabase& database);
int CountListAttrDefs(VSgbColumnSet set, VSgbDatabase& database);
/// The half-open range of the object type's attribute columns; a type the set does not show fails
/// the assertion "0" with the range of the set's last type.
void GetAttrColumnRange(VSgbColumnSet set, VSgbDatabase& database, int objectType, int firstAttrColumn, int& begin, int& end);
/// The document's column manager of the set.
VSgbColumnManager& ListColumnManager(VSgbColumnSet set, VSgbDatabaseDocument& document);
/// Writes the widths of the columns shown into the set's manager.
void StoreListColumnWidths(VSgbColumnSet set, VSgbDatabaseDocument& document, const std::vector<int>& widths);

// The lists of the database's message and node folders: the columns of the message and node views
// (attribute object types 8 and 6), their layout kept in the "View_Messages" and "View_Nodes" sets.
inline constexpr int kMessagesListType = 1006;
inline constexpr int kNodesListType = 1005;
/// The document's column manager of a list type; a type without one fails the assertion.
VSgbColumnManager& ListColumnManagerOfType(int listType, VSgbDatabaseDocument& document);

// A node's list of every signal it sends or receives: 16 property columns (those of the node's signal
// lists), no plug-in columns, then the attribute blocks 33, 34, 7, 9 and 10; widths stored with the
// node column set's manager.

/// The 16 property columns, then one column per definition of the blocks; widths as stored, else the
/// defaults (property columns past the stored widths -1).
void BuildNodeSignalListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles);
int GetNodeSignalListColumnCount();
/// The attribute object types in column order: 33, 34, 7, 9, 10.
const std::vector<int>& NodeSignalListAttrObjectTypes();
std::vector<VAttrDefAd*> CollectNodeSignalListAttrDefs(VSgbDatabase& database);
int CountNodeSignalListAttrDefs(VSgbDatabase& database);
/// The half-open range of the type's attribute columns counted from firstAttrColumn; another type
/// fails the assertion "0".
void GetNodeSignalListAttrColumnRange(VSgbDatabase& database, int objectType, int firstAttrColumn, int& begin, int& end);
VSgbColumnManager& NodeSignalListColumnManager(VSgbDatabaseDocument& document);
void StoreNodeSignalListColumnWidths(VSgbDatabaseDocument& document, const std::vector<int>& widths);

/// Appends fixed columns for a list kind from a table of (title id, default width, lowest list kind),
/// widths from stored where present, else -1. Used by the views' own column builders.
struct VSgbFixedColumn
{
    /// A string-table number; 1 and 2 stand for "Protocol" and "Baud Rate".
    unsigned titleId;
    int width;
    int minListKind;
};
void AppendFixedColumns(const std::vector<VSgbFixedColumn>& columns, int listKind, VSgbColumnTitles& titles,
    const std::vector<int>& storedWidths);
/// A view's columns as the view classes build them: the fixed columns, the plug-in columns of the
/// type, then above list kind 10 the attribute columns of the type; widths by position from the
/// fixed columns' defaults, else 100 (plug-in) or 50/100 (attribute).
void BuildViewColumns(const std::vector<VSgbFixedColumn>& columns, VSgbDatabaseDocument& document, int plugInType,
    int attrType, int listKind, VSgbColumnTitles& titles);
/// The number of fixed columns shown for the list kind.
int CountFixedColumns(const std::vector<VSgbFixedColumn>& columns, int listKind);

} // namespace editor
