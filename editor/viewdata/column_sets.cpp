/*
 * Builds the column headings of the explorer lists: a fixed table of property columns for each
 * list, followed by plug-in columns and then attribute definition columns. Widths are matched
 * purely by position, so the builders append in that order and use the current length of the title
 * list as the index into the stored widths. Stored widths live in column managers fetched from the
 * document's user infos, and a missing width falls back to a default. The counting and range
 * functions walk the same tables and type orders as the builders, so a change in one order has to
 * stay consistent across them.
 */
#include "editor/viewdata/column_sets.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/view_data.h"

#include <string>

namespace editor {

namespace {

/// One property column of a list: title, default width (-1: none) and, for AttrDefs, the lowest list
/// kind that shows it.
struct ListColumn
{
    unsigned titleId;
    int width;
    // Compared with the list kind passed to BuildPropertyColumns: a column is skipped while the
    // kind is lower than this. Zero, the default, shows the column for every non-negative kind.
    int minListKind = 0;
};

/// Titles without a number of their own in the string table are kept as text here.
std::string ListColumnTitleText(unsigned titleId)
{
    // The numbers 1 and 2 have to be caught before the lookup, since otherwise they would be
    // passed to VResString as string numbers.
    switch (titleId) {
    case 1:
        return "Protocol";
    case 2:
        return "Baud Rate";
    default:
        return VResString(titleId).str();
    }
}

constexpr unsigned kName = 33189, kNode = 33220, kNetwork = 33219, kAddress = 33224, kComment = 33191,
                   kMessage = 33208, kId = 33190, kIdFormat = 33213, kDlc = 33210, kTxMethod = 33211,
                   kCycleTime = 33225, kTransmitter = 33226, kMultiplexing = 33851, kStartbit = 33232,
                   kLengthBit = 33197, kByteOrder = 33206, kValueType = 33203, kInitialValue = 33205,
                   kFactor = 33228, kOffset = 33229, kMinimum = 33199, kMaximum = 33198, kUnit = 33204,
                   kValueTable = 33268, kMessageId = 34640, kEnvVariable = 33221, kEcu = 33222, kType = 33202,
                   kEnvInitialValue = 33200, kLengthByte = 34090, kAccess = 33201, kTypeOfObject = 33214,
                   kDefault = 33215;
/// Titles kept as text (ColumnTitle).
constexpr unsigned kProtocol = 1, kBaudRate = 2;

// The eleven columns shared by the signal lists, appended after the columns that differ from list
// to list. An insertion here moves the positions of all later columns in those lists, and stored
// widths are matched by position.
std::vector<ListColumn> SignalTail()
{
    return { { kLengthBit, 50 }, { kByteOrder, 100 }, { kValueType, 100 }, { kInitialValue, 50 }, { kFactor, 50 },
        { kOffset, 50 }, { kMinimum, 50 }, { kMaximum, 50 }, { kUnit, 100 }, { kValueTable, 100 }, { kComment, 150 } };
}

// Gives the property columns of a set in display order, including those that a low list kind
// hides. The result depends on the database as well as the set: the two message lists gain a node
// column when the relation table exists, which moves every later column one place.
std::vector<ListColumn> PropertyColumnsOf(VSgbColumnSet set, VSgbDatabase& database)
{
    const bool relationTable = database.HasNodeTxMsgTable();
    std::vector<ListColumn> columns;
    switch (set) {
    case VSgbColumnSet::Network:
        return { { kNode, 250 }, { kNetwork, 250 }, { kAddress, 55 }, { kComment, 150 } };
    case VSgbColumnSet::ControlUnit:
        return { { kNode, 250 }, { kEcu, 250 }, { kAddress, 55 }, { kComment, 150 } };
    case VSgbColumnSet::NetworkTxMessages:
    case VSgbColumnSet::NodeTxMessages:
        columns.push_back({ kMessage, 250 });
        if (relationTable)
            columns.push_back({ kNode, 250 });
        columns.insert(columns.end(), { { kId, 55 }, { kIdFormat, 100 }, { kDlc, 50 }, { kTxMethod, 100 }, { kCycleTime, 50 } });
        if (set == VSgbColumnSet::NetworkTxMessages)
            columns.push_back({ kTransmitter, 100 });
        columns.push_back({ kComment, 150 });
        return columns;
    case VSgbColumnSet::NetworkTxSignals:
    case VSgbColumnSet::NodeRxSignals:
    case VSgbColumnSet::NodeTxSignals:
        columns = { { kName, 250 }, { kMessage, 250 }, { kMultiplexing, 100 }, { kStartbit, 50 } };
        if (set == VSgbColumnSet::NetworkTxSignals)
            columns.push_back({ kTransmitter, 100 });
        for (const ListColumn& column : SignalTail())
            columns.push_back(column);
        // A width of -1 is left out of the default widths. It must stay in last position: were it
        // in the middle, the defaults of the columns after it would each shift by one place.
        columns.push_back({ kMessageId, -1 });
        return columns;
    case VSgbColumnSet::NodeRxSigs:
    case VSgbColumnSet::NodeTxSigs:
        columns = { { kName, 250 }, { kNode, 250 } };
        for (const ListColumn& column : SignalTail())
            columns.push_back(column);
        return columns;
    case VSgbColumnSet::Signals:
        columns = { { kName, 250 } };
        for (const ListColumn& column : SignalTail())
            columns.push_back(column);
        return columns;
    case VSgbColumnSet::EnvVar:
        return { { kEnvVariable, 250 }, { kEcu, 250 }, { kType, 100 }, { kUnit, 100 }, { kMinimum, 50 }, { kMaximum, 50 },
            { kEnvInitialValue, 50 }, { kLengthByte, 50 }, { kAccess, 100 }, { kValueTable, 100 }, { kComment, 150 } };
    case VSgbColumnSet::AttrDefs:
        // The thresholds rise from left to right, so hidden columns are always at the end. Kind 10
        // shows the first three columns, kind 20 the first six and kind 30 all seven.
        return { { kTypeOfObject, 250, 0 }, { kName, 100, 0 }, { kValueType, 100, 10 }, { kMinimum, 50, 20 },
            { kMaximum, 50, 20 }, { kDefault, 100, 20 }, { kComment, 150, 30 } };
    case VSgbColumnSet::Networks:
        return { { kName, 250 }, { kProtocol, 100 }, { kBaudRate, 50 }, { kComment, 150 } };
    case VSgbColumnSet::ControlUnits:
        return { { kName, 250 }, { kComment, 150 } };
    }
    // Reached only for a value without a case above, which gives an empty list.
    return columns;
}

/// The plug-in object type of the set; -1 for none.
int PlugInTypeOf(VSgbColumnSet set, VSgbDatabase& database)
{
    switch (set) {
    case VSgbColumnSet::NetworkTxMessages:
    case VSgbColumnSet::NodeTxMessages:
        // The same choice between 35 and 8 decides the first attribute type in
        // ListAttrObjectTypes, so plug-in and attribute columns refer to the same object type.
        return database.HasNodeTxMsgTable() ? 35 : 8;
    case VSgbColumnSet::NetworkTxSignals:
    case VSgbColumnSet::NodeTxSignals:
        return 9;
    case VSgbColumnSet::NodeRxSignals:
        return 7;
    case VSgbColumnSet::NodeTxSigs:
        return 34;
    case VSgbColumnSet::NodeRxSigs:
        return 33;
    case VSgbColumnSet::Signals:
        return 10;
    case VSgbColumnSet::Networks:
        return 2;
    case VSgbColumnSet::ControlUnits:
        return 4;
    default:
        // BuildListColumns adds no plug-in columns for these sets.
        return -1;
    }
}

/// The column manager's type number of the set.
int ManagerTypeOf(VSgbColumnSet set)
{
    switch (set) {
    case VSgbColumnSet::Network: return 2;
    case VSgbColumnSet::ControlUnit: return 4;
    case VSgbColumnSet::NetworkTxMessages: return 1011;
    case VSgbColumnSet::NodeTxMessages: return 1015;
    case VSgbColumnSet::NetworkTxSignals: return 1012;
    case VSgbColumnSet::NodeRxSignals: return 1020;
    case VSgbColumnSet::NodeTxSignals: return 1019;
    case VSgbColumnSet::NodeRxSigs: return 1025;
    case VSgbColumnSet::NodeTxSigs: return 1024;
    case VSgbColumnSet::Signals: return 1007;
    case VSgbColumnSet::EnvVar: return 20;
    case VSgbColumnSet::AttrDefs: return 1022;
    case VSgbColumnSet::Networks: return 1001;
    case VSgbColumnSet::ControlUnits: return 1002;
    }
    // ListColumnManager passes this on to GetColumnManager and asserts that a manager came back.
    return -1;
}

// Default width of an attribute column, used when no width is stored at its position: 50 for value
// types 0, 1 and 4, otherwise 100.
int AttributeWidth(const VAttrDefAd& definition)
{
    const int valueType = definition.GetValueType();
    return valueType == 0 || valueType == 1 || valueType == 4 ? 50 : 100;
}

// Looks up a width by column position. With widths { 250, 100 }, position 1 gives 100 and position
// 2 gives the fallback. An empty vector always gives the fallback.
int StoredOr(const std::vector<int>& widths, std::size_t position, int fallback)
{
    return position < widths.size() ? widths[position] : fallback;
}

} // namespace

// Columns with a negative width are skipped, so the result can be shorter than the column list.
// For NodeRxSignals there are 16 columns but 15 widths; the last column then finds nothing stored
// and gets -1 in BuildPropertyColumns.
std::vector<int> GetDefaultColumnWidths(VSgbColumnSet set, VSgbDatabase& database)
{
    std::vector<int> widths;
    for (const ListColumn& column : PropertyColumnsOf(set, database))
        if (column.width >= 0)
            widths.push_back(column.width);
    return widths;
}

// Appends the visible property columns to the titles. An empty storedWidths is filled with the
// defaults in the caller's vector, so the plug-in and attribute columns that follow look up their
// positions in the filled vector.
void BuildPropertyColumns(
    VSgbColumnSet set, VSgbDatabase& database, VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    if (storedWidths.empty())
        storedWidths = GetDefaultColumnWidths(set, database);
    // Counts only visible columns, so a hidden column uses up no width. It starts at zero
    // regardless of what the titles already contain.
    std::size_t appended = 0;
    for (const ListColumn& column : PropertyColumnsOf(set, database)) {
        if (listKind < column.minListKind)
            continue;
        titles.push_back({ ListColumnTitleText(column.titleId), StoredOr(storedWidths, appended, -1) });
        ++appended;
    }
}

// Counts by really building the titles, so the number follows the same visibility test. The widths
// are passed in only because the builder needs a vector it can modify.
int CountPropertyColumns(VSgbColumnSet set, VSgbDatabase& database)
{
    std::vector<int> widths = GetDefaultColumnWidths(set, database);
    VSgbColumnTitles titles;
    BuildPropertyColumns(set, database, titles, widths);
    return static_cast<int>(titles.size());
}

// Appends one column per plug-in name and returns how many were added. The titles must already
// hold exactly the columns that precede these, because their number is the first position read
// from the stored widths.
int AddPlugInColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, const std::vector<int>& storedWidths, int objectType)
{
    const std::vector<std::string>& names = PlugInColumnNames(document, objectType);
    // Taken before the loop, because the title list grows with each pass; using its live size plus
    // k would skip positions.
    const std::size_t first = titles.size();
    for (std::size_t k = 0; k < names.size(); ++k)
        titles.push_back({ names[k], StoredOr(storedWidths, first + k, 100) });
    return static_cast<int>(names.size());
}

// Adds one column per attribute definition of the object type, in the order the database returns
// them. The k-th definition reads the stored width at firstIndex + k, so firstIndex must be the
// number of columns before this group.
void AddAttrDefColumns(VSgbDatabase& database, int objectType, VSgbColumnTitles& titles, std::size_t firstIndex,
    const std::vector<int>& storedWidths, int listKind)
{
    // Lists of kind 10 or lower show no attribute columns.
    if (listKind <= 10)
        return;
    const std::vector<VAttrDefAd*> definitions = database.CollectAttrDefsOfObjectType(objectType);
    for (std::size_t k = 0; k < definitions.size(); ++k)
        titles.push_back({ definitions[k]->GetName(), StoredOr(storedWidths, firstIndex + k, AttributeWidth(*definitions[k])) });
}

// The order of the types is the left-to-right order of the attribute column groups.
// BuildListColumns, CollectListAttrDefs and GetAttrColumnRange all rely on it, so column positions
// and definitions agree only while they share this list.
std::vector<int> ListAttrObjectTypes(VSgbColumnSet set, VSgbDatabase& database)
{
    const bool relationTable = database.HasNodeTxMsgTable();
    switch (set) {
    case VSgbColumnSet::Network: return { 3, 6 };
    case VSgbColumnSet::NetworkTxMessages:
    case VSgbColumnSet::NodeTxMessages:
        return relationTable ? std::vector<int> { 35, 8 } : std::vector<int> { 8 };
    case VSgbColumnSet::NetworkTxSignals: return { 9, 10 };
    case VSgbColumnSet::NodeTxSignals: return { 34, 9, 10 };
    case VSgbColumnSet::NodeRxSignals: return { 33, 7, 9, 10 };
    case VSgbColumnSet::NodeTxSigs: return { 34, 10 };
    case VSgbColumnSet::NodeRxSigs: return { 33, 10 };
    case VSgbColumnSet::Signals: return { 10 };
    case VSgbColumnSet::ControlUnit: return { 5, 6 };
    case VSgbColumnSet::EnvVar: return { 21, 20 };
    case VSgbColumnSet::AttrDefs: return {};
    case VSgbColumnSet::Networks: return { 2 };
    case VSgbColumnSet::ControlUnits: return { 4 };
    }
    return {};
}

// Builds the full heading row at kind 30, which passes every threshold in the column tables. For
// Networks with nothing stored, the four property columns get their defaults, plug-in columns
// start at position 4 and get 100, and attribute columns get 50 or 100 by value type.
void BuildListColumns(VSgbColumnSet set, VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    VSgbDatabase& database = document.GetDatabase();
    // A copy, so the defaults that BuildPropertyColumns may fill in are not written back to the
    // column manager.
    std::vector<int> stored = ListColumnManager(set, document).GetColumns();
    BuildPropertyColumns(set, database, titles, stored, 30);
    const int plugInType = PlugInTypeOf(set, database);
    if (plugInType >= 0)
        AddPlugInColumns(document, titles, stored, plugInType);
    // The title count is read again for each type, so each group starts where the previous one
    // ended.
    for (int type : ListAttrObjectTypes(set, database))
        AddAttrDefColumns(database, type, titles, titles.size(), stored, 30);
}

// Returns the definitions in the order of their columns, type by type, so index i here belongs to
// the i-th attribute column made by BuildListColumns.
std::vector<VAttrDefAd*> CollectListAttrDefs(VSgbColumnSet set, VSgbDatabase& database)
{
    std::vector<int> types = ListAttrObjectTypes(set, database);
    // ListAttrObjectTypes gives nothing for this set, so its list gets no attribute columns. The
    // definitions of type 11 are still collected here and counted by CountListAttrDefs.
    if (set == VSgbColumnSet::AttrDefs)
        types = { 11 };
    std::vector<VAttrDefAd*> list;
    for (int type : types) {
        const std::vector<VAttrDefAd*> ofType = database.CollectAttrDefsOfObjectType(type);
        list.insert(list.end(), ofType.begin(), ofType.end());
    }
    return list;
}

int CountListAttrDefs(VSgbColumnSet set, VSgbDatabase& database)
{
    return static_cast<int>(CollectListAttrDefs(set, database).size());
}

// Finds the columns of one object type as a half-open range, end excluded. For NodeRxSigs with
// first column 13, two definitions of type 33 and three of type 10, asking for type 10 gives 15 to
// 18. A type without definitions gives begin equal to end. firstAttrColumn must already count the
// property and plug-in columns.
void GetAttrColumnRange(VSgbColumnSet set, VSgbDatabase& database, int objectType, int firstAttrColumn, int& begin, int& end)
{
    begin = firstAttrColumn;
    end = firstAttrColumn;
    const std::vector<int> types = ListAttrObjectTypes(set, database);
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0)
            begin = end;
        end = begin + static_cast<int>(database.CollectAttrDefsOfObjectType(types[i]).size());
        if (types[i] == objectType)
            return;
    }
    // Reached when the set does not list the object type. The set only selects which source name
    // the assertion reports.
    const bool unitSets = set == VSgbColumnSet::ControlUnit || set == VSgbColumnSet::EnvVar;
    AssertFailed("0", unitSets ? "ViewData\\SgbViewControlUnit" : "viewData\\SgbViewdata", 2400);
}

// Returns a reference, so the user infos must have a manager for the set's number; the assertion
// states that precondition.
VSgbColumnManager& ListColumnManager(VSgbColumnSet set, VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(ManagerTypeOf(set));
    SgbAssert(manager != nullptr, "columnManager", "viewData\\SgbViewdata", 2410);
    return *manager;
}

// Replaces the widths by position, so they must be in the order BuildListColumns produces:
// property, plug-in, then attribute columns.
void StoreListColumnWidths(VSgbColumnSet set, VSgbDatabaseDocument& document, const std::vector<int>& widths)
{
    ListColumnManager(set, document).SetColumnWidths(widths);
}

// Takes the manager number directly, where ListColumnManager derives it from a column set.
VSgbColumnManager& ListColumnManagerOfType(int listType, VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(listType);
    SgbAssert(manager != nullptr, "columnManager", "viewData\\SgbViewdata", 2410);
    return *manager;
}

namespace {

// Separate from the numbers in ManagerTypeOf, none of which is 6, so this list keeps its own
// widths.
constexpr int kNodeColumnSetType = 6;

// Gives 16 columns: four leading ones, the eleven of SignalTail and the message id without a
// default width.
std::vector<ListColumn> NodeSignalListPropertyColumns()
{
    std::vector<ListColumn> columns = { { kName, 250 }, { kMessage, 250 }, { kMultiplexing, 100 }, { kStartbit, 50 } };
    for (const ListColumn& column : SignalTail())
        columns.push_back(column);
    columns.push_back({ kMessageId, -1 });
    return columns;
}

} // namespace

// Works like BuildListColumns, but with its own property columns and column manager, and without
// plug-in columns. Attribute columns therefore begin directly at GetNodeSignalListColumnCount when
// the titles were empty on entry.
void BuildNodeSignalListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    VSgbDatabase& database = document.GetDatabase();
    std::vector<int> stored = NodeSignalListColumnManager(document).GetColumns();
    const std::vector<ListColumn> columns = NodeSignalListPropertyColumns();
    // Only the local copy is filled. The message id contributes no width and, being last, does not
    // displace the others; it then falls back to -1 below.
    if (stored.empty())
        for (const ListColumn& column : columns)
            if (column.width >= 0)
                stored.push_back(column.width);
    for (std::size_t i = 0; i < columns.size(); ++i)
        titles.push_back({ ListColumnTitleText(columns[i].titleId), StoredOr(stored, i, -1) });
    for (int type : NodeSignalListAttrObjectTypes())
        AddAttrDefColumns(database, type, titles, titles.size(), stored, 30);
}

int GetNodeSignalListColumnCount()
{
    return static_cast<int>(NodeSignalListPropertyColumns().size());
}

// Fixes the order of the attribute groups for building, collecting and range lookup. The vector is
// a function-local static, so the returned reference stays valid between calls.
const std::vector<int>& NodeSignalListAttrObjectTypes()
{
    static const std::vector<int> types = { 33, 34, 7, 9, 10 };
    return types;
}

std::vector<VAttrDefAd*> CollectNodeSignalListAttrDefs(VSgbDatabase& database)
{
    std::vector<VAttrDefAd*> list;
    for (int type : NodeSignalListAttrObjectTypes()) {
        const std::vector<VAttrDefAd*> ofType = database.CollectAttrDefsOfObjectType(type);
        list.insert(list.end(), ofType.begin(), ofType.end());
    }
    return list;
}

int CountNodeSignalListAttrDefs(VSgbDatabase& database)
{
    return static_cast<int>(CollectNodeSignalListAttrDefs(database).size());
}

// Same half-open range as GetAttrColumnRange, walked over the fixed type list. Since end starts at
// firstAttrColumn, the first type needs no special case. A type outside the list ends in the
// assertion.
void GetNodeSignalListAttrColumnRange(VSgbDatabase& database, int objectType, int firstAttrColumn, int& begin, int& end)
{
    begin = firstAttrColumn;
    end = firstAttrColumn;
    for (int type : NodeSignalListAttrObjectTypes()) {
        begin = end;
        end = begin + static_cast<int>(database.CollectAttrDefsOfObjectType(type).size());
        if (type == objectType)
            return;
    }
    AssertFailed("0", "viewData\\SgbViewNode", 2500);
}

VSgbColumnManager& NodeSignalListColumnManager(VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(kNodeColumnSetType);
    SgbAssert(manager != nullptr, "columnManager", "viewData\\SgbViewNode", 2510);
    return *manager;
}

void StoreNodeSignalListColumnWidths(VSgbDatabaseDocument& document, const std::vector<int>& widths)
{
    NodeSignalListColumnManager(document).SetColumnWidths(widths);
}

// Appends the columns visible at this list kind. Widths are read at the index in the full column
// list, so a hidden column keeps its slot: if column 1 is hidden, column 2 still reads position 2.
void AppendFixedColumns(const std::vector<VSgbFixedColumn>& columns, int listKind, VSgbColumnTitles& titles,
    const std::vector<int>& storedWidths)
{
    std::vector<int> stored = storedWidths;
    if (stored.empty())
        for (const VSgbFixedColumn& column : columns)
            stored.push_back(column.width);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (listKind >= columns[i].minListKind)
            titles.push_back({ ListColumnTitleText(columns[i].titleId), StoredOr(stored, i, -1) });
}

// Builds a complete heading row from the columns' own widths, without consulting a column manager.
// A negative plugInType leaves out the plug-in columns, and a listKind of 10 or lower leaves out
// the attribute columns.
void BuildViewColumns(const std::vector<VSgbFixedColumn>& columns, VSgbDatabaseDocument& document, int plugInType,
    int attrType, int listKind, VSgbColumnTitles& titles)
{
    std::vector<int> defaults;
    for (const VSgbFixedColumn& column : columns)
        defaults.push_back(column.width);
    for (const VSgbFixedColumn& column : columns)
        if (listKind >= column.minListKind)
            titles.push_back({ ListColumnTitleText(column.titleId), column.width });
    if (plugInType >= 0)
        AddPlugInColumns(document, titles, defaults, plugInType);
    AddAttrDefColumns(document.GetDatabase(), attrType, titles, titles.size(), defaults, listKind);
}

int CountFixedColumns(const std::vector<VSgbFixedColumn>& columns, int listKind)
{
    int count = 0;
    // The comparison adds 1 or 0. It is the same test as in AppendFixedColumns, so the count
    // equals the number of titles appended there for the same kind.
    for (const VSgbFixedColumn& column : columns)
        count += listKind >= column.minListKind;
    return count;
}

} // namespace editor
