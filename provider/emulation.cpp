/*
 * Turns a database held by the write manager into the provider's in-memory tables. One loader run
 * walks the library's records in a fixed order, gives each new row a DB_ID from the emulation's
 * counters and remembers by record address which id went to which record, so that later rows can
 * refer to earlier ones. The places of signals and their receivers do not become rows at once:
 * they go into a compact number stream that FillHeldLinks expands later. A failed check throws out
 * of the loader, and GetTables turns that into a result code. ClearTables drops the rows and the
 * stream and restarts the counters for the next load.
 */
#include "provider/emulation.h"

#include "provider/diagnostics.h"
#include "provider/row_fill.h"

#include "zorov/core/placeholder_names.h"
#include "zorov/db/write_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace provider {

using namespace platform::oledb;
using platform::com::S_OK;

namespace {

constexpr char kSource[] = "SigbasePpEmulation";
// Shared by all emulations and left alone by ClearTables, so successive loads get different
// network DB_IDs: -4096, then -4095 and so on.
std::int32_t networkCounter = -4096;

void check(bool condition, const char* expression, int line)
{
    // Every failed check made through this helper names the same source; the line number tells
    // them apart.
    SigbaseCheck(condition, expression, kSource, line);
}

// In whatever word the file spells it.
bool isIndependentSignalsMessage(const msgblk& message)
{
    // The name is tested first, so a message without one counts as an ordinary message.
    return message.name && IsIndependentSignalsMessage(message.id, message.name);
}

} // namespace

// Joins the ranges in list order with semicolons: 0 to 3 followed by 7 to 7 gives "0-3;7-7". A
// single value is still written as a range, and a null list gives an empty text.
std::string FormatMultiplexorValues(const muxor_val_range* first)
{
    std::string text;
    for (const muxor_val_range* range = first; range; range = range->next) {
        if (!text.empty())
            text += ';';
        text += std::to_string(range->first) + "-" + std::to_string(range->last);
    }
    return text;
}

std::int32_t VSigbasePpEmulation::NextNetworkDbId()
{
    return networkCounter++;
}

std::int32_t VSigbasePpEmulation::NextDbIdEnvVar()
{
    // A counter that has left the range from 1 upwards fails the operation before an id is handed
    // out. The other counters are tested in the same way.
    check(mNextDbIdEnvVar >= 1, "mNextDbIdEnvVar >= 1", __LINE__);
    return mNextDbIdEnvVar++;
}

std::int32_t VSigbasePpEmulation::NextDbIdGroup()
{
    check(mNextDbIdGroup >= 1, "mNextDbIdGroup >= 1", __LINE__);
    return mNextDbIdGroup++;
}

std::int32_t VSigbasePpEmulation::NextDbIdMessage()
{
    check(mNextDbIdMessage >= 1, "mNextDbIdMessage >= 1", __LINE__);
    return mNextDbIdMessage++;
}

std::int32_t VSigbasePpEmulation::NextDbIdValueTable()
{
    check(mNextDbIdValueTable >= 1, "mNextDbIdValueTable >= 1", __LINE__);
    return mNextDbIdValueTable++;
}

/// A map from record addresses to values, open addressing over one array (a large database has one
/// entry per signal); the part of the map interface that VDbIdMap and the loader use. Entries are
/// never removed.
template <class Value> class VRecordAddressMap
{
    // A null key marks an empty slot, which is why the null address cannot live in the array and
    // has a slot of its own in mNull.
    struct Slot
    {
        const void* key = nullptr;
        Value value {};
    };

public:
    using value_type = std::pair<const void*, Value>;
    /// Points at a slot, whose key and value read as first and second.
    class iterator
    {
    public:
        explicit iterator(Slot* slot)
            : mSlot(slot)
        {
        }
        // The arrow operator returns this pair of references by value, and its own arrow operator
        // then yields its address, so that it->second reaches the value inside the slot. Like the
        // slot pointer, the references hold only until the next rehash.
        struct Ref
        {
            const void* const& first;
            Value& second;
            Ref* operator->() { return this; }
        };
        Ref operator->() const { return { mSlot->key, mSlot->value }; }
        bool operator==(const iterator& other) const { return mSlot == other.mSlot; }

    private:
        Slot* mSlot;
    };

    /// Adds key with value unless the key is present (the null address included); the entry and
    /// whether it was added.
    std::pair<iterator, bool> emplace(const void* key, const Value& value)
    {
        if (!key) {
            const bool added = !mHasNull;
            if (added) {
                mNull.value = value;
                mHasNull = true;
            }
            return { iterator(&mNull), added };
        }
        // Growth comes before the probe, because a rehash moves the slots and would leave the
        // reference below dangling. At most half of the slots are ever used: with 64 slots, the
        // 33rd entry finds (32 + 1) * 2 = 66 above 64 and doubles the array. The free half also
        // guarantees that slotFor meets an empty slot and stops. The test does not wait to see
        // whether the key is already present.
        if ((mCount + 1) * 2 > mSlots.size())
            rehash(std::max<std::size_t>(64, mSlots.size() * 2));
        Slot& slot = slotFor(key);
        const bool added = slot.key == nullptr;
        if (added) {
            slot.key = key;
            slot.value = value;
            ++mCount;
        }
        return { iterator(&slot), added };
    }
    iterator find(const void* key) const
    {
        if (!key)
            return mHasNull ? iterator(&mNull) : end();
        // Before the first insertion there is no array: slotFor would mask with a size of zero
        // less one and shift a 64-bit number by 64, which is undefined.
        if (mSlots.empty())
            return end();
        Slot& slot = slotFor(key);
        return slot.key ? iterator(&slot) : end();
    }
    iterator end() const { return iterator(nullptr); }
    std::size_t size() const { return mCount + (mHasNull ? 1 : 0); }
    // Makes room for count entries without a later rehash, and never shrinks the array. The size
    // doubles from 64 until it holds twice the count, so 100 entries lead to 256 slots.
    void reserve(std::size_t count)
    {
        std::size_t slots = 64;
        while (slots < count * 2)
            slots *= 2;
        if (slots > mSlots.size())
            rehash(slots);
    }

private:
    // The slot holding key, or the empty one where it would go.
    Slot& slotFor(const void* key) const
    {
        // The array size must be a power of two: then size less one is a mask that wraps the probe
        // from the last slot to the first.
        const std::size_t mask = mSlots.size() - 1;
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        // The multiplication carries differences in the low address bits up to the top, and the
        // shift keeps as many top bits as an index needs. With 64 slots mShift is 58, which leaves
        // six bits, an index from 0 to 63. Collisions move on to the next slot. As entries are
        // never removed, an empty slot proves that the key is absent.
        std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> mShift);
        while (mSlots[i].key && mSlots[i].key != key)
            i = (i + 1) & mask;
        return mSlots[i];
    }
    void rehash(std::size_t slots)
    {
        // The new array is allocated before anything changes, so a failed allocation leaves the
        // map as it was. After the swap, old holds the previous entries.
        std::vector<Slot> old(slots);
        old.swap(mSlots);
        // The shift must fit the new size before any entry is placed again, since slotFor uses it.
        // It ends at 64 less the binary logarithm of slots: 58 for 64 slots, 57 for 128.
        mShift = 64;
        for (std::size_t n = slots; n > 1; n /= 2)
            --mShift;
        for (const Slot& slot : old)
            if (slot.key)
                slotFor(slot.key) = slot;
    }

    // Mutable because find is const, yet hands out iterators through which the value can be
    // written.
    mutable std::vector<Slot> mSlots;
    mutable Slot mNull;
    unsigned mShift = 64;
    bool mHasNull = false;
    std::size_t mCount = 0;
};

/// The places of the signals in their messages and the signals' receivers as a load found them: the
/// columns of their rows only, as a stream of variable-length numbers (a place takes about eight
/// bytes). Most readers never ask for these two largest tables.
///
/// A place is its message's DB_ID less the previous place's, its signal's DB_ID less the previous
/// place's plus one (both zigzag-coded), its offset (zigzag), the multiplexor value shifted by two
/// over the multiplexor and multiplexed flags, then each receiver's node DB_ID (zigzag, plus one)
/// and a zero.
class VSigbasePpEmulation::HeldLinks
{
public:
    HeldLinks() = default;
    // The buffer has one owner: a copy would free the same block a second time.
    HeldLinks(const HeldLinks&) = delete;
    HeldLinks& operator=(const HeldLinks&) = delete;
    ~HeldLinks() { std::free(mData); }

    /// Throws std::bad_alloc (the place not added) when memory runs out; so do the two below.
    void AddPlace(std::int32_t message, std::int32_t signal, std::int32_t offset, bool multiplexor,
        bool multiplexed, std::uint32_t multiplexorValue)
    {
        // Room for all four numbers is made before the first is written. A throw therefore leaves
        // no half-written place, and the two last ids still match the stream. One grow is enough,
        // because it adds at least 16 KiB.
        if (mCapacity - mSize < 4 * kMaxNumberBytes)
            grow();
        put(zigzag(std::int64_t(message) - mLastMessage));
        // Signals are normally numbered one after the other, so the usual difference is 0 and
        // takes a single byte. After signal 7, signal 8 gives 8 - 7 - 1 = 0. The subtraction is
        // done in 64 bits, so that distant ids cannot overflow.
        put(zigzag(std::int64_t(signal) - mLastSignal - 1));
        put(zigzag(offset));
        // Widening before the shift keeps the top two bits of a 32-bit value. Value 5 of a
        // multiplexed signal that is no multiplexor becomes 5 * 4 + 2 = 22.
        put((std::uint64_t(multiplexorValue) << 2) | (multiplexed ? 2u : 0u) | (multiplexor ? 1u : 0u));
        mLastMessage = message;
        mLastSignal = signal;
    }
    /// A receiver of the place added last.
    void AddReceiver(std::int32_t node)
    {
        if (mCapacity - mSize < kMaxNumberBytes)
            grow();
        // The added one keeps zero free as the end mark, since node 0 alone would code to 0. Node
        // 3 is stored as 7, and the reader gets back 7 - 1 = 6, which decodes to 3.
        put(zigzag(node) + 1);
    }
    /// Ends the receivers of the place added last.
    void EndPlace()
    {
        // The end mark is needed for a place without receivers too: ForEach reads receivers until
        // it meets a zero and would otherwise take the next place for them.
        if (mCapacity - mSize < kMaxNumberBytes)
            grow();
        put(0);
    }

    /// Calls place(message, signal, offset, multiplexor, multiplexed, multiplexorValue) for each place
    /// and receiver(node, message, signal) for each of its receivers after it, in the order added.
    template <class Place, class Receiver> void ForEach(Place&& place, Receiver&& receiver) const
    {
        const unsigned char* in = mData;
        const unsigned char* const end = mData + mSize;
        // Both sums start at zero, as mLastMessage and mLastSignal did, because the first place is
        // stored as a difference from zero. An empty stream has equal start and end pointers and
        // calls nothing.
        std::int64_t message = 0;
        std::int64_t signal = 0;
        while (in != end) {
            // The numbers are taken in separate statements, in the order AddPlace wrote them.
            // Inside one argument list their order of evaluation would not be fixed and the fields
            // could change places.
            message += unzigzag(get(in));
            signal += unzigzag(get(in)) + 1;
            const auto offset = static_cast<std::int32_t>(unzigzag(get(in)));
            const std::uint64_t mux = get(in);
            place(static_cast<std::int32_t>(message), static_cast<std::int32_t>(signal), offset, (mux & 1) != 0,
                (mux & 2) != 0, static_cast<std::uint32_t>(mux >> 2));
            for (std::uint64_t node; (node = get(in)) != 0;)
                receiver(static_cast<std::int32_t>(unzigzag(node - 1)), static_cast<std::int32_t>(message),
                    static_cast<std::int32_t>(signal));
        }
    }

private:
    // A number carries seven bits per byte, so 64 bits need at most ten bytes.
    static constexpr std::size_t kMaxNumberBytes = 10;

    // Maps small numbers of either sign to small unsigned ones, so that they stay short in the
    // stream: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift by 63 gives all ones for a negative
    // number, which flips the doubled bits.
    static std::uint64_t zigzag(std::int64_t v)
    {
        return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    }
    // Undoes zigzag: the low bit tells the sign and becomes a mask of all ones or zero. For 3 the
    // half is 1, and flipping its bits gives -2.
    static std::int64_t unzigzag(std::uint64_t u)
    {
        return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    // Reads seven bits per byte, lowest group first, and moves the pointer past the number. The
    // bytes 0xAC 0x02 give 44 + 2 * 128 = 300. It has no end test of its own and stops at the
    // first byte whose top bit is clear, which put writes last in each number.
    static std::uint64_t get(const unsigned char*& in)
    {
        std::uint64_t value = 0;
        for (unsigned shift = 0;; shift += 7) {
            const unsigned char byte = *in++;
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
    }
    // Room for the number was made by the caller.
    void put(std::uint64_t value)
    {
        unsigned char* out = mData + mSize;
        // The conversion to a byte keeps the low seven bits, and the set top bit says that more
        // follow.
        while (value >= 0x80) {
            *out++ = static_cast<unsigned char>(value | 0x80);
            value >>= 7;
        }
        *out++ = static_cast<unsigned char>(value);
        mSize = static_cast<std::size_t>(out - mData);
    }
    void grow()
    {
        // The buffer starts at 16 KiB and doubles from there, so the number of copies stays small
        // however many places are added.
        const std::size_t capacity = std::max<std::size_t>(std::size_t(16) << 10, mCapacity * 2);
        void* grown = std::realloc(mData, capacity);
        // When realloc fails, the old block stays valid and still belongs to mData. The result is
        // therefore tested before it replaces the pointer, and the destructor can still free the
        // block.
        if (!grown)
            throw std::bad_alloc();
        mData = static_cast<unsigned char*>(grown);
        mCapacity = capacity;
    }

    unsigned char* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
    std::int64_t mLastMessage = 0;
    std::int64_t mLastSignal = 0;
};

// Expands the held stream into the place and receiver tables and then drops it. The caller must
// make sure that mHeldLinks is set, as it is used without a test. The loader itself adds no rows
// to these two tables.
void VSigbasePpEmulation::FillHeldLinks()
{
    auto& places = std::get<VSigbaseEmulationTable<VSigbaseTableRowMessageSignal>>(mTables);
    auto& receivers = std::get<VSigbaseEmulationTable<VSigbaseTableRowNodeRxSignal>>(mTables);
    try {
        // One row of each kind is reused for the whole stream. Every column is set anew for each
        // place or receiver, and the statuses, which are the same for all, only once.
        VSigbaseTableRowMessageSignal place;
        place.SetAllColStatus(DBSTATUS_S_OK);
        VSigbaseTableRowNodeRxSignal rx;
        rx.SetAllColStatus(DBSTATUS_S_OK);
        mHeldLinks->ForEach(
            [&](std::int32_t message, std::int32_t signal, std::int32_t offset, bool multiplexor, bool multiplexed,
                std::uint32_t multiplexorValue) {
                place.mMessage = message;
                place.mSignal = signal;
                place.mOffset = offset;
                place.mMultiplexorSignal = multiplexor ? 1 : 0;
                place.mMultiplexDependent = multiplexed ? 1 : 0;
                place.mMultiplexorValue = multiplexorValue;
                places.Add(place);
            },
            [&](std::int32_t node, std::int32_t message, std::int32_t signal) {
                rx.mNode = node;
                rx.mMessage = message;
                rx.mSignal = signal;
                receivers.Add(rx);
            });
    } catch (...) {
        // A failure halfway empties both tables but keeps the stream, so that a later call can
        // start from the beginning without leaving duplicate rows.
        places.Clear();
        receivers.Clear();
        throw;
    }
    mHeldLinks.reset();
}

// Both are defined here, where HeldLinks is a complete type: the owning pointer needs that to
// delete it.
VSigbasePpEmulation::VSigbasePpEmulation() = default;
VSigbasePpEmulation::~VSigbasePpEmulation() = default;

/// One run of GetTables: the record-to-row maps and the collected row statuses.
class VSigbaseTableLoader
{
public:
    VSigbaseTableLoader(VSigbasePpEmulation& emulation, const char* dbName, SigbaseWriteManager& manager)
        : e(emulation)
        , dbName(dbName)
        , mgr(manager)
    {
    }

    HRESULT run()
    {
        e.mHeldLinks = std::make_unique<VSigbasePpEmulation::HeldLinks>();
        links = e.mHeldLinks.get();
        if (const char* userData = mgr.GetUserData(dbName))
            e.mUserData = userData;
        // The order of the steps matters. Attribute definitions come first because every attribute
        // value looks up its definition. The network precedes the nodes, whose link rows carry its
        // DB_ID, and the nodes precede environment variables and messages, which refer to them.
        // Signal types follow the messages to keep the signal numbers consecutive, and relation
        // values come last because they need the ids of both ends.
        loadAttributeDefinitions();
        loadNetwork();
        loadNodes();
        loadEnvironmentVariables();
        loadMessages();
        loadSignalTypes();
        loadValueTables();
        loadTransmitterRelationValues();
        loadReceiverRelationValues();
        loadAccessRelationValues();
        // A column that could not be filled properly does not stop the load: its status was
        // collected, the rows are in the tables, and the result only reports that errors occurred.
        if (status != 0) {
            TraceCallError(__FILE__, __LINE__, "DB_S_ERRORSOCCURRED", DB_S_ERRORSOCCURRED);
            return DB_S_ERRORSOCCURRED;
        }
        return S_OK;
    }

private:
    // Appends a row to the table of its type. With collect set to false, the row's column statuses
    // stay out of the result of the load, as for relation values and extended multiplexing rows.
    template <class Row> void add(const Row& row, bool collect = true)
    {
        if (collect)
            status |= row.GetColStatusSummary();
        e.Table<Row>().Add(row);
    }

    // Records and rows are matched by the record's address.
    template <class Record> static const void* key(const Record* record) { return record; }

    std::int32_t attrDefDbId(const attr_def* def)
    {
        std::int32_t dbId = 0;
        // Both checks throw, so the initial 0 never leaves this method as a DB_ID.
        check(def != nullptr, "attrDef != 0", __LINE__);
        check(dbIdMapAttrDef.find(key(def), dbId), "nLResult = dbIdMapAttrDef.find( attrDef, attrDefDbId )",
            __LINE__);
        return dbId;
    }

    // Each row's status already reaches the load's result through add; the return value repeats
    // the sum for this one object, and callers may ignore it.
    DBSTATUS addAttributeValueRows(SigbaseIterator<attr> values, std::int32_t objectDbId)
    {
        DBSTATUS result = 0;
        for (; *values; ++values) {
            const attr& value = **values;
            std::int32_t defDbId = 0;
            check(value.def && dbIdMapAttrDef.find(key(value.def), defDbId),
                "nLResult = iter != dbIdMapAttrDef.end()", __LINE__);
            VSigbaseTableRowAttrValue row;
            SetValue(row, value, defDbId, objectDbId);
            result |= row.GetColStatusSummary();
            add(row);
        }
        return result;
    }

    // The two ids after the node name the other end of the relation. Receivers pass the message
    // and the signal; transmitters and environment variable accesses pass one id and -1 for the
    // second.
    void addRelationValueRows(const rxblk& relation, sig_db_obj_t kind, std::int32_t nodeDbId,
        std::int32_t firstDbId, std::int32_t secondDbId)
    {
        for (auto values = mgr.GetAttributeIterator(relation, dbName); *values; ++values) {
            const attr& value = **values;
            check(value.def != nullptr, "attrDef != 0", __LINE__);
            if (kind == kRelNodeRxSig)
                check(value.def->obj == kRelNodeRxSig, "kRelNodeRxSig == attrDef->obj", __LINE__);
            else if (kind == kRelNodeEnvVar)
                check(value.def->obj == kRelNodeEnvVar, "kRelNodeEnvVar == attrDef->obj", __LINE__);
            VSigbaseTableRowAttrRelValue row;
            SetValue(row, nodeDbId, attrDefDbId(value.def), value, firstDbId, secondDbId, 0);
            add(row, false);
        }
    }

    // The anonymous value table of a signal or environment variable.
    DBSTATUS getValueDescriptions(
        std::int32_t objectType, std::int32_t objectDbId, const char* objectName, const val* first)
    {
        // An object without values gets no table and uses up no DB_ID.
        if (!first)
            return 0;
        check(e.mNextDbIdValueTable >= 1, "mNextDbIdValueTable >= 1", __LINE__);
        const std::int32_t tableDbId = e.mNextDbIdValueTable++;
        check(objectType == 10 || objectType == 20, "0", __LINE__);
        // The name comes from the kind and the owner: signal Speed (kind 10) gets VtSig_Speed,
        // while an environment variable (kind 20) gets the prefix VtEv_.
        const std::string name = std::string(objectType == 10 ? "VtSig_" : "VtEv_") + objectName;
        DBSTATUS result = 0;
        VSigbaseTableRowValueTable table;
        SetValue(table, tableDbId, name.c_str(), "");
        // The statuses are summed here as well as in add, so that the caller can trace which
        // object's table was incomplete.
        result |= table.GetColStatusSummary();
        add(table);
        for (const val* entry = first; entry; entry = entry->next) {
            VSigbaseTableRowValueDescription row;
            SetValue(row, tableDbId, *entry);
            result |= row.GetColStatusSummary();
            add(row);
        }
        // This row ties the table to its owner. Tables from loadValueTables get none.
        VSigbaseTableRowObjectValueTable link;
        SetValue(link, objectType, objectDbId, tableDbId);
        result |= link.GetColStatusSummary();
        add(link);
        return result;
    }

    // The row as the file writes the definition: its whole name, no default where the file gives none.
    void asWritten(VSigbaseTableRowAttrDef& row, const attr_def& def)
    {
        const DbcReadNotes* notes = mgr.GetReadNotes(dbName);
        if (!notes)
            return;
        // The whole name replaces the row's name only if it fits with its terminator, hence the
        // strict comparison and the one extra byte copied. A longer name leaves the row as
        // SetValue filled it.
        if (const auto whole = notes->definitionNames.find(def.name);
            whole != notes->definitionNames.end() && whole->second.size() < sizeof row.mName)
            std::memcpy(row.mName, whole->second.c_str(), whole->second.size() + 1);
        if (!notes->withoutDefault.count(def.name))
            return;
        // The two columns become null only if the record holds nothing beyond what an absent
        // default leaves: no text or an empty one for strings and enumerations, a default equal to
        // the minimum for numbers. With a minimum of 0, a default of 0 is cleared while 5 stays.
        const bool unread = def.dtyp == kDtypString || def.dtyp == kDtypEnum
            ? !def.default_value.text || !*def.default_value.text
            : def.default_value.number == def.min;
        if (unread) {
            row.SetColStatus(8, DBSTATUS_S_ISNULL);
            row.SetColStatus(9, DBSTATUS_S_ISNULL);
        }
    }

    void loadAttributeDefinitions()
    {
        for (auto it = mgr.GetAttrDefIterator(dbName); *it; ++it) {
            check(e.mNextDbIdAttrDef >= 1, "mNextDbIdAttrDef >= 1", __LINE__);
            const std::int32_t dbId = e.mNextDbIdAttrDef++;
            VSigbaseTableRowAttrDef row;
            SetValue(row, dbId, **it);
            // This must happen before the row is added, since add hands the row to the table and
            // collects its statuses.
            if (e.DefinitionsAsWritten())
                asWritten(row, **it);
            add(row);
            check(dbIdMapAttrDef.insert(key(*it), dbId),
                "nLResult = dbIdMapAttrDef.insert(sigbaseAttrDef, lAttrDef.mDbId)", __LINE__);
        }
    }

    void loadNetwork()
    {
        VSigbaseTableRowNetwork& network = GetCurrentNetworkRow();
        SetValue(network, VSigbasePpEmulation::NextNetworkDbId(), mgr, dbName);
        add(network);
        // Kept for the rows that link every node to this network.
        networkDbId = network.mDbId;
        addAttributeValueRows(mgr.GetAttributeIterator(dbName), networkDbId);
    }

    // Each node record yields a node row and a control unit row, the link between them and the
    // link to the network. The same record address is entered in two maps, one for each kind of
    // DB_ID, and later steps choose the map by the kind of row they refer to. Both counters
    // advance once per node.
    void loadNodes()
    {
        for (auto it = mgr.GetNodeIterator(nullptr); *it; ++it) {
            const symblk& node = **it;
            check(e.mNextDbIdNode >= 1, "mNextDbIdNode >= 1", __LINE__);
            const std::int32_t nodeDbId = e.mNextDbIdNode++;
            VSigbaseTableRowNode nodeRow;
            SetValue(nodeRow, nodeDbId, node);
            add(nodeRow);
            // The insertion is checked, so a record that cannot be entered in the map ends the
            // load instead of leaving two rows for one record.
            check(dbIdMapNode.insert(key(&node), nodeDbId),
                "nLResult = dbIdMapNode.insert(*iterNode, lDbIdNode)", __LINE__);
            addAttributeValueRows(mgr.GetAttributeIterator(node, it.DatabaseName()), nodeDbId);

            VSigbaseTableRowNetworkNode networkNode;
            networkNode.SetAllColStatus(DBSTATUS_S_OK);
            networkNode.mNetwork = networkDbId;
            networkNode.mNode = nodeDbId;
            add(networkNode);

            check(e.mNextDbIdControlUnit >= 1, "mNextDbIdControlUnit >= 1", __LINE__);
            const std::int32_t ecuDbId = e.mNextDbIdControlUnit++;
            VSigbaseTableRowControlUnit ecu;
            SetValue(ecu, ecuDbId, node);
            add(ecu);
            check(dbIdMapControlUnit.insert(key(&node), ecuDbId),
                "nLResult = dbIdMapControlUnit.insert(*iterNode, lDbIdControlUnit)", __LINE__);

            VSigbaseTableRowControlUnitNode ecuNode;
            ecuNode.SetAllColStatus(DBSTATUS_S_OK);
            ecuNode.mEcu = ecuDbId;
            ecuNode.mNode = nodeDbId;
            add(ecuNode);
        }
    }

    void loadEnvironmentVariables()
    {
        for (auto it = mgr.GetEnvvarIterator(dbName); *it; ++it) {
            const env_var_blk& envVar = **it;
            const std::int32_t dbId = e.NextDbIdEnvVar();
            VSigbaseTableRowEnvVar row;
            SetValue(row, dbId, envVar);
            add(row);
            check(dbIdMapEnvVar.insert(key(&envVar), dbId),
                "nLResult = dbIdMapEnvVar.insert(*iterEnvVar, lDbIdEnvVar)", __LINE__);
            addAttributeValueRows(mgr.GetAttributeIterator(envVar, dbName), dbId);
            // The nodes that have access are looked up as control units, so the nodes must be
            // loaded by now. An unknown one ends the load.
            for (auto access = mgr.GetReceiverIterator(envVar, dbName); *access; ++access) {
                std::int32_t ecuDbId = 0;
                check(dbIdMapControlUnit.find(key(access.GetNode()), ecuDbId),
                    "nLResult = dbIdMapControlUnit.find(iterNode.GetNode(), lDbIdNode)", __LINE__);
                VSigbaseTableRowControlUnitEnvVar link;
                link.SetAllColStatus(DBSTATUS_S_OK);
                link.mEcu = ecuDbId;
                link.mEnvVar = dbId;
                add(link);
            }
            // A value table that could not take every text joins the status like a signal's does; the
            // load goes on.
            const DBSTATUS result = getValueDescriptions(20, dbId, row.mName, envVar.value_list);
            if (result != 0) {
                TraceCallError(__FILE__, __LINE__,
                    "GetValueDescriptions( dbName, sigbaseMgr, VEnumObjectType::EnvVar, lEnvVar.mDbId, "
                    "lEnvVar.mName, "
                    "(*iterEnvVar)->value_list)",
                    static_cast<std::int32_t>(result));
                status |= result;
            }
        }
    }

    // Gives the signal the next DB_ID and adds its row, attribute values and value table. The row
    // bypasses add, so the caller must join the returned status to the load's. If the value table
    // reports errors, that status is returned instead of the row's; run only asks whether anything
    // is set, so one of the two is enough.
    DBSTATUS addSignalRow(const sigblk& signal, std::int32_t& dbId)
    {
        check(e.mNextDbIdSignal >= 1, "mNextDbIdSignal >= 1", __LINE__);
        dbId = e.mNextDbIdSignal++;
        // One row serves every signal. The fill sets every column but the initial value, and the value
        // type only for a code it knows: those two start as in a new row.
        static const VSigbaseTableRowSignal kNewRow;
        VSigbaseTableRowSignal& row = signalRow;
        row.mInitialvalue = kNewRow.mInitialvalue;
        row.mValuetype = kNewRow.mValuetype;
        SetValue(row, dbId, signal);
        const DBSTATUS rowStatus = row.GetColStatusSummary();
        e.Table<VSigbaseTableRowSignal>().Add(row);
        // Most signals hold no values: their list is empty without asking the library for it.
        if (signal.attrs)
            addAttributeValueRows(mgr.GetAttributeIterator(signal, dbName), dbId);
        // The value table is named after the text stored in the row, not after the library's
        // record.
        const DBSTATUS result = getValueDescriptions(10, dbId, row.mName, signal.value_list);
        if (result != 0) {
            TraceCallError(__FILE__, __LINE__,
                "GetValueDescriptions( dbName, sigbaseMgr, VEnumObjectType::Signal, tabRowSignal.mDbId, "
                "tabRowSignal.mName, sigbaseSignal.value_list)",
                static_cast<std::int32_t>(result));
            return result;
        }
        return rowStatus;
    }

    void loadMessages()
    {
        // Counts every message, the one for independent signals included, so the stored position
        // is its zero-based place in the whole list: 2 for the third message.
        unsigned position = 0;
        for (auto it = mgr.GetMessageIterator(dbName); *it; ++it, ++position) {
            msgblk& message = **it;
            if (isIndependentSignalsMessage(message)) {
                // The first such message supplies name, comment and position. Any further one only
                // contributes its signals.
                if (!e.mIndependentMessage) {
                    e.mIndependentMessage.emplace();
                    e.mIndependentMessage->name = message.name;
                    if (message.comment)
                        e.mIndependentMessage->comment = message.comment;
                    e.mIndependentMessage->position = position;
                }
                for (auto sig = mgr.GetSignalIterator(message, dbName); *sig; ++sig) {
                    std::int32_t signalDbId = 0;
                    status |= addSignalRow(**sig, signalDbId);
                    // The null place records that the signal has a DB_ID but belongs to no message
                    // row. A lookup of its place fails, while a lookup of its id succeeds.
                    signalMap.insert(key(*sig), signalDbId, nullptr);
                }
                // Such a message gets no row and uses up no message DB_ID. SignalMap::index
                // repeats this rule when it numbers the messages again.
                continue;
            }
            loadMessage(message);
        }
    }

    void loadMessage(msgblk& message)
    {
        const std::int32_t msgDbId = e.NextDbIdMessage();
        VSigbaseTableRowMessage row;
        if (message.station) {
            std::int32_t senderDbId = 0;
            check(dbIdMapControlUnit.find(key(message.station), senderDbId),
                "nLResult = dbIdMapControlUnit.find(lSigbaseLibMsg->station, dbIdNode)", __LINE__);
            SetValue(row, msgDbId, message, senderDbId);
        } else {
            SetValue(row, msgDbId, message, 0);
            // Without a sender, the 0 passed above is only a filler, and the column is marked
            // null.
            row.SetColStatus(8, DBSTATUS_S_ISNULL);
        }
        // Only a value the message holds itself changes the format.
        if (mgr.IsAttrValueDefined(static_cast<const msgblk&>(message), "VFrameFormat")) {
            const auto format = static_cast<std::int32_t>(
                mgr.GetAttrValue(static_cast<const msgblk&>(message), "VFrameFormat").number);
            // The codes 0, 1, 14 and 15 are taken over as they are, and 3 becomes 9. Any other
            // code leaves the format that SetValue chose.
            switch (format) {
            case 0:
            case 1:
            case 14:
            case 15:
                row.mMessageFormat = format;
                break;
            case 3:
                row.mMessageFormat = 9;
                break;
            default:
                break;
            }
        }
        check(dbIdMapMsg.insert(key(&message), row.DbId()),
            "nLResult = dbIdMapMsg.insert( lSigbaseLibMsg, tabRowMessage.DbId() )", __LINE__);
        // The row is added after the format is settled; a change made later would touch only the
        // local copy, which the group rows below still use.
        add(row);
        addAttributeValueRows(mgr.GetAttributeIterator(static_cast<const msgblk&>(message), dbName), msgDbId);

        // The vector is a member so that its memory serves message after message.
        multiplexed.clear();
        for (auto sig = mgr.GetSignalIterator(message, dbName); *sig; ++sig) {
            const sigblk& signal = **sig;
            // The next signal's receivers and texts lie elsewhere in the library's heap: start
            // loading them while this one is filled, and the record of the signal after it, so that
            // the next round finds it in the cache.
            if (const sigblk* next = signal.next) {
                // A prefetch is only a hint, so a null address at the end of a list does no harm.
                // Reading the fields of next is a real access, which the test above protects.
                __builtin_prefetch(next->receivers);
                __builtin_prefetch(next->comment);
                __builtin_prefetch(next->next);
            }
            std::int32_t signalDbId = 0;
            const DBSTATUS signalStatus = addSignalRow(signal, signalDbId);
            // Place and receiver rows hold only ids and numbers: their statuses are all S_OK.
            const bool dependent = SigbaseManager::SignalIsMultiplexed(&signal);
            const muxor_val_range* ranges = SigbaseManager::GetMultiplexorValueRanges(&signal);
            // Only noted here, because the multiplexor may come later in the message and have no
            // DB_ID yet. The extended rows are written once all signals of the message are
            // numbered.
            if (dependent && ranges && SigbaseManager::GetMultiplexorSignal(&signal))
                multiplexed.push_back(&signal);
            status |= signalStatus;
            // The place keeps only the first value of the first range, or 0 without ranges; for 4
            // to 6 that is 4. The complete list goes into the extended row.
            links->AddPlace(msgDbId, signalDbId, static_cast<std::int32_t>(signal.start_bit),
                SigbaseManager::SignalIsMultiplexor(&signal), dependent, ranges ? ranges->first : 0);
            // A place is identified by the DB_IDs of its message and its signal, which group rows
            // and receiver values look up later.
            const VRelDbIdPair placeIds(msgDbId, signalDbId);
            signalMap.insert(key(&signal), signalDbId, &placeIds);
            for (auto receiver = mgr.GetReceiverIterator(signal, dbName); *receiver; ++receiver) {
                std::int32_t nodeDbId = 0;
                check(dbIdMapControlUnit.find(key(receiver.GetNode()), nodeDbId),
                    "nLResult = dbIdMapControlUnit.find(receiverIter.GetNode(), nodeDbId)", __LINE__);
                links->AddReceiver(nodeDbId);
                // Most receivers carry no value; the few that do get their rows after the
                // transmitters' values. (A receiver's value list starts at its record's list.)
                if ((*receiver)->attrs)
                    receiversWithValues.push_back({ *receiver, &signal, receiver.GetNode(), msgDbId });
            }
            links->EndPlace();
        }

        // The multiplexed signals that have a multiplexor and value ranges, in signal order.
        for (const sigblk* signal : multiplexed) {
            const sigblk* multiplexor = SigbaseManager::GetMultiplexorSignal(signal);
            const muxor_val_range* ranges = SigbaseManager::GetMultiplexorValueRanges(signal);
            VSigbaseTableRowMultiplexExt ext;
            ext.SetAllColStatus(DBSTATUS_S_OK);
            ext.mMessage = msgDbId;
            // The first of these lookups in a load makes signalMap build its index. By now it has
            // been told of every signal of this message, so both ends can be found.
            check(signalMap.find(key(signal), ext.mSignal), "nLResult = dbIdMapSignal.find( pSig, dbId )",
                __LINE__);
            check(signalMap.find(key(multiplexor), ext.mMultiplexorSignal),
                "nLResult = dbIdMapSignal.find( pMultiplexorSig, dbId )", __LINE__);
            const std::string values = FormatMultiplexorValues(ranges);
            ext.GetSigbaseString(
                ext.mMultiplexorValues, values.c_str(), sizeof ext.mMultiplexorValues - 1, 4, kTextPlain);
            // Added with collect off: its column statuses do not affect the result of the load.
            add(ext, false);
        }

        for (auto groupIt = mgr.GetSignalGroupIterator(message, dbName); *groupIt; ++groupIt) {
            const siggroupblk& group = **groupIt;
            VSigbaseTableRowGroup groupRow;
            SetValue(groupRow, e.NextDbIdGroup(), group);
            add(groupRow);
            VSigbaseTableRowGroupObject container;
            // One row puts the group into its message, and each member below adds another that
            // puts a signal into the group.
            SetValue(container, row, groupRow);
            add(container);
            for (auto member = mgr.GetSubsignalIterator(group, dbName); *member; ++member) {
                VRelDbIdPair place;
                // The lookup asks for the place, not just the id, so a member that belongs to no
                // message row ends the load.
                check(signalMap.find(key(*member), place),
                    "nLResult = dbIdMapMessageSignal.find(subSignal, messageSignalDbId)", __LINE__);
                VSigbaseTableRowGroupObject memberRow;
                SetValue(memberRow, groupRow, row, place.second);
                add(memberRow);
            }
        }

        for (auto tx = mgr.GetTransmitterIterator(message, dbName); *tx; ++tx) {
            std::int32_t nodeDbId = 0;
            check(dbIdMapNode.find(key(tx.GetNode()), nodeDbId),
                "nLResult = dbIdMapNode.find( txNodeIter.GetNode(), lDbIdNode )", __LINE__);
            VSigbaseTableRowNodeTxMessage txRow;
            txRow.SetAllColStatus(DBSTATUS_S_OK);
            txRow.mNode = nodeDbId;
            txRow.mMessage = msgDbId;
            add(txRow);
        }
    }

    // Signal types share the table and the counter of the signals, so they must follow
    // loadMessages. An id taken in between would break the unbroken sequence that
    // SignalMap::insert checks. They are not entered in that map.
    void loadSignalTypes()
    {
        for (auto it = mgr.GetSignalTypeIterator(dbName); *it; ++it) {
            check(e.mNextDbIdSignal >= 1, "mNextDbIdSignal >= 1", __LINE__);
            VSigbaseTableRowSignal row;
            SetValue(row, e.mNextDbIdSignal++, **it);
            add(row);
        }
    }

    void loadValueTables()
    {
        for (auto it = mgr.GetValueTableIterator(nullptr); *it; ++it) {
            // A table without entries is kept too, so that a save writes it again.
            const valtable& table = **it;
            // The named tables share the counter with the anonymous ones of environment variables
            // and signals. As those were made earlier, the named tables get the higher DB_IDs.
            const std::int32_t tableDbId = e.NextDbIdValueTable();
            VSigbaseTableRowValueTable row;
            SetValue(row, tableDbId, table.name, "");
            add(row);
            for (const val* entry = table.values; entry; entry = entry->next) {
                VSigbaseTableRowValueDescription description;
                SetValue(description, tableDbId, *entry);
                add(description);
            }
        }
    }

    void loadTransmitterRelationValues()
    {
        for (auto it = mgr.GetMessageIterator(dbName); *it; ++it) {
            std::int32_t msgDbId = 0;
            // A message for independent signals has no row and no entry in the map, so it is
            // passed over here instead of failing a check.
            if (!dbIdMapMsg.find(key(*it), msgDbId))
                continue;
            for (auto tx = mgr.GetTransmitterIterator(**it, dbName); *tx; ++tx) {
                std::int32_t nodeDbId = 0;
                check(dbIdMapNode.find(key(tx.GetNode()), nodeDbId),
                    "nLResult = dbIdMapNode.find( txNodeIter.GetNode(), nodeDbId )", __LINE__);
                // A transmitter relation has no signal, hence the -1.
                addRelationValueRows(**tx, kRelNodeTxMsg, nodeDbId, msgDbId, -1);
            }
        }
    }

    // The receivers found by loadMessage that carry values, in message, signal and receiver order.
    void loadReceiverRelationValues()
    {
        for (const PendingReceiver& pending : receiversWithValues) {
            VRelDbIdPair place;
            check(signalMap.find(key(pending.signal), place),
                "nLResult = dbIdMapMessageSignal.find( &sig, messageSignalDbId )", __LINE__);
            // A signal record keeps the first place noted for it. If the same record turned up in
            // a second message, its place would name the first one, and this check would stop the
            // load instead of writing the value to the wrong message.
            check(place.first == pending.msgDbId, "messageSignalDbId.first == msgDbId", __LINE__);
            std::int32_t nodeDbId = 0;
            check(dbIdMapNode.find(key(pending.node), nodeDbId), "nLResult = dbIdMapNode.find( node, nodeDbId )",
                __LINE__);
            addRelationValueRows(*pending.receiver, kRelNodeRxSig, nodeDbId, pending.msgDbId, place.second);
        }
    }

    void loadAccessRelationValues()
    {
        for (auto it = mgr.GetEnvvarIterator(nullptr); *it; ++it) {
            std::int32_t envVarDbId = 0;
            check(dbIdMapEnvVar.find(key(*it), envVarDbId), "nLResult = dbIdMapEnvVar.find( &ev, evDbId )",
                __LINE__);
            for (auto access = mgr.GetReceiverIterator(**it, dbName); *access; ++access) {
                // The node is tested before it is used as a key, because the address map accepts
                // null as a key of its own.
                check((*access)->symbol != nullptr, "node != 0", __LINE__);
                std::int32_t nodeDbId = 0;
                check(dbIdMapNode.find(key((*access)->symbol), nodeDbId),
                    "nLResult = dbIdMapNode.find( node, nodeDbId )", __LINE__);
                addRelationValueRows(**access, kRelNodeEnvVar, nodeDbId, envVarDbId, -1);
            }
        }
    }

    VSigbasePpEmulation& e;
    const char* dbName;
    SigbaseWriteManager& mgr;
    VSigbasePpEmulation::HeldLinks* links = nullptr;
    std::int32_t networkDbId = 0;
    DBSTATUS status = 0;
    // Records are found by address; their order does not matter.
    template <class Value> using RecordMap = VDbIdMap<const void*, Value, VRecordAddressMap<Value>>;
    RecordMap<std::int32_t> dbIdMapAttrDef;
    RecordMap<std::int32_t> dbIdMapNode;
    RecordMap<std::int32_t> dbIdMapControlUnit;
    RecordMap<std::int32_t> dbIdMapEnvVar;
    RecordMap<std::int32_t> dbIdMapMsg;
    // Signals by record: the DB_ID of each, and the place (message, signal) of those in a message.
    // Most loads never look a signal up (no multiplexing, groups or receiver values): until the first
    // lookup only their number is kept, and that lookup finds the signals added so far again by
    // walking the messages in load order, which numbers them as loadMessages did.
    class SignalMap
    {
    public:
        SignalMap(SigbaseWriteManager& manager, const char* dbName, std::int32_t firstSignal,
            std::int32_t firstMessage)
            : mMgr(manager)
            , mDbName(dbName)
            , mFirstSignal(firstSignal)
            , mFirstMessage(firstMessage)
        {
        }
        /// The first DB_ID and the first place given for a record stay. Signals come with the DB_IDs
        /// that follow the first, with places in message order.
        void insert(const void* record, std::int32_t dbId, const VRelDbIdPair* place)
        {
            // Once the index exists, each new signal goes straight into it. Before that, only the
            // count grows.
            if (mIndexed) {
                add(record, dbId, place);
                return;
            }
            // While only a count is kept, an id can be recovered from its position alone, so the
            // ids must follow without gaps: with first id 1 and five signals noted, only 6 is
            // accepted. The sum is done in 64 bits so that it cannot overflow.
            check(dbId == mFirstSignal + static_cast<std::int64_t>(mNoted), "dbId == next signal DB_ID",
                __LINE__);
            ++mNoted;
        }
        bool find(const void* record, std::int32_t& dbId)
        {
            const auto it = index().find(record);
            if (it == mMap.end())
                return false;
            dbId = it->second.dbId;
            return true;
        }
        // Fails for a record that is known but has no place, unlike the lookup of the id alone.
        bool find(const void* record, VRelDbIdPair& place)
        {
            const auto it = index().find(record);
            if (it == mMap.end() || !it->second.hasPlace)
                return false;
            place = it->second.place;
            return true;
        }

    private:
        struct Entry
        {
            std::int32_t dbId;
            VRelDbIdPair place;
            bool hasPlace;
        };

        void add(const void* record, std::int32_t dbId, const VRelDbIdPair* place)
        {
            // A record met again keeps its first DB_ID. If it had no place so far, it takes the
            // one given now, whose signal id is that of the later meeting.
            auto [entry, added] = mMap.emplace(record, Entry { dbId, {}, false });
            if (place && (added || !entry->second.hasPlace)) {
                entry->second.place = *place;
                entry->second.hasPlace = true;
            }
        }
        // The signals added so far, found again in their order.
        VRecordAddressMap<Entry>& index()
        {
            // Repeats the numbering of loadMessages, so both must agree on message order, signal
            // order and which messages take no id. With first ids of 1 and messages of three and
            // two signals, signals 1 to 3 get message 1, and 4 and 5 get message 2. The walk stops
            // at the noted count, because the first lookup may come while later messages are still
            // unloaded.
            if (!mIndexed) {
                // With room for all noted signals, the walk causes no rehash.
                mMap.reserve(mNoted);
                std::size_t walked = 0;
                std::int32_t message = mFirstMessage;
                for (auto it = mMgr.GetMessageIterator(mDbName); *it && walked < mNoted; ++it) {
                    const bool independent = isIndependentSignalsMessage(**it);
                    const std::int32_t msgDbId = independent ? 0 : message++;
                    for (auto sig = mMgr.GetSignalIterator(**it, mDbName); *sig && walked < mNoted; ++sig) {
                        const std::int32_t dbId = mFirstSignal + static_cast<std::int32_t>(walked++);
                        const VRelDbIdPair place(msgDbId, dbId);
                        add(*sig, dbId, independent ? nullptr : &place);
                    }
                }
                // Fewer signals than noted means that the records no longer match the numbering,
                // and the ids found would be unreliable. The index counts as built only after this
                // check.
                check(walked == mNoted, "walked == noted", __LINE__);
                mIndexed = true;
            }
            return mMap;
        }

        SigbaseWriteManager& mMgr;
        const char* mDbName;
        std::int32_t mFirstSignal;
        std::int32_t mFirstMessage;
        std::size_t mNoted = 0;
        bool mIndexed = false;
        VRecordAddressMap<Entry> mMap;
    };
    // Reads both counters while the loader is being constructed, before run hands out any id. The
    // members it uses must therefore be declared above it.
    SignalMap signalMap { mgr, dbName, e.mNextDbIdSignal, e.mNextDbIdMessage };
    std::vector<const sigblk*> multiplexed; ///< of the message being loaded
    VSigbaseTableRowSignal signalRow; ///< filled for each signal in turn
    // Holds plain pointers into the library's records and owns nothing, so the records must stay
    // in place until loadReceiverRelationValues has run.
    struct PendingReceiver
    {
        const rxblk* receiver;
        const sigblk* signal;
        const symblk* node;
        std::int32_t msgDbId;
    };
    std::vector<PendingReceiver> receiversWithValues;
};

// The loader lives only for this call and its address maps go with it; the tables, the held stream
// and the counters stay in the emulation. Numbering goes on from the counters as they stand.
HRESULT VSigbasePpEmulation::GetTables(const char* dbName, SigbaseWriteManager& manager)
{
    return GuardedCall([&] { return VSigbaseTableLoader(*this, dbName, manager).run(); });
}

void VSigbasePpEmulation::ClearTables()
{
    // The stream goes together with the tables, or a later FillHeldLinks would bring back places
    // whose messages and signals are gone.
    mHeldLinks.reset();
    std::apply([](auto&... table) { (table.Clear(), ...); }, mTables);
    mUserData.reset();
    mIndependentMessage.reset();
    // Every per-load counter returns to 1, the lowest value the checks accept. The network counter
    // is not among them, as it is shared by all emulations.
    mNextDbIdEnvVar = 1;
    mNextDbIdControlUnit = 1;
    mNextDbIdNode = 1;
    mNextDbIdMessage = 1;
    mNextDbIdSignal = 1;
    mNextDbIdAttrDef = 1;
    mNextDbIdGroup = 1;
    mNextDbIdValueTable = 1;
    mLinInitValueDefCreated = false;
}

} // namespace provider
