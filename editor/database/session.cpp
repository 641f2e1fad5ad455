/*
 * Opens the editor's database session and moves rows between provider tables and the editor's
 * records through one byte buffer per table. A table is opened on first use: its columns are
 * matched to record fields, and each bound field gets a status slot and a value slot in that
 * buffer. The move methods clear the buffer, fetch into it and decode it with ReadBuffer, while
 * inserts and updates send whatever the buffer holds at that moment. The session owns one wrapper
 * per table and hands them its interface, its read-only state and their table names. Names have to
 * be read before the tables are checked or opened, and rowsets are released before the session
 * they came from.
 */
#include "editor/database/session.h"

#include "editor/dialogs/oledb_check.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/com/bstr.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace editor {

using namespace platform::oledb;
using platform::com::HRESULT;

namespace {

constexpr const char* kSource = "data\\sgbsession";

/// Bytes of the value slot of a bound provider type.
std::size_t SlotSize(DBTYPE type)
{
    // Texts don't come through here, as Bind sizes them from the column; the default covers the
    // 32-bit types, signed and unsigned.
    switch (type) {
    case DBTYPE_I2:
    case DBTYPE_BOOL:
        return 2;
    case DBTYPE_R8:
        return 8;
    default:
        return 4;
    }
}

} // namespace

namespace rowsets {

// Lays out the row buffer field by field, in record order. `ordinals` runs parallel to `kinds` and
// holds 1-based positions in `columns`. An integer key, a text of column size 20 and another
// integer give: status 0 and value 8 (4 bytes), status 12 and value 16 (21 bytes, one for the
// terminator), status 40 and value 48.
std::vector<VSgbBoundColumn> Bind(const std::vector<Kind>& kinds, const std::vector<std::size_t>& ordinals,
    std::size_t count, const std::vector<VSgbColumnInfo>& columns)
{
    std::vector<VSgbBoundColumn> out;
    std::size_t offset = 0;
    // Rounds the offset up to a multiple of `a`: 37 becomes 40 for 4, and 40 stays 40 for 8.
    auto align = [&offset](std::size_t a) { offset = (offset + a - 1) / a * a; };
    for (std::size_t i = 0; i < kinds.size() && i < count; ++i) {
        // A field with no ordinal, with 0 or with one past the table's columns stays unbound: it
        // gets no slot, so later code has to go by `column` and not by the position in the result.
        const std::size_t ordinal = i < ordinals.size() ? ordinals[i] : 0;
        if (ordinal == 0 || ordinal > columns.size())
            continue;
        const VSgbColumnInfo& info = columns[ordinal - 1];
        VSgbBoundColumn b;
        b.column = i;
        b.ordinal = info.ordinal;
        switch (kinds[i]) {
        case Kind::Key:
        case Kind::Integer:
            // An unsigned column is bound as it is and read back as the same 32 bits.
            b.type = info.type == DBTYPE_UI4 || info.type == DBTYPE_I2 ? info.type : DBTYPE_I4;
            break;
        // A flag is read through a 16-bit slot unless the column itself is 32 bits wide.
        case Kind::Flag:
            b.type = info.type == DBTYPE_I4 ? DBTYPE_I4 : DBTYPE_I2;
            break;
        case Kind::Number:
            b.type = DBTYPE_R8;
            break;
        case Kind::Text:
            b.type = DBTYPE_STR;
            break;
        }
        // Texts take the provider's column size, so nothing the provider holds is cut on the way in.
        b.size = b.type == DBTYPE_STR ? std::max<std::size_t>(info.size, 1) + 1 : SlotSize(b.type);
        // The status is aligned to 4 and the value to 8, so a double can follow a text of odd
        // length. A text slot is at least 2 bytes, even for a reported size of 0, so the `b.size -
        // 1` in the text Write can't wrap around.
        align(4);
        b.statusOffset = offset;
        offset += 4;
        align(8);
        b.valueOffset = offset;
        offset += b.size;
        out.push_back(b);
    }
    return out;
}

namespace {

// Widens the slot to 64 bits according to the type that Bind chose, not the type of the record
// field. The bytes are copied with memcpy because the buffer is plain bytes.
std::int64_t Integer(const unsigned char* buffer, const VSgbBoundColumn& b)
{
    const unsigned char* p = buffer + b.valueOffset;
    switch (b.type) {
    case DBTYPE_I2: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case DBTYPE_UI4: {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        // Goes through the signed type so that the bits survive: 0xFFFFFFFF comes back as -1, and
        // PutInteger turns -1 into the same four bytes again.
        return static_cast<std::int32_t>(v);
    }
    case DBTYPE_R8: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<std::int64_t>(v);
    }
    default: {
        std::int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

DBSTATUS Status(const unsigned char* buffer, const VSgbBoundColumn& b)
{
    DBSTATUS status;
    std::memcpy(&status, buffer + b.statusOffset, sizeof status);
    // A text longer than its buffer arrives cut with status 4; the rows keep what arrived.
    return status == 4 ? DBSTATUS_S_OK : status;
}

} // namespace

// The status is checked before the key is touched, and the id is taken from the slot whatever the
// status says. ClearBuffer zeroes the slot before a fetch, so an id the provider doesn't fill in
// reads as 0.
void Read(VSgbKey& key, const unsigned char* buffer, const VSgbBoundColumn& b)
{
    const DBSTATUS status = Status(buffer, b);
    CheckColumnStatusValue(status);
    key.id = static_cast<DB_ID>(Integer(buffer, b));
    key.status = status;
}

void Read(VIntColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b)
{
    column.Set(static_cast<std::int32_t>(Integer(buffer, b)), Status(buffer, b));
}

// The value is narrowed to 16 bits even when the slot is 32 bits wide: 1 and -1 survive, while
// 65537 would arrive as 1.
void Read(VFlagColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b)
{
    column.Set(static_cast<std::int16_t>(Integer(buffer, b)), Status(buffer, b));
}

// Reads eight bytes without looking at the type, which holds because Bind gives every Number field
// an R8 slot.
void Read(VNumberColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b)
{
    double v;
    std::memcpy(&v, buffer + b.valueOffset, sizeof v);
    column.Set(v, Status(buffer, b));
}

// A null empties the string; with any other status the bytes up to the terminator are taken. The
// length is limited by the slot size, so a slot without a terminator isn't read past its end.
void Read(VTextColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b)
{
    const char* text = reinterpret_cast<const char*>(buffer + b.valueOffset);
    const DBSTATUS status = Status(buffer, b);
    CheckColumnStatusValue(status);
    // In place: the record's string keeps its capacity from row to row.
    if (status == DBSTATUS_S_ISNULL)
        column.value.clear();
    else
        column.value.assign(text, strnlen(text, b.size));
    column.status = status;
}

namespace {

void PutStatus(unsigned char* buffer, const VSgbBoundColumn& b, DBSTATUS status)
{
    std::memcpy(buffer + b.statusOffset, &status, sizeof status);
}

// The counterpart of Integer. Unsigned columns take the default branch, since the 32 bits are the
// same either way.
void PutInteger(unsigned char* buffer, const VSgbBoundColumn& b, std::int64_t value)
{
    unsigned char* p = buffer + b.valueOffset;
    switch (b.type) {
    case DBTYPE_I2: {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case DBTYPE_R8: {
        const auto v = static_cast<double>(value);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    default: {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    }
}

} // namespace

// Value and status are both written, so a null key still puts its id in the slot and it is the
// status that marks it as null. The other Write overloads work the same way.
void Write(const VSgbKey& key, unsigned char* buffer, const VSgbBoundColumn& b)
{
    PutInteger(buffer, b, key.id);
    PutStatus(buffer, b, key.status);
}

void Write(const VIntColumn& column, unsigned char* buffer, const VSgbBoundColumn& b)
{
    PutInteger(buffer, b, column.value);
    PutStatus(buffer, b, column.status);
}

void Write(const VFlagColumn& column, unsigned char* buffer, const VSgbBoundColumn& b)
{
    PutInteger(buffer, b, column.value);
    PutStatus(buffer, b, column.status);
}

void Write(const VNumberColumn& column, unsigned char* buffer, const VSgbBoundColumn& b)
{
    std::memcpy(buffer + b.valueOffset, &column.value, sizeof column.value);
    PutStatus(buffer, b, column.status);
}

void Write(const VTextColumn& column, unsigned char* buffer, const VSgbBoundColumn& b)
{
    char* text = reinterpret_cast<char*>(buffer + b.valueOffset);
    // Leaves room for the terminator: a column of size 3 has a 4-byte slot, so "abcd" is stored as
    // "abc". The status is written as the record has it, with no sign of the cut.
    const std::size_t n = std::min(column.value.size(), b.size - 1);
    std::memcpy(text, column.value.data(), n);
    text[n] = '\0';
    PutStatus(buffer, b, column.status);
}

} // namespace rowsets

VSgbRowsetBase::VSgbRowsetBase(VSgbSession& session, SgbTable table)
    : mTableName(GetSgbProfile().GetTableName(table))
    , mSession(session)
    , mTable(table)
{
}

VSgbRowsetBase::~VSgbRowsetBase() = default;

// Opens and binds the table on the first call and returns the same object until ReleaseRowset. On
// failure it returns null and keeps nothing, so the next call tries to open again.
consumer::Table* VSgbRowsetBase::GetRowset()
{
    if (mRowset)
        return mRowset.get();
    // Emptied first and filled again only after success, so a failed open leaves no column
    // descriptions from an earlier one.
    mColumnInfo.clear();
    auto table = std::make_unique<consumer::Table>();
    consumer::ClearErrorInfo();
    IOpenRowset* session = mSession.GetSessionInterface();
    HRESULT hr = session ? table->Open(session, platform::com::Utf16FromAnsi(mTableName), !mSession.IsReadOnly())
                         : platform::com::E_UNEXPECTED;
    std::vector<VSgbColumnInfo> columns;
    if (SUCCEEDED(hr)) {
        for (const consumer::ColumnInfo& c : table->Columns())
            columns.push_back({ c.ordinal, c.flags, c.size, c.type, c.precision, c.scale });
        // The bindings come from the local list because mColumnInfo is not set yet. The clear
        // ranges are derived from the bindings and have to be made after them.
        mBindings = MakeBindings(columns);
        MakeClearRanges();
        std::vector<DBBINDING> bindings;
        std::size_t end = 0;
        for (const VSgbBoundColumn& b : mBindings) {
            DBBINDING d {};
            d.iOrdinal = b.ordinal;
            d.obValue = b.valueOffset;
            d.obStatus = b.statusOffset;
            d.dwPart = DBPART_VALUE | DBPART_STATUS;
            d.cbMaxLen = b.size;
            d.wType = b.type;
            bindings.push_back(d);
            end = std::max(end, b.valueOffset + b.size);
        }
        // The buffer is made of 64-bit words, so offsets that are multiples of 8 are aligned in
        // memory too. The extra word covers the remainder: an end of 37 gives 5 words, or 40
        // bytes, and with nothing bound there is still one word.
        mBuffer.assign(end / sizeof(std::uint64_t) + 1, 0);
        // In the table's column order: a provider may take a written row's bindings by position.
        std::stable_sort(bindings.begin(), bindings.end(),
            [](const DBBINDING& a, const DBBINDING& b) { return a.iOrdinal < b.iOrdinal; });
        // Only the list handed to the table is sorted. Each entry carries its own offsets, so the
        // buffer layout and the record order of mBindings don't change.
        hr = table->Bind(bindings);
    }
    // Without a session there is no interface to ask for error details; the E_UNEXPECTED set above
    // then simply leads to the null return.
    if (session)
        CheckOleDbResult(hr, session, IOpenRowset::iid, 10);
    if (FAILED(hr)) {
        mBindings.clear();
        return nullptr;
    }
    mColumnInfo = std::move(columns);
    // Rows are fetched ahead, except in the tables whose rows retrieval may delete.
    if (mTable != SgbTable::GatewaySignal && mTable != SgbTable::VTEntry && mTable != SgbTable::MultiplexExt)
        table->SetFetchBatch(64);
    mRowset = std::move(table);
    return mRowset.get();
}

// `colNo` counts from 1 and is a position in the table's column list, like the ordinals Bind
// takes. The list is empty until GetRowset has succeeded.
const VSgbColumnInfo& VSgbRowsetBase::GetColumnInfo(std::size_t colNo) const
{
    SgbAssert(colNo >= 1, "colNo >= 1", kSource, __LINE__);
    SgbAssert(colNo <= mColumnInfo.size(), "colNo <= mColumnInfo.size()", kSource, __LINE__);
    return mColumnInfo[colNo - 1];
}

bool VSgbRowsetBase::IsColumnWritable(std::size_t colNo) const
{
    return (GetColumnInfo(colNo).flags & DBCOLUMNFLAGS_WRITE) != 0;
}

// The next GetRowset opens and binds the table afresh. Until then MoveNext, MoveTo, ReadCurrent,
// DeleteCurrent and SetCurrentBuffer return E_UNEXPECTED.
void VSgbRowsetBase::ReleaseRowset()
{
    mRowset.reset();
}

// Runs before each fetch so that a column the provider leaves unfilled reads as zero or empty text
// and not as the previous row's value. Clearing only the ranges spares wiping long text slots for
// every row.
void VSgbRowsetBase::ClearBuffer()
{
    unsigned char* buffer = MutableBuffer();
    for (const auto& [offset, length] : mClearRanges)
        std::memset(buffer + offset, 0, length);
}

void VSgbRowsetBase::MakeClearRanges()
{
    // What a read looks at: the statuses, the number slots and the first byte of each text; ranges
    // that touch are merged.
    mClearRanges.clear();
    for (const VSgbBoundColumn& b : mBindings) {
        for (const auto& range : { std::make_pair(b.statusOffset, sizeof(DBSTATUS)),
                 std::make_pair(b.valueOffset, b.type == DBTYPE_STR ? std::size_t(1) : b.size) }) {
            // A gap of up to 8 bytes is bridged, which takes in alignment padding. For an integer
            // (status 0, value 8), a text (status 12, value 16, size 21) and a status at 40, the
            // first range grows to 0..17 and the status at 40 starts a new one. The bridged bytes
            // get zeroed as well, so they must hold nothing of use.
            if (!mClearRanges.empty()
                && mClearRanges.back().first + mClearRanges.back().second + 8 >= range.first
                && mClearRanges.back().first <= range.first)
                mClearRanges.back().second = range.first + range.second - mClearRanges.back().first;
            else
                mClearRanges.push_back(range);
        }
    }
}

// Opens the table if needed, unlike MoveNext, so a scan has to start here.
HRESULT VSgbRowsetBase::MoveFirst()
{
    consumer::Table* table = GetRowset();
    if (!table)
        return platform::com::E_FAIL;
    ClearBuffer();
    mCurrentDeleted = false;
    const HRESULT hr = table->MoveFirst(mBuffer.data());
    // Compared with S_OK and not tested with SUCCEEDED, because DB_S_ENDOFROWSET is a success code
    // too and brings no row. At the end the record therefore keeps the last row that was read.
    if (hr == platform::com::S_OK) {
        ++mRowsRead;
        ReadBuffer();
    }
    return hr;
}

HRESULT VSgbRowsetBase::MoveNext()
{
    if (!mRowset)
        return platform::com::E_UNEXPECTED;
    ClearBuffer();
    mCurrentDeleted = false;
    const HRESULT hr = mRowset->MoveNext(mBuffer.data());
    if (hr == platform::com::S_OK) {
        ++mRowsRead;
        ReadBuffer();
    }
    return hr;
}

HRESULT VSgbRowsetBase::DeleteCurrent()
{
    if (!mRowset)
        return platform::com::E_UNEXPECTED;
    const HRESULT hr = mRowset->DeleteCurrent();
    // SeekRow needs this: after a delete the following row takes over the current index. The move
    // methods reset the flag.
    if (SUCCEEDED(hr))
        mCurrentDeleted = true;
    return hr;
}

// Sends the buffer as it stands, so the record has to be written into it first. An insert needs no
// current row and may open the table; SetCurrentBuffer works on the current row and therefore
// needs an open rowset.
HRESULT VSgbRowsetBase::InsertBuffer()
{
    consumer::Table* table = GetRowset();
    return table ? table->Insert(mBuffer.data()) : platform::com::E_FAIL;
}

HRESULT VSgbRowsetBase::SetCurrentBuffer()
{
    return mRowset ? mRowset->SetCurrent(mBuffer.data()) : platform::com::E_UNEXPECTED;
}

// Fetches the current row again without moving; it neither counts as a row read nor resets the
// deleted flag.
HRESULT VSgbRowsetBase::ReadCurrent()
{
    if (!mRowset)
        return platform::com::E_UNEXPECTED;
    ClearBuffer();
    const HRESULT hr = mRowset->ReadCurrent(mBuffer.data());
    if (SUCCEEDED(hr))
        ReadBuffer();
    return hr;
}

platform::com::IUnknown* VSgbRowsetBase::GetChangeInterface() const
{
    return mRowset ? mRowset->Change() : nullptr;
}

platform::com::IUnknown* VSgbRowsetBase::GetRowsetInterface() const
{
    return mRowset ? mRowset->Rowset() : nullptr;
}

// `index` counts from 0. An index past the last row can give DB_S_ENDOFROWSET, in which case the
// record is left as it was.
HRESULT VSgbRowsetBase::MoveTo(std::size_t index)
{
    if (!mRowset)
        return platform::com::E_UNEXPECTED;
    ClearBuffer();
    mCurrentDeleted = false;
    const HRESULT hr = mRowset->MoveTo(index, mBuffer.data());
    if (hr == platform::com::S_OK) {
        ++mRowsRead;
        ReadBuffer();
    }
    return hr;
}

// `isTarget` looks at the record, so it is called only after a fetch has decoded a row into it.
// Returns S_OK with the matching row current, DB_S_ENDOFROWSET when no row matches, or the failure
// code.
HRESULT VSgbRowsetBase::SeekRow(const std::function<bool()>& isTarget, bool uniqueKeys)
{
    consumer::ClearErrorInfo();
    consumer::Table* table = GetRowset();
    if (!table)
        return platform::com::E_FAIL;
    // Writes mostly go to the row just written, the one after it, or (undoing in reverse) one some
    // rows before it: look outwards from the current row, ahead and behind in turn, unless rows were
    // fetched ahead. A run of writes in either direction reads a few rows more than lie between its
    // rows instead of scanning from the first row for each. That needs unique keys: only then is the
    // row found the one a scan from the first row finds. The current row's index may be off (rows
    // deleted through another rowset), which only makes the search longer, as every index down to
    // the first is looked at.
    const bool nearby
        = uniqueKeys && table->FetchBatch() == 1 && table->CurrentRow() != platform::oledb::DB_NULL_HROW;
    // A write follows: no rows may be held ahead of the current one.
    table->SetFetchBatch(1);
    // `nearby` was worked out before the batch size was set to 1. The first seek after a read with
    // rows fetched ahead thus scans from the first row, and later ones can start from the current
    // row.
    if (nearby) {
        // Kept in a local because MoveTo resets the member.
        const bool deleted = mCurrentDeleted;
        if (!deleted && ReadCurrent() == platform::com::S_OK && isTarget())
            return platform::com::S_OK;
        const std::size_t current = table->CurrentIndex();
        // A deleted current row's successor has moved into its index.
        std::size_t ahead = deleted ? current : current + 1;
        std::size_t behind = current;
        bool aheadLeft = true;
        bool failed = false;
        // Runs of writes go one way: four rows that way for each row the other way.
        constexpr int kLeading = 4;
        const int aheadSteps = mLastFoundBehind ? 1 : kLeading;
        const int behindSteps = mLastFoundBehind ? kLeading : 1;
        // With current index 10 and the last find ahead, the order is 11, 12, 13, 14, 9, 15, 16,
        // 17, 18, 8 and so on; with the last find behind it is 11, 9, 8, 7, 6, 12. The loop ends
        // once the end of the table and index 0 have both been passed, or on a failure.
        while (!failed && (aheadLeft || behind > 0)) {
            for (int i = 0; i < aheadSteps && aheadLeft && !failed; ++i) {
                const HRESULT hr = MoveTo(ahead++);
                if (hr == platform::com::S_OK && isTarget()) {
                    mLastFoundBehind = false;
                    return platform::com::S_OK;
                }
                // Reaching the end stops only the search ahead; the rows behind are still looked
                // at.
                aheadLeft = hr == platform::com::S_OK;
                failed = hr != platform::com::S_OK && hr != platform::oledb::DB_S_ENDOFROWSET;
            }
            for (int i = 0; i < behindSteps && behind > 0 && !failed; ++i) {
                const HRESULT hr = MoveTo(--behind);
                if (hr == platform::com::S_OK && isTarget()) {
                    mLastFoundBehind = true;
                    return platform::com::S_OK;
                }
                // The end of the rowset is no failure here either: when the current index was too
                // high, the first steps down may still lie past the last row, and the search goes
                // on towards 0.
                failed = hr != platform::com::S_OK && hr != platform::oledb::DB_S_ENDOFROWSET;
            }
        }
        if (!failed) {
            // As after a scan past the last row: no row is current, so a write that follows fails.
            ClearBuffer();
            table->ReleaseCurrent();
            return platform::oledb::DB_S_ENDOFROWSET;
        }
    }
    // Reached when a search nearby wasn't possible or broke off with a failure; the full scan then
    // decides the result.
    HRESULT hr = MoveFirst();
    if (FAILED(hr)) {
        CheckOleDbResult(hr, table->Rowset(), IRowset::iid, 0);
        return hr;
    }
    // Ends with S_OK on a match; otherwise the code of the last move, end of rowset or failure, is
    // the result.
    while (hr == platform::com::S_OK && !isTarget())
        hr = MoveNext();
    return hr;
}

// Files each wrapper under its table's number. ReadTableNames uses every entry up to
// kSgbTableCount without a null check, so a new table needs its wrapper in this list, and in
// ReleaseRowsets as well.
VSgbSession::VSgbSession()
{
    for (VSgbRowsetBase* w : std::initializer_list<VSgbRowsetBase*> { &mAttrDef, &mAttrVal, &mAttrRelVal,
             &mControlUnit, &mControlUnitEnvVar, &mControlUnitNode, &mEnvVar, &mGroup, &mGroupObject, &mMessage,
             &mMessageSignal, &mNetwork, &mNetworkNode, &mNode, &mNodeTxSig, &mNodeRxSig, &mNodeRxSignal,
             &mNodeTxMsg, &mObjectValueTable, &mSignal, &mValueTable, &mValueDescription, &mVehicle,
             &mVehicleControlUnit, &mVehicleNetwork, &mVersioninfo, &mDbInfo, &mGatewaySignal, &mVTEntry,
             &mMultiplexExt })
        mWrappers[static_cast<std::size_t>(w->GetTable())] = w;
}

VSgbSession::~VSgbSession()
{
    ReleaseRowsets();
}

// Opens the session and finds out whether the data source can be written. Each failure shows a
// message and drops the session, so false means that none is held.
bool VSgbSession::Open(IDBInitialize* dataSource, bool readOnly)
{
    mSession.reset();
    if (FAILED(consumer::OpenSession(dataSource, mSession))) {
        mSession.reset();
        platform::ui::messageBox(VResString(33350).str(), {}, platform::ui::MB_OK);
        return false;
    }
    platform::com::Variant value;
    const HRESULT hr = consumer::GetDataSourceProperty(
        dataSource, DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCEREADONLY, value);
    // A property that arrives with another type counts as a failure, since boolVal would mean
    // nothing then.
    if (FAILED(hr) || value.v.vt != platform::com::VT_BOOL) {
        mSession.reset();
        platform::ui::messageBox(
            VResString(33351).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return false;
    }
    mDataSourceReadOnly = value.v.boolVal == platform::com::VARIANT_TRUE;
    // The caller can ask for read-only access but can't lift it: a read-only source stays
    // read-only even when `readOnly` is false. GetRowset opens tables for writing only when the
    // session isn't read-only.
    mReadOnly = mDataSourceReadOnly || readOnly;
    return true;
}

// Profile keys for tables whose key here differs from the general one; the rest use TableNameKey.
const char* VSgbSession::DatabaseKey(SgbTable table)
{
    switch (table) {
    case SgbTable::ECU_EnvVar:
        return "ControlUnitEnvVar";
    case SgbTable::ECU_Node:
        return "ControlUnitNode";
    case SgbTable::Group_Object:
        return "GroupObject";
    case SgbTable::GatewaySignal:
        return "GatwaySignal";
    default:
        return VSgbProfile::TableNameKey(table);
    }
}

// Gives each wrapper the name its table has in this database. It has to run before the tables are
// opened or checked, because GetRowset and CheckTables use these names. The key for Signal comes
// from a string resource and not from DatabaseKey.
void VSgbSession::ReadTableNames(const std::string& databaseName)
{
    const VSgbProfile& profile = GetSgbProfile();
    for (std::size_t i = 0; i < kSgbTableCount; ++i) {
        const auto table = static_cast<SgbTable>(i);
        std::string name;
        std::string key = table == SgbTable::Signal ? VResString(33207).str() : DatabaseKey(table);
        profile.GetProfileString(name, databaseName.c_str(), key.c_str(), profile.GetTableName(table));
        mWrappers[i]->SetTableName(name);
    }
}

// Returns false only when the tables can't be listed. Missing core tables are reported in a
// message, yet the result is still true, so a caller can't tell from it that they exist.
bool VSgbSession::CheckTables()
{
    std::vector<std::u16string> names;
    if (FAILED(consumer::ListTables(mSession.get(), names)))
        return false;
    mHasMultiplexExtTable = false;
    const SgbTable core[] = { SgbTable::Node, SgbTable::Message, SgbTable::Signal, SgbTable::MessageSignal };
    bool found[4] = {};
    for (const std::u16string& wide : names) {
        const std::string name = platform::com::AnsiFromUtf16(wide);
        bool matched = false;
        // Names are compared without regard to case, and a listed name counts for one core table
        // at most, as the loop stops at the first match.
        for (std::size_t i = 0; i < 4 && !matched; ++i)
            if (strcasecmp(name.c_str(), GetRowsetOf(core[i]).GetTableName().c_str()) == 0)
                found[i] = matched = true;
        if (!matched && strcasecmp(name.c_str(), mMultiplexExt.GetTableName().c_str()) == 0)
            mHasMultiplexExtTable = true;
    }
    if (!(found[0] && found[1] && found[2] && found[3])) {
        std::string text = VResString(33243).str();
        // The resource numbers follow the order of `core`: if only Message is missing, index 1
        // adds the line from string 33245.
        for (std::size_t i = 0; i < 4; ++i)
            if (!found[i])
                text += "\n" + VResString(33244 + static_cast<unsigned>(i), GetRowsetOf(core[i]).GetTableName()).str();
        platform::ui::messageBox(text, {}, platform::ui::MB_OK);
    }
    return true;
}

// The three attribute rowsets go first, then the others. A wrapper left out here would keep its
// rowset open after Close has dropped the session.
void VSgbSession::ReleaseRowsets()
{
    for (VSgbRowsetBase* w : { static_cast<VSgbRowsetBase*>(&mAttrDef), static_cast<VSgbRowsetBase*>(&mAttrVal),
             static_cast<VSgbRowsetBase*>(&mAttrRelVal) })
        w->ReleaseRowset();
    // The rest in member order.
    VSgbRowsetBase* rest[] = { &mControlUnit, &mControlUnitEnvVar, &mControlUnitNode, &mEnvVar, &mGroup,
        &mGroupObject, &mMessage, &mMessageSignal, &mNetwork, &mNetworkNode, &mNode, &mNodeTxSig, &mNodeRxSig,
        &mNodeRxSignal, &mNodeTxMsg, &mObjectValueTable, &mSignal, &mValueTable, &mValueDescription, &mVehicle,
        &mVehicleControlUnit, &mVehicleNetwork, &mVersioninfo, &mDbInfo, &mGatewaySignal, &mVTEntry,
        &mMultiplexExt };
    for (VSgbRowsetBase* w : rest)
        w->ReleaseRowset();
}

// The rowsets were opened from the session, so they are let go before it. The wrappers themselves
// stay and can be used again after another Open.
void VSgbSession::Close()
{
    ReleaseRowsets();
    mSession.reset();
}

} // namespace editor
