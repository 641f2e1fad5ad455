/*
 * Drives the provider in process the way an OLE DB consumer would and turns what comes back into
 * plain values that tests can compare. A session is reached by setting the path on a data source,
 * initialising it and creating the session, in that order; a table opened from it is then read
 * through an accessor whose bindings lie in a RowBuffer. Rows fetched that way and row records
 * taken straight from the tables go through the same rendering, so their cells can be compared
 * directly. OpenedDbc takes the other road, from a write manager straight into an emulation. A
 * listener registered at program start resets the save settings before each test, because they
 * outlive a single save.
 */
#include "provider_test_support.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"
#include "provider/data_source.h"
#include "provider/settings.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace provider::testing {

using namespace platform::com;
using namespace platform::oledb;

namespace {

// A save keeps ExportUnmappedSignals and the export rules from the latest one that read them: every
// test starts from the settings the module starts with, whatever ran before it.
class SaveSettingsReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetSaveSettings(); }
};

// Initialising this constant registers the listener before main runs the tests. The listener list
// of GoogleTest takes ownership of the object, so nothing here deletes it.
const bool kSaveSettingsReset = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SaveSettingsReset);
    return true;
}();

} // namespace

std::vector<Record> TakeErrorRecords()
{
    std::vector<Record> result;
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the object over and clears it for the thread, so a second call right
    // after finds nothing. With no object it returns S_FALSE, a success code, which is why the
    // test is against S_OK.
    if (GetErrorInfo(0, info.put()) != S_OK)
        return result;
    ComPtr<IErrorRecords> records;
    // An error object without records also gives an empty list, and it has been taken from the
    // thread by then.
    if (FAILED(info.as(records)))
        return result;
    ULONG count = 0;
    records->GetRecordCount(&count);
    for (ULONG i = 0; i < count; ++i) {
        ERRORINFO basic;
        records->GetBasicErrorInfo(i, &basic);
        Record r;
        r.hr = basic.hrError;
        r.minor = basic.dwMinor;
        r.clsid = basic.clsid;
        r.iid = basic.iid;
        DISPPARAMS params;
        // A record whose parameters can't be had is still kept, with an empty params list, so the
        // number of records stays right.
        if (SUCCEEDED(records->GetErrorParameters(i, &params))) {
            for (UINT p = 0; p < params.cArgs; ++p) {
                VARIANT& v = params.rgvarg[p];
                if (v.vt == VT_I4)
                    r.params.push_back(std::to_string(v.lVal));
                else if (v.vt == VT_BSTR)
                    r.params.push_back(Utf8FromUtf16(bstrView(v.bstrVal)));
                else
                    r.params.push_back("<vt " + std::to_string(v.vt) + ">");
                // The text has been copied by now. Clearing each VARIANT frees its string, and
                // only then may the array that holds them go.
                VariantClear(&v);
            }
            CoTaskMemFree(params.rgvarg);
        }
        result.push_back(std::move(r));
    }
    return result;
}

OpenedDbc::OpenedDbc(const std::string& dbcText, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, dbcText);
    openPath(path.string());
}

std::unique_ptr<OpenedDbc> OpenedDbc::open(const std::string& path)
{
    std::unique_ptr<OpenedDbc> db(new OpenedDbc());
    db->openPath(path);
    return db;
}

void OpenedDbc::openPath(const std::string& path)
{
    // The result is stored, not checked, so a test can look at an open that fails. mName is filled
    // in by the manager and is the key for later calls on this database.
    mManager = std::make_unique<SigbaseWriteManager>(static_cast<void*>(nullptr));
    mOpenResult = mManager->OpenDatabase(path.c_str(), &mName, 0);
}

OpenedDbc::~OpenedDbc()
{
    if (mManager)
        mManager->CloseDatabase(nullptr, false);
}

HRESULT OpenedDbc::load(VSigbasePpEmulation& emulation)
{
    // Needs an open that gave 0; the check records a failure but does not stop the call.
    EXPECT_EQ(mOpenResult, 0);
    return emulation.GetTables(mName, *mManager);
}

std::vector<std::filesystem::path> DbcCorpus()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
        std::filesystem::recursive_directory_iterator(std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc")) {
        if (entry.path().extension() == ".dbc")
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes runs comparable. The two files added
    // afterwards stay at the end.
    std::sort(files.begin(), files.end());
    // Relation values, cascaded multiplexing, two transmitters, an environment variable.
    files.push_back(std::filesystem::path(QOR_TEST_DATA) / "round_trip.dbc");
    // A message of unmapped signals between two others, with a comment of its own.
    files.push_back(std::filesystem::path(QOR_TEST_DATA) / "unmapped_signals.dbc");
    return files;
}

std::string WriteDbc(const std::string& text, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, text);
    return path.string();
}

ProviderSession::ProviderSession(const std::string& path)
{
    EXPECT_EQ(Object<VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, init.putVoid()), S_OK);
    ComPtr<IDBProperties> properties;
    EXPECT_EQ(init.as(properties), S_OK);
    // The path has to be set before Initialize, and a session can be created only after it. The
    // Variant lives to the end of the constructor, so its text is still there when SetProperties
    // reads it.
    DBPROP prop;
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    Variant value(Utf16FromUtf8(path));
    prop.vValue = value.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    EXPECT_EQ(properties->SetProperties(1, &set), S_OK);
    EXPECT_EQ(init->Initialize(), S_OK);
    ComPtr<IDBCreateSession> create;
    EXPECT_EQ(init.as(create), S_OK);
    EXPECT_EQ(
        create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put())), S_OK);
}

ProviderSession::~ProviderSession() = default;

HRESULT ProviderSession::openTable(std::u16string_view name, ComPtr<IRowset>& rowset, bool changeable)
{
    // A string_view need not end in a zero and gives no writable pointer, while the DBID needs
    // both, hence the copy.
    std::u16string text(name);
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = text.data();
    DBPROP props[2];
    props[0].dwPropertyID = DBPROP_IRowsetChange;
    props[0].vValue.vt = VT_BOOL;
    props[0].vValue.boolVal = VARIANT_TRUE;
    props[1].dwPropertyID = DBPROP_UPDATABILITY;
    props[1].vValue.vt = VT_I4;
    props[1].vValue.lVal = 7;
    DBPROPSET set { props, 2, DBPROPSET_ROWSET };
    return open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, changeable ? 1 : 0,
        changeable ? &set : nullptr, reinterpret_cast<IUnknown**>(rowset.put()));
}

std::vector<BindingSpec> OwnTypes(std::span<const VSigbaseColumn> columns)
{
    std::vector<BindingSpec> specs;
    for (const VSigbaseColumn& c : columns)
        specs.push_back({ c.type, c.size });
    return specs;
}

RowBuffer::RowBuffer(std::vector<BindingSpec> specs)
{
    // Lays out status, length and value of each binding, each part starting at a multiple of 8.
    // Value sizes 2 and 4 give the offsets 0, 8, 16 for the first binding and, after 18 is rounded
    // up to 24, 24, 32, 40 for the second.
    std::size_t offset = 0;
    auto align = [&] { offset = (offset + 7) & ~std::size_t(7); };
    for (std::size_t i = 0; i < specs.size(); ++i) {
        DBBINDING b;
        b.iOrdinal = i + 1;
        b.dwPart = specs[i].parts;
        b.wType = specs[i].type;
        b.cbMaxLen = specs[i].size;
        align();
        b.obStatus = offset;
        offset += sizeof(DBSTATUS);
        align();
        b.obLength = offset;
        offset += sizeof(DBLENGTH);
        align();
        b.obValue = offset;
        offset += specs[i].size;
        bindings.push_back(b);
    }
    // The 8 extra bytes keep the buffer from being empty when there are no bindings. For the sizes
    // 2 and 4 the offset ends at 44 and the buffer has 52 bytes.
    data.assign(offset + 8, 0);
}

// The handle is tied to the offsets of this buffer. The caller gives it back with ReleaseAccessor.
HACCESSOR RowBuffer::accessorOn(IAccessor* accessor)
{
    HACCESSOR handle = 0;
    EXPECT_EQ(accessor->CreateAccessor(
                  DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), data.size(), &handle, nullptr),
        S_OK);
    return handle;
}

DBSTATUS RowBuffer::status(std::size_t i) const
{
    DBSTATUS s;
    std::memcpy(&s, data.data() + bindings[i].obStatus, sizeof s);
    return s;
}

void RowBuffer::setStatus(std::size_t i, DBSTATUS s)
{
    std::memcpy(data.data() + bindings[i].obStatus, &s, sizeof s);
}

DBLENGTH RowBuffer::length(std::size_t i) const
{
    DBLENGTH l;
    std::memcpy(&l, data.data() + bindings[i].obLength, sizeof l);
    return l;
}

void RowBuffer::setText(std::size_t i, const std::string& text)
{
    // Copies the closing zero too, so the binding's size must be at least the text's length plus
    // one. Length and status are left as they were.
    std::memcpy(value(i), text.c_str(), text.size() + 1);
}

void RowBuffer::setWide(std::size_t i, const std::u16string& text)
{
    // The size is in bytes: five characters and the zero take 12.
    std::memcpy(value(i), text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

namespace {

// Reads numbers with memcpy, so p needs no alignment. Texts are read up to their closing zero, not
// by a length.
std::string render(DBTYPE type, const void* p)
{
    char buffer[64];
    switch (type) {
    case DBTYPE_I2: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case DBTYPE_I4: {
        std::int32_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case DBTYPE_UI2: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case DBTYPE_BOOL: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v ? "true" : "false";
    }
    case DBTYPE_GUID: {
        GUID v;
        std::memcpy(&v, p, sizeof v);
        return Utf8FromUtf16(toU16String(v));
    }
    case DBTYPE_UI4: {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case DBTYPE_DATE:
    case DBTYPE_R8: {
        double v;
        std::memcpy(&v, p, sizeof v);
        // Seventeen significant digits tell any two different doubles apart: 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }
    case DBTYPE_STR:
        return static_cast<const char*>(p);
    case DBTYPE_WSTR:
        return Utf8FromUtf16(static_cast<const char16_t*>(p));
    default:
        return "<type " + std::to_string(type) + ">";
    }
}

} // namespace

std::string RowBuffer::text(std::size_t i) const
{
    return render(bindings[i].wType, value(i));
}

std::vector<HROW> FetchHandles(IRowset* rowset)
{
    std::vector<HROW> handles;
    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW row = 0;
        // A non-null pointer makes the rowset write the handle into this variable instead of
        // allocating an array.
        HROW* rows = &row;
        const HRESULT hr = rowset->GetNextRows(0, 0, 1, &obtained, &rows);
        if (obtained == 0 || FAILED(hr))
            break;
        handles.push_back(row);
        // Released at once, so the returned handles serve for comparing, not for reading data.
        rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    }
    return handles;
}

TableRows ReadRows(IRowset* rowset)
{
    TableRows result;
    ComPtr<IColumnsInfo> info;
    EXPECT_EQ(rowset->QueryInterface(IColumnsInfo::iid, info.putVoid()), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* names = nullptr;
    EXPECT_EQ(info->GetColumnInfo(&count, &columns, &names), S_OK);
    std::vector<BindingSpec> specs;
    // The column size of a wide text counts characters, the binding counts bytes with the closing
    // zero: 10 characters need 22 bytes.
    for (DBORDINAL i = 0; i < count; ++i)
        specs.push_back({ columns[i].wType,
            columns[i].wType == DBTYPE_WSTR ? (columns[i].ulColumnSize + 1) * 2 : columns[i].ulColumnSize });
    CoTaskMemFree(columns);
    CoTaskMemFree(names);
    RowBuffer buffer(specs);
    ComPtr<IAccessor> accessor;
    EXPECT_EQ(rowset->QueryInterface(IAccessor::iid, accessor.putVoid()), S_OK);
    const HACCESSOR handle = buffer.accessorOn(accessor.get());
    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW rows[16];
        HROW* out = rows;
        const HRESULT hr = rowset->GetNextRows(0, 0, 16, &obtained, &out);
        // The rows are read before hr is looked at, because the last batch can arrive together
        // with the end-of-rowset code: 20 rows come as 16 and then 4.
        for (DBCOUNTITEM r = 0; r < obtained; ++r) {
            EXPECT_EQ(rowset->GetData(rows[r], handle, buffer.data.data()), S_OK);
            std::vector<Cell> cells;
            for (std::size_t c = 0; c < specs.size(); ++c) {
                const DBSTATUS s = buffer.status(c);
                // For a null the value bytes may still be those of the row before, so they are not
                // rendered.
                cells.push_back({ s, s == DBSTATUS_S_ISNULL ? std::string() : buffer.text(c) });
            }
            result.push_back(std::move(cells));
        }
        // Stands before the exit test so that the last batch is released as well.
        rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
        if (hr != S_OK || obtained == 0)
            break;
    }
    accessor->ReleaseAccessor(handle, nullptr);
    return result;
}

std::vector<Cell> CellsOfRecord(
    const void* row, std::span<const VSigbaseColumn> columns, const DBSTATUS* statuses)
{
    std::vector<Cell> cells;
    for (const VSigbaseColumn& c : columns) {
        // Ordinals count from 1, the status array from 0.
        const DBSTATUS s = statuses[c.ordinal - 1];
        cells.push_back({ s,
            s == DBSTATUS_S_ISNULL ? std::string()
                                   : render(c.type, static_cast<const char*>(row) + c.offset) });
    }
    return cells;
}

} // namespace provider::testing
