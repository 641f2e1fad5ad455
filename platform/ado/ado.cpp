/*
 * Opens the OLE DB provider named in a connection string and offers table reading, row appending,
 * SQL commands and transactions on it, with failures thrown as Error. Connection holds the data
 * source and one session; Recordset opens a table on that session and lays out a single row buffer
 * from its columns. Open and MoveNext refill that buffer, and ReadCurrent decodes it into the
 * variants that Field returns. AddNew fills a buffer of its own with the same layout. The thread's
 * error info is cleared ahead of the main provider calls, so that fail reports this call's
 * description and not an older one.
 */
#include "platform/ado/ado.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/consumer.h"
#include "platform/oledb/session_interfaces.h"

#include <cmath>
#include <cstring>

namespace platform::ado {

using namespace platform::com;
using namespace platform::oledb;

namespace {

// Folds A to Z only and ignores the locale; the bytes of a UTF-8 sequence beyond ASCII pass
// unchanged.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Only A to Z are folded, so names that differ in the case of an accented letter do not match.
bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

// The result is a view into the caller's text, so it lives no longer than that text. Text of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Fills the eight digits from the right, index 9 down to 2. For 0x80004005 the first step writes 5
// at index 9, then the value moves down four bits. The unsigned cast makes that shift bring in
// zeros for failure codes, which are negative.
std::string hexText(HRESULT hr)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    auto value = static_cast<std::uint32_t>(hr);
    std::string text = "0x00000000";
    for (int i = 9; i >= 2; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

/// Throws the failure of a call, with the description of the thread's error object when it has one.
[[noreturn]] void fail(HRESULT hr, std::string_view what)
{
    std::string description;
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the object and empties the thread's slot, so it is released here and
    // a description is reported once.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR text = nullptr;
        if (SUCCEEDED(info->GetDescription(&text)))
            description = Utf8FromUtf16(bstrView(text));
        SysFreeString(text);
        info->Release();
    }
    // With no description from the provider the text is built from the call's name, as in "Open
    // failed (0x80004005)".
    if (description.empty())
        description = std::string(what) + " failed (" + hexText(hr) + ")";
    throw Error(hr, description);
}

} // namespace

Error::Error(HRESULT number, const std::string& description)
    : std::runtime_error(description)
    , mNumber(number)
    , mDescription(description)
{
}

// Items end at each ';' and split at their first '=', so a value may hold '=' but not ';'. In
// "Provider=P; Data Source=a=b" the key "data source" gives "a=b". Items without '=' are passed
// over and the first match wins. A key with nothing after '=' gives an empty string, while an
// absent key gives nullopt.
std::optional<std::string> ConnectionStringValue(std::string_view text, std::string_view key)
{
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (equalsNoCase(trimmed(item.substr(0, equals)), key))
            return std::string(trimmed(item.substr(equals + 1)));
    }
    return std::nullopt;
}

bool FieldNameMatches(std::u16string_view column, std::u16string_view name)
{
    return equalsNoCase(column, name);
}

// Connection

struct Connection::State
{
    // The session comes from the source. Members are destroyed in reverse order, so the session
    // goes first even when Open fails halfway.
    ComPtr<IDBInitialize> source;
    ComPtr<IOpenRowset> session;
};

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

// The old connection is closed first and the new state is stored only once its session is open, so
// a failed Open leaves the connection closed.
void Connection::Open(std::string_view, std::string_view, long)
{
    Close();
    consumer::ClearErrorInfo();
    const std::optional<std::string> provider = ConnectionStringValue(mConnectionString, "Provider");
    const std::u16string progId = Utf16FromUtf8(provider.value_or(std::string()));
    CLSID clsid;
    // There is no default provider: a string without a Provider item fails with the same error as
    // an unregistered name.
    if (progId.empty() || FAILED(CLSIDFromProgID(progId.c_str(), &clsid)))
        throw Error(kProviderNotFound, "Provider cannot be found. It may not be properly installed.");
    const std::u16string path
        = Utf16FromUtf8(ConnectionStringValue(mConnectionString, "Data Source").value_or(std::string()));
    const std::u16string extended = Utf16FromUtf8(
        ConnectionStringValue(mConnectionString, "Extended Properties").value_or(std::string()));
    auto state = std::make_unique<State>();
    HRESULT hr = consumer::CreateDataSource(clsid, path, state->source, extended);
    if (FAILED(hr))
        fail(hr, "Open");
    hr = consumer::OpenSession(state->source.get(), state->session);
    if (FAILED(hr))
        fail(hr, "Open");
    mState = std::move(state);
}

void Connection::Close()
{
    if (!mState)
        return;
    // OLE DB refuses to uninitialize a data source that still has sessions, so the session is let
    // go first.
    mState->session.reset();
    if (mState->source)
        mState->source->Uninitialize();
    mState.reset();
}

bool Connection::IsOpen() const
{
    return mState && mState->session;
}

// The pointer is borrowed, without a reference for the caller, and is null while the connection is
// closed.
oledb::IOpenRowset* Connection::Session() const
{
    return mState ? mState->session.get() : nullptr;
}

namespace {

// A provider without local transactions fails here, at the interface query, before anything has
// been started.
ComPtr<ITransactionLocal> transactions(const Connection& connection)
{
    if (!connection.IsOpen())
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    ComPtr<ITransactionLocal> local;
    const HRESULT hr = connection.Session()->QueryInterface(ITransactionLocal::iid, local.putVoid());
    if (FAILED(hr))
        fail(hr, "Transactions");
    return local;
}

} // namespace

// Returns the nesting level the provider reports; in OLE DB the outermost transaction is level 1.
long Connection::BeginTrans()
{
    ComPtr<ITransactionLocal> local = transactions(*this);
    consumer::ClearErrorInfo();
    ULONG level = 0;
    const HRESULT hr = local->StartTransaction(ISOLATIONLEVEL_UNSPECIFIED, 0, nullptr, &level);
    if (FAILED(hr))
        fail(hr, "BeginTrans");
    return static_cast<long>(level);
}

void Connection::CommitTrans()
{
    ComPtr<ITransactionLocal> local = transactions(*this);
    consumer::ClearErrorInfo();
    // The first 0 is the non-retaining choice: no new transaction starts after the commit, so the
    // next one needs BeginTrans.
    const HRESULT hr = local->Commit(0, 0, 0);
    if (FAILED(hr))
        fail(hr, "CommitTrans");
}

void Connection::RollbackTrans()
{
    ComPtr<ITransactionLocal> local = transactions(*this);
    consumer::ClearErrorInfo();
    const HRESULT hr = local->Abort(nullptr, 0, 0);
    if (FAILED(hr))
        fail(hr, "RollbackTrans");
}

// Runs a command for its effect only: the null interface id and null pointers ask for neither a
// rowset nor a count of affected rows, so the rows of a SELECT cannot be read this way.
void Connection::Execute(std::u16string_view commandText)
{
    if (!IsOpen())
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    consumer::ClearErrorInfo();
    ComPtr<IDBCreateCommand> create;
    HRESULT hr = Session()->QueryInterface(IDBCreateCommand::iid, create.putVoid());
    if (FAILED(hr))
        fail(hr, "Execute");
    ComPtr<ICommandText> command;
    hr = create->CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put()));
    if (FAILED(hr))
        fail(hr, "Execute");
    // A view need not end in a null character, which SetCommandText needs, so the text is copied.
    const std::u16string text(commandText);
    if (FAILED(hr = command->SetCommandText(DBGUID_DBSQL, text.c_str())))
        fail(hr, "Execute");
    if (FAILED(hr = command->Execute(nullptr, IID_NULL, nullptr, nullptr, nullptr)))
        fail(hr, "Execute");
}

// Recordset

namespace {

/// Where one column's status and value sit in the row buffer.
struct Slot
{
    // The type the column is bound as, which is text for column types without a case of their own
    // in Open.
    DBTYPE type = DBTYPE_EMPTY;
    std::size_t status = 0;
    std::size_t value = 0;
    std::size_t size = 0;
};

// Rounds up to a multiple of 8, enough for the widest value bound here: 13 gives 16, and 16 stays
// 16.
std::size_t aligned(std::size_t offset)
{
    return (offset + 7) & ~std::size_t(7);
}

Variant nullVariant()
{
    Variant v;
    v.v.vt = VT_NULL;
    return v;
}

/// A number held by a variant, for the numeric columns.
bool numberOf(const VARIANT& v, double& number)
{
    // Each type accepted here fits a double exactly. True becomes -1, the value OLE Automation
    // uses for it. Other types give false and leave the number untouched.
    switch (v.vt) {
    case VT_I2: number = v.iVal; return true;
    case VT_I4: number = v.lVal; return true;
    case VT_UI2: number = v.uiVal; return true;
    case VT_UI4: number = v.ulVal; return true;
    case VT_R4: number = v.fltVal; return true;
    case VT_R8: number = v.dblVal; return true;
    case VT_BOOL: number = v.boolVal ? -1 : 0; return true;
    default: return false;
    }
}

} // namespace

struct Recordset::State
{
    // slots, the table's columns and current share one order, so a field index works in all three.
    // current is empty at the end of the rows.
    consumer::Table table;
    std::vector<Slot> slots;
    std::vector<unsigned char> buffer;
    std::vector<Variant> current;
    bool eof = true;
};

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    Close();
}

// Everything is prepared in a local state, so a failure at any step leaves the recordset closed.
void Recordset::Open(std::u16string_view table, Connection& connection)
{
    Close();
    if (!connection.IsOpen())
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    consumer::ClearErrorInfo();
    auto state = std::make_unique<State>();
    HRESULT hr = state->table.Open(connection.Session(), table, true);
    if (FAILED(hr))
        fail(hr, "Recordset.Open");

    std::vector<DBBINDING> bindings;
    std::size_t offset = 0;
    for (const consumer::ColumnInfo& column : state->table.Columns()) {
        Slot slot;
        slot.type = column.type;
        switch (column.type) {
        case DBTYPE_I2:
        case DBTYPE_BOOL: slot.size = 2; break;
        case DBTYPE_I4:
        case DBTYPE_UI4: slot.size = 4; break;
        case DBTYPE_R8: slot.size = 8; break;
        case DBTYPE_STR: slot.size = column.size + 1; break;
        default:
            // Anything else is read as text.
            slot.type = DBTYPE_WSTR;
            // Room in bytes for 256 UTF-16 units and a terminator. Longer text arrives cut, with
            // the truncated status that ReadCurrent accepts.
            slot.size = 2 * 257;
            break;
        }
        // Status and value each start on a multiple of 8. A DBTYPE_I4 column gets status 0 and
        // value 8 and ends at 12; a DBTYPE_STR column of size 10 after it gets status 16 and value
        // 24 and ends at 35.
        slot.status = aligned(offset);
        slot.value = aligned(slot.status + sizeof(DBSTATUS));
        offset = slot.value + slot.size;
        DBBINDING binding;
        binding.iOrdinal = column.ordinal;
        binding.obValue = slot.value;
        binding.obStatus = slot.status;
        binding.dwPart = DBPART_VALUE | DBPART_STATUS;
        binding.cbMaxLen = slot.size;
        binding.wType = slot.type;
        bindings.push_back(binding);
        state->slots.push_back(slot);
    }
    // The extra 8 bytes keep the buffer from being empty for a table without columns. Ending at
    // 35, the row gets 40 + 8 = 48 bytes.
    state->buffer.assign(aligned(offset) + 8, 0);
    if (FAILED(hr = state->table.Bind(bindings)))
        fail(hr, "Recordset.Open");
    std::fill(state->buffer.begin(), state->buffer.end(), 0);
    hr = state->table.MoveFirst(state->buffer.data());
    if (FAILED(hr))
        fail(hr, "Recordset.Open");
    // DB_S_ENDOFROWSET is a success code that FAILED lets through, so an empty table opens
    // normally and stands at its end.
    state->eof = hr == DB_S_ENDOFROWSET;
    // ReadCurrent works on mState, so the state must be stored before the call.
    mState = std::move(state);
    ReadCurrent();
}

void Recordset::Close()
{
    mState.reset();
}

bool Recordset::IsOpen() const
{
    return static_cast<bool>(mState);
}

// A closed recordset counts as at its end, so a loop that runs until IsEOF stops at once.
bool Recordset::IsEOF() const
{
    return !mState || mState->eof;
}

void Recordset::MoveNext()
{
    if (!mState)
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    if (mState->eof)
        throw Error(kNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.");
    consumer::ClearErrorInfo();
    // Clearing the buffer keeps bytes of the previous row from showing through where the provider
    // writes nothing. If the move fails, the decoded values and the end flag stay as they were.
    std::fill(mState->buffer.begin(), mState->buffer.end(), 0);
    const HRESULT hr = mState->table.MoveNext(mState->buffer.data());
    if (FAILED(hr))
        fail(hr, "MoveNext");
    mState->eof = hr == DB_S_ENDOFROWSET;
    ReadCurrent();
}

// Adds exactly one variant per slot, nulls included; leaving one out would shift the index of the
// fields after it.
void Recordset::ReadCurrent()
{
    mState->current.clear();
    if (mState->eof)
        return;
    const unsigned char* row = mState->buffer.data();
    for (const Slot& slot : mState->slots) {
        DBSTATUS status = 0;
        // The buffer is plain bytes, so values are copied out with memcpy rather than read through
        // a cast pointer.
        std::memcpy(&status, row + slot.status, sizeof status);
        // Only these two statuses come with a usable value; a null column or a failed conversion
        // becomes VT_NULL.
        if (status != DBSTATUS_S_OK && status != DBSTATUS_S_TRUNCATED) {
            mState->current.push_back(nullVariant());
            continue;
        }
        const unsigned char* value = row + slot.value;
        Variant v;
        switch (slot.type) {
        case DBTYPE_I2:
            v.v.vt = VT_I2;
            std::memcpy(&v.v.iVal, value, 2);
            break;
        case DBTYPE_BOOL:
            v.v.vt = VT_BOOL;
            std::memcpy(&v.v.boolVal, value, 2);
            break;
        case DBTYPE_I4:
            v.v.vt = VT_I4;
            std::memcpy(&v.v.lVal, value, 4);
            break;
        case DBTYPE_UI4:
            v.v.vt = VT_UI4;
            std::memcpy(&v.v.ulVal, value, 4);
            break;
        case DBTYPE_R8:
            v.v.vt = VT_R8;
            std::memcpy(&v.v.dblVal, value, 8);
            break;
        case DBTYPE_STR: {
            const char* text = reinterpret_cast<const char*>(value);
            // The slot's size bounds the search for the terminator, so text that fills the slot is
            // not read past its end.
            v = Variant(std::u16string_view(Utf16FromAnsi(std::string_view(text, strnlen(text, slot.size)))));
            break;
        }
        default: {
            std::u16string text;
            for (std::size_t i = 0; i + 1 < slot.size; i += 2) {
                char16_t c;
                std::memcpy(&c, value + i, 2);
                if (c == 0)
                    break;
                text.push_back(c);
            }
            v = Variant(std::u16string_view(text));
            break;
        }
        }
        mState->current.push_back(v);
    }
}

std::size_t Recordset::FieldCount() const
{
    return mState ? mState->slots.size() : 0;
}

const std::u16string& Recordset::FieldName(std::size_t index) const
{
    if (!mState || index >= mState->slots.size())
        throw Error(kItemNotFound,
            "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return mState->table.Columns()[index].name;
}

// The reference points into the current row's values, which the next move clears, so copy a value
// to keep it. The index is checked before the end of the rows: a bad index at the end reports a
// missing item, not a missing record.
const Variant& Recordset::Field(std::size_t index) const
{
    if (!mState)
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    if (index >= mState->slots.size())
        throw Error(kItemNotFound,
            "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (mState->eof)
        throw Error(kNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.");
    return mState->current[index];
}

// Takes the first column whose name matches, ignoring ASCII case. The search is linear, so a loop
// over many rows does better with the index.
const Variant& Recordset::Field(std::u16string_view name) const
{
    if (mState) {
        const auto& columns = mState->table.Columns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (FieldNameMatches(columns[i].name, name))
                return Field(i);
    }
    throw Error(kItemNotFound,
        "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

// Builds the row in a buffer of its own and inserts it only after all values have been converted,
// so a refused value adds nothing. The recordset's position and current values do not change.
void Recordset::AddNew(const std::vector<long>& fields, const std::vector<Variant>& values)
{
    if (!mState)
        throw Error(kObjectClosed, "Operation is not allowed when the object is closed.");
    if (fields.size() != values.size())
        throw Error(kBadArguments,
            "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    // The size and offsets must be those of the reading buffer, since they are what Open gave to
    // Bind.
    std::vector<unsigned char> row(mState->buffer.size(), 0);
    for (const Slot& slot : mState->slots) {
        // Each column starts out as ignored, so one the caller does not name is not sent as a zero
        // or an empty text.
        const DBSTATUS ignore = DBSTATUS_S_IGNORE;
        std::memcpy(row.data() + slot.status, &ignore, sizeof ignore);
    }
    const auto refuse = [] {
        throw Error(kBadArguments,
            "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] < 0 || static_cast<std::size_t>(fields[i]) >= mState->slots.size())
            throw Error(kItemNotFound,
                "Item cannot be found in the collection corresponding to the requested name or ordinal.");
        const Slot& slot = mState->slots[static_cast<std::size_t>(fields[i])];
        const VARIANT& v = values[i].v;
        unsigned char* value = row.data() + slot.value;
        DBSTATUS status = DBSTATUS_S_OK;
        double number = 0;
        if (v.vt == VT_NULL || v.vt == VT_EMPTY) {
            status = DBSTATUS_S_ISNULL;
        } else if (slot.type == DBTYPE_STR || slot.type == DBTYPE_WSTR) {
            if (v.vt != VT_BSTR)
                refuse();
            if (slot.type == DBTYPE_STR) {
                const std::string bytes = AnsiFromUtf16(bstrView(v.bstrVal));
                // Text that does not fit is refused, not cut. A column of size 10 has an 11-byte
                // slot: 10 bytes and the terminator fit, 11 bytes do not. The length is taken
                // after conversion to ANSI, so a character of two bytes counts twice.
                if (bytes.size() + 1 > slot.size)
                    refuse();
                std::memcpy(value, bytes.c_str(), bytes.size() + 1);
            } else {
                const std::u16string_view text = bstrView(v.bstrVal);
                if ((text.size() + 1) * 2 > slot.size)
                    refuse();
                // The terminator is not copied; it comes from the zeros the row was filled with.
                std::memcpy(value, text.data(), text.size() * 2);
            }
        } else {
            if (!numberOf(v, number))
                refuse();
            switch (slot.type) {
            case DBTYPE_I2:
            case DBTYPE_BOOL: {
                // The range is tested on the double, before the cast, because casting a number
                // beyond the target's range is undefined. A fraction within it is dropped: 2.7 is
                // stored as 2.
                if (number < -32768 || number > 32767)
                    refuse();
                const auto n = static_cast<std::int16_t>(number);
                std::memcpy(value, &n, 2);
                break;
            }
            case DBTYPE_I4: {
                if (number < -2147483648.0 || number > 2147483647.0)
                    refuse();
                const auto n = static_cast<std::int32_t>(number);
                std::memcpy(value, &n, 4);
                break;
            }
            case DBTYPE_UI4: {
                // Negative numbers are refused, and with them a true VT_BOOL, which numberOf turns
                // into -1.
                if (number < 0 || number > 4294967295.0)
                    refuse();
                const auto n = static_cast<std::uint32_t>(number);
                std::memcpy(value, &n, 4);
                break;
            }
            case DBTYPE_R8: std::memcpy(value, &number, 8); break;
            default: refuse();
            }
        }
        // Written once the value is in place, this replaces the ignore mark and makes the provider
        // take the column.
        std::memcpy(row.data() + slot.status, &status, sizeof status);
    }
    consumer::ClearErrorInfo();
    const HRESULT hr = mState->table.Insert(row.data());
    if (FAILED(hr))
        fail(hr, "AddNew");
}

} // namespace platform::ado
