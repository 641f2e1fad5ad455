// The table emulation of one session: the 22 tables of one opened database, the DB_ID counters, the
// row lookup by DB_ID, the load that turns the CAN library's records into rows and the rebuild that
// turns the rows back into records before a save.
#pragma once

#include "provider/error_records.h"
#include "provider/internal/flat_key_index.h"
#include "provider/internal/packed_rows.h"
#include "provider/internal/row_memory.h"
#include "provider/row_keys.h"
#include "provider/table_rows.h"

#include "platform/com/types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

class SigbaseWriteManager;
struct muxor_val_range;

namespace provider {

using platform::com::HRESULT;

/// The rows of one table, in load order; rows inserted later are appended. Rows added to a new table
/// are kept packed (texts cut after their terminator) until the first mutable access, which unpacks
/// them into a list. Rowsets share the rows they copied: any change of the table, and any mutable
/// access to its rows, first gives the table its own copy while a rowset still holds the rows (copy on
/// write), so a rowset's rows never change.
template <class Row> class VSigbaseEmulationTable
{
public:
    using List = std::list<Row, VSigbaseRowAllocator<Row>>;

    /// Packed rows, or the list and the pool of its nodes.
    class Store
    {
    public:
        explicit Store(bool packed)
            : mPacked(packed)
        {
            if (!packed)
                new (&mRows) List(VSigbaseRowAllocator<Row>(&mPool));
        }
        ~Store()
        {
            // Nodes of plain rows that all came from the pool go with its chunks, without a walk.
            if (!mPacked && (!std::is_trivially_destructible_v<Row> || mPool.HeapBlocks() != 0))
                rows().~List();
        }
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;

        bool IsPacked() const { return mPacked; }
        std::size_t size() const { return mPacked ? mPackedRows.size() : rows().size(); }
        /// The list; only for a store that is not packed.
        List& rows() { return *std::launder(reinterpret_cast<List*>(&mRows)); }
        const List& rows() const { return *std::launder(reinterpret_cast<const List*>(&mRows)); }
        /// The rows of a packed store.
        VSigbasePackedRows<Row>& packedRows() { return mPackedRows; }
        const VSigbasePackedRows<Row>& packedRows() const { return mPackedRows; }

    private:
        bool mPacked;
        VSigbasePackedRows<Row> mPackedRows;
        VSigbaseRowPoolHolder mPool;
        alignas(List) unsigned char mRows[sizeof(List)];
    };

    VSigbaseEmulationTable() = default;
    VSigbaseEmulationTable(const VSigbaseEmulationTable&) = delete;
    VSigbaseEmulationTable& operator=(const VSigbaseEmulationTable&) = delete;

    void Add(const Row& row)
    {
        if (mStore->IsPacked()) {
            VSigbasePackedRows<Row>& packed = OwnPacked();
            packed.push_back(row);
            if (mPackedKeys
                && !static_cast<PackedKeysOf*>(mPackedKeys.get())->emplace(
                    SessionRowKey(row), static_cast<std::uint32_t>(packed.size() - 1)))
                DropKeyIndex(true);
            return;
        }
        List& list = Own();
        list.push_back(row);
        if (mKeyIndex && !static_cast<KeyIndexOf*>(mKeyIndex.get())->emplace(SessionRowKey(row), std::prev(list.end())))
            DropKeyIndex(true); // a second row with that key: found by walking the list again
    }
    std::size_t Count() const { return mStore->size(); }
    /// The rows, to change: the table's own copy, unpacked. A reference taken here must not be written
    /// through after a rowset has shared the rows, nor after a keyed call below.
    List& Rows()
    {
        DropKeyIndex(false);
        return Own();
    }
    /// The rows, unpacked when they are packed (the rows themselves stay as they are).
    const List& Rows() const { return Unpacked(); }
    /// Removes every row.
    void Clear()
    {
        DropKeyIndex(false);
        mStore = std::make_shared<Store>(true);
    }

    /// Removes the first row whose key (SessionRowKey) equals row's; false (rows unchanged) when none
    /// does. The keyed calls share an index of the keys, built at the first of them and kept until
    /// the rows are taken for change through Rows().
    bool RemoveByKey(const Row& row)
    {
        List& list = Own();
        if (auto* index = KeyIndex(list)) {
            const auto key = SessionRowKey(row);
            const auto* found = index->find(key);
            if (!found)
                return false;
            list.erase(*found);
            index->erase(key);
            return true;
        }
        return RemoveRowByKey(list, row);
    }
    /// Overwrites the first row whose key equals oldRow's with newRow, statuses included; false (rows
    /// unchanged) when none does.
    bool ReplaceByKey(const Row& newRow, const Row& oldRow)
    {
        // Packed rows stay packed: only the replaced row is packed again.
        if (mStore->IsPacked())
            return ReplacePacked(newRow, oldRow);
        List& list = Own();
        auto* index = KeyIndex(list);
        if (!index)
            return ReplaceRowByKey(list, newRow, oldRow);
        const auto oldKey = SessionRowKey(oldRow);
        const auto* found = index->find(oldKey);
        if (!found)
            return false;
        const auto entry = *found;
        *entry = newRow;
        const auto newKey = SessionRowKey(newRow);
        if (newKey != oldKey) {
            index->erase(oldKey);
            if (!index->emplace(newKey, entry))
                DropKeyIndex(true);
        }
        return true;
    }

    /// The rows as they stand, for a rowset to read; they stay as they are while it holds them.
    std::shared_ptr<const Store> Share() const { return mStore; }

    /// The first row (from the front) whose DB_ID is dbId: S_OK. Without one, row is null and E_FAIL is
    /// returned; with raiseError an error record (lookup 23: the DB_ID and the table name) is added.
    HRESULT GetFirstByDbId(bool raiseError, std::int32_t dbId, Row*& row);

private:
    /// Mixes the hashes of a key's columns.
    struct KeyHash
    {
        template <class... T> std::size_t operator()(const std::tuple<T...>& key) const
        {
            std::size_t h = 0xCBF29CE484222325ull;
            std::apply([&h](const auto&... column) {
                ((h = (h ^ std::hash<std::decay_t<decltype(column)>>()(column)) * 0x100000001B3ull), ...);
            }, key);
            return h ^ (h >> 29);
        }
    };
    using KeyIndexOf = VSigbaseFlatKeyIndex<decltype(SessionRowKey(std::declval<const Row&>())),
        typename List::iterator, KeyHash>;
    /// The positions of packed rows by key.
    using PackedKeysOf
        = VSigbaseFlatKeyIndex<decltype(SessionRowKey(std::declval<const Row&>())), std::uint32_t, KeyHash>;

    void DropKeyIndex(bool keysRepeat) const
    {
        mKeyIndex.reset();
        mPackedKeys.reset();
        mKeysRepeat = keysRepeat;
    }
    /// The packed rows, copied first (packed) when a rowset shares them.
    VSigbasePackedRows<Row>& OwnPacked()
    {
        if (mStore.use_count() > 1) {
            auto own = std::make_shared<Store>(true);
            own->packedRows().assign(mStore->packedRows());
            mStore = std::move(own);
        }
        return mStore->packedRows();
    }
    /// The position of the first packed row with key, through an index built at the first call; -1
    /// when none has it.
    template <class Key> std::int64_t PackedPositionOf(const Key& key)
    {
        const VSigbasePackedRows<Row>& packed = mStore->packedRows();
        if (!mPackedKeys && !mKeysRepeat) {
            auto index = std::make_shared<PackedKeysOf>();
            index->reserve(packed.size());
            Row row;
            bool repeat = false;
            for (std::size_t i = 0; i < packed.size() && !repeat; ++i) {
                packed.unpack(i, row);
                repeat = !index->emplace(SessionRowKey(row), static_cast<std::uint32_t>(i));
            }
            if (repeat)
                DropKeyIndex(true); // a walk finds the first of equal keys
            else
                mPackedKeys = std::move(index);
        }
        if (mPackedKeys) {
            const std::uint32_t* found = static_cast<PackedKeysOf*>(mPackedKeys.get())->find(key);
            return found ? std::int64_t(*found) : -1;
        }
        Row row;
        for (std::size_t i = 0; i < packed.size(); ++i) {
            packed.unpack(i, row);
            if (SessionRowKey(row) == key)
                return std::int64_t(i);
        }
        return -1;
    }
    bool ReplacePacked(const Row& newRow, const Row& oldRow)
    {
        const auto oldKey = SessionRowKey(oldRow);
        const std::int64_t position = PackedPositionOf(oldKey);
        if (position < 0)
            return false;
        OwnPacked().replace(static_cast<std::size_t>(position), newRow);
        const auto newKey = SessionRowKey(newRow);
        if (mPackedKeys && newKey != oldKey) {
            auto* index = static_cast<PackedKeysOf*>(mPackedKeys.get());
            index->erase(oldKey);
            if (!index->emplace(newKey, static_cast<std::uint32_t>(position)))
                DropKeyIndex(true);
        }
        return true;
    }
    /// The index of the list's keys, built when missing; null when two rows share a key.
    KeyIndexOf* KeyIndex(List& list)
    {
        if (!mKeyIndex && !mKeysRepeat) {
            auto index = std::make_shared<KeyIndexOf>();
            index->reserve(list.size());
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!index->emplace(SessionRowKey(*it), it)) {
                    DropKeyIndex(true); // until the rows are taken for change again
                    return nullptr;
                }
            }
            mKeyIndex = std::move(index);
        }
        return static_cast<KeyIndexOf*>(mKeyIndex.get());
    }

    /// The rows as a list: a packed store is replaced by an unpacked copy; a store that a rowset holds
    /// stays with it.
    const List& Unpacked() const
    {
        if (mStore->IsPacked()) {
            auto list = std::make_shared<Store>(false);
            const VSigbasePackedRows<Row>& packed = mStore->packedRows();
            Row row;
            for (std::size_t i = 0; i < packed.size(); ++i) {
                packed.unpack(i, row);
                list->rows().push_back(row);
            }
            mStore = std::move(list);
            DropKeyIndex(false);
        }
        return mStore->rows();
    }
    /// The list, unpacked first, or copied first when a rowset shares it.
    List& Own()
    {
        if (mStore->IsPacked()) {
            Unpacked();
        } else if (mStore.use_count() > 1) {
            auto own = std::make_shared<Store>(false);
            for (const Row& row : mStore->rows())
                own->rows().push_back(row);
            mStore = std::move(own);
            DropKeyIndex(false);
        }
        return mStore->rows();
    }

    // Unpacking a const table replaces the store, not the rows.
    mutable std::shared_ptr<Store> mStore = std::make_shared<Store>(true);
    /// The keyed calls' index (a KeyIndexOf) into mStore's list; reset whenever the list may change
    /// otherwise or is replaced.
    mutable std::shared_ptr<void> mKeyIndex;
    /// The keyed calls' index (a PackedKeysOf) while the rows are packed.
    mutable std::shared_ptr<void> mPackedKeys;
    mutable bool mKeysRepeat = false;
};

/// A map that refuses a second value for a key; ordered unless another map type is given.
template <class Key, class Value, class Map = std::map<Key, Value>> class VDbIdMap
{
public:
    /// False, and the map unchanged, when the key is present already.
    bool insert(const Key& key, const Value& value) { return mMap.emplace(key, value).second; }
    /// True and the value copied out when the key is present; else false, value untouched.
    bool find(const Key& key, Value& value) const
    {
        auto it = mMap.find(key);
        if (it == mMap.end())
            return false;
        value = it->second;
        return true;
    }
    std::size_t size() const { return mMap.size(); }
    /// Room for count keys, where the map type can make it.
    void reserve(std::size_t count)
    {
        if constexpr (requires(Map & m) { m.reserve(count); })
            mMap.reserve(count);
    }

private:
    Map mMap;
};

/// A place of a signal in a message: (message DB_ID, signal DB_ID), ordered by message first.
using VRelDbIdPair = std::pair<std::int32_t, std::int32_t>;

class VSigbasePpEmulation
{
public:
    VSigbasePpEmulation();
    ~VSigbasePpEmulation();
    VSigbasePpEmulation(const VSigbasePpEmulation&) = delete;
    VSigbasePpEmulation& operator=(const VSigbasePpEmulation&) = delete;

    /// Loads the opened database dbName of manager into the tables (which must be empty): S_OK,
    /// DB_S_ERRORSOCCURRED when a row could not take a value of its record (a cut text, an unknown
    /// code), E_UNEXPECTED when an invariant breaks (records and log line left by the report).
    HRESULT GetTables(const char* dbName, SigbaseWriteManager& manager);

    /// Rebuilds the database dbName of manager (emptied by the caller) from the rows, reading the save
    /// settings and export rules from the profile first. S_OK; E_UNEXPECTED when the rows are not
    /// consistent (a relation names a row that is missing, DB_IDs repeat, two names become one
    /// identifier; traced, records made so far stay in the database); E_FAIL after the box about an
    /// attribute value of an unexpected kind. Rows stay as they are, except the DBName value row and
    /// stale Sgb_Multiplexing_Ext rows. May show the save's boxes.
    HRESULT SetTables(const char* dbName, SigbaseWriteManager& manager);

    /// Empties the 22 tables and restarts the DB_ID counters, so that GetTables can load again.
    void ClearTables();

    /// The names of the signal rows that no message holds (through a Sgb_Message_Signal row, or as a
    /// member of a signal group a message holds), in table order, group rows left out: the signals a
    /// save puts into the message of signals without a message.
    std::vector<std::string> UnmappedSignalNames() const;
    /// Whether the last load found the message of signals without a message.
    bool LoadedIndependentMessage() const { return mIndependentMessage.has_value(); }

    /// The table of a row type. The load keeps the signals' places and receivers in a compact list
    /// that becomes their two tables when either is first asked for.
    template <class Row> VSigbaseEmulationTable<Row>& Table()
    {
        if constexpr (kHeldLink<Row>) {
            if (mHeldLinks)
                FillHeldLinks();
        }
        return std::get<VSigbaseEmulationTable<Row>>(mTables);
    }
    template <class Row> const VSigbaseEmulationTable<Row>& Table() const
    {
        return const_cast<VSigbasePpEmulation*>(this)->Table<Row>();
    }
    /// Whether the places and receivers of the last load are still held back from their tables.
    bool LinksHeld() const { return mHeldLinks != nullptr; }
    /// The rowsets' access to a table; handing out Sgb_Multiplexing_Ext marks it as requested.
    template <class Row> void GetTableRef(VSigbaseEmulationTable<Row>*& table)
    {
        table = &Table<Row>();
        if constexpr (std::is_same_v<Row, VSigbaseTableRowMultiplexExt>)
            mMultiplexExtRequested = true;
    }

    /// The next DB_ID of a kind, checked to be at least 1.
    std::int32_t NextDbIdEnvVar();
    std::int32_t NextDbIdGroup();
    std::int32_t NextDbIdMessage();
    std::int32_t NextDbIdValueTable();

    /// The database's user-data text taken at load, or null.
    const char* UserData() const { return mUserData ? mUserData->c_str() : nullptr; }
    bool MultiplexExtRequested() const { return mMultiplexExtRequested; }
    bool LinInitValueDefCreated() const { return mLinInitValueDefCreated; }
    void SetLinInitValueDefCreated(bool created) { mLinInitValueDefCreated = created; }

    /// The process-wide network DB_ID counter: -4096 at load of the module, one more per load.
    static std::int32_t NextNetworkDbId();

    /// Rows of attribute definitions as the file writes them, for a consumer that copies definitions
    /// between files (kDefinitionsAsWritten): a name the file gives longer than a definition holds
    /// comes whole, a definition the file gives no default has a null Default_Number and
    /// Default_String, and the save takes such rows back so (the file gets the whole name and no
    /// default line). Off: the rows hold the records' names and defaults.
    void SetDefinitionsAsWritten(bool on) { mDefinitionsAsWritten = on; }
    bool DefinitionsAsWritten() const { return mDefinitionsAsWritten; }

private:
    friend class VSigbaseTableLoader;
    friend class VSigbaseTableSaver;
    class HeldLinks;

    template <class Row>
    static constexpr bool kHeldLink = std::is_same_v<Row, VSigbaseTableRowMessageSignal>
        || std::is_same_v<Row, VSigbaseTableRowNodeRxSignal>;
    /// Adds the held places and receivers to their tables, in load order; they stay held (and both
    /// tables empty) when that fails.
    void FillHeldLinks();

    std::optional<std::string> mUserData;
    bool mDefinitionsAsWritten = false;
    /// The message of unmapped signals as the load found it: its name, its comment (none for no
    /// comment) and its place among the messages; a save puts it back so.
    struct IndependentMessage
    {
        std::string name;
        std::optional<std::string> comment;
        unsigned position; ///< zero in a value-initialised one
    };
    std::optional<IndependentMessage> mIndependentMessage;
    std::tuple<VSigbaseEmulationTable<VSigbaseTableRowNetwork>,
        VSigbaseEmulationTable<VSigbaseTableRowControlUnit>, VSigbaseEmulationTable<VSigbaseTableRowEnvVar>,
        VSigbaseEmulationTable<VSigbaseTableRowNode>, VSigbaseEmulationTable<VSigbaseTableRowMessage>,
        VSigbaseEmulationTable<VSigbaseTableRowSignal>, VSigbaseEmulationTable<VSigbaseTableRowNetworkNode>,
        VSigbaseEmulationTable<VSigbaseTableRowControlUnitNode>,
        VSigbaseEmulationTable<VSigbaseTableRowControlUnitEnvVar>,
        VSigbaseEmulationTable<VSigbaseTableRowMessageSignal>,
        VSigbaseEmulationTable<VSigbaseTableRowNodeRxSignal>, VSigbaseEmulationTable<VSigbaseTableRowAttrDef>,
        VSigbaseEmulationTable<VSigbaseTableRowAttrValue>, VSigbaseEmulationTable<VSigbaseTableRowGroup>,
        VSigbaseEmulationTable<VSigbaseTableRowGroupObject>,
        VSigbaseEmulationTable<VSigbaseTableRowObjectValueTable>,
        VSigbaseEmulationTable<VSigbaseTableRowValueTable>,
        VSigbaseEmulationTable<VSigbaseTableRowValueDescription>,
        VSigbaseEmulationTable<VSigbaseTableRowNodeTxMessage>,
        VSigbaseEmulationTable<VSigbaseTableRowAttrRelValue>,
        VSigbaseEmulationTable<VSigbaseTableRowGatewaySignal>,
        VSigbaseEmulationTable<VSigbaseTableRowMultiplexExt>>
        mTables;
    std::int32_t mNextDbIdEnvVar = 1;
    std::int32_t mNextDbIdControlUnit = 1;
    std::int32_t mNextDbIdNode = 1;
    std::int32_t mNextDbIdMessage = 1;
    std::int32_t mNextDbIdSignal = 1;
    std::int32_t mNextDbIdAttrDef = 1;
    std::int32_t mNextDbIdGroup = 1;
    std::int32_t mNextDbIdValueTable = 1;
    bool mLinInitValueDefCreated = false;
    bool mMultiplexExtRequested = false;
    std::unique_ptr<HeldLinks> mHeldLinks;
};

/// The Multiplexor_Values text of a range list: "lower-upper" per range, joined by ";".
std::string FormatMultiplexorValues(const muxor_val_range* first);

template <class Row>
HRESULT VSigbaseEmulationTable<Row>::GetFirstByDbId(bool raiseError, std::int32_t dbId, Row*& row)
{
    for (Row& candidate : Own()) {
        if (candidate.DbId() == dbId) {
            row = &candidate;
            return platform::com::S_OK;
        }
    }
    row = nullptr;
    if (raiseError) {
        AddProviderErrorRecord(__FILE__, __LINE__, "VSigbasePpEmulation<...>::GetFirstByDbId(...)",
            platform::com::IID_NULL, platform::com::E_FAIL, 23,
            { ErrorParameter(dbId),
                ErrorParameter(platform::com::Utf8FromUtf16(SigbaseTable(Row::kTable).name)) });
    }
    return platform::com::E_FAIL;
}

} // namespace provider
