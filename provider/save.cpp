// The rebuild of the library database from the 22 tables before a save (SetTables): settings and
// export rules, attribute definitions, the network and its generated attributes, environment
// variables, value tables, nodes, messages, signals and groups, receivers, multiplexing, access nodes,
// attribute values, transmitters, relation values, the compatible format's flattening, the ECU and
// Gateway_ID attributes, LIN initial values, and the closing report.
#include "provider/emulation.h"

#include "provider/diagnostics.h"
#include "provider/error_records.h"
#include "provider/provider_texts.h"
#include "provider/row_fill.h"
#include "provider/row_helpers.h"
#include "provider/row_save.h"
#include "provider/save_helpers.h"
#include "provider/settings.h"

#include "platform/ui/ui.h"
#include "zorov/core/heap.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace provider {

using namespace platform::oledb;
using platform::com::E_FAIL;
using platform::com::E_UNEXPECTED;
using platform::com::S_OK;

namespace {

// Checks and thrown exceptions carry this text as their source; the AddProviderErrorRecord calls
// pass __FILE__ instead.
constexpr char kSource[] = "SigbasePpEmulation";
// Records are appended to their lists, so that the library holds them in table order.
constexpr unsigned kAppend = ~0u;
// Goes only on a message that placeUnmappedSignals makes anew. One that was read from a file keeps
// the comment it was read with, or stays without one.
constexpr char kIndependentSignalsComment[]
    = "This is a message for not used signals, created by Korvid Sigbase++ DBC OLE DB Provider.";

// Object type codes of the group and value table rows.
constexpr std::int32_t kTypeMessage = 8;
// A signal at its place in a message. A group object row of this object type names it by two ids:
// mObjectDbId is the message and mObjectDbId2 the signal, the same pair that keys
// dbIdMapMessageSignal.
constexpr std::int32_t kTypeMessageSignal = 9;
// With this code as both parent and object type, a group object row is a membership in a signal
// group: the parent id is the group's own signal row, the object id the member signal (membersOf).
constexpr std::int32_t kTypeSignal = 10;
// Under a message parent this object type hangs a group on the message; under a group parent it
// nests a sub-group, which linkMultiplexing follows from a multiplexor's head group to the
// multiplexed signals.
constexpr std::int32_t kTypeGroup = 17;
constexpr std::int32_t kTypeEnvVar = 20;
// A Sgb_Signal row with this Valuetype stands for a signal group.
constexpr std::int32_t kSignalGroupValuetype = 8;

// Lets a pair of DB_IDs key an unordered_map, for which the standard library has no hash of its
// own.
struct PairHash
{
    std::size_t operator()(const VRelDbIdPair& p) const
    {
        // Both halves go through uint32_t first. A negative second id would otherwise be
        // sign-extended and overwrite the upper half: (1, -1) packs to 0x00000001FFFFFFFF. Two
        // different pairs therefore pack to two different 64-bit values before hashing.
        return std::hash<std::uint64_t>()(
            (std::uint64_t(std::uint32_t(p.first)) << 32) | std::uint32_t(p.second));
    }
};

// One record per DB_ID. insert and find report success as a bool and find hands the record out
// through its second argument; most callers turn a false into the end of the rebuild with test().
template <class Value> using IdMap = VDbIdMap<std::int32_t, Value, std::unordered_map<std::int32_t, Value>>;
using PlaceMap = VDbIdMap<VRelDbIdPair, sigblk*, std::unordered_map<VRelDbIdPair, sigblk*, PairHash>>;

/// A map whose inserts append to the key's list.
template <class Value> class IdListMap
{
public:
    // A value inserted twice under a key is held twice; nothing here filters duplicates, so
    // callers that need single entries test for them when they link.
    void insert(std::int32_t key, Value value) { mMap[key].push_back(value); }
    void reserve(std::size_t count) { mMap.reserve(count); }
    /// The key's list; an empty one when the key is absent.
    const std::vector<Value>& find(std::int32_t key) const
    {
        // find returns a reference, so the empty answer needs an object that outlives the call.
        // Callers can loop over the result without a test. While such a loop runs, nothing may be
        // inserted under the same key, since push_back can move the elements.
        static const std::vector<Value> none;
        auto it = mMap.find(key);
        return it == mMap.end() ? none : it->second;
    }

private:
    std::unordered_map<std::int32_t, std::vector<Value>> mMap;
};

// Rows grouped by a key, in table order.
template <class Row, class Key> using RowIndex = std::map<Key, std::vector<Row*>>;
// An absent key gives a shared empty vector, so callers loop without a test. The lookup uses find
// and not operator[], which would add an empty entry to the index for each key asked for.
template <class Row, class Key>
const std::vector<Row*>& rowsOf(const RowIndex<Row, Key>& index, const Key& key)
{
    static const std::vector<Row*> none;
    auto it = index.find(key);
    return it == index.end() ? none : it->second;
}

// Column is the ordinal of the column in its row type, so the bare numbers passed in this code
// depend on the column order of each table. A status other than ISNULL counts as holding a value.
bool isNull(const auto& row, ULONG column)
{
    return row.GetColStatus(column) == DBSTATUS_S_ISNULL;
}

// Appending links, so that lists keep the order of the rows.
void appendReceiver(sigblk& signal, const symblk& node)
{
    // The const is cast away because the library's create function is handed a plain symblk
    // pointer. Callers pass nodes that already belong to the database; the entry refers to them
    // and makes no new node.
    rxblk* entry = sig_db_create_rx(const_cast<symblk*>(&node));
    SigbaseCheck(entry != nullptr, "rx != 0", kSource, __LINE__);
    // link points at the pointer to be set: the list head while the list is empty, otherwise the
    // next field of the last entry. That way the empty list needs no case of its own. The walk is
    // as long as the list.
    rxblk** link = &signal.receivers;
    while (*link)
        link = &(*link)->next;
    *link = entry;
    // The signal keeps a count beside the list, so the two have to change together. The
    // transmitter and access node lists below get no such count.
    ++signal.rx_count;
}

void appendTransmitter(msgblk& message, const symblk& node)
{
    // Transmitter entries have the same rxblk type as receivers but come from their own create
    // function. The caller has to test holdsNode first if a node must not be listed twice.
    rxblk* entry = sig_db_create_tx(const_cast<symblk*>(&node));
    SigbaseCheck(entry != nullptr, "tx != 0", kSource, __LINE__);
    rxblk** link = &message.transmitters;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

void appendAccessNode(env_var_blk& envVar, const symblk& node)
{
    // Access nodes are receiver entries as far as the library goes, hence the receiver create
    // function and the text of the check.
    rxblk* entry = sig_db_create_rx(const_cast<symblk*>(&node));
    SigbaseCheck(entry != nullptr, "rx != 0", kSource, __LINE__);
    rxblk** link = &envVar.access_nodes;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

void appendMember(siggroupblk& group, const sigblk& signal)
{
    // The group gets a list entry of its own that refers to the signal; the signal stays in its
    // message's list. One signal can so be a member of several groups.
    siglistblk* entry = sig_db_create_siglist(const_cast<sigblk*>(&signal));
    SigbaseCheck(entry != nullptr, "entry != 0", kSource, __LINE__);
    siglistblk** link = &group.signals;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

// text cut to 32 characters into a 33-byte name field.
void copyName(char* field, const char* text)
{
    // The cut counts bytes: a 40-byte name keeps bytes 0 to 31 and gets its terminator at index
    // 32. Two long names that agree in their first 32 bytes become equal. field and text must not
    // overlap, as memcpy is used.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), kSigDbNameMax);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// Counts by record address, not by name. linkReceivers compares the result with the number of rows
// met so far to decide whether one more entry is due.
int receiverCount(const rxblk* list, const symblk* node)
{
    int count = 0;
    for (; list; list = list->next)
        count += list->symbol == node ? 1 : 0;
    return count;
}

// Compares record addresses; an empty list gives false. linkTransmitters uses it to list a node
// once, however many rows lead to that node.
bool holdsNode(const rxblk* list, const symblk* node)
{
    for (; list; list = list->next) {
        if (list->symbol == node)
            return true;
    }
    return false;
}

// The rows of a table in a vector, so that the steps can hold row addresses.
template <class Row> std::vector<Row*> rowPointers(VSigbaseEmulationTable<Row>& table)
{
    std::vector<Row*> rows;
    rows.reserve(table.Count());
    for (Row& row : table.Rows())
        rows.push_back(&row);
    return rows;
}

} // namespace

/// One run of SetTables: the working maps of the rebuild and the report word.
class VSigbaseTableSaver
{
public:
    // Keeps references and the bare dbName pointer without copying, so the emulation, the manager
    // and the name must outlive the saver. SetTables builds it as a temporary and runs it once in
    // the same expression; the working maps are not cleared for a second run.
    VSigbaseTableSaver(VSigbasePpEmulation& emulation, const char* dbName, SigbaseWriteManager& manager)
        : e(emulation)
        , dbName(dbName)
        , mgr(manager)
    {
    }

    // The order of the steps is a dependency chain: each fills maps that later ones search by
    // DB_ID. A record looked up before its step has run would be missing, and where the lookup is
    // tested with test() that ends the rebuild with E_UNEXPECTED.
    HRESULT run()
    {
        // Comes first because the Is... settings that steer the later steps, the profile path and
        // the export flag are read here.
        loadSettings();
        report = 0;
        indexRows();
        // Must precede writeNetwork, which looks for existing definitions such as DBName before it
        // makes its own, and the value steps, which go from a definition row to its library
        // records.
        makeAttributeDefinitions();
        writeNetwork();
        makeEnvironmentVariables();
        makeValueTables();
        makeNodes();
        // Needs the nodes, since the sender column is resolved through dbIdMapNodeList.
        makeMessages();
        placeSignals();
        // Must follow placeSignals: a signal counts as unmapped when dbIdMapSignalList has no
        // record for it yet.
        placeUnmappedSignals();
        linkReceivers();
        makeSignalGroups();
        linkMultiplexing();
        linkAccessNodes();
        // Runs before the relation values on purpose of their tests: a relation value for a signal
        // group skips members on which the attribute is already defined, so a plain value written
        // here has precedence there.
        writeAttributeValues();
        linkTransmitters();
        // Relation values are attached to the receiver, transmitter and access node entries
        // themselves, so the three linking steps have to be complete by now. An entry linked later
        // would miss its values.
        writeRelationValues();
        if (IsCompatibleDbcFormat())
            flattenTimeouts();
        if (IsUseEcuAttribute() && !IsStoreEcuNameWithNode()
            && e.Table<VSigbaseTableRowControlUnitNode>().Count())
            writeEcuAttribute();
        if (IsCreateGatewayAttribute() && e.Table<VSigbaseTableRowGatewaySignal>().Count())
            writeGatewayIds();
        // Acts only if writeNetwork made the LinInitValue definition in this same run, and needs
        // the placed signals to give them their values.
        if (IsCreateBusspecificAttributes())
            WriteLinInitValues();
        // The steps collect bits in report where they generated an attribute or had to simplify
        // something; a run that set none ends without a report.
        if (report != 0)
            ShowSaveReport(report, GetNetworkRow().mName, profile);
        return S_OK;
    }

private:
    // A consistency test of the rows: traced, the rebuild ends with E_UNEXPECTED.
    static void test(bool ok, const char* expression, int line)
    {
        // SetTables catches this exception, traces it and returns its error number. test is for
        // rows that contradict each other, such as a place in a message that has no row; check
        // below is mostly for library records that should exist.
        if (!ok)
            throw VSigbaseErrorEndExcept(kSource, line, expression, E_UNEXPECTED);
    }
    static void check(bool ok, const char* expression, int line)
    {
        SigbaseCheck(ok, expression, kSource, line);
    }

    // ---- step 1: settings ----

    void loadSettings()
    {
        // The flag lives in the emulation and would outlast this saver. If it were left true by an
        // earlier save, WriteLinInitValues would run for a network whose definition was not made
        // now, and its checks on protocol and definition could fail.
        e.mLinInitValueDefCreated = false;
        profile = GetProfilePath();
        LoadSettingsForSave(profile);
        vamrelExport = VamrelExport(profile);
        // An export writes the placeholder names in the words of the file it comes from.
        if (vamrelExport)
            if (DbcReadNotes* notes = mgr.GetReadNotes(dbName))
                notes->placeholders.KeepFrom(mgr.GetPlaceholderWordsOfFile(ExportSourceFile(profile).c_str()));
        if (const char* userData = e.UserData())
            mgr.SetUserData(userData, dbName);
    }

    // Indexes the rows by address, so the signal, definition, group and link tables must not lose
    // rows while the saver works. The one table that is pruned during the run, that of extended
    // multiplexing, has no index here.
    void indexRows()
    {
        signalsById.reserve(e.Table<VSigbaseTableRowSignal>().Count());
        for (VSigbaseTableRowSignal& row : e.Table<VSigbaseTableRowSignal>().Rows()) {
            // The first row of a DB_ID is the one single lookups return; further rows are kept
            // apart. With signal ids 5, 7, 5 the first row goes to signalsById[5] and the third to
            // laterSignalsById[5], where allSignalsOf joins them again.
            if (!signalsById.try_emplace(row.mDbId, &row).second)
                laterSignalsById[row.mDbId].push_back(&row);
        }
        dbIdMapSignalList.reserve(e.Table<VSigbaseTableRowSignal>().Count());
        dbIdMapMessageSignal.reserve(e.Table<VSigbaseTableRowMessageSignal>().Count());
        for (VSigbaseTableRowAttrDef& row : e.Table<VSigbaseTableRowAttrDef>().Rows())
            attrDefsById.try_emplace(row.mDbId, &row);
        for (VSigbaseTableRowGroup& row : e.Table<VSigbaseTableRowGroup>().Rows())
            groupsById.try_emplace(row.mDbId, &row);
        // Parent type and object type belong to the key because DB_IDs alone are ambiguous: a
        // message, a group and a signal row may carry the same number.
        for (VSigbaseTableRowGroupObject& row : e.Table<VSigbaseTableRowGroupObject>().Rows())
            groupObjects[{ row.mParentType, row.mObjectType, row.mParentDbId }].push_back(&row);
        for (VSigbaseTableRowValueDescription& row : e.Table<VSigbaseTableRowValueDescription>().Rows())
            descriptions[row.mValuetable].push_back(&row);
        for (VSigbaseTableRowObjectValueTable& row : e.Table<VSigbaseTableRowObjectValueTable>().Rows())
            objectTables[{ row.mObjectType, row.mObjectDbId }].push_back(&row);
        for (VSigbaseTableRowControlUnitNode& row : e.Table<VSigbaseTableRowControlUnitNode>().Rows()) {
            // The same link row is indexed from both ends; makeNodes uses one direction or the
            // other, depending on whether the library nodes come from control units or from nodes.
            nodesOfEcu[row.mEcu].push_back(&row);
            ecusOfNode[row.mNode].push_back(&row);
        }
    }

    // The first row of a DB_ID, as GetFirstByDbId finds it; with raiseError its record when none.
    template <class Row>
    Row* firstByDbId(const std::unordered_map<std::int32_t, Row*>& index, bool raiseError, std::int32_t dbId)
    {
        if (auto it = index.find(dbId); it != index.end())
            return it->second;
        Row* row = nullptr;
        // Reached only when the index has no such row. The table is searched again for its error
        // record alone, and the method still returns null, so the caller decides whether to stop
        // (placeSignals) or to skip the row (makeSignalGroups).
        if (raiseError)
            e.Table<Row>().GetFirstByDbId(true, dbId, row);
        return nullptr;
    }
    VSigbaseTableRowSignal* signalRow(bool raiseError, std::int32_t dbId)
    {
        return firstByDbId(signalsById, raiseError, dbId);
    }

    // The member rows of the signal group whose signal row is groupDbId.
    const std::vector<VSigbaseTableRowGroupObject*>& membersOf(std::int32_t groupDbId)
    {
        return rowsOf(groupObjects, GroupKey { kTypeSignal, kTypeSignal, groupDbId });
    }

    // ---- step 3: attribute definitions ----

    // A row as a file writes the definition: a name longer than the definition holds is written whole,
    // a row without a default gets the default a file without one reads as, and no default line.
    void takeAsWritten(const VSigbaseTableRowAttrDef& row, attr_def& def)
    {
        // Without read notes the definition stays as GetValue filled it.
        DbcReadNotes* notes = mgr.GetReadNotes(dbName);
        if (!notes)
            return;
        const std::size_t length = std::strlen(row.mName);
        // Catches a name that was cut: the definition's name must be shorter than the row's and a
        // prefix of it. A name GetValue changed in some other way fails the prefix test and is not
        // noted. The full name is filed under the cut one.
        if (length > std::strlen(def.name) && std::strncmp(row.mName, def.name, std::strlen(def.name)) == 0)
            notes->definitionNames[def.name] = std::string(row.mName, length);
        // A STRING's default is its text, an ENUM's the position of its text, the others' the number.
        if (!isNull(row, def.dtyp == kDtypString ? 9u : 8u))
            return;
        if (def.dtyp == kDtypString || def.dtyp == kDtypEnum) {
            // The default text is held on the library's heap, so the old one is released there and
            // even the empty text has to be a heap copy; a literal could not be released by the
            // library later.
            sig_db_mfree(def.default_value.text);
            def.default_value.text = sig_db_strdup("");
            check(def.default_value.text != nullptr, "def.default_value.text", __LINE__);
        } else {
            // A numeric definition without a default reads as its minimum: with a range of 5 to
            // 100 the default becomes 5.
            def.default_value.number = def.min;
        }
        notes->withoutDefault.insert(def.name);
    }

    // One row can give no, one or several library definitions. Take a row named A: a duplicate
    // rule with second name B gives B and then A; duplicate with suppress gives B alone, in effect
    // a rename; suppress alone gives nothing. The values follow, since writeAttributeValues visits
    // every definition filed under the row's DB_ID.
    void makeAttributeDefinitions()
    {
        const VSigbaseExportList& rules = ExportRules();
        for (VSigbaseTableRowAttrDef& row : e.Table<VSigbaseTableRowAttrDef>().Rows()) {
            // A row left out here has no entry in either map. Its values later find an empty list
            // and are dropped without an error.
            if (!IsAttrDefExported(row, profile))
                continue;
            bool keepOwn = true;
            if (vamrelExport && !rules.empty()) {
                // The loop does not stop at the first match: each matching duplicate rule makes a
                // copy, and one suppressing rule among them is enough to drop the definition's own
                // name.
                for (const VSigbaseExportEntry& rule : rules) {
                    if (!ComparatorSimilarNameEq(rule.mAttrName)(row.mName))
                        continue;
                    const bool copy = (rule.mKind & kExportDuplicate) != 0;
                    const bool sameName = rule.mSecondName == row.mName;
                    if (copy && !sameName) {
                        attr_def* def = mgr.CreateAttrDefinition(dbName, kAppend);
                        check(def != nullptr, "lSigbaseLibAttrDef", __LINE__);
                        GetValue(row, *def, IsCompatibleDbcFormat());
                        // Comes after GetValue so that the second name stands, whatever name the
                        // row gave the definition.
                        copyName(def->name, rule.mSecondName.c_str());
                        // Copies go into the list map only. firstDefinitionNamed searches the
                        // single map and so does not find a definition that exists merely as a
                        // renamed copy.
                        dbIdMapAttrDefs.insert(row.mDbId, def);
                    }
                    // A rename onto the definition's own name keeps the definition.
                    if ((rule.mKind & kExportSuppress) && !(copy && sameName))
                        keepOwn = false;
                }
            }
            if (!keepOwn)
                continue;
            attr_def* def = mgr.CreateAttrDefinition(dbName, kAppend);
            check(def != nullptr, "lSigbaseLibAttrDef", __LINE__);
            GetValue(row, *def, IsCompatibleDbcFormat());
            if (e.DefinitionsAsWritten())
                takeAsWritten(row, *def);
            // Filed twice: the list map serves the values, which go to copies and original alike,
            // and the single map serves searches for a definition by name.
            dbIdMapAttrDefs.insert(row.mDbId, def);
            test(dbIdMapAttrDef.insert(row.mDbId, def),
                "nLResult = dbIdMapAttrDef.insert(iterAttrDef->mDbId, lSigbaseLibAttrDef)", __LINE__);
        }
    }

    // ---- step 4: the network and its generated attributes ----

    VSigbaseTableRowNetwork& GetNetworkRow()
    {
        // Any number of network rows other than one or two ends the rebuild. With two rows the
        // second is the one used.
        auto& rows = e.Table<VSigbaseTableRowNetwork>().Rows();
        test(rows.size() == 1 || rows.size() == 2, "1 == mTableNetwork.size() || 2 == mTableNetwork.size()",
            __LINE__);
        return rows.size() == 1 ? rows.front() : *std::next(rows.begin());
    }

    void writeNetwork()
    {
        VSigbaseTableRowNetwork& network = GetNetworkRow();
        VSigbaseTableRowNetwork& current = GetCurrentNetworkRow();
        // GetValue below is given just the current row, so the comment of the row GetNetworkRow
        // chose has to be copied there first.
        std::memcpy(current.mComment, network.mComment, sizeof current.mComment);
        GetValue(current, mgr, dbName);
        // The attribute is written on request, but also when the tables already define DBName as a
        // network text, so that its value follows the network's name.
        if (IsCreateDBNameAttribute() || HasNetworkDBNameDef())
            WriteDBNameAttr(network.mName);
        if (IsCreateBusspecificAttributes()) {
            WriteBusTypeAttr();
            WriteQbParameterIdsAttr();
            WriteJ1939PGNAttr();
            WriteLinProtocolTypeAttr();
            WriteLinSpeedDefinitionAttr();
            CreateLinInitValueDef();
            WriteBaudRateAttr();
        }
    }

    // Leaves minimum, maximum and default as the library created them; callers fill in what the
    // data type needs. invariant is the expression text reported when no record could be made.
    attr_def* makeDefinition(const char* name, sig_db_obj_t object, sig_db_data_t type, const char* invariant)
    {
        attr_def* def = mgr.CreateAttrDefinition(dbName, kAppend);
        check(def != nullptr, invariant, __LINE__);
        def->obj = object;
        copyName(def->name, name);
        def->dtyp = type;
        return def;
    }
    static char* heapText(const char* text)
    {
        // Copies with the terminator onto the library's heap, where definition texts are released
        // by the library's own free function. Gives null when the allocation fails.
        const std::size_t length = std::strlen(text);
        auto* copy = static_cast<char*>(sig_db_malloc(length + 1));
        if (copy)
            std::memcpy(copy, text, length + 1);
        return copy;
    }
    attr_def* makeStringDefinition(const char* name, sig_db_obj_t object, const char* invariant)
    {
        attr_def* def = makeDefinition(name, object, kDtypString, invariant);
        def->default_value.text = heapText("");
        return def;
    }
    attr_def* makeNumberDefinition(const char* name, sig_db_obj_t object, sig_db_data_t type, double minimum,
        double maximum, double defaultValue, const char* invariant)
    {
        attr_def* def = makeDefinition(name, object, type, invariant);
        def->min = minimum;
        def->max = maximum;
        def->default_value.number = defaultValue;
        return def;
    }
    // For numeric and enumeration attributes of the network: the definition must exist under this
    // name before the value is set.
    void setNetworkNumber(const char* name, double number)
    {
        sig_db_attr_value_t value;
        value.number = number;
        mgr.SetAttrValue(dbName, name, value);
    }
    void setNetworkText(const char* name, const char* text)
    {
        // The value type has a non-const text pointer, hence the cast; the text is passed on as it
        // is.
        sig_db_attr_value_t value;
        value.text = const_cast<char*>(text);
        mgr.SetAttrValue(dbName, name, value);
    }
    // Searches without a database name, unlike the BusType, UseQbParameterIDs and LinProtocolType
    // lookups, which pass dbName.
    attr_def* lookUp(const char* name) { return mgr.GetAttrDefinition(name, nullptr); }

    // Three outcomes: a fitting definition is returned, a new one is made and flagged in created,
    // or null is returned because the name is taken by a definition of another object or data
    // type. In the last case nothing is written.
    attr_def* GetOrCreateBusTypeDef(bool& created)
    {
        created = false;
        if (attr_def* def = mgr.GetAttrDefinition("BusType", dbName))
            return def->obj == kObjDatabase && def->dtyp == kDtypString ? def : nullptr;
        attr_def* def = makeStringDefinition("BusType", kObjDatabase, "pBusTypeAttrDef != 0");
        created = true;
        check(def != nullptr, "pSigbaseLibAttrDef != 0", __LINE__);
        return def;
    }

    bool WriteBusTypeAttr()
    {
        bool created = false;
        attr_def* def = GetOrCreateBusTypeDef(created);
        if (created)
            report |= kReportBusType;
        if (!def)
            return false;
        check(std::strncmp(def->name, "BusType", 32) == 0, "0 == strncmp(attrDef->name, \"BusType\", 32)",
            __LINE__);
        check(def->dtyp == kDtypString, "kDtypString == attrDef->dtyp", __LINE__);
        check(def->obj == kObjDatabase, "kObjDatabase == attrDef->obj", __LINE__);
        // A definition that was already there keeps the values of the attribute value rows; only a
        // generated one gets its value here.
        if (!created)
            return true;
        static constexpr const char* buses[]
            = { "CAN", "CAN", "CAN", "LIN", "MOST", "FlexRay", "BEAN", "CANFD" };
        const std::int32_t protocol = GetNetworkRow().mProtocol;
        // Protocol codes 0 to 2 give CAN, 3 gives LIN, 5 FlexRay and 7 CANFD. The LIN and baud
        // rate steps test for the same 3 and 5. A code outside 0 to 7, say 9 or -1, gives an empty
        // text instead of reading past the table.
        setNetworkText("BusType", protocol >= 0 && protocol < 8 ? buses[protocol] : "");
        return true;
    }

    // The library definition of the first exported definition row named name, or null; *found tells
    // whether there was one.
    attr_def* firstDefinitionNamed(const char* name, bool& found)
    {
        // Goes through the rows, not the library's list, so the first match is the first in table
        // order and definitions generated during the run are not found. The comparison uses the
        // library name, which may be the cut form of the row's. found separates a miss from a hit.
        found = false;
        for (VSigbaseTableRowAttrDef& row : e.Table<VSigbaseTableRowAttrDef>().Rows()) {
            attr_def* def = nullptr;
            if (!dbIdMapAttrDef.find(row.mDbId, def))
                continue;
            if (std::strcmp(def->name, name) == 0) {
                found = true;
                return def;
            }
        }
        return nullptr;
    }

    // A definition called DBName that belongs to another object or is no text blocks the
    // attribute: null is returned with created false, and WriteDBNameAttr gives up.
    attr_def* GetOrCreateDBNameDef(bool& created)
    {
        created = false;
        bool found = false;
        if (attr_def* def = firstDefinitionNamed("DBName", found); found)
            return def->obj == kObjDatabase && def->dtyp == kDtypString ? def : nullptr;
        created = true;
        return makeStringDefinition("DBName", kObjDatabase, "pDbNameAttrDef != 0");
    }

    bool HasNetworkDBNameDef()
    {
        bool found = false;
        attr_def* def = firstDefinitionNamed("DBName", found);
        // found is tested first because def is null when there is no such definition.
        return found && def->obj == kObjDatabase && def->dtyp == kDtypString;
    }

    // Settles the value between the network's name and an existing value row. A new definition has
    // no rows, so it takes the name. With a row present, the setting decides:
    // IsCreateDBNameAttribute lets the row's text win, otherwise the name does and is written back
    // into the row.
    bool WriteDBNameAttr(const char* networkName)
    {
        char value[kSigDbNameSize];
        copyName(value, networkName);
        bool created = false;
        attr_def* def = GetOrCreateDBNameDef(created);
        if (!def)
            return false;
        check(std::strncmp(def->name, "DBName", 32) == 0, "0 == strncmp(dbNameAttrDef->name, \"DBName\", 32)",
            __LINE__);
        check(def->dtyp == kDtypString, "kDtypString == dbNameAttrDef->dtyp", __LINE__);
        check(def->obj == kObjDatabase, "kObjDatabase == dbNameAttrDef->obj", __LINE__);
        if (created) {
            setNetworkText("DBName", value);
            return true;
        }
        // Stops at the first value row of this definition; later ones are not looked at.
        for (VSigbaseTableRowAttrValue& row : e.Table<VSigbaseTableRowAttrValue>().Rows()) {
            attr_def* rowDef = nullptr;
            if (!dbIdMapAttrDef.find(row.mAttributeDefinition, rowDef) || rowDef != def)
                continue;
            if (IsCreateDBNameAttribute()) {
                char fromTable[kSigDbNameSize];
                copyName(fromTable, row.mStringValue);
                setNetworkText("DBName", fromTable);
            } else {
                // The row itself has to change, because writeAttributeValues writes this row to
                // the library again later and would otherwise bring the old text back.
                std::memcpy(row.mStringValue, value, std::strlen(value) + 1);
                // Marks the text column as filled, so that a row whose value was null no longer
                // reads as null in the later step.
                row.SetColStatus(4, DBSTATUS_S_OK);
                setNetworkText("DBName", value);
            }
            return true;
        }
        setNetworkText("DBName", value);
        return true;
    }

    bool WriteBaudRateAttr()
    {
        if (lookUp("Baud Rate"))
            return true;
        const VSigbaseTableRowNetwork& network = GetNetworkRow();
        // Protocol 5 is the FlexRay entry of the bus table in WriteBusTypeAttr; other networks get
        // no such definition.
        if (network.mProtocol != 5)
            return false;
        makeNumberDefinition("Baud Rate", kObjDatabase, kDtypInt, 0, 10000000, 5000000, "attrDef");
        report |= kReportBaudRate;
        // The definition is made and reported by now. A baud rate of 0 gives it no value, so the
        // network reads as the default of 5000000.
        if (network.mBaudrate == 0)
            return false;
        setNetworkNumber("Baud Rate", static_cast<double>(network.mBaudrate));
        return true;
    }

    // Made with the network value 1 when a message has the format.
    bool writeFormatAttr(const char* name, std::int32_t format, std::uint32_t bit, bool byDatabase)
    {
        // An existing definition ends the step with success: neither value nor report bit is set,
        // and the rows provide the value. byDatabase selects which of the two lookups is used.
        if (byDatabase ? mgr.GetAttrDefinition(name, dbName) : lookUp(name))
            return true;
        // One message with the format is enough; the definition, value and report bit are written
        // for the first one found and the search ends. A network without such a message gets
        // nothing.
        for (const VSigbaseTableRowMessage& message : e.Table<VSigbaseTableRowMessage>().Rows()) {
            if (message.mMessageFormat != format)
                continue;
            // Format 4 makes an enumeration, whose allowed texts are one string separated by line
            // breaks. The others make a whole number from 0 to 1, with default 1 for format 8 and
            // default 0 for format 3.
            if (format == 4) {
                attr_def* def = makeDefinition(name, kObjDatabase, kDtypEnum, "attrDef");
                def->enum_values = heapText("LDF\nDBC");
                def->default_value.text = heapText("DBC");
                check(def->default_value.text != nullptr, "attrVal.sval", __LINE__);
            } else {
                makeNumberDefinition(name, kObjDatabase, kDtypInt, 0, 1, format == 8 ? 1 : 0,
                    format == 8 ? "pQbParamIdAttrDef != 0" : "pJ1939PGNAttrDef");
            }
            setNetworkNumber(name, 1);
            report |= bit;
            return true;
        }
        return false;
    }
    bool WriteQbParameterIdsAttr()
    {
        return writeFormatAttr("UseQbParameterIDs", 8, kReportQbParameterIds, true);
    }
    bool WriteJ1939PGNAttr() { return writeFormatAttr("J1939PGN", 3, kReportJ1939Pgn, false); }
    bool WriteLinProtocolTypeAttr()
    {
        return writeFormatAttr("LinProtocolType", 4, kReportLinProtocolType, true);
    }

    bool WriteLinSpeedDefinitionAttr()
    {
        if (lookUp("LinSpeedDefinition"))
            return true;
        const VSigbaseTableRowNetwork& network = GetNetworkRow();
        if (network.mProtocol != 3)
            return false;
        // Speed in kbit/s with limits 0.2 to 20 and default 9.6. As with the baud rate above, a
        // network whose baud rate is 0 keeps the definition but gets no value.
        makeNumberDefinition("LinSpeedDefinition", kObjDatabase, kDtypFloat, 0.2, 20.0, 9.6, "attrDef");
        report |= kReportLinSpeedDefinition;
        if (network.mBaudrate == 0)
            return false;
        const float speed = static_cast<float>(network.mBaudrate) / 1000.0f;
        char text[20];
        // Rounds to three decimals by way of text: 19200 becomes 19.2f, is printed as "19.200" and
        // read back. The trip also passes through float, so the stored double is the one nearest
        // float gives, about 19.2000008, and not the double 19.2.
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(speed));
        setNetworkNumber(
            "LinSpeedDefinition", static_cast<double>(static_cast<float>(std::strtod(text, nullptr))));
        return true;
    }

    bool CreateLinInitValueDef()
    {
        // If the tables bring their own definition, the created flag stays false and
        // WriteLinInitValues leaves the signals alone, so the values of the tables are not
        // replaced by initial values.
        if (lookUp("LinInitValue"))
            return true;
        if (GetNetworkRow().mProtocol != 3)
            return false;
        makeNumberDefinition("LinInitValue", kObjSignal, kDtypInt, 0, 65535, 0, "attrDef");
        // Tells WriteLinInitValues at the end of the run that the definition was generated. The
        // values cannot be written at this point, since no signal has been placed yet.
        e.mLinInitValueDefCreated = true;
        report |= kReportLinInitValue;
        return true;
    }

    std::size_t WriteLinInitValues()
    {
        if (!e.mLinInitValueDefCreated)
            return 0;
        // The flag is set for protocol 3 alone and reset at the start of the run, so a different
        // protocol here means that the network row changed in between.
        check(GetNetworkRow().mProtocol == 3, "VSigbaseTableRowNetwork::kLIN == network.mProtocol", __LINE__);
        const attr_def* def = lookUp("LinInitValue");
        check(def != nullptr, "attrDef != 0", __LINE__);
        std::size_t visited = 0;
        for (const VSigbaseTableRowSignal& row : e.Table<VSigbaseTableRowSignal>().Rows()) {
            // Counts the rows visited, including those skipped just below, not the values written.
            ++visited;
            // A null Initialvalue holds no value.
            if (isNull(row, 6) || row.mInitialvalue == def->default_value.number)
                continue;
            sig_db_attr_value_t value;
            value.number = row.mInitialvalue;
            // One row may have a record in several messages, and each gets the value. A signal
            // equal to the default was skipped above, as it reads that value anyway.
            for (sigblk* signal : dbIdMapSignalList.find(row.mDbId))
                SetRecordAttrValue(mgr, dbName, *signal, "LinInitValue", value);
        }
        return visited;
    }

    // ---- steps 5 to 8: environment variables, value tables, nodes, messages ----

    // Two rows whose different names give one identifier would make one name of two objects.
    void testIdentifier(std::map<std::string, std::string>& seen, const char* identifier, const char* name)
    {
        // identifier is the library name made from the row's name. The same name met twice passes;
        // two different names that end in one identifier do not, since references by name could no
        // longer tell the objects apart.
        auto [it, added] = seen.emplace(identifier, name);
        if (added || it->second == name)
            return;
        // The record with both names has to be added first, because the test below throws.
        AddProviderErrorRecord(__FILE__, __LINE__, "MakeIdentifier(...)", platform::com::IID_NULL, E_FAIL, 21,
            { ErrorParameter(name), ErrorParameter(it->second) });
        test(false, "nLResult = identifiers.insert(MakeIdentifier(name), name)", __LINE__);
    }

    // Fills an object's list from the value tables linked to it, looked up by type and DB_ID.
    // Several linked tables are joined in the order of their links, each in the order of its rows.
    // An object without links keeps its list unchanged.
    HRESULT SetValueDescriptions(std::int32_t objectType, std::int32_t objectDbId, val*& list)
    {
        // Starts behind any entries already there, so existing descriptions are kept and the new
        // ones follow them.
        val** tail = &list;
        while (*tail)
            tail = &(*tail)->next;
        for (VSigbaseTableRowObjectValueTable* link :
            rowsOf(objectTables, ObjectKey { objectType, objectDbId })) {
            for (VSigbaseTableRowValueDescription* row : rowsOf(descriptions, link->mValuetable)) {
                val* entry = sig_db_create_value();
                check(entry != nullptr, "lSigbaseLibVal", __LINE__);
                GetValue(*row, mgr, *entry);
                *tail = entry;
                // tail moves to the new entry's next field, so the following entry is attached
                // without walking the list again.
                tail = &entry->next;
            }
        }
        return S_OK;
    }

    void makeEnvironmentVariables()
    {
        std::map<std::string, std::string> identifiers;
        for (VSigbaseTableRowEnvVar& row : e.Table<VSigbaseTableRowEnvVar>().Rows()) {
            env_var_blk* envVar = mgr.CreateEnvvar(dbName, kAppend);
            check(envVar != nullptr, "lSigbaseLibEnvVar", __LINE__);
            GetValue(row, mgr, *envVar);
            // The map of identifiers is local to the step: environment variables are compared with
            // each other, not with nodes.
            testIdentifier(identifiers, envVar->name, row.mName);
            test(dbIdMapEnvVar.insert(row.mDbId, envVar),
                "nLResult = dbIdMapEnvVar.insert(iterEnvVar->mDbId, lSigbaseLibEnvVar)", __LINE__);
            SetValueDescriptions(kTypeEnvVar, row.mDbId, envVar->value_list);
        }
    }

    void makeValueTables()
    {
        for (VSigbaseTableRowValueTable& row : e.Table<VSigbaseTableRowValueTable>().Rows()) {
            // Tables with these two prefixes do not become named tables in the library. Their
            // descriptions are not lost: SetValueDescriptions takes them from the rows and puts
            // them directly on the signal or variable linked to the table. The comparison is
            // case-sensitive.
            if (std::strncmp(row.mName, "VtSig_", 6) == 0 || std::strncmp(row.mName, "VtEv_", 5) == 0)
                continue;
            valtable* table = mgr.CreateValueTable(dbName, kAppend);
            check(table != nullptr, "lSigbaseLibValueTable", __LINE__);
            GetValue(row, *table);
            test(dbIdMapValueTable.insert(row.mDbId, table),
                "nLResult = dbIdMapValueTable.insert(valueTable.mDbId, lSigbaseLibValueTable)", __LINE__);
            // Begins at the head of the new table without a walk, unlike SetValueDescriptions,
            // which may meet a list with entries.
            val** tail = &table->values;
            for (VSigbaseTableRowValueDescription* description : rowsOf(descriptions, row.mDbId)) {
                val* entry = sig_db_create_value();
                check(entry != nullptr, "lSigbaseLibVal", __LINE__);
                GetValue(*description, mgr, *entry);
                *tail = entry;
                tail = &entry->next;
            }
        }
    }

    // Makes the library nodes from control units or from nodes, and fills both id maps either way,
    // so later steps need not know which. Say unit 1 has nodes 4 and 5. From units: node ids 4 and
    // 5 both lead to the one record of unit 1. From nodes: unit id 1 leads to the two records of 4
    // and 5.
    void makeNodes()
    {
        std::map<std::string, std::string> identifiers;
        if (IsStoreEcuNameWithNode()) {
            for (VSigbaseTableRowControlUnit& row : e.Table<VSigbaseTableRowControlUnit>().Rows()) {
                symblk* node = mgr.CreateNode(dbName, kAppend);
                check(node != nullptr, "lSigbaseLibNode", __LINE__);
                GetValue(row, mgr, *node);
                testIdentifier(identifiers, node->name, row.mName);
                dbIdMapECUList.insert(row.mDbId, node);
                // Here a node linked to two units leads to two library records, and a node without
                // a unit to none; later steps that look up such a node simply find an empty list.
                for (VSigbaseTableRowControlUnitNode* link : rowsOf(nodesOfEcu, row.mDbId))
                    dbIdMapNodeList.insert(link->mNode, node);
            }
            return;
        }
        for (VSigbaseTableRowNode& row : e.Table<VSigbaseTableRowNode>().Rows()) {
            symblk* node = mgr.CreateNode(dbName, kAppend);
            check(node != nullptr, "lSigbaseLibNode", __LINE__);
            GetValue(row, mgr, *node);
            testIdentifier(identifiers, node->name, row.mName);
            dbIdMapNodeList.insert(row.mDbId, node);
            for (VSigbaseTableRowControlUnitNode* link : rowsOf(ecusOfNode, row.mDbId))
                dbIdMapECUList.insert(link->mEcu, node);
        }
    }

    void makeMessages()
    {
        // Each message goes to the head of the list: made last to first, they keep the table's order.
        auto& messages = e.Table<VSigbaseTableRowMessage>().Rows();
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            VSigbaseTableRowMessage& row = *it;
            symblk* transmitter = nullptr;
            if (!isNull(row, 8)) {
                const auto& nodes = dbIdMapNodeList.find(row.mSender);
                // A sender may lead to several library nodes or to none. The message has room for
                // one, so the first is taken; without one, linkTransmitters may still fill the
                // station.
                transmitter = nodes.empty() ? nullptr : nodes.front();
            }
            msgblk* message = mgr.CreateMessage(dbName, 0);
            check(message != nullptr, "lSigbaseLibMsg", __LINE__);
            GetValue(row, mgr, transmitter, *message);
            // The format of its own, where the network would not give it: a message that reads as
            // J1939 in a J1939 network keeps what it had (a value of its own, or the default).
            const bool extended = (message->id & 0x80000000u) != 0;
            // Formats 9, 14 and 15 are written as an attribute value when they differ from what
            // the network's protocol kind implies. When they agree, or for other formats, nothing
            // is written.
            if ((row.mMessageFormat == 9 || row.mMessageFormat == 14 || row.mMessageFormat == 15)
                && row.mMessageFormat != MessageFormatOfNetwork(GetCurrentNetworkRow().mProtocolKind, extended)) {
                sig_db_attr_value_t value;
                // Format 9 is written as 3, while 14 and 15 are written as their own numbers.
                value.number = row.mMessageFormat == 9 ? 3.0 : static_cast<double>(row.mMessageFormat);
                SetRecordAttrValue(mgr, dbName, *message, "VFrameFormat", value);
            }
            test(dbIdMapMessage.insert(row.DbId(), message),
                "nLResult = dbIdMapMessage.insert(lMessage->DbId(), lSigbaseLibMsg)", __LINE__);
        }
    }

    // ---- steps 9 and 10: signals ----

    static std::int32_t memberStartBit(const VSigbaseTableRowMessageSignal& place,
        const VSigbaseTableRowSignal& group, const VSigbaseTableRowGroupObject& member,
        const VSigbaseTableRowSignal& signal)
    {
        // For byte order 1 the bit number within its byte is mirrored (xor 7), so that the
        // member's offset can be added as a plain distance, and mirrored back. Offset 7 with
        // member offset 4: 7 becomes 0, plus 4 is 4, mirrored is 3, four bits below bit 7. Adding
        // directly would give 11. Without byte order 1, 8 plus 4 is 12. A null member offset
        // counts as 0.
        std::int32_t bit = place.mOffset;
        if (group.mByteorder == 1)
            bit ^= 7;
        bit += isNull(member, 8) ? 0 : member.mOptObjectValue;
        if (signal.mByteorder == 1)
            bit ^= 7;
        return bit;
    }

    // Turns each place of a signal in a message into a library signal and records it in two maps:
    // by the pair of message and signal, and by signal alone. A place whose message or signal has
    // no row ends the rebuild.
    void placeSignals()
    {
        for (VSigbaseTableRowMessageSignal& place : e.Table<VSigbaseTableRowMessageSignal>().Rows()) {
            msgblk* message = nullptr;
            test(dbIdMapMessage.find(place.mMessage, message),
                "nLResult = dbIdMapMessage.find(lMsgSig->mMessageDbId, lSigbaseLibMsg)", __LINE__);
            VSigbaseTableRowSignal* row = signalRow(true, place.mSignal);
            test(row != nullptr,
                "nLResult = mTableSignal .GetFirstByDbId( true, lMsgSig->mSignalDbId, lSignal ) == "
                "((HRESULT)0L)",
                __LINE__);
            // A signal group has no signal record of its own. It becomes a named group in the
            // message, and its members are placed as ordinary signals that share the multiplexing
            // fields of the group's place.
            if (row->mValuetype == kSignalGroupValuetype) {
                siggroupblk* group = mgr.CreateSignalGroup(*message, kAppend);
                check(group != nullptr, "lSigbaseLibSigGroup", __LINE__);
                GetValue(*row, group->name);
                for (VSigbaseTableRowGroupObject* member : membersOf(row->mDbId)) {
                    for (VSigbaseTableRowSignal* memberRow : allSignalsOf(member->mObjectDbId)) {
                        sigblk* signal = mgr.CreateSignal(*message, kAppend);
                        check(signal != nullptr, "lSigbaseLibSubSig", __LINE__);
                        GetValue(*memberRow, mgr, memberStartBit(place, *row, *member, *memberRow),
                            place.mMultiplexorSignal, place.mMultiplexDependent, place.mMultiplexorValue,
                            *signal);
                        // The result is not tested here: several signal rows with one DB_ID arrive
                        // with the same key. The list map below takes a record for each of them.
                        dbIdMapMessageSignal.insert(VRelDbIdPair(place.mMessage, memberRow->mDbId), signal);
                        dbIdMapSignalList.insert(memberRow->mDbId, signal);
                        appendMember(*group, *signal);
                        SetValueDescriptions(kTypeSignal, memberRow->mDbId, signal->value_list);
                    }
                }
                continue;
            }
            sigblk* signal = mgr.CreateSignal(*message, kAppend);
            check(signal != nullptr, "lSigbaseLibSig", __LINE__);
            GetValue(*row, mgr, place.mOffset, place.mMultiplexorSignal, place.mMultiplexDependent,
                place.mMultiplexorValue, *signal);
            dbIdMapMessageSignal.insert(VRelDbIdPair(place.mMessage, place.mSignal), signal);
            dbIdMapSignalList.insert(place.mSignal, signal);
            SetValueDescriptions(kTypeSignal, place.mSignal, signal->value_list);
        }
    }

    // Every signal row of a DB_ID, in table order.
    std::vector<VSigbaseTableRowSignal*> allSignalsOf(std::int32_t dbId)
    {
        // Used where a group member stands for all rows with its DB_ID; signalRow would give the
        // first one alone. An unknown DB_ID gives an empty vector.
        std::vector<VSigbaseTableRowSignal*> rows;
        auto first = signalsById.find(dbId);
        if (first == signalsById.end())
            return rows;
        rows.push_back(first->second);
        if (auto later = laterSignalsById.find(dbId); later != laterSignalsById.end())
            rows.insert(rows.end(), later->second.begin(), later->second.end());
        return rows;
    }

    void placeUnmappedSignals()
    {
        msgblk* independent = nullptr;
        for (VSigbaseTableRowSignal& row : e.Table<VSigbaseTableRowSignal>().Rows()) {
            // Tested inside the loop, so with the setting off the method ends at the first row and
            // no message is made.
            if (!IsExportUnmappedSignals())
                return;
            // A group's row is never placed itself, so it must not be taken for an unmapped
            // signal. Because the insert below files the record under its DB_ID, a second row with
            // the same id is skipped as already placed.
            if (!dbIdMapSignalList.find(row.mDbId).empty() || row.mValuetype == kSignalGroupValuetype)
                continue;
            // Made at the first unmapped signal, so a database in which all signals are placed
            // gets no such message.
            if (!independent) {
                // A message read from the file comes back where it stood, with its own comment.
                const auto& read = e.mIndependentMessage;
                independent = mgr.CreateMessage(dbName, read ? read->position : kAppend);
                check(independent != nullptr, "lSigbaseLibMsgIndpSig", __LINE__);
                // Its name in the file's word: the one it was read with, else the file's placeholders'.
                const std::string name
                    = read ? read->name : IndependentSignalsName(mgr.GetPlaceholderWords(dbName).MessageWord());
                SigbaseWriteManager::SetName(*independent, name.c_str());
                // Three cases: a message that was not read gets the standard comment, one read
                // with a comment gets that back, and one read without a comment gets a null
                // pointer and no standard text.
                SigbaseWriteManager::SetComment(*independent,
                    !read ? kIndependentSignalsComment : read->comment ? read->comment->c_str() : nullptr);
                independent->id = kIndependentSignalsId;
                independent->dlc = 0;
                independent->station = nullptr;
            }
            sigblk* signal = mgr.CreateSignal(*independent, kAppend);
            check(signal != nullptr, "lSigbaseLibSig", __LINE__);
            // The zeros are the start bit and the three multiplexing fields: these signals have no
            // place, so they may overlap in a message whose length is 0.
            GetValue(row, mgr, 0, 0, 0, 0, *signal);
            // Filed by signal alone. The message has no table row and so no DB_ID, which is why
            // lookups by message and signal do not find these records, while attribute values
            // still reach them.
            dbIdMapSignalList.insert(row.mDbId, signal);
            SetValueDescriptions(kTypeSignal, row.mDbId, signal->value_list);
        }
    }

    // ---- steps 11 and 12: receivers and the groups of the group table ----

    void linkReceivers()
    {
        // Counts the rows met for each node, message and signal.
        std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, int> receiverRows;
        // The rows of one signal follow each other: its lookups are kept from row to row.
        VRelDbIdPair lastPlace(0, 0);
        VSigbaseTableRowSignal* row = nullptr;
        sigblk* lastSignal = nullptr;
        for (const VSigbaseTableRowNodeRxSignal& rx : e.Table<VSigbaseTableRowNodeRxSignal>().Rows()) {
            const VRelDbIdPair place(rx.mMessage, rx.mSignal);
            // A new lookup is made when the place changes. lastSignal stays null for a signal
            // group or an unknown signal, so the rows of those look up the signal row each time.
            if (!lastSignal || place != lastPlace) {
                lastSignal = nullptr;
                lastPlace = place;
                row = signalRow(false, rx.mSignal);
            }
            if (!row)
                continue;
            const auto& nodes = dbIdMapNodeList.find(rx.mNode);
            // A node listed twice as a receiver of a signal has two rows: it is written twice again.
            const int rows = ++receiverRows[{ rx.mNode, rx.mMessage, rx.mSignal }];
            auto receiveBy = [&](sigblk& signal) {
                for (symblk* node : nodes) {
                    if (receiverCount(signal.receivers, node) < rows)
                        appendReceiver(signal, *node);
                }
            };
            if (row->mValuetype == kSignalGroupValuetype) {
                for (VSigbaseTableRowGroupObject* member : membersOf(row->mDbId)) {
                    // A member without a signal row was not placed and is passed over. One that
                    // has a row must have been placed in this message, otherwise the tables
                    // contradict each other and the rebuild ends.
                    if (allSignalsOf(member->mObjectDbId).empty())
                        continue;
                    sigblk* signal = nullptr;
                    test(dbIdMapMessageSignal.find(VRelDbIdPair(rx.mMessage, member->mObjectDbId), signal),
                        "nLResult = dbIdMapMessageSignal.find( VRelDbIdPair(lNodeRxSig->mMessageDbId, "
                        "subSignal.mDbId), lSigbaseLibSubSig)",
                        __LINE__);
                    receiveBy(*signal);
                }
                continue;
            }
            if (!lastSignal) {
                test(dbIdMapMessageSignal.find(place, lastSignal),
                    "nLResult = dbIdMapMessageSignal.find( VRelDbIdPair(lNodeRxSig->mMessageDbId, "
                    "lNodeRxSig->mSignalDbId), lSigbaseLibSig)",
                    __LINE__);
            }
            receiveBy(*lastSignal);
        }
    }

    // Works in two passes, first the groups and then their members, because a member row may stand
    // before the row that ties its group to a message.
    void makeSignalGroups()
    {
        IdMap<siggroupblk*> groupMap;
        for (VSigbaseTableRowGroupObject& row : e.Table<VSigbaseTableRowGroupObject>().Rows()) {
            if (row.mParentType != kTypeMessage || row.mObjectType != kTypeGroup)
                continue;
            VSigbaseTableRowGroup* group = firstByDbId(groupsById, true, row.mObjectDbId);
            // Takes groups of message signals with group type 0; the others are left out of
            // groupMap, so the second pass ignores their members too. An unknown group leaves its
            // error record but does not stop the rebuild.
            if (!group || group->mObjectType != kTypeMessageSignal || group->mGroupType != 0)
                continue;
            msgblk* message = nullptr;
            test(dbIdMapMessage.find(row.mParentDbId, message),
                "nLResult = dbIdMapMessage.find(rowGroupObject.mParentDbId, lSigbaseLibMsg)", __LINE__);
            siggroupblk* signalGroup = mgr.CreateSignalGroup(*message, kAppend);
            check(signalGroup != nullptr, "lSigbaseLibSigGroup", __LINE__);
            GetValue(*group, signalGroup->name);
            groupMap.insert(group->mDbId, signalGroup);
        }
        for (VSigbaseTableRowGroupObject& row : e.Table<VSigbaseTableRowGroupObject>().Rows()) {
            siggroupblk* signalGroup = nullptr;
            if (row.mParentType != kTypeGroup || row.mObjectType != kTypeMessageSignal
                || !groupMap.find(row.mParentDbId, signalGroup))
                continue;
            // The object is a signal at its place, named by message and signal. If it was not
            // placed, the rebuild ends.
            sigblk* signal = nullptr;
            test(dbIdMapMessageSignal.find(VRelDbIdPair(row.mObjectDbId, row.mObjectDbId2), signal),
                "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(rowGroupObject.mObjectDbId, "
                "rowGroupObject.mObjectDbId2), lSigbaseLibSig)",
                __LINE__);
            appendMember(*signalGroup, *signal);
        }
    }

    // ---- step 13: multiplexing ----

    static bool positive(const VSigbaseTableRowGroupObject& row, ULONG column, std::int32_t value)
    {
        // An optional reference counts as given only when its column is not null and its id is
        // above 0; linkMultiplexing uses this to tell groups with a switch from ordinary ones.
        return !isNull(row, column) && value > 0;
    }

    // The ranges of a Multiplexor_Values text ("0-0" when empty); a text that gives none fails the
    // rebuild.
    VMultiplexorRanges rangesOf(VSigbaseTableRowMultiplexExt& row)
    {
        // On return the list has at least one range, which the callers rely on when they take
        // front(): a text that cannot be read, or gives no range, leads to an error record with
        // that text and then to the exception.
        const std::string_view text = row.mMultiplexorValues[0] ? row.mMultiplexorValues : "0-0";
        VMultiplexorRanges ranges;
        if (!ParseMultiplexorValues(text, ranges) || ranges.empty()) {
            AddProviderErrorRecord(__FILE__, __LINE__, "ParseMultiplexorValues(...)", platform::com::IID_NULL,
                E_FAIL, 21, { ErrorParameter(row.mMultiplexorValues), ErrorParameter("Multiplexor_Values") });
            test(false, "!multiplexorRanges.empty()", __LINE__);
        }
        return ranges;
    }

    // Collects the switch of each multiplexed signal, first from groups and then from the message,
    // and sets these plain links together. Rows of the extended table then replace them with value
    // ranges, and at last those ranges are reduced again if the output has to do without extended
    // multiplexing.
    void linkMultiplexing()
    {
        // The first switch found for a signal is kept, so a link from a group goes before the
        // message's switch. The vector holds the links in the order they were found.
        std::unordered_map<sigblk*, sigblk*> muxedToMuxor;
        std::vector<std::pair<sigblk*, sigblk*>> muxedInOrder;
        auto link = [&](sigblk* multiplexed, sigblk* multiplexor) {
            if (muxedToMuxor.emplace(multiplexed, multiplexor).second)
                muxedInOrder.emplace_back(multiplexed, multiplexor);
        };

        // Group multiplexors.
        for (VSigbaseTableRowGroupObject& head : e.Table<VSigbaseTableRowGroupObject>().Rows()) {
            // The head row hangs a group on a message and names the group's switch with two
            // references, message and signal. Rows without both are ordinary signal groups, which
            // makeSignalGroups handles.
            if (head.mParentType != kTypeMessage || head.mObjectType != kTypeGroup
                || !positive(head, 6, head.mOptObjectRef1) || !positive(head, 7, head.mOptObjectRef2))
                continue;
            sigblk* multiplexor = nullptr;
            if (!dbIdMapMessageSignal.find(
                    VRelDbIdPair(head.mOptObjectRef1, head.mOptObjectRef2), multiplexor))
                continue;
            // Goes down two levels: from the head group to its sub-groups, and from each of those
            // to the signals at their places. The rows of both levels come from the index and not
            // from a scan of the table.
            for (VSigbaseTableRowGroupObject* sub :
                rowsOf(groupObjects, GroupKey { kTypeGroup, kTypeGroup, head.mObjectDbId })) {
                for (VSigbaseTableRowGroupObject* member :
                    rowsOf(groupObjects, GroupKey { kTypeGroup, kTypeMessageSignal, sub->mObjectDbId })) {
                    VSigbaseTableRowSignal* row = signalRow(false, member->mObjectDbId2);
                    if (!row)
                        continue;
                    if (row->mValuetype == kSignalGroupValuetype) {
                        // A multiplexed signal group has no record of its own, so each of its
                        // members is linked to the switch.
                        for (VSigbaseTableRowGroupObject* sub2 : membersOf(row->mDbId)) {
                            sigblk* multiplexed = nullptr;
                            test(dbIdMapMessageSignal.find(
                                     VRelDbIdPair(member->mObjectDbId, sub2->mObjectDbId), multiplexed),
                                "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(messageDbId, "
                                "subsignalDbId), "
                                "pSigbaseLibMultiplexedSig)",
                                __LINE__);
                            link(multiplexed, multiplexor);
                        }
                        continue;
                    }
                    sigblk* multiplexed = nullptr;
                    test(dbIdMapMessageSignal.find(
                             VRelDbIdPair(member->mObjectDbId, member->mObjectDbId2), multiplexed),
                        "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(rowGrObj.mObjectDbId, "
                        "rowGrObj.mObjectDbId2), pSigbaseLibMultiplexedSig)",
                        __LINE__);
                    link(multiplexed, multiplexor);
                }
            }
        }

        // Multiplexed signals without a group take their message's switch.
        std::unordered_map<const msgblk*, sigblk*> switches;
        for (const VSigbaseTableRowMessageSignal& place : e.Table<VSigbaseTableRowMessageSignal>().Rows()) {
            if (place.mMultiplexDependent == 0)
                continue;
            msgblk* message = nullptr;
            test(dbIdMapMessage.find(place.mMessage, message),
                "nLResult = dbIdMapMessage.find(msgDbId, pMsg)", __LINE__);
            VSigbaseTableRowSignal* row = signalRow(false, place.mSignal);
            // Signal groups are passed over: this fallback links signals that have a record of
            // their own in the message.
            if (!row || row->mValuetype == kSignalGroupValuetype)
                continue;
            sigblk* multiplexed = nullptr;
            test(dbIdMapMessageSignal.find(VRelDbIdPair(place.mMessage, place.mSignal), multiplexed),
                "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(msgDbId, sigDbId), pMultiplexedSig)",
                __LINE__);
            // Linked through a group already; the message's switch must not replace that.
            if (muxedToMuxor.count(multiplexed))
                continue;
            if (sigblk* multiplexor = GetMessageMultiplexor(switches, *message)) {
                check(muxedToMuxor.find(multiplexed) == muxedToMuxor.end(),
                    "mapMuxed2MuxorSignal.find(pMultiplexedSig) == mapMuxed2MuxorSignal.end()", __LINE__);
                link(multiplexed, multiplexor);
            }
        }
        for (auto& [multiplexed, multiplexor] : muxedInOrder)
            multiplexed->multiplexor = multiplexor;

        auto& extRows = e.Table<VSigbaseTableRowMultiplexExt>().Rows();
        // Rows of a table no consumer opened cannot follow deleted messages and signals.
        if (!e.MultiplexExtRequested()) {
            // Removes the rows from the table itself, not just from this run. A row goes when its
            // message, its signal or its switch no longer has a record. Without this, findRecords
            // would end the rebuild over rows the consumer never saw; if the consumer has opened
            // the table, it does so.
            extRows.remove_if([&](const VSigbaseTableRowMultiplexExt& row) {
                msgblk* message = nullptr;
                sigblk* signal = nullptr;
                return !dbIdMapMessage.find(row.mMessage, message)
                    || !dbIdMapMessageSignal.find(VRelDbIdPair(row.mMessage, row.mSignal), signal)
                    || !dbIdMapMessageSignal.find(VRelDbIdPair(row.mMessage, row.mMultiplexorSignal), signal);
            });
        }

        // firstSwitch holds the first switch named for each signal in a message, doubleRole the
        // DB_IDs of signals that are both switched and a switch. Plain multiplexing can express
        // neither a second switch nor such a double role, so the reduction below needs both.
        std::map<VRelDbIdPair, std::int32_t> firstSwitch;
        std::set<std::int32_t> doubleRole;
        auto findRecords = [&](const VSigbaseTableRowMultiplexExt& row, sigblk*& multiplexed,
                               sigblk*& multiplexor) {
            msgblk* message = nullptr;
            test(dbIdMapMessage.find(row.mMessage, message), "nLResult = dbIdMapMessage.find(msgDbId, pMsg)",
                __LINE__);
            test(dbIdMapMessageSignal.find(VRelDbIdPair(row.mMessage, row.mSignal), multiplexed),
                "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(msgDbId, signalDbId), pMultiplexedSig)",
                __LINE__);
            test(dbIdMapMessageSignal.find(VRelDbIdPair(row.mMessage, row.mMultiplexorSignal), multiplexor),
                "nLResult = dbIdMapMessageSignal.find(VRelDbIdPair(msgDbId, multiplexorDbId), "
                "pMultiplexorSig)",
                __LINE__);
        };
        for (VSigbaseTableRowMultiplexExt& row : extRows) {
            const VMultiplexorRanges ranges = rangesOf(row);
            sigblk* multiplexed = nullptr;
            sigblk* multiplexor = nullptr;
            findRecords(row, multiplexed, multiplexor);
            firstSwitch.try_emplace(VRelDbIdPair(row.mMessage, row.mSignal), row.mMultiplexorSignal);
            // Drops the plain link set above before the ranges of the row are added.
            sig_db_remove_multiplexor(multiplexed);
            // Each range goes to the head of the list: added last to first, they keep the text's order.
            for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
                sig_db_add_multiplexor_value_range(multiplexed, multiplexor, it->first, it->second);
            // Both ends are tested after the ranges were added, since either may have got its
            // second role just now. With rows S2 under S1 and S3 under S2, S2 is only switched
            // after the first row; the second row makes it a switch as well.
            if (SigbaseManager::SignalIsMultiplexed(multiplexed)
                && SigbaseManager::SignalIsMultiplexor(multiplexed))
                doubleRole.insert(row.mSignal);
            if (SigbaseManager::SignalIsMultiplexed(multiplexor)
                && SigbaseManager::SignalIsMultiplexor(multiplexor))
                doubleRole.insert(row.mMultiplexorSignal);
        }

        if (!IsRemoveExtMultiplexingInfo() && !IsCompatibleDbcFormat())
            return;
        // A second pass, because doubleRole and firstSwitch are complete only when all rows have
        // been through the first one.
        for (VSigbaseTableRowMultiplexExt& row : extRows) {
            sigblk* multiplexed = nullptr;
            sigblk* multiplexor = nullptr;
            findRecords(row, multiplexed, multiplexor);
            // A switch that is itself multiplexed, or is not the first one named for the signal,
            // has no plain form: the signal loses its multiplexor and the report says so.
            if (doubleRole.count(row.mMultiplexorSignal)
                || firstSwitch[VRelDbIdPair(row.mMessage, row.mSignal)] != row.mMultiplexorSignal) {
                sig_db_remove_multiplexor(multiplexed);
                report |= kReportMultiplexing;
                continue;
            }
            const VMultiplexorRanges ranges = rangesOf(row);
            sig_db_remove_multiplexor(multiplexed);
            // Keeps one value, the start of the first range. Ranges 3-5 and 9-9 become 3-3 and are
            // reported, as values were lost; a single 3-3 stays as it was and is not reported.
            sig_db_add_multiplexor_value_range(
                multiplexed, multiplexor, ranges.front().first, ranges.front().first);
            if (ranges.size() > 1 || ranges.front().first != ranges.front().second)
                report |= kReportMultiplexing;
        }
    }

    // ---- step 14: environment variable access ----

    void linkAccessNodes()
    {
        for (const VSigbaseTableRowControlUnitEnvVar& row :
            e.Table<VSigbaseTableRowControlUnitEnvVar>().Rows()) {
            env_var_blk* envVar = nullptr;
            // An unknown variable ends the rebuild, while a control unit without library nodes
            // just adds no access node.
            test(dbIdMapEnvVar.find(row.mEnvVar, envVar),
                "nLResult = dbIdMapEnvVar.find(lEcuEnvVar->mEnvVarDbId, lSigbaseLibEnvVar)", __LINE__);
            for (symblk* node : dbIdMapECUList.find(row.mEcu))
                appendAccessNode(*envVar, *node);
        }
    }

    // ---- step 15: attribute values ----

    [[noreturn]] void unexpectedKind(const attr_def& def)
    {
        char text[1024];
        // snprintf limits the text to the buffer, so long names are cut rather than written past
        // its end.
        std::snprintf(text, sizeof text,
            "Unexpected attribute found\n  attribute name : \"%s\" \n  attribute owner type: \"%s\". \nHint: "
            "Imported database and destination database contain two attribute definitions with the same name "
            "but different object type.",
            def.name, LibraryKindName(static_cast<std::uint32_t>(def.obj)).c_str());
        // The box is shown before the exception ends the rebuild. This case returns E_FAIL,
        // whereas a failed test() returns E_UNEXPECTED.
        platform::ui::messageBox(text, "Sigbase++ Data Provider", platform::ui::MB_OK);
        throw VSigbaseErrorEndExcept(kSource, __LINE__, "E_FAIL", E_FAIL);
    }

    // The signal records that a value of a signal row reaches: every record of the row, or for a
    // signal group each member record that has no value of the attribute yet.
    template <class F> void forSignalsOf(VSigbaseTableRowSignal& row, const attr_def& def, F&& f)
    {
        // A value of the group is a fallback for its members and does not replace one that is
        // already there. A plain signal's own row is written without that test. A row without
        // placed records reaches nothing.
        if (row.mValuetype == kSignalGroupValuetype) {
            for (VSigbaseTableRowGroupObject* member : membersOf(row.mDbId)) {
                for (sigblk* signal : dbIdMapSignalList.find(member->mObjectDbId)) {
                    if (!mgr.IsAttrValueDefined(*signal, def.name))
                        f(*signal);
                }
            }
            return;
        }
        for (sigblk* signal : dbIdMapSignalList.find(row.mDbId))
            f(*signal);
    }

    // Writes each value row to every definition made from its definition row, so copies under a
    // second name get the value too. Which record the object id names depends on the kind of
    // object in the definition.
    void writeAttributeValues()
    {
        for (VSigbaseTableRowAttrValue& row : e.Table<VSigbaseTableRowAttrValue>().Rows()) {
            for (attr_def* def : dbIdMapAttrDefs.find(row.mAttributeDefinition)) {
                const VSigbaseRowValue value(*def, row);
                switch (def->obj) {
                case kObjDatabase:
                    SetAttrValueFromRow(dbName, *def, value, mgr);
                    break;
                case kObjNode: {
                    // Object type 4 in the definition row means that the object id is a control
                    // unit's; otherwise it is a node's. Both end in the node kind in the library,
                    // so the row has to be asked.
                    const VSigbaseTableRowAttrDef* defRow
                        = firstByDbId(attrDefsById, false, row.mAttributeDefinition);
                    const auto& nodes = defRow && defRow->mObjecttype == 4
                        ? dbIdMapECUList.find(row.mObjectId)
                        : dbIdMapNodeList.find(row.mObjectId);
                    for (symblk* node : nodes)
                        SetAttrValueFromRow(*node, *def, value, mgr, dbName);
                    break;
                }
                case kObjMessage: {
                    msgblk* message = nullptr;
                    // A value for a message without a record ends the rebuild, as it does for an
                    // environment variable. Values for unknown nodes or signals are passed over.
                    test(dbIdMapMessage.find(row.mObjectId, message),
                        "nLResult = dbIdMapMessage.find(attrValue->mObjectDbId, lSigbaseLibMsg)", __LINE__);
                    SetAttrValueFromRow(*message, *def, value, mgr, dbName);
                    break;
                }
                case kObjSignal:
                    if (VSigbaseTableRowSignal* signalRowFound = signalRow(false, row.mObjectId)) {
                        forSignalsOf(*signalRowFound, *def,
                            [&](sigblk& signal) { SetAttrValueFromRow(signal, *def, value, mgr, dbName); });
                    }
                    break;
                case kObjEnvVar: {
                    env_var_blk* envVar = nullptr;
                    test(dbIdMapEnvVar.find(row.mObjectId, envVar),
                        "nLResult = dbIdMapEnvVar.find(attrValue->mObjectDbId, lSigbaseLibEv)", __LINE__);
                    SetAttrValueFromRow(*envVar, *def, value, mgr, dbName);
                    break;
                }
                // Kinds that relate two objects, such as node and received signal, belong in the
                // relation value table and are not accepted here.
                default:
                    unexpectedKind(*def);
                }
            }
        }
    }

    // ---- step 16: transmitters ----

    void linkTransmitters()
    {
        std::unordered_set<const msgblk*> met;
        for (const VSigbaseTableRowNodeTxMessage& row : e.Table<VSigbaseTableRowNodeTxMessage>().Rows()) {
            msgblk* message = nullptr;
            test(dbIdMapMessage.find(row.mMessage, message),
                "nLResult = dbIdMapMessage.find( lNodeTxMsg->mMessageDbId, lSigbaseLibMsg )", __LINE__);
            for (symblk* node : dbIdMapNodeList.find(row.mNode)) {
                // The compatible format gets no transmitter list. A message met a second time has
                // more senders than the format can hold, which sets the report bit; the station
                // below is still filled.
                if (IsCompatibleDbcFormat()) {
                    if (!met.insert(message).second)
                        report |= kReportSenders;
                } else if (!holdsNode(message->transmitters, node)) {
                    appendTransmitter(*message, *node);
                }
                // The sender column has precedence. Without it the first transmitter found becomes
                // the station.
                if (!message->station)
                    message->station = node;
            }
        }
    }

    // ---- step 17: relation values ----

    // The signal records of a relation value's signal (members of a signal group, found ones only).
    std::vector<sigblk*> relationSignals(std::int32_t messageDbId, VSigbaseTableRowSignal& row)
    {
        std::vector<sigblk*> signals;
        sigblk* signal = nullptr;
        if (row.mValuetype == kSignalGroupValuetype) {
            for (VSigbaseTableRowGroupObject* member : membersOf(row.mDbId)) {
                // Members not placed in this message are left out without an error, so the result
                // may be empty; callers just loop over it.
                if (dbIdMapMessageSignal.find(VRelDbIdPair(messageDbId, member->mObjectDbId), signal))
                    signals.push_back(signal);
            }
        } else if (dbIdMapMessageSignal.find(VRelDbIdPair(messageDbId, row.mDbId), signal)) {
            signals.push_back(signal);
        }
        return signals;
    }

    // The meaning of the three object ids changes with the kind: for a received signal they are
    // node, message and signal; for a message or its transmitter, node and message; for an
    // environment variable, control unit and variable; for a signal, message and signal.
    void writeRelationValues()
    {
        for (VSigbaseTableRowAttrRelValue& row : e.Table<VSigbaseTableRowAttrRelValue>().Rows()) {
            if (IsCompatibleDbcFormat()) {
                // In the compatible format, relation values whose definition has object type 7 or
                // 21 set a report bit. flattenTimeouts later carries over those of the two timeout
                // attributes, which have type 7.
                VSigbaseTableRowAttrDef* defRow = firstByDbId(attrDefsById, true, row.mAttributeDefinition);
                if (defRow && (defRow->mObjecttype == 7 || defRow->mObjecttype == 21))
                    report |= kReportRelationValues;
            }
            for (attr_def* def : dbIdMapAttrDefs.find(row.mAttributeDefinition)) {
                check(def != nullptr, "pAttrDef != 0", __LINE__);
                const VSigbaseRowValue value(*def, row);
                switch (def->obj) {
                case kObjNode:
                    for (symblk* node : dbIdMapNodeList.find(row.mOptObjectId1))
                        SetAttrValueFromRow(*node, *def, value, mgr, dbName);
                    break;
                case kObjMessage: {
                    msgblk* message = nullptr;
                    const auto& nodes = dbIdMapNodeList.find(row.mObjectId);
                    // The value belongs to a pair of node and message, but the definition is one
                    // for messages. It is written only if the node is the message's sender,
                    // compared by name with the first library node of the id.
                    if (dbIdMapMessage.find(row.mOptObjectId1, message) && !nodes.empty() && message->station
                        && message->station->name && nodes.front()->name
                        && std::strcmp(message->station->name, nodes.front()->name) == 0)
                        SetAttrValueFromRow(*message, *def, value, mgr, dbName);
                    break;
                }
                case kObjSignal: {
                    VSigbaseTableRowSignal* signalRowFound = signalRow(false, row.mOptObjectId1);
                    if (!signalRowFound)
                        break;
                    if (signalRowFound->mValuetype == kSignalGroupValuetype) {
                        for (VSigbaseTableRowGroupObject* member : membersOf(signalRowFound->mDbId)) {
                            sigblk* signal = nullptr;
                            // As with plain values, a member that already has the attribute keeps
                            // its value.
                            if (dbIdMapMessageSignal.find(
                                    VRelDbIdPair(row.mObjectId, member->mObjectDbId), signal)
                                && !mgr.IsAttrValueDefined(*signal, def->name))
                                SetAttrValueFromRow(*signal, *def, value, mgr, dbName);
                        }
                        break;
                    }
                    // Prefers the signal in the named message. If it is not placed there, the
                    // value goes to all records of the signal instead.
                    sigblk* signal = nullptr;
                    if (dbIdMapMessageSignal.find(VRelDbIdPair(row.mObjectId, row.mOptObjectId1), signal)) {
                        SetAttrValueFromRow(*signal, *def, value, mgr, dbName);
                        break;
                    }
                    for (sigblk* each : dbIdMapSignalList.find(row.mOptObjectId1))
                        SetAttrValueFromRow(*each, *def, value, mgr, dbName);
                    break;
                }
                case kRelNodeRxSig: {
                    VSigbaseTableRowSignal* signalRowFound = signalRow(false, row.mOptObjectId2);
                    if (!signalRowFound)
                        break;
                    const std::vector<sigblk*> signals = relationSignals(row.mOptObjectId1, *signalRowFound);
                    for (symblk* node : dbIdMapNodeList.find(row.mObjectId)) {
                        for (sigblk* signal : signals) {
                            for (rxblk* entry = signal->receivers; entry; entry = entry->next) {
                                check(entry->symbol != nullptr, "rxNode != 0", __LINE__);
                                if (entry->symbol == node) {
                                    PrependRelationAttr(mgr, dbName, def->name, value.get(), entry->attrs);
                                    // Only the first entry of the node gets the value, also when
                                    // the node is listed twice as a receiver. A node that is not a
                                    // receiver of the signal gets nothing.
                                    break;
                                }
                            }
                        }
                    }
                    break;
                }
                case kRelNodeTxMsg:
                    for (symblk* node : dbIdMapNodeList.find(row.mObjectId)) {
                        msgblk* message = nullptr;
                        check(dbIdMapMessage.find(row.mOptObjectId1, message),
                            "nLResult = dbIdMapMessage.find( msgId, msg )", __LINE__);
                        // In the compatible format linkTransmitters adds no entries to this list,
                        // so it gives these values nothing to attach to there.
                        for (rxblk* entry = message->transmitters; entry; entry = entry->next) {
                            if (entry->symbol == node) {
                                PrependRelationAttr(mgr, dbName, def->name, value.get(), entry->attrs);
                                break;
                            }
                        }
                    }
                    break;
                case kRelNodeEnvVar:
                    // The object id is a control unit's here, matching linkAccessNodes, which
                    // fills the list from the same map.
                    for (symblk* node : dbIdMapECUList.find(row.mObjectId)) {
                        env_var_blk* envVar = nullptr;
                        check(dbIdMapEnvVar.find(row.mOptObjectId1, envVar),
                            "nLResult = dbIdMapEnvVar.find( evDbId, ev )", __LINE__);
                        for (rxblk* entry = envVar->access_nodes; entry; entry = entry->next) {
                            if (entry->symbol == node) {
                                PrependRelationAttr(mgr, dbName, def->name, value.get(), entry->attrs);
                                break;
                            }
                        }
                    }
                    break;
                default:
                    break;
                }
            }
        }
    }

    // ---- step 18: GenSigTimeoutMsg and GenSigTimeoutTime as per-node signal attributes ----

    void flattenTimeouts()
    {
        // The compatible format replaces a value per node and signal with a signal attribute whose
        // name contains the node. The definitions are made first, for the receivers, and the
        // relation values are then written to the signals under those names.
        VSigbaseTableRowAttrDef* msgRow = nullptr;
        VSigbaseTableRowAttrDef* timeRow = nullptr;
        for (VSigbaseTableRowAttrDef& row : e.Table<VSigbaseTableRowAttrDef>().Rows()) {
            if (msgRow && timeRow)
                break;
            // Searches for the exact names with object type 7 and keeps the first row of each.
            // Either may be absent; its half of the work is then skipped.
            if (!msgRow && row.mObjecttype == 7 && std::strcmp(row.mName, "GenSigTimeoutMsg") == 0)
                msgRow = &row;
            else if (!timeRow && row.mObjecttype == 7 && std::strcmp(row.mName, "GenSigTimeoutTime") == 0)
                timeRow = &row;
        }
        if (!msgRow && !timeRow)
            return;
        // Length of the longer prefix with its underscore: 18 when GenSigTimeoutTime is present
        // (17 characters), 17 when only GenSigTimeoutMsg is (16). The closing check for ambiguous
        // names gets it together with the node names.
        const auto prefixLen = static_cast<std::int32_t>(
            1 + std::max(msgRow ? std::strlen(msgRow->mName) : 0, timeRow ? std::strlen(timeRow->mName) : 0));

        std::map<const symblk*, attr_def*> msgDefs;
        std::map<const symblk*, attr_def*> timeDefs;
        std::set<std::string> names;
        for (const VSigbaseTableRowNodeRxSignal& rx : e.Table<VSigbaseTableRowNodeRxSignal>().Rows()) {
            for (symblk* node : dbIdMapNodeList.find(rx.mNode)) {
                // A set, since a node usually has many receiver rows and should be checked once. A
                // missing name goes in as an empty text.
                names.insert(node->name ? node->name : "");
                if (msgRow) {
                    CreateNodeTimeoutDef(*node, msgDefs, "GenSigTimeoutMsg_", *msgRow, mgr, dbName, true);
                    report |= kReportTimeoutMsg;
                }
                if (timeRow) {
                    CreateNodeTimeoutDef(*node, timeDefs, "GenSigTimeoutTime_", *timeRow, mgr, dbName, true);
                    report |= kReportTimeoutTime;
                }
            }
        }
        for (VSigbaseTableRowAttrRelValue& row : e.Table<VSigbaseTableRowAttrRelValue>().Rows()) {
            // The row pointer is tested before its id is read, because one of the two definitions
            // may be absent.
            const bool isMsg = msgRow && row.mAttributeDefinition == msgRow->mDbId;
            const bool isTime = timeRow && row.mAttributeDefinition == timeRow->mDbId;
            if (!isMsg && !isTime)
                continue;
            VSigbaseTableRowSignal* signalRowFound = signalRow(false, row.mOptObjectId2);
            if (!signalRowFound)
                continue;
            std::vector<sigblk*> signals;
            if (signalRowFound->mValuetype == kSignalGroupValuetype) {
                signals = relationSignals(row.mOptObjectId1, *signalRowFound);
            } else {
                sigblk* signal = nullptr;
                // A plain signal must be placed in the named message, otherwise the rebuild ends.
                // Members of a signal group that are not placed are left out by relationSignals.
                test(dbIdMapMessageSignal.find(VRelDbIdPair(row.mOptObjectId1, row.mOptObjectId2), signal),
                    "nLResult = dbIdMapMessageSignal.find( VRelDbIdPair(idMsg, idSig), pSigbaseSig )",
                    __LINE__);
                signals.push_back(signal);
            }
            const auto& definitions = isMsg ? msgDefs : timeDefs;
            for (symblk* node : dbIdMapNodeList.find(row.mObjectId)) {
                auto it = definitions.find(node);
                // Definitions exist for nodes with a receiver row. A timeout value for some other
                // node therefore fails this check.
                check(it != definitions.end(), "iter != mapNodeAttrdef.end()", __LINE__);
                sig_db_attr_value_t value;
                value.number = row.mNumValue;
                for (sigblk* signal : signals)
                    SetRecordAttrValue(mgr, dbName, *signal, it->second->name, value);
            }
        }
        CheckAmbiguousAttrNames(names, prefixLen, dbName);
    }

    // ---- step 19: the ECU attribute ----

    attr_def* FindEcuAttrDef(bool& conflict)
    {
        conflict = false;
        // Rows whose names match this pattern are passed over before any further lookup.
        const ComparatorSimilarNameEq hidden("_Sgb_Sc_*");
        for (VSigbaseTableRowAttrDef& row : e.Table<VSigbaseTableRowAttrDef>().Rows()) {
            if (hidden(row.mName))
                continue;
            // A row that made no definition (not exported, or suppressed) cannot be it.
            attr_def* def = nullptr;
            if (!dbIdMapAttrDef.find(row.mDbId, def))
                continue;
            if (std::strcmp(def->name, "ECU") == 0) {
                // The first definition named ECU decides. If it is for nodes it is used, otherwise
                // the name is taken: conflict is set, and writeEcuAttribute must not make a second
                // definition under the same name.
                if (def->obj == kObjNode)
                    return def;
                conflict = true;
                return nullptr;
            }
        }
        return nullptr;
    }

    void writeEcuAttribute()
    {
        bool conflict = false;
        attr_def* def = FindEcuAttrDef(conflict);
        if (conflict)
            return;
        if (!def)
            def = makeStringDefinition("ECU", kObjNode, "pEcuAttrDef != 0");
        check(std::strncmp(def->name, "ECU", 32) == 0, "0 == strncmp(pEcuAttrDef->name, \"ECU\", 32)",
            __LINE__);
        check(def->obj == kObjNode, "kObjNode == pEcuAttrDef->obj", __LINE__);
        check(def->dtyp == kDtypString, "kDtypString == pEcuAttrDef->dtyp", __LINE__);

        // Names by control unit, taken from the first row of each DB_ID. The map lives until the
        // end of the method, so the text pointers passed on below remain valid during the loop.
        std::unordered_map<std::int32_t, std::string> mapIdName;
        for (const VSigbaseTableRowControlUnit& ecu : e.Table<VSigbaseTableRowControlUnit>().Rows())
            mapIdName.try_emplace(ecu.mDbId, ecu.mName);
        std::unordered_set<const symblk*> given;
        std::set<std::string> warnings;
        for (const VSigbaseTableRowControlUnitNode& row : e.Table<VSigbaseTableRowControlUnitNode>().Rows()) {
            auto name = mapIdName.find(row.mEcu);
            test(name != mapIdName.end(), "i != mapIdName.end()", __LINE__);
            for (symblk* node : dbIdMapNodeList.find(row.mNode)) {
                // The node got its unit earlier in this loop, so this row connects it with a
                // further one. The first unit stays in the attribute and the node goes on the list
                // of warnings.
                if (given.count(node)) {
                    warnings.insert(node->name ? node->name : "");
                    continue;
                }
                // The cast selects the const overload for reading. A text that came from the
                // attribute value rows is kept: an empty one is filled, a non-empty one puts the
                // node on the warning list even if it has a single unit.
                const char* current = mgr.GetAttrValue(static_cast<const symblk&>(*node), "ECU").text;
                if (!current || !*current) {
                    sig_db_attr_value_t value;
                    value.text = const_cast<char*>(name->second.c_str());
                    SetRecordAttrValue(mgr, dbName, *node, "ECU", value);
                    given.insert(node);
                } else {
                    warnings.insert(node->name ? node->name : "");
                }
            }
        }
        // The names come from a set, so a node with three units is shown once, and the list is
        // sorted by name.
        if (warnings.empty())
            return;
        std::string text
            = "The following nodes are connected with multiple ECUs, \nbut only one ECU can be stored "
              "in the node's ECU-attribute: \n";
        for (const std::string& name : warnings)
            text += "- " + name + "\n";
        platform::ui::messageBox(text, std::string("Warning for network: ") + dbName, platform::ui::MB_OK);
    }

    // ---- step 20: Gateway_ID ----

    attr_def* GetOrCreateGatewayIdDef()
    {
        bool found = false;
        // A definition for another object blocks the step and no values are written. One for
        // signals is used as it is, whatever its data type.
        if (attr_def* def = firstDefinitionNamed("Gateway_ID", found); found)
            return def->obj == kObjSignal ? def : nullptr;
        attr_def* def = makeDefinition("Gateway_ID", kObjSignal, kDtypInt, "pSigbaseLibAttrDef");
        def->default_value.number = 0;
        return def;
    }

    void writeGatewayIds()
    {
        if (!GetOrCreateGatewayIdDef())
            return;
        for (const VSigbaseTableRowGatewaySignal& row : e.Table<VSigbaseTableRowGatewaySignal>().Rows()) {
            sig_db_attr_value_t value;
            // Both ends of a route get the source signal's DB_ID, so equal numbers show which
            // signals belong together: a route from 12 to 40 writes 12 on every record of signal
            // 12 and of signal 40.
            value.number = static_cast<double>(row.mSrcSignal);
            for (sigblk* signal : dbIdMapSignalList.find(row.mSrcSignal))
                SetRecordAttrValue(mgr, dbName, *signal, "Gateway_ID", value);
            for (sigblk* signal : dbIdMapSignalList.find(row.mDestSignal))
                SetRecordAttrValue(mgr, dbName, *signal, "Gateway_ID", value);
        }
    }

    using GroupKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    using ObjectKey = std::pair<std::int32_t, std::int32_t>;

    VSigbasePpEmulation& e;
    // Not owned; it is the caller's text and is passed to nearly every manager call.
    const char* dbName;
    SigbaseWriteManager& mgr;
    std::string profile;
    bool vamrelExport = false;
    // Bits set by the steps and shown to the user at the end; run sets it to 0 before the first
    // step that can set one.
    std::uint32_t report = 0;

    // Row indexes, built once per run.
    std::unordered_map<std::int32_t, VSigbaseTableRowSignal*> signalsById;
    // Rows with a DB_ID that signalsById already holds, without the first one. Empty for tables
    // with unique ids.
    std::unordered_map<std::int32_t, std::vector<VSigbaseTableRowSignal*>> laterSignalsById;
    std::unordered_map<std::int32_t, VSigbaseTableRowAttrDef*> attrDefsById;
    std::unordered_map<std::int32_t, VSigbaseTableRowGroup*> groupsById;
    // Keyed by parent type, object type and parent DB_ID, in that order.
    RowIndex<VSigbaseTableRowGroupObject, GroupKey> groupObjects;
    RowIndex<VSigbaseTableRowValueDescription, std::int32_t> descriptions;
    RowIndex<VSigbaseTableRowObjectValueTable, ObjectKey> objectTables;
    RowIndex<VSigbaseTableRowControlUnitNode, std::int32_t> nodesOfEcu;
    RowIndex<VSigbaseTableRowControlUnitNode, std::int32_t> ecusOfNode;

    // The working maps of the rebuild.
    IdMap<attr_def*> dbIdMapAttrDef;
    // Holds the definitions of dbIdMapAttrDef and in addition the copies that export rules make
    // under a second name.
    IdListMap<attr_def*> dbIdMapAttrDefs;
    IdMap<env_var_blk*> dbIdMapEnvVar;
    IdMap<valtable*> dbIdMapValueTable;
    // Control unit ids to library nodes and, in the next map, node ids to library nodes. makeNodes
    // fills both, and in both an id may lead to several records.
    IdListMap<symblk*> dbIdMapECUList;
    IdListMap<symblk*> dbIdMapNodeList;
    IdMap<msgblk*> dbIdMapMessage;
    // Keyed by the DB_IDs of message and signal, in that order. Holds the signals placed from
    // rows, not those put into the message for unused signals.
    PlaceMap dbIdMapMessageSignal;
    // The records of a signal across its messages. An empty list is what marks a signal as
    // unmapped.
    IdListMap<sigblk*> dbIdMapSignalList;
};

// Answers from the rows alone, without a library or a rebuild, so it must follow the same rules as
// placeSignals and placeUnmappedSignals. A change to what counts as placed has to be made in both.
// The export setting is not consulted here.
std::vector<std::string> VSigbasePpEmulation::UnmappedSignalNames() const
{
    // Held as the rebuild places them: by a message's row, or as a member of a group one holds.
    std::unordered_set<std::int32_t> groups;
    std::unordered_set<std::int32_t> held;
    for (const VSigbaseTableRowSignal& row : Table<VSigbaseTableRowSignal>().Rows()) {
        if (row.mValuetype == kSignalGroupValuetype)
            groups.insert(row.mDbId);
    }
    for (const VSigbaseTableRowMessageSignal& place : Table<VSigbaseTableRowMessageSignal>().Rows())
        held.insert(place.mSignal);
    for (const VSigbaseTableRowGroupObject& member : Table<VSigbaseTableRowGroupObject>().Rows()) {
        // A group passes its place on to its members only if it is itself held by a message and
        // its row really is a signal group. Members of a group that no message holds remain
        // unmapped.
        if (member.mParentType == kTypeSignal && member.mObjectType == kTypeSignal
            && groups.count(member.mParentDbId) && held.count(member.mParentDbId))
            held.insert(member.mObjectDbId);
    }
    std::vector<std::string> names;
    for (const VSigbaseTableRowSignal& row : Table<VSigbaseTableRowSignal>().Rows()) {
        if (row.mValuetype != kSignalGroupValuetype && !held.count(row.mDbId))
            names.emplace_back(row.mName);
    }
    return names;
}

HRESULT VSigbasePpEmulation::SetTables(const char* dbName, SigbaseWriteManager& manager)
{
    // The inner catch handles the rebuild's own exceptions, which know their source, line and
    // error number: they are traced and the number becomes the result. Any other exception leaves
    // the lambda and is GuardedCall's concern.
    return GuardedCall([&]() -> HRESULT {
        try {
            return VSigbaseTableSaver(*this, dbName, manager).run();
        } catch (const VSigbaseErrorEndExcept& failure) {
            TraceCallError(failure.File().c_str(), failure.Line(), failure.what(), failure.GetErrNum());
            return failure.GetErrNum();
        }
    });
}

} // namespace provider
